// The designer's edit loop for the tests of the form-file, field and formula commands: a new
// form of a size, made ready by a set-up step (text, formulas, flags), the designer's error
// trap installed as run() installs it, then a key script (no start-up pause).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lib/form/form_sizes.h"
#include "lib/form/formula.h"
#include "support/formula_record.h"
#include "support/headless.h"
#include "teb/designer.h"

namespace tebtest {

class FormCommandsRun {
 public:
  using Setup = std::function<void(teb::Designer&)>;

  FormCommandsRun(const std::string& keys, const Setup& setup = {},
                  form::FormSize size = form::kDefaultFormSize,
                  platform::DosFileSystem::DriveMap drives = {});

  testsupport::HeadlessMachine hm;
  teb::Designer designer;
  bool ended = false;  // the program ended (the leave box's Y, or the trap)

  const platform::Frame& last() { return hm.terminal().lastFrame(); }
  const std::vector<platform::Frame>& frames() { return hm.terminal().frames(); }
  int beeps();
  // How many message boxes were shown (each sounds the three-tone chime).
  int boxes();
  // The first frame whose row holds text from column col, or nullptr.
  const platform::Frame* frameWith(int row, int col, const std::string& utf8);
};

// Lines of text written into the form from line 1, column 1 (code page 437 as UTF-8).
FormCommandsRun::Setup withLines(std::vector<std::string> lines);

using testsupport::Area;
using testsupport::makeFormula;

}  // namespace tebtest
