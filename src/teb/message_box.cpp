// Drawing the message box and its two commonest reactions.
#include "teb/message_box.h"

#include <algorithm>

#include "lib/screen/chime.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"

namespace teb {

namespace {
// Draws a fixed window in layers, shade block first, then frame, title rule and texts, each over
// the last; askYesNo and showNotice add the wait for a key. What lay under the box is not saved,
// so redrawing it is the caller's task. print_setup.cpp, print_command.cpp and new_form.cpp write
// into the box at fixed rows and columns and must change with these numbers.
constexpr int kTop = 9, kBottom = 13, kLeft = 21, kRight = 59;
constexpr std::size_t kHintLength = 36;
constexpr unsigned char kShadowChar = 176;
constexpr unsigned char kRule = 196;
}  // namespace

void showMessageBox(const form::DisplayColours& colours, const std::string& title,
                    const std::string& prompt, const std::string& hint) {
  // The shade cells the window leaves visible at column 61 and on row 15 are its shadow.
  screen::FILLBOX(kTop, kLeft, kBottom + 2, kRight + 2, form::kPlainAttr, kShadowChar);
  screen::FRAMEWIN(kLeft, kTop, kRight, kBottom, "", 1, 0, colours.background, 15, 0);
  screen::messageChime();
  screen::WRITEAT(kTop + 1, kLeft, colours.reverse(),
                  std::string(kRight - kLeft + 1, static_cast<char>(kRule)));
  screen::WRITEAT(kTop, kLeft + 1, colours.reverse(), title);
  if (!hint.empty()) {
    // 36 characters and two brackets make 38 cells, from column 22 to the window's last, 59.
    screen::WRITEAT(kBottom + 1, kLeft + 1, colours.reverse(),
                    "[" + hint.substr(0, kHintLength) + "]");
  }
  screen::WRITEAT(kTop + 3, kLeft + 1, colours.normal(), prompt);
  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.row = kTop + 3;
  // "Printing Line " has 14 characters, so the cursor lands on 22 + 14 = 36. newForm reads this
  // position back to place its input field.
  cursor.col = std::min(platform::kScreenCols, kLeft + 1 + static_cast<int>(prompt.size()));
  cursor.visible = true;
}

bool askYesNo(const form::DisplayColours& colours, const std::string& title,
              const std::string& hint) {
  showMessageBox(colours, title, kYesNoPrompt, hint);
  for (;;) {
    const platform::Key k = platform::machine().getKey();
    if (k.ch == 'Y' || k.ch == 'y') return true;
    if (k.ch == 'N' || k.ch == 'n') return false;
  }
}

void showNotice(const form::DisplayColours& colours, const std::string& title) {
  showMessageBox(colours, title, kAnyKeyPrompt, "");
  platform::machine().getKey();
}

}  // namespace teb
