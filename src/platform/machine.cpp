// The machine object and its accessor.
#include "platform/machine.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {
// Runs the programs' waits, sounds and screen updates over one terminal, and keeps the pointer
// through which machine() finds the current object. Key reads, tones, beeps and sleeps call
// present() first, so the user sees the latest screen before the program pauses. MouseScope
// objects stack readers on the machine, and getKey() asks them to turn mouse events into keys.
Machine* current = nullptr;
}

MachineSettings MachineSettings::fromEnvironment() {
  MachineSettings s;
  if (const char* p = std::getenv("ZOR_PRINTER")) s.printer = p;
  if (const char* v = std::getenv("ZOR_VIDTYPE")) {
    // Just one digit from 1 to 7 is taken: "3" gives 3, while "0" or "12" leaves 0 and vidType()
    // decides.
    if (std::strlen(v) == 1 && v[0] >= '1' && v[0] <= '7') s.vidType = v[0] - '0';
  }
  if (const char* snd = std::getenv("ZOR_SOUND")) s.sound = std::strcmp(snd, "off") != 0;
  return s;
}

Machine::Machine(Terminal& terminal, MachineSettings settings)
    : Machine(terminal, std::move(settings), DosFileSystem{}, std::make_unique<SystemClock>()) {}

// The printer is built from settings_ because the parameter has already been moved from; settings_
// and traps_ must stay declared before printer_.
Machine::Machine(Terminal& terminal, MachineSettings settings, DosFileSystem files,
                 std::unique_ptr<Clock> clock)
    : terminal_(terminal),
      settings_(std::move(settings)),
      files_(std::move(files)),
      printer_(settings_.printer, traps_),
      clock_(std::move(clock)) {}

Machine::~Machine() {
  if (current == this) current = nullptr;
}

Key Machine::getKey() {
  for (;;) {
    present();
    if (mouseReaders_.empty()) return terminal_.readKey();
    const InputEvent event = terminal_.readEvent();
    if (const Key* key = std::get_if<Key>(&event)) return *key;
    if (auto key = mouseKey(std::get<MouseEvent>(event))) return *key;
  }
}

// A reader with an empty function is skipped, since calling it would throw. lastMouse_ changes
// only when the answer is kMouseKey.
std::optional<Key> Machine::mouseKey(const MouseEvent& event) {
  for (auto reader = mouseReaders_.rbegin(); reader != mouseReaders_.rend(); ++reader) {
    if (!(*reader)->keyFor) continue;
    if (auto key = (*reader)->keyFor(event)) {
      if (*key == kMouseKey) lastMouse_ = event;
      return key;
    }
  }
  return std::nullopt;
}

bool Machine::mouseScreenOwned() const {
  for (const MouseReader* reader : mouseReaders_) {
    if (reader->ownsScreen) return true;
  }
  return false;
}

// The machine keeps a pointer to this object's own reader_, so scopes must end in reverse order
// and before the machine does.
MouseScope::MouseScope(Machine& machine, MouseReader reader)
    : machine_(machine), reader_(std::move(reader)) {
  machine_.mouseReaders_.push_back(&reader_);
}

MouseScope::~MouseScope() { machine_.mouseReaders_.pop_back(); }

std::optional<Key> Machine::inkey() {
  present();
  return terminal_.pollKey();
}

// With sound off the same time is slept, so the program keeps its pace.
void Machine::tone(int hz, double ticks) {
  present();
  if (settings_.sound) {
    terminal_.tone(hz, ticks);
  } else {
    terminal_.sleepTicks(ticks);
  }
}

void Machine::beep() {
  present();
  if (settings_.sound) terminal_.beep();
}

void Machine::sleepTicks(double ticks) {
  present();
  terminal_.sleepTicks(ticks);
}

int Machine::vidType() const {
  if (settings_.vidType >= 1 && settings_.vidType <= 7) return settings_.vidType;
  return settings_.terminalHasColour ? 7 : 6;
}

void Machine::present() {
  if (graphics_) {
    terminal_.presentCanvas(*graphics_);
  } else {
    terminal_.present(video_);
  }
}

Machine& machine() {
  if (current == nullptr) throw std::logic_error("no machine installed");
  return *current;
}

void installMachine(Machine* m) { current = m; }
bool hasMachine() { return current != nullptr; }

}  // namespace platform
