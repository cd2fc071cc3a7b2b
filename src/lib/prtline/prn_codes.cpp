// The printer code table: loading it from ZRK.CFG and the text a font marker sends.
#include "lib/prtline/prn_codes.h"

#include "lib/form/char_classes.h"
#include "lib/screen/files.h"

namespace prtline {

// Builds the table of fixed-width printer codes and turns a line's characters into what the
// printer receives. Loading starts from a blank table, so entries the file leaves out stay blank;
// appendPrinted then looks up each marker through markerText.
PrinterCodes blankPrinterCodes() {
  PrinterCodes codes;
  for (std::size_t k = 1; k < codes.size(); ++k) codes[k] = std::string(kCodeLength, ' ');
  return codes;
}

bool loadPrinterCodes(const std::string& dosName, PrinterCodes& codes, Program program) {
  codes = blankPrinterCodes();
  if (screen::FEXISTS(dosName) == 0) return false;
  const std::vector<CodeEntry> entries = readCodeFile(dosName, program);
  // File entry 0 goes to element 1, so that marker k finds its code at codes[k]; entries beyond
  // the table's end are dropped.
  for (std::size_t i = 0; i < entries.size() && i + 1 < codes.size(); ++i) {
    std::string code = entries[i].code.substr(0, kCodeLength);
    code.resize(kCodeLength, ' ');
    codes[i + 1] = std::move(code);
  }
  return true;
}

std::string markerText(const PrinterCodes& codes, int k) {
  if (k < 1 || k > kCodeCount) return " ";
  const std::string& code = codes[static_cast<std::size_t>(k)];
  const std::size_t first = code.find_first_not_of(' ');
  if (first == std::string::npos) return " ";
  const std::size_t last = code.find_last_not_of(' ');
  // Blanks inside the code stay: "  A B  " has first 2 and last 4, so "A B " is sent.
  return code.substr(first, last - first + 1) + ' ';
}

void appendPrinted(std::string& out, char ch, const PrinterCodes& codes) {
  if (const int k = form::fontMarkerNumber(static_cast<unsigned char>(ch))) {
    out += markerText(codes, k);
  } else {
    out += ch;
  }
}

}  // namespace prtline
