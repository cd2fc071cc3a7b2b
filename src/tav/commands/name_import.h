// A name read from an interchange file fitted to the name record, as the add screen would
// have saved it: code page 437 (characters it cannot hold told), control characters out,
// blanks at both ends out, the zip and the phone brought to their characters
// (number_shape.h) and through the list's masks, every field cut to its width. Each field
// that lost characters, or whose number does not fit the mask, is told, with what was kept.
#pragma once

#include <string>
#include <vector>

#include "tav/interchange/source_name.h"
#include "tav/list/list_file.h"

namespace tav {

enum class FieldNoteKind {
  Cut,              // longer than the field: kept is what fits
  Unheld,           // characters code page 437 has not (each kept as "?")
  Unfit,            // a phone or zip whose characters do not fit the list's mask
  SalutationUnmade  // a salutation made from an honorific that does not fit: left empty
};

struct FieldCut {
  int field = 0;         // 1..13
  std::string kept;      // code page 437
  std::size_t from = 0;  // characters before the cut
  FieldNoteKind kind = FieldNoteKind::Cut;
  std::string original;  // the file's text (UTF-8)
};

// NAMEFLD as READNAME would give it back after saving.
NameFields fitName(const interchange::SourceName& source, const ListSettings& list,
                   std::vector<FieldCut>& cuts);

// Masks of input positions only, the longest the mask screen allows: any number is kept
// whole (a phone's 13 characters, a zip's 11).
std::string plainPhoneMask();
std::string plainMailMask();

// Whether a file's phone or zip fits the list's mask as it is (no characters lost or moved).
bool phoneFitsMask(const std::string& text, const std::string& mask);
bool zipFitsMask(const std::string& text, const std::string& mask);

}  // namespace tav
