// PICKFILE: the drive question, the directory question, the listing and the pick list, looping
// back to the drive question while a directory holds no matching file.
#include <span>
#include <vector>

#include "lib/direct/direct.h"
#include "lib/minput/minput.h"
#include "lib/screen/files.h"
#include "lib/screen/number_text.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"

namespace direct {

namespace {

// Turns a drive, a directory and a pattern into one chosen file by driving the screen and input
// modules from a single loop in PICKFILE. An empty path is the signal to ask: a caller's path
// skips the questions on the first pass, and a directory without matches empties it so that the
// next pass asks. Files are counted before they are listed, because the count sizes the table of
// names. Esc leaves both strings empty, and every way out passes through the code that restores
// the cursor.
constexpr int kHintAttr = 112;
constexpr int kLeft = 3;        // first column of the lines and prompts
constexpr int kLineWidth = 76;  // columns 3-78
constexpr int kFirstRow = 17;
constexpr int kLastRow = 23;
constexpr std::size_t kPathShown = 66;
constexpr std::size_t kPathInMessage = 34;
constexpr int kDirectoryField = 54;
const std::string kDriveLetters = "QWERTYUIOPASDFGHJKLZXCVBNM";
const std::string kDirectoryChars = "-_=+[]}{)(\\/0987654321QWERTYUIOPASDFGHJKLZXCVBNM";
using platform::ctrl::kEnter, platform::ctrl::kEsc;

// Cuts as well as pads; the padding overwrites what a longer text left on the row.
std::string fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string ruledLine() { return std::string(kLineWidth, '\xC4'); }

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void drawArea(int mode, int colour) {
  if (mode >= 0) {
    // The attribute is split into its foreground and background parts: colour 31 is passed as 15
    // and 1.
    screen::FRAMEWIN(2, kFirstRow, 79, kLastRow, "", 1, 0, colour % 16, (colour / 16) % 128, 0);
  } else {
    screen::FILLBOX(kFirstRow, kLeft, kLastRow, kLeft + kLineWidth - 1, colour, ' ');
    screen::WRITEAT(kFirstRow - 1, kLeft, colour, ruledLine());
    screen::WRITEAT(kLastRow + 1, kLeft, colour, ruledLine());
  }
}

void placeCursor(int row, int col) {
  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.row = row;
  cursor.col = col;
}

// The drive question: false after Esc; otherwise path is the drive's root ("C:\") and
// askDirectory true, or (Enter) the current directory of the current drive.
bool askDrive(int colour, std::string& path, bool& askDirectory) {
  screen::WRITEAT(22, kLeft, colour, ruledLine());
  screen::WRITEAT(18, kLeft, colour, ruledLine());
  screen::WRITEAT(kLastRow, kLeft, kHintAttr,
                  " Press  A, B, C, D, etc.  [Return] = Current Drive/Directory   [Esc] = Quit ");
  screen::WRITEAT(kFirstRow, kLeft, colour, fitted("Which Drive? ", kLineWidth));
  // The prompt's 13 characters fill columns 3-15, so the answer is typed at column 16.
  placeCursor(kFirstRow, 16);
  const minput::KeyAnswer typed = minput::askKey("", kDriveLetters, "", colour);
  if (typed.exitKey == kEsc) return false;
  if (typed.exitKey == kEnter) {
    const char drive = static_cast<char>(screen::CURDRIVE());
    // The result may lack the closing backslash; PICKFILE adds it before the pattern is joined on.
    path = std::string(1, drive) + ":" + trimmed(screen::CURDIR(std::string(1, drive)));
    askDirectory = false;
  } else {
    path = typed.answer + ":\\";
    askDirectory = true;
  }
  return true;
}

// The directory question after the drive's root: false after Esc.
bool askDirectory(int colour, std::string& path) {
  screen::WRITEAT(kLastRow, kLeft, kHintAttr,
                  " Which Directory?      [Return] = None or Root Directory       [Esc] = Quit ");
  screen::WRITEAT(kFirstRow, kLeft, colour, "Which Directory? " + path);
  // The prompt's 17 characters fill columns 3-19 and the path starts at column 20: after "C:\" the
  // cursor stands at column 23.
  placeCursor(kFirstRow, static_cast<int>(path.size()) + 20);
  const minput::FieldResult directory = minput::editField(
      {.allowed = kDirectoryChars, .length = kDirectoryField, .capitals = true, .colour = colour});
  // After Esc path still holds the drive's root; the caller clears it.
  if (directory.escaped()) return false;
  path += directory.value;
  return true;
}

// The names of the files matching path + pattern, sorted, in elements 1..count (element 0
// holds the pattern, as the listing expects).
std::vector<std::string> sortedNames(const std::string& searched, int count) {
  std::vector<std::string> names(static_cast<std::size_t>(count) + 2, std::string(12, ' '));
  names[0] = searched;
  screen::DIRLIST(names);
  // The span starts at element 1, so the pattern in element 0 keeps its place. Within the span the
  // last name has index count - 1: of three names, names[3] is index 2.
  screen::SORTSTR(std::span(names).subspan(1), count - 1);
  return names;
}

}  // namespace

void PICKFILE(int mode, int /*spare*/, int colour, std::string& path, std::string& pattern) {
  // A reference to the machine's cursor, so its place is copied now, before the prompts move it.
  platform::Cursor& cursor = platform::machine().video().cursor();
  const int row = cursor.row;
  const int col = cursor.col;
  if (pattern.empty()) pattern = "*.*";

  for (;;) {
    drawArea(mode, colour);
    if (path.empty()) {
      bool typeDirectory = false;
      // The directory question is reached only when a drive letter was typed; Enter at the drive
      // question goes straight to the listing, and Esc at either question ends the pick.
      if (!askDrive(colour, path, typeDirectory) ||
          (typeDirectory && !askDirectory(colour, path))) {
        path.clear();
        pattern.clear();
        break;
      }
    }
    // path has at least one character here, as back() requires: it came in filled, or askDrive put
    // a drive and colon in it.
    if (path.back() != '\\') path += '\\';
    int count = 0;
    screen::DIRCOUNT(path + pattern, count);
    if (count < 1) {
      // Row 15 lies above the area that drawArea redraws, so the message stays readable while the
      // drive question is asked again.
      screen::WRITEAT(15, kLeft, kHintAttr,
                      fitted("No Files Found on " + path.substr(0, kPathInMessage) +
                                 ". Try Again or Press [Esc]",
                             77));
      // Only path is emptied; the pattern is kept and applies to the next directory too.
      path.clear();
      continue;
    }
    screen::WRITEAT(16, kLeft, colour, "Dir. of " + path.substr(0, kPathShown) + " ");
    std::vector<std::string> names = sortedNames(path + pattern, count);
    screen::FILLBOX(kFirstRow, kLeft, kLastRow, kLeft + kLineWidth - 1, colour, ' ');
    screen::WRITEAT(24, kLeft, kHintAttr,
                    fitted("[" + screen::numberText(count, screen::Precision::Single) +
                               " File(s) ]   Use Cursor Keys to find file; press [Return]  "
                               "[Esc]=Abort ",
                           kLineWidth));
    cursor.visible = false;
    int result = 0;
    screen::PICKNAME(names, count, result, 6, colour, kHintAttr, colour, 0);
    // The chosen name is read from names[count], so after the pick count serves as an index and no
    // longer as the number of files.
    if (result == 0) {
      pattern = names[static_cast<std::size_t>(count)];
    } else {
      path.clear();
      pattern.clear();
    }
    break;
  }

  cursor.row = row;
  cursor.col = col;
  cursor.visible = true;
  // List elements are made 12 cells wide, so a short name can carry trailing blanks that must not
  // reach the caller.
  pattern = trimmed(pattern);
  path = trimmed(path);
}

}  // namespace direct
