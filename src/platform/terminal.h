// What a terminal backend does for the machine: show the video memory, deliver keys, sound
// tones. The curses backend serves users; the headless backend serves tests.
#pragma once

#include <optional>

#include "platform/canvas.h"
#include "platform/key.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace platform {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Brings the display up to date with the cells and the cursor. Called when the program
  // waits, never per cell.
  virtual void present(const Video& video) = 0;
  // Shows the graphics screen instead of the text cells (the preview), called when the program
  // waits while the graphics screen is on.
  virtual void presentCanvas(const Canvas& canvas) = 0;
  // Whether the terminal draws sixel graphics: nothing when the backend does not know (yet).
  virtual std::optional<bool> drawsSixel() { return std::nullopt; }
  // Waits for the next key; mouse events meanwhile are passed over.
  virtual Key readKey() = 0;
  // Waits for the next key or mouse event (a terminal without a mouse gives keys alone).
  virtual InputEvent readEvent() { return readKey(); }
  // A key if one is waiting, without waiting.
  virtual std::optional<Key> pollKey() = 0;
  // A tone of hz for ticks clock ticks (1/18.2 s); the call lasts as long as the tone.
  virtual void tone(int hz, double ticks) = 0;
  // The short warning sound.
  virtual void beep() = 0;
  // Waits without a tone.
  virtual void sleepTicks(double ticks) = 0;
  // Gives the terminal back to the shell (before exec or exit); safe to call twice.
  virtual void restore() = 0;
};

}  // namespace platform
