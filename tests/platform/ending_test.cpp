// The last-words file a program leaves when it dies where it cannot unwind.
#include "platform/ending.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace platform {
namespace {

TEST(LastWords, TheNewestBytesAreWrittenOnceAndAClearedFileNotAtAll) {
  testsupport::TempDir dir;
  const std::string a = (dir.path() / "a").string();
  const std::string b = (dir.path() / "b").string();
  EXPECT_FALSE(writeLastWords());  // nothing to keep

  setLastWords(a, "first");
  setLastWords(b, "second");
  setLastWords(b, "third");
  EXPECT_TRUE(writeLastWords());
  EXPECT_FALSE(writeLastWords());  // once: a second crash signal writes nothing more
  EXPECT_FALSE(std::filesystem::exists(a));
  EXPECT_EQ(dir.read("b"), "third");

  setLastWords(a, "kept");
  clearLastWords();
  EXPECT_FALSE(writeLastWords());
  EXPECT_FALSE(std::filesystem::exists(a));
}

TEST(EndSignal, TheFirstSignalCounts) {
  clearEndSignal();
  EXPECT_EQ(endSignal(), 0);
  noteEndSignal(1);
  noteEndSignal(15);
  EXPECT_EQ(endSignal(), 1);
  noteTerminalLost();
  EXPECT_TRUE(terminalLost());
  clearEndSignal();
  EXPECT_EQ(endSignal(), 0);
  EXPECT_FALSE(terminalLost());
}

}  // namespace
}  // namespace platform
