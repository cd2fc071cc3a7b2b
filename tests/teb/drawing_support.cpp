/*
 * Carries pictures between the tests' UTF-8 and the grid's code page 437 cells, and runs the
 * designer's edit loop on a form prepared that way.
 */
#include "drawing_support.h"

#include <algorithm>

#include "designer_run.h"
#include "lib/form/glyph_text.h"
#include "platform/text/cp437.h"

namespace tebtest {

void putPicture(form::FormGrid& grid, const Picture& picture) {
  for (std::size_t i = 0; i < picture.size(); ++i) {
    grid.replace(static_cast<int>(i) + 1, 1, form::glyphText(picture[i]));
  }
}

// One cell can become several bytes (0xC4 gives the three of "─"), so the result's size is not its
// width.
std::string utf8Of(const std::string& cp437) {
  std::string out;
  for (const char c : cp437) {
    platform::appendUtf8(out, platform::cp437ToUnicode(static_cast<std::uint8_t>(c)));
  }
  return out;
}

Picture pictureOf(const form::FormGrid& grid, int lines, int columns) {
  Picture p;
  for (int line = 1; line <= lines; ++line) {
    p.push_back(utf8Of(grid.row(line).substr(0, static_cast<std::size_t>(columns))));
  }
  return p;
}

// Counts after conversion: "┌─" is six bytes of UTF-8 but two cells.
int cellWidth(const std::string& utf8) { return static_cast<int>(form::glyphText(utf8).size()); }

FormRun::FormRun(const Picture& picture, const std::string& keys, form::FormSize size)
    : hm(keys), designer({}, RunOptions::missingListProgram()) {
  // The picture must follow createForm, to land on the new form's text.
  designer.createForm(size);
  putPicture(designer.doc.text, picture);
  hm.run([this] { designer.editLoop(); });
}

Picture FormRun::picture(int lines, int columns) const {
  return pictureOf(designer.doc.text, lines, columns);
}

// Counts only {0, 0} records; other tones are left out.
int FormRun::beeps() {
  const auto& tones = hm.terminal().tones();
  return static_cast<int>(std::count(tones.begin(), tones.end(), platform::ToneRecord{0, 0}));
}

}  // namespace tebtest
