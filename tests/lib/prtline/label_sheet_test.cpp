// The label sheets: the named ones and the measured ones as text gives them, the text that is
// refused and why, where each label lies, the sheets a run takes, the form that does not fit.
#include "lib/prtline/label_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace prtline {
namespace {

struct Measures {
  int columns, rows;
  double width, height, pitchX, pitchY, left, top;  // in the text's unit
  const char* paper;
};

TEST(LabelSheet, NamedAndMeasuredSheetsGiveTheirGridOnTheirPaper) {
  struct Case {
    const char* text;
    const char* paper;  // the printer's paper, for a measured sheet
    bool mm;
    Measures m;
  };
  const std::vector<Case> cases = {
      {"letter-3x10", "a4", false, {3, 10, 2.625, 1, 2.75, 1, 0.1875, 0.5, "letter"}},
      {" LETTER-2x5 ", "a4", false, {2, 5, 4, 2, 4.1875, 2, 0.15625, 0.5, "letter"}},
      {"letter-2x10", "letter", false, {2, 10, 4, 1, 4.1875, 1, 0.15625, 0.5, "letter"}},
      {"a4-3x7", "letter", true, {3, 7, 63.5, 38.1, 66.04, 38.1, 7.2, 15.15, "a4"}},
      {"a4-3x8", "letter", true, {3, 8, 70, 36, 70, 36, 0, 4.5, "a4"}},
      {"3x10:2.625x1@2.75x1+0.1875,0.5", "letter", false,
       {3, 10, 2.625, 1, 2.75, 1, 0.1875, 0.5, "letter"}},
      {"3x7:63.5x38.1+7.2,15.15mm", "a4", true, {3, 7, 63.5, 38.1, 63.5, 38.1, 7.2, 15.15, "a4"}},
      // No offset: the grid centred on the paper; no pitch: the labels touch.
      {"2x4:4x2", "letter", false, {2, 4, 4, 2, 4, 2, 0.25, 1.5, "letter"}},
      {"3X8:70x36MM", "a4", true, {3, 8, 70, 36, 70, 36, 0, 4.5, "a4"}},
      {"1x1:8.5x11", "unknown", false, {1, 1, 8.5, 11, 8.5, 11, 0, 0, "letter"}},
      {"2x2:1x1@2x2", "a4", false,
       {2, 2, 1, 1, 2, 2, (2480 / 300.0 - 3) / 2, (3508 / 300.0 - 3) / 2, "a4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    const std::optional<LabelSheet> s = parseLabelSheet(c.text, c.paper, why);
    ASSERT_TRUE(s) << why;
    const double unit = c.mm ? kDotsPerMm : kDotsPerInch;
    EXPECT_EQ(s->columns, c.m.columns);
    EXPECT_EQ(s->rows, c.m.rows);
    EXPECT_EQ(s->millimetres, c.mm);
    EXPECT_STREQ(s->paper.name, c.m.paper);
    const double got[] = {s->width, s->height, s->pitchX, s->pitchY, s->left, s->top};
    const double want[] = {c.m.width, c.m.height, c.m.pitchX, c.m.pitchY, c.m.left, c.m.top};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i] * unit, 0.5) << "measure " << i;
  }
}

TEST(LabelSheet, EveryNamedSheetFitsItsPaper) {
  for (const NamedSheet& n : labelSheets()) {
    std::string why;
    const std::optional<LabelSheet> s = parseLabelSheet(n.name, "letter", why);
    ASSERT_TRUE(s) << n.name << ": " << why;
    EXPECT_EQ(labelPlace(*s, s->perSheet() - 1).sheet, 0) << n.name;
    EXPECT_LE(s->left + (s->columns - 1) * s->pitchX + s->width, s->paper.width + 0.5) << n.name;
    EXPECT_LE(s->top + (s->rows - 1) * s->pitchY + s->height, s->paper.height + 0.5) << n.name;
  }
}

TEST(LabelSheet, BadTextIsRefusedWithTheReason) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"letter-3x11", "unknown sheet \"letter-3x11\""},
      {"", "unknown sheet \"\""},
      {"3x10", "unknown sheet"},
      {"3x10:", "is neither a sheet"},
      {"3:2x1", "is neither a sheet"},
      {"ax10:2x1", "is neither a sheet"},
      {"3x10:2x", "is neither a sheet"},
      {"3x10:-2x1", "is neither a sheet"},
      {"3x10:2x1@", "is neither a sheet"},
      {"3x10:2x1+0.5", "is neither a sheet"},
      {"3x10:2x1+0.5,0.5@2x1", "is neither a sheet"},
      {"3x10:2x1.2.3", "is neither a sheet"},
      {"3x10:2x1 inch", "is neither a sheet"},
      {"0x10:2x1", "1 to 99 labels across and down, not 0 x 10"},
      {"3x100:2x0.1", "1 to 99 labels across and down"},
      {"3x10:2x0", "has no room"},
      {"3x10:2x0.1", "a label 0.1 in high is smaller than one line (0.167 in)"},
      {"3x10:60x4mm", "a label 4 mm high is smaller than one line (4.233 mm)"},
      {"3x10:0.05x1", "narrower than one character"},
      {"3x10:2.625x1@2.5x1", "the pitch 2.5 x 1 in is smaller than the label, 2.625 x 1 in"},
      {"3x10:3x1", "the labels take 9 x 10 in from -0.25 x 0.5 in and do not fit on letter paper, 8.5 x 11 in"},
      {"3x10:2.625x1@2.75x1+0.5,0.5", "do not fit on letter paper"},
      {"1x1:8.5x11.5", "do not fit"},
  };
  for (const auto& [text, reason] : cases) {
    std::string why;
    EXPECT_FALSE(parseLabelSheet(text, "letter", why)) << text;
    EXPECT_NE(why.find(reason), std::string::npos) << text << ": " << why;
  }
}

TEST(LabelSheet, LabelsGoAcrossThenDownThenOnTheNextSheet) {
  std::string why;
  const LabelSheet s = *parseLabelSheet("letter-3x10", "letter", why);
  struct Case {
    int n;
    LabelPlace place;
  };
  // 0.1875 in is 56.25 dots, the pitch 825 across and 300 down, the top 150.
  const std::vector<Case> cases = {
      {0, {0, 0, 0, 56, 150}},    {1, {0, 1, 0, 881, 150}},  {2, {0, 2, 0, 1706, 150}},
      {3, {0, 0, 1, 56, 450}},    {28, {0, 1, 9, 881, 2850}}, {29, {0, 2, 9, 1706, 2850}},
      {30, {1, 0, 0, 56, 150}},   {61, {2, 1, 0, 881, 150}},
  };
  for (const Case& c : cases) {
    const LabelPlace p = labelPlace(s, c.n);
    EXPECT_EQ((std::vector<int>{p.sheet, p.column, p.row, p.x, p.y}),
              (std::vector<int>{c.place.sheet, c.place.column, c.place.row, c.place.x, c.place.y}))
        << c.n;
  }
  EXPECT_EQ(sheetsFor(s, 0, 1), 0);
  EXPECT_EQ(sheetsFor(s, 30, 1), 1);
  EXPECT_EQ(sheetsFor(s, 31, 1), 2);
  EXPECT_EQ(sheetsFor(s, 2, 29), 1);
  EXPECT_EQ(sheetsFor(s, 3, 29), 2);
}

TEST(LabelSheet, AFormLargerThanItsLabelGetsBothSizes) {
  std::string why;
  const LabelSheet letter = *parseLabelSheet("letter-3x10", "letter", why);
  EXPECT_EQ(formMisfit(letter, 6, 26), "") << "6 lines of 26 columns fill the label";
  EXPECT_EQ(formMisfit(letter, 7, 20),
            "the form is 2 x 1.167 in (20 columns, 7 lines); a label is 2.625 x 1 in");
  EXPECT_NE(formMisfit(letter, 1, 27), "");
  const LabelSheet a4 = *parseLabelSheet("a4-3x7", "letter", why);
  EXPECT_EQ(formMisfit(a4, 9, 25), "");
  EXPECT_EQ(formMisfit(a4, 10, 25),
            "the form is 63.5 x 42.333 mm (25 columns, 10 lines); a label is 63.5 x 38.1 mm");
}

}  // namespace
}  // namespace prtline
