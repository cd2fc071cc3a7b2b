// Runs the designer on a headless terminal: the key script after the start-up pause (or from
// the very start), a display kind, a command line and a stand-in for the list program.
#pragma once

#include <string>
#include <vector>

#include "platform/headless_terminal.h"
#include "support/headless.h"
#include "support/screen_run.h"
#include "teb/designer.h"

namespace tebtest {

struct RunOptions {
  std::vector<std::string> args;
  int vidType = 7;
  bool fromStart = false;  // the script also answers the start-up pause
  teb::ListProgram listProgram = missingListProgram();
  bool keepsRecovery = false;  // the recovery file and the offer, as the real program has them

  // A list program that is not there.
  static teb::ListProgram missingListProgram();

  static RunOptions atStart() {
    RunOptions o;
    o.fromStart = true;
    return o;
  }
  static RunOptions display(int vidType, std::vector<std::string> args) {
    RunOptions o;
    o.vidType = vidType;
    o.args = std::move(args);
    return o;
  }
  static RunOptions withList(teb::ListProgram program) {
    RunOptions o;
    o.listProgram = std::move(program);
    return o;
  }
};

// The keys of afterKey are the test's own: the start-up pause's Enter is not counted.
class DesignerRun : public testsupport::ScreenRun {
 public:
  explicit DesignerRun(const std::string& keys, RunOptions options = {});

  teb::Designer designer;
};

using testsupport::rowText;
// The code page 437 cells of a text written as it looks, padded with blanks to width.
std::string cells(const std::string& utf8, std::size_t width);
// A text repeated n times.
std::string times(const std::string& s, int n);

}  // namespace tebtest
