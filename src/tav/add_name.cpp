// A: adding and editing a name: the name editor EDITNAME, field by field on the name screen,
// with its keys to move, save, clear or delete, duplicate the previous name and print.
// Saving and the indexes are in name_keys.cpp, the screen in name_screen.cpp.
#include <vector>

#include "lib/minput/minput.h"
#include "lib/prtline/help_pages.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "tav/list_program.h"
#include "tav/name_screen.h"
#include "tav/tavsubs/msg_box.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

constexpr const char* kEditorHint =
    " [\x12]Up/Down  [F1]Help  [F2]Save  [F3]Clear  [F5]Print  [F8-F9]Dup  [F10]Quit";
// The keys that end a field, by their second key codes: PgUp, Up, PgDn, Down, F1, F2, F5,
// F6, F10, F3, F8, F9, and the mouse (a click on a field).
constexpr const char kExitKeys[] = {'I', 'H', 'Q', 'P', ';', '<', '?', '@', 'D', '=', 'B', 'C',
                                    static_cast<char>(platform::kMouseScan), '\0'};
using platform::ctrl::kEnter, platform::ctrl::kEsc;
constexpr char kPgUp = 'I', kUp = 'H', kPgDn = 'Q', kDown = 'P';
constexpr char kF1 = ';', kF2 = '<', kF3 = '=', kF5 = '?', kF8 = 'B', kF9 = 'C', kF10 = 'D';

class NameEditor {
 public:
  NameEditor(ListProgram& program, int& record) : p_(program), record_(record) {}

  void run() {
    sayAt(2, 2, p_.colours.HIATTR(),
          "\xB4"
          "Adding/Editing ");
    STATUSMSG(kEditorHint);
    while (act(editField())) {
    }
  }

 private:
  // Edits the current field; the key that ended it (Enter, Esc or an exit key's code).
  char editField() {
    const auto f = static_cast<std::size_t>(field_);
    const NameFieldPlace& at = kNameFieldPlaces[f];
    std::string& text = p_.NAMEFLD[f];
    std::string value = fromPrevious_ ? p_.PREVNAME[f] : text;
    fromPrevious_ = false;
    std::string mask;
    if (field_ == kZipField) mask = p_.list.MAILMASK;
    if (field_ == kPhoneField) {
      mask = p_.list.PHONEMASK;
      std::string aligned;
      FMTPHONE(aligned, value, mask);
      value = aligned;
    }
    platform::Cursor& cursor = platform::machine().video().cursor();
    cursor.row = at.row;
    cursor.col = at.col;
    const platform::MouseScope clicks(platform::machine(), {[](const platform::MouseEvent& e) {
                                        return fieldAt(e) != 0 ? std::optional(platform::kMouseKey)
                                                               : std::nullopt;
                                      },
                                      false});
    const minput::FieldResult typed = minput::editField({.value = value,
                                                         .allowed = p_.VALIDCHARS,
                                                         .exitKeys = kExitKeys,
                                                         .mask = mask,
                                                         .length = at.length,
                                                         .colour = p_.colours.REVATTR()});
    if (typed.value != withoutTrailingBlanks(text)) changed_ = true;
    text = typed.value;
    screen::PAINTBOX(at.row, at.col, at.row, at.col + typed.length - 1, p_.colours.NORMATTR());
    if (typed.escaped()) return kEsc;
    // A one-character field that took its character goes on as after Enter.
    return typed.ending == minput::Ending::ExitKey ? static_cast<char>(typed.exitKey) : kEnter;
  }

  // The name field under a left click, 0 for none.
  static int fieldAt(const platform::MouseEvent& e) {
    if (!e.leftPress()) return 0;
    for (int i = 1; i <= kNameFieldCount; ++i) {
      const NameFieldPlace& place = kNameFieldPlaces[static_cast<std::size_t>(i)];
      if (e.row == place.row && e.col >= place.col && e.col < place.col + place.shown) return i;
    }
    return 0;
  }

  // Carries out the key; false when the editor is left.
  bool act(char key) {
    if (key == static_cast<char>(platform::kMouseScan)) {
      if (const int clicked = fieldAt(platform::machine().lastMouse())) field_ = clicked;
      return true;
    }
    switch (key) {
      case kPgUp:
      case kUp:
        field_ = field_ == 1 ? kNameFieldCount : field_ - 1;
        return true;
      case kPgDn:
      case kDown:
      case kEnter:
        field_ = field_ == kNameFieldCount ? 1 : field_ + 1;
        return true;
      case kF1:
        prtline::KEYHELP();
        return true;
      case kF2:
        takePrevious();
        if (p_.SAVENAME(record_)) {
          showNameCount(p_.list.NAMECOUNT, p_.colours);
          changed_ = false;
        } else {
          STATUSMSG(kEditorHint);  // not saved: the name stays on the screen to try again
        }
        return true;
      case kF3:
        if (record_ > 0) {
          deleteName();
        } else {
          clearName();
        }
        return true;
      case kF5:
        print();
        return true;
      case kF8:
        for (int i = 1; i <= kNameFieldCount; ++i) {
          const auto f = static_cast<std::size_t>(i);
          p_.NAMEFLD[f] = withoutTrailingBlanks(p_.PREVNAME[f]);
        }
        p_.SHOWNAME();
        changed_ = true;
        return true;
      case kF9:
        fromPrevious_ = true;
        return true;
      case kF10:
      case kEsc:
        return !mayLeave();
      default:  // F6: nothing
        return true;
    }
  }

  // PREVNAME takes the current fields, for F8 and F9 later.
  void takePrevious() {
    for (int i = 1; i <= kNameFieldCount; ++i) {
      const auto f = static_cast<std::size_t>(i);
      p_.PREVNAME[f] = withoutTrailingBlanks(p_.NAMEFLD[f]);
    }
  }

  // A saved name becomes a deleted one in its record; the record number stays.
  void deleteName() {
    const SavedScreen saved;
    const std::string answer = askUntilAnswered(
        p_.colours, "YN", "Delete this name?   Are you sure?", "Press:   [Y]es   or   [N]o ");
    saved.restore();
    if (answer != "Y") return;
    takePrevious();
    tav::clearName(p_.NAMEFLD);
    p_.NAMEFLD[kKeyField] = kDeletedKey;
    p_.SHOWNAME();
    if (!p_.SAVENAME(record_)) {
      // Not deleted: the name comes back as it is still saved.
      for (int i = 1; i <= kNameFieldCount; ++i) {
        const auto f = static_cast<std::size_t>(i);
        p_.NAMEFLD[f] = p_.PREVNAME[f];
      }
      p_.SHOWNAME();
      STATUSMSG(kEditorHint);
      return;
    }
    field_ = 1;
    changed_ = false;
  }

  // A new name's screen is cleared for another, asking first when there is unsaved work.
  void clearName() {
    std::string answer = "Y";
    if (changed_) {
      const SavedScreen saved;
      answer = askUntilAnswered(p_.colours, "YN", "Your work's not saved. Clear Anyway?",
                                "Press:   [Y]es, Clear   or   [N]o ");
      saved.restore();
    }
    if (answer != "Y") return;
    takePrevious();
    tav::clearName(p_.NAMEFLD);
    record_ = 0;
    p_.SHOWNAME();
    field_ = 1;
    changed_ = false;
  }

  // Only a saved name without unsaved changes is printed, as it stands in its record.
  void print() {
    const SavedScreen saved;
    if (record_ < kFirstNameRecord || changed_) {
      std::string answer;
      MSGBOX(p_.colours, answer, "R", "Please save this first, then print.",
             "Press:   [R]eturn to continue ", "");
    } else {
      std::vector<int> records = {0, record_};
      p_.PRINTRANGE(records);
    }
    saved.restore();
  }

  // Whether the editor may be left: at once without changes, else when the user says so.
  bool mayLeave() {
    if (!changed_) return true;
    const SavedScreen saved;
    const std::string answer = askUntilAnswered(
        p_.colours, "ER",
        "Exit?  Changes weren't saved.  Press:", "[E]xit (Nothing Saved)  or  [R]eturn ");
    saved.restore();
    return answer == "E";
  }

  ListProgram& p_;
  int& record_;
  int field_ = 1;
  bool changed_ = false;
  bool fromPrevious_ = false;  // F9: the next input starts from PREVNAME's text
};

}  // namespace

void ListProgram::EDITNAME(int& record) {
  if (!refusedReadOnly()) NameEditor(*this, record).run();
}

}  // namespace tav
