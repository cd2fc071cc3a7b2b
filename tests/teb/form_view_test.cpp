// The cursor rules over many form sizes: whatever sequence of cursor keys is pressed, the
// cursor stays on the form, its screen position follows the view, and the view never passes
// the form's last line or column. And a long run of random keys of every kind leaves the
// designer running with a sound screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "designer_run.h"
#include "support/temp_dir.h"
#include "teb/form_view.h"

namespace tebtest {
namespace {

using teb::FormExtent;
using teb::FormView;

// A small fixed pseudo-random sequence, so that a failure is repeatable.
struct Lcg {
  std::uint32_t state;
  std::uint32_t next(std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  }
};

::testing::AssertionResult sound(const FormView& v, const FormExtent& f) {
  const int page = teb::pageHeightFor(f.lines);
  auto fail = [&](const char* what) {
    return ::testing::AssertionFailure()
           << what << ": line " << v.line << " col " << v.column << " top " << v.topLine << " left "
           << v.leftColumn << " row " << v.screenRow << " scol " << v.screenColumn;
  };
  if (v.page != page) return fail("page");
  if (v.line < 1 || v.line > f.lines) return fail("line");
  if (v.column < 1 || v.column > f.columns) return fail("column");
  if (v.screenRow != v.line - v.topLine + 2) return fail("screen row");
  if (v.screenColumn != v.column - v.leftColumn + 1) return fail("screen column");
  if (v.screenRow < 2 || v.screenRow > page + 1) return fail("screen row range");
  if (v.screenColumn < 1 || v.screenColumn > std::min(80, f.columns)) return fail("screen col range");
  if (v.topLine < 1 || v.topLine > f.lines - page + 1) return fail("top line");
  if (v.leftColumn < 1 || v.leftColumn > std::max(1, f.columns - 79)) return fail("left column");
  return ::testing::AssertionSuccess();
}

TEST(FormView, EveryMoveKeepsTheCursorAndTheViewOnTheForm) {
  using Move = void (*)(FormView&, const FormExtent&);
  const Move moves[] = {teb::moveUp,        teb::moveDown,      teb::moveLeft,
                        teb::moveWordLeft,  teb::moveRight,     teb::moveWordRight,
                        teb::movePageUp,    teb::movePageDown,  teb::moveLineStart,
                        teb::moveLineEnd};
  const FormExtent sizes[] = {{1, 1},   {2, 3},   {10, 30},  {22, 80},  {23, 81},
                              {44, 79}, {45, 84}, {60, 80},  {48, 106}, {100, 200}};
  for (const FormExtent& f : sizes) {
    Lcg random{static_cast<std::uint32_t>(f.lines * 1000 + f.columns)};
    FormView v = FormView::start(f.lines);
    ASSERT_TRUE(sound(v, f));
    for (int i = 0; i < 4000; ++i) {
      const std::uint32_t m = random.next(10);
      moves[m](v, f);
      teb::keepInside(v, f);
      ASSERT_TRUE(sound(v, f)) << f.lines << "x" << f.columns << " after move " << m << " (#" << i << ")";
    }
  }
}

TEST(FormView, PageDownOnShortFormsEndsOnTheLastLine) {
  for (int lines : {1, 5, 21, 22, 23, 44, 45, 46}) {
    FormView v = FormView::start(lines);
    teb::movePageDown(v, {lines, 80});
    EXPECT_EQ(v.line, lines <= 45 ? lines : 23) << lines;
    EXPECT_TRUE(sound(v, {lines, 80})) << lines;
  }
}

TEST(RandomKeys, NeverEndOrBreakTheScreen) {
  const std::vector<std::string> keys = {
      "Up", "Down", "Left", "Right", "PgUp", "PgDn", "Home", "End", "Ins", "Del", "Ctrl-Left",
      "Ctrl-Right", "Enter", "Esc", "'q'", "'n'", "'N'", "'x'", "'1'", "'2'", "'3'", "'4'",
      "'5'", "'6'", "'0'", "'9'", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
      "Alt-1", "Alt-0", "Alt-F1", "Alt-F10", "Alt-H", "Alt-U", "Alt-K", "Shift-F1", "Ctrl-F1",
      "Ctrl-F10", "Ctrl-Home", "Ctrl-End", "BackSpace", "Tab", "#250", "#0"};
  Lcg random{12345};
  std::string script;
  for (int i = 0; i < 3000; ++i) script += keys[random.next(static_cast<std::uint32_t>(keys.size()))] + " ";
  // F2, F5 and F4 among the keys save, print and list files: keep them out of the build tree.
  const testsupport::TempDir dir;
  const testsupport::ScopedCwd cwd(dir.path());
  DesignerRun run(script);
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.hm.terminal().keysLeft(), 0u);
  EXPECT_TRUE(sound(run.designer.view, run.designer.doc.extent()));
  for (const platform::Frame& f : run.frames()) {
    ASSERT_TRUE(platform::Video::inside(f.cursor.row, f.cursor.col));
  }
}

}  // namespace
}  // namespace tebtest
