// PICKFILE on a temporary directory tree mapped as drive D: the drive and directory
// questions, the sorted listing, the pick list, the empty-directory message and Esc.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "lib/direct/direct.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace direct {
namespace {

using testsupport::HeadlessMachine;
using testsupport::ScopedCwd;
using testsupport::TempDir;

// Differs from the highlight (112) and from the 0x47 that pick() lays under everything, so an
// attribute check tells the three apart.
constexpr int kColour = 0x1E;
// The horizontal line of code page 437 across columns 3 to 78, the inside of the frame.
const std::string kLine(76, '\xC4');

// What one run of the picker leaves behind. There is a frame for each wait for a key, taken before
// that key acts, so frames[n] shows the effect of the first n keys; screen is the state after the
// return.
struct Picked {
  bool returned = false;
  std::size_t keysLeft = 0;
  std::string path;
  std::string pattern;
  std::vector<platform::Frame> frames;
  platform::Frame screen;
};

// A tree with a current directory FORMS, a lower-case directory, an empty one and 40 files.
class PickFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // FORMS has three files that match *.ZRK and three entries that must not be listed with them:
    // another extension, a hidden file, and a directory whose own name matches. EMPTY is empty
    // only as far as *.ZRK goes.
    for (const char* name : {"FORMS/B.ZRK", "FORMS/AB.ZRK", "FORMS/A.ZRK", "FORMS/NOTE.TXT",
                             "FORMS/.SECRET.ZRK", "FORMS/SUB.ZRK/INNER.ZRK", "letters/MEMO.ZRK",
                             "letters/LAST.ZRK", "EMPTY/NOTE.TXT", "ROOT.ZRK"}) {
      tree_.write(name, "x");
    }
    // More files than the 35 the list shows at once. The two-digit numbers make the sorted order
    // the numeric one.
    for (int i = 1; i <= 40; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "MANY/F%02d.ZRK", i);
      tree_.write(name, "x");
    }
  }

  // PICKFILE with the text cursor at (3, 40), the working directory at cwd in the tree and
  // the screen covered with '#' in attribute 0x47.
  Picked pick(const std::string& script, std::string path = "", std::string pattern = "*.ZRK",
              int mode = 0, const std::string& cwd = "FORMS") {
    // The current directory lies inside the tree mapped as D, so "current directory" answers come
    // out as D: paths.
    ScopedCwd inTree(tree_.path() / cwd);
    HeadlessMachine hm(script, {}, {{'D', tree_.str()}});
    platform::Video& v = hm.video();
    v.clear(0x47);
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) v.putChar(r, c, '#');
    }
    // Row 3 is outside the picker's rows, and the cursor is visible, so a picker that left it
    // moved or hidden would be noticed by expectCursorBack.
    v.cursor() = {3, 40, true, platform::CursorShape::Underline};
    Picked p;
    // path and pattern are this function's own copies. PICKFILE changes them in place, and they
    // are stored afterwards as the answer.
    p.returned = hm.run([&] { PICKFILE(mode, 22, kColour, path, pattern); });
    p.keysLeft = hm.terminal().keysLeft();
    p.path = path;
    p.pattern = pattern;
    p.frames = hm.terminal().frames();
    p.screen = hm.screen();
    return p;
  }

  TempDir tree_;
};

// Fills with blanks up to width, so a comparison also proves that the rest of the row was cleared.
// A longer text would be cut.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A text as a key-script token that types it.
std::string typing(const std::string& text) {
  // Backslashes and quotes get a backslash before them, since the token itself is in quotes: A\B
  // is sent as "A\\B".
  std::string token = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') token += '\\';
    token += c;
  }
  return token + "\"";
}

// The values are those pick() sets before the call.
void expectCursorBack(const Picked& p) {
  EXPECT_EQ(p.screen.cursor.row, 3);
  EXPECT_EQ(p.screen.cursor.col, 40);
  EXPECT_TRUE(p.screen.cursor.visible);
}

TEST_F(PickFile, EnterAtTheDriveQuestionListsTheCurrentDirectorySorted) {
  // Enter takes the current directory, Down moves from A.ZRK to AB.ZRK, and the last Enter picks
  // it.
  const Picked p = pick("Enter Down Enter");
  ASSERT_TRUE(p.returned);
  ASSERT_EQ(p.frames.size(), 3u);

  const platform::Frame& ask = p.frames[0];
  // The four corners of a single-line frame in code page 437, at rows 16 and 24 and columns 1 and
  // 80.
  EXPECT_EQ(ask.ch(16, 1), 218);
  EXPECT_EQ(ask.ch(16, 80), 191);
  EXPECT_EQ(ask.ch(24, 1), 192);
  EXPECT_EQ(ask.ch(24, 80), 217);
  EXPECT_EQ(ask.attr(16, 1), kColour);
  EXPECT_EQ(ask.row(17, 3, 78), padded("Which Drive? ", 76));
  EXPECT_EQ(ask.row(18, 3, 78), kLine);
  EXPECT_EQ(ask.row(22, 3, 78), kLine);
  EXPECT_EQ(ask.row(23, 3, 78),
            " Press  A, B, C, D, etc.  [Return] = Current Drive/Directory   [Esc] = Quit ");
  EXPECT_EQ(ask.attr(23, 3), 112);
  EXPECT_EQ(ask.attr(17, 3), kColour);
  EXPECT_EQ(ask.cursor.row, 17);
  // The question starts in column 3 and is 13 characters long with its blank, so the answer is
  // typed at column 16.
  EXPECT_EQ(ask.cursor.col, 16);

  const platform::Frame& list = p.frames[1];
  EXPECT_EQ(list.row(16, 3, 20), "Dir. of D:\\FORMS\\ ");
  // The title takes 18 columns, 3 to 20, and the frame's line goes on right after it.
  EXPECT_EQ(list.ch(16, 21), 196);
  EXPECT_EQ(list.row(17, 3, 14), "A.ZRK       ");
  EXPECT_EQ(list.row(18, 3, 14), "AB.ZRK      ");
  EXPECT_EQ(list.row(19, 3, 14), "B.ZRK       ");
  EXPECT_EQ(list.row(20, 3, 78), std::string(76, ' '));  // no hidden file, no directory
  EXPECT_EQ(list.attr(17, 3), 112);                       // the highlight on the first name
  EXPECT_EQ(list.attr(18, 3), kColour);
  EXPECT_EQ(list.row(24, 3, 78),
            padded("[ 3 File(s) ]   Use Cursor Keys to find file; press [Return]  [Esc]=Abort ",
                   76));
  EXPECT_EQ(list.attr(24, 3), 112);
  EXPECT_FALSE(list.cursor.visible);

  EXPECT_EQ(p.path, "D:\\FORMS\\");
  EXPECT_EQ(p.pattern, "AB.ZRK");
  expectCursorBack(p);
}

TEST_F(PickFile, ALetterAndATypedDirectoryListIt) {
  // Ten keys, so frames 0 to 9: frame 1 follows the drive letter, frames 2 to 8 follow the seven
  // letters, and frame 9 follows the first Enter. The directory is lower-case on the host, yet the
  // path comes back in capitals.
  const Picked p = pick(R"("d" "letters" Enter Enter)", "", "*.ZRK", 0, ".");
  ASSERT_TRUE(p.returned);
  EXPECT_EQ(p.keysLeft, 0u);
  const platform::Frame& dir = p.frames.at(1);
  EXPECT_EQ(dir.row(17, 3, 22), "Which Directory? D:\\");
  EXPECT_EQ(dir.row(23, 3, 78),
            " Which Directory?      [Return] = None or Root Directory       [Esc] = Quit ");
  EXPECT_EQ(dir.attr(23, 3), 112);
  EXPECT_EQ(dir.cursor.col, 23);  // length of "D:\" + 20
  const platform::Frame& typed = p.frames.at(8);  // the field's wait for Enter
  EXPECT_EQ(typed.row(17, 3, 29), "Which Directory? D:\\LETTERS");  // typed in capitals
  const platform::Frame& list = p.frames.at(9);
  EXPECT_EQ(list.row(16, 3, 22), "Dir. of D:\\LETTERS\\ ");
  EXPECT_EQ(list.row(17, 3, 14), "LAST.ZRK    ");
  EXPECT_EQ(list.row(18, 3, 14), "MEMO.ZRK    ");
  EXPECT_EQ(p.path, "D:\\LETTERS\\");
  EXPECT_EQ(p.pattern, "LAST.ZRK");
  expectCursorBack(p);
}

TEST_F(PickFile, ALetterAndEnterListTheRoot) {
  // The working directory is FORMS, so ROOT.ZRK shows that an empty answer after a drive letter
  // means the root and not the current directory.
  const Picked p = pick(R"("d" Enter Enter)");
  ASSERT_TRUE(p.returned);
  EXPECT_EQ(p.path, "D:\\");
  EXPECT_EQ(p.pattern, "ROOT.ZRK");
}

// Drive C is the host root: the tree's host path in upper case, typed at the directory
// question, finds the host's lower-case names.
TEST_F(PickFile, DriveCIsTheHostRoot) {
  // The leading slash goes, since "C:\" takes its place: /tmp/x/FORMS becomes TMP\X\FORMS.
  std::string dir = tree_.str().substr(1) + "/FORMS";
  for (char& c : dir) {
    if (c == '/') c = '\\';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // A path given on entry skips both questions, so a single Enter picks the first file. This half
  // needs no typing and is checked before the test may be skipped.
  const Picked given = pick("Enter", "C:\\" + dir);
  ASSERT_TRUE(given.returned);
  EXPECT_EQ(given.path, "C:\\" + dir + "\\");
  EXPECT_EQ(given.pattern, "A.ZRK");

  // The characters this test can type at the directory question. A temporary directory with
  // another character in its name, or a path over 54 characters, leaves only the first half
  // tested.
  const std::string typeable = "-_=+[]}{)(\\/0987654321QWERTYUIOPASDFGHJKLZXCVBNM";
  if (dir.find_first_not_of(typeable) != std::string::npos || dir.size() > 54) {
    GTEST_SKIP() << "the temporary directory's name cannot be typed: " << dir;
  }
  // Typed in small letters, so the capitals expected in the answer have to come from the field.
  std::string lower = dir;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const Picked typed = pick("\"c\" " + typing(lower) + " Enter Enter");
  ASSERT_TRUE(typed.returned);
  EXPECT_EQ(typed.path, "C:\\" + dir + "\\");
  EXPECT_EQ(typed.pattern, "A.ZRK");
}

TEST_F(PickFile, FortyFilesShowTheCountAndTheFirstThirtyFive) {
  const Picked p = pick("Esc", "D:\\MANY");
  ASSERT_TRUE(p.returned);
  ASSERT_EQ(p.frames.size(), 1u);  // listed at once, without a question
  const platform::Frame& list = p.frames[0];
  EXPECT_EQ(list.row(24, 3, 78),
            padded("[ 40 File(s) ]   Use Cursor Keys to find file; press [Return]  [Esc]=Abort ",
                   76));
  // Names run down seven rows and then into the next column, 16 further right: file 8 is at row
  // 17, column 19, and file 35 at row 23, column 67.
  const int columns[] = {3, 19, 35, 51, 67};
  for (int n = 1; n <= 35; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.ZRK     ", n);
    const int row = 17 + (n - 1) % 7;
    const int col = columns[(n - 1) / 7];
    EXPECT_EQ(list.row(row, col, col + 11), name) << n;
  }
  EXPECT_EQ(list.text().find("F36"), std::string::npos);
  // Esc empties the path too, though the caller passed one in.
  EXPECT_EQ(p.path, "");
  EXPECT_EQ(p.pattern, "");
}

TEST_F(PickFile, NoMatchingFileShowsTheMessageAndAsksTheDriveAgain) {
  struct Case {
    const char* name;
    const char* script;
    std::string path;
    std::string message;
    // Equal to the number of keys before the last Esc: "d", five letters and Enter make 7 for the
    // empty directory. With a path given, the message is already there in frame 0.
    std::size_t frame;  // the drive question after the message
  };
  // 47 characters long, so the message stops inside the fourth ABCDEFGH, and the closing backslash
  // does not show.
  const std::string longDir = "D:\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH";
  const std::vector<Case> cases = {
      {"an empty directory", R"("d" "empty" Enter Esc)", "",
       "No Files Found on D:\\EMPTY\\. Try Again or Press [Esc]", 7},
      {"a path given on entry", "Esc", "D:\\EMPTY\\",
       "No Files Found on D:\\EMPTY\\. Try Again or Press [Esc]", 0},
      {"a directory that does not exist", R"("d" "none" Enter Esc)", "",
       "No Files Found on D:\\NONE\\. Try Again or Press [Esc]", 6},
      {"a drive that is not there", R"("q" Enter Esc)", "",
       "No Files Found on Q:\\. Try Again or Press [Esc]", 2},
      {"a long path is cut to 34 characters", "Esc", longDir,
       "No Files Found on " + longDir.substr(0, 34) + ". Try Again or Press [Esc]", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picked p = pick(c.script, c.path);
    ASSERT_TRUE(p.returned);
    EXPECT_EQ(p.keysLeft, 0u);
    const platform::Frame& again = p.frames.at(c.frame);
    // The message has row 15 to itself, just above the frame, and its blanks reach column 79.
    EXPECT_EQ(again.row(15, 3, 79), padded(c.message, 77));
    EXPECT_EQ(again.attr(15, 3), 112);
    EXPECT_EQ(again.row(17, 3, 15), "Which Drive? ");
    EXPECT_EQ(again.ch(16, 1), 218);  // the area drawn anew
    EXPECT_EQ(p.path, "");
    EXPECT_EQ(p.pattern, "");
    expectCursorBack(p);
  }
}

TEST_F(PickFile, EscAtEveryStageReturnsNothing) {
  // The drive question, the directory question, a directory half typed, and the list. One Esc is
  // enough at each of them, as no key may be left over.
  for (const char* script : {"Esc", R"("d" Esc)", R"("d" "forms" Esc)", "Enter Esc"}) {
    SCOPED_TRACE(script);
    const Picked p = pick(script);
    ASSERT_TRUE(p.returned);
    EXPECT_EQ(p.keysLeft, 0u);
    EXPECT_EQ(p.path, "");
    EXPECT_EQ(p.pattern, "");
    expectCursorBack(p);
  }
}

TEST_F(PickFile, OtherKeysAreIgnoredInBothQuestions) {
  // The working directory is the tree's root, so FORMS can only come from the typed letters, with
  // the characters around them dropped.
  const Picked p = pick(R"("1" F1 "." "d" ".:*" "forms" Enter Enter)", "", "*.ZRK", 0, ".");
  ASSERT_TRUE(p.returned);
  EXPECT_EQ(p.path, "D:\\FORMS\\");
  EXPECT_EQ(p.pattern, "A.ZRK");
}

TEST_F(PickFile, AnEmptyPatternListsEveryFile) {
  const Picked p = pick("End Enter", "D:\\FORMS", "");
  // NOTE.TXT now counts as the fourth file. All four names stand in one column, and End leaves the
  // highlight on the first.
  ASSERT_TRUE(p.returned);
  EXPECT_EQ(p.frames[0].row(24, 3, 15), "[ 4 File(s) ]");
  EXPECT_EQ(p.pattern, "A.ZRK");
}

TEST_F(PickFile, NegativeModeDrawsTwoRuledLinesAndNoFrame) {
  const Picked p = pick("Esc", "", "*.ZRK", -1);
  ASSERT_TRUE(p.returned);
  const platform::Frame& f = p.frames[0];
  // The rules span columns 3 to 78 only. The '#' left at both edges shows that nothing was drawn
  // where the frame would be.
  for (const int row : {16, 24}) {
    EXPECT_EQ(f.row(row, 3, 78), kLine);
    EXPECT_EQ(f.attr(row, 3), kColour);
    EXPECT_EQ(f.row(row, 1, 2), "##");
    EXPECT_EQ(f.row(row, 79, 80), "##");
  }
  for (int row = 17; row <= 23; ++row) {
    EXPECT_EQ(f.row(row, 1, 2), "##");
    EXPECT_EQ(f.row(row, 79, 80), "##");
  }
  EXPECT_EQ(f.row(20, 3, 78), std::string(76, ' '));
  EXPECT_EQ(f.attr(20, 40), kColour);
}

// Random keys at every stage: the picker ends on Esc wherever it is, returns either nothing
// or a listed file of an existing directory, and draws only in its rows 15-24.
TEST_F(PickFile, RandomKeysKeepToTheArea) {
  const std::vector<std::string> keys = {"Enter", "Esc", "Up", "Down", "Left", "Right",
                                         "BackSpace", "Del", "Home", "End", "F1", "Tab",
                                         "'d'", "'D'", "'q'", "'f'", "'m'", "'\\'", "'.'"};
  // The seed fixes the generator, and the trace names it, so a failing script can be produced
  // again.
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 gen(seed);
    std::string script;
    const int count = std::uniform_int_distribution<int>(0, 40)(gen);
    for (int i = 0; i < count; ++i) {
      // About one key in four is any code from 1 to 255; 0 is left out. The rest come from the
      // list, which is rich in keys that move between the stages.
      if (gen() % 4 == 0) {
        script += "#" + std::to_string(gen() % 255 + 1) + " ";
      } else {
        script += keys[gen() % keys.size()] + " ";
      }
    }
    // Ends the picker wherever the random keys have left it. It may have returned earlier, so
    // leftover keys are not checked here.
    script += "Esc Esc Esc";
    const Picked p = pick(script, gen() % 2 ? "" : "D:\\MANY", "*.ZRK", gen() % 2 ? 0 : -1);
    ASSERT_TRUE(p.returned) << script;
    if (p.path.empty()) {
      EXPECT_EQ(p.pattern, "");
    } else {
      EXPECT_EQ(p.path.back(), '\\');
      EXPECT_FALSE(p.pattern.empty());
    }
    for (int r = 1; r <= 25; ++r) {
      // Row 15 belongs to the area because the "No Files Found" message is written there.
      if (r >= 15 && r <= 24) continue;
      EXPECT_EQ(p.screen.row(r), std::string(80, '#')) << r;
    }
    expectCursorBack(p);
  }
}

}  // namespace
}  // namespace direct
