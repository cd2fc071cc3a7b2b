// The mouse in the edit loop: a click in the form view moves the cursor to the cell, the wheel
// scrolls the view three lines, a click on a key word of the status lines ("F1=Help" …
// "[Q]uit", "F8=Run TAV" …) is that key. Nothing here runs without a mouse: the reader exists
// only while the loop waits for its command key.
#include <array>
#include <string_view>

#include "platform/key.h"
#include "platform/machine.h"
#include "teb/designer.h"

namespace teb {

namespace {

namespace sc = platform::scan;
constexpr int kWheelLines = 3;

struct StatusWord {
  int row;
  std::string_view text;
  platform::Key key;
};

constexpr std::array<StatusWord, 11> kStatusWords = {{
    {24, "F1=Help", platform::Key::extended(sc::kF1)},
    {24, "F2=Save", platform::Key::extended(sc::kF1 + 1)},
    {24, "F3=New Form", platform::Key::extended(sc::kF1 + 2)},
    {24, "F4=Load", platform::Key::extended(sc::kF1 + 3)},
    {24, "F5=Print", platform::Key::extended(sc::kF1 + 4)},
    {24, "F7=Fonts", platform::Key::extended(sc::kF1 + 6)},
    {24, "Alt-U=UnDo", platform::Key::extended(sc::kAltU)},
    {24, "[Q]uit", platform::Key::ascii('Q')},
    {25, "F8=Run TAV", platform::Key::extended(sc::kF1 + 7)},
    {25, "F9=Line", platform::Key::extended(sc::kF1 + 8)},
    {25, "F10=Shade", platform::Key::extended(sc::kF1 + 9)},
}};

// The key of the status word shown under a cell of rows 24 and 25, read from the screen as it
// stands (so that the words are found wherever the lines put them).
std::optional<platform::Key> statusWordAt(int row, int col) {
  const platform::Video& video = platform::machine().video();
  std::string shown;
  for (int c = 1; c <= platform::kScreenCols; ++c) shown += static_cast<char>(video.at(row, c).ch);
  for (const StatusWord& word : kStatusWords) {
    if (word.row != row) continue;
    const std::size_t at = shown.find(word.text);
    if (at == std::string::npos) continue;
    const auto first = static_cast<int>(at) + 1;
    if (col >= first && col < first + static_cast<int>(word.text.size())) return word.key;
  }
  return std::nullopt;
}

}  // namespace

platform::MouseReader Designer::editMouseReader() const {
  const int lastRow = view.page + 1;
  return {[lastRow](const platform::MouseEvent& e) -> std::optional<platform::Key> {
            if (e.wheel()) return platform::kMouseKey;
            if (!e.leftPress() && !e.leftDrag()) return std::nullopt;
            if (e.row >= 2 && e.row <= lastRow && e.col <= kViewColumns) return platform::kMouseKey;
            if (e.leftPress() && (e.row == 24 || e.row == 25)) return statusWordAt(e.row, e.col);
            return std::nullopt;
          },
          true};
}

void Designer::followMouse() {
  const platform::MouseEvent& e = platform::machine().lastMouse();
  if (e.wheel()) {
    scrollViewBy(view, doc.extent(), e.action == platform::MouseAction::kWheelUp ? -kWheelLines
                                                                                 : kWheelLines);
  } else {
    moveToScreenCell(view, doc.extent(), e.row, e.col);
  }
}

}  // namespace teb
