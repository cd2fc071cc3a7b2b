// The check behind "tav --check [LIST]": reads LIST.Dat and its index file (default list
// "Contacts") without writing either, and reports every problem on a line of its own, each
// beginning with the file and the place ("Contacts.Dat record 9 (name 3):", "CONTACTS.IDX
// index 2, node 17:"), then a summary line. Checked: the data file's length and header,
// control characters in the names, every invariant of the index trees, record numbers in the
// index against the data file, that every entry's key is the key its record gives and that
// every name's four keys are in their indexes, and a change cut off (the intent file there).
#pragma once

#include <ostream>
#include <string>

namespace tav {

// Exit status: 0 sound, 1 problems found, 2 a file could not be read.
int checkList(const std::string& listName, std::ostream& out);

}  // namespace tav
