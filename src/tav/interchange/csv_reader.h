// The CSV reader: bytes in, a header and rows of cells (UTF-8) out, with the line each row
// begins on. RFC 4180 quoting through libcsv; the encoding as text_decoder.h decides it; the delimiter (comma, semicolon or tab) is the one the
// header line holds most of outside quotes, comma on a tie. Rows whose cells are all empty
// are skipped. Knows nothing of files or of the list's fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// Bytes of any encoding the text decoder takes.
CsvTable readCsv(std::string_view bytes);
// Text the decoder gave: UTF-8, every line ended by "\n".
CsvTable readCsvText(std::string_view utf8);

// The delimiter of a header line: ',', ';' or '\t'.
char detectDelimiter(std::string_view firstLine);

}  // namespace interchange
