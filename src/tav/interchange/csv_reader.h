// The CSV reader: bytes in, a header and rows of cells (UTF-8) out, with the line each row
// begins on. RFC 4180 quoting through libcsv; UTF-8 with or without a byte-order mark, else
// read as Latin-1 (and said so); the delimiter (comma, semicolon or tab) is the one the
// header line holds most of outside quotes, comma on a tie. Rows whose cells are all empty
// are skipped. Knows nothing of files or of the list's fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tav/interchange/problem.h"

namespace interchange {

struct CsvRow {
  int line = 0;
  std::vector<std::string> cells;
};

struct CsvTable {
  char delimiter = ',';
  bool byteOrderMark = false;
  bool latin1 = false;       // the bytes were not UTF-8 and were read as Latin-1
  int headerLine = 0;        // 0: no header (an empty file)
  std::vector<std::string> header;
  std::vector<CsvRow> rows;
  Problems problems;         // worked round
  Problem fatal;             // text not empty: the file is not read (binary, unbalanced quote...)
};

CsvTable readCsv(std::string_view bytes);

// The delimiter of a header line: ',', ';' or '\t'.
char detectDelimiter(std::string_view firstLine);

}  // namespace interchange
