// Key scripts: a readable list of keys for the headless terminal and the tests.
//
//   Alt-B Down*3 Enter "TEXT" F2 Ctrl-F1 'q' #250 0,59 Idle
//
// Tokens are separated by blanks. A key name (see keyName), optionally followed by "*n" for n
// presses; a quoted text types each of its characters (\" and \\ inside); a single character
// stands for itself; "Idle" is a moment in which no key is waiting (the non-waiting key check
// sees nothing there). A mouse event is its name (see mouse.h): "Press@5,10" … "WheelDown@5,10";
// "Click@5,10" is a left press and its release at the same cell.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/key.h"
#include "platform/mouse.h"

namespace platform {

struct ScriptItem {
  std::optional<Key> key;  // empty (and no mouse) = Idle
  std::optional<MouseEvent> mouse;
};

// Parses a script; on a bad token returns false and names it in error.
bool parseKeyScript(const std::string& script, std::vector<ScriptItem>& items, std::string& error);

}  // namespace platform
