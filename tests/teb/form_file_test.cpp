// F2 and F4 through the designer: the form file as saved (plain text, or the header and the
// formula records), the name box rules, the replace, formulas and filled-out boxes, loading
// and its refusals, the picker, the offer to save, and a save that fails on a drive that is
// not ready until the user has fixed it and pressed C.
#include "lib/form/form_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "designer_run.h"
#include "form_commands_run.h"
#include "lib/form/glyph_text.h"
#include "platform/headless_terminal.h"
#include "platform/le_bytes.h"
#include "platform/machine.h"
#include "support/temp_dir.h"

namespace tebtest {
namespace {

namespace fs = std::filesystem;

// Every test works in its own directory, the designer's current one.
class FormFiles : public ::testing::Test {
 protected:
  testsupport::TempWorkDir dir;

  std::string file(const std::string& name) const { return dir.read(name); }
};

// Puts CR LF after the last line too, so 60 empty strings give 60 bare line ends and not 59.
std::string crlfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// Runs the given setup before adding the formulas; an empty one is skipped, since calling an empty
// std::function throws. The setup is captured by value because callers pass a temporary such as
// withLines(...), which is gone by the time the lambda runs.
FormCommandsRun::Setup withTwoFormulas(const FormCommandsRun::Setup& text = {}) {
  return [text](teb::Designer& d) {
    if (text) text(d);
    d.formulas.add(makeFormula('A', 'C', 2, {5, 1, 12}, {1, 1, 10}, {3, 1, 10}));
    d.formulas.add(makeFormula('M', 'F', 0, {6, 1, 12}, {1, 1, 10}, {2, 1, 10}));
  };
}

TEST_F(FormFiles, AFormWithoutFormulasIsPlainTextAndComesBack) {
  // Lines 4..60 are blank: the file still has 60 lines, and so has the form reloaded.
  const std::vector<std::string> text = {"Invoice", "", "┌──┐ total"};
  FormCommandsRun save("F2 \"inv\" Enter", withLines(text));
  std::vector<std::string> expected(60, "");
  // The box characters go through glyphText, so the file is compared with the form's own character
  // codes and not with the bytes of the literal above.
  for (std::size_t i = 0; i < text.size(); ++i) expected[i] = form::glyphText(text[i]);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"INV.ZRK"});
  EXPECT_EQ(file("INV.ZRK"), crlfLines(expected));
  EXPECT_FALSE(save.designer.doc.modified);
  EXPECT_EQ(save.designer.doc.name, "INV");
  EXPECT_EQ(save.last().row(25, 66, 80), "Form: INV      ");

  // Starts from a 10 by 120 form, so the 60 lines and 80 columns checked below must come from the
  // load and not from what was open before.
  FormCommandsRun load("F4 \"inv\" Enter", {}, form::FormSize{10, 120});
  const teb::Designer& d = load.designer;
  EXPECT_EQ(d.doc.lines, 60);
  EXPECT_EQ(d.doc.columns, 80);
  EXPECT_EQ(d.doc.name, "INV");
  // The undo text must match as well, or an undo right after loading could bring back rows of the
  // earlier form. Form lines count from 1 and the vector from 0.
  for (int line = 1; line <= 60; ++line) {
    EXPECT_EQ(d.doc.text.trimmedRow(line), expected[static_cast<std::size_t>(line - 1)]) << line;
    EXPECT_EQ(d.doc.undo.trimmedRow(line), expected[static_cast<std::size_t>(line - 1)]) << line;
  }
  // A page cannot be taller than the form, so the 10-line form had a smaller one; 22 shows that
  // the load worked the page out again for 60 lines.
  EXPECT_EQ(d.view.page, 22);
  EXPECT_FALSE(d.doc.modified);
}

TEST_F(FormFiles, TwoFormulasSavedWithYesHaveTheHeaderAndTheirRecords) {
  for (const std::string yes : {"'y'", "Enter"}) {
    FormCommandsRun save("F2 " + yes + " \"sums\" Enter", withTwoFormulas(withLines({"12"})),
                         form::FormSize{3, 90});
    const std::string bytes = file("SUMS.ZRK");
    // A 48-byte header and two 48-byte records make 144. The text adds 8: "12" with its line end
    // is 4 bytes, and the two blank lines are 2 bytes each.
    ASSERT_EQ(bytes.size(), 144u + 8u) << yes;
    EXPECT_EQ(bytes.substr(0, 11), "Zor Form  M");
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::span<const std::uint8_t> header(b, 48);
    // The identification fills bytes 0 to 10, so the numbers start at 11: lines, columns and
    // formula count in two bytes each, then the position of the text in four. That ends at byte
    // 20, and blanks fill the rest up to 48.
    EXPECT_EQ(platform::getInt16(header, 11), 3);
    EXPECT_EQ(platform::getInt16(header, 13), 90);
    EXPECT_EQ(platform::getInt16(header, 15), 2);
    // The position counts from 1: the text starts at offset 144, after 48 + 2 * 48 bytes, and is
    // stored as 145.
    EXPECT_EQ(platform::getInt32(header, 17), 145);
    EXPECT_EQ(bytes.substr(21, 27), std::string(27, ' '));
    EXPECT_EQ(bytes.substr(48, 48), form::encodeFormula(save.designer.formulas.record(1)));
    EXPECT_EQ(bytes.substr(96, 48), form::encodeFormula(save.designer.formulas.record(2)));
    EXPECT_EQ(bytes.substr(144), "12\r\n\r\n\r\n");
  }
  // The text is just two characters wide, so the 90 columns expected below can only come from the
  // header.
  FormCommandsRun load("F4 \"SUMS\" Enter");
  EXPECT_EQ(load.designer.formulas.count(), 2);
  EXPECT_EQ(load.designer.formulas.record(2).function, 'M');
  EXPECT_EQ(load.designer.doc.columns, 90);
  EXPECT_EQ(load.designer.doc.lines, 3);
}

TEST_F(FormFiles, SavedWithNoTheFormulasAreLeftOut) {
  FormCommandsRun save("F2 'n' \"sums\" Enter", withTwoFormulas(withLines({"12"})),
                       form::FormSize{2, 80});
  // No header comes before the text: without formulas the file is plain text, one line end for
  // each of the form's two lines.
  EXPECT_EQ(file("SUMS.ZRK"), "12\r\n\r\n");
  // The formulas question comes first, and Esc there cancels the save.
  FormCommandsRun esc("F2 Esc", withTwoFormulas());
  ASSERT_NE(esc.frameWith(9, 22, "SAVE FORMULAS along with form?"), nullptr);
  EXPECT_EQ(esc.frameWith(9, 22, "Save what file name"), nullptr);
  // The designer already holds two formulas before this load, so a count of 0 proves that loading
  // plain text clears the table.
  FormCommandsRun load("F4 \"sums\" Enter", withTwoFormulas());
  EXPECT_EQ(load.designer.formulas.count(), 0);
}

TEST_F(FormFiles, NamesAreRaisedToCapitalsAndTheExtensionIsNotDoubled) {
  struct Case {
    std::string typed;
    std::string file;
  };
  // The name is cut where the typed extension starts, so "a.zrkb" becomes A and the extension is
  // added once. With nothing in front of it, ".zrk" is itself taken as the name and gets the
  // extension as well.
  for (const Case& c : std::vector<Case>{{"form.zrk", "FORM.ZRK"},
                                         {"FORM.ZRK", "FORM.ZRK"},
                                         {"Abc", "ABC.ZRK"},
                                         {"a.zrkb", "A.ZRK"},
                                         {".zrk", ".ZRK.ZRK"}}) {
    // The first two cases both write FORM.ZRK; in a shared directory the second would stop at the
    // replace question. The directory is declared before the change into it, so it is destroyed
    // after that change has ended.
    testsupport::TempDir own;
    testsupport::ScopedCwd in(own.path());
    FormCommandsRun run("F2 \"" + c.typed + "\" Enter");
    EXPECT_TRUE(fs::exists(own.path() / c.file)) << c.typed;
  }
}

TEST_F(FormFiles, TheNameBox) {
  FormCommandsRun run("F2", [](teb::Designer& d) {
    d.doc.directory = "C:\\FORMS\\";
    d.doc.name = "OLD";
  });
  const platform::Frame& f = run.last();
  EXPECT_EQ(rowText(f, 9, 22, 59), "Save what file name--[ ? .ZRK]?       ");
  // The directory field is 37 columns wide, 9 for this path and 28 blanks. The next check looks at
  // its last column to see that the colour covers the blanks too.
  EXPECT_EQ(rowText(f, 11, 22, 58), "C:\\FORMS\\" + std::string(28, ' '));
  EXPECT_EQ(f.attr(11, 58), run.designer.colours.reverse());
  EXPECT_EQ(rowText(f, 12, 22, 33), "OLD     .ZRK");
  EXPECT_EQ(f.attr(12, 22), 15);
  EXPECT_EQ(rowText(f, 14, 22, 54), "[Esc] = Cancel.  [F2]=Directory.]");
  EXPECT_EQ(f.cursor.row, 12);
  EXPECT_EQ(f.cursor.col, 22);
  // Esc cancels without touching the name or writing anything; an empty name asks again.
  FormCommandsRun esc("F2 Ctrl-Home Enter Esc", [](teb::Designer& d) { d.doc.name = "OLD"; });
  // The box was emptied with Ctrl-Home before Esc, so the edited name must not reach the document
  // until it is accepted.
  EXPECT_EQ(esc.designer.doc.name, "OLD");
  EXPECT_EQ(esc.boxes(), 1);
  EXPECT_TRUE(dir.names().empty());
}

TEST_F(FormFiles, TheReplaceBoxAsksAgainAndNStartsOverWithAnEmptyName) {
  dir.write("FORM.ZRK", "old\r\n");
  // Five boxes appear: the formulas question, the name, the replace question, the same again after
  // x, and the formulas question once more after n.
  FormCommandsRun no("F2 Enter \"form\" Enter 'x' 'n'", withTwoFormulas());
  const platform::Frame* replace = no.frameWith(9, 22, "FORM.ZRK exists.  Replace it?");
  ASSERT_NE(replace, nullptr);
  EXPECT_EQ(rowText(*replace, 14, 22, 53), "[Y]es will write over the file!]");
  EXPECT_EQ(rowText(*replace, 12, 22, 48), " Press [Y]es or [N]o  -->  ");
  // x shows the box again; after N the formulas question comes back, then an empty name.
  EXPECT_EQ(no.boxes(), 5);
  EXPECT_EQ(rowText(no.last(), 9, 22, 51), "SAVE FORMULAS along with form?");
  // This run has no formulas, so F2 goes straight to the name box. The first Enter and the last
  // one both fall on an empty name, which is asked for again.
  FormCommandsRun again("F2 Enter \"form\" Enter 'n' Enter");
  EXPECT_EQ(rowText(again.last(), 12, 22, 33), "        .ZRK");
  // If the refused name stayed in the field, typing "other" would not give OTHER.ZRK.
  FormCommandsRun other("F2 \"form\" Enter 'N' \"other\" Enter", withLines({"new"}));
  EXPECT_EQ(file("FORM.ZRK"), "old\r\n");
  EXPECT_EQ(file("OTHER.ZRK").substr(0, 5), "new\r\n");
  FormCommandsRun yes("F2 \"form\" Enter 'Y'", withLines({"new"}));
  EXPECT_EQ(file("FORM.ZRK").substr(0, 5), "new\r\n");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"FORM.ZRK", "OTHER.ZRK"}));  // no file left over
}

TEST_F(FormFiles, AFilledOutFormIsNotSaved) {
  FormCommandsRun run("F2", [](teb::Designer& d) {
    d.doc.filledOut = true;
    d.doc.name = teb::Designer::kFilledOutName;
  });
  const platform::Frame& f = run.last();
  EXPECT_EQ(rowText(f, 9, 22, 57), "Sorry, you pressed Alt-F (Fill Out).");
  EXPECT_EQ(rowText(f, 12, 22, 58), "You can't save forms you filled out. ");
  EXPECT_EQ(rowText(f, 14, 22, 54), "[Press any key to continue. . . ]");
  // Any key closes the message and no name box follows it, hence a count of one.
  FormCommandsRun key("F2 'x'", [](teb::Designer& d) { d.doc.filledOut = true; });
  EXPECT_EQ(key.boxes(), 1);
  EXPECT_TRUE(dir.names().empty());
}

TEST_F(FormFiles, AMissingFileIsReportedAndTheNameAskedAgain) {
  FormCommandsRun run("F4 \"none\" Enter", [](teb::Designer& d) { d.doc.directory = "SUB\\"; });
  const platform::Frame& f = run.last();
  EXPECT_EQ(rowText(f, 9, 22, 48), "NONE.ZRK not found on path.");
  EXPECT_EQ(rowText(f, 11, 22, 25), "SUB\\");
  EXPECT_EQ(rowText(f, 12, 22, 52), "Press any key to continue. . . ");
  // The key after the message leads back to the name box with the missing name still in it, ready
  // to be corrected.
  FormCommandsRun again("F4 \"none\" Enter 'x'");
  EXPECT_EQ(rowText(again.last(), 9, 22, 52), "Load what file name--[ ? .ZRK]?");
  EXPECT_EQ(rowText(again.last(), 12, 22, 33), "NONE    .ZRK");
}

TEST_F(FormFiles, LoadedWidthsAndPlainTextFromAnyEditor) {
  struct Case {
    std::string bytes;
    int lines;
    int columns;
  };
  // The width is that of the longest line, held between 80 and 200: 70 gives 80, 150 stays and 250
  // is cut to 200. A bare LF ends a line, and a last line without an end still counts.
  const std::vector<Case> cases = {
      {std::string(70, 'x') + "\r\n", 1, 80},      // a 132-column form ending early
      {std::string(59, 'x') + "\n" + "y", 2, 80},  // a 60-column form; editor's ends
      {std::string(150, 'x') + "\r\n", 1, 150},   {std::string(250, 'x'), 1, 200},
      {"Zor Formxx and more\r\n", 1, 80},  // no identification: plain text
  };
  for (const Case& c : cases) {
    dir.write("IN.ZRK", c.bytes);
    FormCommandsRun run("F4 \"in\" Enter");
    EXPECT_EQ(run.designer.doc.lines, c.lines) << c.bytes.substr(0, 20);
    EXPECT_EQ(run.designer.doc.columns, c.columns) << c.bytes.substr(0, 20);
  }
  // Of the 120 lines the first 100 are kept and the rest dropped, as row 100 shows.
  std::string many;
  for (int i = 0; i < 120; ++i) many += "line " + std::to_string(i + 1) + "\r\n";
  dir.write("IN.ZRK", many);
  FormCommandsRun run("F4 \"in\" Enter");
  EXPECT_EQ(run.designer.doc.lines, 100);
  EXPECT_EQ(run.designer.doc.text.trimmedRow(100), "line 100");
}

TEST_F(FormFiles, AnEmptyFileGivesABlankFormAndABeep) {
  dir.write("EMPTY.ZRK", "");
  FormCommandsRun run("F4 \"empty\" Enter", withTwoFormulas(withLines({"old"})),
                      form::FormSize{30, 120});
  EXPECT_EQ(run.beeps(), 1);
  // The line count stays at the open form's 30 while the width goes back from 120 to 80; the old
  // text and both formulas are gone.
  EXPECT_EQ(run.designer.doc.lines, 30);
  EXPECT_EQ(run.designer.doc.columns, 80);
  EXPECT_EQ(run.designer.doc.text.trimmedRow(1), "");
  EXPECT_EQ(run.designer.formulas.count(), 0);
  EXPECT_EQ(run.designer.doc.name, "EMPTY");
}

TEST_F(FormFiles, ADamagedFileIsRefusedAndTheFormKept) {
  // The first file breaks off inside the line count, one byte after the identification. The second
  // has a full 48-byte header whose numbers all read as -1.
  for (const std::string& bytes :
       {std::string("Zor Form  M\x03"), std::string("Zor Form  M") + std::string(37, '\xFF')}) {
    dir.write("BAD.ZRK", bytes);
    FormCommandsRun run("F4 \"bad\" Enter", withLines({"kept"}));
    EXPECT_NE(rowText(run.last(), 9, 22, 40).find("Damaged form file"), std::string::npos);
    // The header has to be checked before the open form is touched, otherwise a refused load would
    // lose the user's work.
    EXPECT_EQ(run.designer.doc.text.trimmedRow(1), "kept");
    EXPECT_EQ(run.designer.doc.name, "");
  }
}

TEST_F(FormFiles, TheOfferToSaveReallySaves) {
  // Alt-Z puts one character on the blank form, so there is a change to save. The first y takes
  // the offer and leads to the name box; the last one answers what follows the save, and the
  // designer ends.
  FormCommandsRun run("Alt-Z 'q' 'y' \"offer\" Enter 'y'");
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(file("OFFER.ZRK").substr(0, 3), "\xF0\r\n");
  // Changes are offered for saving before the load asks for its own name: FIRST is written, then
  // OFFER, left by the run above, is loaded.
  FormCommandsRun f4("Alt-Z F4 'y' \"first\" Enter \"offer\" Enter");
  EXPECT_TRUE(dir.has("FIRST.ZRK"));
  EXPECT_EQ(f4.designer.doc.name, "OFFER");
}

TEST_F(FormFiles, F2InTheNameBoxPicksTheFile) {
  dir.write("PICKED.ZRK", "picked\r\n");
  dir.write("OTHER.TXT", "no\r\n");
  // The drive question: Enter lists the current directory; Enter picks the only form file.
  FormCommandsRun run("F4 \"x\" F2 Enter Enter");
  EXPECT_EQ(run.designer.doc.name, "PICKED");
  EXPECT_EQ(run.designer.doc.text.trimmedRow(1), "picked");
  // Stops the test here if the directory is empty, because back() on an empty string is undefined.
  ASSERT_FALSE(run.designer.doc.directory.empty());
  EXPECT_EQ(run.designer.doc.directory.back(), '\\');
  // Esc in the picker comes back to the name box with the name and directory emptied.
  FormCommandsRun esc("F4 \"x\" F2 Esc", [](teb::Designer& d) { d.doc.directory = "A:\\"; });
  EXPECT_EQ(rowText(esc.last(), 11, 22, 58), std::string(37, ' '));
  EXPECT_EQ(rowText(esc.last(), 12, 22, 33), "        .ZRK");
  EXPECT_EQ(rowText(esc.last(), 9, 22, 52), "Load what file name--[ ? .ZRK]?");
}

// The terminal of the test that fixes the drive: at the second time the trap's prompt waits
// for a key, the drive's directory is made, as the user would put the disk in.
class FixingTerminal final : public platform::Terminal {
 public:
  FixingTerminal(const std::string& keys, fs::path drive) : keys_(keys), drive_(std::move(drive)) {}
  // Notes whether the trap's prompt is on row 25 before passing the screen on, so that readKey
  // knows what the designer is waiting at.
  void present(const platform::Video& video) override {
    std::string row25;
    for (int c = 1; c <= 30; ++c) row25 += static_cast<char>(video.at(25, c).ch);
    prompting_ = row25.find("Error: 71") != std::string::npos;
    keys_.present(video);
  }
  platform::Key readKey() override {
    // The count goes up only while the prompt shows, because && stops at a false left side. At the
    // second prompt the directory is made before the key is returned, so the retry caused by that
    // key finds it.
    if (prompting_ && ++prompts == 2) fs::create_directory(drive_);
    return keys_.readKey();
  }
  void presentCanvas(const platform::Canvas& canvas) override { keys_.presentCanvas(canvas); }
  std::optional<platform::Key> pollKey() override { return keys_.pollKey(); }
  void tone(int hz, double ticks) override { keys_.tone(hz, ticks); }
  void beep() override { keys_.beep(); }
  void sleepTicks(double ticks) override { keys_.sleepTicks(ticks); }
  void restore() override { keys_.restore(); }

  int prompts = 0;

 private:
  platform::HeadlessTerminal keys_;
  fs::path drive_;
  bool prompting_ = false;
};

TEST_F(FormFiles, ASaveToADriveThatIsNotReadyReachesTheTrapAndCRetries) {
  // The directory is deliberately not created: drive D maps to a path that does not exist, which
  // is what makes it not ready.
  const fs::path drive = dir.path() / "floppy";
  // C retries at once (still not ready), then the disk is in and C writes the file.
  FixingTerminal terminal("F2 \"d:form\" Enter 'c' 'c'", drive);
  platform::Machine machine(terminal, {}, platform::DosFileSystem({{'D', drive.string()}}),
                            std::make_unique<platform::FixedClock>(platform::DateTime{}));
  // The installed machine is a local of this test, so the pointer is cleared again below before
  // the machine goes out of scope.
  platform::installMachine(&machine);
  teb::Designer d({}, RunOptions::missingListProgram());
  teb::DesignerTrap trap;
  {
    // The trap is declared outside this block, so it outlives the scope that refers to it.
    const platform::TrapScope scope(machine.traps(), trap);
    d.createForm(form::kDefaultFormSize);
    d.doc.text.assignRow(1, "on the floppy");
    // The edit loop reads keys until the script runs out and ScriptEnded is thrown; catching it is
    // the normal way out here.
    try {
      d.editLoop();
    } catch (const platform::ScriptEnded&) {
    }
  }
  platform::installMachine(nullptr);
  EXPECT_EQ(terminal.prompts, 2);
  // 15 bytes are the 13 characters of the text and its line end.
  EXPECT_EQ(file("floppy/FORM.ZRK").substr(0, 15), "on the floppy\r\n");
  EXPECT_FALSE(d.doc.modified);
}

TEST_F(FormFiles, F2AsksBeforeWritingOverAFileChangedOnDiskSinceItWasLoaded) {
  struct Case {
    bool changed;
    std::string answer;
    std::string title;
    std::string left;  // the file afterwards
  };
  // A refusal leaves the other version on disk, a yes writes this form over it, and an unchanged
  // file gets the ordinary question.
  const Case cases[] = {
      {true, "'n' Esc", "INV.ZRK was changed on disk!", "their version\r\n"},
      {true, "'y'", "INV.ZRK was changed on disk!", "mine\r\n"},
      {false, "'y'", "INV.ZRK exists.  Replace it?", "mine\r\n"},
  };
  for (const Case& c : cases) {
    dir.write("INV.ZRK", "mine as loaded\r\n");
    // F2 twice: after a save the file is this form's again, and the plain question is back.
    FormCommandsRun run("F2 Enter " + c.answer + " F2 Enter",
                        [&](teb::Designer& d) {
                          d.doc.name = "INV";
                          d.doc.text.assignRow(1, "mine");
                          // With a single line the saved file is exactly "mine" and one line end,
                          // which lets the whole content be compared.
                          d.doc.lines = 1;
                          // The stamp must be taken before the other version is written in the
                          // next step; taken afterwards it would match the changed file, and the
                          // warning would not come.
                          d.doc.fileOnDisk = platform::fileStamp("INV.ZRK");
                          if (c.changed) dir.write("INV.ZRK", "their version\r\n");
                        });
    ASSERT_NE(run.frameWith(9, 22, c.title), nullptr) << c.answer;
    EXPECT_EQ(file("INV.ZRK"), c.left) << c.answer;
    // Only after a yes was the file saved, which renews the stamp. The second F2 then stops at the
    // plain question, where the script ends, so nothing is written twice.
    if (c.answer == "'y'") {
      EXPECT_EQ(rowText(run.last(), 9, 22, 49), "INV.ZRK exists.  Replace it?") << c.changed;
      EXPECT_EQ(run.frameWith(9, 22, "INV.ZRK was changed on disk!") != nullptr, c.changed);
    }
  }
}

}  // namespace
}  // namespace tebtest
