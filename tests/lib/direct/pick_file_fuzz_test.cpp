// The file picker's fuzz entry in the normal run: generated trees with many, hidden, long and
// non-ASCII names, the three ways in (path given, drive asked, current directory) and
// mutations of them.
#include <gtest/gtest.h>

#include "fuzz/feed.h"
#include "lib/direct/fuzz/pick_file.h"

TEST(PickFileFuzz, SeedsAndMutationsPickOnlyListedFiles) {
  fuzzsupport::feedSeedsAndMutations("pick_file", 1500, 4096, direct::fuzz::exercisePickFile);
}
