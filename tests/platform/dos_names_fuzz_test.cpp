// DOS name resolution's fuzz entry in the normal run: paths, patterns, drive settings and
// directory moves over the generated tree, and mutations of them.
#include <gtest/gtest.h>

#include "fuzz/feed.h"
#include "platform/fuzz/dos_names.h"

TEST(DosNamesFuzz, SeedsAndMutationsStayInsideTheDrives) {
  fuzzsupport::feedSeedsAndMutations("dos_names", 3000, 2048, platform::fuzz::exerciseDosNames);
}
