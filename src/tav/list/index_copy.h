// The copy of the list's index that a re-creation works in, beside the index and renamed
// over it once the run is on disk (the screen that runs it: recreate_index.cpp), so that a
// program stopped half-way leaves the index as it was.
#pragma once

#include <string>

namespace tav {

// Makes besideDosName (removed first) a copy of the closed index indexDosName when that
// passes the integrity check, else an empty file, which the next open makes a new index.
void startIndexCopy(const std::string& indexDosName, const std::string& besideDosName);

// Empties a closed index file, so that the next open makes it a new empty index.
void emptyIndexFile(const std::string& dosName);

}  // namespace tav
