// MASKFMT, MASKSTRP and FILLTRIM: between a raw value and its display text in a mask, and
// the trimming of fill characters.
#include <array>

#include "lib/minput/mask_marks.h"
#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"

namespace minput {

namespace {
constexpr int kMessageAttr = 112;
}

void MASKFMT(std::string& value, std::string& mask) {
  if (!hasInputMark(mask)) {
    platform::machine().beep();
    return;
  }
  if (mask.size() > kMaxMask) {
    screen::WRITEAT(25, 7, kMessageAttr, "Msk$ Exceeds 79 Characters.  Truncating to 1st 79");
    platform::machine().beep();
    mask.resize(kMaxMask);
  }
  for (char& c : mask) {
    if (c == '|') c = kMaskDot;
  }
  std::string raw = value;
  raw.resize(mask.size(), kMaskDot);
  std::string shown(mask.size(), ' ');
  std::size_t next = 0;  // the next unused character of the raw value
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] != kMaskDot) {
      shown[i] = mask[i];
      continue;
    }
    const char c = raw[next++];
    shown[i] = c == ' ' ? kMaskDot : c;
  }
  value = std::move(shown);
}

void MASKSTRP(std::string& value, const std::string& mask) {
  if (value.size() == 1) {
    if (value[0] == kMaskDot) value.clear();
    return;
  }
  // The shorter text is padded with blanks, so a mask shorter than the value strips blanks.
  std::array<bool, 256> inMask{};
  for (const char c : mask) inMask[static_cast<unsigned char>(c)] = true;
  if (mask.size() < value.size()) {
    inMask[' '] = true;
  } else {
    value.resize(mask.size(), ' ');
  }
  std::erase_if(value, [&](char c) { return inMask[static_cast<unsigned char>(c)]; });
}

void FILLTRIM(std::string& value, const std::string& fill) {
  if (fill.empty()) return;
  const std::size_t last = value.find_last_not_of(fill[0]);
  value.erase(last == std::string::npos ? 0 : last + 1);
}

}  // namespace minput
