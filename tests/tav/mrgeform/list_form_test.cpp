// The list program's copy of a form for one name: merged lines, then the fields found.
#include "tav/mrgeform/list_form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(ListForm, MergesTheLinesBeforeTheFieldsAreFound) {
  testsupport::HeadlessMachine machine;
  tav::NameFields name;
  name[1] = "Amanda";
  name[2] = "Jones";
  tav::ListSettings list;
  list.PHONEMASK = tav::defaultPhoneMask();
  list.MAILMASK = tav::defaultMailMask();
  const tav::MergeValues values = tav::mergeValues(name, list, machine.clock());

  const std::string field = "\xFAN\xFA\xFA";  // a numeric field of 4 cells
  const std::string file = "To: &NAME" + field + "\r\n" + "Date: &date\r\n" + "\r\n" +
                           std::string(90, '-') + "\r\n";
  const tav::ListForm f =
      tav::mergedForm(form::parseFormFile(bytesOf(file), form::FormReader::ListProgram), values);

  EXPECT_EQ(f.lines, 4);
  EXPECT_EQ(f.columns, 90);  // no header: the longest line
  // The name stops at the field, which stays and is found in its place.
  EXPECT_EQ(f.text.trimmedRow(1), "To: Amand" + field);
  EXPECT_EQ(f.text.trimmedRow(2), "Date: December 31, 1989");
  ASSERT_EQ(f.fields.size(), 1u);
  EXPECT_EQ(f.fields[0], (form::AutoField{1, 10, 4, true}));

  form::LoadedForm refused;
  refused.refused = std::string(form::kHeaderCutShort);
  const tav::ListForm blank = tav::mergedForm(refused, values);
  EXPECT_EQ(blank.lines, 0);
  EXPECT_TRUE(blank.fields.empty());
}

}  // namespace
