// The settings read from the environment. The input is lines, each a setting and its value:
// the line's first byte chooses the setting (ZOR_PRINTER, ZOR_VIDTYPE, ZOR_SOUND, ZOR_GLYPHS,
// ZOR_GRAPHICS, ESCDELAY, NO_COLOR, ZOR_DRIVE_<L> with the letter in the second byte), the
// rest is its value. Every reader of the settings then runs, and what it made of them is
// used: the machine, the terminal's options, the graphics view, the key decoder's delay, the
// drives (only made, never walked: their directories are the host's). True when every rule held: a display kind 1-7, a delay of 0-2000 ms, drives only
// for letters, a pipe printer ready without being started. Shared by the deterministic fuzz
// test and the libFuzzer entry.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/input_lines.h"
#include "fuzz/scoped_env.h"
#include "platform/canvas_view.h"
#include "platform/curses/curses_terminal.h"
#include "platform/dos_files.h"
#include "platform/headless_terminal.h"
#include "platform/key_decoder.h"
#include "platform/machine.h"

namespace platform::fuzz {

inline bool exerciseSettings(const std::uint8_t* data, std::size_t size) {
  static const char* const kNames[] = {"ZOR_PRINTER",  "ZOR_VIDTYPE", "ZOR_SOUND", "ZOR_GLYPHS",
                                       "ZOR_GRAPHICS", "ESCDELAY",    "NO_COLOR",  "ZOR_DRIVE_"};
  fuzzsupport::ScopedEnvironment env;
  for (const char* name : kNames) env.unset(name);
  for (char letter = 'A'; letter <= 'Z'; ++letter) env.unset(std::string("ZOR_DRIVE_") + letter);
  for (const std::string& line : fuzzsupport::inputLines(data, size)) {
    if (line.empty()) continue;
    std::string name = kNames[static_cast<unsigned char>(line[0]) % std::size(kNames)];
    std::string value = line.substr(1);
    if (name == "ZOR_DRIVE_") {
      if (value.empty()) continue;
      name += value[0];
      value.erase(0, 1);
    }
    if (name.find('=') != std::string::npos || name.find('\0') != std::string::npos) continue;
    value = value.substr(0, value.find('\0'));
    env.set(name, value);
  }

  bool ok = true;
  MachineSettings settings = MachineSettings::fromEnvironment();
  const CursesTerminal::Options options = CursesTerminal::optionsFromEnvironment();
  if (options.escDelayMs < 0 || options.escDelayMs > 2000) ok = false;
  const KeyDecoder decoder(options.escDelayMs);
  if (decoder.escDelayMs() < 1) ok = false;
  (void)chooseCanvasView(options.graphics, false);
  const DosFileSystem::DriveMap drives = DosFileSystem::drivesFromEnvironment();
  for (const auto& [letter, dir] : drives) {
    if (letter < 'A' || letter > 'Z' || dir.empty()) ok = false;
  }
  {
    HeadlessTerminal terminal;
    settings.terminalHasColour = !options.monochrome;
    Machine machine(terminal, settings, DosFileSystem(drives),
                    std::make_unique<FixedClock>(DateTime{1989, 12, 31, 10, 30, 0}));
    if (machine.vidType() < 1 || machine.vidType() > 7) ok = false;
    if (machine.files().currentDir(0).rfind('\\', 0) != 0) ok = false;
    const std::string& printer = machine.printer().destination();
    if (!printer.empty() && printer[0] == '|' &&
        (machine.printer().status() != prnstat::kReady || machine.printer().jobOpen())) {
      ok = false;
    }
  }
  return ok;
}

}  // namespace platform::fuzz
