/*
 * Runs the edit loop on a prepared form under the designer's error trap and then answers questions
 * about the recorded tones and frames. The set-up step comes after the form is created, since it
 * writes into that form, and before the first key.
 */
#include "form_commands_run.h"

#include <algorithm>

#include "designer_run.h"
#include "lib/form/glyph_text.h"
#include "platform/error_trap.h"

namespace tebtest {

FormCommandsRun::FormCommandsRun(const std::string& keys, const Setup& setup, form::FormSize size,
                                 platform::DosFileSystem::DriveMap drives)
    : hm(keys, {}, std::move(drives)), designer({}, RunOptions::missingListProgram()) {
  teb::DesignerTrap trap;
  const platform::TrapScope scope(hm.machine().traps(), trap);
  designer.createForm(size);
  if (setup) setup(designer);
  hm.run([this] {
    try {
      designer.editLoop();
    } catch (const platform::ProgramEnd&) {
      // Noted rather than passed on, so that a test can examine a run that ended the program.
      ended = true;
    }
  });
}

int FormCommandsRun::beeps() {
  const auto& tones = hm.terminal().tones();
  return static_cast<int>(std::count(tones.begin(), tones.end(), platform::ToneRecord{0, 0}));
}

int FormCommandsRun::boxes() {
  const auto& tones = hm.terminal().tones();
  // Only one tone of the chime is counted, so each box counts once.
  return static_cast<int>(std::count(tones.begin(), tones.end(), platform::ToneRecord{1500, 0.1}));
}

const platform::Frame* FormCommandsRun::frameWith(int row, int col, const std::string& utf8) {
  const std::string want = form::glyphText(utf8);
  for (const platform::Frame& f : frames()) {
    // The end column is capped at the screen's edge; a text reaching past it cannot match.
    if (f.row(row, col, std::min(80, col + static_cast<int>(want.size()) - 1)) == want) return &f;
  }
  return nullptr;
}

FormCommandsRun::Setup withLines(std::vector<std::string> lines) {
  return [lines = std::move(lines)](teb::Designer& d) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      d.doc.text.assignRow(static_cast<int>(i) + 1, form::glyphText(lines[i]));
    }
  };
}

}  // namespace tebtest
