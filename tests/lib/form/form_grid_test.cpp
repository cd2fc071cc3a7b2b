// The form grid: rows stay 200 cells wide whatever is written, trimmed rows, the cell shifts
// of Ins and Del, and copies between the form and its undo copy.
#include <gtest/gtest.h>

#include "lib/form/form_grid.h"

namespace form {
namespace {

TEST(FormGrid, StartsBlankWith102RowsOf200Cells) {
  const FormGrid g;
  for (int line : {1, 100, 101, 102}) EXPECT_EQ(g.row(line), std::string(200, ' ')) << line;
  EXPECT_EQ(g.trimmedRow(1), "");
}

TEST(FormGrid, AssignedRowsArePaddedOrCutTo200) {
  FormGrid g;
  std::string long250(250, 'x');
  // Index 199 is column 200, the last cell a row keeps, so finding the L there shows the cut falls
  // right after it.
  long250[199] = 'L';
  g.assignRow(3, long250);
  EXPECT_EQ(g.row(3).size(), 200u);
  EXPECT_EQ(g.cell(3, 200), 'L');
  g.assignRow(4, "abc");
  EXPECT_EQ(g.row(4), "abc" + std::string(197, ' '));
  // Row 3 still holds the cut text, so an empty string has to blank all 200 cells rather than
  // leave old ones standing.
  g.assignRow(3, "");
  EXPECT_EQ(g.row(3), std::string(200, ' '));
}

TEST(FormGrid, ReplaceWritesCellForCellAndIsCutAtColumn200) {
  FormGrid g;
  g.assignRow(1, "0123456789");
  g.replace(1, 3, "ab");
  EXPECT_EQ(g.trimmedRow(1), "01ab456789");
  // From column 198 only three cells remain: W, X and Y land in 198 to 200 and Z is dropped.
  g.replace(1, 198, "WXYZ");
  EXPECT_EQ(g.row(1).size(), 200u);
  EXPECT_EQ(g.row(1).substr(197), "WXY");
}

TEST(FormGrid, TrimmedRowKeepsLeadingAndInnerBlanks) {
  FormGrid g;
  g.replace(2, 5, "a  b");
  EXPECT_EQ(g.trimmedRow(2), "    a  b");
}

TEST(FormGrid, InsertAndDeleteShiftTheRestOfTheRow) {
  FormGrid g;
  g.replace(1, 1, "abc");
  g.setCell(1, 200, 'Z');
  g.insertBlank(1, 2);
  EXPECT_EQ(g.trimmedRow(1), "a bc");
  EXPECT_EQ(g.cell(1, 200), ' ');  // column 200's character is lost
  EXPECT_EQ(g.row(1).size(), 200u);
  g.setCell(1, 200, 'Z');
  // The row is "a bc" here. Taking out the a brings the blank of cell 2 into cell 1, moves Z from
  // 200 to 199 and fills column 200 with a blank.
  g.deleteCell(1, 1);
  EXPECT_EQ(g.cell(1, 1), ' ');
  EXPECT_EQ(g.cell(1, 199), 'Z');
  EXPECT_EQ(g.cell(1, 200), ' ');
  EXPECT_EQ(g.row(1).size(), 200u);
}

TEST(FormGrid, OutsideTheGridReadsBlankAndIsNeverWritten) {
  FormGrid g;
  // 103 and 201 are one step past the last line and column. The loop over all rows at the end
  // would catch a write that was moved to the nearest valid cell instead of dropped.
  for (auto [line, col] : {std::pair{0, 1}, {103, 1}, {1, 0}, {1, 201}, {-5, -5}}) {
    g.setCell(line, col, 'x');
    g.replace(line, col, "xyz");
    g.insertBlank(line, col);
    g.deleteCell(line, col);
    EXPECT_EQ(g.cell(line, col), ' ');
  }
  g.assignRow(0, "x");
  g.assignRow(103, "x");
  EXPECT_EQ(g.row(0), std::string(200, ' '));
  EXPECT_TRUE(g.rowsFrom(103).empty());
  for (int line = 1; line <= kGridRows; ++line) EXPECT_EQ(g.trimmedRow(line), "") << line;
}

TEST(FormGrid, CopyLinesCopiesOnlyTheFormsLines) {
  FormGrid form, undo;
  form.assignRow(1, "one");
  form.assignRow(2, "two");
  form.assignRow(3, "three");
  undo.copyLines(form, 2);
  EXPECT_EQ(undo.trimmedRow(1), "one");
  EXPECT_EQ(undo.trimmedRow(2), "two");
  EXPECT_EQ(undo.trimmedRow(3), "");
  EXPECT_EQ(form.rowsFrom(2).size(), 101u);
  EXPECT_EQ(form.rowsFrom(2)[0].substr(0, 3), "two");
  form.clear();
  EXPECT_EQ(form.trimmedRow(3), "");
}

}  // namespace
}  // namespace form
