// The designer's start: the title line and the pause, the colours from the display kind and
// "/M", and the edit screen of the empty 60 x 80 form with its status lines.
#include <gtest/gtest.h>

#include "designer_run.h"
#include "support/temp_dir.h"

namespace tebtest {
namespace {

// Exactly 80 cells: 32 up to the closing bracket, 18 blanks, then 30 with the right border. The
// count is in screen cells, not bytes, since the border character takes several bytes in UTF-8.
const std::string kTitle =
    "│Zor Form Design  (TEB    V 2.0)" + std::string(18, ' ') + "  Zor Software, Linux edition│";

TEST(StartUp, TitleLineAndThePauseOnRow25) {
  // With no keys scripted the run stops at the pause itself, so frame 0 is the screen as it stands
  // before any key.
  DesignerRun run("", RunOptions::atStart());
  EXPECT_FALSE(run.ended);
  const platform::Frame& f = run.frames().at(0);
  EXPECT_EQ(rowText(f, 1), kTitle);
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(f.attr(1, c), 113);
  for (int r = 2; r <= 24; ++r) {
    EXPECT_EQ(rowText(f, r), std::string(80, ' ')) << r;
    EXPECT_EQ(f.attr(r, 40), 7) << r;
  }
  // 23 shade cells, 31 of prompt and 26 shade cells fill the row. The prompt therefore covers
  // columns 24 to 54, which is why the attributes are checked on both sides of each edge and the
  // cursor waits in column 55.
  EXPECT_EQ(rowText(f, 25), times("░", 23) + "Press any key to continue. . . " + times("░", 26));
  EXPECT_EQ(f.attr(25, 23), 7);
  EXPECT_EQ(f.attr(25, 24), 112);
  EXPECT_EQ(f.attr(25, 54), 112);
  EXPECT_EQ(f.attr(25, 55), 7);
  EXPECT_EQ(f.cursor.row, 25);
  EXPECT_EQ(f.cursor.col, 55);
  EXPECT_TRUE(f.cursor.visible);
}

TEST(StartUp, TheEditScreenOfTheEmptyForm) {
  DesignerRun run("");
  const platform::Frame& f = run.last();
  EXPECT_EQ(rowText(f, 1), kTitle);
  for (int r = 2; r <= 23; ++r) {
    EXPECT_EQ(rowText(f, r), std::string(80, ' ')) << r;
    // ASSERT rather than EXPECT: a wrong colour would otherwise be reported for up to 22 x 80
    // cells.
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(f.attr(r, c), 31) << r << "," << c;
  }
  EXPECT_EQ(rowText(f, 24),
            "│F1=Help  F2=Save  F3=New Form  F4=Load  F5=Print  F7=Fonts  Alt-U=UnDo  [Q]uit ");
  EXPECT_EQ(rowText(f, 25),
            "│F8=Run TAV  F9=Line (┌)  F10=Shade (░)  Row:1│60 Col:1│80       Form:          ");
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(f.attr(24, c), 113);
    EXPECT_EQ(f.attr(25, c), 113);
  }
  EXPECT_EQ(f.cursor.row, 2);
  EXPECT_EQ(f.cursor.col, 1);
  EXPECT_TRUE(f.cursor.visible);
  EXPECT_EQ(run.designer.doc.lines, 60);
  EXPECT_EQ(run.designer.doc.columns, 80);
  EXPECT_EQ(run.designer.doc.sizeChoice, 1);
  EXPECT_FALSE(run.designer.doc.modified);
  // No ZRK.CFG in the current directory: every code is blank.
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(run.designer.printerCodes[static_cast<std::size_t>(k)], std::string(40, ' '));
}

TEST(StartUp, PrinterCodesComeFromTheControlCodeFileWhenItIsThere) {
  testsupport::TempDir dir;
  std::string file;
  for (int i = 1; i <= 20; ++i) file += "header line " + std::to_string(i) + "\r\n";
  file += "\x1b(s3B,Bold on\r\n\x1b(s0B,Bold off\r\n,\r\n";
  dir.write("ZRK.CFG", file);
  // Must come before the run is built, because the codes are read from the current directory at
  // start-up.
  const testsupport::ScopedCwd cwd(dir.path());
  DesignerRun run("");
  // The escape code is 5 characters, so 35 blanks pad it to the 40 of a slot. The lone comma line
  // ends the list, which leaves slot 3 blank.
  EXPECT_EQ(run.designer.printerCodes[1], "\x1b(s3B" + std::string(35, ' '));
  EXPECT_EQ(run.designer.printerCodes[2], "\x1b(s0B" + std::string(35, ' '));
  EXPECT_EQ(run.designer.printerCodes[3], std::string(40, ' '));
}

TEST(StartUp, ColoursFromTheDisplayKindAndSlashM) {
  struct Case {
    int vidType;
    std::vector<std::string> args;
    int normal, reverse;
  };
  // Kinds 7 and 3 give colour, kind 2 monochrome. The switch forces monochrome in either case,
  // after leading blanks and behind another argument; an unknown switch changes nothing.
  const std::vector<Case> cases = {
      {7, {}, 31, 113},        {3, {}, 31, 113},         {2, {}, 15, 112},
      {7, {"/M"}, 15, 112},    {7, {"/m"}, 15, 112},     {7, {"FORM", "  /m"}, 15, 112},
      {7, {"/X"}, 31, 113},
  };
  for (const Case& c : cases) {
    DesignerRun run("", RunOptions::display(c.vidType, c.args));
    const platform::Frame& f = run.last();
    EXPECT_EQ(f.attr(5, 5), c.normal) << c.vidType;
    EXPECT_EQ(f.attr(1, 5), c.reverse) << c.vidType;
    EXPECT_EQ(f.attr(24, 5), c.reverse) << c.vidType;
  }
}

TEST(StatusLines, AFilledOutFormShowsItsNameInPlainGrey) {
  testsupport::HeadlessMachine hm;
  teb::Designer d({}, RunOptions::missingListProgram());
  d.colours = form::DisplayColours{1};
  d.doc.name = "CantSave";
  d.showStatusLines();
  EXPECT_EQ(rowText(hm.screen(), 25, 66, 80), "Form: CantSave ");
  EXPECT_EQ(hm.screen().attr(25, 66), 113);
  d.doc.filledOut = true;
  // Nine letters after "Form: " fill columns 66 to 80 exactly, and the three-digit numbers below
  // fill the position part up to column 65, so this is the fullest row 25.
  d.doc.name = "LONGNAMES";
  d.doc.lines = 100;
  d.doc.columns = 200;
  d.view.line = 100;
  d.view.column = 200;
  d.showStatusLines();
  EXPECT_EQ(rowText(hm.screen(), 25, 42, 80), "Row:100│100 Col:200│200 Form: LONGNAMES");
  for (int c = 66; c <= 80; ++c) EXPECT_EQ(hm.screen().attr(25, c), 7) << c;
  // The grey starts at the form's name; the cell just before it keeps the reverse colour.
  EXPECT_EQ(hm.screen().attr(25, 65), 113);
}

TEST(OfferToSave, AFilledOutFormIsNotOffered) {
  testsupport::HeadlessMachine hm;  // no keys: a box waiting for an answer would end the run
  teb::Designer d({}, RunOptions::missingListProgram());
  d.doc.modified = true;
  d.doc.filledOut = true;
  EXPECT_TRUE(hm.run([&] { d.offerToSave(); }));
  d.doc.filledOut = false;
  // The same form not filled out does open the box and runs out of keys, which shows that the
  // first call returned because nothing was asked.
  EXPECT_FALSE(hm.run([&] { d.offerToSave(); }));
}

}  // namespace
}  // namespace tebtest
