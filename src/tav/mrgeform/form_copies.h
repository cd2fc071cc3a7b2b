// The form prepared once for a print of many names, and each name's copy made from it.
//
// What does not depend on the name is found once: the rows, the lines that hold a merge
// marker, the fields (merged text is never a field or a marker, so the merge cannot change
// them) and the formula table. A name's copy is then the prepared form with only the lines a
// name can change put back as the file has them and merged again: the lines holding "&" and
// the formulas' result lines. Each copy is what mergedForm() makes for the same values; the
// print command takes one copy after another, the run at the desk (which fills fields out,
// anywhere on the form) still reads the form for every name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lib/form/form_file.h"
#include "tav/mrgeform/list_form.h"
#include "tav/mrgeform/merge_fields.h"

namespace tav {

class FormCopies {
 public:
  // From a form read for the list program; a refused one gives blank copies, as mergedForm.
  explicit FormCopies(const form::LoadedForm& loaded);

  // The copy merged with one name's values (its cuts with it): the same object every time,
  // changed in place by the next call. The caller may recalculate it.
  ListForm& forName(const MergeValues& values);

  // By line (0..lines): whether the line is the same in every copy, whatever the name and
  // however it recalculates (no merge marker, no formula's result).
  std::vector<bool> fixedLines() const;

 private:
  ListForm copy_;
  std::vector<int> mergeLines_;  // the lines holding "&", in order
  // Every line a merge or a recalculation writes, with its row as the file has it.
  std::vector<std::pair<int, std::string>> written_;
};

}  // namespace tav
