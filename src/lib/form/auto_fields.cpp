// Finding, clearing and filling the auto-edit fields of a form, and the date merge.
#include "lib/form/auto_fields.h"

#include "platform/text/ascii_case.h"

#include <algorithm>
#include <array>

#include "lib/form/char_classes.h"

namespace form {

namespace {

// Keeps a form's fill-in places inside the form text itself and holds no state between calls. One
// line scanner serves both ways of building the field table: findFields only reads the grid, while
// buildFieldTable writes the date into each line before scanning it. The resulting entries carry
// 1-based lines and columns, which the later functions use to address the same grid. Clearing has
// to precede reading a field's text, or the 250s would come back as typed characters.
constexpr std::array<const char*, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

constexpr std::string_view kDateMarker = "&DATE";

std::string raised(std::string_view s) { return platform::upperAscii(s); }

// The fields of one line, added to the table until it holds 250.
void findInLine(const FormGrid& text, int line, std::vector<AutoField>& fields) {
  int c = 1;
  while (c <= kGridColumns && fields.size() < static_cast<std::size_t>(kMaxFields)) {
    if (text.cell(line, c) != kFieldMarker || text.fromName(line, c)) {
      ++c;
      continue;
    }
    // A merged "N" after the marker is a letter of the name, not the numeric type.
    const bool numeric = c <= kGridColumns - 2 && text.cell(line, c + 1) == 'N' &&
                         !text.fromName(line, c + 1);
    AutoField f{line, c, 2, numeric};
    // The cell after the marker is skipped whatever it holds, so 250 N 250 250 at column 10 gives
    // length 4 and the search resumes at column 14.
    int next = c + 2;
    while (next <= kGridColumns && text.cell(line, next) == kFieldMarker &&
           !text.fromName(line, next)) {
      ++f.length;
      ++next;
    }
    fields.push_back(f);
    c = next;
  }
}

}  // namespace

std::optional<int> markedFieldWidth(int line, int column, int secondLine, int secondColumn) {
  if (secondLine < line || secondColumn < column + 1) return std::nullopt;
  return secondColumn - column + 1;
}

std::string fieldMarkers(char type, int width) {
  // At least two cells are made, so the type letter below always has a place.
  std::string cells(static_cast<std::size_t>(std::max(width, 2)), static_cast<char>(kFieldMarker));
  cells[1] = type;
  return cells;
}

std::vector<AutoField> findFields(const FormGrid& text, int lines) {
  std::vector<AutoField> fields;
  const int last = std::min(lines, kGridRows);
  for (int line = 1; line <= last; ++line) findInLine(text, line, fields);
  return fields;
}

std::string dateText(const platform::DateTime& date) {
  // The clamp keeps the array index within 0 to 11; day and year are printed as given.
  const int month = std::clamp(date.month, 1, 12);
  return std::string(kMonths[static_cast<std::size_t>(month - 1)]) + " " +
         std::to_string(date.day) + ", " + std::to_string(date.year);
}

std::string dateText(const platform::Clock& clock) { return dateText(clock.now()); }

bool mergeDate(FormGrid& text, int line, std::string_view date) {
  const std::size_t at = raised(text.row(line)).find(kDateMarker);
  if (at == std::string::npos) return false;
  text.replace(line, static_cast<int>(at) + 1, date);
  return true;
}

std::vector<AutoField> buildFieldTable(FormGrid& text, int lines, std::string_view date) {
  std::vector<AutoField> fields;
  const int last = std::min(lines, kGridRows);
  for (int line = 1; line <= last; ++line) {
    // The merge comes first because the date may overwrite markers further along the line. It
    // still runs on later lines once the table is full, when the search adds nothing.
    mergeDate(text, line, date);
    findInLine(text, line, fields);
  }
  return fields;
}

int fieldViewLeft(const AutoField& field, int leftColumn) {
  const int width = field.width();
  if (field.column + width - 1 > kFieldWindow) {
    // Column 100 with width 20 ends at 119 and gives 41, so columns 41 to 120 show. Column 5 with
    // width 80 would give 6, and the field's own column holds it at 5.
    return std::max(1, std::min({field.column + width - (kFieldWindow - 1),
                                 kGridColumns - kFieldWindow + 1, field.column}));
  }
  return field.column < leftColumn ? 1 : leftColumn;
}

void clearFieldMarkers(FormGrid& text, const AutoField& field) {
  // Stopping one short of the last column keeps the look at c + 1 inside the grid.
  const int last = std::min(field.column + field.width() - 1, kGridColumns - 1);
  for (int c = field.column; c <= last; ++c) {
    if (text.cell(field.line, c) != kFieldMarker) continue;
    const unsigned char next = text.cell(field.line, c + 1);
    if (next == 'T' || (c == field.column && next == 'N')) text.setCell(field.line, c + 1, ' ');
    text.setCell(field.line, c, ' ');
  }
}

std::string fieldText(const FormGrid& text, const AutoField& field) {
  if (field.column < 1 || field.column > kGridColumns) return "";
  std::string cells = text.row(field.line).substr(static_cast<std::size_t>(field.column - 1),
                                                  static_cast<std::size_t>(field.width()));
  // For an all-blank field the search gives npos, and npos + 1 wraps to 0, so everything is
  // erased.
  cells.erase(cells.find_last_not_of(' ') + 1);
  return cells;
}

void fillField(FormGrid& text, const AutoField& field, std::string_view typed) {
  std::string cells(typed.substr(0, static_cast<std::size_t>(field.width())));
  // Padding makes a shorter text overwrite all that the edited cells held before.
  cells.resize(static_cast<std::size_t>(field.width()), ' ');
  text.replace(field.line, field.column, cells);
}

std::size_t fieldBelow(std::span<const AutoField> fields, std::size_t k) {
  if (k >= fields.size()) return k + 1;
  for (std::size_t j = k + 1; j < fields.size(); ++j) {
    if (fields[j].line > fields[k].line) return j;
  }
  return k + 1;
}

}  // namespace form
