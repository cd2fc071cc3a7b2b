// A list rebuilt into its new files as names are added, for the import: the old data file
// copied once into the new one beside it ("<data>.new", list_replace.h) and every name added
// or changed written straight there, while only the index (a few MB at the most a list
// holds) is kept in memory under the index engine. Names go in exactly as saving a new name
// puts them (a deleted name's record reused first, else a new record; the four keys inserted
// with the record number), so the files are byte for byte those ListImage would write; the
// keys of a name are made from its fields as given, never by reading the record back.
//
// Nothing counts until commit: the new files are removed when the build is dropped
// unfinished, and a stop in between leaves them without a journal, which the next finish
// undoes. A dry run builds into an unnamed scratch file instead. Opened and never begun, it
// is a read-only view of the list (the export's): records read from the data file as they
// are wanted, the index walked in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "tav/list/list_file.h"
#include "tav/list/list_replace.h"
#include "tav/list/name_save.h"
#include "tav/newbpt/engine.h"

namespace tav {

class ListBuild {
 public:
  ListBuild();
  ~ListBuild();
  ListBuild(const ListBuild&) = delete;
  ListBuild& operator=(const ListBuild&) = delete;

  // The list at paths (a new one when its data file is missing and create is set; missing
  // says which): its header and index read. 0, 1 refused (old format, a damaged index) or 2
  // unreadable, with why as loadList gives it.
  int open(const std::string& listName, const ListPaths& paths, bool create, bool& missing,
           std::string& why);
  // The new data file begun: the old names copied into it (whole records), or the new list's
  // reserved records; scratch: an unnamed file that is never committed. 0 or errno.
  int begin(bool scratch);

  const ListSettings& settings() const { return list_; }
  int nameCount() const { return list_.NAMECOUNT; }
  int nodesUsed();
  int indexStatus() const { return status_; }
  void setMasks(const std::string& phoneMask, const std::string& mailMask);

  // As ListImage's: the record a name went to (0: no node left or damage), and a name put in
  // place of another. The fields are as a record gives them back (namesFromRecord).
  int add(const NameFields& name);
  bool replace(int number, const NameFields& name);
  NameRecord record(int number);
  std::vector<int> namesInOrder(int ain);

  // The header and the index written, both new files forced to disk. 0 or errno (why).
  int finish(std::string& why);
  // finish's files made the list (replaceWithNewFiles). 0 or errno (why).
  int commit(std::string& why);

 private:
  int call(const std::string& op, int ain, std::string& key, int& record);
  int put(int number, const NameRecord& bytes, const IndexKeys& keys, bool fresh);
  int flush();
  int writeAt(std::uint64_t at, const void* bytes, std::size_t size);
  bool mapIndex();
  int readIndex(const std::string& path);
  class IndexFile;

  ListPaths paths_;
  ListSettings list_;
  NameRecord header_{};
  std::uint64_t oldLength_ = 0;  // the old data file's length (0 for a new list)
  bool missing_ = false;
  // The index file's bytes, in a mapping with room for the most nodes an index has: the
  // system gives it pages only as the index grows, and it never moves, so the engine reads
  // the nodes where they are (BlockFile::stableRecord) instead of keeping copies.
  std::uint8_t* indexBytes_ = nullptr;
  std::size_t indexSize_ = 0;
  newbpt::Engine index_;
  std::string indexName_;
  int status_ = 0;
  int oldFd_ = -1;                    // the old data file, for reading
  int fd_ = -1;                       // the new data file
  bool named_ = false;                // fd_ is paths_.newData (not a scratch file)
  bool committed_ = false;
  int error_ = 0;                     // the first write that failed (errno)
  platform::FileLock lock_;
  // Records appended at the end, written in one go: appending one record at a time would
  // be a system call for each name.
  std::string tail_;
  std::uint64_t tailAt_ = 0;
};

}  // namespace tav
