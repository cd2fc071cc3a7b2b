// The whole road of a form file's bytes through both programs: read the way each reads it,
// put it into a grid, build the field table, recalculate its formulas; then, for the designer,
// save what was loaded and read it again. True when every rule on what a loaded form may hold
// was kept (the sanitizers watch for the rest). Shared by the deterministic fuzz test and the
// libFuzzer entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "lib/form/auto_fields.h"
#include "lib/form/form_file.h"
#include "lib/form/formula_calc.h"

namespace form::fuzz {

inline bool wellFormed(const LoadedForm& f, FormReader reader) {
  if (!f.loaded()) return !f.refused.empty() && f.rows.empty() && f.formulas.empty();
  if (f.rows.size() > static_cast<std::size_t>(kMaxLines)) return false;
  for (const std::string& row : f.rows) {
    if (row.size() > static_cast<std::size_t>(kMaxColumns)) return false;
  }
  if (f.columns < 0 || f.columns > kMaxColumns) return false;
  if (f.formulas.size() > static_cast<std::size_t>(kMaxFormulas)) return false;
  if (f.empty) return f.rows.empty();
  const auto read = static_cast<int>(f.rows.size());
  return reader == FormReader::Designer ? f.lines == (read > 0 ? read : 1) : f.lines == read;
}

inline bool exerciseFormBytes(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (FormReader reader : {FormReader::Designer, FormReader::ListProgram}) {
    const LoadedForm f = parseFormFile(bytes, reader);
    if (!wellFormed(f, reader)) return false;
    if (!f.loaded() || f.empty) continue;
    FormGrid text;
    copyRowsInto(f, text);
    (void)recalculate(text, f.lines, f.formulas);
    const std::vector<AutoField> fields = reader == FormReader::Designer
                                              ? buildFieldTable(text, f.lines, "March 7, 1989")
                                              : findFields(text, f.lines);
    if (fields.size() > static_cast<std::size_t>(kMaxFields)) return false;
    for (const AutoField& field : fields) {
      clearFieldMarkers(text, field);
      fillField(text, field, fieldText(text, field) + "typed");
    }
    if (reader != FormReader::Designer) continue;
    // Saved and read again, the designer's form is the same form.
    FormGrid loaded;
    copyRowsInto(f, loaded);
    const std::string saved = formFileBytes(loaded, f.lines, f.columns, f.formulas);
    const LoadedForm again = parseFormFile(
        std::span(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()), reader);
    if (!again.loaded() || again.lines != f.lines || again.formulas != f.formulas) return false;
    if (!f.formulas.empty() && again.columns != f.columns) return false;
    FormGrid reread;
    copyRowsInto(again, reread);
    for (int line = 1; line <= f.lines; ++line) {
      if (reread.row(line) != loaded.row(line)) return false;
    }
  }
  return true;
}

}  // namespace form::fuzz
