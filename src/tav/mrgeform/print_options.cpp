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
#include "tav/mrgeform/form_run_steps.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

namespace sc = platform::scan;

using platform::ctrl::kEsc;
constexpr char kUp = static_cast<char>(sc::kUp), kDown = static_cast<char>(sc::kDown);
constexpr char kF2 = static_cast<char>(sc::kF1 + 1), kF10 = static_cast<char>(sc::kF1 + 9);
constexpr int kNameLength = 74;
constexpr std::size_t kNameInMessage = 39;
constexpr int kPickerTop = 10, kPickerBottom = 25;
constexpr int kBrightWhite = 15;

// What a form name may hold: every printable character but the blank.
const std::string& nameCharacters() {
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

std::string trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// F2: a form file picked from the current drive and directory on, or "" for none. Rows
// 10-25 are given back afterwards.
std::string pickedForm(int attr) {
  constexpr int rows = kPickerBottom - kPickerTop + 1;
  std::vector<std::int16_t> saved(static_cast<std::size_t>(rows * platform::kScreenCols));
  screen::SAVESCRN(kPickerTop, 1, kPickerBottom, platform::kScreenCols, saved);
  std::string path = std::string(1, static_cast<char>(screen::CURDRIVE())) + ":" +
                     screen::CURDIR("");
  std::string pattern = "*" + std::string(form::kFormExtension);
  direct::PICKFILE(0, 0, attr, path, pattern);
  screen::RESTSCRN(kPickerTop, 1, kPickerBottom, platform::kScreenCols, saved);
  pattern = trimmed(pattern);
  return path.empty() || pattern.empty() ? "" : path + pattern;
}

// A message at row 20 of the name window, the low tone and a key.
void refuseName(int attr, const std::string& name, const std::string& why) {
  screen::WRITEAT(20, 4, attr, "[" + name.substr(0, kNameInMessage) + why);
  platform::machine().tone(50, 3);
  platform::machine().getKey();
}

}  // namespace

bool FormRun::chooseForm() {
  const int attr = (bg & 7) * 16 + (fg & 15);
  for (;;) {
    screen::FRAMEWIN(4, 17, 77, 20,
                     "Enter a Form Name (Inc. Drive/Directory)  [F2]=Directory  [Esc]=Exit", 1,
                     0, fg, bg, 0);
    placeCursor(19, 4);
    std::string name = ctx.settings.formName;
    std::string allowed = nameCharacters();
    std::string exitKeys{kF2, kF10};
    std::string mask;
    int length = kNameLength;
    int key = ' ';
    int colour = kBrightWhite;
    minput::FLDINPUT(name, allowed, exitKeys, mask, length, key, colour);
    if (key == kEsc || exitKeys == std::string(1, kF10)) return false;
    if (exitKeys == std::string(1, kF2)) {
      const std::string picked = pickedForm(attr);
      if (picked.empty()) continue;
      name = picked;
    }
    name = trimmed(name);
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
    if (!loaded.loaded()) {
      STATUSMSG(loaded.refused);
      refuseName(attr, name, "] Damaged.  Press a key, then try again.");
      STATUSMSG("");
      continue;
    }
    return true;
  }
}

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
  screen::FRAMEWIN(22, 18, 24, 18, "", 1, 0, fg, bg, 0);
  screen::FRAMEWIN(49, 18, 51, 18, "", 1, 0, fg, bg, 0);
  screen::FRAMEWIN(74, 18, 77, 18, "", 1, 0, fg, bg, 0);

  printHow = "P";
  leftMargin = 0;
  int step = 1;
  while (step <= 3) {
    if (step == 1) {
      placeCursor(18, 23);
      std::string answer = "P";
      std::string exitKeys(1, kDown);
      int colour = inputAttr;
      minput::ASKKEY(answer, "PN", exitKeys, colour);
      if (exitKeys == std::string(1, static_cast<char>(kEsc))) return false;
      if (answer != "P" && answer != "N") continue;
      printHow = answer;
      step = 2;
    } else if (step == 2) {
      placeCursor(18, 50);
      std::string answer = std::to_string(leftMargin);
      std::string exitKeys{kUp, kF10, kDown};
      int colour = inputAttr;
      minput::ASKKEY(answer, "1234567890", exitKeys, colour);
      if (exitKeys == std::string(1, static_cast<char>(kEsc))) return false;
      if (exitKeys == std::string(1, kUp)) {
        step = 1;
        continue;
      }
      if (answer.size() == 1 && answer[0] >= '0' && answer[0] <= '9') leftMargin = answer[0] - '0';
      step = 3;
    } else {
      placeCursor(18, 75);
      std::string value = std::to_string(ctx.settings.linesPerPage);
      std::string allowed = "1234567890";
      std::string exitKeys{kUp, kF10};
      std::string mask;
      int length = 2;
      int key = ' ';
      int colour = inputAttr;
      minput::FLDINPUT(value, allowed, exitKeys, mask, length, key, colour);
      if (key == kEsc) return false;
      if (exitKeys == std::string(1, kUp)) {
        step = 2;
        continue;
      }
      int lines = 0;
      for (const char c : value) {
        if (c >= '0' && c <= '9') lines = lines * 10 + (c - '0');
      }
      ctx.settings.linesPerPage = lines;
      step = 4;
    }
  }
  return true;
}

}  // namespace tav
