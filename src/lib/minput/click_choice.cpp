// Finding the choice under a click.
#include "lib/minput/click_choice.h"

#include <cctype>
#include <utility>

namespace minput {

namespace {

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

// Where the choice whose "]" is at close ends (one past its last character).
std::size_t choiceEnd(std::string_view row, std::size_t close) {
  std::size_t end = close + 1;
  for (;;) {
    while (end < row.size() && row[end] != ' ' && row[end] != '[') ++end;
    // One blank, then a word with a capital: the choice's name goes on.
    if (end + 1 < row.size() && row[end] == ' ' && isCapital(row[end + 1]) &&
        !(end + 2 < row.size() && row[end + 2] == ']')) {
      ++end;
      continue;
    }
    return end;
  }
}

}  // namespace

std::optional<char> clickedChoice(std::string_view row, int col, std::string_view allowed) {
  if (col < 1 || static_cast<std::size_t>(col) > row.size()) return std::nullopt;
  const auto at = static_cast<std::size_t>(col - 1);
  for (const auto& [word, key] : {std::pair<std::string_view, char>{"[Return]", '\r'},
                                  {"[Enter]", '\r'}, {"[Esc]", '\x1b'}}) {
    for (std::size_t w = row.find(word); w != std::string_view::npos; w = row.find(word, w + 1)) {
      if (at >= w && at < w + word.size()) return key;
    }
  }
  for (std::size_t close = row.find(']'); close != std::string_view::npos;
       close = row.find(']', close + 1)) {
    if (close == 0) continue;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(row[close - 1])));
    if (!isCapital(letter) || allowed.find(letter) == std::string_view::npos) continue;
    const std::size_t begin = close >= 2 && row[close - 2] == '[' ? close - 2 : close - 1;
    if (at >= begin && at < choiceEnd(row, close)) return letter;
  }
  // "(Y/N)": the letter itself.
  const char here = row[at];
  if (isCapital(here) && allowed.find(here) != std::string_view::npos && at > 0 &&
      at + 1 < row.size() && (row[at - 1] == '(' || row[at - 1] == '/') &&
      (row[at + 1] == ')' || row[at + 1] == '/')) {
    return here;
  }
  return std::nullopt;
}

}  // namespace minput
