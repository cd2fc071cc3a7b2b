// Leaving with Esc or Q, the offer to save an edited form first, the undo copy the editing keys
// take, and F8 starting the list program or saying that it is missing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "designer_run.h"

namespace tebtest {
namespace {

// Each test plays a key script through a whole designer run, then looks at the waiting screen, at
// whether and with what status the run ended, or at the document's undo state. A script that runs
// out while a box still waits leaves ended false, which is how ignored keys are told from accepted
// ones. Editing keys set the modified flag, and that flag puts the save question ahead of leaving,
// F3, F4, F8 and Alt-F. The list program is replaced by callbacks, so its start, its failure and a
// thrown exception can be staged.
TEST(Leave, QOrEscAndYesEndTheProgramOnACleanScreen) {
  for (const std::string keys : {"'q' 'Y'", "'Q' 'y'", "Esc 'Y'"}) {
    DesignerRun run(keys);
    EXPECT_TRUE(run.ended) << keys;
    EXPECT_EQ(run.status, 0) << keys;
    // The cleared screen is read from the machine itself, because frames are kept at waits for a
    // key and leaving does not wait again.
    const platform::Frame screen = run.hm.screen();
    for (int r = 1; r <= 25; ++r) {
      EXPECT_EQ(rowText(screen, r), std::string(80, ' ')) << keys << r;
      EXPECT_EQ(screen.attr(r, 1), 7);
    }
    EXPECT_EQ(screen.cursor.row, 22);
    EXPECT_EQ(screen.cursor.col, 1);
  }
}

TEST(Leave, TheLeaveBoxWaitsForYOrNOnly) {
  // After 'q' opens the box, the other three keys must leave it standing; if Esc counted as No,
  // the edit screen would be back here.
  DesignerRun asking("'q' 'x' Esc Enter");
  EXPECT_FALSE(asking.ended);
  const platform::Frame& f = asking.last();
  EXPECT_EQ(rowText(f, 9, 22, 48), "Exit to DOS?  Are you Sure?");
  EXPECT_EQ(rowText(f, 12, 22, 48), " Press [Y]es or [N]o  -->  ");
  EXPECT_EQ(f.cursor.row, 12);
  EXPECT_EQ(f.cursor.col, 49);
  DesignerRun no("Right 'q' 'n'");
  EXPECT_FALSE(no.ended);
  EXPECT_EQ(rowText(no.last(), 9, 22, 48), std::string(27, ' '));  // the form again
  EXPECT_EQ(no.last().cursor.col, 2);
}

TEST(OfferToSave, AnEditedFormIsOfferedForSavingBeforeLeaving) {
  // Cancelling Alt-H with Esc draws nothing, yet the form already counts as modified, because the
  // flag is set when the command starts.
  DesignerRun run("Alt-H Esc 'q'");
  EXPECT_EQ(rowText(run.last(), 9, 22, 59), "Form Wasn't Saved.  Want to do it now?");
  EXPECT_EQ(rowText(run.last(), 12, 22, 48), " Press [Y]es or [N]o  -->  ");
  EXPECT_EQ(rowText(run.last(), 14, 20, 60), "└" + times("─", 39) + "┘");  // no hint
  // Whatever happens to the save question, the leave question follows: N declines, y followed by
  // Esc backs out of saving, and in the third script Esc and x are ignored until n answers.
  for (const std::string answer : {"'N'", "'y' Esc", "Esc 'x' 'n'"}) {
    DesignerRun then("Alt-H Esc 'q' " + answer);
    EXPECT_FALSE(then.ended) << answer;
    EXPECT_EQ(rowText(then.last(), 9, 22, 48), "Exit to DOS?  Are you Sure?") << answer;
  }
  DesignerRun leaves("Alt-H Esc 'q' 'n' 'y'");
  EXPECT_TRUE(leaves.ended);
}

// The same key is played on an untouched form and after Alt-V Esc, so the flag is the one
// difference between the two runs.
TEST(OfferToSave, OfferedBeforeF3F4F8AndAltFOnlyWhenModified) {
  for (const std::string key : {"F3", "F4", "F8", "Alt-F", "Esc"}) {
    DesignerRun unmodified(key);
    EXPECT_NE(rowText(unmodified.last(), 9, 22, 59), "Form Wasn't Saved.  Want to do it now?") << key;
    DesignerRun modified("Alt-V Esc " + key);
    EXPECT_EQ(rowText(modified.last(), 9, 22, 59), "Form Wasn't Saved.  Want to do it now?") << key;
  }
  // These keys go ahead without the question even on a modified form.
  for (const std::string key : {"F2", "F5", "F1", "F7", "Alt-P", "Alt-U", "F9"}) {
    DesignerRun modified("Alt-V Esc " + key);
    EXPECT_NE(rowText(modified.last(), 9, 22, 59), "Form Wasn't Saved.  Want to do it now?") << key;
  }
}

TEST(UndoCopy, TheEditingKeysTakeItAndSetTheModifiedFlag) {
  const std::vector<std::string> takeIt = {"Ctrl-F1", "Ctrl-F2", "Ctrl-F9", "Alt-A", "Alt-S",
                                           "Alt-W",   "Alt-B",   "Alt-E",   "Alt-J", "Alt-H",
                                           "Alt-V",   "Alt-D",   "Alt-C",   "Alt-M", "Alt-Z",
                                           "Alt-I",   "Alt-T"};
  for (const std::string& key : takeIt) {
    DesignerRun run("Down Alt-7 Up " + key);
    EXPECT_TRUE(run.designer.doc.modified) << key;
    EXPECT_EQ(run.designer.doc.undo.cell(2, 1), 153) << key;
    // These two commands also remember the form's size with the copy, here the default 60 lines by
    // 80 columns; the others must leave undoSize empty.
    const bool keepsSize = key == "Alt-I" || key == "Alt-D";
    EXPECT_EQ(run.designer.doc.undoSize.has_value(), keepsSize) << key;
    if (keepsSize) {
      EXPECT_EQ(*run.designer.doc.undoSize, (form::FormSize{60, 80})) << key;
    }
  }
  const std::vector<std::string> leaveIt = {
      "Alt-1", "Alt-F5", "Ins", "Del", "F9", "F10", "Alt-U", "Alt-G", "Alt-P", "F2",
      "F5",    "F6",     "F7",  "Ctrl-F3", "Ctrl-F10", "Home", "End", "PgDn", "Enter"};
  for (const std::string& key : leaveIt) {
    DesignerRun run("Down Alt-7 Up " + key);
    EXPECT_FALSE(run.designer.doc.modified) << key;
    // A blank here shows that the undo grid was never filled, although 153 stands in the form
    // itself.
    EXPECT_EQ(run.designer.doc.undo.cell(2, 1), ' ') << key;
  }
}

TEST(UndoCopy, TheNextEditingKeyForgetsARememberedSize) {
  // The designer is driven directly, without a key script, so that the line count can be changed
  // between two copies.
  testsupport::HeadlessMachine hm;
  teb::Designer d({}, RunOptions::missingListProgram());
  d.doc.text.assignRow(3, "three");
  d.saveUndoCopy(true);
  EXPECT_EQ(d.doc.undoSize, (form::FormSize{60, 80}));
  EXPECT_EQ(d.doc.undo.trimmedRow(3), "three");
  d.doc.lines = 2;
  d.doc.text.assignRow(3, "");
  d.saveUndoCopy(false);
  EXPECT_FALSE(d.doc.undoSize);
  EXPECT_EQ(d.doc.undo.trimmedRow(3), "three");  // only lines 1..lines are copied
  EXPECT_TRUE(d.doc.modified);
}

TEST(ListProgram, MissingShowsTheNoticeAndReturns) {
  DesignerRun run("F8");
  const platform::Frame& f = run.last();
  EXPECT_EQ(rowText(f, 9, 22, 56), "TAV.Exe not found on this drive/dir");
  EXPECT_EQ(rowText(f, 12, 22, 52), "Press any key to continue. . . ");
  DesignerRun back("Right F8 'x'");
  EXPECT_FALSE(back.ended);
  EXPECT_EQ(rowText(back.last(), 9, 22, 56), std::string(35, ' '));
  EXPECT_EQ(back.last().cursor.col, 2);
}

// The callbacks hold a pointer to this object, so it must outlive the run that uses them. Each
// start takes the next entry of results, and one start too many throws from at() instead of
// passing unnoticed.
struct StandIn {
  int starts = 0;
  std::vector<int> results;  // what each start returns; 0 = the list program took over
  teb::ListProgram program() {
    return teb::ListProgram{[] { return true; }, [this] {
                              const int r = results.at(static_cast<std::size_t>(starts));
                              ++starts;
                              return r;
                            }};
  }
};

TEST(ListProgram, YStartsItInPlaceOfTheDesigner) {
  StandIn tav{0, {0}};
  DesignerRun run("F8 'y'", RunOptions::withList(tav.program()));
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(tav.starts, 1);
  EXPECT_EQ(rowText(run.afterKey(1), 9, 22, 44), "Run TAV?  Are you sure?");
  // N returns to editing, while Esc, Enter and x leave the question open; in none of these cases
  // may the program be started.
  for (const std::string answer : {"'n'", "Esc", "Enter", "'x'"}) {
    StandIn again{0, {0}};
    DesignerRun no("F8 " + answer, RunOptions::withList(again.program()));
    EXPECT_FALSE(no.ended) << answer;
    EXPECT_EQ(again.starts, 0) << answer;
  }
}

TEST(ListProgram, AFailedStartGoesThroughTheTrap) {
  // The first start returns 70 and the trap shows that number on row 25. Pressing c tries the
  // start again without repeating the question; the second result, 0, ends the run.
  StandIn tav{0, {70, 0}};
  DesignerRun run("F8 'Y' 'c'", RunOptions::withList(tav.program()));
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(tav.starts, 2);
  EXPECT_EQ(run.afterKey(2).row(25),
            cells("│Error: 70 (Disk not ready).  Check it out.  Press: [C]ontinue or [Q]uit TEB", 80));
}

TEST(InternalError, AFaultReachesTheTrapAndEndsTheProgram) {
  // The program is reported as present, so F8 gets as far as the start, where the exception is
  // thrown. The key after 'Y' answers the error line, and the run ends with status 1 instead of 0.
  teb::ListProgram throwing{[] { return true; },
                            []() -> int { throw std::runtime_error("broken"); }};
  DesignerRun run("F8 'Y' 'x'", RunOptions::withList(throwing));
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.frames().back().row(25),
            cells("│ Error 51.  Can't continue.  Press any key to Exit to DOS", 80));
}

}  // namespace
}  // namespace tebtest
