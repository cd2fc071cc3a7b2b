// The index engine's calls as the list program's commands make them, the walk over every
// entry at start-up, and the message for an index found damaged.
//
// The engine checks the trees; what a leaf's record number means is the list's own rule: a
// key points to a name's record (7 up to the last record of the data file), or to record 0
// (the start entry "--999"). Any other number (negative, 1-6, beyond the data file) is a
// damaged index, told as one, never shown as a blank name.
#include "platform/machine.h"
#include "tav/list_program.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

bool recordCanHoldName(int record, int nameCount) {
  return record == 0 || (record >= kFirstNameRecord && record <= lastNameRecord(nameCount));
}

std::string printableKey(const std::string& key) {
  std::string out;
  for (const char c : key) out += static_cast<unsigned char>(c) < 32 ? '?' : c;
  return out;
}

}  // namespace

int ListProgram::indexCall(const std::string& operation, int ain, std::string& key, int& record) {
  std::string op = operation;
  std::string ikey = key, nkey = key;
  int locate = 0, status = 0;
  index.AIN = ain;
  index.IDXCALL(indexFile, op, locate, status, key, record, ikey, nkey);
  const bool found = op == "G" || op == "F" || op == "N";
  if (found && status == newbpt::status::kOk && !recordCanHoldName(record, list.NAMECOUNT) &&
      indexPointerDamage.empty()) {
    indexVouched = false;
    indexPointerDamage = "index " + std::to_string(ain) + ": key \"" + printableKey(key) +
                         "\" points to record " + std::to_string(record) +
                         ", which cannot hold a name (" + std::to_string(list.NAMECOUNT) +
                         " names)";
  }
  return locate;
}

void ListProgram::checkIndexPointers() {
  // Bounded by what the file can hold: every key at least takes the two record bytes.
  const std::uint64_t bound = indexFileLength(indexFile) / 3 + 2;
  for (int ain = 1; ain <= newbpt::kIndexCount && indexPointerDamage.empty(); ++ain) {
    std::string key;
    int record = 0;
    int locate = indexCall("F", ain, key, record);
    for (std::uint64_t steps = 0; locate != 0 && !index.damaged() &&
                                  indexPointerDamage.empty() && steps < bound;
         ++steps) {
      locate = indexCall("N", ain, key, record);
    }
    if (index.damaged()) break;
  }
  index.AIN = 1;
}

bool ListProgram::reportIndexDamage() {
  if (index.damaged()) {
    showIndexDamage(index);
    return true;
  }
  if (indexPointerDamage.empty()) return false;
  showIndexDamage(index.fileName(), indexPointerDamage);
  indexPointerDamage.clear();
  return true;
}

}  // namespace tav
