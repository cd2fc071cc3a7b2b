// The CSV reader over libcsv, fed one physical line at a time so that every row knows the
// line it begins on and a runaway quoted field is caught within a line of passing the limit.
#include "tav/interchange/csv_reader.h"

#include <csv.h>

#include <algorithm>

#include "tav/interchange/text_decoder.h"

namespace interchange {

namespace {

// libcsv's parser states (csv_parser::pstate): no row begun yet, and inside a field.
constexpr int kRowNotBegun = 0;
constexpr int kFieldBegun = 2;

struct Collector {
  CsvTable* table = nullptr;
  std::vector<std::string> cells;
  int rowLine = 1;    // where the row being read began
  int line = 1;       // the physical line being fed
  bool tooLong = false;
};

void onField(void* s, std::size_t len, void* data) {
  auto* c = static_cast<Collector*>(data);
  c->cells.emplace_back(static_cast<const char*>(s), len);
}

void onRow(int, void* data) {
  auto* c = static_cast<Collector*>(data);
  const bool blank = std::all_of(c->cells.begin(), c->cells.end(), [](const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
  });
  if (!blank) {
    CsvTable& t = *c->table;
    if (t.headerLine == 0) {
      t.headerLine = c->rowLine;
      t.header = std::move(c->cells);
    } else {
      t.rows.push_back(CsvRow{c->rowLine, std::move(c->cells)});
    }
  }
  c->cells.clear();
  c->rowLine = c->line + 1;
}

int isBlank(unsigned char ch) { return ch == ' ' ? 1 : 0; }

}  // namespace

char detectDelimiter(std::string_view firstLine) {
  std::size_t comma = 0, semicolon = 0, tab = 0;
  bool quoted = false;
  for (const char ch : firstLine) {
    if (ch == '"') quoted = !quoted;
    if (quoted) continue;
    if (ch == ',') ++comma;
    if (ch == ';') ++semicolon;
    if (ch == '\t') ++tab;
  }
  if (semicolon > comma && semicolon >= tab) return ';';
  if (tab > comma && tab > semicolon) return '\t';
  return ',';
}

CsvTable readCsv(std::string_view bytes) {
  DecodedText d = decodeText(bytes);
  CsvTable t;
  if (!d.fatal.text.empty()) {
    t.fatal = d.fatal;
    return t;
  }
  t = readCsvText(d.text);
  t.byteOrderMark = d.byteOrderMark;
  t.encoding = d.encoding;
  t.problems.insert(t.problems.begin(), d.problems.begin(), d.problems.end());
  return t;
}

CsvTable readCsvText(std::string_view bytes) {
  CsvTable t;
  t.delimiter = detectDelimiter(bytes.substr(0, bytes.find('\n')));

  csv_parser p{};
  if (csv_init(&p, 0) != 0) {
    t.fatal = {0, "out of memory"};
    return t;
  }
  csv_set_delim(&p, static_cast<unsigned char>(t.delimiter));
  csv_set_space_func(&p, isBlank);
  Collector c;
  c.table = &t;
  std::size_t at = 0;
  while (at < bytes.size() && t.fatal.text.empty()) {
    std::size_t end = bytes.find('\n', at);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end - at > kMaxLine) {
      t.fatal = {c.line, "a line longer than " + std::to_string(kMaxLine) + " bytes"};
      break;
    }
    const std::string_view piece = bytes.substr(at, end - at);
    // Blank lines make no row: a row begins on the line where the parser starts one.
    if (p.pstate == kRowNotBegun) c.rowLine = c.line;
    if (csv_parse(&p, piece.data(), piece.size(), onField, onRow, &c) != piece.size()) {
      t.fatal = {c.line, csv_strerror(csv_error(&p))};
      break;
    }
    if (p.entry_pos > kMaxValue) {
      t.fatal = {c.rowLine, "a value longer than " + std::to_string(kMaxValue) +
                                " bytes (a quote that is never closed?)"};
      break;
    }
    at = end;
    ++c.line;
  }
  // A quoted field still open at the end: the quotes do not balance (libcsv would take the
  // rest of the file as the value).
  if (t.fatal.text.empty() && p.pstate == kFieldBegun && p.quoted) {
    t.fatal = {c.rowLine, "a quoted value that is never closed (unbalanced quotes)"};
  }
  if (t.fatal.text.empty()) {
    --c.line;  // the last line fed
    csv_fini(&p, onField, onRow, &c);
  }
  csv_free(&p);
  return t;
}

}  // namespace interchange
