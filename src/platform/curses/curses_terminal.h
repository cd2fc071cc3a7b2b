// The terminal of users: ncursesw shows the video memory, keys come from the raw input bytes
// through the key decoder, tones become the terminal bell.
//
// Cells reach the terminal only as glyphs from the code page 437 table, never as raw bytes, so
// no data can send a control sequence. The screen writer keeps what the terminal shows and
// sends only what differs, so an unchanged screen costs nothing; curses sets the terminal up,
// gives its codes, clears it, and draws the notice and the graphics screen.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/terminal.h"

namespace platform {

class CursesTerminal final : public Terminal {
 public:
  struct Options {
    FILE* out = nullptr;          // default: the controlling terminal (stdout)
    int inFd = 0;                 // where key bytes come from
    std::string termName;         // default: $TERM
    bool monochrome = false;      // force the monochrome rendering (NO_COLOR does too)
    bool asciiGlyphs = false;     // ASCII stand-ins for terminals without the PC glyphs
    bool installSignalHandlers = true;
    int escDelayMs = 25;
    std::string graphics;         // ZOR_GRAPHICS: sixel, braille, blocks ("" = ask the terminal)
    bool mouse = true;            // ZOR_MOUSE=off: no mouse reports, the terminal's selection
    bool askMetaMode = true;      // ask the terminal how it sends Alt (terminal_modes.h)
  };

  static Options optionsFromEnvironment();

  explicit CursesTerminal(Options options);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void present(const Video& video) override;
  void presentCanvas(const Canvas& canvas) override;
  // Whether the graphics screen is shown as sixel graphics here: the terminal's answer at
  // start (or to a question asked now, where the start asked none) and ZOR_GRAPHICS.
  std::optional<bool> drawsSixel() override;
  Key readKey() override;
  InputEvent readEvent() override;
  std::optional<Key> pollKey() override;
  void tone(int hz, double ticks) override;
  void beep() override;
  void sleepTicks(double ticks) override;
  void restore() override;

  bool hasColour() const;
  // The bytes the terminal sent for the last key read (for the key viewer).
  const std::string& lastKeyBytes() const;
  // For the key viewer: the next key, or nothing with the bytes the decoder took without
  // giving a key (so that they show on a row of their own, not with the next key's).
  std::optional<Key> readKeyOrDropped(std::string& dropped);
  // Alt comes as 8-bit meta and the terminal did not take the meta mode: the C locale's high
  // bytes are read as Alt keys.
  bool metaHighBytes() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace platform
