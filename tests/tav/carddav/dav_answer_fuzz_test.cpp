// The DAV answer's fuzz entry in the normal run: answers as Radicale and xandikos give them,
// a truncated sync, a multiget, an error document, mutated.
#include <gtest/gtest.h>

#include "fuzz/feed.h"
#include "tav/carddav/fuzz/dav_answer.h"

TEST(DavAnswerFuzz, SeedsAndMutationsNeverHandOnAnHrefOutsideTheBook) {
  fuzzsupport::feedSeedsAndMutations("dav_answer", 3000, 4096, carddav::fuzz::exerciseDavAnswer);
}
