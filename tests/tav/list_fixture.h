// A name list on disk for tests: a temporary current directory with a headless machine, and
// a helper that saves names into the data file and their keys into the index as saving a
// name does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless.h"
#include "support/temp_dir.h"
#include "tav/list/list_file.h"
#include "tav/list/name_record.h"
#include "tav/newbpt/engine.h"

namespace tav::testing {

class ListOnDisk : public ::testing::Test {
 protected:
  testsupport::TempWorkDir dir;
  testsupport::HeadlessMachine machine;

  std::string readFile(const std::string& name) const { return dir.read(name); }
  void writeFile(const std::string& name, const std::string& bytes) const { dir.write(name, bytes); }

  static NameFields name(const std::string& first, const std::string& last,
                         const std::string& company, const std::string& zip,
                         const std::string& key, const std::string& city = "Springfield") {
    NameFields n;
    n[1] = first;
    n[2] = last;
    n[4] = company;
    n[6] = city;
    n[8] = zip;
    n[10] = key;
    return n;
  }

  // Creates the list "Contacts" with the given names and a sound index.
  void makeList(const std::vector<NameFields>& names) {
    ListSettings s;
    ListFile data;
    data.open(s);
    newbpt::Engine idx;
    idx.MULTKEY = 1;
    call(idx, "O", 1, "", 0);
    for (int i = 1; i <= 5; ++i) call(idx, "I", i, "--999", 0);
    for (const NameFields& n : names) {
      ++s.NAMECOUNT;
      data.PUTHDR(s);
      const int record = s.NAMECOUNT + 6;
      writeName(data, n, record);
      for (int i = 1; i <= 4; ++i) call(idx, "I", i, indexKeyText(n[kIndexKeyField[i]]), record);
    }
    call(idx, "C", 1, "", 0);
    data.close();
  }

  static int call(newbpt::Engine& e, const std::string& op, int index, const std::string& key,
                  int record) {
    std::string file = "Contacts", operation = op, found, ikey = key, nkey = key;
    int locate = 0, status = 0;
    e.AIN = index;
    e.IDXCALL(file, operation, locate, status, found, record, ikey, nkey);
    return locate;
  }
};

}  // namespace tav::testing
