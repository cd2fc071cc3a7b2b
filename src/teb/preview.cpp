// Alt-P: the whole form at once on the graphics screen until a key is pressed, the text screen
// saved before and given back after. A display without graphics gets the message box instead.
// When ZOR_PREVIEW_PNG names a file, every preview is also written there as a PNG picture, so
// the drawing can be looked at in any image viewer. ZOR_PREVIEW=page shows the page as it will
// print instead (page_preview.h), where the terminal draws sixel graphics.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "lib/form/preview_draw.h"
#include "lib/screen/devices.h"
#include "lib/screen/screen.h"
#include "platform/canvas_view.h"
#include "platform/error_trap.h"
#include "platform/machine.h"
#include "platform/safe_write.h"
#include "teb/designer.h"
#include "teb/message_box.h"
#include "teb/page_preview.h"

namespace teb {

namespace {

constexpr int kNoGraphicsKind = 1;  // VIDTYPE: a monochrome adapter with text only
constexpr const char* kNoGraphicsTitle = "Error. Sorry, this requires graphics.";
constexpr const char* kNoGraphicsPrompt = "Must have graphics Adapter & Monitor.";
constexpr const char* kPngSetting = "ZOR_PREVIEW_PNG";
constexpr const char* kPreviewSetting = "ZOR_PREVIEW";
constexpr const char* kNoPageTitle = "The page preview needs sixel graphics.";
constexpr const char* kNoPagePrompt = "The layout is shown instead.";
constexpr int kPictureDpi = 100;  // the page preview's picture file

// The save array of the whole text screen: one cell an element.
using TextScreen = std::array<std::int16_t, platform::kScreenRows * platform::kScreenCols>;

// The graphics screen is set under a trap of its own, for that one statement: a run-time
// error while the mode is set means the display has no graphics, not the end of the program.
class GraphicsModeTrap final : public platform::ErrorTrap {
 public:
  struct ModeFailed {};
  void onError(int /*errorNumber*/) override { throw ModeFailed{}; }
};

// Switches to the graphics screen showing canvas; false when the mode could not be set.
bool setGraphicsMode(platform::Canvas canvas) {
  platform::Machine& machine = platform::machine();
  GraphicsModeTrap trap;
  const platform::TrapScope scope(machine.traps(), trap);
  try {
    machine.graphicsMode(std::move(canvas));
    return true;
  } catch (const GraphicsModeTrap::ModeFailed&) {
    machine.textMode();
    return false;
  }
}

// The copy of the preview for an image viewer, when the setting names a file. The picture is
// an extra of the preview: a file that cannot be written costs a beep, never the preview.
void writePreviewPicture(const platform::Canvas& canvas) {
  const char* path = std::getenv(kPngSetting);
  if (path == nullptr || *path == '\0') return;
  const std::string png = platform::canvasPng(canvas, platform::displayRowRepeat(canvas));
  if (platform::replaceHostFile(path, png) != 0) platform::machine().beep();
}

// The page as it will print, shown through sixel; false (nothing shown) where the terminal
// does not draw sixel or no printer font is installed. The picture file, when asked for,
// holds the page at 100 dots an inch.
bool showPage(const FormDocument& doc, const prtline::PrinterCodes& codes, int kind) {
  std::optional<bool> sixel = platform::machine().terminal().drawsSixel();
  if (!sixel) {
    const char* setting = std::getenv("ZOR_GRAPHICS");
    sixel = platform::chooseCanvasView(setting == nullptr ? "" : setting, std::nullopt).view ==
            platform::CanvasView::Sixel;
  }
  if (!*sixel) return false;
  const std::string job = pagePreviewJob(doc, codes);
  const platform::Canvas screenSize = platform::Canvas::forDisplayKind(kind);
  const int width = screenSize.width();
  const int height = screenSize.height() * platform::displayRowRepeat(screenSize);
  std::string why;
  const std::optional<platform::PagePicture> shown = platform::printJobPicture(
      job, pagePreviewDpi(height, platform::paperHeightInches()), why);
  if (!shown) return false;
  if (!setGraphicsMode(pagePreviewCanvas(*shown, width, height))) return false;
  const char* path = std::getenv(kPngSetting);
  if (path != nullptr && *path != '\0') {
    const std::optional<platform::PagePicture> file =
        platform::printJobPicture(job, kPictureDpi, why);
    const std::optional<std::string> png = file ? pagePicturePng(*file) : std::nullopt;
    if (!png || platform::replaceHostFile(path, *png) != 0) platform::machine().beep();
  }
  return true;
}

}  // namespace

void Designer::preview() {
  platform::Machine& machine = platform::machine();
  TextScreen saved{};
  screen::SAVESCRN(1, 1, platform::kScreenRows, platform::kScreenCols, saved);

  const int kind = screen::VIDTYPE();
  bool graphics = false;
  if (kind != kNoGraphicsKind && pagePreviewAsked(std::getenv(kPreviewSetting))) {
    graphics = showPage(doc, printerCodes, kind);
    if (!graphics) {
      // The page needs sixel graphics (or the printer's font): the layout instead, said so.
      showMessageBox(colours, kNoPageTitle, kNoPagePrompt, kAnyKeyPrompt);
      machine.getKey();
    }
  }
  if (kind != kNoGraphicsKind && !graphics) {
    platform::Canvas canvas =
        form::drawPreview(doc.text.rowsFrom(1), doc.lines, doc.columns, kind);
    graphics = setGraphicsMode(canvas);
    if (graphics) writePreviewPicture(canvas);
  }

  if (graphics) {
    machine.getKey();
    machine.textMode();
  } else {
    showMessageBox(colours, kNoGraphicsTitle, kNoGraphicsPrompt, kAnyKeyPrompt);
    machine.getKey();
  }
  screen::RESTSCRN(1, 1, platform::kScreenRows, platform::kScreenCols, saved);
  saved.fill(0);
}

}  // namespace teb
