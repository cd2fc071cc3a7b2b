// Phones and zip codes as other programs write them, brought to the characters a mask's
// input positions take: the punctuation around the digits goes, and a US number written
// with its country code loses it, so that "317.555.0199", "+1 312 555 0100" and
// "tel:+1-814-555-0177" are all ten digits. Pure: texts in, texts out.
#pragma once

#include <string>
#include <string_view>

namespace interchange {

// "tel:" and an extension ("ext.", "x", ";ext=" and what follows) out, then the digits (and
// letters) without the blanks, dots, slashes, dashes and brackets between them; a leading
// "+" is kept unless the number is a US one (+1 or 1- and ten digits), which loses the 1.
std::string phoneCharacters(std::string_view text);

// A zip code's letters and digits without the blanks, dots, slashes and dashes between them.
std::string zipCharacters(std::string_view text);

// Whether the characters fill a mask of this shape: positions input positions, of which
// the first group (up to the mask's first other character) has firstGroup. A mask of
// positions only (plain) takes any characters up to its length; a shaped one takes digits
// only, all of its positions filled (or, when partOk, the first group only: a 5-digit zip in
// the 5+4 mask).
bool fillsMask(std::string_view characters, int positions, int firstGroup, bool plain,
               bool partOk);

}  // namespace interchange
