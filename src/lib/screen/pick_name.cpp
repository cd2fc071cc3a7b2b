// PICKNAME: the five-column pick list of 12-character names on rows 17-23.
//
// The view shows 35 names from the first visible one (always name 1 + 7n: it moves by whole
// columns). The highlight's cell follows from the current name's place in the view: column
// (current - first) / 7, row (current - first) % 7, and every key keeps the current name in
// view, so the two never disagree.
#include <algorithm>
#include <optional>
#include <string>

#include "lib/screen/screen.h"
#include "platform/machine.h"

namespace screen {

namespace {

constexpr int kTopRow = 17;
constexpr int kBottomRow = 23;
constexpr int kPerColumn = kBottomRow - kTopRow + 1;  // 7
constexpr int kColumns = 5;
constexpr int kVisible = kPerColumn * kColumns;  // 35
constexpr int kNameWidth = 12;
constexpr int kColumnStep = 16;
constexpr int kFirstCol = 3;

class PickList {
 public:
  PickList(const std::vector<std::string>& names, int count, int normal, int highlight, int clear)
      : names_(names), count_(count), normal_(normal), highlight_(highlight), clear_(clear) {}

  void drawPage() const {
    FILLBOX(kTopRow, kFirstCol + 1, kBottomRow, 78, clear_, ' ');
    const int last = std::min(first_ + kVisible - 1, count_);
    for (int k = first_; k <= last; ++k) {
      std::string shown = names_[static_cast<std::size_t>(k)].substr(0, kNameWidth);
      shown.resize(kNameWidth, ' ');
      WRITEAT(rowOf(k), colOf(k), normal_, shown);
    }
    mark(highlight_);
  }

  // Runs the key loop; true for Enter (chosen() is the name), false for Esc.
  // A click on a name picks it, as the cursor keys and Enter would; a click on "[Esc]" of the
  // hint is Esc.
  bool run() {
    platform::Machine& machine = platform::machine();
    const platform::MouseScope mouse(machine, {[this](const platform::MouseEvent& e) {
                                                 return mouseKey(e);
                                               },
                                               false});
    for (;;) {
      const platform::Key key = machine.getKey();
      if (key == platform::kMouseKey) {
        moveTo(nameAt(machine.lastMouse().row, machine.lastMouse().col), first_);
        return true;
      }
      if (key == platform::Key::ascii(platform::ctrl::kEnter)) return true;
      if (key == platform::Key::ascii(platform::ctrl::kEsc)) return false;
      if (!key.isExtended()) continue;
      switch (key.scan) {
        case platform::scan::kDown: down(); break;
        case platform::scan::kUp: up(); break;
        case platform::scan::kLeft: left(); break;
        case platform::scan::kRight: right(); break;
        default: break;
      }
    }
  }

  int chosen() const { return current_; }

 private:
  // The name shown at a screen cell, 0 for none.
  int nameAt(int row, int col) const {
    if (row < kTopRow || row > kBottomRow || col < kFirstCol) return 0;
    const int column = (col - kFirstCol) / kColumnStep;
    if (column >= kColumns || (col - kFirstCol) % kColumnStep >= kNameWidth) return 0;
    const int k = first_ + column * kPerColumn + (row - kTopRow);
    return k <= count_ ? k : 0;
  }

  std::optional<platform::Key> mouseKey(const platform::MouseEvent& e) const {
    if (!e.leftPress()) return std::nullopt;
    if (nameAt(e.row, e.col) != 0) return platform::kMouseKey;
    if (e.row == 24) {
      std::string shown;
      for (int c = 1; c <= platform::kScreenCols; ++c) {
        shown += static_cast<char>(platform::machine().video().at(e.row, c).ch);
      }
      const std::size_t esc = shown.find("[Esc]");
      if (esc != std::string::npos && e.col > static_cast<int>(esc) &&
          e.col <= static_cast<int>(esc) + 5) {
        return platform::Key::ascii(platform::ctrl::kEsc);
      }
    }
    return std::nullopt;
  }

  int rowOf(int k) const { return kTopRow + (k - first_) % kPerColumn; }
  int colOf(int k) const { return kFirstCol + kColumnStep * ((k - first_) / kPerColumn); }
  int viewColumn() const { return (current_ - first_) / kPerColumn; }  // 0..4

  void mark(int attr) const {
    PAINTBOX(rowOf(current_), colOf(current_), rowOf(current_), colOf(current_) + kNameWidth - 1,
             attr);
  }

  // Moves the highlight to name to, moving the view to firstVisible (redrawn if it changed).
  void moveTo(int to, int firstVisible) {
    mark(normal_);
    current_ = to;
    if (firstVisible != first_) {
      first_ = firstVisible;
      drawPage();
    } else {
      mark(highlight_);
    }
  }

  void down() {
    if (current_ >= count_) return;
    const int to = current_ + 1;
    moveTo(to, to - first_ == kVisible ? first_ + kPerColumn : first_);
  }

  void up() {
    if (current_ <= 1) return;
    const int to = current_ - 1;
    moveTo(to, to < first_ ? first_ - kPerColumn : first_);
  }

  void left() {
    if (viewColumn() > 0) {
      moveTo(current_ - kPerColumn, first_);
    } else if (first_ > 1) {
      moveTo(current_ - kPerColumn, first_ - kPerColumn);
    } else {
      moveTo(1, first_);
    }
  }

  void right() {
    int firstVisible = first_;
    // In the last column the view moves on when a further column of names exists.
    if (viewColumn() == kColumns - 1 && count_ - first_ + 1 > kVisible) {
      firstVisible = first_ + kPerColumn;
    }
    // Past the last name the highlight comes back to rest on it.
    moveTo(std::min(current_ + kPerColumn, count_), firstVisible);
  }

  const std::vector<std::string>& names_;
  const int count_;
  const int normal_, highlight_, clear_;
  int first_ = 1;
  int current_ = 1;
};

}  // namespace

void PICKNAME(const std::vector<std::string>& names, int& count, int& result, int /*ignored1*/,
              int normalAttr, int highlightAttr, int clearAttr, int /*ignored2*/) {
  FILLBOX(kTopRow, kFirstCol, kBottomRow, 78, clearAttr, ' ');
  // Element 0 is not a name; a count beyond the array would show names that are not there.
  const int available =
      names.empty() ? 0 : static_cast<int>(std::min<std::size_t>(names.size() - 1, 32767));
  const int shown = std::min(count, available);
  if (shown < 1) {
    result = 2;
    return;
  }
  PickList list(names, shown, normalAttr, highlightAttr, clearAttr);
  list.drawPage();
  if (list.run()) {
    count = list.chosen();
    result = 0;
  } else {
    result = 2;
  }
}

}  // namespace screen
