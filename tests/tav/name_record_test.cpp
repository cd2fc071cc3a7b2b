// Name records: READNAME with its zero-byte stripping, writing a record, keys and FMTZIP.
#include <gtest/gtest.h>

#include "list_fixture.h"
#include "support/headless.h"

namespace tav {
namespace {

using testing::ListOnDisk;

// Checks name records from both sides: fields laid into a 400-byte record and read back, index
// keys made from text, and a zip laid into a mask. The record tests go through a ListFile opened
// with default ListSettings, while the key and zip tests call the conversion functions directly.
// The write test closes the file before it looks at the raw bytes, then opens it again to read the
// same record through READNAME.
const char kDot = static_cast<char>(250);

class NameRecordTest : public ListOnDisk {};

TEST_F(NameRecordTest, WrittenNameReadsBackWithoutPadding) {
  ListSettings s;
  ListFile f;
  f.open(s);
  NameFields n = name("Jo A.", "Smith", "Acme Tools", "123456789", "vip");
  n[1] = "Bartholomew-Maximilian X.";  // 25 characters: cut to 20
  n[7] = "IL";
  n[13] = "Dear Jo";
  n[20] = "not a field";
  writeName(f, n, 9);
  f.close();
  const std::string bytes = readFile("Contacts.Dat");
  // Nine records of 400 bytes make 3600; record numbers start at 1, so record 9 begins at offset 8
  // * 400 = 3200.
  ASSERT_EQ(bytes.size(), 9u * 400);
  const std::string rec = bytes.substr(8 * 400);
  EXPECT_EQ(rec.substr(0, 20), "Bartholomew-Maximili");
  EXPECT_EQ(rec.substr(20, 22), "Smith" + std::string(17, ' '));
  EXPECT_EQ(rec.substr(208, 2), "IL");
  EXPECT_EQ(rec.substr(210, 13), "123456789    ");
  EXPECT_EQ(rec.substr(236, 8), "vip     ");
  EXPECT_EQ(rec.substr(316, 19), "Dear Jo" + std::string(12, ' '));
  // Field 13 ends at 316 + 19 = 335. Blanks from there to byte 399 show that the text in n[20] did
  // not reach the record.
  EXPECT_EQ(rec.substr(335), std::string(65, ' '));

  f.open(s);
  NameFields got;
  got[20] = "left over";
  int record = 9;
  READNAME(f, got, record);
  EXPECT_EQ(got[1], "Bartholomew-Maximili");
  EXPECT_EQ(got[2], "Smith");
  EXPECT_EQ(got[3], "");
  EXPECT_EQ(got[8], "123456789");
  EXPECT_EQ(got[13], "Dear Jo");
  EXPECT_EQ(got[20], "") << "READNAME clears the whole name first";
}

TEST_F(NameRecordTest, ReadNameRaisesTheRecordToSevenAndDropsZeroBytes) {
  ListSettings s;
  ListFile f;
  f.open(s);
  NameRecord r;
  r.fill(' ');
  std::fill_n(r.begin(), 20, 0);                   // first name never written
  // The explicit length 6 keeps the embedded zero byte; built from the pointer alone, the string
  // would end at "Sm".
  const std::string last = std::string("Sm\0ith", 6);
  std::copy(last.begin(), last.end(), r.begin() + 20);
  r[168] = 'X';
  r[169] = 7;                                      // a control character stays
  f.writeRecord(7, r);

  NameFields n;
  int record = 3;
  READNAME(f, n, record);
  EXPECT_EQ(record, 7);
  EXPECT_EQ(n[1], "");
  EXPECT_EQ(n[2], "Smith");
  EXPECT_EQ(n[6], "X\x07");

  record = 500;  // beyond the end of the file: every field empty
  READNAME(f, n, record);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(n[i], "") << i;
}

TEST(IndexKey, UpperCaseWithoutTrailingBlanks) {
  EXPECT_EQ(indexKeyText("Smith  "), "SMITH");
  EXPECT_EQ(indexKeyText("o'Brien-van der Berg"), "O'BRIEN-VAN DER BERG");
  EXPECT_EQ(indexKeyText("  lead"), "  LEAD");
  EXPECT_EQ(indexKeyText("\x81mlaut"), "\x81MLAUT") << "only a-z change";
  EXPECT_EQ(indexKeyText(""), "");
}

TEST(FmtZip, LaysTheZipIntoTheMailMask) {
  testsupport::HeadlessMachine hm;  // the mask routine reports a bad mask on the screen
  const std::string us = std::string(5, kDot) + "-" + std::string(4, kDot);
  struct Case {
    std::string mask;
    std::string zip;
    std::string shown;
  };
  const Case cases[] = {
      {us, "12345", "12345"},
      {us, "123456789", "12345-6789"},
      {us, "123456", "12345-6"},
      {us, "1234", "1234 "},  // the dash goes after the trim, the blank before it stays
      {us, "", ""},
      {us, "12345  ", "12345"},
      {"|||-|||", "123456", "123-456"},
      {"|||-|||", "12", "12 "},
      {std::string(11, kDot), "SW1A 1AA", "SW1A 1AA"},
      {"-" + std::string(4, kDot), "", ""},
      {"no input", "4711", "4711"},
  };
  for (const Case& c : cases) {
    NameFields n;
    n[8] = c.zip;
    n[6] = "";  // the city does not matter
    // The old text must be gone even for an empty zip, so FMTZIP has to replace the result, not
    // add to it.
    std::string shown = "old";
    FMTZIP(n, c.mask, shown);
    EXPECT_EQ(shown, c.shown) << c.mask << " / " << c.zip;
  }
}

}  // namespace
}  // namespace tav
