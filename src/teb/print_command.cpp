// F5: printing the form on LPT1. The mode and ready questions, the LaserJet page set-up (with
// the landscape question for wide forms), then the form lines down to the last one that is not
// blank, each with its progress shown and a look at the keyboard after it (a key pauses, Esc
// stops), and the end of the page. Printer errors on the way reach the designer's trap, whose
// [C]ontinue sends the failed output again and printing goes on from there.
#include <optional>
#include <string>

#include "lib/prtline/print_job.h"
#include "lib/screen/number_text.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "teb/designer.h"
#include "teb/message_box.h"
#include "teb/print_run.h"
#include "teb/print_setup.h"

namespace teb {

namespace {

using platform::ctrl::kEsc;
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
  if (key->ch == kEsc) return false;
  showMessageBox(colours, "Press any key to continue. . . ", "", "Esc] = Quit");
  if (machine.getKey().ch == kEsc) return false;
  showPrintingBox(colours);
  return true;
}

}  // namespace

void Designer::printForm() {
  const prtline::PrintRun run;  // the destination and its reason under the trap's prompt
  const std::optional<std::string> mode = askPrintMode(colours);
  if (!mode || !confirmPrinterReady(colours)) return;
  platform::PrinterPort& port = platform::machine().printer();
  port.setJobName(doc.name.empty() ? std::string("a new form") : doc.name + ".ZRK");
  port.noteJobMode(*mode == "L");
  // The bytes are print_run.cpp's; here is what the screen shows and asks on the way.
  const PrintRunSteps steps{
      [this](bool asks) { return asks ? askLandscape(colours) : std::optional<bool>(false); },
      [this] { showPrintingBox(colours); },
      [this](int line, int length) { showProgress(colours, line, length); },
      [this] { return goOnAfterLine(colours); },
  };
  sendDocument(doc, printerCodes, *mode, steps);
}

}  // namespace teb
