// FLDINPUT's loop with the list of exit keys given apart from where the key that ended the
// input is handed back, for the routines of this module built on it: a caller that keeps its
// list (a prompt asked on every key) hands it over as it is instead of copying it in and out
// of one argument.
#pragma once

#include <string>
#include <string_view>

#include "lib/minput/minput.h"

namespace minput {

// FLDINPUT with exitKeys split in two: exitList (in) the exit keys, never changed; ended
// (out) what FLDINPUT hands back in exitKeys. Tells how the input ended.
Ending fieldInput(std::string& value, std::string& allowed, std::string_view exitList,
                  std::string& ended, std::string& mask, int& length, int& key, int& colour,
                  EndRule endRule);

}  // namespace minput
