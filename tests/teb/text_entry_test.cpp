// Alt-T: the text space (cut at the box boundary, the screen's or the form's edge), what is
// kept of what is typed, centring with its half rounded to even, F1, and Esc.
#include <gtest/gtest.h>

#include "lib/form/centring.h"

#include "designer_run.h"
#include "drawing_support.h"
#include "teb/text_entry.h"

namespace tebtest {
namespace {

TEST(TextEntry, CentringRoundsAHalfToEven) {
  struct Case {
    std::string text;
    int width;
    std::string centred;
  };
  for (const Case& c : std::vector<Case>{{"ab", 7, "  ab   "},
                                         {"ab", 8, "   ab   "},
                                         {"ab", 9, "    ab   "},
                                         {"  ab ", 7, "  ab   "},
                                         {"a", 4, "  a "},
                                         {"", 3, "   "},
                                         {"abcd", 3, "abc"},
                                         {"ab", 0, ""}}) {
    EXPECT_EQ(form::centredText(c.text, c.width), c.centred) << c.text << " in " << c.width;
  }
}

TEST(TextEntry, TheSpaceEndsBeforeTheBoxBoundary) {
  struct Case {
    unsigned char code;
    int width;
  };
  for (const Case& c : std::vector<Case>{{126, 80}, {127, 4}, {179, 4}, {240, 4}, {250, 4},
                                         {147, 4}, {176, 4}, {219, 4}}) {
    form::FormGrid grid;
    grid.setCell(1, 5, c.code);
    EXPECT_EQ(teb::textSpaceWidth(grid, teb::FormView{}, 80), c.width) << int{c.code};
  }
  form::FormGrid grid;
  teb::FormView v;
  v.column = v.screenColumn = 28;
  EXPECT_EQ(teb::textSpaceWidth(grid, v, 30), 3);  // to the narrow form's last column
  v.leftColumn = 21;
  v.column = 48;
  EXPECT_EQ(teb::textSpaceWidth(grid, v, 100), 53);  // to the screen's edge
}

// Typing runs out at the end of the space: once its last cell is written, a further
// character is refused (the box side is not typed against) until the cursor moves.
TEST(TextEntry, TypingStopsAtTheEndOfTheSpace) {
  struct Case {
    Picture form;
    std::string keys;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{"│      │"}, "Right*5 Alt-T \"ab\" Enter", "│    ab│ "},
      {{"│      │"}, "Right*5 Alt-T \"abc\" Enter", "│    ab│ "},   // two cells left of the side
      {{"│     │"}, "Right Alt-T \"   Qty\" Enter", "│   Qt│  "},   // five cells
      {{"│      │"}, "Right*5 Alt-T \"abc\" Left \"xyz\" Enter", "│    xy│ "},  // moved back
      {{"│      │"}, "Right*5 Alt-T \"abc\" BackSpace \"xy\" Enter", "│    xy│ "},
      {{"│      │"}, "Right*5 Alt-T Ins \"abc\" Enter", "│    ab│ "},  // insert mode too
  };
  for (const Case& c : cases) {
    FormRun run(c.form, c.keys);
    EXPECT_EQ(run.picture(1, 9)[0], c.shown) << c.keys;
  }
}

TEST(TextEntry, OnALineCharacterNothingIsStored) {
  FormRun run({"│  "}, "Alt-T \"xyz\" Enter");
  EXPECT_EQ(run.picture(1, 3)[0], "│  ");
}

TEST(TextEntry, AltCCentresAndEditingGoesOn) {
  FormRun seven({"│       │"}, "Right Alt-T \"ab\" Alt-C Enter");
  EXPECT_EQ(seven.picture(1, 9)[0], "│  ab   │");
  FormRun eight({"│        │"}, "Right Alt-T \"ab\" Alt-C Enter");
  EXPECT_EQ(eight.picture(1, 10)[0], "│   ab   │");
  FormRun more({"│       │"}, "Right Alt-T \"ab\" Alt-C \"x\" Enter");
  EXPECT_EQ(more.picture(1, 9)[0], "│x ab   │");
}

TEST(TextEntry, TheKeysThatEndIt) {
  const Picture p = {"old   │"};
  for (const std::string end : {"Enter", "PgDn", "Down"}) {
    FormRun run(p, "Alt-T End \"er\" " + end);
    EXPECT_EQ(run.picture(1, 7)[0], "older │") << end;
  }
  FormRun esc(p, "Alt-T \"new\" Esc");
  EXPECT_EQ(esc.picture(1, 7)[0], "old   │");
  FormRun cleared(p, "Alt-T Ctrl-Home Enter");
  EXPECT_EQ(cleared.picture(1, 7)[0], "      │");
}

TEST(TextEntry, TheFieldInReverseAndF1ShowsTheKeypadHelp) {
  FormRun run({"ab  │"}, "Alt-T F1");
  const platform::Frame& f = run.last();
  EXPECT_EQ(rowText(f, 1, 38, 63), "┌[Editing:  Cursor Keypad]");
  EXPECT_EQ(f.attr(2, 1), 31);  // the field gives its cells the normal attribute back first
  FormRun field({"ab  │"}, "Alt-T");
  EXPECT_EQ(field.last().attr(2, 4), 113);
  EXPECT_EQ(field.last().attr(2, 5), 31);
  FormRun after({"ab  │"}, "Alt-T F1 x \"c\" Enter");
  EXPECT_EQ(after.picture(1, 5)[0], "cb  │");
}

TEST(TextEntry, AtTheFormsRightEdge) {
  FormRun run({}, "End Alt-T \"xy\" Enter", {10, 30});
  // A one-cell space is a one-character field: each character typed replaces the last, the
  // only way to correct it there.
  EXPECT_EQ(run.designer.doc.text.cell(1, 30), 'y');
  EXPECT_EQ(run.designer.doc.text.cell(1, 31), ' ');
  FormRun wide({}, "End Left Alt-T \"xyz\" Enter", {10, 100});
  EXPECT_EQ(wide.designer.doc.text.trimmedRow(1), std::string(98, ' ') + "xy");
}

}  // namespace
}  // namespace tebtest
