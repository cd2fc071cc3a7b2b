// Form names and the file names made from them. A form name is the file name without its
// directory and without ".ZRK"; the file is the form directory + the name + ".ZRK".
#pragma once

#include <string>
#include <string_view>

namespace form {

inline constexpr std::string_view kFormExtension = ".ZRK";
inline constexpr std::size_t kFormNameLength = 8;

// The designer's form name from what was typed or picked: blanks trimmed from both ends, small
// letters raised, and cut before ".ZRK" when that occurs after the first character (so
// "form.zrk" names FORM, not FORM.ZRK.ZRK).
std::string formNameOf(std::string_view typed);

// The designer's file name: directory (as the picker gives it, "" for the current one) +
// name + ".ZRK".
std::string formFilePath(std::string_view directory, std::string_view name);

// The list program's file name from the name typed there: ".ZRK" appended unless the name's
// last four characters are exactly ".ZRK" (so "FORM.zrk" becomes "FORM.zrk.ZRK").
std::string listFormPath(std::string_view typed);

}  // namespace form
