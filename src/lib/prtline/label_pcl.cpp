// The label sheet's LaserJet bytes: the sheet start, each line's place, the line itself.
#include "lib/prtline/label_pcl.h"

#include "lib/prtline/line_output.h"
#include "lib/prtline/pcl.h"

namespace prtline {

std::string labelSheetStart(const LabelSheet& sheet) {
  std::string out = kReset;
  // The paper goes right after the reset and before the base font, because a reset puts the
  // printer's settings back to their defaults and would undo anything sent earlier.
  out += "\x1b&l" + std::to_string(sheet.paper.pclSize) + "A";
  out += kBaseFont;
  out += "\x1b&l0E\x1b&a0L";
  return out;
}

// Absolute positions cannot be negative, so a start left of the logical page goes to 0 and then
// back by a relative move. The first column of a4-3x8 has x 0 and offset 71, which gives 0x and
// then -71X.
std::string labelLineOrigin(const LabelSheet& sheet, const LabelPlace& place, int r) {
  const int x = place.x - static_cast<int>(sheet.paper.offset);
  const int y = place.y + kFirstBaseline + r * kLineDots;
  std::string out = "\x1b*p" + std::to_string(x < 0 ? 0 : x) + "x" + std::to_string(y) + "Y";
  if (x < 0) out += "\x1b*p-" + std::to_string(-x) + "X";
  return out;
}

std::string labelLineBytes(const std::string& row, const PrinterCodes& codes, int leftMargin,
                           const form::NameCells& fromName) {
  // This test comes first because the left margin alone could make a blank row look non-empty.
  if (preparedLine(row, "L", fromName).empty()) return "";
  std::string out = formLineBytes(row, "L", codes, leftMargin, fromName);
  const std::string end = kLineEnd;
  if (out.size() >= end.size() && out.compare(out.size() - end.size(), end.size(), end) == 0) {
    out.resize(out.size() - end.size());
  }
  return out;
}

}  // namespace prtline
