// The record file under the index engine: 256-byte records numbered from 1. The engine works
// on this seam only, so the same code runs over a DOS file (through the machine's error trap),
// and over memory (tests, fuzzing, and the checker, which reads a file whole and never writes).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tav/newbpt/index_layout.h"

namespace platform {
class DosFile;
}

namespace newbpt {

class BlockFile {
 public:
  virtual ~BlockFile() = default;
  virtual std::uint64_t length() const = 0;
  // Bytes beyond the end of the file read as zeros.
  virtual void readRecord(int number, Record& out) = 0;
  virtual void writeRecord(int number, const Record& in) = 0;
  // Everything on disk, then closed.
  virtual void close() = 0;
  // A record the file holds in memory at a place that stays while the file is open (and
  // whose bytes writeRecord changes there); null for a file that does not. The engine keeps
  // no copy of such a record, only whether it passed validation.
  virtual const Record* stableRecord(int /*number*/) const { return nullptr; }

  // Whole records the file holds; a record cut short at the end does not count.
  int recordCount() const {
    return static_cast<int>(std::min<std::uint64_t>(length() / kRecordSize, 0x7FFFFFFF));
  }
};

// Whether a DOS name (through the machine's file system) is an existing file.
bool dosFileExists(const std::string& dosName);

// Opens (creating when absent) the block file of a name; the engine's "O" calls it.
using BlockOpener = std::function<std::unique_ptr<BlockFile>(const std::string& name)>;

// A DOS file in random mode, through the machine's file system and error trap.
class DosBlockFile final : public BlockFile {
 public:
  explicit DosBlockFile(std::unique_ptr<platform::DosFile> file);
  ~DosBlockFile() override;
  static std::unique_ptr<BlockFile> open(const std::string& dosName);

  std::uint64_t length() const override;
  void readRecord(int number, Record& out) override;
  void writeRecord(int number, const Record& in) override;
  void close() override;

 private:
  std::unique_ptr<platform::DosFile> file_;
};

// Files held in memory by name, shared by the files opened over them, so that a test can
// close, reopen and inspect an index byte for byte.
class MemoryDisk {
 public:
  std::vector<std::uint8_t>& bytes(const std::string& name) { return files_[name]; }
  bool exists(const std::string& name) const { return files_.count(name) != 0; }
  // An opener for the engine over this disk.
  BlockOpener opener();

 private:
  std::map<std::string, std::vector<std::uint8_t>> files_;
};

class MemoryBlockFile final : public BlockFile {
 public:
  explicit MemoryBlockFile(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  std::uint64_t length() const override { return bytes_.size(); }
  void readRecord(int number, Record& out) override;
  void writeRecord(int number, const Record& in) override;
  void close() override {}

 private:
  std::vector<std::uint8_t>& bytes_;
};

}  // namespace newbpt
