// The notice for an index found damaged: it names the file, what is wrong and the fix (the
// index is made again from the data file, which holds every name), and waits for a key. The
// index is not touched, so nothing is lost by seeing it.
#include <array>
#include <cstdint>

#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "tav/newbpt/engine.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

void showIndexDamage(const newbpt::Engine& index) {
  constexpr int kTop = 24, kBottom = 25;
  std::array<std::int16_t, 2 * platform::kScreenCols> saved{};
  screen::SAVESCRN(kTop, 1, kBottom, platform::kScreenCols, saved);
  std::string detail = index.damageDetail().substr(0, platform::kScreenCols);
  detail.resize(platform::kScreenCols, ' ');
  screen::WRITEAT(kTop, 1, kMessageAttr, detail);
  STATUSMSG((index.fileName() + " is damaged.  Re-create it: [U]tility, [R]ecreate.  Press a key.")
                .substr(0, platform::kScreenCols));
  platform::machine().tone(50, 2);
  platform::machine().getKey();
  screen::RESTSCRN(kTop, 1, kBottom, platform::kScreenCols, saved);
}

}  // namespace tav
