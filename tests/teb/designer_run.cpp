/*
 * Runs the form designer on a headless machine from a script of keys, and supplies the text
 * helpers for comparing its screens. Unless a run is from the start, an Enter goes ahead of the
 * script.
 */
#include "designer_run.h"

#include "lib/form/glyph_text.h"
#include "platform/error_trap.h"

namespace tebtest {

namespace {
platform::MachineSettings settingsFor(const RunOptions& o) {
  platform::MachineSettings s;
  s.vidType = o.vidType;
  return s;
}
}  // namespace

teb::ListProgram RunOptions::missingListProgram() {
  return teb::ListProgram{[] { return false; }, [] { return platform::doserr::kFileNotFound; }};
}

DesignerRun::DesignerRun(const std::string& keys, RunOptions options)
    : ScreenRun(options.fromStart ? keys : "Enter " + keys, settingsFor(options), {},
                options.fromStart ? 0 : 1),
      designer(options.args, options.listProgram) {
  designer.keepsRecovery = options.keepsRecovery;
  // Started here because the base is constructed before the designer member exists; keepsRecovery
  // must be set by then.
  start([this] { return designer.run(); });
}

std::string cells(const std::string& utf8, std::size_t width) {
  std::string s = form::glyphText(utf8);
  // Padded after the conversion, so width counts cells and not UTF-8 bytes; longer text is cut.
  s.resize(width, ' ');
  return s;
}

std::string times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace tebtest
