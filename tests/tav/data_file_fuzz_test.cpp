// The data file's fuzz entry in the normal run: real lists (a new one, names with both
// masks, custom masks with deleted names, an old-format header) and mutations of them.
#include <gtest/gtest.h>

#include "fuzz/feed.h"
#include "tav/fuzz/data_file.h"

TEST(DataFileFuzz, SeedsAndMutationsKeepTheListsRules) {
  fuzzsupport::feedSeedsAndMutations("data_file", 1500, 16384, tav::fuzz::exerciseDataFile);
}
