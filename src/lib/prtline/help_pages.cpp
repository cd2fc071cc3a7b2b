// HELPPAGES and KEYHELP: the pictures and how they are shown. The pictures are written here as
// they look (UTF-8 glyphs) and turned into code page 437 once.
#include "lib/prtline/help_pages.h"

#include <array>
#include <cstdint>

#include "lib/form/glyph_text.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"

namespace prtline {

namespace {


// Shows two kinds of help over whatever is on the screen and puts the screen back afterwards.
// HELPPAGES takes its lines from helpPage, which converts both full pages on its first call and
// keeps them, and showPage draws them. KEYHELP draws a framed window from a table of placed texts,
// converting these each time it is shown. Both follow the same order: save the cells, copy the
// cursor, hide it, draw, wait for a key, then restore cells and cursor.
constexpr std::array<const char*, 25> kPage1 = {
    "╔═══════════════════════════════════════════════════════════════ Help 1 of 2 ══╗",
    "║░░░░░░░░░░░░░░░░░░░░░░░░░░    To Move Around Form:   ░░░░░░░░░░░░░░░░░░░░░░░░░║",
    "║ ↕ / ◄► / Ctrl-◄/►         = Move 1 line/1 space   (Ctrl-◄/► moves 5 spaces)  ║",
    "║ Home/End                  = Move to beginning/end of a line                  ║",
    "║ PgUp/PgDn                 = Move Up/Down 23 lines (or Top/Bottom)            ║",
    "║ Del/Insert                = Delete Char. / Insert Space (Shifts all Left/Rht)║",
    "║                                                                              ║",
    "║░░░░░░░░░░░░░░░░░░░░░░░░░░     Alt-key  Options:     ░░░░░░░░░░░░░░░░░░░░░░░░░║",
    "║ ■Box                                              ■Line  (Joins if same char)║",
    "║  Alt-B  Box -- create a box                        Alt-H  Horizontal line    ║",
    "║  Alt-J  Join -- join lines and boxes               Alt-V  Vertical line      ║",
    "║ ■Block                                            ■Text                      ║",
    "║  Alt-C/M/E  Copy/Move/Erase block                  Alt-T  Text (stays in box)║",
    "║  Alt-S  Shade block--See F10 and Alt-Z             Alt-C  Center text -- only║",
    "║  Alt-Z  Continuously shade block, including text          when entering text ║",
    "║ ■Auto-Edit                                        ■Insert/Delete Rows/Columns║",
    "║  Alt-A  Add Auto-Edit fields (Numbers or Text)     Alt-I  Insert Row/Column  ║",
    "║  Alt-F  Fill out Auto-Edit fields                  Alt-D  Delete Row/Column  ║",
    "║ ■Alt-W  WalkAbout-copy character at cursor        ■Alt-P  Preview (Graphics  ║",
    "║         (Home/End/PgDn/etc. work as above)                Monitor Required)  ║",
    "║ ■Alt-U  Press immediately to UnDo last action     ■Fonts  (See next page)    ║",
    "║                                                                              ║",
    "║░░░░░░░░░░░░░░░░░░░░░░░░░░  Ctrl-key Options (Math):  ░░░░░░░░░░░░░░░░░░░░░░░░║",
    "║ Ctrl-F1 = Add Formula      Ctrl-F2 = Edit Formulas    Ctrl-F9 = Re-Calculate ║",
    "╚════════════════════════════════════════════════════════════Press any key.... ╝",
};

// The array length is fixed at 25, one entry for each screen row. Leaving out a line still
// compiles and leaves a null pointer at the end, which converted() would pass on, so replace lines
// rather than remove them.
constexpr std::array<const char*, 25> kPage2 = {
    "╔══════════════════════════════════════════════════════════════════════ 2 of 2 ╗",
    "║░░░░░░░░░░░░░░░░░░░░░░░░░░   Function Key Options:   ░░░░░░░░░░░░░░░░░░░░░░░░░║",
    "║ F1  =  View these Help Screens              F2  =  Save a form to a disk file║",
    "║ F3  =  New--Clear this form, create another F4  =  Load a form from disk     ║",
    "║ F5  =  Print this form on printer           F7  =  Display printer codes     ║",
    "║ F9  =  Select box/line drawing style       F10  =  Select shading darkness   ║",
    "║        (┌╔╒╓█)                                     (░░▒▒▓▓)                  ║",
    "║░░░░░░░░░░░░░░░░░░░░░░░░░░       Notes & Tips:        ░░░░░░░░░░░░░░░░░░░░░░░░║",
    "║Alt-C  Copy.  Use this to quickly duplicate the same pattern over and over.   ║",
    "║       Alt-C also copies formulas (press Ctrl-F2 first).  Saves lots of time. ║",
    "║                                                                              ║",
    "║Alt-Z  Continuous shading. Press this at the Beginning & End of lines you want║",
    "║       shaded with the 'active' darkness (see F10).  Between these you must   ║",
    "║       press Alt-S to insert at least 1 Shade character--tell us how dark.    ║",
    "║                                                                              ║",
    "║Alt-V/Alt-H  Draw Vertical/Horizontal lines using the Line Draw character you ║",
    "║       select by pressing F9. We join lines as we go--if line chars. are same.║",
    "║                                                                              ║",
    "║Alt-(1-0) & Alt-(F1-F10)  Font keys.  Each 'turns on' one of the 20           ║",
    "║       printer codes you installed in file ZRK.Cfg.  These symbols appear:    ║",
    "║       Alt-:   1(ô)  2(ö)  3(ò)  4(û)  5(ù)  6(ÿ)  7(Ö)  8(Ü)  9(¢)   0(£)    ║",
    "║       Alt-:  F1(¥) F2(₧) F3(ƒ) F4(á) F5(í) F6(ó) F7(ú) F8(ñ) F9(Ñ) F10(ª)    ║",
    "║                                                                              ║",
    "║░░░░░Save your work often!    For extra safety, use different file names.░░░░░║",
    "╚════════════════════════════════════════════════════════════Press any key.... ╝",
};

// The keypad picture: where each text goes, in which attribute.
struct KeypadText {
  // Counted from 1 like the column; the table uses rows 2 to 25.
  int row;
  int col;
  // A text-mode attribute byte: background times 16 plus foreground.
  int attr;
  // UTF-8 as in the pages; KEYHELP converts it just before writing.
  const char* text;
};

// 112 is 7 * 16 + 0, black on light grey, so the keys stand out as light blocks.
constexpr int kKeyAttr = 112;
// Key pictures are 41 characters wide, so from column 39 they end at column 79. Blanks inside the
// strings belong to the picture: they keep that width and paint the grey between the keys. The two
// notes in attributes 7 and 15 have a black background instead. Keep the count of 23 equal to the
// entries, since a larger one would add entries with a null text.
constexpr std::array<KeypadText, 23> kKeypad = {{
    {2, 39, kKeyAttr, "┌─BackSpace─┐ ┌─Ctrl-End──┐ ┌─Ctrl-Home─┐"},
    {3, 39, kKeyAttr, "│Delete Left│ │Delete Here│ │  Delete   │"},
    {4, 39, kKeyAttr, "│           │ │   to End  │ │Entire Line│"},
    {5, 39, kKeyAttr, "└───────────┘ └───────────┘ └───────────┘"},
    {7, 39, kKeyAttr, "      ┌─Home──┐ ┌── ▲ ──*┐ ┌─PgUp─*┐     "},
    {8, 39, kKeyAttr, "      │ Start │ │  Last  │ │ Last  │     "},
    {9, 39, kKeyAttr, "      │of Line│ │  Field │ │ Field │     "},
    {10, 39, kKeyAttr, "      └───────┘ └────────┘ └───────┘     "},
    {11, 39, kKeyAttr, "      ┌── ◄ ──┐┌─Ctrl-◄/►─┐┌── ► ──┐     "},
    {12, 39, kKeyAttr, "      │Left  1││Move  Word││Right 1│     "},
    {13, 39, kKeyAttr, "      │       ││Left/Right││       │     "},
    {14, 39, kKeyAttr, "      └───────┘└──────────┘└───────┘     "},
    {15, 39, kKeyAttr, "      ┌──End──┐ ┌── ▼ ──*┐ ┌─PgDn─*┐     "},
    {16, 39, kKeyAttr, "      │  End  │ │  Next  │ │ Next  │     "},
    {17, 39, kKeyAttr, "      │of Line│ │  Field │ │ Field │     "},
    {18, 39, kKeyAttr, "      └───────┘ └────────┘ └───────┘     "},
    {19, 40, 7, "[*] = Not-applicable in some situations"},
    {20, 39, kKeyAttr, "      ┌──Insert───┐     ┌──Delete───┐    "},
    {21, 39, kKeyAttr, "      │Toggle Ins.│     │ Delete at │    "},
    {22, 39, kKeyAttr, "      │   On/Off  │     │   Cursor  │    "},
    {23, 39, kKeyAttr, "      └───────────┘     └───────────┘    "},
    {24, 39, kKeyAttr, "[Alt-U] = Oops\\Undo   (Press Immediately)"},
    {25, 39, 15, "'Ctrl' = Hold Ctrl Key Down (Press a key)"},
}};

// Length has to be judged after this step: a frame glyph such as the double vertical takes three
// bytes in UTF-8 but one in code page 437.
std::vector<std::string> converted(const std::array<const char*, 25>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const char* l : lines) out.push_back(form::glyphText(l));
  return out;
}

// Clears the whole screen in the page's attribute, then writes one line per row from column 1.
// Nothing checks the number of lines; the 25 of a help page end exactly on row 25.
void showPage(const std::vector<std::string>& lines, int colour) {
  platform::machine().video().clear(static_cast<std::uint8_t>(colour));
  int row = 1;
  for (const std::string& l : lines) screen::WRITEAT(row++, 1, colour, l);
}

}  // namespace

// Both tables are built on the first call, whichever page is asked for, and live until the program
// ends, so callers may keep the reference. Any number other than 2 gives page 1.
const std::vector<std::string>& helpPage(int page) {
  static const std::vector<std::string> first = converted(kPage1);
  static const std::vector<std::string> second = converted(kPage2);
  return page == 2 ? second : first;
}

void HELPPAGES(int colour) {
  platform::Machine& machine = platform::machine();
  std::array<std::int16_t, 2001> saved{};
  // The region has 25 * 80 = 2000 cells, which the 2001 elements cover. The bounds must stay the
  // same as in the RESTSCRN call below.
  screen::SAVESCRN(1, 1, 25, 80, saved);
  // A copy, taken before the cursor is hidden; a reference would see the change and bring back a
  // hidden cursor.
  const platform::Cursor cursor = machine.video().cursor();
  machine.video().cursor().visible = false;

  showPage(helpPage(1), colour);
  // Esc skips both page 2 and its wait. Either way the key is used up here and does not reach the
  // caller.
  if (machine.getKey() != platform::Key::ascii(platform::ctrl::kEsc)) {
    showPage(helpPage(2), colour);
    // Any key ends page 2, Esc included, so its value is dropped.
    machine.getKey();
  }

  screen::RESTSCRN(1, 1, 25, 80, saved);
  machine.video().cursor() = cursor;
}

// Works like HELPPAGES but saves only the columns it draws over, and takes its colours from the
// table rather than from the caller.
void KEYHELP() {
  platform::Machine& machine = platform::machine();
  std::array<std::int16_t, 1201> saved{};
  // Columns 37 to 80 are 44 wide, so 25 rows need 1100 cells of the 1201. A wider window needs new
  // bounds here and in RESTSCRN, and perhaps a larger buffer.
  screen::SAVESCRN(1, 37, 25, 80, saved);
  const platform::Cursor cursor = machine.video().cursor();
  machine.video().cursor().visible = false;

  screen::FRAMEWIN(39, 2, 79, 24, "Editing:  Cursor Keypad", 1, 0, 0, 4, 0);
  // Runs after the frame is drawn, so the texts replace whatever it left in their cells.
  for (const KeypadText& t : kKeypad) screen::WRITEAT(t.row, t.col, t.attr, form::glyphText(t.text));
  machine.getKey();

  screen::RESTSCRN(1, 37, 25, 80, saved);
  machine.video().cursor() = cursor;
}

}  // namespace prtline
