// The CSV reader: bytes in, a header and rows of cells (UTF-8) out, with the line each row
// begins on. RFC 4180 quoting through libcsv; the encoding as text_decoder.h decides it; the delimiter (comma, semicolon or tab) is the one the
// header line holds most of outside quotes, comma on a tie. Rows whose cells are all empty
// are skipped. Knows nothing of files or of the list's fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tav/interchange/line_pieces.h"
#include "tav/interchange/problem.h"
#include "tav/interchange/text_decoder.h"

namespace interchange {

struct CsvRow {
  int line = 0;
  std::vector<std::string> cells;
};

struct CsvTable {
  char delimiter = ',';
  bool byteOrderMark = false;
  Encoding encoding = Encoding::Utf8;  // as the text decoder decided it
  int headerLine = 0;        // 0: no header (an empty file)
  std::vector<std::string> header;
  std::vector<CsvRow> rows;
  Problems problems;         // worked round
  Problem fatal;             // text not empty: the file is not read (binary, unbalanced quote...)
};

// The reader fed text as the decoder gives it, any piece at a time: a row is given out as
// soon as its last line has come, so what is held is one line and one row at most (each
// bounded: kMaxLine, kMaxValue), whatever the length of the file. The table's header,
// delimiter, problems and fatal fill in as the text comes; its rows are the ones not yet
// taken.
class CsvStream {
 public:
  CsvStream();
  ~CsvStream();
  CsvStream(const CsvStream&) = delete;
  CsvStream& operator=(const CsvStream&) = delete;

  // More text; false once the input is refused (table().fatal).
  bool feed(std::string_view utf8);
  // The end of the text; false when it is refused.
  bool finish();
  const CsvTable& table() const { return table_; }
  // The rows ended since the last call.
  std::vector<CsvRow> takeRows();

 private:
  struct State;
  bool parseLine(std::string_view line);
  CsvTable table_;
  LinePieces pieces_{kMaxLine};  // the line not yet ended
  bool begun_ = false;   // the delimiter known and the parser set up
  State* state_ = nullptr;
};

// Bytes of any encoding the text decoder takes.
CsvTable readCsv(std::string_view bytes);
// Text the decoder gave: UTF-8, every line ended by "\n" (a CsvStream fed it whole).
CsvTable readCsvText(std::string_view utf8);

// The delimiter of a header line: ',', ';' or '\t'.
char detectDelimiter(std::string_view firstLine);

}  // namespace interchange
