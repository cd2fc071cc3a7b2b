// Drawing MSGBOX and reading its answer.
#include "tav/tavsubs/msg_box.h"

#include "lib/minput/minput.h"
#include "lib/screen/chime.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {
// Draws the box, then either returns at once or reads keys until one of them settles the answer.
// The answer string carries both the request and the result: its value on entry picks the mode, so
// a caller that reuses the string must not leave kNoWait in it when it wants the box to wait.
constexpr int kTop = 9, kBottom = 13, kLeft = 21, kRight = 59;
constexpr std::size_t kHintLength = 36;
constexpr int kExplodingWithShadow = 3;
}  // namespace

void MSGBOX(const ListColours& colours, std::string& answer, const std::string& allowed,
            const std::string& first, const std::string& second, const std::string& third) {
  screen::FRAMEWIN(kLeft, kTop, kRight, kBottom, "", 1, kExplodingWithShadow, colours.highlight,
                   colours.background, 0);
  screen::messageChime();
  int hi = colours.HIATTR();
  int normal = colours.NORMATTR();
  int message = kMessageAttr;
  int row = kTop + 1, col = kLeft;
  SAYAT(row, col, hi, std::string(kRight - kLeft + 1, '\xC4'));
  row = kTop;
  col = kLeft + 1;
  SAYAT(row, col, normal, first);
  if (!third.empty()) {
    row = kBottom + 1;
    col = kLeft + 1;
    // The opening bracket is added here, so callers leave it out: "Q]uit = Abort Printing" shows
    // as "[Q]uit = Abort Printing]". With 36 characters and two brackets the hint runs from column
    // 22 to 59, which is kRight.
    SAYAT(row, col, normal, "[" + third.substr(0, kHintLength) + "]");
  }
  row = kTop + 3;
  col = kLeft + 1;
  SAYAT(row, col, message, second);

  if (answer == kNoWait) {
    answer.clear();
    return;
  }
  constexpr std::uint8_t kF10 = platform::scan::kF1 + 9;
  for (;;) {
    const minput::KeyAnswer typed =
        minput::askKey("", allowed, std::string(1, static_cast<char>(kF10)), hi);
    // Enter counts as no answer; Esc and F10 as the Esc answer.
    if (typed.exitKey == platform::ctrl::kEsc || typed.exitKey == kF10) {
      answer = kEscAnswer;
      return;
    }
    // Other exit keys ask again without redrawing the box. With an empty allowed, only Esc or F10
    // ends the loop.
    if (typed.exitKey != 0) continue;
    if (typed.answer.size() == 1 && allowed.find(typed.answer[0]) != std::string::npos) {
      answer = typed.answer;
      return;
    }
  }
}

}  // namespace tav
