// TAVSUBS, the list program's small dialogs and screen routines, used from several of its
// commands: a text at a position (SAYAT), the message line (STATUSMSG), the two-choice menu
// (PICKMENU), the frame of the name screen (NAMEHEAD), the printer-ready check (PRNREADY),
// the question between forms of a non-stop print run (ASKGOON), the no-names notice
// (NONAMES), a phone number aligned for its mask (FMTPHONE) and the scan over an index that
// collects the names of a range or a search (SCANNAMES). The question box MSGBOX is in
// msg_box.h.
//
// None keeps state between calls. What the list program holds for the whole run (its
// colours, its phone mask, its index engine) is passed in by the callers.
#pragma once

#include <string>
#include <vector>

#include "tav/list/list_colours.h"

namespace newbpt {
class Engine;
}

namespace tav {

// Writes text at row, column in attr with WRITEAT and puts the shown cursor just after it
// (column 80 at most). A row outside 1-25 or a column outside 1-80 becomes 1, an attribute
// below 1 becomes 7, in the caller's variables.
void SAYAT(int& row, int& col, int& attr, const std::string& text);

// The message line: row 25 turned into a grey bar (attribute 119, its characters no longer
// showing) and text centred on it in black on grey. An empty text leaves the bare bar.
void STATUSMSG(const std::string& text);

// The column that centres a text of this length about column 40: 40 - length / 2, halves
// rounded to the even column.
int centredColumn(std::size_t length);

// The kinds of PICKMENU that show a menu.
inline constexpr int kPrintWhereMenu = 3;  // also 4
inline constexpr int kUtilityMenu = 5;

// A framed menu of two choices (texts by kind). answer: a choice letter or "Q"; choice: the
// last choice letter made, shown as the default and kept across calls by the caller. The
// screen under the menu is restored and the cursor left at row 25, column 80. A kind that
// shows no menu returns at once, answer unchanged.
void PICKMENU(int kind, int bg, int fg, int attr, std::string& choice, std::string& answer);

// The frame of the name screen: the window over rows 2-24, the field labels and their
// ruling, the count of names on the top frame and the two masks showing empty fields.
void NAMEHEAD(int fg, int bg, int attr, int nameCount, int ignored, const std::string& phoneMask,
              const std::string& mailMask);

// The printer-ready check before a print: with ask not 0 the box asks first ([R]eady, [D]on't
// check, [Q]uit); then (unless D or Q) LPT1's status is read until it is ready, the user
// fixing the printer and pressing Return, or F10 giving up. answer: "R"/"D"/"Q", or after a
// printer error and Return or Esc that key's character. Rows 8-25 are restored.
void PRNREADY(const ListColours& colours, std::string& answer, int ask);

// The answer to give up a print run.
inline constexpr const char* kQuitAnswer = "-999";

// Between the forms of a print run: when a key is waiting (consumed) or answer is "C", asks
// [C]ontinue, [N]on-stop or [Q]uit; answer then "C", "N" or kQuitAnswer. Without a waiting
// key and another answer nothing happens. The cursor is put back.
void ASKGOON(std::string& answer);

// "No names found" on the message line with a low tone; waits for Return or Esc.
void NONAMES();

// The phone text right-aligned in as many blanks as phoneMask has input positions (a longer
// text keeps its first characters).
void FMTPHONE(std::string& result, const std::string& phone, const std::string& phoneMask);

// A damaged index found: what is wrong on row 24, the file and the fix on the message line,
// the low tone, and a key wait; the bottom rows are left as they were under the notice.
void showIndexDamage(const newbpt::Engine& index);
// The same for damage the list program found itself (a leaf entry whose record cannot be).
void showIndexDamage(const std::string& fileName, const std::string& detail);
// An index file that held no index (its identification words wrong) and was started again
// empty by its open: said once, with the fix, in the same place.
void showNotAnIndex(const std::string& fileName);

// The modes of SCANNAMES: a range (from through through) or a search (keys containing from).
inline constexpr const char* kRangeMode = "R";
inline constexpr const char* kSearchMode = "S";

// Collects into records[1..found], in index order, the record numbers (7..nameCount + 6) of
// the names whose key in the index of indexLetter (L, C, Z or K; another letter means L)
// lies in the range from..through, each bound compared over its own length, or, in mode "S",
// contains from anywhere. An empty list shows NONAMES. records is left as it was when
// nothing is found; element 0 is not used. A damaged index stops the scan with its message
// on the message line and a key wait, and finds nothing. The index engine is left with
// AIN set to the scanned index.
void SCANNAMES(newbpt::Engine& index, std::string& indexFile, int ignored, int attr,
               const std::string& mode, const std::string& indexLetter, const std::string& from,
               const std::string& through, int nameCount, std::vector<int>& records, int& found);

}  // namespace tav
