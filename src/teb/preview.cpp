// Alt-P: the whole form at once on the graphics screen until a key is pressed, the text screen
// saved before and given back after. A display without graphics gets the message box instead.
// When ZOR_PREVIEW_PNG names a file, every preview is also written there as a PNG picture, so
// the drawing can be looked at in any image viewer.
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

namespace teb {

namespace {

constexpr int kNoGraphicsKind = 1;  // VIDTYPE: a monochrome adapter with text only
constexpr const char* kNoGraphicsTitle = "Error. Sorry, this requires graphics.";
constexpr const char* kNoGraphicsPrompt = "Must have graphics Adapter & Monitor.";
constexpr const char* kPngSetting = "ZOR_PREVIEW_PNG";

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

}  // namespace

void Designer::preview() {
  platform::Machine& machine = platform::machine();
  TextScreen saved{};
  screen::SAVESCRN(1, 1, platform::kScreenRows, platform::kScreenCols, saved);

  const int kind = screen::VIDTYPE();
  bool graphics = false;
  if (kind != kNoGraphicsKind) {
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
