// The drawing of the designer's preview (Alt-P): the whole form at once on the graphics
// canvas, every form cell 3 pixels wide and every line 2 pixels high. The page and its column
// and row scales are drawn first; then ruled lines and boxes appear as lines, shading and
// continuous-shade spans as dotted lines, and text is left out, so the drawing shows the
// layout of the page. Showing the canvas and waiting for the key belong to the command.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/canvas.h"

namespace form {

// Form column c starts at x = kPreviewLeft + kPreviewCellWidth x (c - 1); form line r lies at
// y = kPreviewTop + kPreviewLineHeight x (r - 1).
inline constexpr int kPreviewLeft = 40;
inline constexpr int kPreviewTop = 10;
inline constexpr int kPreviewCellWidth = 3;
inline constexpr int kPreviewLineHeight = 2;

// The dash pattern of shading: every fourth pixel (hex 8888).
inline constexpr std::uint16_t kShadePattern = 34952;

// The text of the column scale on text row 1.
inline constexpr const char* kColumnScale =
    "Col: 1    20      40      60      80     100     120     140     160     180";

// The preview of a form: lines[i] is form line i + 1 as code page 437 cells (200 of them, as
// FormGrid::rowsFrom(1) gives them; a shorter row reads as blank-padded, a missing one as
// blank), lineCount and columnCount the form's size (held to 0..100 and 0..200), displayKind
// what VIDTYPE reports (2 draws on the 720 x 348 canvas, every other kind on 640 x 200; the
// command has already turned away kind 1, which has no graphics). Runs never reach past the
// form's last column. Lines below the canvas's bottom (from line 96 on 640 x 200) are clipped.
platform::Canvas drawPreview(std::span<const std::string> lines, int lineCount, int columnCount,
                             int displayKind);

}  // namespace form
