// The Courier-metric font the PDF pages are set in, found through fontconfig: Nimbus Mono PS
// (Debian's fonts-urw-base35: the Courier design with Courier's metrics, the typeface the
// LaserJet's own Courier is) first, Liberation Mono (fonts-liberation: the same metrics,
// drawn after Courier New) when that is missing. Each character is 0.6 em wide in both, so a
// 10 pitch line sits on the 1/10 inch grid whatever the font.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pcl {

struct FontFiles {
  std::string family;
  std::string regular, bold, italic, boldItalic;  // file paths; a missing style is regular
  const std::string& file(bool isBold, bool isItalic) const {
    if (isBold) return isItalic ? boldItalic : bold;
    return isItalic ? italic : regular;
  }
};

inline const std::vector<std::string>& courierFamilies() {
  static const std::vector<std::string> families = {"Nimbus Mono PS", "Liberation Mono"};
  return families;
}

// What to say when none of the families is installed.
inline constexpr const char* kNoFontMessage =
    "no Courier-metric font found: install fonts-urw-base35 (Nimbus Mono PS) or "
    "fonts-liberation (Liberation Mono)";

// The first of families that fontconfig knows, with a file for each style (OpenType and
// TrueType files preferred over Type 1), or nothing.
std::optional<FontFiles> findFontFiles(const std::vector<std::string>& families = courierFamilies());

}  // namespace pcl
