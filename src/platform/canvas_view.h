// Showing the preview's canvas to a user: as a sixel image on a terminal that draws graphics,
// as Unicode braille or block cells over the 80 x 25 text screen on one that does not, or as
// a PNG file for an image viewer. Everything here is a pure function of the canvas; the
// terminal backend writes the bytes, draws the cells and asks the terminal what it can do.
//
// A backend shows a canvas like this:
//   - once, before the first canvas, when canvasViewAsksTerminal(the setting ZOR_GRAPHICS):
//     write kDeviceAttributesQuery, read the answer for a moment and find it in what was read
//     with findDeviceAttributes, giving back to the key stream whatever lies around it;
//   - choice = chooseCanvasView(the setting, the answer's sixel flag, or nothing when the
//     terminal did not answer);
//   - Sixel: clear the screen, put the cursor home, write sixelImage(canvas,
//     displayRowRepeat(canvas)); Braille or Blocks: draw canvasCells(canvas, view) with
//     withNote(cells, choice.note) as the 25 rows of 80 cells, an inverse cell with the colours
//     swapped (dark marks on a light cell).
//   - To save it: replaceHostFile(path, canvasPng(canvas, displayRowRepeat(canvas))).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"

namespace platform {

enum class CanvasView { Sixel, Braille, Blocks };

// One text-screen cell of the cell views. A cell mostly white shows inverse (light), its dots
// marking the black pixels; any other cell shows normal (dark), its dots marking the white.
struct ViewCell {
  char32_t glyph = U' ';
  bool inverse = false;
  bool operator==(const ViewCell&) const = default;
};

// The 25 rows of 80 cells, row after row, that show the canvas without graphics. Braille gives
// each cell 2 x 4 dots, Blocks 2 x 2 quadrants (Sixel is taken as Braille). Each dot stands for
// its share of the canvas (4 x 2 or 4 x 4 pixels of the 640 x 200 canvas): it shows when that
// share holds two marked pixels or more; a share with one (what a dotted line of shading, every
// fourth pixel, leaves in it) shows only on every other dot column, so that shading stays
// dotted and lines stay solid. On a canvas
// whose text cells are the screen's cells (640 x 200), text written on the canvas shows as
// the characters themselves.
std::vector<ViewCell> canvasCells(const Canvas& canvas, CanvasView view);

// The ASCII stand-in of a view cell's glyph, for terminals without the Unicode glyphs: a
// character of the canvas's text as the ASCII tier shows it; braille dots and quadrants by
// their shape: "|" a column of them, "-" a row ("_" at the bottom of the cell), "." a single
// one, "#" a cell nearly full, "+" anything else.
char asciiViewGlyph(char32_t glyph);

// How many times each pixel row is repeated to show the canvas in its proportions on a
// display of square pixels: 2 for the 200-row canvas, 1 for the 348-row one.
int displayRowRepeat(const Canvas& canvas);

// The sixel image of the canvas (from the device control string introducer to the string
// terminator), each pixel row repeated rowRepeat times (1..4), black and white both painted.
std::string sixelImage(const Canvas& canvas, int rowRepeat);

// The one-bit grey PNG of the canvas, each pixel row repeated rowRepeat times (1..4).
std::string canvasPng(const Canvas& canvas, int rowRepeat);

// The primary device attributes request, and the answer found in bytes read from the
// terminal: "ESC [ ? class ; attr ; ... c". The terminal draws sixel graphics when the class
// is 62 or more (the family whose answers list attributes) and an attribute is 4.
inline constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";
struct DeviceAttributes {
  std::size_t begin = 0;  // where the answer starts in the bytes
  std::size_t end = 0;    // one past its final "c"
  bool sixel = false;
  bool operator==(const DeviceAttributes&) const = default;
};
// The first complete answer in bytes; nothing when there is none (yet).
std::optional<DeviceAttributes> findDeviceAttributes(std::string_view bytes);

// The view to use and, when it is not the one asked for, the note row 25 shows about it.
struct CanvasViewChoice {
  CanvasView view = CanvasView::Braille;
  std::string note;
  bool operator==(const CanvasViewChoice&) const = default;
};

// Whether the choice needs the terminal's answer: for every setting but "braille" and "blocks".
bool canvasViewAsksTerminal(std::string_view setting);

// The setting "braille" or "blocks" (any case) is taken as it is. "sixel" is taken unless the
// terminal answered without sixel: then braille, with a note (a terminal that says nothing
// may only be slow to answer, and the user asked for sixel). Without a setting, or with one
// of no meaning, sixel when the terminal said it draws sixel graphics, else braille.
CanvasViewChoice chooseCanvasView(std::string_view setting, std::optional<bool> terminalHasSixel);

// The cells with the note, if any, over row 25 as the programs' bottom line: the whole row
// light, the note centred on it in dark characters.
std::vector<ViewCell> withNote(std::vector<ViewCell> cells, std::string_view note);

}  // namespace platform
