// The notices for an index found damaged, or found not to be an index at all: they name the
// file, what is wrong and the fix (the index is made again from the data file, which holds
// every name), and wait for a key. The index is not touched, so nothing is lost by seeing it.
#include <array>
#include <cstdint>

#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "tav/newbpt/engine.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

// Row 24 the detail, row 25 the message line; both put back after the key.
void showTwoLines(const std::string& detail, const std::string& message) {
  constexpr int kTop = 24, kBottom = 25;
  std::array<std::int16_t, 2 * platform::kScreenCols> saved{};
  screen::SAVESCRN(kTop, 1, kBottom, platform::kScreenCols, saved);
  std::string line = detail.substr(0, platform::kScreenCols);
  line.resize(platform::kScreenCols, ' ');
  screen::WRITEAT(kTop, 1, kMessageAttr, line);
  STATUSMSG(message.substr(0, platform::kScreenCols));
  platform::machine().tone(50, 2);
  platform::machine().getKey();
  screen::RESTSCRN(kTop, 1, kBottom, platform::kScreenCols, saved);
}

}  // namespace

void showIndexDamage(const newbpt::Engine& index) {
  showIndexDamage(index.fileName(), index.damageDetail());
}

void showIndexDamage(const std::string& fileName, const std::string& detail) {
  showTwoLines(detail,
               fileName + " is damaged.  Re-create it: [U]tility, [R]ecreate.  Press a key.");
}

void showNotAnIndex(const std::string& fileName) {
  showTwoLines(fileName + " was not an index file; it was started again empty.",
               "Re-create the index: [U]tility, [R]ecreate.  Press a key.");
}

}  // namespace tav
