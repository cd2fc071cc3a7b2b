// Who takes the mouse while the program waits for a key. The programs' loops read keys; the
// mouse reaches only the loops that ask for it, each for the time of its own wait: a loop puts
// a MouseScope around its key read, with a function that says which key (if any) an event
// stands for there: a click on a menu word its letter, the wheel N or B. A loop that acts on
// the event itself (the designer moves its cursor to the cell clicked) answers kMouse and
// reads the event from Machine::lastMouse().
//
// Readers are asked innermost first; the first key given is the key read. An event no reader
// has a key for is dropped, so every loop without a reader (a "press any key", a print run's
// pause) behaves as if there were no mouse. That is why the mouse is not an ordinary key code:
// a loop that takes any key would take a click too.
#pragma once

#include <functional>
#include <optional>

#include "platform/key.h"
#include "platform/mouse.h"

namespace platform {

class Machine;

// The key that stands for "the mouse: see Machine::lastMouse()": a scan code no PC keyboard
// sends, given only to a reader that answers it.
inline constexpr std::uint8_t kMouseScan = 255;
inline constexpr Key kMouseKey = Key::extended(kMouseScan);

struct MouseReader {
  std::function<std::optional<Key>(const MouseEvent&)> keyFor;
  // The reader's loop takes every cell of the screen for itself (the designer's form view):
  // the single-key questions inside it add no clicks on their choices.
  bool ownsScreen = false;
};

// A reader for the time of a scope.
class MouseScope {
 public:
  MouseScope(Machine& machine, MouseReader reader);
  ~MouseScope();
  MouseScope(const MouseScope&) = delete;
  MouseScope& operator=(const MouseScope&) = delete;

 private:
  Machine& machine_;
  MouseReader reader_;
};

}  // namespace platform
