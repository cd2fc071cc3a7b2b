// A name read from an interchange file fitted to the name record, as the add screen would
// have saved it: code page 437, control characters out, blanks at both ends out, the zip and
// the phone through the list's masks (the mask's own characters and blanks out, then the
// characters the input positions take), every field cut to its width. Each field that lost
// characters is told, with what was kept.
#pragma once

#include <string>
#include <vector>

#include "tav/interchange/source_name.h"
#include "tav/list/list_file.h"

namespace tav {

struct FieldCut {
  int field = 0;       // 1..13
  std::string kept;    // code page 437
  std::size_t from = 0;  // characters before the cut
};

// NAMEFLD as READNAME would give it back after saving.
NameFields fitName(const interchange::SourceName& source, const ListSettings& list,
                   std::vector<FieldCut>& cuts);

// Whether the fitting left nothing in any field (the file's values were all blanks and
// control characters): such a name is left out, as a blank line of the file is, so that an
// exported list imports back to the same names.
bool isBlankName(const NameFields& NAMEFLD);

}  // namespace tav
