// F of the utility menu: customising the list's phone and mail-code masks. Both are edited as
// plain texts in which "|" (or the character 250 of a mask already stored) marks an input
// position and every other character is a delimiter; masks with an input position each are
// saved, the bars turned into 250, into the list's header. F10 leaves with nothing saved.
#include <algorithm>

#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "tav/list/name_record.h"
#include "tav/list_program.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

constexpr int kBlackOnWhite = 112;
constexpr int kFieldAttr = 15;
constexpr int kMailLength = 11;
constexpr int kPhoneLength = 15;
constexpr int kMailRow = 14, kMailCol = 49;
constexpr int kPhoneRow = 18, kPhoneCol = 45;
constexpr const char* kF10 = "D";  // the second byte of F10

bool hasInputPosition(const std::string& mask) {
  return mask.find_first_of(std::string("|") + minput::kMaskDot) != std::string::npos;
}

// The input positions of a mask: each one is a character of the stored value.
int inputPositions(const std::string& mask) {
  return static_cast<int>(std::count_if(mask.begin(), mask.end(), [](char c) {
    return c == '|' || c == minput::kMaskDot;
  }));
}

// The phone field of a name record holds 13 characters: a mask with more input positions
// would take digits that are lost when the name is saved.
constexpr int kPhoneFieldChars = kNameFieldSpans[9].width;

std::string withDots(std::string mask) {
  std::replace(mask.begin(), mask.end(), '|', minput::kMaskDot);
  return mask;
}

void say(int row, int col, const std::string& text) {
  int r = row, c = col, a = kBlackOnWhite;
  SAYAT(r, c, a, text);
}

void drawMaskScreen(const ListSettings& list) {
  screen::FRAMEWIN(12, 7, 68, 19, "Customize Mail & Phone Formats", 1, 0, 0, 7, 0);
  say(12, 12, std::string(57, '\xC4'));
  say(7, 14, "Press '|' where valid input should go.  Use spaces or");
  say(8, 14, "characters like '()-' as delimiters.    UNformatted");
  say(9, 14, "fields - All '|' - are useful for US AND overseas #s.");
  say(10, 14, "Examples:   (Mail) |||-|||    (Phone) ||-|||-|||-||||");
  say(11, 14, "Maximum # Characters:    Mail (11)    Phone (15)");
  screen::FRAMEWIN(kMailCol, kMailRow, kMailCol + kMailLength - 1, kMailRow, "", 1, 0, 0, 7, 0);
  screen::FRAMEWIN(kPhoneCol, kPhoneRow, kPhoneCol + kPhoneLength - 1, kPhoneRow, "", 1, 0, 0, 7,
                   0);
  say(kMailRow, 22, "Mail Code");
  say(kMailRow, kMailCol, list.MAILMASK);
  say(kPhoneRow, 22, "Phone");
  say(kPhoneRow, kPhoneCol, list.PHONEMASK);
  say(20, 12, "[F10] = Quit - Nothing Saved");
}

// Edits text as a plain field of length characters at row, col; false when F10 ended it.
bool editMask(const std::string& validChars, int row, int col, int length, std::string& text) {
  platform::machine().video().cursor() = platform::Cursor{row, col, true};
  const minput::FieldResult typed = minput::editField(
      {.value = text, .allowed = validChars, .exitKeys = kF10, .length = length, .colour = kFieldAttr});
  text = typed.value;
  return !typed.exitedBy(platform::scan::kF1 + 9);
}

}  // namespace

void ListProgram::customiseMasks() {
  drawMaskScreen(list);
  for (;;) {
    std::string mail = list.MAILMASK;
    if (!editMask(VALIDCHARS, kMailRow, kMailCol, kMailLength, mail)) return;
    std::string phone = list.PHONEMASK;
    if (!editMask(VALIDCHARS, kPhoneRow, kPhoneCol, kPhoneLength, phone)) return;
    if (hasInputPosition(mail) && hasInputPosition(phone) &&
        inputPositions(phone) <= kPhoneFieldChars) {
      STATUSMSG("Do You Want to Save These?   Press:  [Y]es or [N]o  -\x10");
      if (minput::askOneOf("YN", kMessageAttr) == 'N') return;
      list.MAILMASK = withDots(mail);
      list.PHONEMASK = withDots(phone);
      data.PUTHDR(list);
      return;
    }
    if (inputPositions(phone) > kPhoneFieldChars) {
      STATUSMSG("Invalid Format(s):  A phone has 13 '|' at most.  Start over, or [F10] to exit");
    } else {
      STATUSMSG("Invalid Format(s):  No '|' found.  Start over, or press [F10] to exit");
    }
    platform::machine().tone(50, 2);
  }
}

}  // namespace tav
