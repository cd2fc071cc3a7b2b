// The questions and the printer check of F5, and the print length.
#include "teb/print_setup.h"

#include "lib/minput/minput.h"
#include "lib/prtline/prterr.h"
#include "lib/screen/devices.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "platform/printer_port.h"
#include "teb/message_box.h"

namespace teb {

namespace {

constexpr int kAnswerAttr = 15;
using platform::ctrl::kEsc;
constexpr int kLpt1 = 1;
constexpr int kErrorToneHz = 50;
constexpr double kErrorToneTicks = 3;
// The message box's free rows (between the title rule and the prompt, and under the prompt).
constexpr int kBoxFirstFreeRow = 11, kBoxPromptRow = 12, kBoxSecondFreeRow = 13;
constexpr int kBoxTextColumn = 22;
constexpr std::size_t kBoxWidth = 37;

// A message box answered with one letter out of letters, the field starting with start;
// asked again until the answer is one of them. Nothing after Esc.
std::optional<char> askLetter(const form::DisplayColours& colours, const std::string& title,
                              const std::string& prompt, char start, const std::string& letters) {
  for (;;) {
    showMessageBox(colours, title, prompt, kCancelHint);
    const minput::FieldResult typed = minput::editField({.value = std::string(1, start),
                                                         .allowed = letters,
                                                         .length = 1,
                                                         .capitals = true,
                                                         .colour = kAnswerAttr});
    if (typed.escaped()) return std::nullopt;
    const std::string& value = typed.value;
    // An emptied field (or a Tab, which an unmasked field also takes) is no answer.
    if (value.size() == 1 && letters.find(value[0]) != std::string::npos) return value[0];
  }
}

// One key at the box's prompt with ASKKEY: 0 for an allowed key, else Enter or Esc.
std::uint8_t readBoxKey(const form::DisplayColours& colours, const std::string& allowed) {
  return minput::askKey("", allowed, "", colours.reverse()).exitKey;
}

// The destination and the system's reason on the box's two free rows, cut to its width.
void showPrinterProblem(const form::DisplayColours& colours) {
  const platform::PrinterPort& port = platform::machine().printer();
  const auto fit = [](const std::string& s) { return s.substr(0, kBoxWidth); };
  screen::WRITEAT(kBoxFirstFreeRow, kBoxTextColumn, colours.normal(),
                  fit(prtline::printerDestinationLine()));
  if (!port.problem().empty()) {
    screen::WRITEAT(kBoxSecondFreeRow, kBoxTextColumn, colours.normal(), fit(port.problem()));
  }
  // The answer is read after the prompt, as before.
  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.row = kBoxPromptRow;
  cursor.col = kBoxTextColumn + static_cast<int>(std::string("Fix it and press <cr> ").size());
}

}  // namespace

std::optional<std::string> askPrintMode(const form::DisplayColours& colours) {
  const std::optional<char> mode = askLetter(colours, "Print on LaserJet or Other printer?",
                                             "Press [L]aser [O]ther or [T]ranslate ", 'L', "LOT");
  if (!mode) return std::nullopt;
  return std::string(1, *mode);
}

bool printerStatusReady(int status) {
  return (status & platform::prnstat::kNotBusy) != 0 &&
         (status & platform::prnstat::kOutOfPaper) == 0;
}

bool confirmPrinterReady(const form::DisplayColours& colours) {
  showMessageBox(colours, "Is your printer ready (LPT1) ?",
                 "Press:  <cr>  or  [D]on't Check LPT1 ", kCancelHint);
  const std::uint8_t ended = readBoxKey(colours, "D");
  if (ended == kEsc) return false;
  if (ended == 0) return true;  // D: not checked
  for (;;) {
    int status = kLpt1;
    screen::PRNSTAT(status);
    if (printerStatusReady(status)) return true;
    showMessageBox(colours, "Printer error [LPT1]", "Fix it and press <cr> ", kCancelHint);
    showPrinterProblem(colours);
    platform::machine().tone(kErrorToneHz, kErrorToneTicks);
    if (readBoxKey(colours, "") == kEsc) return false;
  }
}

bool asksLandscape(int sizeChoice, int columns) {
  return sizeChoice == 4 || sizeChoice == 5 || columns > 80;
}

std::optional<bool> askLandscape(const form::DisplayColours& colours) {
  const std::optional<char> answer = askLetter(colours, "Your form is wider than 80 characters.",
                                               "Print in Landscape?  [Y]es / [N]o--> ", 'Y', "YN");
  if (!answer) return std::nullopt;
  return *answer == 'Y';
}

}  // namespace teb
