// The command-line commands that carry names in and out of a list without the screen:
//   tav --import FILE [LIST]   names from a CSV or vCard file added to the list
//   tav --export FILE [LIST]   the list's names written as CSV or vCard 4.0
// argv[1] is "--import" or "--export"; the rest are the command's own arguments. Both
// return the exit status: 0 done, 1 refused (bad arguments, a header that matches nothing,
// the list's capacity, a damaged or old-format list), 2 a file could not be read or written.
#pragma once

#include <array>
#include <string>

#include "tav/list/list_file.h"

namespace tav {

int importCommand(int argc, char** argv);
int exportCommand(int argc, char** argv);

// A name's fields [1..13] as the export writes them (UTF-8; zip and phone as the masks show
// them).
std::array<std::string, 14> exportFields(const NameFields& name, const ListSettings& list);

}  // namespace tav
