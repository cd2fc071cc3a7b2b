// A US state or Canadian province written in full, as its two-letter postal code.
#pragma once

#include <string>
#include <string_view>

namespace interchange {

// "New York" -> "NY", "quebec" / "Québec" -> "QC" (case-blind, blanks between words as one);
// "" when the text names none.
std::string regionCode(std::string_view name);

}  // namespace interchange
