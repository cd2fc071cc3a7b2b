// Ctrl-F9: every formula recalculated into the form text; the formula table, emptied whenever a
// form is created. Adding a formula by pointing (Ctrl-F1) is in formula_pointing.cpp, the
// table window (Ctrl-F2) in formula_table_window.cpp; the calculation and the result's format
// are the form library's (lib/form/formula_calc.h), shared with the list program.
#include "lib/form/formula_calc.h"
#include "platform/machine.h"
#include "teb/designer.h"

namespace teb {

void Designer::recalculate() {
  // One beep for each result area starred: its result did not fit, or it read a starred area.
  for (std::size_t n = form::recalculate(doc.text, doc.lines, formulas.inUse()).size(); n > 0;
       --n) {
    platform::machine().beep();
  }
}

void Designer::clearFormulas() { formulas.clear(); }

}  // namespace teb
