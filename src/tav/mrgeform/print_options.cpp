// The start of a form print run: the form name (typed, or picked with F2 from the form files
// of a directory) and the print options (print how, left margin, lines per page).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/direct/direct.h"
#include "lib/form/form_file.h"
#include "lib/form/form_name.h"
#include "lib/minput/minput.h"
#include "lib/screen/files.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "tav/list/name_record.h"
#include "tav/mrgeform/form_run_steps.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

namespace sc = platform::scan;

using platform::ctrl::kEsc;
// Scan codes are narrowed to char because the exit-key lists given to askKey and editField take
// characters.
constexpr char kUp = static_cast<char>(sc::kUp), kDown = static_cast<char>(sc::kDown);
constexpr char kF2 = static_cast<char>(sc::kF1 + 1), kF10 = static_cast<char>(sc::kF1 + 9);
constexpr int kNameLength = 74;
constexpr std::size_t kNameInMessage = 39;
constexpr int kPickerTop = 10, kPickerBottom = 25;
constexpr int kBrightWhite = 15;

// What a form name may hold: every printable character but the blank.
const std::string& nameCharacters() {
  // Built on the first call and kept, so the reference returned stays good for later calls.
  static const std::string set = [] {
    std::string s;
    for (int c = '!'; c <= '~'; ++c) s += static_cast<char>(c);
    return s;
  }();
  return set;
}

void placeCursor(int row, int col) {
  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.row = row;
  cursor.col = col;
  cursor.visible = true;
}

// F2: a form file picked from the current drive and directory on, or "" for none. Rows
// 10-25 are given back afterwards.
std::string pickedForm(int attr) {
  // Both end rows count: 25 - 10 + 1 = 16 rows of cells. The rows include the name window at
  // 17-20, so it comes back together with what lay around it.
  constexpr int rows = kPickerBottom - kPickerTop + 1;
  std::vector<std::int16_t> saved(static_cast<std::size_t>(rows * platform::kScreenCols));
  screen::SAVESCRN(kPickerTop, 1, kPickerBottom, platform::kScreenCols, saved);
  std::string path = std::string(1, static_cast<char>(screen::CURDRIVE())) + ":" +
                     screen::CURDIR("");
  std::string pattern = "*" + std::string(form::kFormExtension);
  // path and pattern go in as the place to start and the wildcard, and are read back below as the
  // directory and name of the file picked.
  direct::PICKFILE(0, 0, attr, path, pattern);
  screen::RESTSCRN(kPickerTop, 1, kPickerBottom, platform::kScreenCols, saved);
  pattern = withoutEndBlanks(pattern);
  // Nothing is put between the two parts, so path has to end in its own separator. Either part
  // empty means no file was picked.
  return path.empty() || pattern.empty() ? "" : path + pattern;
}

// A message at row 20 of the name window, the low tone and a key.
void refuseName(int attr, const std::string& name, const std::string& why) {
  // The name is cut to 39 characters, and the bracket opened here is closed by the first character
  // of why.
  screen::WRITEAT(20, 4, attr, "[" + name.substr(0, kNameInMessage) + why);
  platform::machine().tone(50, 3);
  platform::machine().getKey();
}

}  // namespace

// Asks until a name leads to a form that can be read (true), or Esc or F10 gives up (false). A
// refused name stays in ctx.settings.formName, so the next pass offers it for correction.
bool FormRun::chooseForm() {
  // The text attribute has the background in bits 4-6 and the foreground in the low four: bg 1 and
  // fg 15 give 1 * 16 + 15 = 31.
  const int attr = (bg & 7) * 16 + (fg & 15);
  for (;;) {
    screen::FRAMEWIN(4, 17, 77, 20,
                     "Enter a Form Name (Inc. Drive/Directory)  [F2]=Directory  [Esc]=Exit", 1,
                     0, fg, bg, 0);
    placeCursor(19, 4);
    const minput::FieldResult typed = minput::editField({.value = ctx.settings.formName,
                                                         .allowed = nameCharacters(),
                                                         .exitKeys = {kF2, kF10},
                                                         .length = kNameLength,
                                                         .colour = kBrightWhite});
    std::string name = typed.value;
    // Leaving comes before the setting is stored, so what was typed is dropped and the former name
    // stays.
    if (typed.escaped() || typed.exitedBy(kF10)) return false;
    if (typed.exitedBy(kF2)) {
      const std::string picked = pickedForm(attr);
      // With nothing picked the field starts again from the stored setting, without the text typed
      // before F2.
      if (picked.empty()) continue;
      name = picked;
    }
    name = withoutEndBlanks(name);
    // Stored before the test for empty, so a name blanked out is not offered again.
    ctx.settings.formName = name;
    if (name.empty()) continue;
    name = form::listFormPath(name);
    ctx.settings.formName = name;
    if (screen::FEXISTS(name) == 0) {
      refuseName(attr, name, "] Not Found.  Press a key, then try again.");
      continue;
    }
    // A form the run could not read is refused here, before anything is printed.
    const form::LoadedForm loaded = form::readFormFile(name, form::FormReader::ListProgram);
    // The form loaded here serves as a check and is dropped at the end of the pass. The reason
    // stays on the status line while refuseName waits for its key, and is then cleared.
    if (!loaded.loaded()) {
      STATUSMSG(loaded.refused);
      refuseName(attr, name, "] Damaged.  Press a key, then try again.");
      STATUSMSG("");
      continue;
    }
    return true;
  }
}

// Steps 1 to 3 ask the three options, with Up going back one and Esc returning false. The first
// two start afresh on each call; the lines per page start from the stored setting, which changes
// once step 3 is accepted.
bool FormRun::askOptions() {
  const int attr = (bg & 7) * 16 + (fg & 15);
  screen::FRAMEWIN(3, 17, 78, 21, "Form Printing Options -- [Esc] = Quit", 1, 0, fg, bg, 0);
  screen::WRITEAT(17, 4, attr, "Print How?");
  screen::WRITEAT(17, 29, attr, "Left Margin?");
  screen::WRITEAT(17, 57, attr, "Lines per Page?");
  screen::WRITEAT(18, 6, attr, "[P]review/Edit");
  screen::WRITEAT(18, 31, attr, "Enter number of");
  screen::WRITEAT(18, 59, attr, "0=End of Form");
  screen::WRITEAT(19, 8, attr, "Default: [P]");
  screen::WRITEAT(19, 31, attr, "spaces (0-9) to");
  screen::WRITEAT(20, 6, attr, "[N]on-Stop");
  screen::WRITEAT(20, 31, attr, "indent text");
  // These small frames surround the answer cells, so their columns must agree with the placeCursor
  // calls below: 23, 50, and 75-76 for the two digits.
  screen::FRAMEWIN(22, 18, 24, 18, "", 1, 0, fg, bg, 0);
  screen::FRAMEWIN(49, 18, 51, 18, "", 1, 0, fg, bg, 0);
  screen::FRAMEWIN(74, 18, 77, 18, "", 1, 0, fg, bg, 0);

  printHow = "P";
  leftMargin = 0;
  int step = 1;
  while (step <= 3) {
    if (step == 1) {
      placeCursor(18, 23);
      const minput::KeyAnswer how = minput::askKey("P", "PN", {kDown}, inputAttr);
      if (how.exitKey == kEsc) return false;
      // Down gets no test of its own here: the step is left when the answer is P or N, and asked
      // again otherwise.
      if (how.answer != "P" && how.answer != "N") continue;
      printHow = how.answer;
      step = 2;
    } else if (step == 2) {
      placeCursor(18, 50);
      const minput::KeyAnswer margin =
          minput::askKey(std::to_string(leftMargin), "1234567890", {kUp, kF10, kDown}, inputAttr);
      if (margin.exitKey == kEsc) return false;
      if (margin.exitKey == sc::kUp) {
        step = 1;
        continue;
      }
      const std::string& digit = margin.answer;
      // F10 and Down come through here as well as a typed digit; an answer that is not one digit
      // leaves the margin as it was.
      if (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') leftMargin = digit[0] - '0';
      step = 3;
    } else {
      placeCursor(18, 75);
      const minput::FieldResult typed =
          minput::editField({.value = std::to_string(ctx.settings.linesPerPage),
                             .allowed = "1234567890",
                             .exitKeys = {kUp, kF10},
                             .length = 2,
                             .colour = inputAttr});
      if (typed.escaped()) return false;
      // Up leaves before the number is stored, so an edit made here is lost on going back.
      if (typed.exitedBy(sc::kUp)) {
        step = 2;
        continue;
      }
      // Built digit by digit: "66" gives 6, then 6 * 10 + 6 = 66. An empty field gives 0, the
      // end-of-form choice, and two characters keep it at 99 or less.
      int lines = 0;
      for (const char c : typed.value) {
        if (c >= '0' && c <= '9') lines = lines * 10 + (c - '0');
      }
      ctx.settings.linesPerPage = lines;
      step = 4;
    }
  }
  return true;
}

}  // namespace tav
