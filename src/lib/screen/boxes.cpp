// The rectangle primitives: PAINTBOX, FILLBOX, CLEARBOX, SAVEBOX/RESTBOX with their one save
// area, and SAVESCRN/RESTSCRN into the caller's integer array.
#include <algorithm>
#include <array>

#include "lib/screen/screen.h"
#include "platform/machine.h"

namespace screen {

namespace {

// Calls f(row, col) for every cell of the rectangle, row by row; an empty rectangle has none.
template <typename F>
void forEachCell(int top, int left, int bottom, int right, F&& f) {
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      if (!f(row, col)) return;
    }
  }
}

// The same over the part of the rectangle that lies on the screen (where writes can land).
template <typename F>
void forEachScreenCell(int top, int left, int bottom, int right, F&& f) {
  forEachCell(std::max(top, 1), std::max(left, 1), std::min(bottom, platform::kScreenRows),
              std::min(right, platform::kScreenCols), f);
}

// The one save area of SAVEBOX/RESTBOX: the last rectangle saved, up to kSaveAreaCells
// cells. It is the only thing the primitives keep between calls.
class SaveArea {
 public:
  void save(int top, int left, int bottom, int right) {
    const platform::Video& video = platform::machine().video();
    used_ = 0;
    forEachCell(top, left, bottom, right, [&](int row, int col) {
      if (used_ == cells_.size()) return false;
      cells_[used_++] = video.at(row, col);
      return true;
    });
  }
  void restore(int top, int left, int bottom, int right) const {
    platform::Video& video = platform::machine().video();
    std::size_t next = 0;
    forEachCell(top, left, bottom, right, [&](int row, int col) {
      if (next == used_) return false;
      video.put(row, col, cells_[next++]);
      return true;
    });
  }

 private:
  std::array<platform::Cell, kSaveAreaCells> cells_{};
  std::size_t used_ = 0;
};

SaveArea& saveArea() {
  static SaveArea area;
  return area;
}

}  // namespace

void PAINTBOX(int top, int left, int bottom, int right, int attr) {
  platform::Video& video = platform::machine().video();
  const auto a = static_cast<std::uint8_t>(attr);
  forEachScreenCell(top, left, bottom, right, [&](int row, int col) {
    video.putAttr(row, col, a);
    return true;
  });
}

void FILLBOX(int top, int left, int bottom, int right, int attr, int ch) {
  platform::Video& video = platform::machine().video();
  const auto c = static_cast<std::uint8_t>(ch);
  const auto a = static_cast<std::uint8_t>(attr);
  forEachScreenCell(top, left, bottom, right, [&](int row, int col) {
    if ((attr & 0xFF) == kKeepAttr) {
      video.putChar(row, col, c);
    } else {
      video.put(row, col, {c, a});
    }
    return true;
  });
}

void CLEARBOX(int left, int top, int right, int bottom, int lines) {
  platform::Video& video = platform::machine().video();
  video.cursor().row = top;
  video.cursor().col = left;
  // The blanks take the colour the caller left in the top-left cell, as the scroll service
  // takes the attribute at the cursor.
  const std::uint8_t attr = video.at(top, left).attr;
  video.scrollUp(top, left, bottom, right, lines, attr);
}

void SAVEBOX(int top, int left, int bottom, int right) {
  saveArea().save(top, left, bottom, right);
}

void RESTBOX(int top, int left, int bottom, int right) {
  saveArea().restore(top, left, bottom, right);
}

void SAVESCRN(int top, int left, int bottom, int right, std::span<std::int16_t> cells) {
  const platform::Video& video = platform::machine().video();
  std::size_t next = 0;
  forEachCell(top, left, bottom, right, [&](int row, int col) {
    if (next == cells.size()) return false;
    const platform::Cell cell = video.at(row, col);
    cells[next++] = static_cast<std::int16_t>(cell.ch | (cell.attr << 8));
    return true;
  });
}

void RESTSCRN(int top, int left, int bottom, int right, std::span<const std::int16_t> cells) {
  platform::Video& video = platform::machine().video();
  std::size_t next = 0;
  forEachCell(top, left, bottom, right, [&](int row, int col) {
    if (next == cells.size()) return false;
    const auto v = static_cast<std::uint16_t>(cells[next++]);
    video.put(row, col, {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)});
    return true;
  });
}

}  // namespace screen
