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
  std::size_t rowBytes = 0;  // the cells of the row being read
};

void onField(void* s, std::size_t len, void* data) {
  auto* c = static_cast<Collector*>(data);
  c->cells.emplace_back(static_cast<const char*>(s), len);
  c->rowBytes += len + 1;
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
  c->rowBytes = 0;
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

struct CsvStream::State {
  csv_parser parser{};
  Collector collector;
};

CsvStream::CsvStream() = default;

CsvStream::~CsvStream() {
  if (state_ != nullptr) csv_free(&state_->parser);
  delete state_;
}

std::vector<CsvRow> CsvStream::takeRows() {
  std::vector<CsvRow> rows = std::move(table_.rows);
  table_.rows.clear();
  return rows;
}

bool CsvStream::parseLine(std::string_view piece) {
  if (!begun_) {
    // The delimiter is the first line's.
    table_.delimiter = detectDelimiter(piece.substr(0, piece.find('\n')));
    state_ = new State;
    if (csv_init(&state_->parser, 0) != 0) {
      table_.fatal = {0, "out of memory"};
      return false;
    }
    begun_ = true;
    csv_set_delim(&state_->parser, static_cast<unsigned char>(table_.delimiter));
    csv_set_space_func(&state_->parser, isBlank);
    state_->collector.table = &table_;
  }
  csv_parser& p = state_->parser;
  Collector& c = state_->collector;
  if (piece.size() > kMaxLine) {
    table_.fatal = {c.line, "a line longer than " + std::to_string(kMaxLine) + " bytes"};
    return false;
  }
  // Blank lines make no row: a row begins on the line where the parser starts one.
  if (p.pstate == kRowNotBegun) c.rowLine = c.line;
  if (csv_parse(&p, piece.data(), piece.size(), onField, onRow, &c) != piece.size()) {
    table_.fatal = {c.line, csv_strerror(csv_error(&p))};
    return false;
  }
  if (p.entry_pos > kMaxValue) {
    table_.fatal = {c.rowLine, "a value longer than " + std::to_string(kMaxValue) +
                                   " bytes (a quote that is never closed?)"};
    return false;
  }
  if (c.rowBytes > kMaxLine) {
    table_.fatal = {c.rowLine, "a row longer than " + std::to_string(kMaxLine) + " bytes"};
    return false;
  }
  ++c.line;
  return true;
}

bool CsvStream::feed(std::string_view text) {
  if (!table_.fatal.text.empty()) return false;
  if (pieces_.feed(text, true, [this](std::string_view line) { return parseLine(line); })) {
    return true;
  }
  if (pieces_.tooLong()) {
    table_.fatal = {begun_ ? state_->collector.line : 1,
                    "a line longer than " + std::to_string(kMaxLine) + " bytes"};
  }
  return false;
}

bool CsvStream::finish() {
  if (!table_.fatal.text.empty()) return false;
  if (const std::string last = pieces_.takeRest(); !last.empty() && !parseLine(last)) {
    return false;
  }
  if (!begun_) return true;
  csv_parser& p = state_->parser;
  Collector& c = state_->collector;
  // A quoted field still open at the end: the quotes do not balance (libcsv would take the
  // rest of the file as the value).
  if (p.pstate == kFieldBegun && p.quoted) {
    table_.fatal = {c.rowLine, "a quoted value that is never closed (unbalanced quotes)"};
    return false;
  }
  --c.line;  // the last line fed
  csv_fini(&p, onField, onRow, &c);
  return true;
}

CsvTable readCsvText(std::string_view text) {
  CsvStream s;
  if (s.feed(text)) s.finish();
  CsvTable t = s.table();
  t.rows = s.takeRows();
  return t;
}

}  // namespace interchange
