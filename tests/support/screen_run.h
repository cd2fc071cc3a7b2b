// A program run on the headless terminal, as the tests of both programs run one: the machine
// and its script, how the run ended, frames found by what they show or by the key after which
// they were shown, and whole screens compared with golden texts.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless_terminal.h"
#include "support/headless.h"

namespace testsupport {

class ScreenRun {
 public:
  HeadlessMachine hm;
  bool ended = false;  // the program ended by itself, not by the script running out
  int status = -1;

  const platform::Frame& last() { return hm.terminal().lastFrame(); }
  const std::vector<platform::Frame>& frames() { return hm.terminal().frames(); }
  const std::vector<platform::ToneRecord>& tones() { return hm.terminal().tones(); }

  // The frame at the first key wait after the n-th key of the test's own script (0: the first
  // wait the script meets). A failure, and the last frame, when the run never waited again.
  const platform::Frame& afterKey(std::size_t n);
  // The first frame, from frame `from` on, with text (as it looks, UTF-8) anywhere on it.
  std::optional<std::size_t> findShowing(const std::string& text, std::size_t from = 0);
  // The first or the last frame showing text; a failure, and the last frame, when none does.
  const platform::Frame& showing(const std::string& text);
  const platform::Frame& lastShowing(const std::string& text);

 protected:
  // harnessKeys: keys the harness put in front of the test's script (the start-up pause).
  ScreenRun(const std::string& script, platform::MachineSettings settings,
            platform::DosFileSystem::DriveMap drives, std::size_t harnessKeys);
  // Runs the program on the machine until it returns or the script runs out.
  void start(const std::function<int()>& program);

 private:
  std::size_t harnessKeys_;
};

// A row of a frame as UTF-8, for comparing with the texts as they look.
std::string rowText(const platform::Frame& f, int row, int from = 1, int to = 80);

// The 25 rows of a frame as UTF-8 without their trailing blanks.
std::vector<std::string> screenLines(const platform::Frame& f);
// The frame's rows against a golden screen of 25 lines (trailing blanks do not count); on a
// difference, the rows that differ and the whole screen as it is, ready to paste.
::testing::AssertionResult screenIs(const platform::Frame& f, const std::vector<std::string>& golden);

}  // namespace testsupport
