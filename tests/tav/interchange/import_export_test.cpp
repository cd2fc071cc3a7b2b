// tav --import and --export on lists on disk: the round trip field for field and byte for
// byte, an imported name equal to the one the add screen saves, cuts told, deleted records
// reused, the capacity refused, and bad input refused with the list unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "../list_fixture.h"
#include "../list_run.h"
#include "../names_on_disk.h"
#include "import_run.h"
#include "tav/commands/interchange_commands.h"
#include "tav/list/list_check.h"
#include "tav/list/list_image.h"

namespace tav {
namespace {

using Outcome = tavtest::CommandOutcome;

Outcome import(std::vector<std::string> args) { return tavtest::runImport(std::move(args)); }

// The argument vector becomes "tav", "--export" and then args, as on a command line.
Outcome exportList(std::vector<std::string> args) {
  args.insert(args.begin(), "--export");
  return tavtest::runCommand(exportCommand, std::move(args));
}

// A failed check is recorded here as a test failure with the checker's report, so callers may
// ignore the status returned.
int check(const std::string& list) {
  std::ostringstream out;
  const int status = checkList(list, out);
  EXPECT_EQ(status, 0) << out.str();
  return status;
}

class ImportExport : public testing::ListOnDisk {
 protected:
  // The names of a list in last-name order, as exported fields.
  std::vector<std::array<std::string, 14>> namesOf(const std::string& list) {
    ListImage image;
    // The data file keeps the list's name as given, while the index name is derived from it: the
    // list Imported has its index in IMPORTED.IDX.
    std::string d = readFile(list + ".Dat"), x = readFile(newbpt::prepareIndexName(list)), why;
    EXPECT_TRUE(image.load(list, {d.begin(), d.end()}, {x.begin(), x.end()}, why)) << why;
    std::vector<std::array<std::string, 14>> out;
    for (const int r : image.namesInOrder(1)) {
      NameFields n;
      namesFromRecord(image.record(r), n);
      std::array<std::string, 14> f;
      // Fields are numbered from 1; slot 0 stays empty in each array, so whole arrays can be
      // compared.
      for (std::size_t i = 1; i <= 13; ++i) f[i] = n[i];
      out.push_back(f);
    }
    return out;
  }

  // Makes five records, 7 to 11, of which four count as names. The accents are stored as single
  // DOS code-page bytes: 82 is é, 81 is ü and A4 is ñ. Literals are split where a hex digit
  // follows an escape, as in "\xA4" "and", or the escape would swallow the "a".
  void makeMixedList() {
    NameFields accented = name("Jos\x82", "M\x81ller", "\xA4" "and\xA3 GmbH", "50667", "K1", "K\x94ln");
    accented[3] = "Gesch\x84" "ftsf\x81hrer";
    accented[9] = "2215550100";
    accented[11] = "Danke, \"gut\"";
    accented[12] = "semi;colon";
    accented[13] = "Lieber Jos\x82";
    // A record is deleted when its key is "Deleted" and its other fields are empty.
    NameFields deleted;
    deleted[10] = "Deleted";
    // The same key on a record with other fields filled is an ordinary name, which export and
    // import must keep.
    NameFields keyedDeleted = name("Real", "Person", "Deleted Inc", "123456789", "Deleted");
    keyedDeleted[9] = "5551234";
    makeList({name("Ann", "Smith", "Acme, Inc.", "62704", "A1"), accented, deleted,
              name("Bob", "smith", "", "", ""), keyedDeleted});
  }
};

TEST_F(ImportExport, ExportThenImportGivesTheSameNamesAndTheSameFileAgain) {
  makeMixedList();
  for (const char* format : {"csv", "vcf"}) {
    SCOPED_TRACE(format);
    const std::string first = std::string("first.") + format;
    const std::string copy = std::string("Copy") + format;
    ASSERT_EQ(exportList({first}).status, 0);
    // The vCard's key has to be asked for by its property, x-zor-key, while the CSV has a Key
    // column that is recognized without an option.
    const Outcome in = format == std::string("vcf")
                           ? import({"--key-from", "x-zor-key", first, copy})
                           : import({first, copy});
    ASSERT_EQ(in.status, 0) << in.err;
    // The leading blank keeps "10 values cut" from matching.
    EXPECT_NE(in.err.find(" 0 values cut"), std::string::npos) << in.err;
    const auto original = namesOf("Contacts");
    EXPECT_EQ(original.size(), 4u) << "the deleted name stays behind";
    // The fields are compared before the files: two exports could agree on a value that both had
    // lost.
    EXPECT_EQ(namesOf(copy), original);
    check(copy);
    ASSERT_EQ(exportList({std::string("again.") + format, copy}).status, 0);
    EXPECT_EQ(readFile(std::string("again.") + format), readFile(first));
  }
  // first.csv is still there from the loop's first pass.
  const std::string csv = readFile("first.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1),
            "First & MI,Last,Title,Company,Street,City,State,Zip Code,Phone,Key,Message,Comment,"
            "Salutation\r\n");
  // Stored bytes come out as UTF-8, so 82 becomes C3 A9. The empty street and state leave empty
  // columns. The message holds a comma and quotes, so it is quoted with its inner quotes doubled;
  // the comment's semicolon needs no quoting. The phone 2215550100 is written in its mask.
  EXPECT_NE(csv.find("Jos\xC3\xA9,M\xC3\xBCller,Gesch\xC3\xA4" "ftsf\xC3\xBChrer,\xC3\xB1" "and\xC3\xBA GmbH,,"
                     "K\xC3\xB6ln,,50667,(221) 555-0100,K1,\"Danke, \"\"gut\"\"\",semi;colon,"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("(   ) 555-1234"), std::string::npos) << "a short phone as the mask shows it";
  EXPECT_LT(csv.find("Person"), csv.find("Ann,Smith")) << "last-name order";
  ASSERT_EQ(exportList({"company.csv", "--order", "company"}).status, 0);
  const std::string byCompany = readFile("company.csv");
  // In last-name order Person of Deleted Inc comes before Smith of Acme, so this fails if --order
  // has no effect.
  EXPECT_LT(byCompany.find("Acme"), byCompany.find("Deleted Inc"));
}

// --range and --where choose the names as tav --print does, the range's index giving the
// order; "-" writes to standard output.
TEST_F(ImportExport, AnExportTakesARangeAndConditionsAndWritesToStandardOutput) {
  makeMixedList();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> lasts;  // the last names written, in order
  };
  // A range ignores case, so SMITH finds both Smith and smith. The zip range 5..6 takes in 62704,
  // so its upper end covers values that start with 6; the empty zip and 123456789 fall outside.
  // A..Q holds Müller and Person, and the city condition leaves Müller. Finding no names is still
  // status 0, while an unknown field, or a range together with --order, is status 1.
  const Case cases[] = {
      {{"--range", "last:SMITH"}, 0, {"Smith", "smith"}},
      {{"--where", "company~acme"}, 0, {"Smith"}},
      {{"--range", "zip:5..6"}, 0, {"M\xC3\xBCller", "Smith"}},
      {{"--range", "last:A..Q", "--where", "city=K\xC3\xB6ln"}, 0, {"M\xC3\xBCller"}},
      {{"--where", "city~nowhere"}, 0, {}},
      {{"--range", "last:SMITH", "--order", "company"}, 1, {}},
      {{"--range", "colour:red"}, 1, {}},
      {{"--where", "shoe~9"}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    // "-" has no extension to tell the format from, so --format names it.
    std::vector<std::string> args = {"-", "--format", "csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream written;
    std::streambuf* old = std::cout.rdbuf(written.rdbuf());
    const Outcome o = exportList(args);
    // The buffer goes back before the first ASSERT, which leaves the test on failure and would
    // leave std::cout writing to a stream that no longer exists.
    std::cout.rdbuf(old);
    ASSERT_EQ(o.status, c.status) << o.err;
    if (c.status != 0) {
      // A refused export must not have written even the header line.
      EXPECT_EQ(written.str(), "");
      EXPECT_NE(o.err.find("tav --export: "), std::string::npos) << o.err;
      continue;
    }
    std::vector<std::string> lasts;
    std::istringstream lines(written.str());
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
      const std::size_t comma = line.find(',');
      // Takes the second column, the last name. In "Ann,Smith,..." the commas are at 3 and 9, so
      // the value starts at 4 and is 9 - 3 - 1 = 5 long. This works because no first name in the
      // list holds a comma.
      lasts.push_back(line.substr(comma + 1, line.find(',', comma + 1) - comma - 1));
    }
    EXPECT_EQ(lasts, c.lasts) << written.str();
    // The count goes to stderr, which keeps standard output to the CSV alone.
    EXPECT_NE(o.err.find("standard output: " + std::to_string(c.lasts.size()) + " names"),
              std::string::npos)
        << o.err;
  }
  EXPECT_FALSE(std::filesystem::exists("-")) << "no file named -";
}

TEST_F(ImportExport, AnImportedNameIsTheNameTheAddScreenSaves) {
  {
    // Types the name into the add screen field by field and saves with F2. The enclosing block
    // destroys the run before its files are read below.
    tavtest::ListRun run(dir, "a \"Ann Q\" Enter \"Smith\" Enter \"Manager\" Enter \"Acme Corp\" Enter "
                              "\"1 Main St\" Enter \"Springfield\" Enter \"il\" Enter \"123456789\" "
                              "Enter \"5551234567\" Enter \"k1\" Enter \"Hello\" Enter \"Note\" Enter "
                              "\"Dear Ann\" F2");
  }
  // The same name spelled differently: blanks around the first name, a dash in the zip,
  // punctuation in the phone. Fitting the values must bring them to the bytes that the typed
  // digits gave.
  dir.write("one.csv",
            "First,Last,Title,Company,Street,City,State,Zip,Phone,Key,Message,Comment,Salutation\n"
            "  Ann Q ,Smith,Manager,Acme Corp,1 Main St,Springfield,il,12345-6789,"
            "(555) 123-4567,k1,Hello,Note,Dear Ann\n");
  ASSERT_EQ(import({"one.csv", "Imported"}).status, 0);
  const std::string screen = readFile("Contacts.Dat"), imported = readFile("Imported.Dat");
  ASSERT_EQ(imported.size(), screen.size());
  // Records are 400 bytes and the first six are not names, so the first name record, number 7,
  // starts at 6 * 400 = 2400.
  EXPECT_EQ(imported.substr(2400), screen.substr(2400)) << "the name record";
  // Compares bytes 24 to 399 of the first record; its first 24 bytes are left out.
  EXPECT_EQ(imported.substr(24, 400 - 24), screen.substr(24, 400 - 24)) << "the header's masks on";
  for (int i = 1; i <= 5; ++i) {
    testsupport::TempDir other;
    // The imported index is copied under the name CONTACTS.IDX into a directory of its own, so
    // that both indexes are read the same way and their entries, not their raw file bytes, are
    // compared.
    std::filesystem::copy_file(dir.path() / "IMPORTED.IDX", other.path() / "CONTACTS.IDX");
    EXPECT_EQ(tavtest::indexEntries(other, i), tavtest::indexEntries(dir, i)) << "index " << i;
  }
}

TEST_F(ImportExport, AccentsOfAVcardGoToTheirCodesAndTheKeyFromANamedProperty) {
  // The ORG line is folded between Ł and ó: the line break and the one blank after it belong to
  // the fold, not to the value. UID is there to show that --key-from note takes the key from NOTE
  // and no other property.
  dir.write("one.vcf",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nN:M\xC3\xBCller;Jos\xC3\xA9;;;\r\nORG:Se\xC3\xB1or \xC5\x81\r\n"
            " \xC3\xB3" "d\xC5\xBA\r\nUID:urn:uuid:1\r\nNOTE:k7\r\nEND:VCARD\r\n");
  const Outcome o = import({"--key-from", "note", "one.vcf"});
  ASSERT_EQ(o.status, 0) << o.err;
  const NameFields n = tavtest::storedName(dir, 7);
  EXPECT_EQ(n[1], "Jos\x82");
  EXPECT_EQ(n[2], "M\x81ller");
  EXPECT_EQ(n[4], "Se\xA4or L\xA2" "dz") << "a fold inside the company; \xC5\x81 to L, \xC5\xBA to z";
  EXPECT_EQ(n[10], "k7");
  check("Contacts");
}

TEST_F(ImportExport, CutsAreToldAndDeletedRecordsAreReused) {
  NameFields deleted;
  deleted[10] = "Deleted";
  // Ann is in record 7 and the deleted name in record 8, so Jones takes 8 and King is added at 9.
  makeList({name("Ann", "Smith", "Acme", "", "A1"), deleted});
  const std::string company(50, 'c');
  dir.write("cut.csv", "Last,Company,Phone\nJones," + company + ",+1 (555) 123-4567 x89\nKing,Beta,\n");
  const Outcome o = import({"cut.csv"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("cut.csv line 2: Company cut from 50 to 42 characters, kept \"" +
                       std::string(42, 'c') + "\""),
            std::string::npos)
      << o.err;
  EXPECT_EQ(o.err.find("Phone"), std::string::npos) << "a US number with its code and extension fits";
  // The leading country code 1 and the extension 89 are dropped, leaving the ten digits that the
  // field holds.
  EXPECT_EQ(tavtest::storedName(dir, 8)[9], "5551234567");
  EXPECT_EQ(tavtest::namesOnDisk(dir), 3) << "Jones took the deleted name's record";
  EXPECT_EQ(tavtest::storedName(dir, 8)[2], "Jones");
  EXPECT_EQ(tavtest::storedName(dir, 9)[2], "King");
  check("Contacts");
}

TEST_F(ImportExport, BadInputIsRefusedWithTheFileAndLineAndTheListUnchanged) {
  makeList({name("Ann", "Smith", "Acme", "", "A1")});
  const std::string data = readFile("Contacts.Dat"), index = readFile("CONTACTS.IDX");
  // A directory with a .csv name passes the choice of format and fails when it is read.
  std::filesystem::create_directory(dir.path() / "folder.csv");
  struct Case {
    std::string file;
    std::string bytes;  // not written when empty and the file is "folder.csv" or "none.csv"
    std::vector<std::string> options;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"folder.csv", "", {}, 2, "folder.csv: cannot be read (is a directory)"},
      {"none.csv", "", {}, 2, "none.csv: cannot be read (No such file or directory)"},
      {"empty.csv", "", {}, 1, "empty.csv: empty: no header line"},
      {"header.csv", "\nLast,First\r\n\r\n", {}, 1, "header.csv line 2: a header and no names"},
      {"colours.csv", "Colour,Size\nred,9\n", {}, 1, "colours.csv line 1: no column of the header"},
      {"twice.csv", "Last,City,Last\nA,B,C\n", {}, 1, "twice.csv line 1: the header names \"Last\" twice"},
      {"quotes.csv", "Last,City\nA,B\n\"C,D\nE,F\n", {}, 2,
       "quotes.csv line 3: a quoted value that is never closed"},
      {"binary.csv", std::string("Last\n\x7F" "ELF\0\0\1", 11), {}, 2, "binary.csv line 2: holds zero bytes"},
      {"long.csv", "Last\n" + std::string(100 << 20, 'x') + "\n", {}, 2,
       "long.csv line 2: a line longer than 1048576 bytes"},
      {"nested.vcf", "BEGIN:VCARD\nN:A;;;;\nBEGIN:VCARD\nEND:VCARD\n", {}, 2,
       "nested.vcf line 3: BEGIN:VCARD inside the card begun at line 1"},
      {"cards.vcf", "no cards here\n", {}, 1, "cards.vcf: no card (BEGIN:VCARD) in the file"},
      {"names.txt", "Last\nA\n", {}, 1, "names.txt: cannot tell the format"},
      {"map.csv", "Last\nA\n", {"--map", "colour=Last"}, 1, "--map colour=Last: not FIELD=COLUMN"},
      {"format.csv", "Last\nA\n", {"--format", "xml"}, 1, "--format"},
  };
  for (const Case& c : cases) {
    // empty.csv has no bytes but must exist, unlike none.csv, whose absence is the case.
    if (!c.bytes.empty() || c.file == "empty.csv") dir.write(c.file, c.bytes);
    std::vector<std::string> args = c.options;
    args.push_back(c.file);
    const Outcome o = import(args);
    EXPECT_EQ(o.status, c.status) << c.file << ": " << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.file << ": " << o.err;
    EXPECT_EQ(readFile("Contacts.Dat"), data) << c.file;
    EXPECT_EQ(readFile("CONTACTS.IDX"), index) << c.file;
  }
  dir.write("latin1.csv", "Last\nM\xFCller\n");
  // Without a byte-order mark, bytes that are not UTF-8 are no error: they are read as
  // Windows-1252, where FC is ü, and the user is told.
  const Outcome latin1 = import({"--dry-run", "latin1.csv"});
  EXPECT_EQ(latin1.status, 0);
  EXPECT_NE(latin1.err.find("latin1.csv: not UTF-8: read as Windows-1252"), std::string::npos);
  EXPECT_NE(latin1.err.find("a dry run: nothing written to Contacts"), std::string::npos);
  EXPECT_EQ(readFile("Contacts.Dat"), data);
  EXPECT_EQ(import({"--dry-run", "latin1.csv", "Fresh"}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Fresh.Dat")) << "a dry run creates nothing";
  EXPECT_EQ(exportList({"out.csv", "Missing"}).status, 2);
  // Street is a field of the list but not an order the export accepts.
  EXPECT_EQ(exportList({"out.csv", "--order", "street"}).status, 1);
}

TEST_F(ImportExport, AnImportBeyondTheRecordNumbersIsRefusedBeforeAnythingChanges) {
  makeList({name("Ann", "Smith", "Acme", "", "A1")});
  {
    // A data file of 32760 names (the index does not matter for the refusal).
    std::filesystem::resize_file(dir.path() / "Contacts.Dat", 32766ull * 400);
  }
  // Read after the file was lengthened, so the comparison is with the full list. It has 32766
  // records, six of them not names; two more names would take records 32767 and 32768, and the
  // second is one too many.
  const std::string data = readFile("Contacts.Dat"), index = readFile("CONTACTS.IDX");
  dir.write("two.csv", "Last\nA\nB\n");
  const Outcome o = import({"two.csv"});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("32760 names and 2 more would need record 32768; a list ends at record "
                       "32767 (32761 names). Nothing imported."),
            std::string::npos)
      << o.err;
  EXPECT_EQ(readFile("Contacts.Dat"), data);
  EXPECT_EQ(readFile("CONTACTS.IDX"), index);
}

TEST_F(ImportExport, AnImportBeyondTheIndexNodeNumbersIsRefusedWithTheListUnchanged) {
  makeList({name("Ann", "Smith", "Acme", "", "A1")});
  // An index whose next node number is close to the last one (the file made as long).
  std::string index = readFile("CONTACTS.IDX");
  // The index is made up of 256-byte nodes, so this gives it the length of 32766 of them.
  index.resize(32766u * 256, '\0');
  // Bytes 18 and 19 hold the next node number, low byte first: 32762 is 7FFA, stored as FA 7F.
  // That leaves just a few numbers up to 32767.
  index[18] = static_cast<char>(32762 & 0xFF);
  index[19] = static_cast<char>(32762 >> 8);
  writeFile("CONTACTS.IDX", index);
  const std::string data = readFile("Contacts.Dat");
  std::string csv = "Last,Company\n";
  // Three hundred names with long companies need more new nodes than the few numbers left.
  for (int i = 0; i < 300; ++i) csv += "Name" + std::to_string(i) + "," + std::string(40, 'c') + std::to_string(i) + "\n";
  dir.write("many.csv", csv);
  const Outcome o = import({"many.csv"});
  EXPECT_EQ(o.status, 1);
  // The message forms the index name from the list name as given, Contacts.IDX, though the file on
  // disk is CONTACTS.IDX.
  EXPECT_NE(o.err.find("Contacts.IDX: the index would need more than 32767 nodes"), std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("Nothing imported."), std::string::npos);
  // Running out of nodes shows up while the new index is being made, so neither file may be
  // written before that has succeeded.
  EXPECT_EQ(readFile("Contacts.Dat"), data);
  EXPECT_EQ(readFile("CONTACTS.IDX"), index);
}

}  // namespace
}  // namespace tav
