// F5: printing the form on LPT1. The mode and ready questions, the LaserJet page set-up (with
// the landscape question for wide forms), then the form lines down to the last one that is not
// blank, each with its progress shown and a look at the keyboard after it (a key pauses, Esc
// stops), and the end of the page. Printer errors on the way reach the designer's trap, whose
// [C]ontinue sends the failed output again and printing goes on from there.
#include <optional>
#include <string>

#include "lib/prtline/line_output.h"
#include "lib/prtline/print_job.h"
#include "lib/screen/number_text.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "teb/designer.h"
#include "teb/message_box.h"
#include "teb/print_setup.h"

namespace teb {

namespace {

constexpr std::uint8_t kEscCode = 27;
constexpr int kProgressRow = 12;
constexpr int kProgressColumn = 36;  // right after the prompt "Printing Line "

void showPrintingBox(const form::DisplayColours& colours) {
  showMessageBox(colours, "Press any key to pause  [Esc]=Quit", "Printing Line ",
                 "I'll finish the line before pausing.");
}

// "i of n" in the printing box, each number as number text and a blank.
void showProgress(const form::DisplayColours& colours, int line, int printLength) {
  const auto number = [](int n) { return screen::numberText(n, screen::Precision::Single) + " "; };
  screen::WRITEAT(kProgressRow, kProgressColumn, colours.normal(),
                  number(line) + " of " + number(printLength));
}

// The look at the keyboard after a line, without waiting: false when printing stops (Esc
// now, or Esc in the pause a key brings up).
bool goOnAfterLine(const form::DisplayColours& colours) {
  platform::Machine& machine = platform::machine();
  const std::optional<platform::Key> key = machine.inkey();
  if (!key) return true;
  if (key->ch == kEscCode) return false;
  showMessageBox(colours, "Press any key to continue. . . ", "", "Esc] = Quit");
  if (machine.getKey().ch == kEscCode) return false;
  showPrintingBox(colours);
  return true;
}

// The LaserJet page set-up: reset and portrait (with the page length of a long form), the
// landscape question when the form is wide, the font and margins. false after Esc at the
// question, when only the reset has gone out.
bool setUpLaserPage(const Designer& designer, int printLength) {
  prtline::sendLaserJobStart(prtline::Program::Designer, printLength);
  if (asksLandscape(designer.doc.sizeChoice, designer.doc.columns)) {
    const std::optional<bool> landscape = askLandscape(designer.colours);
    if (!landscape) return false;
    if (*landscape) prtline::sendLandscape();
  }
  prtline::sendLaserJobSetup();
  return true;
}

// Lines 1..printLength in mode; false when the user stopped it.
bool printLines(const Designer& designer, const std::string& mode, int printLength) {
  showPrintingBox(designer.colours);
  for (int line = 1; line <= printLength; ++line) {
    showProgress(designer.colours, line, printLength);
    prtline::printFormLine(designer.doc.text.row(line), mode, designer.printerCodes,
                           prtline::Program::Designer);
    if (!goOnAfterLine(designer.colours)) return false;
  }
  return true;
}

}  // namespace

void Designer::printForm() {
  const prtline::PrintRun run;  // the destination and its reason under the trap's prompt
  const std::optional<std::string> mode = askPrintMode(colours);
  if (!mode || !confirmPrinterReady(colours)) return;
  const int length = doc.text.lastTextLine(doc.lines);
  // A run left with Esc sends nothing more, neither the form feed nor the reset; its job is
  // closed all the same, so that the next run is a job of its own.
  if (*mode == "L" && !setUpLaserPage(*this, length)) {
    prtline::cancelPrintJob();
    return;
  }
  if (printLines(*this, *mode, length)) {
    prtline::endPrintJob(*mode);
  } else {
    prtline::cancelPrintJob();
  }
}

}  // namespace teb
