// Auto-edit fields: the fill-in places of a form, kept in the form text itself as field
// markers, and the rules both programs follow to find, show, clear and fill them.
//
// A field of width w (at least 2) on line r from column c:
//
//   CELL              CONTENT
//   c                 250
//   c + 1             type letter: "N" numbers only, "T" text and numbers
//   c + 2 .. c+w-1    250 each
//
// When a line is searched, a 250 followed by anything but "N" is a text field, and its length
// counts that character and the run of 250s after it. The field table holds at most 250
// fields, in the order found: lines top to bottom, each line left to right.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/form/form_grid.h"
#include "platform/clock.h"

namespace form {

inline constexpr int kMaxFields = 250;
// The widest part of a field that is edited: one screen row.
inline constexpr int kFieldWindow = 80;

struct AutoField {
  int line = 0;
  int column = 0;
  int length = 2;  // 2 + the 250s that follow the type letter without a gap
  bool numeric = false;

  // line x 256 + column, as the field table keeps it.
  int position() const { return line * 256 + column; }
  // The cells that are edited: the length, at most 80.
  int width() const { return length < kFieldWindow ? length : kFieldWindow; }
  bool operator==(const AutoField&) const = default;
};

// ---- defining a field (Alt-A) ----

// Whether a field may start at the column (it must leave room for its type letter and one
// more cell: column 198 or before).
constexpr bool fieldMayStartAt(int column) { return column <= kGridColumns - 2; }
// The width of the field the second cursor marks from the cursor, or nothing (the caller
// beeps) when the second cursor is on a line above or not right of the cursor's column.
std::optional<int> markedFieldWidth(int line, int column, int secondLine, int secondColumn);
// The cells of a new field: 250, the type letter ("N" or "T"), then width - 2 times 250.
std::string fieldMarkers(char type, int width);

// ---- the field table ----

// The fields of form lines 1..lines, at most 250. A 250 that came from a name is a letter,
// and so is an "N" from a name after a field's first 250 (the field is a text field): merged
// text never makes or changes a field, so the fields of a form are the same before and after
// any merge.
std::vector<AutoField> findFields(const FormGrid& text, int lines);

// The date as the form shows it: month name, the day without leading zero, a comma and the
// four-digit year ("March 7, 1989").
std::string dateText(const platform::DateTime& date);
std::string dateText(const platform::Clock& clock);
// The designer's date merge of one line: when the line, raised to capitals, holds "&DATE",
// the date is written over the line from its first "&DATE" on, cell for cell (it overwrites
// what follows the marker, up to column 200). Whether the line held the marker.
bool mergeDate(FormGrid& text, int line, std::string_view date);
// The designer's table (its first Alt-F after the table was emptied): every line gets the
// date merge, then its fields are found. The list program merges its markers itself and
// uses findFields().
std::vector<AutoField> buildFieldTable(FormGrid& text, int lines, std::string_view date);

// ---- filling a field out ----

// The view's left column while the field is edited, so that its edited cells are all on the
// 80-column screen: when the last edited cell lies beyond column 80 the field's column +
// width - 79 (at most 121 and the field's column, at least 1); else 1 when the field starts
// left of the view; else the view stays.
int fieldViewLeft(const AutoField& field, int leftColumn);
// Clears the field's markers before it is edited: from its column, for its width and not
// beyond column 199, a 250 followed by "T" (or, in the first cell, by "N") becomes two
// blanks and any other 250 a blank.
void clearFieldMarkers(FormGrid& text, const AutoField& field);
// The text the field's edit starts with: its edited cells without trailing blanks.
std::string fieldText(const FormGrid& text, const AutoField& field);
// The edited text, padded with blanks or cut to the width, into the field's cells.
void fillField(FormGrid& text, const AutoField& field, std::string_view typed);
// The field after k that PgDn or Down goes to: the first later field on a line below field
// k's line, else the next one (k + 1, which may be the end). Indices count from 0.
std::size_t fieldBelow(std::span<const AutoField> fields, std::size_t k);

}  // namespace form
