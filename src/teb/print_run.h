// The bytes of F5, the same for the key and for the print command: the LaserJet page set-up
// (reset and portrait, the page length of a long form, landscape, the font and margins), the
// form lines down to the last one that is not blank, and the end of the page. What the caller
// shows and decides on the way (the landscape answer, the progress, the look at the keyboard
// after each line) comes in through PrintRunSteps, so that the questions stay with the screen
// and the bytes stay here. The run is one job on the printer port, closed however it ends.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "lib/prtline/prn_codes.h"
#include "teb/designer.h"

namespace teb {

struct PrintRunSteps {
  // LaserJet only, after the reset: asks is whether F5 asks the landscape question for this
  // form. true landscape, false portrait; nothing stops the run with only the reset sent.
  std::function<std::optional<bool>(bool asks)> landscape;
  // Once, before the first line.
  std::function<void()> beforeLines;
  // Before line of length.
  std::function<void(int line, int length)> beforeLine;
  // After each line: false stops the run at once (neither form feed nor reset is sent).
  std::function<bool()> afterLine;
};

enum class PrintRunEnd { Printed, Stopped };

// Prints the form in mode ("L", "O" or "T") with the printer codes.
PrintRunEnd sendDocument(const FormDocument& doc, const prtline::PrinterCodes& codes,
                         const std::string& mode, const PrintRunSteps& steps);

}  // namespace teb
