// The environment settings' fuzz entry in the normal run: every setting with good and odd
// values, and mutations of them.
#include <gtest/gtest.h>

#include "fuzz/feed.h"
#include "platform/fuzz/settings.h"

TEST(SettingsFuzz, SeedsAndMutationsGiveUsableSettings) {
  fuzzsupport::feedSeedsAndMutations("settings", 3000, 1024, platform::fuzz::exerciseSettings);
}
