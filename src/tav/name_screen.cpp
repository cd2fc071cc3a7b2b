// SHOWNAME, the name screen's count line and its thirteen fields from NAMEFLD, and the
// screen helpers the editor and the view share.
#include "tav/name_screen.h"

#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "tav/list_program.h"
#include "tav/tavsubs/msg_box.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {
// These two equal the shown widths of zip and phone in kNameFieldPlaces; change them together.
constexpr std::size_t kZipShown = 11;
constexpr std::size_t kPhoneShown = 15;

// Cuts as well as pads. The padding wipes what a longer value of the name shown before left on the
// screen.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}
}  // namespace

void sayAt(int row, int col, int attr, const std::string& text) { SAYAT(row, col, attr, text); }

std::string askUntilAnswered(const ListColours& colours, const std::string& allowed,
                             const std::string& first, const std::string& second,
                             const std::string& third) {
  std::string answer;
  // The answer starts empty, so the box comes up at least once, and it is emptied before each new
  // try. The caller can rely on exactly one character out of allowed; an empty allowed would never
  // let the loop end.
  while (answer.size() != 1 || allowed.find(answer[0]) == std::string::npos) {
    answer.clear();
    MSGBOX(colours, answer, allowed, first, second, third);
  }
  return answer;
}

// The copy is taken on construction. Nothing is put back on destruction, so the owner must call
// restore(), which leaves the copy intact and may be called again.
SavedScreen::SavedScreen() {
  screen::SAVESCRN(1, 1, platform::kScreenRows, platform::kScreenCols, cells_);
}

void SavedScreen::restore() const {
  screen::RESTSCRN(1, 1, platform::kScreenRows, platform::kScreenCols, cells_);
}

void showNameCount(int count, const ListColours& colours) {
  sayAt(2, 58, colours.HIATTR(), "\xB4" + std::to_string(count) + " Existing Names");
}

void ListProgram::SHOWNAME() {
  const int normal = colours.NORMATTR();
  const int hi = colours.HIATTR();
  showNameCount(list.NAMECOUNT, colours);
  for (int i = 1; i <= kNameFieldCount; ++i) {
    const NameFieldPlace& at = kNameFieldPlaces[static_cast<std::size_t>(i)];
    const std::string& text = NAMEFLD[static_cast<std::size_t>(i)];
    if (i == kZipField) {
      // An empty zip shows the bare mask in the highlight colour, a filled one its display form in
      // the normal colour; the phone below does the same.
      if (text.empty()) {
        sayAt(at.row, at.col, hi, list.MAILMASK);
      } else {
        std::string zip;
        FMTZIP(NAMEFLD, list.MAILMASK, zip);
        sayAt(at.row, at.col, normal, padded(zip, kZipShown));
      }
    } else if (i == kPhoneField) {
      if (text.empty()) {
        sayAt(at.row, at.col, hi, list.PHONEMASK);
      } else {
        std::string phone;
        FMTPHONE(phone, text, list.PHONEMASK);
        // MASKFMT works on a copy, so the list's own mask stays as it is.
        std::string mask = list.PHONEMASK;
        minput::MASKFMT(phone, mask);
        sayAt(at.row, at.col, normal, padded(phone, kPhoneShown));
      }
    } else {
      sayAt(at.row, at.col, normal, padded(text, static_cast<std::size_t>(at.shown)));
    }
  }
}

}  // namespace tav
