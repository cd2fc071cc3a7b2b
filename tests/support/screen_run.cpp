/*
 * Runs a program against a scripted headless machine and turns the frames it recorded into things
 * a test can assert on. start() has to come before the frame lookups, which search the list of
 * frames held by hm's terminal. A lookup by text or by key that finds nothing adds a test failure
 * but still returns the last frame, so the calling test goes on. Whole-screen comparison passes
 * both sides through the same trimming of trailing blanks, so golden texts need no padding.
 */
#include "support/screen_run.h"

#include <string>

namespace testsupport {

namespace {

std::string withoutTrailingBlanks(std::string s) {
  // On a row of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole string
  // is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The row number right-aligned in two columns, as the frame dumps show it.
std::string rowLabel(std::size_t row) {
  std::string label = std::to_string(row);
  // The size check also keeps the unsigned subtraction from wrapping on longer labels.
  if (label.size() < 2) label.insert(0, 2 - label.size(), ' ');
  return label;
}

}  // namespace

ScreenRun::ScreenRun(const std::string& script, platform::MachineSettings settings,
                     platform::DosFileSystem::DriveMap drives, std::size_t harnessKeys)
    : hm(script, std::move(settings), std::move(drives)), harnessKeys_(harnessKeys) {}

void ScreenRun::start(const std::function<int()>& program) {
  // The assignment happens only if program returns; a run cut short leaves status at -1.
  ended = hm.run([&] { status = program(); });
}

const platform::Frame& ScreenRun::afterKey(std::size_t n) {
  const platform::HeadlessTerminal& t = hm.terminal();
  for (std::size_t i = 0; i < t.frames().size(); ++i) {
    // With one harness key, afterKey(2) takes the first frame that had at least three keys before
    // it.
    if (t.keysBefore(i) >= n + harnessKeys_) return t.frames()[i];
  }
  ADD_FAILURE() << "no key wait after key " << n << " of the script";
  return last();
}

std::optional<std::size_t> ScreenRun::findShowing(const std::string& text, std::size_t from) {
  const auto& all = frames();
  for (std::size_t i = from; i < all.size(); ++i) {
    if (all[i].text().find(text) != std::string::npos) return i;
  }
  return std::nullopt;
}

const platform::Frame& ScreenRun::showing(const std::string& text) {
  if (const auto i = findShowing(text)) return frames()[*i];
  ADD_FAILURE() << "no frame shows \"" << text << "\"";
  return last();
}

const platform::Frame& ScreenRun::lastShowing(const std::string& text) {
  const auto& all = frames();
  // The test comes before the decrement, so the body sees size - 1 down to 0 and an empty list is
  // skipped.
  for (std::size_t i = all.size(); i-- > 0;) {
    if (all[i].text().find(text) != std::string::npos) return all[i];
  }
  ADD_FAILURE() << "no frame shows \"" << text << "\"";
  return last();
}

std::string rowText(const platform::Frame& f, int row, int from, int to) {
  return f.rowUtf8(row, from, to);
}

std::vector<std::string> screenLines(const platform::Frame& f) {
  std::vector<std::string> lines;
  for (int r = 1; r <= platform::kScreenRows; ++r) lines.push_back(withoutTrailingBlanks(f.rowUtf8(r)));
  return lines;
}

::testing::AssertionResult screenIs(const platform::Frame& f, const std::vector<std::string>& golden) {
  const std::vector<std::string> actual = screenLines(f);
  std::string differences;
  int count = 0;
  for (std::size_t r = 0; r < actual.size(); ++r) {
    const std::string want = r < golden.size() ? withoutTrailingBlanks(golden[r]) : "";
    if (want == actual[r]) continue;
    ++count;
    differences += "row " + rowLabel(r + 1) + " want |" + want + "|\n       got  |" + actual[r] + "|\n";
  }
  // Counted as a difference of its own: a golden text of 24 lines would otherwise match a screen
  // whose row 25 is blank.
  if (golden.size() != actual.size()) {
    differences += "the golden screen has " + std::to_string(golden.size()) + " lines, not 25\n";
    ++count;
  }
  if (count == 0) return ::testing::AssertionSuccess();
  std::string screen;
  for (const std::string& line : actual) screen += "      \"" + line + "\",\n";
  return ::testing::AssertionFailure() << count << " rows differ:\n"
                                       << differences << "the screen as it is:\n"
                                       << screen;
}

}  // namespace testsupport
