// The list check's fuzz entry in the normal run: real lists with their indexes, mutated in
// either file.
#include <gtest/gtest.h>

#include "fuzz/feed.h"
#include "tav/fuzz/list_check.h"

TEST(ListCheckFuzz, SeedsAndMutationsGiveAnHonestVerdict) {
  fuzzsupport::feedSeedsAndMutations("list_check", 1500, 32768, tav::fuzz::exerciseListCheck);
}
