// The control-code file's fuzz entry in the normal run: files with and without the closing
// line, short ones, an empty header line, LF line ends, and mutations of them.
#include <gtest/gtest.h>

#include "fuzz/feed.h"
#include "lib/prtline/fuzz/code_file.h"

TEST(CodeFileFuzz, SeedsAndMutationsLoadAndList) {
  fuzzsupport::feedSeedsAndMutations("code_file", 3000, 8192, prtline::fuzz::exerciseCodeFile);
}
