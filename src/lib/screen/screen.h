// The screen primitives both programs draw with: text at a cell, framed windows, rectangles
// painted, filled, cleared and saved, the window onto a form and the five-column name pick
// list. They work on the current machine's cell grid (platform::machine()); rows and columns
// count from 1. Attributes are ready attribute bytes (foreground + 16 x background, +128 for
// blink); 255 where allowed means "keep the cells' attributes, write characters only".
//
// Only SAVEBOX/RESTBOX keep state between calls (their one save area); only CLEARBOX moves
// the text cursor. Cells outside the screen are never written (the video memory ignores them).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace screen {

// The pause after each frame of an exploding window, in clock ticks (1/18.2 s): about 8 ms,
// so that the window is seen growing in a terminal without making the user wait for it.
inline constexpr double kExplodeFrameTicks = 0.15;

// The internal save area of SAVEBOX/RESTBOX holds this many cells.
inline constexpr int kSaveAreaCells = 1996;

// The attribute that means "keep the cells' attributes".
inline constexpr int kKeepAttr = 255;

// Writes text's characters (code page 437, control codes as their glyphs) into consecutive
// cells of row from column col, each with attr. An empty text writes nothing.
void WRITEAT(int row, int col, int attr, std::string_view text);

// A window whose interior is columns left..right, rows top..bottom, with its frame one cell
// outside the interior. style: 0 blank, 1 single, 2 double, 3 single horizontal/double
// vertical, 4 and above double horizontal/single vertical. title is shown as "[title]" after
// the top-left corner when its length + 2 is less than the interior width, else left out.
// mode bit 0: the window explodes from its centre (each frame is presented, then the machine
// pauses kExplodeFrameTicks); mode >= 2: a black drop shadow 2 columns left and 1 row down.
// The attribute is (bg AND 7) x 16 + 128 if fg AND 16 + (fg AND 15). page is ignored.
void FRAMEWIN(int left, int top, int right, int bottom, const std::string& title, int style,
              int mode, int fg, int bg, int page);

// Sets the attribute of every cell of the rectangle; characters are untouched.
void PAINTBOX(int top, int left, int bottom, int right, int attr);

// Writes character code ch into every cell of the rectangle with attr (255: keep attributes).
void FILLBOX(int top, int left, int bottom, int right, int attr, int ch);

// Scrolls the rectangle up by lines rows (0 blanks it all); vacated rows get blanks in the
// attribute the cell (top, left) had before the call. Leaves the text cursor at (top, left).
void CLEARBOX(int left, int top, int right, int bottom, int lines);

// Copies the rectangle's cells, row by row, into the one internal save area (a second save
// replaces the first). Only the first kSaveAreaCells cells of a larger rectangle are kept.
void SAVEBOX(int top, int left, int bottom, int right);
// Writes the save area back, row by row, into the rectangle (normally the one saved); cells
// beyond what was saved are left as they are.
void RESTBOX(int top, int left, int bottom, int right);

// Copies the rectangle's cells, row by row with no gaps, into cells from its element 0: one
// integer a cell, low byte the character, high byte the attribute. The whole screen needs 2000
// elements; cells that do not fit into the array are not copied.
void SAVESCRN(int top, int left, int bottom, int right, std::span<std::int16_t> cells);
// Writes the cells back from the array into the rectangle (as many as the array holds).
void RESTSCRN(int top, int left, int bottom, int right, std::span<const std::int16_t> cells);

// Shows a block of a character array at the text cursor without moving it. rows starts at the
// first array row to show (pass a subspan from the form's top line); for each of rowCount rows
// and width columns, source index c runs from firstColumn - 1: the row's character c when c is
// less than rowLength (and within the row's text), else a blank. attr 255 writes characters
// only. Rows beyond the end of the span are not shown.
void SHOWBLK(std::span<const std::string> rows, int rowLength, int rowCount, int firstColumn,
             int width, int attr);

// The pick list of rows 17-23: names 1..count (elements 1..count of names; element 0, the
// directory pattern in the file picker, is not used) in five columns of seven, 12 cells each
// from columns 3, 19, 35, 51, 67. Up, Down, Left and Right move the highlight (the view moves
// by whole columns); Enter sets count to the chosen name's index and result to 0; Esc sets
// result to 2 and keeps count. Keys are read with machine().getKey(). The two ignored
// arguments are kept for the callers' argument order. A count beyond the array is cut to the
// names present; with no names the list is blanked and result is 2, as for Esc.
void PICKNAME(const std::vector<std::string>& names, int& count, int& result, int ignored1,
              int normalAttr, int highlightAttr, int clearAttr, int ignored2);

}  // namespace screen
