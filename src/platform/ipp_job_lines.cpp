// The two watches of an IPP job: the screen's and the command line's.
#include "platform/ipp_job_lines.h"

#include <array>
#include <memory>

#include "platform/command_line.h"
#include "platform/key.h"
#include "platform/machine.h"

namespace platform {

namespace {

constexpr int kJobRow = kScreenRows;
constexpr std::uint8_t kJobAttr = 112;  // the message row's black on grey

// Row 25 as it was before the first words, put back when they go.
struct SavedRow {
  bool saved = false;
  std::array<Cell, kScreenCols> cells{};
};

}  // namespace

IppJobWatch screenJobWatch(Machine& machine) {
  auto row = std::make_shared<SavedRow>();
  IppJobWatch watch;
  watch.show = [&machine, row](const std::string& words) {
    Video& video = machine.video();
    if (words.empty()) {
      if (!row->saved) return;
      for (int c = 1; c <= kScreenCols; ++c) video.put(kJobRow, c, row->cells[c - 1]);
      row->saved = false;
      machine.present();
      return;
    }
    if (!row->saved) {
      for (int c = 1; c <= kScreenCols; ++c) row->cells[c - 1] = video.at(kJobRow, c);
      row->saved = true;
    }
    video.putRun(kJobRow, 1, cp437FromArgument(words), kScreenCols, kJobAttr);
    machine.present();
  };
  watch.cancelled = [&machine] {
    const std::optional<Key> key = machine.inkey();
    return key && key->ch == ctrl::kEsc;
  };
  return watch;
}

IppJobWatch streamJobWatch(std::ostream& err, std::string program) {
  IppJobWatch watch;
  watch.show = [&err, program = std::move(program)](const std::string& words) {
    if (!words.empty()) err << program << words << "\n" << std::flush;
  };
  return watch;
}

}  // namespace platform
