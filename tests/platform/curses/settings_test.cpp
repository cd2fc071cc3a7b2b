// The terminal settings from the environment: values of no meaning give the defaults, and
// --help says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/curses/curses_terminal.h"
#include "platform/curses/run_program.h"

namespace platform {
namespace {

TEST(TerminalSettings, UnknownGlyphAndGraphicsValuesGiveTheDefaults) {
  struct Case {
    const char* glyphs;  // nullptr: not set
    bool ascii;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"ascii", true}, Case{"ASCII", true},
                        Case{"", false}, Case{"plain", false}, Case{"ascii2", false}}) {
    if (c.glyphs != nullptr) {
      ::setenv("ZOR_GLYPHS", c.glyphs, 1);
    } else {
      ::unsetenv("ZOR_GLYPHS");
    }
    EXPECT_EQ(CursesTerminal::optionsFromEnvironment().asciiGlyphs, c.ascii)
        << (c.glyphs != nullptr ? c.glyphs : "unset");
  }
  ::unsetenv("ZOR_GLYPHS");
  // The graphics setting is handed on as it is; the preview's choice reads it (an unknown
  // word is taken as not set there).
  ::setenv("ZOR_GRAPHICS", "vector", 1);
  EXPECT_EQ(CursesTerminal::optionsFromEnvironment().graphics, "vector");
  ::unsetenv("ZOR_GRAPHICS");
}

TEST(TerminalSettings, HelpListsTheSettingsAndWhatAnUnknownValueDoes) {
  const ProgramInfo info{"teb", "the form designer", "[/M]", ""};
  char name[] = "teb";
  char help[] = "--help";
  char* argv[] = {name, help, nullptr};
  int status = -1;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(answerInfoOptions(info, 2, argv, status));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("  ZOR_GLYPHS     ascii:"), std::string::npos) << out;
  EXPECT_NE(out.find("\n                 (an unknown value of ZOR_GLYPHS or ZOR_GRAPHICS gives the "
                     "default)\n"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace platform
