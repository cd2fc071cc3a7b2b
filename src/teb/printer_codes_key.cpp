// The printer codes: PRNCODES loaded from "ZRK.CFG" in the current directory at start-up (when
// the file is there; else every code stays blank), and F7, the codes and their descriptions
// shown beside the font keys that place their markers. F7 reads the file as it is now, so it
// also shows changes made to the file after start-up.
#include <optional>
#include <string>
#include <vector>

#include "lib/prtline/code_file.h"
#include "lib/prtline/code_list.h"
#include "lib/prtline/prn_codes.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "teb/designer.h"

namespace teb {

namespace {

// The window: interior columns 2-79, rows 3-24, double frame, bright white on black.
constexpr int kLeft = 2, kTop = 3, kRight = 79, kBottom = 24;
constexpr int kDoubleFrame = 2;
constexpr int kForeground = 15, kBackground = 0;
constexpr int kWindowAttr = kForeground + 16 * kBackground;

}  // namespace

void Designer::loadPrinterCodes() {
  prtline::loadPrinterCodes(prtline::kCodeFileName, printerCodes, prtline::Program::Designer);
}

void Designer::showPrinterCodes() {
  screen::FRAMEWIN(kLeft, kTop, kRight, kBottom, prtline::kCodeListTitle, kDoubleFrame, 0,
                   kForeground, kBackground, 0);
  platform::Machine& machine = platform::machine();
  const std::optional<std::vector<std::string>> lines =
      prtline::codeListLines(prtline::kCodeFileName);
  if (!lines) {
    screen::WRITEAT(13, 10, kWindowAttr, prtline::kCodeListNotFound);
    machine.beep();
  } else {
    // The heading sits in the window's bottom frame line.
    screen::WRITEAT(kBottom + 1, kLeft, kWindowAttr, prtline::kCodeListHeading);
    for (std::size_t i = 0; i < lines->size() && i < prtline::kCodeCount; ++i) {
      screen::WRITEAT(kTop + 1 + static_cast<int>(i), kLeft, kWindowAttr, (*lines)[i]);
    }
  }
  machine.getKey();
}

}  // namespace teb
