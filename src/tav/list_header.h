// A data file's header record built in memory, for the commands that write a whole list at
// once (the import): the settings a new list starts with, and the header as PUTHDR writes it
// (same fields, same texts; the layout is in list_file.h).
#pragma once

#include "tav/list_file.h"

namespace tav {

// The settings of a list the open creates: the default masks and modem commands, one blank
// for each reserved setting, no names.
ListSettings newListSettings(const std::string& listName);

// Writes the settings into a header record as PUTHDR does; with keepColours the colour
// fields keep what the record holds (a command has no colours in effect).
void putHeaderSettings(NameRecord& header, const ListSettings& list, bool keepColours);

}  // namespace tav
