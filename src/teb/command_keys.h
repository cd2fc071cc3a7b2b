// The edit loop's command keys: which member function of the Designer carries each key out,
// and which keys save the undo copy or offer to save the form first. The table is in the order
// of the list the key reader is handed.
#pragma once

#include <span>
#include <string>

#include "platform/key.h"
#include "teb/designer.h"

namespace teb {

inline constexpr CommandKey kEnterKey = platform::ctrl::kEnter;
inline constexpr CommandKey kEscKey = platform::ctrl::kEsc;

enum class KeyRule {
  Plain,             // the command alone
  SavesUndo,         // the undo copy first; any remembered size is forgotten
  SavesUndoAndSize,  // the undo copy first, with the size remembered (Alt-I, Alt-D)
  OffersSave,        // an unsaved form is offered for saving first
};

struct CommandEntry {
  CommandKey key;
  void (Designer::*command)();
  KeyRule rule;
};

// Every accepted key, Enter and Esc last.
std::span<const CommandEntry> commandTable();
// The entry of a key, or nullptr for a key the loop does not accept.
const CommandEntry* findCommand(CommandKey key);
// The exit keys handed to the key reader: the scan codes of the extended keys of the table.
const std::string& commandExitKeys();

}  // namespace teb
