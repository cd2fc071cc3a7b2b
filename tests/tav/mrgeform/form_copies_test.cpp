// The form prepared once for a print of many names: every copy it makes, name after name, is
// the copy mergedForm() makes for that name alone (recalculated as a print recalculates it),
// and the lines it calls fixed are the file's in every copy.
#include "tav/mrgeform/form_copies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lib/form/formula_calc.h"
#include "support/headless.h"

namespace {

const std::string kDots = "\xFA\xFA\xFA";  // field markers: 250

tav::NameFields name(const std::string& first, const std::string& last,
                     const std::string& company, const std::string& message) {
  tav::NameFields f;
  f[1] = first;
  f[2] = last;
  f[4] = company;
  f[5] = "12 Elm St";
  f[6] = "Boston";
  f[7] = "MA";
  f[8] = "02108";
  f[11] = message;
  return f;
}

form::Formula product(int resultLine, int firstLine) {
  form::Formula f;
  f.function = 'M';
  f.format = 'C';
  f.decimals = 2;
  f.resultLine = resultLine;
  f.resultLeft = 30;
  f.resultRight = 40;
  f.firstLine = firstLine;
  f.firstLeft = 10;
  f.firstRight = 14;
  f.secondLine = firstLine;
  f.secondLeft = 16;
  f.secondRight = 18;
  return f;
}

form::LoadedForm loaded(const std::vector<std::string>& rows, int lines,
                        const std::vector<form::Formula>& formulas = {}) {
  form::FormGrid text;
  for (std::size_t i = 0; i < rows.size(); ++i) text.assignRow(static_cast<int>(i) + 1, rows[i]);
  const std::string bytes = form::formFileBytes(text, lines, 80, formulas);
  return form::parseFormFile(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                             form::FormReader::ListProgram);
}

void expectSame(const tav::ListForm& a, const tav::ListForm& b) {
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.columns, b.columns);
  EXPECT_EQ(a.formulas, b.formulas);
  EXPECT_EQ(a.fields, b.fields);
  EXPECT_EQ(a.markerLines, b.markerLines);
  EXPECT_EQ(a.cuts, b.cuts);
  for (int line = 1; line <= form::kGridRows; ++line) {
    EXPECT_EQ(a.text.row(line), b.text.row(line)) << "line " << line;
    EXPECT_EQ(a.text.nameCells(line), b.text.nameCells(line)) << "line " << line;
  }
}

TEST(FormCopies, EachCopyIsTheMergedFormOfItsNameAlone) {
  testsupport::HeadlessMachine machine;
  tav::ListSettings list;
  list.PHONEMASK = tav::defaultPhoneMask();
  list.MAILMASK = tav::defaultMailMask();
  struct Form {
    const char* what;
    form::LoadedForm form;
  };
  const std::vector<Form> forms = {
      {"a letter",
       loaded({"          &DATE", "", "&NAME", "&company", "&STREET", "&CITY", "",
               "Dear &NAME, &MESSAGE", "Plain text that every copy shares."},
              12)},
      {"boxes, a field behind a marker, formulas into a blank line",
       loaded({"\xBA &COMPANY        \xBA", "\xBA\xFA&NAME" + kDots + "\xBA",
               "Qty      4.00 x  2.5", "", "Item     3.00 x  1.5"},
              8, {product(4, 3), product(7, 5), product(12, 1)})},
      {"no marker at all", loaded({"Only text", "\xC4\xC4\xC4\xC4"}, 2)},
  };
  // A long name cut to its room, then short ones, an empty one, a hidden "@" value, a
  // message that brings a marker of its own, and a first name in "N" behind a field.
  const std::vector<tav::NameFields> names = {
      name("Bartholomew", "Featherstonehaugh", "International Consolidated Widgets", "Hi"),
      name("Al", "Li", "", ""),
      name("", "", "", ""),
      name("@hidden", "X", "@", "Today is &DATE"),
      name("Nora", "Jones", "Acme", "&CITY"),
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.what);
    ASSERT_TRUE(f.form.loaded()) << f.form.refused;
    tav::FormCopies copies(f.form);
    const std::vector<bool> fixed = copies.fixedLines();
    for (const bool recalculated : {false, true}) {
      for (std::size_t n = 0; n < names.size(); ++n) {
        SCOPED_TRACE("name " + std::to_string(n) + (recalculated ? ", recalculated" : ""));
        const tav::MergeValues values = tav::mergeValues(names[n], list, machine.clock());
        tav::ListForm& copy = copies.forName(values);
        tav::ListForm alone = tav::mergedForm(f.form, values);
        if (recalculated) {
          EXPECT_EQ(form::recalculate(copy.text, copy.lines, copy.formulas),
                    form::recalculate(alone.text, alone.lines, alone.formulas));
        }
        expectSame(copy, alone);
        ASSERT_EQ(fixed.size(), static_cast<std::size_t>(copy.lines) + 1);
        for (int line = 1; line <= copy.lines; ++line) {
          if (!fixed[static_cast<std::size_t>(line)]) continue;
          const std::size_t i = static_cast<std::size_t>(line - 1);
          std::string file = i < f.form.rows.size() ? f.form.rows[i] : "";
          file.resize(form::kGridColumns, ' ');
          EXPECT_EQ(copy.text.row(line), file) << "fixed line " << line;
        }
      }
    }
  }
  // Only the lines without a marker or a result are fixed.
  EXPECT_EQ(tav::FormCopies(forms[1].form).fixedLines(),
            (std::vector<bool>{false, false, false, true, false, true, true, false, true}));
  // A form the file refused gives blank copies, as mergedForm does.
  form::LoadedForm refused;
  refused.refused = "damaged";
  tav::FormCopies blank(refused);
  const tav::MergeValues values = tav::mergeValues(names[0], list, machine.clock());
  expectSame(blank.forName(values), tav::mergedForm(refused, values));
}

}  // namespace
