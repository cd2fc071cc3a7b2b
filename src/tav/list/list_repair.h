// Start-up's repairs of the list's files, without a word on the screen (the boxes that tell
// them: cut_off_notices.cpp): a change that a stopped program left half done finished (the
// order of the writes and why this repair is right: list_file.h), an import cut off between
// its renames finished or undone, and a new index made from the data file beside the old one.
#pragma once

#include <string>

#include "tav/list/list_file.h"
#include "tav/list/list_replace.h"

namespace tav {

// The copy an index is made in beside the list's own (LIST~.IDX), renamed over it at the end.
std::string besideIndexName(const std::string& listName);

// A new index from the data file: built beside (besideIndexName) and renamed over.
void rebuildIndexFromData(ListFile& data, const std::string& listName);

// A change cut off by a stop (the intent file there): the record it was writing written, the
// header brought up to the file's length, the index made again, the intent removed; true when
// there was one. A re-creation's left-over copy is removed either way.
bool finishCutOffChange(ListFile& data, ListSettings& list);

// An import cut off between its renames (list_replace.h): finished or undone before the list
// is opened. Nothing when none was cut off, or when an import still running holds the list
// (it finishes its own renames).
ReplaceFound finishCutOffImport(const std::string& listName);

}  // namespace tav
