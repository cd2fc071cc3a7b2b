// The list program's copy of a form for one name: rows, merge, fields.
#include "tav/mrgeform/list_form.h"

namespace tav {

ListForm mergedForm(const form::LoadedForm& loaded, const MergeValues& values) {
  ListForm f;
  if (!loaded.loaded()) return f;
  form::copyRowsInto(loaded, f.text);
  f.lines = loaded.lines;
  f.columns = loaded.columns;
  f.formulas = loaded.formulas;
  for (int line = 1; line <= f.lines; ++line) mergeLine(f.text, line, values);
  f.fields = form::findFields(f.text, f.lines);
  return f;
}

const std::string& listNumericTypingSet() {
  static const std::string set = " 1234567890.,$";
  return set;
}

}  // namespace tav
