// The import of files as other programs write them: encodings, number shapes, doubles, the
// per-contact choice of address, phone, title and salutation, and inputs that are streams.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../list_fixture.h"
#include "../names_on_disk.h"
#include "tav/commands/import_input.h"
#include "import_run.h"
#include "tav/commands/interchange_commands.h"

namespace tav {
namespace {

using Outcome = tavtest::CommandOutcome;
using tavtest::runImport;
// Takes the arguments by value so that a test can pass a braced list, and hands them on to the
// shared runner. The result's status and error text are what the tests judge by.
Outcome import(std::vector<std::string> args) { return runImport(std::move(args)); }

class ImportShapes : public testing::ListOnDisk {};

TEST_F(ImportShapes, EncodingsOfOtherPrograms) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string last;  // code page 437
    int status;
    const char* message;
  };
  // The length is given because the text holds zero bytes, at the first of which a plain literal
  // would end. It counts 2 bytes of byte-order mark, 10 for "Last\n" and 14 for "Müller\n", 26 in
  // all.
  const std::string le = std::string("\xFF\xFE" "L\0a\0s\0t\0\n\0M\0\xFC\0l\0l\0e\0r\0\n\0", 26);
  const std::string be = std::string("\xFE\xFF\0L\0a\0s\0t\0\n\0M\0\xFC\0l\0l\0e\0r\0\n", 26);
  // Byte 81 hex is ü in code page 437, the form in which the list stores it. The literal is broken
  // after \x92 because the B of Brien would otherwise be read as another hex digit. Cases with
  // status 2 leave the expected name empty, since nothing is stored for them.
  const Case cases[] = {
      {"Windows-1252 punctuation", "Last\nO\x92" "Brien \x93" "Jr\x94 \x96 \x80 \x85\n",
       "O'Brien \"Jr\" - EUR ...", 0, "not UTF-8: read as Windows-1252"},
      {"UTF-16 LE", le, "M\x81ller", 0, "1 names"},
      {"UTF-16 BE", be, "M\x81ller", 0, "1 names"},
      {"CR CR LF line ends", "Last\r\r\nM\xC3\xBCller\r\r\n", "M\x81ller", 0, "1 names"},
      {"a CJK name", "Last\n\xE7\x8E\x8B\n", "?", 0, "1 names with characters the list cannot hold"},
      {"mixed encodings", "Last\nM\xC3\xBCller\nM\xFCller\n", "", 2, "mixes encodings"},
      {"a BOM the bytes contradict", "\xEF\xBB\xBFLast\nM\xFCller\n", "", 2,
       "not UTF-8, though the byte-order mark says it is"},
      {"a UTF-16 BOM before ASCII", "\xFF\xFELast,First,City,Zip\nSmith,Ann,Springfield,62704\n",
       "", 2, "the byte-order mark says UTF-16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("in.csv", c.bytes);
    // The dry run comes first and serves every case: status and message are checked before any
    // list is made.
    const Outcome o = import({"--dry-run", "in.csv"});
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    if (c.status == 0) {
      // Only input that can be read goes on to a real import, into a list named as the second
      // operand. ASSERT stops here on failure, as there would be no record to look at below.
      ASSERT_EQ(import({"--duplicates", "add", "in.csv", "Enc"}).status, 0);
      // Record 7 is the first that holds a name, and field 2 is the last name.
      EXPECT_EQ(tavtest::storedName(dir, 7, "Enc")[2], c.last);
      // Both files must go, or the next case would add to this list and its name would no longer
      // be in record 7.
      std::filesystem::remove(dir.path() / "Enc.Dat");
      std::filesystem::remove(dir.path() / "ENC.IDX");
    }
  }
  // The dry runs named no list and so meant the default one, Contacts, which must still not exist.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Contacts.Dat"));
}

TEST_F(ImportShapes, PhonesAndZipsKeepTheirShape) {
  struct Case {
    std::string phone, zip;
    std::string storedPhone, storedZip;
    bool told;
  };
  // A leading country code 1, punctuation and an extension are dropped: "1-212-555-0100 ext. 12"
  // is stored as 2125550100. Only the forty nines lose digits of the number itself, cut to ten, so
  // only that row expects a message.
  const Case us[] = {
      {"317.555.0199", "62704", "3175550199", "62704", false},
      {"+1 312 555 0100", "62704-1234", "3125550100", "627041234", false},
      {"tel:+1-814-555-0177", "62704 1234", "8145550177", "627041234", false},
      {"1-212-555-0100 ext. 12", "", "2125550100", "", false},
      {"(217) 555/0100", "", "2175550100", "", false},
      {std::string(40, '9'), "", "9999999999", "", true},
  };
  std::string csv = "Last,Phone,Zip\n";
  for (std::size_t i = 0; i < std::size(us); ++i) {
    // The values are written without quotes, so none of the cases may hold a comma.
    csv += "N" + std::to_string(i) + "," + us[i].phone + "," + us[i].zip + "\n";
  }
  dir.write("us.csv", csv);
  const Outcome o = import({"--masks", "us", "us.csv"});
  ASSERT_EQ(o.status, 0) << o.err;
  for (std::size_t i = 0; i < std::size(us); ++i) {
    const NameFields n = tavtest::storedName(dir, static_cast<int>(7 + i));
    EXPECT_EQ(n[9], us[i].storedPhone) << us[i].phone;
    EXPECT_EQ(n[8], us[i].storedZip) << us[i].zip;
    EXPECT_EQ(o.err.find("line " + std::to_string(i + 2) + ": Phone") != std::string::npos, us[i].told)
        << o.err;
  }
  // Into a new list, international numbers give it plain masks and are kept whole.
  dir.write("intl.csv", "Last,Phone,Zip\nA,+49 89 1234567,80331\nB,+44 20 7946 0958,SW1A 1AA\n");
  const Outcome intl = import({"intl.csv", "World"});
  ASSERT_EQ(intl.status, 0) << intl.err;
  EXPECT_NE(intl.err.find("the new list's phone mask is plain"), std::string::npos) << intl.err;
  EXPECT_NE(intl.err.find("the new list's mail-code mask is plain"), std::string::npos) << intl.err;
  EXPECT_EQ(tavtest::storedName(dir, 7, "World")[9], "+49891234567");
  EXPECT_EQ(tavtest::storedName(dir, 8, "World")[8], "SW1A1AA");
  // The same file into an existing list with the US masks: told, the list's masks unchanged.
  const std::string header = readFile("Contacts.Dat").substr(0, 400);
  const Outcome into = import({"--masks", "plain", "intl.csv"});
  EXPECT_NE(into.err.find("\"+49 89 1234567\" does not fit the list's mask"), std::string::npos) << into.err;
  // Compares just the 26 bytes from offset 24, so a change elsewhere in the header would not fail
  // the test.
  EXPECT_EQ(readFile("Contacts.Dat").substr(24, 26), header.substr(24, 26));
}

TEST_F(ImportShapes, DoublesAreSkippedUpdatedOrAdded) {
  // The second row differs from the first in case, in spaces around the last name and in its empty
  // city, and still counts as the same name. One import thus finds a double among the rows it has
  // just added itself.
  dir.write("a.csv", "First,Last,Company,Street,City\nAnn,Smith,Acme,1 Main St,Springfield\n"
                     "ANN, smith ,ACME,1 main st,\n");
  Outcome o = import({"a.csv"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("1 already in the list skipped"), std::string::npos) << o.err;
  EXPECT_EQ(tavtest::namesOnDisk(dir), 1);
  o = import({"a.csv"});
  EXPECT_NE(o.err.find("2 already in the list skipped"), std::string::npos) << o.err;
  EXPECT_EQ(tavtest::namesOnDisk(dir), 1) << "the same file twice: the count unchanged";
  dir.write("b.csv", "First,Last,Company,Street,City\nAnn,Smith,Acme,1 Main St,Shelbyville\n");
  ASSERT_EQ(import({"--duplicates", "add", "b.csv"}).status, 0);
  EXPECT_EQ(tavtest::namesOnDisk(dir), 2);
  // With its city empty this row matches both stored names, Springfield and Shelbyville. The
  // update must then choose one, say so, and leave the other alone.
  dir.write("c.csv", "First,Last,Company,Street,City,Phone\nAnn,Smith,Acme,1 Main St,,2175550100\n");
  o = import({"--duplicates", "update", "c.csv"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("the same name as 2 names of the list"), std::string::npos) << o.err;
  EXPECT_EQ(tavtest::namesOnDisk(dir), 2);
  const NameFields first = tavtest::storedName(dir, 7), second = tavtest::storedName(dir, 8);
  EXPECT_EQ(first[9], "2175550100");
  EXPECT_EQ(first[6], "Springfield") << "an empty value replaces nothing";
  EXPECT_EQ(second[9], "") << "the other double is left as it was";
}

TEST_F(ImportShapes, EachContactItsOwnAddressPhoneTitleAndSalutation) {
  // The business address and phone are empty, so the home address and the mobile must be taken.
  // Title is the honorific, which goes into the salutation, while Job Title fills the title field.
  dir.write("outlook.csv",
            "Title,First Name,Last Name,Job Title,Company,Business Street,Business City,"
            "Home Street,Home City,Home State,Home Postal Code,Business Phone,Business Fax,Mobile Phone\n"
            "Dr.,Hans,M\xC3\xBCller,Engineer,,,,5 Elm St,Albany,New York,12207,,5550000000,5185550100\n");
  dir.write("google.csv",
            "Given Name,Family Name,Organization 1 - Title,Address 1 - Street,Address 2 - Street,"
            "Address 2 - City,Address 2 - Region,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,"
            "Phone 2 - Value\nAnn,Lee,Chemist,,9 Oak Ave,Chicago,Illinois,Work Fax,111,Home,3125550100\n");
  dir.write("card.vcf",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nowak;Ewa;;Prof.;\r\nTITLE:Dean\r\n"
            "ADR;TYPE=HOME:;Flat 2;;Boston;Massachusetts;02108;\r\nTEL;TYPE=FAX:1\r\n"
            "TEL;TYPE=CELL:617-555-0100\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:org\r\nFN:Acme Works\r\nN:Works;Acme;;;\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:4.0\r\nEMAIL:x@example.com\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Long;;;" + std::string(30, 'h') + ";\r\nEND:VCARD\r\n");
  // All three files go into the same list, so their order fixes the record numbers read below: 7
  // for Outlook, 8 for Google, and 9 onwards for the cards.
  for (const char* f : {"outlook.csv", "google.csv", "card.vcf"}) {
    const Outcome o = import({f});
    ASSERT_EQ(o.status, 0) << f << ": " << o.err;
    if (std::string(f) == "card.vcf") {
      // The card with only an e-mail address takes no record, so the fourth card lands in 11,
      // straight after the organization in 10.
      EXPECT_NE(o.err.find("1 without a name or company skipped"), std::string::npos) << o.err;
      EXPECT_NE(o.err.find("(made from the honorific) is longer than the field"), std::string::npos) << o.err;
    }
  }
  const NameFields outlook = tavtest::storedName(dir, 7), google = tavtest::storedName(dir, 8),
                   card = tavtest::storedName(dir, 9), org = tavtest::storedName(dir, 10),
                   longer = tavtest::storedName(dir, 11);
  EXPECT_EQ(outlook[3], "Engineer");
  EXPECT_EQ(outlook[13], "Dr. M\x81ller");
  EXPECT_EQ(outlook[5], "5 Elm St");
  EXPECT_EQ(outlook[7], "NY");
  EXPECT_EQ(outlook[9], "5185550100") << "the mobile, never the fax";
  EXPECT_EQ(google[3], "Chemist");
  EXPECT_EQ(google[13], "");
  EXPECT_EQ(google[5], "9 Oak Ave");
  EXPECT_EQ(google[7], "IL");
  EXPECT_EQ(google[9], "3125550100");
  EXPECT_EQ(card[3], "Dean");
  EXPECT_EQ(card[13], "Prof. Nowak");
  // The card's street part is empty, so the extended address stands in for it.
  EXPECT_EQ(card[5], "Flat 2");
  EXPECT_EQ(card[7], "MA");
  EXPECT_EQ(card[9], "6175550100");
  // For a card of kind org the formatted name becomes the company, and the last name stays empty
  // although the card has an N line.
  EXPECT_EQ(org[4], "Acme Works");
  EXPECT_EQ(org[2], "");
  // Thirty letters of honorific plus the name do not fit, and the salutation is left empty rather
  // than cut.
  EXPECT_EQ(longer[13], "");
}

TEST_F(ImportShapes, StreamsAreReadWithBoundsAndDevicesRefusedAtOnce) {
  // An endless device and a 1 GB sparse file: refused within the first window.
  const ImportText zero = readImportText("/dev/zero");
  EXPECT_NE(zero.fatal.text.find("holds zero bytes"), std::string::npos);
  // The bound on bytes read is what shows the refusal came early; the message alone would not.
  EXPECT_LE(zero.bytesRead, 2u * interchange::TextDecoder::kWindow);
  const std::string sparse = (dir.path() / "big.csv").string();
  { std::ofstream(sparse).close(); }
  // Growing the file this way makes it read as zeros to its end, with no need to write a gigabyte.
  std::filesystem::resize_file(sparse, std::uintmax_t{1} << 30);
  const ImportText big = readImportText(sparse);
  EXPECT_FALSE(big.fatal.text.empty());
  EXPECT_LE(big.bytesRead, 2u * interchange::TextDecoder::kWindow);
  // A line that never ends: refused once it passes the line limit.
  const std::string endless = (dir.path() / "line.csv").string();
  { std::ofstream(endless) << "Last\n" << std::string(3 << 20, 'x'); }
  const ImportText line = readImportText(endless);
  EXPECT_NE(line.fatal.text.find("a line longer than"), std::string::npos);
  // Up to kMaxLine bytes may have to be read before the line is known to be too long, with two
  // windows allowed on top. The 3 MiB line lies beyond that, so reading it whole would fail here.
  EXPECT_LE(line.bytesRead, interchange::kMaxLine + 2 * interchange::TextDecoder::kWindow);
  // A FIFO without a writer: refused at once.
  const std::string fifo = (dir.path() / "fifo.csv").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // An ordinary open for reading waits until a writer comes, so an import that did the same would
  // hang here instead of failing.
  const Outcome none = import({fifo});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("a FIFO with no program writing to it"), std::string::npos) << none.err;
  // A pipe with a writer is read.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string csv = "Last\nSmith\n";
  // The 11 bytes fit in the pipe's buffer, so this write does not wait for a reader. The write end
  // is closed before the import starts, as the reader would otherwise never see the end of the
  // input.
  ASSERT_EQ(::write(fds[1], csv.data(), csv.size()), static_cast<ssize_t>(csv.size()));
  ::close(fds[1]);
  // The path names the read end by its number, so that descriptor has to stay open until the
  // import returns.
  const Outcome piped = import({"/dev/fd/" + std::to_string(fds[0])});
  ::close(fds[0]);
  EXPECT_EQ(piped.status, 0) << piped.err;
  // Smith alone is in the list: the refused FIFO added nothing.
  EXPECT_EQ(tavtest::namesOnDisk(dir), 1);
}

}  // namespace
}  // namespace tav
