// Auto-edit fields: the markers Alt-A writes, the field table's scan rules, the date merge for
// a fixed clock, and the pure steps of the fill-out (view, clearing, filling, PgDn).
#include <gtest/gtest.h>

#include <string>

#include "lib/form/auto_fields.h"

namespace form {
namespace {

const char kDot = static_cast<char>(250);

std::string dots(int n) { return std::string(static_cast<std::size_t>(n), kDot); }

TEST(AutoFields, AFieldOfSixCellsIsFoundAsOneNumericFieldOfLengthSix) {
  const std::string cells = fieldMarkers('N', 6);
  EXPECT_EQ(cells, kDot + std::string("N") + dots(4));
  FormGrid text;
  text.replace(3, 10, cells);
  const std::vector<AutoField> fields = findFields(text, 60);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0], (AutoField{3, 10, 6, true}));
  EXPECT_EQ(fields[0].position(), 3 * 256 + 10);
}

TEST(AutoFields, DefiningNeedsRoomAndASecondCursorRightOfTheCursor) {
  EXPECT_TRUE(fieldMayStartAt(198));
  EXPECT_FALSE(fieldMayStartAt(199));
  EXPECT_FALSE(fieldMayStartAt(200));
  EXPECT_EQ(markedFieldWidth(5, 10, 5, 15), 6);
  EXPECT_EQ(markedFieldWidth(5, 10, 9, 11), 2);  // a lower line still marks the cursor's line
  EXPECT_EQ(markedFieldWidth(5, 10, 5, 10), std::nullopt);
  EXPECT_EQ(markedFieldWidth(5, 10, 4, 15), std::nullopt);
}

TEST(AutoFields, ScanRulesOfALine) {
  FormGrid text;
  // Column 1: a text field of 4; column 8: 250 and "x" then two 250s (a text field of 4);
  // column 20: a lone 250 before "N" (numeric, length 2); column 199: 250 and "N" at 200 (no
  // room for a numeric field: text).
  text.replace(1, 1, kDot + std::string("T") + dots(2) + "ab");
  text.replace(1, 8, kDot + std::string("x") + dots(2));
  text.replace(1, 20, kDot + std::string("N"));
  text.replace(1, 199, kDot + std::string("N"));
  text.replace(2, 5, dots(3));  // 250, 250 as its letter, then one 250: length 3
  const std::vector<AutoField> fields = findFields(text, 2);
  const std::vector<AutoField> expected = {
      {1, 1, 4, false}, {1, 8, 4, false}, {1, 20, 2, true}, {1, 199, 2, false}, {2, 5, 3, false}};
  EXPECT_EQ(fields, expected);
  EXPECT_TRUE(findFields(text, 0).empty());
}

TEST(AutoFields, TheTableStopsAt250Fields) {
  FormGrid text;
  for (int line = 1; line <= 4; ++line) {  // 66 fields of 2 cells and a gap on each line
    for (int c = 1; c <= 198; c += 3) text.replace(line, c, fieldMarkers('T', 2));
  }
  const std::vector<AutoField> fields = findFields(text, 4);
  ASSERT_EQ(fields.size(), 250u);
  EXPECT_EQ(fields.back(), (AutoField{4, 1 + 51 * 3, 2, false}));
}

TEST(AutoFields, DateTextForAFixedClock) {
  EXPECT_EQ(dateText(platform::DateTime{1989, 3, 7}), "March 7, 1989");
  EXPECT_EQ(dateText(platform::DateTime{2024, 12, 25}), "December 25, 2024");
  EXPECT_EQ(dateText(platform::FixedClock(platform::DateTime{2001, 1, 1})), "January 1, 2001");
}

TEST(AutoFields, TheDateOverwritesAFieldCloseBehindTheMarker) {
  FormGrid text;
  // "&date" in small letters at column 3, a field at 9 (inside the 13 cells of the date) and
  // one at 20.
  text.assignRow(1, "  &date" + std::string(1, ' ') + fieldMarkers('T', 4) + "      " +
                        fieldMarkers('N', 3));
  text.assignRow(2, "&DATE and &DATE");
  const std::vector<AutoField> fields = buildFieldTable(text, 2, "March 7, 1989");
  EXPECT_EQ(text.trimmedRow(1).substr(0, 15), "  March 7, 1989");
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0], (AutoField{1, 19, 3, true}));
  EXPECT_EQ(text.trimmedRow(2), "March 7, 1989TE");  // the first marker only, cell for cell
}

TEST(AutoFields, TheViewKeepsTheEditedCellsOnScreen) {
  EXPECT_EQ(fieldViewLeft(AutoField{1, 5, 100}, 1), 5);     // 80 of 100 cells from column 5
  EXPECT_EQ(fieldViewLeft(AutoField{1, 150, 60}, 1), 121);  // never past column 200
  EXPECT_EQ(fieldViewLeft(AutoField{1, 75, 10}, 1), 6);
  EXPECT_EQ(fieldViewLeft(AutoField{1, 30, 10}, 40), 1);    // left of the view
  EXPECT_EQ(fieldViewLeft(AutoField{1, 30, 10}, 20), 20);   // on screen: the view stays
}

TEST(AutoFields, ClearingTheMarkersBeforeTheEdit) {
  FormGrid text;
  text.replace(1, 1, fieldMarkers('N', 3) + "T" + "z");  // a "T" just after: blanked too
  clearFieldMarkers(text, AutoField{1, 1, 3, true});
  EXPECT_EQ(text.trimmedRow(1), "    z");

  text.replace(2, 197, fieldMarkers('T', 4));  // 197-200: column 200 is not cleared
  clearFieldMarkers(text, AutoField{2, 197, 4, false});
  EXPECT_EQ(text.row(2).substr(196), std::string("   ") + kDot);

  text.replace(3, 1, kDot + std::string("NN") + kDot);  // "N" counts only in the first cell
  clearFieldMarkers(text, AutoField{3, 1, 4, true});
  EXPECT_EQ(text.trimmedRow(3), "  N");
}

TEST(AutoFields, AFieldOf100CellsIsFilledThrough80OfThem) {
  FormGrid text;
  text.replace(4, 5, fieldMarkers('T', 100));
  const AutoField field = findFields(text, 10).at(0);
  ASSERT_EQ(field.width(), 80);
  clearFieldMarkers(text, field);
  EXPECT_EQ(fieldText(text, field), "");
  fillField(text, field, "Smith & Sons");
  EXPECT_EQ(fieldText(text, field), "Smith & Sons");
  EXPECT_EQ(text.row(4).substr(4, 80), "Smith & Sons" + std::string(68, ' '));
  EXPECT_EQ(text.row(4).substr(84, 20), dots(20));  // cells 85-104 keep their markers
  fillField(text, AutoField{5, 1, 3, false}, "toolong");
  EXPECT_EQ(text.trimmedRow(5), "too");
}

TEST(AutoFields, PgDnGoesToTheFirstFieldOfALaterLine) {
  const std::vector<AutoField> fields = {
      {1, 1, 4}, {1, 10, 4}, {1, 20, 4}, {3, 1, 4}, {3, 9, 4}};
  EXPECT_EQ(fieldBelow(fields, 0), 3u);
  EXPECT_EQ(fieldBelow(fields, 1), 3u);
  EXPECT_EQ(fieldBelow(fields, 3), 4u);  // none below: the next one
  EXPECT_EQ(fieldBelow(fields, 4), 5u);  // the end
}

}  // namespace
}  // namespace form
