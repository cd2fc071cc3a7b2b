// The import proper's fuzz entry in the normal run: the export's own files and their
// mutations imported into new lists that pass the check and export back alike.
#include <gtest/gtest.h>

#include "fuzz/feed.h"
#include "tav/interchange/fuzz/round_trip.h"

TEST(ImportRoundTripFuzz, SeedsAndMutationsImportSoundAndExportAlike) {
  fuzzsupport::feedSeedsAndMutations("import_round_trip", 150, 4096,
                                     interchange::fuzz::exerciseImportRoundTrip);
}

// What the longer runs found: a row whose values were only blanks and control characters
// became a blank name that the export's blank row did not bring back; a character the
// phone's display leaves unfilled ("ß" is 225) was kept, exported as a blank and so read
// back one position off.
TEST(ImportRoundTripFuzz, FoundInputs) {
  for (const std::string& file : {std::string("First Name,Last Name\r\n\x01, \r\nAnn,Smith\r\n"),
                                  std::string("Last Name,Phone\r\nSmith,030 123ra\xC3\x9F" "e\r\n")}) {
    EXPECT_TRUE(interchange::fuzz::exerciseImportRoundTrip(
        reinterpret_cast<const std::uint8_t*>(file.data()), file.size()))
        << fuzzsupport::hex(file);
  }
}
