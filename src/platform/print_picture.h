// A print job's first page as a picture: the bytes the programs would send to LPT1, printed
// on the emulated LaserJet on the system's paper and drawn as the PDF destinations draw them,
// at a chosen resolution. The designer's page preview shows a form this way without knowing
// there is an emulation below the port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Grey pixels, row after row, 0 black to 255 white.
struct PagePicture {
  int width = 0, height = 0;
  int dpi = 0;
  std::vector<std::uint8_t> grey;
  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
  }
};

// The first page job prints on (a job that prints nothing gives a blank sheet), at dpi dots
// an inch (1..300). Nothing, with why set, when no Courier-metric font is installed.
std::optional<PagePicture> printJobPicture(std::string_view job, int dpi, std::string& why);

// The inches of the system's paper, portrait: what a page picture is made for.
double paperHeightInches();

}  // namespace platform
