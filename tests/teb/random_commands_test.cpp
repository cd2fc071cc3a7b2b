// Thousands of random command keys through the whole designer (drawing, blocks, text, rows and
// columns, fields, formulas, files, preview, printing): none may crash, hang or break the
// form's shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "designer_run.h"
#include "support/temp_dir.h"

namespace tebtest {
namespace {

TEST(RandomCommands, NeverCrashHangOrBreakTheForm) {
  const std::vector<std::string> keys = {
      "Alt-H", "Alt-V", "Alt-B", "Alt-J", "Alt-C", "Alt-M", "Alt-E", "Alt-S", "Alt-Z", "Alt-T",
      "Alt-W", "Alt-I", "Alt-D", "Alt-U", "Alt-A", "Alt-F", "Alt-P", "Ctrl-F1", "Ctrl-F2",
      "Ctrl-F9", "F2", "F3", "F4", "F5", "F7", "F9", "F10", "Alt-1", "Alt-F5", "Up", "Down",
      "Left", "Right", "PgUp", "PgDn", "Home", "End", "Ins", "Del", "Ctrl-Left", "Ctrl-Right",
      "Enter", "Esc", "'n'", "'r'", "'c'", "'l'", "'o'", "'t'", "'d'", "'f'", "'+'",
      "'1'", "'4'", "'9'", "\"Total\"", "\"12.5\"", "BackSpace", "Tab", "F1", "#250"};
  for (const std::uint32_t seed : {7u, 8u, 9u}) {
    std::mt19937 random(seed);
    std::string script;
    for (int i = 0; i < 3000; ++i) script += keys[random() % keys.size()] + " ";
    // Saving, loading and printing write files: keep them in a directory of the test's own.
    const testsupport::TempDir dir;
    const testsupport::ScopedCwd cwd(dir.path());
    DesignerRun run(script);
    // Y is left out of the keys, so the leave box never lets the designer go.
    EXPECT_FALSE(run.ended) << "seed " << seed;
    const teb::FormDocument& doc = run.designer.doc;
    EXPECT_GE(doc.lines, 1) << "seed " << seed;
    EXPECT_LE(doc.lines, 100) << "seed " << seed;
    EXPECT_GE(doc.columns, 1) << "seed " << seed;
    EXPECT_LE(doc.columns, 200) << "seed " << seed;
    for (const platform::Frame& f : run.frames()) {
      ASSERT_TRUE(platform::Video::inside(f.cursor.row, f.cursor.col)) << "seed " << seed;
    }
  }
}

}  // namespace
}  // namespace tebtest
