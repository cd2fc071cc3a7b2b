// FLDINPUT driven by key scripts: the returned value, key and exit keys, the field on the
// screen, the cursor at every key wait, and the cells around the field left alone.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "lib/minput/minput.h"
#include "field_run.h"

namespace minput::testing {
namespace {

using platform::CursorShape;

const std::string kDot(1, kMaskDot);
// After Enter, exitKeys comes back holding the key that ended the input, as this one character.
const std::string kEnterByte = "\r";
const std::string kNoInput = "No '|' or '\xFA' in Mask.   Exiting";
const std::string kTooLong = "Msk$ Exceeds 79 Characters.  Truncating to 1st 79";

// Replaces "." by the character 250 in an expected display text.
std::string dots(std::string text) {
  // Every full stop is changed, so an expected text cannot show a real one through this helper.
  for (char& c : text) {
    if (c == '.') c = kMaskDot;
  }
  return text;
}

// The first End goes to just behind the last character and the second to the end of the field.
// With "xBC" in ten positions that is 4, then 10.
TEST(FieldInput, OverwriteThenEndTwice) {
  FieldRun run({.value = "ABC"}, R"("x" End End Enter)");
  ASSERT_TRUE(run.returned);
  const auto& f = run.frames();
  // There is one frame for each key wait, taken before the key is read. Four keys give four
  // frames: f[0] is the untouched field, f[1] follows the "x", and f[3] is the wait that Enter
  // ends.
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(run.field(f[0], 10), "ABC       ");
  EXPECT_EQ(run.position(0), 1);
  EXPECT_TRUE(f[0].cursor.visible);
  EXPECT_EQ(f[0].cursor.shape, CursorShape::Underline);
  EXPECT_EQ(f[0].cursor.row, 5);
  EXPECT_EQ(f[0].attr(5, 11), 0x1E);
  EXPECT_EQ(f[0].attr(5, 20), 0x1E);
  EXPECT_EQ(run.field(f[1], 10), "xBC       ");
  EXPECT_EQ(run.position(1), 2);
  EXPECT_EQ(run.position(2), 4);   // after the C
  EXPECT_EQ(run.position(3), 10);  // End again: the last position
  EXPECT_EQ(run.args.value, "xBC");
  EXPECT_EQ(run.args.key, 13);
  EXPECT_EQ(run.args.exitKeys, kEnterByte);
  // FLDINPUT changes its arguments in place, and an unmasked field of this kind hands back the
  // allowed set with Tab added.
  EXPECT_EQ(run.args.allowed, kTyping + "\t");
  EXPECT_EQ(run.args.length, 10);
  EXPECT_TRUE(run.outsideUntouched(10));
}

// One script on an unmasked field: the value returned, the field left on the screen, and the
// cursor position at the last key wait (before the key that ended the input).
struct EditCase {
  const char* name;
  FieldArgs args;
  const char* script;
  std::string value;
  // This is the whole width of the field, with the fill characters that the returned value loses
  // at its end. "AB   " with key 46 shows "AB..." but returns "AB".
  std::string shown;
  int position;
  // It is 13 for Enter, 27 for Esc, or the place of the ending key in the exit list, counted from
  // 1. With the list "HP", Down is "P" and gives 2.
  int key = 13;
  std::string exitKeys = kEnterByte;
};

// The cases pin down edges that are easy to break. Inserting "x" at position 3 of a full
// ABCDEFGHIJ pushes the J out. Tab needs five positions from the cursor on, and at position 7 of
// 10 only four are left, so it is dropped. Alt-U puts back the text but not the cursor, and a move
// in between leaves it nothing to restore. Del and Ctrl-Home do their work first and only then end
// the input if they are listed.
TEST(FieldInput, EditingKeysOfAnUnmaskedField) {
  const std::vector<EditCase> cases = {
      {"End in an empty field", {.value = ""}, "End Enter", "", "          ", 1},
      {"insert in a full field loses the last character", {.value = "ABCDEFGHIJ"},
       R"(Ins Right Right "x" Enter)", "ABxCDEFGHI", "ABxCDEFGHI", 4},
      {"insert at the last position overwrites", {.value = "ABCDEFGHIJ"}, R"(Ins End "x" Enter)",
       "ABCDEFGHIx", "ABCDEFGHIx", 10},
      {"Tab overwrites five blanks", {.value = "ABCDEFGHIJ"}, "Right Tab Enter", "A     GHIJ",
       "A     GHIJ", 7},
      {"Tab inserts five blanks", {.value = "ABC"}, "Ins Tab Enter", "     ABC", "     ABC  ", 6},
      {"Tab dropped when fewer than five positions remain", {.value = "ABCDEFGHIJ"},
       "Right*6 Tab Enter", "ABCDEFGHIJ", "ABCDEFGHIJ", 7},
      {"BackSpace at position 1 does nothing", {.value = "ABC"}, "BackSpace Enter", "ABC",
       "ABC       ", 1},
      {"BackSpace closes up", {.value = "ABCDE"}, "Right Right BackSpace Enter", "ACDE",
       "ACDE      ", 2},
      {"Right at the last position does nothing", {.value = "ABC", .length = 3},
       "Right*4 Enter", "ABC", "ABC", 3},
      {"Del closes up", {.value = "ABCDE"}, "Right Del Enter", "ACDE", "ACDE      ", 2},
      {"Ctrl-End clears to the end", {.value = "ABCDE"}, "Right Right Ctrl-End Enter", "AB",
       "AB        ", 3},
      {"Ctrl-Home clears all", {.value = "ABCDE"}, "End Ctrl-Home Enter", "", "          ", 1},
      {"Home", {.value = "ABCDE"}, "End Home Enter", "ABCDE", "ABCDE     ", 1},
      {"typing at the last position overwrites it", {.value = "ABC", .length = 3}, R"(End "xy" Enter)",
       "ABy", "ABy", 3},
      {"characters not allowed are ignored", {.value = "ABC"}, "'!' '~' Enter", "ABC",
       "ABC       ", 1},
      {"Alt-U after typing", {.value = "ABC"}, R"("x" Alt-U Enter)", "ABC", "ABC       ", 2},
      {"Alt-U after a move restores nothing", {.value = "ABC"}, R"("x" Right Alt-U Enter)",
       "xBC", "xBC       ", 3},
      {"a second Alt-U changes nothing more", {.value = "ABC"}, R"("x" Alt-U Alt-U Enter)",
       "ABC", "ABC       ", 2},
      {"Alt-U after Ctrl-Home", {.value = "ABCDE"}, "Ctrl-Home Alt-U Enter", "ABCDE",
       "ABCDE     ", 1},
      {"fill character shown and trimmed", {.value = "AB   ", .length = 5, .key = 46}, "Enter",
       "AB", "AB...", 1},
      {"leading and inner fill characters stay", {.value = ".A.B", .length = 5, .key = 46},
       "Enter", ".A.B", ".A.B.", 1},
      {"negative key: fill and capitals", {.value = "AB", .length = 5, .key = -46},
       R"(End "c" Enter)", "ABC", "ABC..", 4},
      {"a key outside 32-255 fills with blanks", {.value = "AB", .length = 4, .key = 300},
       "Enter", "AB", "AB  ", 1},
      {"a very negative key", {.value = "", .length = 4, .key = INT_MIN}, R"("q" Enter)", "Q",
       "Q   ", 2},
      {"a value longer than the field is cut", {.value = "ABCDEFGHIJKLMNOP", .length = 5},
       "Enter", "ABCDE", "ABCDE", 1},
      {"length below 1 counts as 1", {.value = "ABC", .length = 0}, "Enter", "A", "A", 1},
      {"Esc returns the edited value", {.value = "ABC"}, R"("x" Esc)", "xBC", "xBC       ", 2,
       27, "\x1b"},
      {"an exit key ends like Enter", {.value = "ABC  ", .exitKeys = "HP"}, R"("x" Down)", "xBC",
       "xBC       ", 2, 2, "P"},
      {"Del ends after its work when it is an exit key", {.value = "ABC", .exitKeys = "S"},
       "Del", "BC", "BC        ", 1, 1, "S"},
      {"Ctrl-Home ends after its work", {.value = "ABC", .exitKeys = "Hw"}, "Right Ctrl-Home",
       "", "          ", 2, 2, "w"},
      {"movement keys never end the input", {.value = "ABC", .exitKeys = "GOKMRst"},
       "End Home Right Left Ins Ctrl-Right Ctrl-Left Enter", "ABC", "ABC       ", 1},
      {"extended keys outside the list are ignored", {.value = "ABC", .exitKeys = "H"},
       "F1 PgDn Alt-X Enter", "ABC", "ABC       ", 1},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The clamp repeats what the editor does with the length, so a given 0 is compared as a field
    // one cell wide.
    const int width = std::clamp(c.args.length, 1, 80);
    FieldRun run(c.args, c.script);
    ASSERT_TRUE(run.returned);
    // A key that ended the input too early would leave the rest of the script unread. This is what
    // shows that listed movement keys do not end it.
    EXPECT_EQ(run.keysLeft(), 0u);
    EXPECT_EQ(run.args.value, c.value);
    EXPECT_EQ(run.field(width), c.shown);
    // The last frame is the wait for the ending key, so work done by that key itself is not in
    // this position. Ctrl-Home as an exit key therefore still shows 2, where Right had put the
    // cursor.
    EXPECT_EQ(run.position(run.frames().size() - 1), c.position);
    EXPECT_EQ(run.args.key, c.key);
    EXPECT_EQ(run.args.exitKeys, c.exitKeys);
    EXPECT_EQ(run.args.length, width);
    EXPECT_TRUE(run.outsideUntouched(width));
  }
}

// Ins switches between overwriting and inserting, and the block cursor marks inserting. Three
// presses leave inserting on when Enter comes, so the underline on the final screen shows that
// leaving the field resets the shape.
TEST(FieldInput, InsCursorShapeAndLeavingAsUnderline) {
  FieldRun run({.value = "ABC"}, "Ins Ins Ins Enter");
  ASSERT_TRUE(run.returned);
  EXPECT_EQ(run.frames()[1].cursor.shape, CursorShape::Block);
  EXPECT_EQ(run.frames()[2].cursor.shape, CursorShape::Underline);
  EXPECT_EQ(run.frames()[3].cursor.shape, CursorShape::Block);
  EXPECT_EQ(run.screen().cursor.shape, CursorShape::Underline);
  EXPECT_TRUE(run.screen().cursor.visible);
  EXPECT_TRUE(run.tones().empty());
}

// A negative key turns capitals on. The typed character is converted before it is looked up, so
// "y" passes a set of "YN" with key -32 and is refused with key 32.
TEST(FieldInput, CapitalsComeBeforeTheAllowedCheck) {
  struct Case {
    int key;
    std::string allowed;
    const char* script;
    std::string value;
  };
  // The conversion takes bit 32 away from characters above "Z", not only from letters. So 123
  // becomes 91 and 250 becomes 218, and the allowed set has to name the result, not the key typed.
  const std::vector<Case> cases = {
      {-32, "YN", R"("y" "n" Enter)", "YN"},
      {32, "YN", R"("y" "Y" Enter)", "Y"},
      {-32, "[", "'{' Enter", "["},     // 123 becomes 91
      {-32, "_", "'_' Enter", "_"},     // 95 has no bit 32 to lose
      {-32, "\xDA", "#250 Enter", "\xDA"},  // above "Z" with bit 32: 250 becomes 218
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    FieldRun run({.value = "", .allowed = c.allowed, .length = 5, .key = c.key}, c.script);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.args.value, c.value);
  }
}

TEST(FieldInput, WordMovesStopAtEachOfTheThirtySeparators) {
  const std::string separators = "\" !#$%&'`[]{}()*^+,-./\\:;<=>?@";
  // The count guards the literal above, where a lost or doubled character would otherwise go
  // unnoticed.
  ASSERT_EQ(separators.size(), 30u);
  for (const char s : separators) {
    SCOPED_TRACE(std::string(1, s));
    // A and B stand at 1 and 2, the separator at 3, C and D at 4 and 5. Frame 1 follows
    // Ctrl-Right. Home and End then set up the way back from position 6, and frame 4 follows
    // Ctrl-Left.
    FieldRun run({.value = std::string("AB") + s + "CD"}, "Ctrl-Right Home End Ctrl-Left Enter");
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.position(1), 4);  // Ctrl-Right: to the C
    EXPECT_EQ(run.position(4), 4);  // Ctrl-Left from after the D: back to the C
  }
  // These characters do not divide words, so the five characters count as a single word and the
  // same keys run to the ends of the field.
  for (const char s : std::string("_~|a9\xB3")) {
    SCOPED_TRACE(std::string(1, s));
    FieldRun run({.value = std::string("AB") + s + "CD"}, "Ctrl-Right Home End Ctrl-Left Enter");
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.position(1), 10);  // over the word and the blanks after it to the end
    EXPECT_EQ(run.position(4), 1);
  }
}

// A run of separators counts as one gap. The words start at 1, 5 and 11, and the two commas and
// the blank between TWO and THREE add no stop. Past the last word Ctrl-Right goes to position 20,
// and further presses at either end stay put.
TEST(FieldInput, WordMovesOverSeveralWords) {
  FieldRun run({.value = "ONE TWO,, THREE", .length = 20},
               "End Ctrl-Left*4 Ctrl-Right*4 Enter");
  ASSERT_TRUE(run.returned);
  std::vector<int> positions;
  // Frame 0 is skipped because no key has been read yet, so the first entry is the position after
  // End.
  for (std::size_t i = 1; i < run.frames().size(); ++i) positions.push_back(run.position(i));
  EXPECT_EQ(positions, (std::vector<int>{16, 11, 5, 1, 1, 5, 11, 20, 20}));
}

// Mask characters other than "|" and 250 are fixed: the cursor steps over them and the value flows
// around them. The twelve digits fill the twelve input positions exactly.
TEST(FieldInput, MaskedFieldSkipsFixedPositions) {
  // The length of 3 must have no effect, since a mask sets the width itself, here 15.
  FieldRun run({.value = "123456789012", .mask = "||-|||-|||-||||", .length = 3},
               "Right Right Left Right BackSpace Enter");
  ASSERT_TRUE(run.returned);
  const auto& f = run.frames();
  EXPECT_EQ(run.field(f[0], 15), "12-345-678-9012");
  EXPECT_EQ(run.position(0), 1);
  EXPECT_EQ(run.position(1), 2);
  EXPECT_EQ(run.position(2), 4);  // over the hyphen
  EXPECT_EQ(run.position(3), 2);  // Left from 4 skips the hyphen
  EXPECT_EQ(run.position(4), 4);
  EXPECT_EQ(run.position(5), 4);  // BackSpace cannot cross the hyphen
  EXPECT_EQ(run.field(f[5], 15), "12-345-678-9012");
  EXPECT_EQ(run.args.value, "123456789012");
  // The mask comes back with each "|" turned into character 250, so a caller that uses it again
  // passes the changed form.
  EXPECT_EQ(run.args.mask, dots("..-...-...-...."));
  EXPECT_EQ(run.args.length, 15);
  EXPECT_EQ(run.args.allowed, kTyping);  // no Tab for a masked field
  EXPECT_TRUE(run.outsideUntouched(15));
}

struct MaskCase {
  const char* name;
  std::string value;
  std::string mask;
  const char* script;
  // Empty positions and mask characters are taken out, so this can be shorter than what is shown:
  // "12-.45-678-9012" returns "12456789012".
  std::string want;       // the returned value
  std::string shown;      // the field afterwards, "." for 250
  int position;           // at the last key wait
  std::string allowed = kTyping;
};

// Unlike in an unmasked field, Del and BackSpace only empty a position, because closing up would
// move characters across the fixed ones. In "12-A34" Ctrl-Left from 6 finds the word start at 4,
// which is the fixed A, and goes on to 1. Typing "1-3" into "|||-|||" shows "1-3-..." but returns
// "13", since each hyphen is removed whether it was typed or came from the mask.
TEST(FieldInput, EditingKeysOfAMaskedField) {
  const std::string phone = "||-|||-|||-||||";
  const std::string digits = "123456789012";
  const std::vector<MaskCase> cases = {
      {"Ctrl-Home shows only the mask", digits, phone, "Right Ctrl-Home Enter", "",
       "..-...-...-....", 1},
      {"typing fills input positions", "", phone, R"("12345" Enter)", "12345",
       "12-345-...-....", 8},
      {"Del empties the position, nothing moves", digits, phone, "Right Right Del Enter",
       "12456789012", "12-.45-678-9012", 4},
      {"BackSpace empties the position on the left", digits, phone,
       "Right Right Right BackSpace Enter", "12456789012", "12-.45-678-9012", 4},
      {"Ctrl-End puts the mask back to the end", digits, phone, "Right Right Ctrl-End Enter",
       "12", "12-...-...-....", 4},
      {"Ctrl-End on the last position", digits, phone, "End Ctrl-End Enter", "12345678901",
       "12-345-678-901.", 15},
      {"End stops on the last input position", "12", "(|||)", "End Enter", "12", "(12.)", 4},
      {"word moves", digits, phone, "Ctrl-Right Ctrl-Right Ctrl-Left Enter", digits,
       "12-345-678-9012", 4},
      {"Ctrl-Left steps off a fixed position and goes on", "1234", "||-A||",
       "End Ctrl-Left Enter", "1234", "12-A34", 1},
      {"character 250 marks input positions", "1234", "\xFA\xFA/\xFA\xFA", "Enter", "1234",
       "12/34", 1},
      {"a blank in the value shows as 250", "1 3", "|||", "Enter", "13", "1.3", 1},
      {"a value longer than the input positions is cut", "123456789", "|||-|||", "Enter",
       "123456", "123-456", 1},
      {"a typed mask character is removed too", "", "|||-|||", R"("1-3" Enter)", "13",
       "1-3-...", 5},
      {"Right and Left at the ends", "12", "(||)", "Left Right*3 Enter", "12", "(12)", 3},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    FieldRun run({.value = c.value, .allowed = c.allowed, .mask = c.mask}, c.script);
    ASSERT_TRUE(run.returned);
    // The field is as wide as its mask, fixed characters included.
    const int width = static_cast<int>(c.mask.size());
    EXPECT_EQ(run.args.value, c.want);
    EXPECT_EQ(run.field(width), dots(c.shown));
    EXPECT_EQ(run.position(run.frames().size() - 1), c.position);
    EXPECT_EQ(run.args.key, 13);
    EXPECT_TRUE(run.outsideUntouched(width));
  }
}

// A masked field has no insert mode. Ins sounds the tone and leaves the cursor an underline, and
// the "9" then replaces the "1".
TEST(FieldInput, InsInAMaskedFieldOnlySoundsALowTone) {
  FieldRun run({.value = "12", .mask = "|||"}, R"(Ins "9" Enter)");
  ASSERT_TRUE(run.returned);
  EXPECT_EQ(run.tones(), (std::vector<platform::ToneRecord>{{50, 1}}));
  EXPECT_EQ(run.frames()[1].cursor.shape, CursorShape::Underline);
  EXPECT_EQ(run.args.value, "92");  // still overwriting
}

// Leaving by an exit key must strip the mask just as Enter does, or the hyphens would reach the
// caller.
TEST(FieldInput, MaskedExitKeyReturnsTheUnmaskedValue) {
  FieldRun run({.value = "123456789012", .exitKeys = "HP", .mask = "||-|||-|||-||||"}, "Down");
  ASSERT_TRUE(run.returned);
  EXPECT_EQ(run.args.value, "123456789012");
  EXPECT_EQ(run.args.key, 2);
  EXPECT_EQ(run.args.exitKeys, "P");
}

// With a single input position the first allowed character ends the input without Enter. The key
// is then 0, or -1 if an exit list was given, and exitKeys comes back empty. Keys that would move
// or delete are ignored, so "Y" survives BackSpace and Del.
TEST(FieldInput, OneCharacterFields) {
  struct Case {
    const char* name;
    FieldArgs args;
    const char* script;
    std::string value;
    int key;
    std::string exitKeys;
    std::string shown;  // width of the mask, or 1
  };
  const std::vector<Case> cases = {
      {"one input position: the first allowed key", {.value = "", .allowed = "0123456789",
       .mask = "(|)"}, R"("x" Left "7")", "7", 0, "", "(7)"},
      {"with an exit-key list the key is -1", {.value = "", .allowed = "0123456789",
       .exitKeys = "HP", .mask = "(|)"}, R"(Left Del "7")", "7", -1, "", "(7)"},
      {"an exit key", {.value = "5", .allowed = "0123456789", .exitKeys = "HP", .mask = "(|)"},
       "Left Down", "5", 2, "P", "(5)"},
      {"Enter on an empty one", {.value = "", .mask = "|"}, "Enter", "", 13, "\r", dots(".")},
      {"unmasked, typed case", {.value = "Y", .allowed = "YN", .length = 1}, R"("n" "N")", "N", 0,
       "", "N"},
      {"BackSpace and Del keep the character", {.value = "Y", .allowed = "YN", .length = 1},
       "BackSpace Del Enter", "Y", 13, "\r", "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldRun run(c.args, c.script);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.keysLeft(), 0u);
    EXPECT_EQ(run.args.value, c.value);
    EXPECT_EQ(run.args.key, c.key);
    EXPECT_EQ(run.args.exitKeys, c.exitKeys);
    // The returned length counts the one input position, even for the mask "(|)", which covers
    // three cells.
    EXPECT_EQ(run.args.length, 1);
    const int width = static_cast<int>(c.shown.size());
    EXPECT_EQ(run.field(width), c.shown);
    EXPECT_TRUE(run.outsideUntouched(width));
  }
}

// A value of one null character asks for a key without a field. Tab, BackSpace, Del and Alt-U are
// ignored, as is "x", which is not in the set. Key -32 makes the "y" a "Y". If Enter, Esc or an
// exit key ends the input, the null character stays in the value.
TEST(FieldInput, KeyOnlyModeShowsNothing) {
  struct Case {
    const char* script;
    std::string exitList;
    std::string value;
    int key;
    std::string exitKeys;
  };
  const std::vector<Case> cases = {
      {R"("x" Tab BackSpace Del Alt-U "y")", "", "Y", 0, ""},
      {"Enter", "", std::string(1, '\0'), 13, "\r"},
      {"Esc", "", std::string(1, '\0'), 27, "\x1b"},
      {"Left Up", "HP", std::string(1, '\0'), 1, "H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The null has to be built with a count, because a string made from a plain literal would stop
    // before it. The length of 30 is there to show that it is ignored and comes back as 1.
    FieldRun run({.value = std::string(1, '\0'), .allowed = "YN", .exitKeys = c.exitList,
                  .length = 30, .key = -32},
                 c.script);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.args.value, c.value);
    EXPECT_EQ(run.args.key, c.key);
    EXPECT_EQ(run.args.exitKeys, c.exitKeys);
    EXPECT_EQ(run.args.length, 1);
    EXPECT_EQ(run.args.allowed, "YN");
    // Width 0 exempts no cell, so even the cell under the cursor must still hold the pattern.
    EXPECT_TRUE(run.outsideUntouched(0));
  }
}

// Colour 0 comes back as 7, length 200 as 80, and the value of 90 characters is cut to 80. The
// field starts in column 1 so that all 80 positions have a cell.
TEST(FieldInput, ColourAndLengthAreBroughtIntoRange) {
  FieldRun run({.value = std::string(90, 'A'), .length = 200, .colour = 0}, "Enter", 7, 1);
  ASSERT_TRUE(run.returned);
  EXPECT_EQ(run.args.colour, 7);
  EXPECT_EQ(run.args.length, 80);
  EXPECT_EQ(run.args.value, std::string(80, 'A'));
  EXPECT_EQ(run.screen().attr(7, 1), 7);
  EXPECT_EQ(run.screen().attr(7, 80), 7);
  EXPECT_TRUE(run.outsideUntouched(80));
}

// From column 75 only six of the ten positions have a cell. The others can still be edited: the
// "x" typed at position 10 reaches the value though it is never shown. The cursor waits in column
// 80 meanwhile, so its column no longer tells the field position.
TEST(FieldInput, FieldAtTheRightEdgeStaysOnItsRow) {
  FieldRun run({.value = "ABCDEFGHIJ"}, R"(End End Home Right*9 "x" Enter)", 5, 75);
  ASSERT_TRUE(run.returned);
  EXPECT_EQ(run.field(6), "ABCDEF");
  for (const platform::Frame& f : run.frames()) {
    EXPECT_LE(f.cursor.col, 80);
    EXPECT_EQ(f.cursor.row, 5);
  }
  EXPECT_EQ(run.frames()[2].cursor.col, 80);  // position 10 of the field
  EXPECT_EQ(run.args.value, "ABCDEFGHIx");
  EXPECT_TRUE(run.outsideUntouched(6));
}

TEST(FieldInput, MaskWithoutInputPositionGivesUp) {
  // The empty script proves that no key is awaited, since a read would run out of keys and leave
  // returned false. The exit list matters only for the key handed back, 0 without one and -1 with
  // one.
  for (const std::string exitList : {"", "H"}) {
    FieldRun run({.value = "12", .exitKeys = exitList, .mask = "ABC"}, "");
    ASSERT_TRUE(run.returned);  // no key read
    EXPECT_EQ(run.screen().row(25, 25, 24 + static_cast<int>(kNoInput.size())), kNoInput);
    EXPECT_EQ(run.screen().attr(25, 25), 112);
    EXPECT_EQ(run.tones(), (std::vector<platform::ToneRecord>{{0, 0}}));
    EXPECT_EQ(run.args.value, "12");
    EXPECT_EQ(run.args.exitKeys, "");
    EXPECT_EQ(run.args.key, exitList.empty() ? 0 : -1);
    EXPECT_TRUE(run.outsideUntouched(0, 25));
  }
}

// The mask has 85 characters, four input positions and 81 hyphens. Cutting it to 79 leaves 75
// hyphens, and editing goes on after the message.
TEST(FieldInput, LongMaskIsCutTo79) {
  const std::string mask = "||||" + std::string(81, '-');
  FieldRun run({.value = "", .mask = mask}, R"("12" Enter)", 5, 1);
  ASSERT_TRUE(run.returned);
  EXPECT_EQ(run.screen().row(25, 7, 6 + static_cast<int>(kTooLong.size())), kTooLong);
  EXPECT_EQ(run.tones().size(), 1u);
  EXPECT_EQ(run.args.mask, dots("....") + std::string(75, '-'));
  EXPECT_EQ(run.args.length, 79);
  EXPECT_EQ(run.args.value, "12");
  EXPECT_TRUE(run.outsideUntouched(79, 7));
}

// The only "|" is character 81, so the cut removes it and the input is given up after all. Both
// messages appear on row 25.
TEST(FieldInput, LongMaskWhoseInputPositionIsCutOffGivesUp) {
  FieldRun run({.value = "12", .mask = std::string(80, 'X') + "|"}, "", 5, 1);
  ASSERT_TRUE(run.returned);
  // The second message starts in column 25 and covers the tail of the first, so only columns 7 to
  // 23, its first 17 characters, are compared.
  EXPECT_EQ(run.screen().row(25, 7, 23), kTooLong.substr(0, 17));
  EXPECT_EQ(run.screen().row(25, 25, 24 + static_cast<int>(kNoInput.size())), kNoInput);
  EXPECT_EQ(run.args.value, "12");
  EXPECT_EQ(run.args.mask, std::string(79, 'X'));
  EXPECT_TRUE(run.outsideUntouched(0, 7));
}

}  // namespace
}  // namespace minput::testing
