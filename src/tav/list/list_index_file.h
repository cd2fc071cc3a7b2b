// The list program's index file under the engine: a DOS file in random mode, with two things
// the program needs around a save and in read-only use.
//
//  - Undo of one save. Between beginUndo() and endUndo() the first write to each record that
//    existed keeps that record's old bytes, and the file's length is noted; undoIndexWrites()
//    (with the engine closed) puts them back and cuts the file to that length. A save that
//    meets a full disk leaves the index as it was before the name this way: putting old bytes
//    back needs no new room.
//  - Read only. The file is opened for input only, and the engine's own writes (the header of
//    every open, nodes a search makes) stay in memory, forgotten at the next open: a program
//    that only reads a list another program is changing never writes to it. Each open reads
//    the whole file into memory (snapshot), and every node comes from there: a save of the
//    other program after the open is never seen half made (list_reread.h takes the snapshot
//    at a moment no save overlaps).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tav/newbpt/block_file.h"

namespace tav {

struct IndexWrites {
  bool readOnly = false;
  bool capturing = false;
  std::uint64_t lengthBefore = 0;
  std::map<int, newbpt::Record> before;   // old bytes of each record the save wrote
  std::map<int, newbpt::Record> overlay;  // read only: the records the engine wrote
  std::vector<std::uint8_t> snapshot;      // read only: the file as the last open read it

  void beginUndo(std::uint64_t length) {
    capturing = true;
    lengthBefore = length;
    before.clear();
  }
  void endUndo() {
    capturing = false;
    before.clear();
  }
};

// An opener for the engine whose files follow w.
newbpt::BlockOpener listIndexOpener(IndexWrites& w);

// The length of an index file by its DOS name (0 when it does not exist).
std::uint64_t indexFileLength(const std::string& dosName);

// Puts back what the last save wrote to the (closed) index file of that DOS name, through
// the error trap, and ends the undo.
void undoIndexWrites(IndexWrites& w, const std::string& dosName);

}  // namespace tav
