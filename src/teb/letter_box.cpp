// The one-letter questions of the message box.
#include "teb/letter_box.h"

#include "lib/minput/minput.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "teb/message_box.h"

namespace teb {

namespace {
constexpr int kAnswerAttr = 15;
using platform::ctrl::kEnter, platform::ctrl::kEsc;
}  // namespace

std::optional<char> askLetter(const form::DisplayColours& colours, const std::string& title,
                              const std::string& prompt, const std::string& hint,
                              const std::string& allowed, char start) {
  showMessageBox(colours, title, prompt, hint);
  platform::Cursor& cursor = platform::machine().video().cursor();
  // A copy, not a reference: showMessageBox has left the cursor at the prompt, and each further
  // round starts from there again, wherever the last key left it.
  const platform::Cursor atPrompt = cursor;
  for (;;) {
    cursor = atPrompt;
    const minput::KeyAnswer typed =
        minput::askKey(start != 0 ? std::string(1, start) : std::string(), allowed, "", kAnswerAttr);
    if (typed.exitKey == 0) {
      if (typed.answer.size() == 1 && allowed.find(typed.answer[0]) != std::string::npos) {
        return typed.answer[0];
      }
      continue;
    }
    if (typed.exitKey == kEsc) return std::nullopt;
    // The start letter is returned without being looked up in allowed, so the caller must pass one
    // that belongs there. With no start letter, Enter falls through and the question is asked
    // again.
    if (typed.exitKey == kEnter && start != 0) return start;
  }
}

}  // namespace teb
