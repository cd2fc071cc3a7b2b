// Thousands of random keys through the whole list program: every command, question and
// screen is reached, and none may crash, hang or leave the list damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "list_run.h"
#include "tav/list/list_check.h"

namespace tavtest {
namespace {

TEST(ListRandomKeys, NeverCrashHangOrDamageTheList) {
  const std::vector<std::string> keys = {
      "'a'", "'b'", "'s'", "'p'", "'u'", "'r'", "'y'", "'n'", "'c'", "'f'", "'v'",
      "'l'", "'k'", "'z'", "'e'", "'d'", "'1'", "'5'", "'-'", "\"Smith\"", "\"Acme\"",
      "Enter", "Esc", "Up", "Down", "Left", "Right", "PgUp", "PgDn", "Home", "End", "Ins", "Del",
      "BackSpace", "Tab", "F1", "F2", "F3", "F5", "F6", "F8", "F9", "F10", "Ctrl-Home",
      "Ctrl-End", "Alt-C", "Alt-F", "Alt-U", "#250", "#0"};
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    // Three names first, so that browsing, searching, printing and re-creating have work.
    std::string script;
    for (const char* name : {"Jones", "Smith", "Adams"}) {
      script += std::string("'a' \"Ann\" Enter \"") + name + "\" F2 Esc ";
    }
    for (int i = 0; i < 3000; ++i) script += keys[random() % keys.size()] + " ";
    testsupport::TempDir dir;
    RunOptions options;
    {
      // The run ends when the keys run out (Q is left out of them, so it rarely leaves early).
      ListRun run(dir, script, options);
      EXPECT_GT(run.frames().size(), 10u) << "seed " << seed;
      for (const platform::Frame& f : run.frames()) {
        ASSERT_TRUE(platform::Video::inside(f.cursor.row, f.cursor.col)) << "seed " << seed;
      }
    }
    std::ostringstream report;
    EXPECT_EQ(tav::checkList((dir.path() / "Contacts").string(), report), 0)
        << "seed " << seed << "\n" << report.str();
  }
}

}  // namespace
}  // namespace tavtest
