// The recovery file: a modified form is kept when the designer ends unasked (the trap's quit
// here; signals and a lost terminal take the same way out, tested in tmux), and after every
// command for a crash to leave behind; the next start offers it: [R]ecover brings it back cell
// for cell, [D]elete and a damaged file's deletion remove it. Leaving as asked keeps nothing.
#include "teb/recovery.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "designer_run.h"
#include "form_commands_run.h"
#include "lib/form/form_file.h"
#include "platform/ending.h"
#include "platform/error_trap.h"
#include "support/temp_dir.h"

namespace tebtest {
namespace {

namespace fs = std::filesystem;

class Recovery : public ::testing::Test {
 protected:
  testsupport::TempWorkDir dir;
  ~Recovery() override { platform::clearLastWords(); }
};

RunOptions recovering() {
  RunOptions o;
  o.keepsRecovery = true;
  return o;
}

// F8 reaches the trap with "Error: 68": the list program is there but cannot be started.
RunOptions recoveringWithFailingStart() {
  RunOptions o = recovering();
  o.listProgram = teb::ListProgram{[] { return true; }, [] { return platform::doserr::kDeviceUnavailable; }};
  return o;
}

// A 132-column form with a line, a box and a font marker beyond column 80, then F8 and the
// trap's [Q]uit (the offer to save answered N).
const char* kDrawThenQuitThroughTheTrap =
    "F3 '3' Enter Down*2 Alt-H Right*30 Enter Down*3 Alt-B Down*4 Right*12 Enter "
    "End Alt-5 F8 'n' 'y' 'q' Enter";

TEST_F(Recovery, TheTrapsQuitKeepsTheFormAndRecoverBringsItBackCellForCell) {
  DesignerRun first(kDrawThenQuitThroughTheTrap, recoveringWithFailingStart());
  ASSERT_TRUE(first.ended);
  EXPECT_EQ(first.status, 1);
  ASSERT_TRUE(dir.has(".ZRK.recovery"));  // a form without a name: in the current folder
  const teb::FormDocument& was = first.designer.doc;
  ASSERT_EQ(was.columns, 132);
  ASSERT_EQ(was.text.cell(6, 132), 151);

  DesignerRun next("'x' Esc 'r'", recovering());
  const platform::Frame& box = next.afterKey(0);
  EXPECT_EQ(rowText(box, 9, 22, 58), "A form was not saved when the program");
  EXPECT_EQ(rowText(box, 11, 22, 44), "last ended: (no name). ");
  EXPECT_EQ(rowText(box, 12, 22, 51), " [R]ecover or [D]elete?  -->  ");
  EXPECT_EQ(next.frames().size(), 5u) << "x and Esc are no answer";
  const teb::FormDocument& back = next.designer.doc;
  EXPECT_EQ(back.lines, was.lines);
  EXPECT_EQ(back.columns, was.columns);
  for (int line = 1; line <= form::kMaxLines; ++line) {
    ASSERT_EQ(back.text.row(line), was.text.row(line)) << line;
  }
  EXPECT_TRUE(back.modified);  // still not saved anywhere
  EXPECT_TRUE(dir.names().empty());  // the file went once the form was back
  EXPECT_EQ(rowText(next.last(), 25, 42, 65), "Row:1│60 Col:1│132      ");
}

TEST_F(Recovery, TheFormulasComeBackAndTheNamedFormsFileLiesBesideIt) {
  fs::create_directory(dir.path() / "SUB");
  FormCommandsRun run("Down Alt-H Right*4 Enter", [](teb::Designer& d) {
    d.keepsRecovery = true;
    d.doc.name = "INV";
    d.doc.directory = "SUB\\";
    d.formulas.add(makeFormula('A', 'C', 2, {5, 1, 12}, {1, 1, 10}, {3, 1, 10}));
  });
  // A crash now leaves the form as it was after the last command.
  ASSERT_TRUE(platform::writeLastWords());
  const std::string crashed = dir.read("SUB/.INV.ZRK.recovery");
  fs::remove(dir.path() / "SUB/.INV.ZRK.recovery");
  run.designer.writeRecovery();
  EXPECT_EQ(dir.read("SUB/.INV.ZRK.recovery"), crashed);
  const form::LoadedForm kept = form::parseFormFile(
      std::span(reinterpret_cast<const std::uint8_t*>(crashed.data()), crashed.size()),
      form::FormReader::Designer);
  ASSERT_TRUE(kept.loaded());
  EXPECT_EQ(kept.formulas.size(), 1u);
  EXPECT_EQ(kept.rows.at(1), "\xC4\xC4\xC4\xC4\xC4");

  fs::rename(dir.path() / "SUB/.INV.ZRK.recovery", dir.path() / ".INV.ZRK.recovery");
  DesignerRun next("'r'", recovering());
  EXPECT_EQ(rowText(next.afterKey(0), 11, 22, 38), "last ended: INV. ");
  EXPECT_EQ(next.designer.doc.name, "INV");
  EXPECT_EQ(next.designer.formulas.count(), 1);
  EXPECT_EQ(next.designer.doc.text.row(2).substr(0, 6), "\xC4\xC4\xC4\xC4\xC4 ");
}

TEST_F(Recovery, DeleteAndADamagedFilesDeletionRemoveIt) {
  const std::string sound = form::formFileBytes(form::FormGrid{}, 3, 80, {}, true);
  struct Case {
    std::string bytes;
    std::string keys;
    bool kept;
    std::string notice;  // the loader's message, "" for none
  };
  const Case cases[] = {
      {sound, "'d'", false, ""},
      {"Zor Form  M\x03", "'r' Enter 'y'", false, "Damaged form file: header cut short"},
      {"Zor Form  M\x03", "'r' Enter 'n'", true, "Damaged form file: header cut short"},
      {"plain text\r\n", "'r' Enter 'y'", false, "Damaged form file: no header"},
  };
  for (const Case& c : cases) {
    dir.write(".OLD.ZRK.recovery", c.bytes);
    DesignerRun run(c.keys, recovering());
    EXPECT_EQ(dir.has(".OLD.ZRK.recovery"), c.kept) << c.keys;
    EXPECT_FALSE(run.designer.doc.modified) << c.keys;
    if (!c.notice.empty()) {
      EXPECT_EQ(rowText(run.afterKey(1), 9, 22, 21 + static_cast<int>(c.notice.size())),
                c.notice);
      EXPECT_EQ(rowText(run.afterKey(2), 9, 22, 47), "Delete this recovery file?");
    }
    fs::remove(dir.path() / ".OLD.ZRK.recovery");
  }
}

TEST_F(Recovery, LeavingAsAskedKeepsNothing) {
  DesignerRun leaves("Alt-H Right Enter Esc 'q' 'n' 'y'", recovering());
  ASSERT_TRUE(leaves.ended);
  EXPECT_EQ(leaves.status, 0);
  EXPECT_TRUE(dir.names().empty());
  // A saved form has nothing to keep either.
  DesignerRun saved("Alt-H Right Enter F2 \"done\" Enter F8 'y' 'q' Enter",
                    recoveringWithFailingStart());
  ASSERT_TRUE(saved.ended);
  EXPECT_TRUE(dir.has("DONE.ZRK"));
  EXPECT_EQ(dir.names().size(), 1u);
}

TEST(RecoveryNames, OnlyNamesOfRecoveryFilesAreTaken) {
  EXPECT_EQ(teb::recoveryFileName("INV"), ".INV.ZRK.recovery");
  EXPECT_EQ(teb::recoveryFileName(""), ".ZRK.recovery");
  EXPECT_EQ(teb::formNameOfRecovery(".INV.ZRK.recovery"), "INV");
  EXPECT_EQ(teb::formNameOfRecovery(".ZRK.recovery"), "");
  for (const char* other : {"INV.ZRK", ".INV.ZRK.123-0.tmp", "..ZRK.recovery", ".inv.ZRK.recovery",
                            ".TOOLONGNAME.ZRK.recovery", ".INV.zrk.recovery"}) {
    EXPECT_FALSE(teb::formNameOfRecovery(other)) << other;
  }
}

}  // namespace
}  // namespace tebtest
