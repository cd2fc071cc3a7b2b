// The PC the programs run on: video memory, keyboard, speaker, clock, DOS file system, LPT1
// and the error-trap stack, over one terminal backend. main() installs the real machine; a
// test installs a headless one. The screen primitives reach it through machine().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dos_files.h"
#include "platform/error_trap.h"
#include "platform/key.h"
#include "platform/mouse_reader.h"
#include "platform/printer_port.h"
#include "platform/terminal.h"
#include "platform/video.h"

namespace platform {

struct MachineSettings {
  std::string printer;        // ZOR_PRINTER ("" = LPT1.PRN in the current directory)
  int vidType = 0;            // ZOR_VIDTYPE 1..7, 0 = ask the terminal
  bool sound = true;          // ZOR_SOUND=off silences tones and beeps
  bool terminalHasColour = true;

  static MachineSettings fromEnvironment();
};

class Machine {
 public:
  Machine(Terminal& terminal, MachineSettings settings);
  Machine(Terminal& terminal, MachineSettings settings, DosFileSystem files,
          std::unique_ptr<Clock> clock);
  ~Machine();

  Video& video() { return video_; }
  Terminal& terminal() { return terminal_; }
  TrapStack& traps() { return traps_; }
  DosFileSystem& files() { return files_; }
  PrinterPort& printer() { return printer_; }
  const Clock& clock() const { return *clock_; }

  // Waits for a key (the screen is shown first). A mouse event becomes the key its readers
  // give it (mouse_reader.h), else it is dropped and the wait goes on.
  Key getKey();
  // The mouse event of the last kMouseKey read.
  const MouseEvent& lastMouse() const { return lastMouse_; }
  // Whether a reader of the mouse takes the whole screen for itself now.
  bool mouseScreenOwned() const;
  // A key if one is waiting (the screen is shown first), without waiting.
  std::optional<Key> inkey();
  // A tone of hz for ticks clock ticks (1/18.2 s).
  void tone(int hz, double ticks);
  void beep();
  void sleepTicks(double ticks);
  // Shows the screen now (before a long computation, or an animation frame).
  void present();

  // The graphics screen: while it is on, every wait shows the canvas instead of the text
  // cells, which stay as they were underneath; textMode() switches back.
  void graphicsMode(Canvas canvas) { graphics_ = std::move(canvas); }
  void textMode() { graphics_.reset(); }
  bool inGraphicsMode() const { return graphics_.has_value(); }

  // The display kind 1-7 of the video-type query.
  int vidType() const;

 private:
  friend class MouseScope;
  std::optional<Key> mouseKey(const MouseEvent& event);
  std::vector<const MouseReader*> mouseReaders_;  // innermost last
  MouseEvent lastMouse_{};

  Terminal& terminal_;
  MachineSettings settings_;
  Video video_;
  TrapStack traps_;
  DosFileSystem files_;
  PrinterPort printer_;
  std::unique_ptr<Clock> clock_;
  std::optional<Canvas> graphics_;
};

// The current machine. Installing nullptr uninstalls.
Machine& machine();
void installMachine(Machine* m);
bool hasMachine();

}  // namespace platform
