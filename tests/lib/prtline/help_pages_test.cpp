// HELPPAGES and KEYHELP over the headless terminal: the pages as shown, Esc skipping page 2,
// the screen (and the text cursor) given back, the keypad window touching only columns 37-80.
#include <gtest/gtest.h>

#include "lib/form/glyph_text.h"
#include "lib/prtline/help_pages.h"
#include "lib/screen/screen.h"
#include "platform/headless_terminal.h"
#include "platform/machine.h"
#include "support/headless.h"

namespace prtline {
namespace {

using platform::Frame;
using testsupport::HeadlessMachine;

// A screen worth restoring: every cell different, in varied attributes, the cursor somewhere.
void paintScreen() {
  // The letter moves by one per column and by seven per row, and the attribute is the sum of row
  // and column, so neighbouring cells differ in both. Row 1, column 1 gets 'I' with attribute 2.
  // The largest sum is 25 + 80 = 105, so bit 7 of the attribute stays clear.
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const auto ch = static_cast<std::uint8_t>('A' + (r * 7 + c) % 26);
      platform::machine().video().put(r, c, {ch, static_cast<std::uint8_t>((r + c) % 128)});
    }
  }
  platform::machine().video().cursor() = platform::Cursor{12, 34, true, platform::CursorShape::Block};
}

// Joins the lines with no separator, which is the form frameText gives a shown frame, so the two
// compare directly. Only characters are compared this way; attributes need their own check.
std::string pageText(int page) {
  std::string s;
  for (const std::string& line : helpPage(page)) s += line;
  return s;
}

std::string frameText(const Frame& f) {
  std::string s;
  for (int r = 1; r <= 25; ++r) s += f.row(r);
  return s;
}

TEST(HelpPages, EveryLineIs80CellsAndFramed) {
  for (int page : {1, 2}) {
    ASSERT_EQ(helpPage(page).size(), 25u);
    for (std::size_t i = 0; i < 25; ++i) {
      const std::string& line = helpPage(page)[i];
      EXPECT_EQ(line.size(), 80u) << page << ":" << i + 1;
      // A literal question mark in a page's text would fail here too, so the help text has to do
      // without one.
      EXPECT_EQ(line.find('?'), std::string::npos) << page << ":" << i + 1;  // every glyph mapped
    }
    EXPECT_EQ(helpPage(page)[0].substr(0, 1), "\xC9");        // ╔
    EXPECT_EQ(helpPage(page)[24].substr(79, 1), "\xBC");      // ╝
  }
  // glyphText turns each UTF-8 glyph into one byte, so 21 glyphs compare with the first 21 cells.
  EXPECT_EQ(helpPage(1)[2].substr(0, 21), form::glyphText("║ ↕ / ◄► / Ctrl-◄/►  "));
  EXPECT_EQ(helpPage(2)[20].substr(16, 4), "1(\x93)");  // the marker glyphs: ô is 147
}

TEST(HelpPages, BothPagesThenTheScreenComesBack) {
  // One key for each page: the first leaves page 1, the second leaves page 2.
  HeadlessMachine hm("'a' 'b'");
  paintScreen();
  const Frame before = hm.screen();
  ASSERT_TRUE(hm.run([] { HELPPAGES(31); }));
  const auto& frames = hm.terminal().frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frameText(frames[0]), pageText(1));
  EXPECT_EQ(frameText(frames[1]), pageText(2));
  // The argument 31 must reach the whole width; row 13 stands as the sample.
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(frames[0].attr(13, c), 31);
  EXPECT_FALSE(frames[0].cursor.visible);
  const Frame after = hm.screen();
  EXPECT_EQ(after.cells, before.cells);
  EXPECT_EQ(after.cursor, before.cursor);
}

TEST(HelpPages, EscOnPageOneSkipsPageTwo) {
  HeadlessMachine hm("Esc 'x'");
  paintScreen();
  const Frame before = hm.screen();
  ASSERT_TRUE(hm.run([] { HELPPAGES(15); }));
  EXPECT_EQ(hm.terminal().frames().size(), 1u);
  // The 'x' still waiting shows that Esc ended the call without asking for a second key.
  EXPECT_EQ(hm.terminal().keysLeft(), 1u);
  EXPECT_EQ(hm.screen().cells, before.cells);
}

TEST(KeyHelp, DrawsTheKeypadOnlyInColumns37To80AndRestoresThem) {
  HeadlessMachine hm("'k'");
  paintScreen();
  const Frame before = hm.screen();
  ASSERT_TRUE(hm.run([] { KEYHELP(); }));
  // The last frame holds the window as shown, while hm.screen() after the run holds what was put
  // back.
  const Frame shown = hm.terminal().lastFrame();
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(shown.row(r, 1, 36), before.row(r, 1, 36)) << r;
    for (int c = 1; c <= 36; ++c) ASSERT_EQ(shown.attr(r, c), before.attr(r, c)) << r << "," << c;
  }
  // Row 1 from column 38 to 80 is 43 cells: 26 for the corner and title, 16 line characters and
  // the closing corner.
  EXPECT_EQ(shown.rowUtf8(1, 38, 80), "┌[Editing:  Cursor Keypad]" + [] {
    std::string s;
    for (int i = 0; i < 16; ++i) s += "─";
    return s;
  }() + "┐");
  EXPECT_EQ(shown.rowUtf8(2, 39, 79), "┌─BackSpace─┐ ┌─Ctrl-End──┐ ┌─Ctrl-Home─┐");
  EXPECT_EQ(shown.rowUtf8(7, 39, 79), "      ┌─Home──┐ ┌── ▲ ──*┐ ┌─PgUp─*┐     ");
  EXPECT_EQ(shown.rowUtf8(11, 39, 79), "      ┌── ◄ ──┐┌─Ctrl-◄/►─┐┌── ► ──┐     ");
  EXPECT_EQ(shown.rowUtf8(19, 40, 78), "[*] = Not-applicable in some situations");
  EXPECT_EQ(shown.rowUtf8(24, 39, 79), "[Alt-U] = Oops\\Undo   (Press Immediately)");
  EXPECT_EQ(shown.rowUtf8(25, 38, 80), "└'Ctrl' = Hold Ctrl Key Down (Press a key)┘");
  // Attributes vary inside the window: the key boxes, the footnote and the bottom text have their
  // own, while the frame's corner at column 38 keeps 64.
  EXPECT_EQ(shown.attr(2, 39), 112);
  EXPECT_EQ(shown.attr(6, 50), 64);  // row 6 keeps the window's black on red
  EXPECT_EQ(shown.attr(19, 40), 7);
  EXPECT_EQ(shown.attr(25, 39), 15);
  EXPECT_EQ(shown.attr(25, 38), 64);
  const Frame after = hm.screen();
  EXPECT_EQ(after.cells, before.cells);
  EXPECT_EQ(after.cursor, before.cursor);
}

}  // namespace
}  // namespace prtline
