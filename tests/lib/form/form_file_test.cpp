// The form file: byte-exact saving with and without formulas, reloading in the designer's and
// the list program's ways, the name rules, safe replacing through the trap, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "lib/form/form_file.h"
#include "lib/form/form_name.h"
#include "platform/recording_trap.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace form {
namespace {

// The span only borrows the string's bytes, so the string has to outlive its use. A temporary
// passed to parse lives until the full expression ends.
std::span<const std::uint8_t> asBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

LoadedForm parse(const std::string& bytes, FormReader reader = FormReader::Designer) {
  return parseFormFile(asBytes(bytes), reader);
}

// Reads a signed 16-bit value, low byte first. The casts to uint8_t keep a byte such as 0x84 (the
// low byte of 132) from being sign-extended and setting the high bits; the outer cast makes FD FF
// come out as -3.
int int16At(const std::string& b, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(b[at]) |
                                   static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// Only the function and the result line vary, because the result line decides whether the list
// program keeps a record. The other values stay fixed, so formulas differ just where a test wants
// them to.
Formula formula(char function, int resultLine) {
  return Formula{.label = "TOTAL     ", .function = function, .format = 'C', .decimals = 2,
                 .resultLine = resultLine, .resultLeft = 60, .resultRight = 70,
                 .firstLine = 1, .firstLeft = 60, .firstRight = 70,
                 .secondLine = 2, .secondLeft = 60, .secondRight = 70};
}

// A header as the designer writes it, with the given raw values.
std::string header(int lines, int columns, int count, std::int32_t textPosition) {
  std::string h = "Zor Form  M";
  // These land at offsets 11, 13 and 15, low byte first. Values are not checked, so a test can
  // write a count of -3 or 500 columns.
  for (int v : {lines, columns, count}) {
    h += static_cast<char>(v & 0xFF);
    h += static_cast<char>((v >> 8) & 0xFF);
  }
  for (int shift = 0; shift < 32; shift += 8) {
    h += static_cast<char>((static_cast<std::uint32_t>(textPosition) >> shift) & 0xFF);
  }
  // 11 + 6 + 4 + 27 = 48 bytes, the same size as a formula record. Counted from 0, record k
  // therefore starts at offset 48 * (k + 1).
  return h + std::string(27, ' ');
}

class FormFileTest : public ::testing::Test {
 protected:
  FormFileTest() : machine_("", {}, {{'D', dir_.str()}}) {
    text_.assignRow(1, "INVOICE");
    text_.assignRow(2, "\xDA\xC4\xC4\xBF  Amount:   ");  // a box top, then trailing blanks
    text_.assignRow(4, "  1200.00");
    // Lines 5 and 6 are blank: a 6-line form ends with two empty text lines.
  }
  // The order of these members matters: machine_ maps drive D to the path of dir_, so dir_ has to
  // be constructed first and destroyed last. "D:\\X" and dir_.read("X") then reach the same file.
  testsupport::TempDir dir_;
  testsupport::HeadlessMachine machine_;
  FormGrid text_;
};

// Without formulas there is no header: each row is cut after its last nonblank character and ended
// with CR LF. The number of lines survives only as the count of line ends, here six, and the width
// is not stored.
TEST_F(FormFileTest, AFormWithoutFormulasSavesAsItsPlainText) {
  writeFormFile("D:\\PLAIN.ZRK", text_, 6, 80, {});
  const std::string expected =
      "INVOICE\r\n\xDA\xC4\xC4\xBF  Amount:\r\n\r\n  1200.00\r\n\r\n\r\n";
  EXPECT_EQ(dir_.read("PLAIN.ZRK"), expected);

  const LoadedForm back = readFormFile("D:\\PLAIN.ZRK", FormReader::Designer);
  ASSERT_TRUE(back.loaded());
  EXPECT_FALSE(back.hasHeader);
  EXPECT_EQ(back.lines, 6);  // the blank last lines are kept
  EXPECT_EQ(back.columns, 80);
  EXPECT_TRUE(back.formulas.empty());
  FormGrid g;
  copyRowsInto(back, g);
  for (int line = 1; line <= kGridRows; ++line) EXPECT_EQ(g.row(line), text_.row(line)) << line;
}

// The text position counts from 1. The 48-byte header and two 48-byte records end at byte 144, so
// the text starts at byte 145, which is offset 144 in the string.
TEST_F(FormFileTest, TwoFormulasMakeAHeaderWithTextPosition145) {
  const std::vector<Formula> formulas = {formula('A', 4), formula('S', 5)};
  writeFormFile("D:\\TWO.ZRK", text_, 6, 132, formulas);
  const std::string bytes = dir_.read("TWO.ZRK");
  ASSERT_GE(bytes.size(), 144u);
  EXPECT_EQ(bytes.substr(0, 11), "Zor Form  M");
  EXPECT_EQ(int16At(bytes, 11), 6);
  EXPECT_EQ(int16At(bytes, 13), 132);
  EXPECT_EQ(int16At(bytes, 15), 2);
  // The length is given because a string built from the bare literal would stop at the first zero
  // byte.
  EXPECT_EQ(bytes.substr(17, 4), std::string("\x91\0\0\0", 4));  // 145
  EXPECT_EQ(bytes.substr(21, 27), std::string(27, ' '));
  EXPECT_EQ(bytes.substr(48, 48), encodeFormula(formulas[0]));
  EXPECT_EQ(bytes.substr(96, 48), encodeFormula(formulas[1]));
  EXPECT_EQ(bytes.substr(144), formFileBytes(text_, 6, 132, {}));  // text from byte 145

  for (FormReader reader : {FormReader::Designer, FormReader::ListProgram}) {
    const LoadedForm back = readFormFile("D:\\TWO.ZRK", reader);
    ASSERT_TRUE(back.loaded());
    EXPECT_TRUE(back.hasHeader);
    EXPECT_EQ(back.formulas, formulas);
    EXPECT_EQ(back.columns, 132);
    EXPECT_EQ(back.lines, 6);
    EXPECT_TRUE(back.notes.empty());
    FormGrid g;
    copyRowsInto(back, g);
    EXPECT_EQ(formFileBytes(g, back.lines, back.columns, back.formulas), bytes);  // byte for byte
  }

  // Saving over the same name without formulas has to remove the old header and records as well,
  // or the next load would bring the formulas back.
  writeFormFile("D:\\TWO.ZRK", text_, 6, 132, {});  // saved without formulas
  const LoadedForm plain = readFormFile("D:\\TWO.ZRK", FormReader::Designer);
  EXPECT_FALSE(plain.hasHeader);
  EXPECT_TRUE(plain.formulas.empty());
  EXPECT_EQ(dir_.read("TWO.ZRK").substr(0, 7), "INVOICE");
}

TEST_F(FormFileTest, ReloadedWidthIsEightyOrTheLongestLine) {
  // A 132-column form whose lines end before column 80, and a 60-column form.
  for (int columns : {132, 60}) {
    // The file holds no width, so the designer takes the larger of 80 and the longest line. Both
    // the 132 and the 60 are lost on the way.
    const LoadedForm back = parse(formFileBytes(text_, 6, columns, {}));
    EXPECT_EQ(back.columns, 80) << columns;
  }
  FormGrid wide;
  wide.assignRow(2, std::string(131, '-') + "|");
  EXPECT_EQ(parse(formFileBytes(wide, 3, 132, {})).columns, 132);
  // The list program has no width of 80 to start from: the longest line.
  const LoadedForm list = parse(formFileBytes(text_, 6, 80, {}), FormReader::ListProgram);
  // Four box characters, two blanks and the seven of "Amount:" make 13; the trailing blanks were
  // cut when saving.
  EXPECT_EQ(list.columns, 13);  // the box line
  EXPECT_EQ(list.lines, 6);
}

// The identification is ten characters long, "Zor Form" and two blanks. X and Y stand where the
// blanks must be, so the line stays text.
TEST_F(FormFileTest, TheIdentificationFollowedByNonBlanksIsPlainText) {
  const std::string bytes = "Zor FormXY and more\r\nsecond\r\n";
  const LoadedForm back = parse(bytes);
  ASSERT_TRUE(back.loaded());
  EXPECT_FALSE(back.hasHeader);
  EXPECT_EQ(back.rows, (std::vector<std::string>{"Zor FormXY and more", "second"}));
}

// Written plainly, this first line would be taken for a header on the next load. The save
// therefore puts a real header in front with a count of 0, and the text starts at 48 + 1 = 49,
// which is 0x31.
TEST_F(FormFileTest, AFirstLineLikeTheIdentificationGetsAnEmptyHeader) {
  FormGrid g;
  g.assignRow(1, "Zor Form  Order Sheet");
  g.assignRow(2, "Qty");
  const std::string bytes = formFileBytes(g, 2, 90, {});
  EXPECT_EQ(bytes.substr(0, 11), "Zor Form  M");
  EXPECT_EQ(int16At(bytes, 15), 0);
  EXPECT_EQ(bytes.substr(17, 4), std::string("\x31\0\0\0", 4));  // text from byte 49
  EXPECT_EQ(bytes.substr(48), "Zor Form  Order Sheet\r\nQty\r\n");
  const LoadedForm back = parse(bytes);
  EXPECT_EQ(back.rows, (std::vector<std::string>{"Zor Form  Order Sheet", "Qty"}));
  EXPECT_TRUE(back.formulas.empty());
  // With a header the width is stored, so 90 comes back instead of the 80 a plain file would give.
  EXPECT_EQ(back.columns, 90);
  // "Zor Form" alone on the first line reads as text already: no header.
  g.assignRow(1, "Zor Form");
  // CR LF follows "Zor Form" here, not two blanks, so it cannot pass for the identification.
  EXPECT_EQ(formFileBytes(g, 2, 90, {}), "Zor Form\r\nQty\r\n");
}

TEST_F(FormFileTest, SavingReplacesTheOldFileWholeAndRetriesThroughTheTrap) {
  // The old file is far longer than the new one, so any bytes left over from it would show in the
  // comparison. Saving with 1 line writes just the first row of text_, although more rows are
  // filled.
  dir_.write("OLD.ZRK", std::string(5000, 'o'));
  writeFormFile("D:\\OLD.ZRK", text_, 1, 80, {});
  EXPECT_EQ(dir_.read("OLD.ZRK"), "INVOICE\r\n");

  // A directory in the file's place fails the save; the trap's "continue" (after the user
  // made room) saves the form.
  std::filesystem::create_directory(dir_.path() / "BUSY.ZRK");
  platform::TrapSlot slot(machine_.machine().traps());
  // The handler runs when the save fails. It removes the directory and returns, and the save is
  // then tried again.
  platform::RecordingTrap& trap = slot.install([&](int) {
    std::filesystem::remove(dir_.path() / "BUSY.ZRK");
  });
  writeFormFile("D:\\BUSY.ZRK", text_, 1, 80, {});
  // A single recorded error means that the second attempt went through.
  EXPECT_EQ(trap.errors.size(), 1u);
  EXPECT_EQ(dir_.read("BUSY.ZRK"), "INVOICE\r\n");
  // Neither the plain save nor the failed and repeated one may leave a working file beside the
  // forms.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    EXPECT_TRUE(entry.path().filename() == "OLD.ZRK" || entry.path().filename() == "BUSY.ZRK")
        << "left behind: " << entry.path();
  }
}

TEST_F(FormFileTest, FileReadingMatchesMemoryAcrossPieces) {
  // 20 lines of 199 characters fill 4020 bytes; the 21st line's carriage return is the last
  // byte of the first 4096-byte piece and its line feed the first of the next.
  std::string bytes;
  // Each line takes 199 + 2 = 201 bytes, and 20 of them 4020. The 75 characters of the next line
  // end at byte 4095, which puts its carriage return at byte 4096.
  for (int i = 0; i < 20; ++i) bytes += std::string(199, static_cast<char>('a' + i)) + "\r\n";
  bytes += std::string(75, 'B') + "\r\n";
  for (int i = 0; i < 90; ++i) bytes += std::string(250, 'w') + "\n";  // lines beyond 100
  dir_.write("BIG.ZRK", bytes);
  // Parsing from memory involves no pieces, so it serves as the reference for the reading from
  // disk.
  const LoadedForm fromFile = readFormFile("D:\\BIG.ZRK", FormReader::Designer);
  const LoadedForm fromMemory = parse(bytes);
  EXPECT_EQ(fromFile.rows, fromMemory.rows);
  ASSERT_EQ(fromFile.rows.size(), 100u);
  // A carriage return without a line feed is kept as text. A reader that judged it before seeing
  // the next piece would give 76 characters here.
  EXPECT_EQ(fromFile.rows[20], std::string(75, 'B'));
  // The file has 20 + 1 + 90 = 111 lines. Reading stops at 100, and each line of 250 is cut to the
  // 200 columns of the grid.
  EXPECT_EQ(fromFile.rows[99], std::string(200, 'w'));
  EXPECT_EQ(fromFile.columns, 200);
  EXPECT_EQ(fromFile.lines, 100);
}

TEST(FormName, RaisedAndNotDoubled) {
  EXPECT_EQ(formNameOf("FORM.ZRK"), "FORM");
  EXPECT_EQ(formNameOf("form.zrk"), "FORM");
  EXPECT_EQ(formNameOf("  invoice "), "INVOICE");
  EXPECT_EQ(formNameOf(".ZRK"), ".ZRK");  // only after the first character
  // Both extensions go, so adding one again cannot double it.
  EXPECT_EQ(formNameOf("A.ZRK.ZRK"), "A");
  EXPECT_EQ(formNameOf("   "), "");
  EXPECT_EQ(formFilePath("", "FORM"), "FORM.ZRK");
  EXPECT_EQ(formFilePath("C:\\FORMS\\", "FORM"), "C:\\FORMS\\FORM.ZRK");
  EXPECT_EQ(listFormPath("C:\\FORMS\\FORM"), "C:\\FORMS\\FORM.ZRK");
  EXPECT_EQ(listFormPath("FORM.ZRK"), "FORM.ZRK");
  // listFormPath does not raise the name and accepts just the capital extension, so a small one
  // counts as part of the name and gets .ZRK added.
  EXPECT_EQ(listFormPath("FORM.zrk"), "FORM.zrk.ZRK");
}

TEST(FormFileRead, TextLinesFromAnyEditor) {
  // A line feed ends a line and takes one carriage return before it along. A carriage return
  // elsewhere stays in the row, and a last line without an end still counts.
  const LoadedForm back = parse("unix\nmixed\r\nin\rside\r\n\nlast without end");
  EXPECT_EQ(back.rows,
            (std::vector<std::string>{"unix", "mixed", "in\rside", "", "last without end"}));
  // Byte 0x1A ends the text, and what follows is not read.
  EXPECT_EQ(parse("before\r\n\x1a after the end").rows, std::vector<std::string>{"before"});
  EXPECT_EQ(parse(std::string(250, 'x') + "\r\n").rows[0], std::string(200, 'x'));
  EXPECT_EQ(parse(std::string(199, 'x') + "\r\n").rows[0], std::string(199, 'x'));
}

TEST(FormFileRead, AnEmptyFileIsABlankFormAndABeep) {
  const LoadedForm designer = parse("");
  EXPECT_TRUE(designer.loaded());
  EXPECT_TRUE(designer.empty);
  EXPECT_EQ(designer.lines, 0);  // the designer keeps its number of lines
  EXPECT_EQ(designer.columns, 80);
  const LoadedForm list = parse("", FormReader::ListProgram);
  EXPECT_TRUE(list.empty);
  // The two readers start from different values: the list program reports the full 100 lines and
  // no width, the designer 0 lines and 80 columns.
  EXPECT_EQ(list.lines, 100);
  EXPECT_EQ(list.columns, 0);
  // A header with no text after it is no empty file: one blank line.
  const LoadedForm noText = parse(header(5, 80, 0, 49));
  EXPECT_FALSE(noText.empty);
  EXPECT_EQ(noText.lines, 1);
}

TEST(FormFileRead, TheListProgramsStatedDifferences) {
  // Header lines 3: records whose result line is outside 1..3 end the table there, and at
  // most 3 + 2 text lines are read.
  std::string bytes = header(3, 40, 3, 3 * 48 + 49) + encodeFormula(formula('A', 2)) +
                      encodeFormula(formula('A', 4)) + encodeFormula(formula('A', 1));
  for (int i = 1; i <= 10; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  const LoadedForm list = parse(bytes, FormReader::ListProgram);
  ASSERT_TRUE(list.loaded());
  EXPECT_EQ(list.formulas.size(), 1u);
  EXPECT_EQ(list.lines, 5);
  EXPECT_EQ(list.columns, 40);
  const LoadedForm designer = parse(bytes);
  EXPECT_EQ(designer.formulas.size(), 3u);
  // The designer is not bound by the 3 lines of the header: it keeps all three records and reads
  // all ten lines.
  EXPECT_EQ(designer.lines, 10);
}

// Damaged files: each either loads as far as it reasonably can or is refused with a message.
TEST(FormFileRead, DamagedFiles) {
  FormGrid g;
  g.assignRow(1, "first line");
  g.assignRow(2, "second line");
  const std::vector<Formula> two = {formula('A', 1), formula('S', 2)};
  // The sound file is taken apart so that a case can put a damaged header before intact records
  // and text.
  const std::string sound = formFileBytes(g, 2, 80, two);
  const std::string records = sound.substr(48, 96);
  const std::string text = sound.substr(144);

  struct Case {
    const char* what;
    std::string bytes;
    // Empty when the file is expected to load.
    std::string_view refused;
    std::size_t formulas;
    std::vector<std::string> rows;
    bool noted;
  };
  // A file is refused when its header is incomplete or its text position is unusable. A wrong
  // count or width is corrected and leaves a note; text cut short loads without one. For a count
  // of 7 with the text at 145, the space before the text decides: (145 - 49) / 48 = 2 records.
  std::vector<Case> cases = {
      {"cut in the text", sound.substr(0, 144 + 15), "", 2, {"first line", "sec"}, false},
      {"cut in the records", sound.substr(0, 100), kBadTextPosition, 0, {}, false},
      {"too short for its header", sound.substr(0, 30), kHeaderCutShort, 0, {}, false},
      {"only the identification", "Zor Form  ", kHeaderCutShort, 0, {}, false},
      {"count above 100", header(2, 80, 150, 150 * 48 + 49) +
                              [&] {
                                // 75 copies of the two records supply all 150 that the header
                                // promises, so the limit of 100 is what shortens the table.
                                std::string r;
                                for (int k = 0; k < 75; ++k) r += records;
                                return r;
                              }() + text,
       "", 100, {"first line", "second line"}, true},
      {"count above the records before the text", header(2, 80, 7, 145) + records + text, "", 2,
       {"first line", "second line"}, true},
      {"count below 0", header(2, 80, -3, 49) + text, "", 0, {"first line", "second line"}, true},
      {"text position beyond the file", header(2, 80, 2, 5000) + records + text,
       kBadTextPosition, 0, {}, false},
      {"text position negative", header(2, 80, 2, -145) + records + text, kBadTextPosition, 0,
       {}, false},
      {"text position inside the header", header(2, 80, 0, 12) + text, kBadTextPosition, 0, {},
       false},
      {"columns 0", header(2, 0, 2, 145) + records + text, "", 2, {"first line", "second line"},
       true},
  };
  for (const Case& c : cases) {
    const LoadedForm back = parse(c.bytes);
    EXPECT_EQ(back.refused, c.refused) << c.what;
    EXPECT_EQ(back.formulas.size(), c.formulas) << c.what;
    EXPECT_EQ(back.rows, c.rows) << c.what;
    EXPECT_EQ(!back.notes.empty(), c.noted) << c.what;
    // The list program must refuse the same files with the same message. Its rows and formulas are
    // not compared, since its own limits may shorten them.
    const LoadedForm list = parse(c.bytes, FormReader::ListProgram);
    EXPECT_EQ(list.refused, c.refused) << c.what;
  }
  // A width of 0 becomes 80, and one beyond the grid becomes 200.
  EXPECT_EQ(parse(header(2, 0, 0, 49)).columns, 80);
  EXPECT_EQ(parse(header(2, 500, 0, 49)).columns, 200);
  // Even with 0 lines in the header, the list program reads the one line of text, within its
  // allowance of 0 + 2.
  EXPECT_EQ(parse(header(0, 80, 0, 49) + "x\r\n", FormReader::ListProgram).lines, 1);
}

TEST(FormFileRead, BinaryJunkLoadsAsPlainText) {
  // The fixed seed gives the same junk on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string junk(20000, '\0');
  for (char& c : junk) c = static_cast<char>(rng() & 0xFF);
  junk[0] = 'Q';  // not the identification
  for (FormReader reader : {FormReader::Designer, FormReader::ListProgram}) {
    const LoadedForm back = parse(junk, reader);
    ASSERT_TRUE(back.loaded());
    EXPECT_FALSE(back.hasHeader);
    // The junk may hold line ends and 0x1A anywhere, so upper limits are checked here and not
    // exact counts.
    EXPECT_LE(back.rows.size(), 100u);
    for (const std::string& row : back.rows) EXPECT_LE(row.size(), 200u);
    EXPECT_LE(back.columns, 200);
  }
}

}  // namespace
}  // namespace form
