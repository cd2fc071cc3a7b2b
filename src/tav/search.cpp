// S: the search of BROWSE: which index (last name, company or key), the phrase, and the
// scan of that index for the names whose key holds the phrase anywhere.
#include <vector>

#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "tav/list_program.h"
#include "tav/name_screen.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

// Asks which index to use and for a phrase, then has SCANNAMES collect the record numbers of the
// matching names into the caller's list. searchRecords sets the order of the steps, and
// readSearchPhrase draws its own window and fills in the phrase. Quitting at either question
// returns false before anything is scanned; a scan without a match returns false too.
constexpr int kTop = 9, kBottom = 13, kLeft = 21, kRight = 59;
constexpr int kBlinkingMessageAttr = 240;
constexpr const char* kF10 = "D";

// The longest phrase for each index letter.
int phraseLength(const std::string& letter) {
  if (letter == "L") return 22;
  // Input starts in column 22, so 37 characters end in column 58, just inside kRight at 59. A much
  // longer phrase would need a wider window.
  if (letter == "C") return 37;
  return 8;
}

}  // namespace

bool ListProgram::searchRecords(std::vector<int>& records) {
  const std::string letter =
      askUntilAnswered(colours, "LCKQ", "Search on: Last Name, Company or Key?",
                       " Press:  [L]ast, [C]ompany or [K]ey ", "Q]uit Search");
  if (letter == "Q") return false;
  std::string phrase;
  if (!readSearchPhrase(phraseLength(letter), phrase)) return false;

  // Drawn before the scan because it covers the phrase window, and because SCANNAMES writes its
  // running count on row 8 of this screen.
  NAMEHEAD(colours.foreground, colours.background, colours.NORMATTR(), list.NAMECOUNT, 0,
           list.PHONEMASK, list.MAILMASK);
  int found = 0;
  SCANNAMES(index, indexFile, 0, colours.HIATTR(), kSearchMode, letter, phrase, "",
            list.NAMECOUNT, records, found);
  if (found > 0) {
    // SCANNAMES sets element 0 to 0 and puts the names from element 1 on, so three matches make a
    // size of four.
    records.resize(static_cast<std::size_t>(found) + 1);
    return true;
  }
  // A damaged index has had its own notice from the scan.
  if (!index.damaged()) {
    STATUSMSG("");
    sayAt(25, 17, kBlinkingMessageAttr, "No Matches Found.   Press [Enter] to continue.");
    minput::askKey("", "", "", kMessageAttr);
  }
  return false;
}

bool ListProgram::readSearchPhrase(int length, std::string& phrase) {
  const int hi = colours.HIATTR();
  const int normal = colours.NORMATTR();
  screen::FRAMEWIN(kLeft, kTop, kRight, kBottom, "", 1, 0, colours.highlight, colours.background,
                   0);
  sayAt(kTop + 1, kLeft, hi, std::string(kRight - kLeft + 1, '\xC4'));
  sayAt(kTop, kLeft + 1, normal,
        "Enter a Search Phrase (" + std::to_string(length) + " Characters)");
  sayAt(kBottom + 1, kLeft + 1, normal, "[F10 = Quit Search]");
  for (;;) {
    platform::Cursor& cursor = platform::machine().video().cursor();
    cursor.row = kTop + 3;
    cursor.col = kLeft + 1;
    const minput::FieldResult typed = minput::editField({.allowed = VALIDCHARS,
                                                         .exitKeys = kF10,
                                                         .length = length,
                                                         .capitals = true,
                                                         .colour = colours.REVATTR()});
    if (typed.exitedBy(platform::scan::kF1 + 9)) return false;
    // An empty phrase would be found in every key and so match every name; it is asked for again.
    // Esc repeats the question too, which leaves F10 as the way out without a phrase.
    if (typed.escaped() || typed.value.empty()) continue;
    phrase = typed.value;
    return true;
  }
}

}  // namespace tav
