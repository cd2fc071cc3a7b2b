// PICKMENU: the framed menu of two choices that printing a range ("Print Where?  On What?")
// and the utilities ("Would you like to:") ask with.
#include <algorithm>

#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

// Shows one of a few fixed menus in a window, waits for a listed key or Q, and puts the screen
// back. The menu's kind selects its texts and keys; the keys then give both the prompt and the set
// of accepted answers, so the two cannot disagree. The caller's choice string is the default on
// entry and keeps the last real pick for the next time.
struct MenuTexts {
  std::string title, first, second, keys;
};

// False for an unknown kind makes PICKMENU return before it draws, with choice and answer
// unchanged.
bool textsFor(int kind, MenuTexts& texts) {
  if (kind == 1 || kind == 2) {
    texts = {};  // an empty menu: only Q can be answered
    return true;
  }
  if (kind == 3 || kind == 4) {
    texts = {"Print Where?  On What?", "[F]orm", "[V]iew & Edit", "FV"};
    return true;
  }
  if (kind == kUtilityMenu) {
    texts = {"Would you like to:", "[R]ecreate or Create the Index", "[F]ormat Phone/Mail Codes",
             "RF"};
    return true;
  }
  return false;
}

// "FV" gives "Press: F/V or [Q]uit  [ ]". The prompt must end in "[ ]", because PICKMENU finds the
// answer's place by counting back from the end.
std::string promptFor(const std::string& keys) {
  std::string prompt = "Press: ";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) prompt += '/';
    prompt += keys[i];
  }
  return prompt + " or [Q]uit  [ ]";
}

// The window and where its parts go.
constexpr int kSaveTop = 4, kSaveLeft = 18, kSaveBottom = 20, kSaveRight = 60;
// The saved area around this window must cover all that is drawn, shadow included, as only that
// area is restored.
constexpr int kLeft = 22, kTop = 6, kRight = 58, kBottom = 16;
constexpr int kWithShadow = 2;

}  // namespace

void PICKMENU(int kind, int bg, int fg, int attr, std::string& choice, std::string& answer) {
  MenuTexts texts;
  if (!textsFor(kind, texts)) return;
  const std::string prompt = promptFor(texts.keys);

  screen::SAVEBOX(kSaveTop, kSaveLeft, kSaveBottom, kSaveRight);
  screen::FRAMEWIN(kLeft, kTop, kRight, kBottom, "", 1, kWithShadow, fg, bg, 0);
  const std::string rule(36, '\xC4');
  int row = 7, col = kLeft;
  SAYAT(row, col, attr, rule);
  row = 15;
  col = kLeft;
  SAYAT(row, col, attr, rule);
  row = kTop;
  col = centredColumn(texts.title.size());
  SAYAT(row, col, attr, texts.title);
  // Both choices start in one column, with the longer one centred on column 40: the 30 characters
  // of the index choice give 40 - 15 = 25.
  const int choiceCol =
      40 - static_cast<int>(std::max(texts.first.size(), texts.second.size()) / 2);
  row = 10;
  col = choiceCol;
  SAYAT(row, col, attr, texts.first);
  row = 12;
  col = choiceCol;
  SAYAT(row, col, attr, texts.second);
  row = 16;
  col = 23;
  SAYAT(row, col, attr, prompt);
  // Points at the blank between the last brackets. The "FV" prompt is 25 characters long and fills
  // columns 23 to 47, so the answer goes in 46.
  const int answerCol = 23 + static_cast<int>(prompt.size()) - 2;

  const std::string allowed = texts.keys + "Q";
  const int colour = attr;
  for (;;) {
    platform::Cursor& cursor = platform::machine().video().cursor();
    cursor.row = 16;
    cursor.col = answerCol;
    cursor.visible = true;
    // Enter keeps the choice shown: the answer is the current one.
    const std::string key = minput::askKey(choice.substr(0, 1), allowed, "", colour).answer;
    // Q leaves choice alone, so a menu opened again with the same string still offers the earlier
    // pick.
    if (key == "Q") {
      answer = "Q";
      break;
    }
    if (key.size() == 1 && texts.keys.find(key[0]) != std::string::npos) {
      answer = key;
      choice = key;
      break;
    }
  }
  screen::RESTBOX(kSaveTop, kSaveLeft, kSaveBottom, kSaveRight);
  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.row = platform::kScreenRows;
  cursor.col = platform::kScreenCols;
}

}  // namespace tav
