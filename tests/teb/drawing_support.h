// Small forms for the drawing and editing tests: a grid made from a picture written as it
// looks (UTF-8, one text a line), the grid read back as such a picture, and a designer run
// that starts its edit loop on such a form with a key script.
#pragma once

#include <string>
#include <vector>

#include "lib/form/form_grid.h"
#include "lib/form/form_sizes.h"
#include "support/headless.h"
#include "teb/designer.h"

namespace tebtest {

using Picture = std::vector<std::string>;

// The picture's lines written into lines 1.. of the grid from column 1.
void putPicture(form::FormGrid& grid, const Picture& picture);
// Lines 1..lines, columns 1..columns of the grid as a picture.
Picture pictureOf(const form::FormGrid& grid, int lines, int columns);
// The width in cells of a picture line.
int cellWidth(const std::string& utf8);
// Code page 437 text as it looks.
std::string utf8Of(const std::string& cp437);

// The designer's edit loop on a new form of the size with the picture on it, the cursor at
// line 1, column 1, then the keys (no start-up pause).
class FormRun {
 public:
  FormRun(const Picture& picture, const std::string& keys,
          form::FormSize size = form::kDefaultFormSize);

  testsupport::HeadlessMachine hm;
  teb::Designer designer;

  // The top-left part of the form text as a picture.
  Picture picture(int lines, int columns) const;
  int beeps();
  const platform::Frame& last() { return hm.terminal().lastFrame(); }
};

}  // namespace tebtest
