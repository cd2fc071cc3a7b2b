// P: printing a range of names (PRINTRANGE). The names are either given by the caller (one
// name, from the editor or from viewing it) or chosen as a range of one index (last name,
// company, zip code or key) from a starting text through an ending text; the index gives them
// in its order. They go to the form print run (FORMRUN) or, one after the other, to the name
// editor.
#include <string>
#include <vector>

#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "tav/list/index_entries.h"
#include "tav/list_program.h"
#include "tav/mrgeform/form_run.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

namespace sc = platform::scan;

constexpr char kUp = static_cast<char>(sc::kUp), kDown = static_cast<char>(sc::kDown);
using platform::ctrl::kEsc;
constexpr int kLetterRow = 8, kLetterColumn = 27;
constexpr int kStartRow = 8, kEndRow = 11, kRangeLeft = 54, kRangeRight = 73;
constexpr int kMessageRow = 22;

// A message of the range screen: row 22 blanked and written in attr, a short tone.
void rangeMessage(int attr, const std::string& text) {
  int row = kMessageRow, col = 2, a = attr;
  SAYAT(row, col, a, std::string(78, ' '));
  row = kMessageRow;
  col = 2;
  SAYAT(row, col, a, text);
  platform::machine().tone(250, 1);
}

// What one range text's field ended with.
enum class RangeEnd { Taken, Up, Esc };

// One range text at row: read into text (upper case, without trailing blanks).
RangeEnd readRangeText(int row, int length, int revAttr, int normAttr, const std::string& valid,
                       std::string& text) {
  screen::PAINTBOX(row, kRangeLeft, row, kRangeRight, revAttr);
  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.row = row;
  cursor.col = kRangeLeft;
  cursor.visible = true;
  const minput::FieldResult typed = minput::editField({.allowed = valid,
                                                       .exitKeys = {kUp, kDown},
                                                       .length = length,
                                                       .capitals = true,
                                                       .colour = normAttr});
  if (typed.escaped()) return RangeEnd::Esc;
  if (typed.exitedBy(sc::kUp)) return RangeEnd::Up;
  text = withoutTrailingBlanks(typed.value);
  return RangeEnd::Taken;
}

}  // namespace

void ListProgram::PRINTRANGE(std::vector<int>& records) {
  if (list.NAMECOUNT < 1) {
    NONAMES();
    return;
  }
  // The range and its questions are drawn in reversed colours.
  int fg = colours.background;
  int bg = colours.foreground;
  int normAttr = colours.NORMATTR();
  int revAttr = colours.REVATTR();
  std::string choice = "F";
  if (records.size() < 2 || records[1] <= 0) {
    std::string answer;
    PICKMENU(kPrintWhereMenu, bg, fg, revAttr, printChoice, answer);
    if (answer != "F" && answer != "V") return;
    choice = answer;
    if (!chooseRange(records)) return;
  }
  if (choice == "F") {
    FormRunContext run{data,     NAMEFLD, list, PRNCODES, colours, [this] { closeAllFiles(); },
                       formRunSettings};
    int count = static_cast<int>(records.size()) - 1;
    FORMRUN(run, records, count, normAttr, revAttr, fg, bg);
  } else {
    viewRange(records);
  }
}

bool ListProgram::chooseRange(std::vector<int>& records) {
  const int fg = colours.background;
  const int bg = colours.foreground;
  int revAttr = colours.REVATTR();
  const int normAttr = colours.NORMATTR();
  screen::FRAMEWIN(2, 4, 79, 22, "Print Which Range?", 1, 0, fg, bg, 0);
  screen::FRAMEWIN(3, 6, 78, 13, "", 1, 0, fg, bg, 0);
  screen::FRAMEWIN(26, 8, 28, 8, "", 1, 0, fg, bg, 0);
  screen::FRAMEWIN(kRangeLeft, kStartRow, kRangeRight, kStartRow, "Starting Where?", 1, 0, fg, bg,
                   0);
  screen::FRAMEWIN(kRangeLeft, kEndRow, kRangeRight, kEndRow, "Through What?", 1, 0, fg, bg, 0);
  const auto say = [&revAttr](int row, int col, const std::string& text) {
    int r = row, c = col;
    SAYAT(r, c, revAttr, text);
  };
  say(21, 2, std::string(78, '\xC4'));
  say(23, 2, "[Esc] = Cancel Print");
  say(23, 48, "[Up|Down Cursor] = Change Fields");
  say(7, 7, "Sort On?");
  say(8, 9, "[L]ast Name");
  say(9, 9, "[C]ompany");
  say(10, 9, "[Z]ip Code");
  say(11, 9, "[K]ey");
  say(7, 41, "Range:");

  std::string letter, from, through;
  int step = 1;
  while (step <= 3) {
    if (step == 1) {
      platform::Cursor& cursor = platform::machine().video().cursor();
      cursor.row = kLetterRow;
      cursor.col = kLetterColumn;
      cursor.visible = true;
      const minput::KeyAnswer which = minput::askKey("", "LCZK", {kDown}, normAttr);
      if (which.exitKey == kEsc) return false;
      if (which.exitKey != 0) continue;  // Enter or Down: no index yet
      letter = which.answer;
      screen::WRITEAT(kLetterRow, kLetterColumn, normAttr, letter);
      say(13, 53, "[Ctrl-Home]=Erase a Range");
      step = 2;
    } else {
      const int row = step == 2 ? kStartRow : kEndRow;
      std::string& text = step == 2 ? from : through;
      const RangeEnd end =
          readRangeText(row, rangeTextLength(letter), revAttr, normAttr, VALIDCHARS, text);
      if (end == RangeEnd::Esc) return false;
      if (end == RangeEnd::Up) {
        --step;
        continue;
      }
      if (step == 2 && text.empty()) {
        rangeMessage(revAttr, "Please enter something.  Press [F10] to Quit.");
        continue;
      }
      if (step == 3 && through < from) {
        rangeMessage(revAttr, "Invalid range.  The 2nd must be greater than or equal to the 1st.");
        step = 2;
        continue;
      }
      ++step;
    }
  }
  screen::PAINTBOX(kStartRow, kRangeLeft, kEndRow, kRangeRight, revAttr);
  rangeMessage(revAttr, "Reading & Sorting Names.   Just a moment . . . .");
  int found = 0;
  SCANNAMES(index, indexFile, 0, revAttr, kRangeMode, letter, from, through, list.NAMECOUNT,
            records, found);
  if (found > 0) return true;
  rangeMessage(revAttr, "No names found matching the range you specified.  Press a key . . . .");
  platform::machine().getKey();
  return false;
}

void ListProgram::viewRange(std::vector<int>& records) {
  NAMEHEAD(colours.foreground, colours.background, colours.NORMATTR(), list.NAMECOUNT, 0,
           list.PHONEMASK, list.MAILMASK);
  const int n = static_cast<int>(records.size()) - 1;
  for (int k = 1; k <= n; ++k) {
    int record = records[static_cast<std::size_t>(k)];
    READNAME(data, NAMEFLD, record);
    SHOWNAME();
    if (!readOnly) {
      EDITNAME(record);
    } else if (k == n) {
      // Read only, nothing is edited: the last name stays until a key.
      STATUSMSG("Read only: viewing only.  Press a key.");
      platform::machine().getKey();
    }
    if (k == n) break;
    STATUSMSG(std::to_string(n - k) + " to go.   Press:   [C]ontinue       or      [Q]uit");
    if (minput::askOneOf("CQ", kMessageAttr) == 'Q') return;
  }
}

}  // namespace tav
