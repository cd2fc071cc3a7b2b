// NEWBPT, the index engine of the name list: one open index file (layout in index_layout.h)
// with five B+ trees, driven through IDXCALL by a one-letter operation, plus the guards
// IDXOPEN and IDXCLOSE. One Engine object holds all of the module's state: the shared
// settings AIN and MULTKEY, the open file and its header fields, the node buffer and the
// position that "N" continues from, the descent path, the header and the node cache.
//
// The engine is file logic only: it never touches the data file and shows nothing; the two
// guards hand their message to the list program (setCantContinue).
//
// Results and errors. IDXCALL reports through its arguments as the name list expects:
// LOCATE (found / located flag, per operation) and status 0, or 2 for an operation that is
// none of O C G N F I D. Beyond that:
//   status 3  the index file is damaged (a node that fails validation, a node number outside
//             the file, a walk that loops or leaves key order, a tree deeper than 11 levels).
//             The call stops at once: LOCATE 0, and "G", "N", "F" give an empty KEY and
//             record 0. damaged() stays true until the next "O" (or resetIndex);
//             damageMessage() names the file, the place and the fix. No call ever loops
//             without bound or reads outside a record because of what the file holds. An
//             "I" that meets damage half-way through a split may have written part of it;
//             the file was beyond use anyway.
//   status 4  "I" with a key longer than kMaxKeyLength bytes: nothing inserted.
//   status 5  no index file open, or AIN outside 1..5: nothing done.
//   status 6  a call that needs a new node when the file has no node number left (16-bit
//             node numbers): nothing changed.
// "O" reports status 3 as well when the header or the file's length shows damage. "N"
// continues only from a "G", "F" or "N"; after any other call it finds nothing (LOCATE 0,
// empty KEY, record 0). Disk errors go through the machine's error trap, as every DOS file
// operation does.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tav/newbpt/block_file.h"
#include "tav/newbpt/index_layout.h"
#include "tav/newbpt/node_cache.h"

namespace newbpt {

class NodeView;

namespace status {
constexpr int kOk = 0;
constexpr int kUnknownOperation = 2;
constexpr int kDamaged = 3;
constexpr int kKeyTooLong = 4;
constexpr int kNoIndex = 5;
constexpr int kIndexFull = 6;
}  // namespace status

// The longest key "I" stores, record bytes included. A name list's longest is 44 (a
// 42-character company and the record bytes); this bound keeps both halves of any split
// inside a node.
constexpr std::size_t kMaxKeyLength = 64;

// The LOCATE values that make IDXCALL open or close whatever the operation text says.
constexpr int kLocateOpen = 999;
constexpr int kLocateClose = -999;

// The index file name as "O" uses it: upper-cased, trailing blanks removed, ".IDX" appended
// unless it ends in ".IDX" already.
std::string prepareIndexName(const std::string& name);

// The two bytes a data record number adds to a key (MULTKEY 1): high byte first.
std::string recordKeyBytes(int record);

class Engine {
 public:
  // Settings shared with the callers: the index of the next call (1..5) and whether keys get
  // the record number appended (1; the name list sets it at start).
  int AIN = 1;
  int MULTKEY = 0;

  explicit Engine(BlockOpener opener = DosBlockFile::open);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void IDXCALL(std::string& fileName, std::string& operation, int& LOCATE, int& status,
               std::string& KEY, int& record, std::string& IKEY, std::string& NKEY);
  // Opens (code 999) an existing index file; otherwise shows "Can't open [...]" and ends the
  // program.
  void IDXOPEN(std::string& fileName, int& code, int& status);
  // Closes (code -999) an existing index file; otherwise "Can't close [...]" and the end.
  void IDXCLOSE(std::string& fileName, int& code, int& status);

  // How the guards show their message before the program ends: the list program writes it
  // on row 25, sounds the tone and waits for a key. The engine then ends the program by
  // throwing platform::ProgramEnd{1}.
  void setCantContinue(std::function<void(const std::string& message)> show);
  // How the guards test that a file exists (a DOS name through the machine's file system
  // unless replaced, e.g. for a memory disk).
  void setExists(std::function<bool(const std::string& name)> exists);

  // For a walk over many entries (the index scan): what "N" on index AIN does, with the same
  // checks along the leaf chain and the same damage state, without the call's handling of
  // its texts. key is the entry's key as stored (record bytes included), valid until the next
  // call of the engine. False at the end of the index, when no walk is going on, and on
  // damage (damaged() then tells).
  bool nextEntry(std::string_view& key, int& record);

  bool isOpen() const { return file_ != nullptr; }
  const std::string& fileName() const { return name_; }

  // Damage found since the last "O": where ("index 2, node 17: ...") and the whole message.
  bool damaged() const { return !damage_.empty(); }
  // Damage found at all since the engine was made, however many opens came after: an index
  // is vouched for at the list program's clean end only when none was.
  int damageFound() const { return damageFound_; }
  const std::string& damageDetail() const { return damage_; }
  std::string damageMessage() const;

  // Turns the open file into an empty index (as "O" does with a file that is no index), so
  // that re-creating the index can start over a damaged one.
  void resetIndex();

 private:
  struct PathEntry {
    int node = 0;
    int ikn = 1;
    bool located = false;
  };

  // engine.cpp: the guards, the file, the header, nodes, allocation, damage.
  void guard(std::string& fileName, int code, int& status, int wanted, const std::string& message);
  void open(const std::string& fileName);
  void close();
  void initialiseHeader(Record& header) const;
  bool nodeNumberValid(int node) const;
  // The node, validated, from the cache or the file; null (and the damage noted) when it is
  // outside the file or no sound node. Valid until the next load or write.
  const Record* loadNode(int node);
  bool readNode(int node, Record& out);
  void writeNode(int node, const Record& r);
  void writeHeader();
  int allocateNode(int& status);
  void setRoot(int node);
  bool fail(int node, const std::string& what);

  // engine_walk.cpp: descent, "G", "F", "N".
  bool descend(const std::string& key, int& LOCATE, int& status);
  void get(const std::string& key, int& LOCATE, int& status, std::string& KEY, int& record);
  void first(int& LOCATE, int& status, std::string& KEY, int& record);
  void next(int& LOCATE, int& status, std::string& KEY, int& record);
  bool stepNext(int& LOCATE);
  int walkLimit() const { return std::min(nextNode_, records_); }
  void returnEntry(std::string& KEY, int& record);
  void noteReturned(const NodeView& v);

  // engine_update.cpp: "I", "D".
  void insert(const std::string& key, int pointer, int& LOCATE, int& status);
  void remove(const std::string& key, int& LOCATE, int& status);
  bool splitUpward(std::string key, int pointer, int& status);

  BlockOpener opener_;
  std::function<void(const std::string&)> cantContinue_;
  std::function<bool(const std::string&)> exists_;

  std::unique_ptr<BlockFile> file_;
  std::string name_;
  int records_ = 0;  // records the file holds
  int nextNode_ = 2;
  int freeHead_ = 0;
  std::array<int, kIndexCount + 1> roots_{};  // [1..5]
  Record header_{};  // record 1 as the file holds it
  NodeCache cache_;

  Record buf_{};   // the node last read or built
  int irec_ = 0;   // its number
  int ikn_ = 0;    // the position in it
  std::array<PathEntry, kMaxLevels> path_{};
  int ht_ = 0;     // the level of the descent

  bool walkValid_ = false;  // "N" may continue from buf_ / ikn_
  int walkSteps_ = 0;       // leaves entered since the "F" or "G"
  bool haveLastKey_ = false;
  std::string lastKey_;     // the key last returned, for the key-order check along the chain

  std::string damage_;
  int damageFound_ = 0;
};

}  // namespace newbpt
