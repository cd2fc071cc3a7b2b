// One small form drawn from the designer's start with keys alone, the way a user would: a box,
// its header divided by a line across and a line down, a title and a centred word in the
// header, a text line inside and a shaded band. The whole form view is compared cell by cell.
#include <gtest/gtest.h>

#include "designer_run.h"

namespace tebtest {
namespace {

const std::string kDrawing =
    "Down Right*2 Alt-B Down*6 Right*27 Enter "      // the box, lines 2-8, columns 3-30
    "Down*2 Alt-H Right*27 Enter "                   // the header's bottom on line 4
    "Up*2 Right*12 Alt-V Down*2 Enter "              // the header divided at column 15
    "Down Left*10 Alt-T \"INVOICE\" Enter "          // the title
    "Right*11 Alt-T \"No\" Alt-C Enter "             // a word centred in the other half
    "Down*3 Left*11 Alt-T \"Amount due:\" Enter "    // a text line inside
    "Down Left Alt-S Right*25 Enter";                // the shaded band on line 7

TEST(DrawingScript, ABoxWithADividedHeaderTextAndAShadedBand) {
  DesignerRun run(kDrawing);
  const std::vector<std::string> form = {
      "",
      "  ┌" + times("─", 11) + "┬" + times("─", 14) + "┐",
      "  │ INVOICE   │      No      │",
      "  ├" + times("─", 11) + "┴" + times("─", 14) + "┤",
      "  │" + std::string(26, ' ') + "│",
      "  │ Amount due:" + std::string(14, ' ') + "│",
      "  │" + times("░", 26) + "│",
      "  └" + times("─", 26) + "┘",
  };
  const platform::Frame& f = run.last();
  for (int line = 1; line <= 22; ++line) {
    const std::string expected = line <= static_cast<int>(form.size()) ? form[line - 1] : "";
    EXPECT_EQ(f.row(line + 1), cells(expected, 80)) << "line " << line << ": "
                                                    << rowText(f, line + 1);
    for (int col = 1; col <= 80; ++col) {
      if (f.attr(line + 1, col) != 31) {
        ADD_FAILURE() << "attribute at line " << line << ", column " << col;
        break;
      }
    }
  }
  EXPECT_EQ(f.row(25, 42, 65), cells("Row:7│60 Col:4│80", 24));
  EXPECT_EQ(f.cursor.row, 8);
  EXPECT_EQ(f.cursor.col, 4);
  EXPECT_TRUE(run.designer.doc.modified);
  for (const platform::ToneRecord& t : run.hm.terminal().tones()) EXPECT_NE(t.hz, 0);  // no beep
  // One undo takes only the band away.
  DesignerRun undone(kDrawing + " Alt-U");
  EXPECT_EQ(undone.last().row(8), cells(form[4], 80));
  EXPECT_EQ(undone.last().row(7), f.row(7));
}

}  // namespace
}  // namespace tebtest
