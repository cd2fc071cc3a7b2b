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

// A card of the fields [1..13]; phone and zip as they are to be shown.
std::string vcardCard(const std::array<std::string, kFieldCount + 1>& fields);

}  // namespace interchange
