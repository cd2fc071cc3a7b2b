// LASERLN: the two passes over a form line, the runs, the shade areas and the spans.
#include "lib/prtline/laser_line.h"

#include <charconv>
#include <string_view>

#include "lib/form/char_classes.h"
#include "lib/prtline/laser_glyphs.h"
#include "lib/prtline/pcl.h"
#include "lib/prtline/printer_letters.h"
#include "lib/prtline/prterr.h"
#include "platform/machine.h"

namespace prtline {
namespace {

constexpr int kCell = 30;  // dots across one character cell

// Whether position p of the line came from a name (a line longer than the grid has no more
// such cells).
bool isNameCell(const form::NameCells& fromName, std::size_t p) {
  return p < fromName.size() && fromName[p];
}

// The first of the form's own cells from p on that holds one of codes, or npos.
std::size_t findFormCell(const std::string& line, const form::NameCells& fromName,
                         std::size_t p, std::string_view codes) {
  for (std::size_t q = line.find_first_of(codes, p); q != std::string::npos;
       q = line.find_first_of(codes, q + 1)) {
    if (!isNameCell(fromName, q)) return q;
  }
  return std::string::npos;
}

// The position of c in the graphic table (176-223, then 240), 1-49; 0 for other characters.
int graphicPosition(unsigned char c) {
  if (c >= 176 && c <= 223) return c - 175;
  return c == form::kContinuousShade ? 49 : 0;
}

bool isShade(unsigned char c) { return c >= form::kLightShade && c <= form::kDarkShade; }

bool isRunCharacter(unsigned char c) {
  return isShade(c) || c == 196 || c == 205 || c == 219 || c == 220 || c == 223;
}

// The PCL shading percentage of a shade character.
int shadePercent(unsigned char c) {
  return c == form::kLightShade ? 8 : c == form::kMediumShade ? 25 : 40;
}

void appendNumber(std::string& out, int value) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// A shaded area width dots wide, from half a cell before the cursor and 63 dots above the
// baseline, 100 dots high; the cursor is where it was.
void appendShadeArea(std::string& out, int width, int percent) {
  out += kPushPosition;
  out += "\x1b*p-15x-63Y\x1b*c";
  appendNumber(out, width);
  out += "a100b";
  appendNumber(out, percent);
  out += "g2P";
  out += kPopPosition;
}

// A solid rule m dots wide and height dots high, its top-left corner at the cursor.
void appendRule(std::string& out, int m, int height) {
  out += "\x1b*c";
  appendNumber(out, m);
  out += 'a';
  appendNumber(out, height);
  out += "bP";
}

// The move to the next cell's reference point: m dots right, down dots back to the baseline.
void appendAdvance(std::string& out, int m, int down) {
  out += "\x1b*p+";
  appendNumber(out, m);
  out += "x+";
  appendNumber(out, down);
  out += 'Y';
}

// The rules of the line and block run characters: from the baseline up to the first rule's
// top, its height, a second rule 10 dots lower for the double line, and the way back down.
struct RunRule {
  unsigned char code;
  int up;
  int height;
  bool doubled;
  int down;
};

constexpr RunRule kRunRules[] = {
    {196, 16, 3, false, 16},   // single horizontal line
    {205, 21, 3, true, 11},    // double horizontal line
    {219, 36, 50, false, 36},  // full block
    {220, 11, 25, false, 11},  // lower half block
    {223, 36, 25, false, 36},  // upper half block
};

// Equal neighbours of a run character drawn as one rule (or, for shades, one area).
void appendRun(std::string& out, unsigned char c, int n) {
  const int m = kCell * n;
  if (isShade(c)) {
    appendShadeArea(out, m + kCell, shadePercent(c));
    out.append(static_cast<std::size_t>(n), ' ');
    return;
  }
  for (const RunRule& r : kRunRules) {
    if (r.code != c) continue;
    out += "\x1b*p-";
    appendNumber(out, r.up);
    out += 'Y';
    appendRule(out, m, r.height);
    if (r.doubled) {
      out += "\x1b*p+10Y";
      appendRule(out, m, r.height);
    }
    appendAdvance(out, m, r.down);
    return;
  }
}

// The graphics pass: one cell of cursor movement for every position of the line.
// A letter from a name is a blank here, and neither ends nor shades a span.
void appendGraphics(std::string& out, const std::string& line, const form::NameCells& fromName) {
  const std::size_t length = line.size();
  std::size_t span = 0;  // S: the cells of the open span, 0 when none is open
  for (std::size_t p = 0; p < length;) {
    const auto c = static_cast<unsigned char>(line[p]);
    const int t = isNameCell(fromName, p) ? 0 : graphicPosition(c);
    std::size_t n = 1;
    if (t == 49) {
      if (span != 0) {
        span = 0;  // the closing marker
      } else {
        const std::size_t q = findFormCell(line, fromName, p + 1, "\xF0");
        if (q != std::string::npos) span = q - p + 1;
        const std::size_t shade = findFormCell(line, fromName, p, "\xB0\xB1\xB2");
        if (shade != std::string::npos) {
          appendShadeArea(out, kCell * static_cast<int>(span) + kCell,
                          shadePercent(static_cast<unsigned char>(line[shade])));
        } else {
          span = 0;
        }
      }
      out += ' ';
    } else if (t == 0 || (isShade(c) && span != 0)) {
      out += ' ';
    } else if (isRunCharacter(c)) {
      while (p + n < length - 1 && static_cast<unsigned char>(line[p + n]) == c &&
             !isNameCell(fromName, p + n)) {
        ++n;
      }
      appendRun(out, c, static_cast<int>(n));
    } else {
      out += singleGlyph(c);
    }
    p += n;
  }
}

// The text pass: graphic characters are blanks, font markers send their codes, the letters
// above 127 go in Roman-8; a name's letters are letters whatever their codes.
void appendText(std::string& out, const std::string& line, const PrinterCodes& codes,
                const form::NameCells& fromName) {
  for (std::size_t p = 0; p < line.size(); ++p) {
    const auto c = static_cast<unsigned char>(line[p]);
    if (isNameCell(fromName, p)) {
      out += nameLetterLaser(c);
    } else if (graphicPosition(c) != 0) {
      out += ' ';
    } else if (form::fontMarkerNumber(c) != 0) {
      appendPrinted(out, line[p], codes);
    } else {
      out += roman8Letter(c);
    }
  }
}

}  // namespace

void appendLaserLine(std::string& out, const std::string& line, const PrinterCodes& codes,
                     const form::NameCells& fromName) {
  if (line.empty()) {
    out += kLineEnd;
    return;
  }
  out.reserve(out.size() + 64 + line.size() * 8);
  out += kPushPosition;
  out += kBaseFont;
  appendGraphics(out, line, fromName);
  out += kPopPosition;
  appendText(out, line, codes, fromName);
  out += kLineEnd;
}

std::string renderLaserLine(const std::string& line, const PrinterCodes& codes,
                            const form::NameCells& fromName) {
  std::string out;
  appendLaserLine(out, line, codes, fromName);
  return out;
}

void LASERLN(const std::string& line, const std::string& mode, const PrinterCodes& codes,
             Program program, const form::NameCells& fromName) {
  static_cast<void>(mode);
  const std::string bytes = renderLaserLine(line, codes, fromName);
  platform::Machine& m = platform::machine();
  if (program == Program::List) {
    PrinterErrorTrap trap;
    platform::TrapScope scope(m.traps(), trap);
    m.printer().write(bytes);
    return;
  }
  m.printer().write(bytes);
}

}  // namespace prtline
