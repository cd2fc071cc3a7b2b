// SAYAT and STATUSMSG: the list program's way of writing a text and its message line.
#include <algorithm>

#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {
constexpr int kMessageRow = 25;
constexpr int kHiddenBarAttr = 119;  // grey on grey: the characters left there do not show
}  // namespace

void SAYAT(int& row, int& col, int& attr, const std::string& text) {
  if (row < 1 || row > platform::kScreenRows) row = 1;
  if (col < 1 || col > platform::kScreenCols) col = 1;
  if (attr < 1) attr = 7;
  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.visible = false;
  screen::WRITEAT(row, col, attr, text);
  cursor.row = row;
  cursor.col = static_cast<int>(
      std::min<std::size_t>(platform::kScreenCols, static_cast<std::size_t>(col) + text.size()));
  cursor.visible = true;
}

int centredColumn(std::size_t length) {
  // Twice the column is 80 - length; an odd value lies halfway and goes to the even column.
  const long twice = 80 - static_cast<long>(std::min<std::size_t>(length, 1000));
  if (twice % 2 == 0) return static_cast<int>(twice / 2);
  const long below = (twice - 1) / 2;  // exact, twice - 1 being even
  return static_cast<int>(below % 2 == 0 ? below : below + 1);
}

void STATUSMSG(const std::string& text) {
  screen::PAINTBOX(kMessageRow, 1, kMessageRow, platform::kScreenCols, kHiddenBarAttr);
  int row = kMessageRow;
  int col = centredColumn(text.size());
  int attr = kMessageAttr;
  SAYAT(row, col, attr, text);
}

}  // namespace tav
