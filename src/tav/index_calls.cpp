// The index engine's calls as the list program's commands make them, and the message for an
// index found damaged.
#include "platform/machine.h"
#include "tav/list_program.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

int ListProgram::indexCall(const std::string& operation, int ain, std::string& key, int& record) {
  std::string op = operation;
  std::string ikey = key, nkey = key;
  int locate = 0, status = 0;
  index.AIN = ain;
  index.IDXCALL(indexFile, op, locate, status, key, record, ikey, nkey);
  return locate;
}

bool ListProgram::reportIndexDamage() {
  if (!index.damaged()) return false;
  showIndexDamage(index);
  return true;
}

}  // namespace tav
