// A small reader of the PCL that LASERLN sends, for checks that need no byte list: it follows
// the relative moves, the position stack and the blanks of the graphics pass, and collects the
// rules and shaded areas in dots, relative to the line start (x right, y down, 0 = baseline).
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace prtline::test {

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
  int shade = 0;  // 0 for a solid rule, else the shading percentage
  bool operator==(const Area&) const = default;
};

struct LineWalk {
  std::string error;        // empty when the line read well
  std::vector<Area> areas;  // in the order drawn
  int graphicsEndX = 0;     // the cursor when the graphics pass popped back
  int graphicsEndY = 0;
  int deepestStack = 0;  // positions pushed at once
  std::string text;      // the text pass, without the CR LF
};

// Reads one rendered non-empty line: push, font, graphics, pop, text, CR LF.
inline LineWalk walkLaserLine(const std::string& bytes) {
  LineWalk w;
  std::vector<std::pair<int, int>> stack;
  int x = 0, y = 0;
  bool inText = false;
  std::size_t i = 0;
  const auto fail = [&](const std::string& why) {
    w.error = why + " at byte " + std::to_string(i);
    return w;
  };
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (inText) {
      if (bytes.compare(i, std::string::npos, "\r\n") == 0) return w;
      w.text += c;
      ++i;
      continue;
    }
    if (c == ' ') {
      x += 30;
      ++i;
      continue;
    }
    if (c != '\x1b') return fail("unexpected byte in the graphics pass");
    std::size_t end = i + 1;
    // A command runs to its upper-case final letter (or, after a lower-case one, to the next
    // ESC).
    while (end < bytes.size() && bytes[end] != '\x1b' && bytes[end] != ' ' &&
           !std::isupper(static_cast<unsigned char>(bytes[end]))) {
      ++end;
    }
    if (end < bytes.size() && std::isupper(static_cast<unsigned char>(bytes[end]))) ++end;
    const std::string cmd = bytes.substr(i + 1, end - i - 1);
    i = end;
    if (cmd == "&f0S") {
      stack.emplace_back(x, y);
      w.deepestStack = std::max(w.deepestStack, static_cast<int>(stack.size()));
    } else if (cmd == "&f1S") {
      if (stack.empty()) return fail("pop without push");
      if (stack.size() == 1) {  // back to the line start: the graphics pass ends here
        w.graphicsEndX = x;
        w.graphicsEndY = y;
        inText = true;
      }
      x = stack.back().first;
      y = stack.back().second;
      stack.pop_back();
    } else if (cmd == "(8U" || (cmd.rfind("(s", 0) == 0 && cmd.back() == 'T')) {
      // the base font
    } else if (cmd.rfind("*p", 0) == 0) {
      std::size_t k = 2;
      while (k < cmd.size()) {
        std::size_t used = 0;
        const int v = std::stoi(cmd.substr(k), &used);
        k += used;
        if (k >= cmd.size()) return fail("move without axis");
        const char axis = static_cast<char>(std::tolower(static_cast<unsigned char>(cmd[k++])));
        (axis == 'x' ? x : y) += v;
      }
    } else if (cmd.rfind("*c", 0) == 0 && cmd.back() == 'P') {
      Area a{x, y, 0, 0, 0};
      std::size_t k = 2;
      while (k < cmd.size() - 1) {
        std::size_t used = 0;
        const int v = std::stoi(cmd.substr(k), &used);
        k += used;
        const char what = cmd[k++];
        if (what == 'a') {
          a.width = v;
        } else if (what == 'b') {
          a.height = v;
        } else if (what == 'g') {
          a.shade = v;
        } else if (what != 'P') {  // "2P": pattern 2
          return fail("unknown fill parameter");
        }
      }
      w.areas.push_back(a);
    } else {
      return fail("unknown command " + cmd);
    }
  }
  return fail("no CR LF at the end");
}

}  // namespace prtline::test
