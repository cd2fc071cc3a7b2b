// The centring rule.
#include "lib/form/centring.h"

#include <algorithm>

namespace form {

std::string centredText(const std::string& text, int width) {
  const std::size_t first = text.find_first_not_of(' ');
  std::string core = first == std::string::npos
                         ? std::string()
                         : text.substr(first, text.find_last_not_of(' ') - first + 1);
  const int room = width - static_cast<int>(core.size());
  // Half the room, a half going to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  int front = room / 2;
  if (room > 0 && room % 2 != 0 && front % 2 != 0) ++front;
  std::string out(static_cast<std::size_t>(std::max(0, front)), ' ');
  out += core;
  out.resize(static_cast<std::size_t>(std::max(0, width)), ' ');
  return out;
}

}  // namespace form
