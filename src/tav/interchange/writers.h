// The interchange writers for the list's export: a CSV line (RFC 4180: a value is quoted when
// it holds the delimiter, a quote, a line break or blanks at either end) and a vCard 4.0 card
// (values escaped, lines folded at 75 bytes without splitting a character, CR LF ends).
// Texts are UTF-8.
#pragma once

#include <string>
#include <vector>

#include "tav/interchange/source_name.h"

namespace interchange {

std::string csvLine(const std::vector<std::string>& cells, char delimiter = ',');

// A text value escaped for a vCard (\\ , ; and line breaks), and one content line folded at
// 75 bytes with its CR LF: for a sync that edits a server's card property by property.
std::string vcardEscaped(const std::string& value);
std::string vcardContentLine(const std::string& line);

// A card of the fields [1..13]; phone and zip as they are to be shown.
std::string vcardCard(const std::array<std::string, kFieldCount + 1>& fields);

}  // namespace interchange
