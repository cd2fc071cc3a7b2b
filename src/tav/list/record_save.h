// Saving a name into its record of the list's files and bringing the four indexes (last
// name, company, zip code, key) up to date: the intent on disk first, then the header, the
// name's changed keys out, the record, every key in (list_file.h gives the order and why a
// stop anywhere in it is put right at the next start). A full disk in the middle puts both
// files back as they were before the name. The messages between the steps are the caller's
// (SAVENAME, name_keys.cpp).
//
// Every key carries its record number (MULTKEY 1), so a name's key is deleted and inserted
// with its record: a key that did not change is already there and "I" leaves it alone.
#pragma once

#include <functional>
#include <string>

#include "platform/error_trap.h"
#include "tav/list/list_file.h"
#include "tav/list/list_index_file.h"
#include "tav/list/name_record.h"
#include "tav/newbpt/engine.h"

namespace tav {

// The list's open files as a save changes them.
struct OpenList {
  ListFile& data;
  ListSettings& list;
  newbpt::Engine& index;
  std::string& indexFile;  // the name the engine's calls pass
  IndexWrites& indexWrites;
};

// One index call, as the list program makes it: operation, index, key and record in and out;
// the LOCATE it reports.
using IndexCall = std::function<int(const std::string&, int, std::string&, int&)>;

// The points of a save where its caller shows what is happening.
enum class SaveStep {
  UpdatingIndex,  // before the old keys go
  SavingRecord,   // before the record is written
  KeysWritten,    // every key in, the index not yet closed (a damaged one is told now)
  Done,           // the index re-opened, before the data file is
  CutShort,       // a full disk: both files are back as they were
};

// Saves name into target: a record that held a name or a deleted name's, or 0 for a new
// record after the last name, whose number target then receives. outer is the trap every
// error but a full disk goes to. 0 when saved, or the error number of the full disk.
int saveNameRecord(OpenList files, const NameFields& name, int& target, const IndexCall& call,
                   platform::ErrorTrap& outer, const std::function<void(SaveStep)>& show);

}  // namespace tav
