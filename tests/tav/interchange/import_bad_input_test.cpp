// Bad input to the import: a byte-order mark each kind of which the bytes contradict, also
// past the decoder's first window; an honorific too long to make a salutation of, in each
// format. The list already there is left byte for byte as it was when the file is refused;
// a name whose salutation cannot be made is imported without one and told.
#include <gtest/gtest.h>


#include "../list_fixture.h"
#include "../names_on_disk.h"
#include "import_run.h"
#include "tav/interchange/contact_name.h"
#include "tav/interchange/csv_names.h"
#include "tav/interchange/text_decoder.h"
#include "tav/interchange/vcard_names.h"

namespace tav {
namespace {

using Outcome = tavtest::ImportOutcome;
// Callers pass just what follows --import; runImport puts that option and the program name in
// front.
const auto import = tavtest::runImport;

// Turns ASCII text into marked UTF-16 by giving each character a zero high byte: "A" becomes 41 00
// little-endian and 00 41 big-endian. The braces matter, since std::string(c, '\0') would mean c
// copies of a zero byte.
std::string utf16(const std::string& ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return out;
}

class ImportBadInput : public testing::ListOnDisk {};

TEST_F(ImportBadInput, AByteOrderMarkTheBytesContradictIsRefusedAndTheListKept) {
  makeList({name("Ann", "Smith", "Acme", "12345", "A1")});
  // Both files are snapshotted before the first refusal, so a change made by one of the cases
  // below shows up in that case.
  const std::string data = readFile("Contacts.Dat"), index = readFile("CONTACTS.IDX");
  // Past the first window: the mark is trusted at first, the bytes refuse it later.
  const std::string far(interchange::TextDecoder::kWindow + 100, 'a');
  // The unit D800 is a high surrogate, and an "A" follows where a low surrogate must stand. The
  // lengths 12 and 6 are given because the text holds zero bytes, which would end a plain literal
  // early; "\xD8" and "A" are split because A is a hex digit.
  const std::string unpairedLe = std::string("\xFF\xFE" "L\0a\0s\0t\0\n\0", 12) + std::string("\x00\xD8" "A\0\n\0", 6);
  const std::string unpairedBe = std::string("\xFE\xFF\0L\0a\0s\0t\0\n", 12) + std::string("\xD8\x00\0A\0\n", 6);
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  // FC cannot occur in UTF-8, which makes the Latin-1 rows wrong under their mark. The ASCII text
  // after the UTF-16 marks is 39 bytes long, so it cannot be whole two-byte units; the last case
  // adds one stray byte to 22 sound ones.
  const Case cases[] = {
      {"UTF-8 mark, Latin-1 bytes", "\xEF\xBB\xBFLast\nM\xFCller\n",
       "not UTF-8, though the byte-order mark says it is"},
      {"UTF-8 mark, Latin-1 bytes past the window", "\xEF\xBB\xBFLast\n" + far + "\nM\xFCller\n",
       "not UTF-8, though the byte-order mark says it is"},
      {"UTF-16 LE mark before ASCII", "\xFF\xFELast,First\nSmith,Ann\nJones,Bob\nCole,Cy\n",
       "not UTF-16 (little-endian), though the byte-order mark says it is"},
      {"UTF-16 BE mark before ASCII", "\xFE\xFFLast,First\nSmith,Ann\nJones,Bob\nCole,Cy\n",
       "not UTF-16 (big-endian), though the byte-order mark says it is"},
      {"UTF-16 LE with an unpaired surrogate", unpairedLe,
       "not UTF-16 (little-endian), though the byte-order mark says it is"},
      {"UTF-16 BE with an unpaired surrogate", unpairedBe,
       "not UTF-16 (big-endian), though the byte-order mark says it is"},
      {"UTF-16 LE cut in the middle of a unit", utf16("Last\nSmith\n", false) + "A",
       "not UTF-16 (little-endian), though the byte-order mark says it is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("bom.csv", c.bytes);
    const Outcome o = import({"bom.csv"});
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    // With start position 0, rfind can match at the front alone, so this tests for a prefix.
    EXPECT_EQ(o.err.rfind("bom.csv", 0), 0u) << "the message names the file: " << o.err;
    EXPECT_EQ(readFile("Contacts.Dat"), data);
    EXPECT_EQ(readFile("CONTACTS.IDX"), index);
  }
  // The marks themselves, read right, still import.
  dir.write("le.csv", utf16("Last\nJones\n", false));
  dir.write("be.csv", utf16("Last\nCole\n", true));
  EXPECT_EQ(import({"le.csv"}).status, 0);
  EXPECT_EQ(import({"be.csv"}).status, 0);
  // Ann from makeList plus one name from le.csv and one from be.csv; the refused files added none.
  EXPECT_EQ(tavtest::namesOnDisk(dir), 3);
}

TEST_F(ImportBadInput, AnHonorificTooLongForASalutationLeavesItEmptyInEveryFormat) {
  // The salutation would be the honorific, a blank and the last name: 30 + 1 + 5 = 36 characters.
  const std::string honorific(30, 'h');
  struct Case {
    const char* file;
    std::string text;
  };
  // The honorific arrives as Outlook's Title, as Google's Name Prefix and as the fourth part of
  // the vCard's N.
  const Case cases[] = {
      {"outlook.csv", "Title,First Name,Last Name,Job Title\n" + honorific + ",Ann,Smith,Chemist\n"},
      {"prefix.csv", "Name Prefix,First Name,Last Name\n" + honorific + ",Ann,Smith\n"},
      {"card.vcf", "BEGIN:VCARD\nVERSION:3.0\nN:Smith;Ann;;" + honorific + ";\nEND:VCARD\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    dir.write(c.file, c.text);
    // A new list for each file, Ho, Hp or Hc by the file's first letter, so that the imported name
    // is in record 7, the first name record, each time.
    const std::string list = std::string("H") + c.file[0];
    const Outcome o = import({c.file, list});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("Salutation \"" + honorific + " Smith\" (made from the honorific) is longer "
                         "than the field: left empty"),
              std::string::npos) << o.err;
    const NameFields n = tavtest::storedName(dir, 7, list);
    EXPECT_EQ(n[13], "");
    EXPECT_EQ(n[2], "Smith");
    EXPECT_EQ(n[3], std::string(c.file) == "outlook.csv" ? "Chemist" : "")
        << "Outlook's Title is the honorific, never the title";
  }
}

TEST(ContactName, OnePersonReadsTheSameFromEveryFormat) {
  using namespace interchange;
  // The fax stands before the mobile number here and in the Google file, so taking the first phone
  // found would give 5550000 instead of 5185550100.
  const std::string outlookCsv =
      "Title,First Name,Middle Name,Last Name,Job Title,Company,Home Street,Home City,Home State,"
      "Home Postal Code,Business Fax,Mobile Phone,Home Phone\n"
      "Dr.,Ann,,Smith,Chemist,Acme,5 Elm St,Albany,New York,12207,5550000,5185550100,5185550199\n";
  const std::string googleCsv =
      "Name Prefix,Given Name,Family Name,Organization 1 - Name,Organization 1 - Title,"
      "Address 1 - Type,Address 1 - Street,Address 1 - City,Address 1 - Region,"
      "Address 1 - Postal Code,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value\n"
      "Dr.,Ann,Smith,Acme,Chemist,Home,5 Elm St,Albany,New York,12207,Home Fax,5550000,Mobile,"
      "5185550100\n";
  const std::string vcard =
      "BEGIN:VCARD\nVERSION:3.0\nN:Smith;Ann;;Dr.;\nORG:Acme\nTITLE:Chemist\n"
      "TEL;TYPE=HOME:5185550199\nTEL;TYPE=FAX:5550000\nTEL;TYPE=CELL:5185550100\n"
      "ADR;TYPE=HOME:;;5 Elm St;Albany;New York;12207;\nEND:VCARD\n";
  std::vector<SourceName> names;
  for (const std::string& csv : {outlookCsv, googleCsv}) {
    const CsvTable t = readCsv(csv);
    const ColumnChoice c = chooseColumns(t.header, {});
    ASSERT_EQ(c.refusal, "");
    names.push_back(csvNames(t, c).at(0));
  }
  const VcardFile f = readVcards(vcard);
  // An ASSERT, not an EXPECT, because the next line indexes cards[0].
  ASSERT_EQ(f.cards.size(), 1u);
  const Contact contact = vcardContact(f.cards[0], "");
  EXPECT_EQ(contact.phones.size(), 3u) << "every phone is in the contact, the fax too";
  names.push_back(contactName(contact));
  // Slot 0 is unused and fields 1 to 13 follow in list order. The three sources must agree on the
  // mobile number as the phone, on "New York" shortened to "NY", and on a salutation built from
  // honorific and last name.
  const std::array<std::string, kFieldCount + 1> want = {
      "", "Ann", "Smith", "Chemist", "Acme", "5 Elm St", "Albany", "NY", "12207", "5185550100",
      "", "", "", "Dr. Smith"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(names[i].fields, want);
  }
}

}  // namespace
}  // namespace tav
