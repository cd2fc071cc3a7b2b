// The import streams its names into the list's new files (list_build.h) instead of building
// the list in memory: the files it leaves must be, byte for byte, those the list in memory
// (ListImage, saving's own rules) gives for the same names, whatever the list was before —
// new, with a deleted name's record to reuse, or with a last record cut short.
#include <gtest/gtest.h>

#include <sstream>

#include "../list_fixture.h"
#include "import_run.h"
#include "tav/commands/contact_record.h"
#include "tav/list/list_check.h"
#include "tav/list/list_image.h"
#include "tav/newbpt/index_layout.h"

namespace tav {
namespace {

class ImportStream : public testing::ListOnDisk {
 protected:
  // The files ListImage makes from the list as it is now and the file's names, fitted as
  // the import fits them (every name added; no doubles in these files).
  std::pair<std::string, std::string> inMemory(const std::vector<interchange::SourceName>& names) {
    ListImage image;
    std::string why;
    if (std::filesystem::exists(dir.path() / "Contacts.Dat")) {
      const std::string d = readFile("Contacts.Dat"), x = readFile("CONTACTS.IDX");
      EXPECT_TRUE(image.load("Contacts", {d.begin(), d.end()}, {x.begin(), x.end()}, why)) << why;
    } else {
      image.create("Contacts");
    }
    for (const interchange::SourceName& n : names) {
      EXPECT_NE(image.add(recordOfName(n, image.settings()).fields), 0);
    }
    return {image.dataBytes(), image.indexBytes()};
  }

  static interchange::SourceName source(int line, const std::string& first, const std::string& last,
                                        const std::string& company, const std::string& key) {
    interchange::SourceName n;
    n.line = line;
    n.fields[1] = first;
    n.fields[2] = last;
    n.fields[4] = company;
    n.fields[10] = key;
    return n;
  }
};

// The open date and time in the index's header are the moment of each build's own open.
std::string withoutOpenStamp(std::string index) {
  if (index.size() >= 20) index.replace(newbpt::header::kOpenDate, 20, 20, ' ');
  return index;
}

TEST_F(ImportStream, TheFilesAreThoseTheListInMemoryGives) {
  NameFields deleted;
  deleted[10] = "Deleted";
  struct Case {
    const char* what;
    std::vector<NameFields> list;  // empty: no list yet
    bool cutShort;                 // the data file's last record lacks its last 150 bytes
  };
  const Case cases[] = {
      {"a new list", {}, false},
      {"a deleted name's record taken first", {name("Ann", "Smith", "Acme", "", "A1"), deleted}, false},
      {"a last record cut short", {name("Ann", "Smith", "Acme", "", "A1"), name("Bo", "Lee", "", "", "")}, true},
  };
  std::string csv = "First,Last,Company,Key\n";
  std::vector<interchange::SourceName> names;
  for (int i = 0; i < 600; ++i) {
    // Enough names for the appended records to be written in more than one run.
    const std::string n = std::to_string(i);
    csv += "F" + n + ",Last" + std::to_string(i * 7919 % 600) + ",Firm " + n + ",K" + n + "\n";
    names.push_back(source(i + 2, "F" + n, "Last" + std::to_string(i * 7919 % 600), "Firm " + n, "K" + n));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* f : {"Contacts.Dat", "CONTACTS.IDX"}) std::filesystem::remove(dir.path() / f);
    if (!c.list.empty()) makeList(c.list);
    if (c.cutShort) {
      const std::string d = readFile("Contacts.Dat");
      writeFile("Contacts.Dat", d.substr(0, d.size() - 150));
    }
    const auto [data, index] = inMemory(names);
    writeFile("names.csv", csv);
    const tavtest::CommandOutcome o = tavtest::runImport({"names.csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(readFile("Contacts.Dat") == data) << "the data file";
    EXPECT_TRUE(withoutOpenStamp(readFile("CONTACTS.IDX")) == withoutOpenStamp(index)) << "the index";
    std::ostringstream out;
    EXPECT_EQ(checkList("Contacts", out), 0) << out.str();
  }
}

TEST_F(ImportStream, ADryRunOrAnImportOfDoublesOnlyLeavesTheListAsItWasAndNoFileBeside) {
  makeList({name("Ann", "Smith", "Acme", "", "A1"), name("Bo", "Lee", "", "", "B2")});
  const std::string data = readFile("Contacts.Dat");
  writeFile("names.csv", "First,Last,Key\nCy,Ng,C3\nBo,Lee,B2\n");
  writeFile("doubles.csv", "First,Last,Key\nAnn,Smith,A1\nBo,Lee,B2\n");
  const std::vector<std::string> runs[] = {{"--dry-run", "names.csv"}, {"doubles.csv"}};
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args.front());
    const tavtest::CommandOutcome o = tavtest::runImport(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(readFile("Contacts.Dat") == data);
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_NE(e.path().extension(), ".new") << e.path() << " left beside the list";
    }
  }
}

}  // namespace
}  // namespace tav
