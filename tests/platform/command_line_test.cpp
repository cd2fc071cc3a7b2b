// The shared parts of the command-line commands: the progress bar, the code page of the
// arguments and messages, the options a program does not know.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(ProgressBar, GrowsInPlaceAndIsWipedAtTheEndOrNotShownAtAll) {
  std::ostringstream shown;
  {
    platform::ProgressBar bar(shown, 60, true);
    bar.update(1);  // below one step of the 30-character bar: not redrawn
    bar.update(2);
    bar.update(60);
  }
  const std::string wipe = "\r" + std::string(60, ' ') + "\r";
  EXPECT_EQ(shown.str(), "\r[" + std::string(30, '.') + "]  1 of 60" + "\r[#" +
                             std::string(29, '.') + "]  2 of 60" + "\r[" + std::string(30, '#') +
                             "]  60 of 60" + wipe);
  std::ostringstream hidden;
  platform::ProgressBar quiet(hidden, 10, false);
  quiet.update(5);
  quiet.finish();
  EXPECT_EQ(hidden.str(), "");
}

TEST(CommandLine, ArgumentsBecomeCodePage437WhenTheyAreUtf8ThatMaps) {
  struct Case {
    std::string argument;
    std::string cp437;
  };
  const std::vector<Case> cases = {
      {"Smith", "Smith"},
      {"M\xC3\xBCller", "M\x81ller"},        // ü
      {"M\x81ller", "M\x81ller"},            // already code page 437 bytes: kept
      {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},  // € has no code: kept as it is
      {"caf\xC3", "caf\xC3"},                // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(platform::cp437FromArgument(c.argument), c.cp437);
  EXPECT_EQ(platform::utf8FromCp437("M\x81ller\x1b"), "M\xC3\xBCller?");
}

TEST(CommandLine, UnknownOptionsAreThoseWithADashThatAreNotKnown) {
  std::vector<std::string> words = {"tav", "Clients", "/M", "--keys", "-x"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  EXPECT_EQ(platform::unknownOption(5, argv.data(), {"--keys"}), "-x");
  EXPECT_EQ(platform::unknownOption(4, argv.data(), {"--keys"}), "");
}

}  // namespace
