// A whole name list held in memory, for the commands that read or rewrite one at once: the
// data file's bytes and the index file's bytes under the index engine (over memory). Names
// are added exactly as saving a new name adds them (a deleted name's record reused first,
// else a new record; the four keys inserted with the record number), so the bytes written
// out are the files the add screen would have left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tav/list/list_file.h"
#include "tav/newbpt/engine.h"

namespace tav {

class ListImage {
 public:
  ListImage();
  ListImage(const ListImage&) = delete;
  ListImage& operator=(const ListImage&) = delete;

  // A list from the bytes of its two files. An empty index (a missing file) is created with
  // the start entries as start-up does. false, with why, for an old-format data file or an
  // index the engine finds damaged.
  bool load(const std::string& listName, std::vector<std::uint8_t> data,
            std::vector<std::uint8_t> index, std::string& why);
  // A new list with the settings the open gives one.
  void create(const std::string& listName);

  const ListSettings& settings() const { return list_; }
  int nameCount() const { return list_.NAMECOUNT; }
  // Index nodes in use (the next node number less one): against the format's 32767.
  int nodesUsed();

  // Adds a name; the record it went to, or 0 when the index has no node left (nothing added
  // to the index; the list must not be written) or is damaged.
  int add(const NameFields& name);
  int indexStatus() const { return status_; }
  // Writes a record as it is: the header (record 1, its settings taken in), or a name's
  // record (7 up to one past the last name) with its keys brought up to date. false when the
  // number is not one of those or the index has no node left or is damaged.
  bool put(int number, const NameRecord& bytes);
  // Puts a name in place of the one in record number (its keys moved as saving an edited
  // name moves them); false as add gives 0.
  bool replace(int number, const NameFields& name);
  // The masks of a list the import creates (written with the header).
  void setMasks(const std::string& phoneMask, const std::string& mailMask);

  NameRecord record(int number) const;
  // Record numbers of the names in the order of index ain (1..4), each once; records the
  // index lacks follow in record order.
  std::vector<int> namesInOrder(int ain);

  // The files as they are to be written: the header brought up to date, the index closed.
  std::string dataBytes();
  std::string indexBytes();

 private:
  int call(const std::string& op, int ain, std::string& key, int& record);

  ListSettings list_;
  std::vector<std::uint8_t> data_;
  newbpt::MemoryDisk disk_;
  newbpt::Engine index_;
  std::string indexName_;
  int status_ = 0;
};

// Whether a record holds a deleted name: every field blank but the key, which is "Deleted".
bool isDeletedName(const NameRecord& r);

}  // namespace tav
