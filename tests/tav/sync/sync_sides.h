// Lists in folders of a test and the server's cards, for the sync's tests against a real
// server: a list made by the import, a name changed or deleted as the list program saves it
// (one change of the list's journal), the names a list holds, and the cards a book holds.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "support/carddav_servers.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "tav/carddav/address_book.h"
#include "tav/interchange/code_page.h"
#include "tav/list/list_file.h"
#include "tav/list/list_image.h"
#include "tav/list/name_record.h"
#include "tav/list/records_change.h"

namespace synctest {

// A folder of the test with a list Contacts in it (or none yet).
class ListFolder {
 public:
  explicit ListFolder(const testsupport::TempDir& base, const std::string& name)
      : dir_(base.path() / name) {
    std::filesystem::create_directories(dir_);
  }
  const std::filesystem::path& path() const { return dir_; }

  // tav with these arguments, run in the folder.
  testsupport::ProgramRun tav(const std::string& arguments) const {
    const char* bin = std::getenv("ZOR_TEST_BIN");
    const std::string base = dir_.string();
    const std::string command = "cd '" + base + "' && '" + (bin ? bin : ".") + "/tav' " + arguments +
                                " </dev/null >'" + base + "/.out' 2>'" + base + "/.err'";
    testsupport::ProgramRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read(".out");
    run.err = read(".err");
    return run;
  }

  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // The list made from a CSV text by the import.
  void importCsv(const std::string& csv) const {
    write("in.csv", csv);
    const testsupport::ProgramRun run = tav("--import in.csv");
    ASSERT_EQ(run.status, 0) << run.err;
  }

  // Every name (not deleted) by last name; "First|Phone|Comment" each.
  std::map<std::string, tav::NameFields> names() const {
    std::map<std::string, tav::NameFields> out;
    const std::string data = read("Contacts.Dat");
    for (std::size_t at = 6 * 400; at + 400 <= data.size(); at += 400) {
      tav::NameRecord r{};
      std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), 400, r.begin());
      if (tav::isDeletedName(r)) continue;
      tav::NameFields n;
      tav::namesFromRecord(r, n);
      EXPECT_EQ(out.count(n[2]), 0u) << n[2] << " twice in " << dir_;
      out[n[2]] = n;
    }
    return out;
  }

  // The record of the name with this last name, 0 for none.
  int recordOf(const std::string& last) const {
    const std::string data = read("Contacts.Dat");
    for (std::size_t at = 6 * 400; at + 400 <= data.size(); at += 400) {
      tav::NameRecord r{};
      std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), 400, r.begin());
      tav::NameFields n;
      tav::namesFromRecord(r, n);
      if (n[2] == last && !tav::isDeletedName(r)) return static_cast<int>(at / 400) + 1;
    }
    return 0;
  }

  // The name at record saved as the list program saves it (a deleted name: deletedName()).
  void save(int record, const tav::NameFields& fields) const {
    testsupport::ScopedCwd cwd(dir_);
    const platform::CommandMachine machine("");
    const std::string data = read("Contacts.Dat");
    tav::NameRecord header{};
    std::copy_n(data.begin(), 400, header.begin());
    const std::vector<tav::RecordWrite> writes = {{record, tav::recordFromName(fields)}};
    std::string why;
    ASSERT_EQ(tav::writeRecordsAsOneChange("Contacts", header, writes, why), 0) << why;
  }
  // One field of the name with this last name changed.
  void change(const std::string& last, int field, const std::string& text) const {
    const int record = recordOf(last);
    ASSERT_NE(record, 0) << last;
    tav::NameFields n = names().at(last);
    n[static_cast<std::size_t>(field)] = text;
    save(record, n);
  }
  void remove(const std::string& last) const {
    const int record = recordOf(last);
    ASSERT_NE(record, 0) << last;
    tav::NameFields n{};
    n[tav::kKeyField] = std::string(tav::kDeletedKey);
    save(record, n);
  }

 private:
  std::filesystem::path dir_;
};

inline carddav::Connection connectionTo(const testsupport::CardDavServer& server) {
  return {server.bookUrl(), server.user, server.password, server.caFile};
}

// Every card the book holds, by href.
inline std::map<std::string, std::string> cardsOn(const testsupport::CardDavServer& server) {
  auto book = carddav::openAddressBook(connectionTo(server));
  std::vector<std::string> hrefs;
  for (const carddav::CardRef& r : book->changesSince("").changed) hrefs.push_back(r.href);
  std::map<std::string, std::string> out;
  for (carddav::Card& c : book->fetch(hrefs)) out[c.href] = std::move(c.text);
  return out;
}

// The card whose text holds this text; "" for none (and a failure when two do).
inline std::string cardWith(const testsupport::CardDavServer& server, const std::string& text) {
  std::string found;
  for (const auto& [href, card] : cardsOn(server)) {
    if (card.find(text) == std::string::npos) continue;
    EXPECT_EQ(found, "") << "two cards hold " << text;
    found = card;
  }
  return found;
}

}  // namespace synctest
