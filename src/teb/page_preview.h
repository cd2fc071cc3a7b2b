// ZOR_PREVIEW=page: Alt-P shows the form's page as it will print, the LaserJet job F5 would
// send drawn by the platform at the sixel screen's resolution, instead of the layout sketch.
#pragma once

#include <optional>
#include <string>

#include "lib/prtline/prn_codes.h"
#include "platform/canvas.h"
#include "platform/print_picture.h"
#include "teb/designer.h"

namespace teb {

// Whether the setting (ZOR_PREVIEW's value) asks for the page preview: "page", any case.
bool pagePreviewAsked(const char* setting);

// The LaserJet job of F5 for the form, made without printing: landscape where F5 would ask
// (a form wider than 80 columns), portrait otherwise.
std::string pagePreviewJob(const FormDocument& doc, const prtline::PrinterCodes& codes);

// The resolution that fits the paper's height into height pixels.
int pagePreviewDpi(int height, double paperHeightInches);

// The picture centred on a canvas of width x height, its greys dithered to the canvas's two
// colours (a 4 x 4 ordered pattern, so a shade stays a shade).
platform::Canvas pagePreviewCanvas(const platform::PagePicture& picture, int width, int height);

// The picture as an 8-bit grey PNG file.
std::optional<std::string> pagePicturePng(const platform::PagePicture& picture);

}  // namespace teb
