// The prepared form of a print and the copies of it for each name.
#include "tav/mrgeform/form_copies.h"

#include <algorithm>

namespace tav {

// Rows are saved here while their markers are still unmerged, and forName() puts them back before
// each merge, so no name's text reaches the next copy. fixedLines() reports the lines outside that
// saved set. A refused form saves nothing.
FormCopies::FormCopies(const form::LoadedForm& loaded) {
  if (!loaded.loaded()) return;
  form::copyRowsInto(loaded, copy_.text);
  copy_.lines = loaded.lines;
  copy_.columns = loaded.columns;
  copy_.formulas = loaded.formulas;
  // One element more than the lines, so that line numbers from 1 index it directly.
  copy_.markerLines.assign(static_cast<std::size_t>(std::max(copy_.lines, 0)) + 1, false);
  std::vector<int> written;
  const int last = std::min(copy_.lines, form::kGridRows);
  for (int line = 1; line <= last; ++line) {
    const std::string& row = copy_.text.row(line);
    copy_.markerLines[static_cast<std::size_t>(line)] = holdsMergeMarker(row);
    if (row.find('&') == std::string::npos) continue;
    mergeLines_.push_back(line);
    written.push_back(line);
  }
  for (const form::Formula& f : copy_.formulas) {
    if (f.resultLine >= 1 && f.resultLine <= last) written.push_back(f.resultLine);
  }
  std::sort(written.begin(), written.end());
  written.erase(std::unique(written.begin(), written.end()), written.end());
  for (const int line : written) written_.emplace_back(line, copy_.text.row(line));
  copy_.fields = form::findFields(copy_.text, copy_.lines);
}

ListForm& FormCopies::forName(const MergeValues& values) {
  // Merging needs the markers, which the previous name's merge replaced.
  for (const auto& [line, row] : written_) copy_.text.assignRow(line, row);
  copy_.cuts.clear();
  for (const int line : mergeLines_) mergeLine(copy_.text, line, values, &copy_.cuts);
  return copy_;
}

std::vector<bool> FormCopies::fixedLines() const {
  std::vector<bool> fixed(static_cast<std::size_t>(std::max(copy_.lines, 0)) + 1, true);
  fixed[0] = false;
  for (const auto& written : written_) fixed[static_cast<std::size_t>(written.first)] = false;
  return fixed;
}

}  // namespace tav
