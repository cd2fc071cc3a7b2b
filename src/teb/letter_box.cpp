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
  const platform::Cursor atPrompt = cursor;
  for (;;) {
    cursor = atPrompt;
    std::string answer = start != 0 ? std::string(1, start) : std::string();
    std::string exitKeys;
    int colour = kAnswerAttr;
    minput::ASKKEY(answer, allowed, exitKeys, colour);
    if (exitKeys.empty()) {
      if (answer.size() == 1 && allowed.find(answer[0]) != std::string::npos) return answer[0];
      continue;
    }
    if (exitKeys[0] == kEsc) return std::nullopt;
    if (exitKeys[0] == kEnter && start != 0) return start;
  }
}

}  // namespace teb
