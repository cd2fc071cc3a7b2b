// The print command's option rules and the journal's decoder and replay: their fuzz entries
// in the normal run, seeds and mutations.
#include <gtest/gtest.h>

#include "fuzz/feed.h"
#include "tav/commands/fuzz/print_options.h"
#include "tav/list/fuzz/journal.h"

TEST(PrintOptionsFuzz, SeedsAndMutationsKeepTheOptionsPromises) {
  fuzzsupport::feedSeedsAndMutations("print_options", 3000, 2048, tav::fuzz::exercisePrintOptions);
}

TEST(JournalFuzz, SeedsAndMutationsDecodeFaithfullyAndReplayToAReadableList) {
  fuzzsupport::feedSeedsAndMutations("journal", 100, 1024, tav::fuzz::exerciseJournal);
}
