// Printing one form of the run: the recalculation and printer questions, the printer-ready
// check, the LaserJet framing (with the landscape question for a wide form), then the rows
// down to the last one that is not blank, with the left margin and the form feeds of the
// lines per page. Between lines a key pauses and Esc stops at once: a stopped form gets no
// form feed or reset, and its job on the printer port is closed all the same.
#include <optional>
#include <string>

#include "lib/minput/minput.h"
#include "lib/prtline/print_job.h"
#include "lib/screen/number_text.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "tav/mrgeform/form_output.h"
#include "tav/mrgeform/form_run_steps.h"
#include "tav/tavsubs/msg_box.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

using platform::ctrl::kEsc;
constexpr int kProgressRow = 12, kProgressColumn = 36;  // right after "Printing Line "
constexpr int kBrightWhite = 15;

// A display-only box, then one of the keys read right after its prompt.
std::string askInBox(const ListColours& colours, const std::string& keys, const std::string& first,
                     const std::string& second, const std::string& third) {
  std::string answer = kNoWait;
  MSGBOX(colours, answer, keys, first, second, third);
  return std::string(1, minput::askOneOf(keys, kMessageAttr));
}

// The landscape question of a form wider than 80 columns: "Y", "N", or nothing for C or Esc.
std::optional<bool> askLandscape(const ListColours& colours) {
  std::string answer = kNoWait;
  MSGBOX(colours, answer, "YNC", "Form wider than 80 characters.",
         "Print in Landscape?  [Y]es / [N]o-->", "C] = Cancel Printing");
  const platform::Cursor at = platform::machine().video().cursor();
  for (;;) {
    platform::machine().video().cursor() = at;
    const minput::FieldResult typed = minput::editField(
        {.value = "Y", .allowed = "YNC", .length = 1, .capitals = true, .colour = kBrightWhite});
    if (typed.escaped() || typed.value == "C") return std::nullopt;
    if (typed.value == "Y" || typed.value == "N") return typed.value == "Y";
  }
}

// The look at the keyboard before a line: false when printing stops (Esc now, or Esc in the
// pause any other key brings up).
bool goOnPrinting() {
  platform::Machine& machine = platform::machine();
  const std::optional<platform::Key> key = machine.inkey();
  if (!key) return true;
  if (key->ch == kEsc) return false;
  STATUSMSG("Press any key to continue  [Esc]=Quit");
  machine.tone(50, 3);
  return machine.getKey().ch != kEsc;
}

}  // namespace

FormRun::Printed FormRun::printForm() {
  const ListColours& colours = ctx.colours;
  const std::string recalc =
      askInBox(colours, "YNC", "Do you want to Re-Calculate the form?", "Press:  [Y]es or [N]o --> ",
               "C] = Cancel printing");
  if (recalc == "C") return Printed::Cancelled;
  if (recalc == "Y") recalculate();
  showForm();

  mode = askInBox(colours, "LOTC", "Print on LaserJet or Other printer?",
                  "Press [L]aser [O]ther or [T]ranslate ", "C] = Cancel printing");
  if (mode == "C") {
    mode.clear();
    return Printed::Cancelled;
  }
  if (labels) return printLabel();
  std::string ready;
  PRNREADY(colours, ready, 1);
  if (ready == "Q") return Printed::Done;
  platform::machine().printer().noteJobMode(mode == "L");

  std::string answer = kNoWait;
  MSGBOX(colours, answer, "", "Press any key to pause  [Esc]=Cancel", "Printing Line ",
         "I'll finish the line before pausing.");
  const auto number = [](int v) { return screen::numberText(v, screen::Precision::Single) + " "; };
  const FormOutputSteps steps{
      [&colours](bool wide) { return wide ? askLandscape(colours) : std::optional<bool>(false); },
      [&number](int r, int last) {
        screen::WRITEAT(kProgressRow, kProgressColumn, kMessageAttr,
                        number(r) + " of " + number(last));
        return goOnPrinting();
      },
  };
  const FormOutputOptions options{mode, leftMargin, ctx.settings.linesPerPage, false};
  sendForm(form, options, ctx.PRNCODES, pageLineCount, steps);
  // Printed or stopped, the form was one job on the printer port.
  prtline::cancelPrintJob();
  return Printed::Done;
}

}  // namespace tav
