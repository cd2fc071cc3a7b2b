// The timed key stream's fuzz entry in the normal run: keys, Esc timing, cursor reports, the
// console's modifiers, extra sequences and odd clocks, and mutations of them.
#include <gtest/gtest.h>

#include "fuzz/feed.h"
#include "platform/fuzz/key_stream.h"

TEST(KeyStreamFuzz, SeedsAndMutationsDecodeToPcKeys) {
  fuzzsupport::feedSeedsAndMutations("key_stream", 5000, 1024, platform::fuzz::exerciseKeyStream);
}
