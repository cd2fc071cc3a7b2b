// The page preview's job, resolution, canvas and picture file.
#include "teb/page_preview.h"

#include <algorithm>
#include <cmath>

#include "platform/machine.h"
#include "platform/png_writer.h"
#include "platform/text/ascii_case.h"
#include "teb/print_run.h"

namespace teb {

// Turns a form into the pieces of a page preview. The job is captured from the normal print run
// instead of being printed; the caller has it drawn as a grey picture at the resolution computed
// here, and that picture becomes either a two-colour canvas or a PNG file.
bool pagePreviewAsked(const char* setting) {
  if (setting == nullptr) return false;
  std::string value(setting);
  value.erase(0, value.find_first_not_of(' '));
  value.erase(value.find_last_not_of(' ') + 1);
  for (char& c : value) c = platform::upperAscii(c);
  return value == "PAGE";
}

std::string pagePreviewJob(const FormDocument& doc, const prtline::PrinterCodes& codes) {
  platform::PrinterPort& port = platform::machine().printer();
  port.startCapture();
  // Nobody is asked or shown anything: the landscape question is answered with the asks flag
  // itself, and the run is told to go on after every line.
  const PrintRunSteps steps{
      [](bool asks) { return std::optional<bool>(asks); },
      [] {},
      [](int, int) {},
      [] { return true; },
  };
  sendDocument(doc, codes, "L", steps);
  return port.takeCapture();
}

int pagePreviewDpi(int height, double paperHeightInches) {
  if (paperHeightInches <= 0) return 1;
  // Rounded down so the page never exceeds the height: 480 pixels for 11 inches give 43, and 43 x
  // 11 is 473.
  return std::max(1, static_cast<int>(std::floor(height / paperHeightInches)));
}

platform::Canvas pagePreviewCanvas(const platform::PagePicture& picture, int width, int height) {
  // The threshold of each place of a 4 x 4 tile (Bayer's order), in steps of 1/16.
  static constexpr int kOrder[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  platform::Canvas canvas(width, height);
  canvas.clear(platform::Pixel::Black);
  // A picture larger than the canvas starts at 0 and loses its right or bottom part.
  const int left = std::max(0, (width - picture.width) / 2);
  const int top = std::max(0, (height - picture.height) / 2);
  for (int y = 0; y < picture.height && top + y < height; ++y) {
    for (int x = 0; x < picture.width && left + x < width; ++x) {
      const int grey = picture.at(x, y);
      // Thresholds run from 7 to 247, so grey 0 is always black and 255 always white; grey 128
      // turns 8 of the 16 places white.
      const int threshold = (kOrder[y % 4][x % 4] * 2 + 1) * 255 / 32;
      canvas.set(left + x, top + y,
                 grey > threshold ? platform::Pixel::White : platform::Pixel::Black);
    }
  }
  return canvas;
}

std::optional<std::string> pagePicturePng(const platform::PagePicture& picture) {
  return platform::encodePng(picture.width, picture.height, 8, picture.grey);
}

}  // namespace teb
