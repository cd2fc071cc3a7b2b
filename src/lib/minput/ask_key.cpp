// ASKKEY: one key out of a small set, through a one-character field of FLDINPUT; and the
// questions built on it.
#include "lib/minput/minput.h"

#include <string_view>

#include "lib/minput/click_choice.h"
#include "lib/minput/field_input.h"
#include "platform/key.h"
#include "platform/machine.h"

namespace minput {

namespace {

// A click on one of the question's choices on the screen is its letter. Inside a loop that
// takes the whole screen for its own clicks (the designer's form view) there is none of this:
// a "[Q]" typed into a form is text, not a choice.
platform::MouseReader choiceReader(const std::string& allowed) {
  return {[allowed](const platform::MouseEvent& e) -> std::optional<platform::Key> {
            if (!e.leftPress()) return std::nullopt;
            const platform::Video& video = platform::machine().video();
            std::string row;
            for (int c = 1; c <= platform::kScreenCols; ++c) {
              row += static_cast<char>(video.at(e.row, c).ch);
            }
            if (const auto letter = clickedChoice(row, e.col, allowed)) {
              return platform::Key::ascii(static_cast<std::uint8_t>(*letter));
            }
            return std::nullopt;
          },
          false};
}

// ASKKEY's loop with the exit keys given apart from the one that ended it (ended).
void askUntilAnswered(std::string& answer, const std::string& allowed, std::string_view exitList,
                      std::string& ended, int& colour) {
  platform::Machine& machine = platform::machine();
  std::optional<platform::MouseScope> clicks;
  if (!allowed.empty() && !machine.mouseScreenOwned()) clicks.emplace(machine, choiceReader(allowed));
  const std::string current = answer;
  for (;;) {
    // "" waits without showing anything: FLDINPUT's key-only mode.
    answer = current.empty() ? std::string(1, '\0') : current;
    // The field appends a Tab to what it may take; a Tab is still no answer, so the field
    // is asked again with the current answer, as for any other key that is not allowed.
    std::string fieldAllowed = allowed;
    std::string noMask;
    int length = 1;
    int key = -32;  // blank fill, capitals
    fieldInput(answer, fieldAllowed, exitList, ended, noMask, length, key, colour,
               EndRule::Overwrite);
    const bool allowedKey = answer.size() == 1 && allowed.find(answer[0]) != std::string::npos;
    if (allowedKey || key > 0) return;
  }
}

}  // namespace

void ASKKEY(std::string& answer, const std::string& allowed, std::string& exitKeys, int& colour) {
  const std::string exitList = std::move(exitKeys);
  askUntilAnswered(answer, allowed, exitList, exitKeys, colour);
}

KeyAnswer askKey(const std::string& answer, const std::string& allowed,
                 const std::string& exitKeys, int colour) {
  KeyAnswer result{answer, 0};
  std::string ended;
  askUntilAnswered(result.answer, allowed, exitKeys, ended, colour);
  if (!ended.empty()) result.exitKey = static_cast<std::uint8_t>(ended[0]);
  return result;
}

char askOneOf(const std::string& allowed, int colour) {
  for (;;) {
    const KeyAnswer a = askKey("", allowed, "", colour);
    if (a.exitKey == 0 && a.answer.size() == 1) return a.answer[0];
  }
}

std::optional<char> askOneOfOrEsc(const std::string& allowed, int colour) {
  for (;;) {
    const KeyAnswer a = askKey("", allowed, "", colour);
    if (a.exitKey == platform::ctrl::kEsc) return std::nullopt;
    if (a.exitKey == 0 && a.answer.size() == 1) return a.answer[0];
  }
}

}  // namespace minput
