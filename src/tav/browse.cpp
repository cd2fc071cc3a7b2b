// B and S: browsing the names in record order and searching an index for a phrase (BROWSE),
// and the view of one name that both step through, with its keys to go on, go back, edit
// the name or print it. The search itself (its question, the phrase, the scan) is in
// search.cpp.
#include <vector>

#include "lib/minput/minput.h"
#include "lib/screen/number_text.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "tav/list_program.h"
#include "tav/name_screen.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

constexpr const char* kViewHint =
    " [N]ext         [B]ack         [E]dit         [P]rint Form         [Q]uit";
// Down, PgDn, Up, PgUp by their second key codes.
constexpr const char* kViewExitKeys = "PQHI";

std::string withLeadingBlank(int n) { return screen::numberText(n, screen::Precision::Single); }

// The key of the view as N, B, E, P or Q (0 for none): the arrows and pages step, Enter goes on.
char viewKey(const minput::KeyAnswer& typed) {
  if (typed.exitKey == 0) return typed.answer.size() == 1 ? typed.answer[0] : '\0';
  switch (typed.exitKey) {
    case platform::scan::kDown:
    case platform::scan::kPgDn:
    case platform::ctrl::kEnter:
      return 'N';
    case platform::scan::kUp:
    case platform::scan::kPgUp:
      return 'B';
    default:  // Esc
      return '\0';
  }
}

}  // namespace

void ListProgram::BROWSE(const std::string& choice) {
  if (list.NAMECOUNT < 1) {
    NONAMES();
    return;
  }
  // records[1..total]: every record for browsing, the matches in index order for a search.
  std::vector<int> records;
  std::string mode;
  if (choice == "B") {
    mode = "Browsing";
    NAMEHEAD(colours.foreground, colours.background, colours.NORMATTR(), list.NAMECOUNT, 0,
             list.PHONEMASK, list.MAILMASK);
    records.push_back(0);
    for (int r = kFirstNameRecord; r <= lastNameRecord(list.NAMECOUNT); ++r) records.push_back(r);
  } else {
    mode = "Searching";
    if (!searchRecords(records)) return;
  }
  const int total = static_cast<int>(records.size()) - 1;
  int at = 1;
  for (;;) {
    const char key = viewRecord(records[static_cast<std::size_t>(at)], mode, at, total);
    if (key == 'Q') return;
    if (key == 'N') at = at >= total ? 1 : at + 1;
    if (key == 'B') at = at <= 1 ? total : at - 1;
  }
}

char ListProgram::viewRecord(int record, const std::string& mode, int number, int total) {
  READNAME(data, NAMEFLD, record);
  SHOWNAME();
  const int hi = colours.HIATTR();
  for (;;) {
    sayAt(2, 2, hi, "\xB4" + mode + std::string(15, '\xC4'));
    sayAt(
        8, 2, hi,
        "Viewing #:" + withLeadingBlank(number) + " of" + withLeadingBlank(total) + "\xC4\xC4\xC4");
    STATUSMSG(kViewHint);
    // The wheel leafs through the names: down is [N]ext, up is [B]ack.
    const platform::MouseScope wheel(
        platform::machine(), {[](const platform::MouseEvent& e) -> std::optional<platform::Key> {
                                if (e.action == platform::MouseAction::kWheelDown) return platform::Key::ascii('N');
                                if (e.action == platform::MouseAction::kWheelUp) return platform::Key::ascii('B');
                                return std::nullopt;
                              },
                              false});
    const char key = viewKey(minput::askKey("", "NBEPQ", kViewExitKeys, kMessageAttr));
    if (key == 'N' || key == 'B' || key == 'Q') return key;
    if (key == 'E') {
      int edited = record;
      EDITNAME(edited);
      // The view shows the name as its record holds it: saved changes, not abandoned ones.
      READNAME(data, NAMEFLD, record);
      SHOWNAME();
    } else if (key == 'P') {
      const SavedScreen saved;
      std::vector<int> records = {0, record};
      PRINTRANGE(records);
      saved.restore();
    }
  }
}

}  // namespace tav
