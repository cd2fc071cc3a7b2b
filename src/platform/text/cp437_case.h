// Capitals of code page 437 for finding names whatever their case: a-z and the accented
// letters that have both forms in the code page (ç Ç, ü Ü, é É, ä Ä, å Å, æ Æ, ö Ö, ñ Ñ) are
// raised; every other code stays. Index keys and range texts keep the DOS rule of
// ascii_case.h: only a-z are raised there.
#pragma once

#include <string>
#include <string_view>

namespace platform {

char upperCp437(char c);
std::string upperCp437(std::string_view s);

}  // namespace platform
