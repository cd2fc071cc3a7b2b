// File-system helpers over the current machine's DOS drives: whether a file exists, counting,
// listing and sorting the file names of a directory, the current drive and directory.
// Names and patterns are DOS paths of at most 64 characters with the wildcards "*" and "?";
// an empty or longer one, a bad pattern or a drive that is not ready finds nothing.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace screen {

// The longest DOS path the programs pass.
inline constexpr std::size_t kMaxDosPath = 64;

// -1 if a file (ordinary, read-only, hidden, system or archive; no directory) matches name,
// else 0.
int FEXISTS(const std::string& name);

// The number of ordinary files (no hidden, system or directory entries) matching pattern.
void DIRCOUNT(const std::string& pattern, int& count);

// The files DIRCOUNT counts for the pattern in names[0], in directory order: the k-th name
// (name, ".", extension, as the host spells it) padded with blanks to 12 characters into
// names[k]; then the character 0 into the first character of the element after the last
// name. The array grows when it has too few elements for that.
void DIRLIST(std::vector<std::string>& names);

// Sorts fromFirst[0..last] ascending by unsigned character codes (a text that begins another
// sorts first), with the Shell sort: gaps last/2, last/4, ... 1, each gap an insertion sort.
// fromFirst starts at the first element to sort, so the file picker, whose names start at
// element 1, sorts with SORTSTR(std::span(names).subspan(1), count - 1). A last below 1
// changes nothing; a last beyond the span is cut to it.
void SORTSTR(std::span<std::string> fromFirst, int last);

// The character code of the current drive's letter (65 for A).
int CURDRIVE();

// The current directory of the drive named by drive's first character (either case; an empty
// text means the current drive): "\" and the path without leading or trailing "\"; the root
// is "\".
std::string CURDIR(const std::string& drive);

}  // namespace screen
