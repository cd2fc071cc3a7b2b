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
  // One element more than the lines, so that the form line itself is the index: 3 lines give
  // elements 0 to 3, with 0 left false.
  f.markerLines.assign(static_cast<std::size_t>(std::max(f.lines, 0)) + 1, false);
  for (int line = 1; line <= f.lines; ++line) {
    // Asked before the merge, which lays the value over the marker and leaves nothing to find.
    f.markerLines[static_cast<std::size_t>(line)] = holdsMergeMarker(f.text.row(line));
    mergeLine(f.text, line, values, &f.cuts);
  }
  f.fields = form::findFields(f.text, f.lines);
  return f;
}

ListForm formForName(ListFile& data, NameFields& NAMEFLD, const ListSettings& list,
                     const form::LoadedForm& loaded, int record, const platform::Clock& clock) {
  // Must come first: mergeValues takes the name's values from NAMEFLD.
  READNAME(data, NAMEFLD, record);
  return mergedForm(loaded, mergeValues(NAMEFLD, list, clock));
}

const std::string& listNumericTypingSet() {
  static const std::string set = " 1234567890.,$";
  return set;
}

}  // namespace tav
