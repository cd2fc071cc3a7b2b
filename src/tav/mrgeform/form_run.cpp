// FORMRUN: the run over the names. For each name its record is read and the form loaded and
// merged afresh; the copy is shown, and either previewed (the cursor keys scan it, Alt-F fills
// it out, Ctrl-F9 recalculates it, P, N, S and Q print, go non-stop, skip or quit) or printed
// at once in a non-stop run.
#include "tav/mrgeform/form_run.h"

#include <algorithm>
#include <string>

#include "lib/form/form_file.h"
#include "lib/minput/minput.h"
#include "lib/prtline/print_job.h"
#include "lib/screen/number_text.h"
#include "lib/screen/screen.h"
#include "platform/command_line.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "tav/mrgeform/form_run_steps.h"
#include "tav/mrgeform/mrg_trap.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

namespace sc = platform::scan;

using platform::ctrl::kEnter, platform::ctrl::kEsc;
// Drives the print run from the chosen form to the last name. Each name passes through loading,
// screen set-up and display, then through the preview or a non-stop print, and a false result from
// any of these ends the whole run. The merged form, the view position and the page line count are
// shared by these steps; printHow decides between preview and non-stop and can change in the
// middle of a run.
constexpr unsigned char kAltF = 33;  // the scan code of Alt-F
constexpr int kFullRowsShown = 22;
// Form rows start on screen row 2, so rows 2 to 23 hold the 22 rows of a full view.
constexpr int kLastScreenRow = 23;
constexpr int kScreenWidth = platform::kScreenCols;

// The keys that leave the preview's key wait besides its letters.
std::string previewExitKeys() {
  // Function keys have consecutive scan codes, so Ctrl-F1 plus 8 is Ctrl-F9.
  return std::string{static_cast<char>(sc::kHome),     static_cast<char>(sc::kUp),
                     static_cast<char>(sc::kPgUp),     static_cast<char>(sc::kLeft),
                     static_cast<char>(sc::kRight),    static_cast<char>(sc::kEnd),
                     static_cast<char>(sc::kDown),     static_cast<char>(sc::kPgDn),
                     static_cast<char>(sc::kIns),      static_cast<char>(sc::kDel),
                     static_cast<char>(sc::kCtrlLeft), static_cast<char>(sc::kCtrlRight),
                     static_cast<char>(sc::kCtrlF1 + 8), static_cast<char>(kAltF)};
}

// Cuts a text longer than width as well as filling a shorter one.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A document made of the whole run (a PDF) is only complete once the run has ended, so where
// it went is said then, on the bottom line, until a key is pressed.
void showWhereItWent() {
  platform::Machine& machine = platform::machine();
  const platform::PrinterPort& printer = machine.printer();
  const bool ipp = printer.kind() == platform::PrinterKind::Ipp;
  if ((!platform::printsPdf(printer.kind()) && !ipp) || printer.lastJobSummary().empty()) return;
  // A long path loses its beginning, not the file's name.
  constexpr std::size_t kRoom = 56;
  std::string where = printer.lastJobSummary();
  if (where.size() > kRoom) {
    const std::size_t to = std::min(where.find(" to "), kRoom / 2);
    where = where.substr(0, to + 4) + "..." + where.substr(where.size() - (kRoom - to - 7));
  }
  STATUSMSG((ipp ? "Printed as " : "Printed ") + where + ".  Press a key . . .");
  machine.getKey();
}

}  // namespace

void FORMRUN(FormRunContext& run, std::vector<int>& names, int& /*count*/, int& normalAttr,
             int& /*reverseAttr*/, int& fg, int& bg) {
  MrgTrap trap(run.closeAllFiles);
  const platform::TrapScope scope(platform::machine().traps(), trap);
  {
    const prtline::PrintRun printRun;  // every name's form in one PDF on a PDF destination
    FormRun formRun(run, names, normalAttr, fg, bg);
    formRun.run();
    formRun.endLabels();
  }
  showWhereItWent();
}

FormRun::FormRun(FormRunContext& context, const std::vector<int>& nameList, int attr, int fore,
                 int back)
    : ctx(context), names(nameList), inputAttr(attr), fg(fore), bg(back),
      view(context.settings.view) {}

void FormRun::run() {
  if (!chooseForm() || !askOptions() || !startLabels()) return;
  goOn.clear();
  const int n = static_cast<int>(names.size()) - 1;
  // What an IPP job of the run is called.
  platform::machine().printer().setJobName(
      platform::utf8FromCp437(ctx.settings.formName + ", list " + ctx.list.LISTNAME + ", " +
                              std::to_string(n) + (n == 1 ? " name" : " names")));
  for (int k = 1; k <= n; ++k) {
    if (!loadForName(k)) return;
    prepareScreen(k);
    showBottomLine();
    showForm();
    if (!(printHow == "N" ? nonStop() : preview())) return;
  }
}

// Reading the form file again for each name keeps what was filled out or recalculated on one copy
// from reaching the next.
bool FormRun::loadForName(int k) {
  platform::Machine& machine = platform::machine();
  const form::LoadedForm loaded =
      form::readFormFile(ctx.settings.formName, form::FormReader::ListProgram);
  if (!loaded.loaded()) {
    // The file was damaged after it was chosen: nothing more prints.
    STATUSMSG(loaded.refused + ".  Press a key . . .");
    machine.tone(50, 3);
    machine.getKey();
    return false;
  }
  // An empty form only sounds a beep; the run goes on with it.
  if (loaded.empty) machine.beep();
  form = formForName(ctx.data, ctx.NAMEFLD, ctx.list, loaded, names[static_cast<std::size_t>(k)],
                     machine.clock());
  return true;
}

void FormRun::prepareScreen(int k) {
  screen::WRITEAT(3, 1, 7, " ");
  screen::CLEARBOX(1, 3, kScreenWidth, 23, 0);
  view.rowsShown = kFullRowsShown;
  view.lastViewRow = kLastScreenRow;
  // A form of 10 lines shows 10 rows and sets lastViewRow to 12.
  if (form.lines < kFullRowsShown) {
    view.rowsShown = form.lines;
    view.lastViewRow = form.lines + 2;
  }
  const int perPage = ctx.settings.linesPerPage;
  if (perPage >= 1 && perPage <= 20) view.rowsShown = perPage;
  view.topRow = 1;
  const auto number = [](int v) { return screen::numberText(v, screen::Precision::Single); };
  const int n = static_cast<int>(names.size()) - 1;
  // Padding to the full width overwrites whatever a longer text left on this row.
  screen::WRITEAT(24, 1, 7,
                  padded(std::string(29, ' ') + "Printing #" + number(k) + " of" + number(n),
                         kScreenWidth));
  pageLineCount = 0;
}

void FormRun::showBottomLine() {
  STATUSMSG("[Cursor Keys]Scan [Alt-F]Fill Out [Ctrl-F9]Calc [P]rint [N]on-Stop [S]kip [Q]uit");
}

void FormRun::showForm() {
  // The view kept in range; for a form narrower than the screen the left column may end at
  // 0 or less, so that the cursor never stands right of the form's last column.
  view.topRow = std::max(view.topRow, 1);
  view.screenColumn = std::clamp(view.screenColumn, 1, kScreenWidth);
  // std::clamp needs its upper bound not to be below the lower one, which the inner max ensures.
  view.screenRow = std::clamp(view.screenRow, 2, std::max(view.lastViewRow, 2));
  // Here max is applied last, so a form with no columns or lines still gives position 1, where
  // std::clamp would have reversed bounds.
  view.formColumn = std::max(std::min(view.formColumn, form.columns), 1);
  view.formRow = std::max(std::min(view.formRow, form.lines), 1);
  view.leftColumn = std::max(view.leftColumn, 1);
  // This must follow the clamp of screenColumn, which it uses. With 60 columns and the cursor on
  // screen column 80 the left column becomes -19, and column 80 then shows form column 60.
  view.leftColumn = std::min(view.leftColumn, form.columns - view.screenColumn + 1);

  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.visible = false;
  cursor.row = 2;
  cursor.col = 1;
  screen::SHOWBLK(form.text.rowsFrom(view.topRow), form::kGridColumns, view.rowsShown,
                  view.leftColumn, kScreenWidth, 7);
}

// Loops until a letter leaves the copy: N and S return true to go on to the next name, Q returns
// false to end the run. P prints and stays, so the same copy can be printed again.
bool FormRun::preview() {
  for (;;) {
    platform::Cursor& cursor = platform::machine().video().cursor();
    cursor.row = view.screenRow;
    cursor.col = view.screenColumn;
    cursor.visible = true;
    const minput::KeyAnswer typed = minput::askKey("", "PNSQ", previewExitKeys(), kMessageAttr);
    // Zero means that one of the letters ended the wait, not a key from previewExitKeys.
    if (typed.exitKey == 0) {
      if (typed.is('P')) {
        printForm();
      } else if (typed.is('N')) {
        // run() reads this for the next name, so the rest of the names skip the preview.
        printHow = "N";
        printForm();
        return true;
      } else if (typed.is('S')) {
        return true;
      } else if (typed.is('Q')) {
        return false;
      }
    } else {
      const std::uint8_t scan = typed.exitKey;
      if (scan == sc::kCtrlF1 + 8) {
        recalculate();
      } else if (scan == kAltF) {
        fillOut();
      } else if (scan == kEnter) {
        moveView(sc::kHome);
      } else if (scan != kEsc) {
        moveView(scan);
      }
    }
    // Printing writes its own messages on the bottom line and boxes over the form, so both are
    // drawn again after each key.
    showBottomLine();
    showForm();
  }
}

// Moves the cursor and, at the edge of the screen, the view beneath it. Results may be out of
// range; showForm corrects them before drawing. Vertical moves return directly, while sideways
// moves leave the switch to have formColumn worked out at the end.
void FormRun::moveView(unsigned char scan) {
  FormView& v = view;
  const int lines = form.lines;
  const int columns = form.columns;
  switch (scan) {
    case sc::kHome:
      v.screenColumn = 1;
      v.formColumn = 1;
      v.leftColumn = 1;
      return;
    case sc::kEnd:
      v.screenColumn = kScreenWidth;
      v.formColumn = columns;
      // With 132 columns the left column becomes 53, which puts column 132 on screen column 80.
      v.leftColumn = columns - (kScreenWidth - 1);
      return;
    case sc::kUp:
      if (v.formRow > 1) {
        --v.formRow;
        if (v.screenRow == 2) {
          --v.topRow;
        } else {
          --v.screenRow;
        }
      }
      return;
    case sc::kDown:
      if (v.formRow < lines) {
        ++v.formRow;
        if (v.screenRow == kLastScreenRow) {
          ++v.topRow;
        } else {
          ++v.screenRow;
        }
      } else if (v.topRow <= lines - v.rowsShown + 1) {
        ++v.topRow;
      }
      return;
    case sc::kPgUp:
      // With lastViewRow 23, a top row of 30 becomes 7 and the cursor keeps its screen row; a top
      // row of 23 or less goes to the start of the form.
      if (v.topRow > v.lastViewRow) {
        v.topRow -= v.lastViewRow;
        v.formRow -= v.lastViewRow;
      } else {
        v.topRow = 1;
        v.formRow = 1;
        v.screenRow = 2;
      }
      return;
    case sc::kPgDn:
      if (v.topRow + 44 < lines) {
        v.topRow += v.lastViewRow - 1;
        v.formRow += v.lastViewRow - 1;
      } else {
        v.topRow = lines - v.rowsShown + 1;
        v.formRow = lines;
        v.screenRow = kLastScreenRow;
      }
      if (v.screenRow > v.formRow) v.screenRow = v.formRow + 1;
      v.screenRow = std::min(v.screenRow, v.lastViewRow + 1);
      return;
    case sc::kLeft:
    case sc::kCtrlLeft: {
      const int step = scan == sc::kLeft ? 1 : 5;
      // The cursor travels to the screen's edge first; only from there does the view scroll.
      if (v.screenColumn == 1 && v.leftColumn > 1) {
        v.leftColumn = std::max(1, v.leftColumn - step);
      } else {
        v.screenColumn = std::max(1, v.screenColumn - step);
      }
      break;
    }
    case sc::kRight:
    case sc::kCtrlRight: {
      const int step = scan == sc::kRight ? 1 : 5;
      const int lastLeft = columns - (kScreenWidth - 1);  // the last column on screen column 80
      if (columns > kScreenWidth && v.screenColumn == kScreenWidth) {
        // The inner max keeps a view already past lastLeft from jumping back. With 100 columns
        // lastLeft is 21, so Ctrl-Right from left column 19 stops at 21, not 24.
        v.leftColumn = std::min(v.leftColumn + step, std::max(v.leftColumn, lastLeft));
      } else {
        v.screenColumn = std::min(kScreenWidth, v.screenColumn + step);
      }
      break;
    }
    default: return;  // Ins and Del do nothing
  }
  v.formColumn = v.leftColumn + v.screenColumn - 1;
}

// Only a cancelled form ends the run here. A form stopped with Esc between lines counts as done,
// so the next name follows, with ASKGOON called again before it.
bool FormRun::nonStop() {
  ASKGOON(goOn);
  if (goOn == kQuitAnswer) return false;
  if (goOn == "C") STATUSMSG("  Press any key to pause . . .");
  return printForm() != Printed::Cancelled;
}

}  // namespace tav
