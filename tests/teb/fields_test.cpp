// Alt-A and Alt-F: defining a field by marking its width, and the fill-out: the field table
// with the date merge, paging, the view moved sideways for a wide field, PgDn and Down to the
// next line's field, Esc, Alt-C and F1 in a field, numeric fields, and the form that has none.
#include <gtest/gtest.h>

#include "designer_run.h"
#include "form_commands_run.h"
#include "lib/form/auto_fields.h"

namespace tebtest {
namespace {

// Fields put into the form text: line, column, type letter and width.
struct Put {
  int line;
  int column;
  char type;
  int width;
};

FormCommandsRun::Setup withFields(std::vector<Put> fields, std::vector<std::string> lines = {}) {
  return [fields = std::move(fields), lines = std::move(lines)](teb::Designer& d) {
    withLines(lines)(d);
    for (const Put& p : fields)
      d.doc.text.replace(p.line, p.column, form::fieldMarkers(p.type, p.width));
  };
}

std::string cellsAt(const FormCommandsRun& run, int line, int column, int width) {
  return run.designer.doc.text.row(line).substr(static_cast<std::size_t>(column - 1),
                                                static_cast<std::size_t>(width));
}

std::string markers(char type, int width) { return form::fieldMarkers(type, width); }

TEST(AddField, MarkedWidthBecomesTheMarkersOnTheCursorsLine) {
  FormCommandsRun run("Alt-A 'n' Right*5 Enter");
  EXPECT_EQ(cellsAt(run, 1, 1, 7), markers('N', 6) + " ");
  const platform::Frame* box = run.frameWith(9, 22, "Allow Numbers only or Text + Numbers?");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(rowText(*box, 12, 22, 38), "Press  N or T -->");
  // The marked width shows in reverse while the second cursor moves.
  const platform::Frame& marking = run.frames().at(run.frames().size() - 2);
  EXPECT_EQ(marking.attr(2, 6), run.designer.colours.reverse());
  // Below the cursor's line the field still goes on the cursor's line only.
  FormCommandsRun below("Right*9 Alt-A 'T' Down*2 Right*3 Enter");
  EXPECT_EQ(cellsAt(below, 1, 10, 5), markers('T', 4) + " ");
  EXPECT_EQ(below.designer.doc.text.trimmedRow(3), "");
  // A later fill-out finds the numeric field of six cells.
  FormCommandsRun found("Alt-A 'N' Right*5 Enter Alt-F 'n' Esc");
  EXPECT_EQ(found.designer.fields, (std::vector<form::AutoField>{{1, 1, 6, true}}));
}

TEST(AddField, RefusedWithABeepWhereNoFieldCanBe) {
  struct Case {
    std::string keys;
    int beeps;
    int boxes;
  };
  for (const Case& c : std::vector<Case>{{"End Left Alt-A", 1, 0},                    // column 199
                                         {"End Left*2 Alt-A 'T' Right Enter", 0, 1},  // 198 fits
                                         {"Down Alt-A 'T' Up Right Enter", 1, 1},
                                         {"Right Alt-A 'T' Enter", 1, 1},
                                         {"Right Alt-A 'T' Left Enter", 1, 1},
                                         {"Alt-A Esc", 0, 1},
                                         {"Alt-A 'x' 'T' Right Esc", 0, 1}}) {
    FormCommandsRun run(c.keys, {}, form::FormSize{60, 200});
    EXPECT_EQ(run.beeps(), c.beeps) << c.keys;
    EXPECT_EQ(run.boxes(), c.boxes) << c.keys;
    const bool made = c.keys == "End Left*2 Alt-A 'T' Right Enter";
    EXPECT_EQ(run.designer.doc.text.trimmedRow(1),
              made ? std::string(197, ' ') + markers('T', 2) : "")
        << c.keys;
    EXPECT_EQ(run.designer.doc.text.trimmedRow(2), "") << c.keys;
  }
}

TEST(FillOut, AHundredCellFieldIsEditedInAnEightyCellWindow) {
  FormCommandsRun run("Alt-F \"abc\"", withFields({{1, 50, 'T', 100}}), form::FormSize{60, 200});
  const platform::Frame& f = run.last();
  EXPECT_EQ(run.designer.view.leftColumn, 50);
  EXPECT_EQ(f.cursor.row, 2);
  EXPECT_EQ(f.cursor.col, 4);
  EXPECT_EQ(f.row(2), "abc" + std::string(77, ' '));
  EXPECT_EQ(f.attr(2, 80), run.designer.colours.reverse());
  FormCommandsRun done("Alt-F \"abc\" Enter", withFields({{1, 50, 'T', 100}}),
                       form::FormSize{60, 200});
  // 80 cells are filled in; the markers beyond them stay.
  EXPECT_EQ(cellsAt(done, 1, 50, 100), "abc" + std::string(77, ' ') + std::string(20, '\xFA'));
  EXPECT_TRUE(done.designer.doc.filledOut);
  EXPECT_EQ(done.designer.doc.name, "CantSave");
  EXPECT_EQ(done.last().row(25, 66, 80), "Form: CantSave ");
  EXPECT_EQ(done.last().attr(25, 66), 7);
  // The undo copy does not get the filled-in text.
  EXPECT_EQ(done.designer.doc.undo.trimmedRow(1), "");
}

TEST(FillOut, EscInTheSecondOfThreeFieldsEndsIt) {
  FormCommandsRun run("Alt-F \"one\" Enter \"two\" Esc",
                      withFields({{1, 3, 'T', 5}, {3, 3, 'T', 5}, {5, 3, 'T', 5}}));
  EXPECT_EQ(cellsAt(run, 1, 3, 5), "one  ");
  EXPECT_EQ(cellsAt(run, 3, 3, 5), "     ");
  EXPECT_EQ(cellsAt(run, 5, 3, 5), markers('T', 5));
  // The next key is the edit loop's again.
  EXPECT_EQ(run.last().cursor.row, 4);
  EXPECT_EQ(run.last().attr(4, 3), run.designer.colours.normal());
}

TEST(FillOut, PgDnAndDownGoToTheFirstFieldOfALaterLine) {
  for (const std::string key : {"PgDn", "Down"}) {
    FormCommandsRun run(
        "Alt-F \"x\" " + key + " \"y\" Enter",
        withFields({{1, 1, 'T', 4}, {1, 10, 'T', 4}, {1, 20, 'T', 4}, {2, 5, 'T', 4}}));
    EXPECT_EQ(cellsAt(run, 1, 1, 4), "x   ") << key;
    EXPECT_EQ(cellsAt(run, 1, 10, 4), markers('T', 4)) << key;
    EXPECT_EQ(cellsAt(run, 1, 20, 4), markers('T', 4)) << key;
    EXPECT_EQ(cellsAt(run, 2, 5, 4), "y   ") << key;
  }
  // With no field on a later line, the next field is the next one.
  FormCommandsRun last("Alt-F \"x\" PgDn \"y\" Enter",
                       withFields({{1, 1, 'T', 4}, {1, 10, 'T', 4}}));
  EXPECT_EQ(cellsAt(last, 1, 10, 4), "y   ");
}

TEST(FillOut, TheDateIsWrittenOverTheMarkerAndAFieldCloseBehindIt) {
  const auto form = withFields({{1, 13, 'T', 4}, {1, 30, 'N', 4}}, {"Date: &Date"});
  FormCommandsRun run("Alt-F", form);
  EXPECT_EQ(run.designer.doc.text.row(1).substr(0, 29), "Date: December 31, 1989      ");
  EXPECT_EQ(run.designer.fields, (std::vector<form::AutoField>{{1, 30, 4, true}}));

  testsupport::HeadlessMachine hm("Alt-F");
  hm.clock().set(platform::DateTime{1989, 3, 7});
  teb::Designer d({}, RunOptions::missingListProgram());
  d.createForm(form::kDefaultFormSize);
  form(d);
  hm.run([&] { d.editLoop(); });
  EXPECT_EQ(d.doc.text.row(1).substr(0, 20), "Date: March 7, 1989 ");
  EXPECT_EQ(d.fields.size(), 1u);
}

TEST(FillOut, FieldsOnLaterPagesAreReachedPageByPage) {
  FormCommandsRun run("Alt-F Enter", withFields({{2, 1, 'T', 3}, {40, 5, 'T', 3}}));
  EXPECT_EQ(run.designer.view.topLine, 23);
  EXPECT_EQ(run.last().cursor.row, 19);
  EXPECT_EQ(run.last().cursor.col, 5);
  FormCommandsRun end("Alt-F Enter Enter",
                      withFields({{2, 1, 'T', 3}, {40, 5, 'T', 3}, {59, 1, 'T', 3}}));
  EXPECT_EQ(end.designer.view.topLine, 39);
  EXPECT_EQ(end.last().cursor.row, 22);
}

TEST(FillOut, TheViewMovesSidewaysOnlyWhenAFieldIsOffTheScreen) {
  // A field beyond column 80, then one left of the view, then one the view already shows.
  FormCommandsRun run("Alt-F Enter Enter Enter",
                      withFields({{1, 100, 'T', 10}, {2, 5, 'T', 4}, {2, 30, 'T', 4}}),
                      form::FormSize{60, 200});
  const auto& frames = run.frames();
  ASSERT_GE(frames.size(), 3u);
  EXPECT_EQ(frames[frames.size() - 4].cursor.col, 70);  // left column 100 + 10 - 79
  EXPECT_EQ(frames[frames.size() - 3].cursor.col, 5);   // back to column 1
  EXPECT_EQ(frames[frames.size() - 2].cursor.col, 30);
}

TEST(FillOut, NumericFieldsTakeOnlyDigitsAndNumberSigns) {
  FormCommandsRun run("Alt-F \"a$1,2.5x-\" Enter", withFields({{1, 1, 'N', 8}}));
  EXPECT_EQ(cellsAt(run, 1, 1, 8), "$1,2.5- ");
  FormCommandsRun text("Alt-F \"a$1x\" Enter", withFields({{1, 1, 'T', 8}}));
  EXPECT_EQ(cellsAt(text, 1, 1, 8), "a$1x    ");
}

TEST(FillOut, AltCCentresAndF1ShowsTheKeypadHelp) {
  FormCommandsRun centred("Alt-F \"ab\" Alt-C Enter", withFields({{1, 1, 'T', 8}}));
  EXPECT_EQ(cellsAt(centred, 1, 1, 8), "   ab   ");
  FormCommandsRun help("Alt-F F1", withFields({{1, 1, 'T', 8}}));
  EXPECT_NE(help.last().text().find("Cursor Keypad"), std::string::npos);
  EXPECT_EQ(help.frames().at(help.frames().size() - 2).text().find("Cursor Keypad"),
            std::string::npos);
  FormCommandsRun after("Alt-F F1 'x' \"cd\" Enter", withFields({{1, 1, 'T', 8}}));
  EXPECT_EQ(cellsAt(after, 1, 1, 8), "cd      ");
}

TEST(FillOut, AFormWithoutFieldsSaysSo) {
  FormCommandsRun run("Alt-F", withLines({"no fields here"}));
  EXPECT_EQ(rowText(run.last(), 9, 22, 39), "No AutoEdit Fields");
  EXPECT_EQ(rowText(run.last(), 12, 22, 52), "Press any key to continue. . . ");
  EXPECT_FALSE(run.designer.doc.filledOut);
  EXPECT_EQ(run.designer.doc.name, "");
}

TEST(FillOut, ALaterFillOutReusesTheTable) {
  // The markers are gone after the first one, and a field added afterwards is not taken.
  FormCommandsRun run("Alt-F \"a\" Enter Down*3 Alt-A 'T' Right*3 Enter Alt-F End \"b\" Enter",
                      withFields({{1, 1, 'T', 4}}));
  EXPECT_EQ(run.designer.fields, (std::vector<form::AutoField>{{1, 1, 4, false}}));
  EXPECT_EQ(cellsAt(run, 1, 1, 4), "ab  ");
  EXPECT_EQ(cellsAt(run, 4, 1, 4), markers('T', 4));
  // A new form empties it.
  FormCommandsRun fresh("Alt-F Esc F3 '1' Enter", withFields({{1, 1, 'T', 4}}));
  EXPECT_TRUE(fresh.designer.fields.empty());
  EXPECT_FALSE(fresh.designer.doc.filledOut);
}

}  // namespace
}  // namespace tebtest
