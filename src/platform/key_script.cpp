// The key-script parser.
#include "platform/key_script.h"

#include <cctype>

namespace platform {

namespace {

// Expects i at the opening quote and leaves it just past the closing one. A backslash makes the
// next character literal, whatever it is, so \n types the letter n. Keys read before a missing
// closing quote stay in items.
bool parseQuoted(const std::string& s, std::size_t& i, std::vector<ScriptItem>& items) {
  ++i;  // opening quote
  while (i < s.size() && s[i] != '"') {
    char c = s[i];
    if (c == '\\' && i + 1 < s.size()) c = s[++i];
    items.push_back({Key::ascii(static_cast<std::uint8_t>(c)), std::nullopt});
    ++i;
  }
  if (i >= s.size()) return false;
  ++i;  // closing quote
  return true;
}

}  // namespace

// Appends to items without clearing it; on failure the keys of the earlier tokens remain there.
bool parseKeyScript(const std::string& script, std::vector<ScriptItem>& items, std::string& error) {
  std::size_t i = 0;
  while (i < script.size()) {
    if (std::isspace(static_cast<unsigned char>(script[i]))) {
      ++i;
      continue;
    }
    if (script[i] == '"') {
      if (!parseQuoted(script, i, items)) {
        error = "unterminated text";
        return false;
      }
      continue;
    }
    std::size_t end = i;
    // Tested before the split at blanks, so that ' ' is one token; a "*3" behind it stays outside
    // the token and is read further down.
    if (script[i] == '\'' && i + 2 < script.size() && script[i + 2] == '\'') {
      end = i + 3;
    } else {
      while (end < script.size() && !std::isspace(static_cast<unsigned char>(script[end]))) ++end;
    }
    std::string token = script.substr(i, end - i);
    int repeat = 1;
    // "Down*3" becomes Down with repeat 3, while a lone "*" stays a key. At most four digits
    // count, so stoi cannot overflow; a count of 0 adds nothing.
    if (const auto star = token.rfind('*'); star != std::string::npos && star > 0 &&
                                            star + 1 < token.size()) {
      const std::string count = token.substr(star + 1);
      bool digits = true;
      for (char c : count) digits = digits && std::isdigit(static_cast<unsigned char>(c));
      if (digits && count.size() <= 4) {
        repeat = std::stoi(count);
        token.resize(star);
      }
    }
    // A trailing repeat after a quoted character: 'x'*3
    if (end < script.size() && script[end] == '*' && token.size() == 3 && token[0] == '\'') {
      std::size_t e2 = end + 1;
      while (e2 < script.size() && std::isdigit(static_cast<unsigned char>(script[e2]))) ++e2;
      if (e2 > end + 1 && e2 - end <= 5) repeat = std::stoi(script.substr(end + 1, e2 - end - 1));
      end = e2;
    }
    ScriptItem item;
    Key key;
    MouseEvent mouse;
    // "Click@5,10" is looked up as "Press@5,10". Each repeat adds a press and a release, then sets
    // the action back to press for the next round.
    if (token.starts_with("Click@") && mouseFromName("Press" + token.substr(5), mouse)) {
      for (int n = 0; n < repeat; ++n) {
        items.push_back({std::nullopt, mouse});
        mouse.action = MouseAction::kRelease;
        items.push_back({std::nullopt, mouse});
        mouse.action = MouseAction::kPress;
      }
      i = end;
      continue;
    }
    if (mouseFromName(token, mouse)) {
      item.mouse = mouse;
    } else if (token == "Idle") {
      item.key.reset();
    } else if (token.size() == 1) {
      // Comes before the name lookup, so a single digit or letter is always that character.
      item.key = Key::ascii(static_cast<std::uint8_t>(token[0]));
    } else if (keyFromName(token, key)) {
      item.key = key;
    } else {
      error = "unknown key: " + token;
      return false;
    }
    for (int n = 0; n < repeat; ++n) items.push_back(item);
    i = end;
  }
  return true;
}

}  // namespace platform
