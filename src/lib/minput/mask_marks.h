// What makes a mask position an input position: "|" before formatting, 250 after.
#pragma once

#include <string>

#include "lib/minput/minput.h"

namespace minput {

inline bool isInputMark(char c) { return c == '|' || c == kMaskDot; }

inline bool hasInputMark(const std::string& mask) {
  return mask.find_first_of(std::string{'|', kMaskDot}) != std::string::npos;
}

}  // namespace minput
