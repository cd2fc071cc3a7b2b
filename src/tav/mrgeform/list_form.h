// The form as the list program holds it for one name while a form prints for a list: read
// afresh from the file for every name, merged with that name's fields, with its field table
// built after the merge (so the list program has no date merge of its own) and the formula
// table as the file holds it. Fill-out and recalculation change only this copy; nothing goes
// back to the file.
#pragma once

#include <string>
#include <vector>

#include "lib/form/auto_fields.h"
#include "lib/form/form_file.h"
#include "lib/form/form_grid.h"
#include "lib/form/formula.h"
#include "platform/clock.h"
#include "tav/list/list_file.h"
#include "tav/list/name_record.h"
#include "tav/mrgeform/merge_fields.h"

namespace tav {

struct ListForm {
  form::FormGrid text;  // lines 1..lines, and blank rows after them
  int lines = 0;        // as read (an empty file keeps the header's or 100; refused: 0)
  int columns = 0;      // the header's columns, raised to the longest line read
  std::vector<form::Formula> formulas;
  std::vector<form::AutoField> fields;  // at most 250, row by row, left to right
  // markerLines[line] (1..lines): the line held a merge marker before it was merged, so
  // that a run may leave it out when the merge left it blank.
  std::vector<bool> markerLines;
  std::vector<MergeCut> cuts;  // the values cut to fit their room, in merge order
};

// The name's form from a file read for the list program (form::readFormFile with
// form::FormReader::ListProgram): its rows into the form text, every line holding "&"
// merged with the values, then the fields found. The caller beeps for an empty file and
// shows why a damaged one was refused; either gives a blank form.
ListForm mergedForm(const form::LoadedForm& loaded, const MergeValues& values);

// What both print runs do for each name of the list: READNAME of the record into NAMEFLD,
// the marker values for it (today's date from the clock), and the merged copy of the form.
ListForm formForName(ListFile& data, NameFields& NAMEFLD, const ListSettings& list,
                     const form::LoadedForm& loaded, int record, const platform::Clock& clock);

// What a numeric field of the list program takes: the blank, the digits, ".", "," and "$"
// (no minus sign and no double quote, unlike the designer's). Text fields take every
// printable character, form::textTypingSet().
const std::string& listNumericTypingSet();

}  // namespace tav
