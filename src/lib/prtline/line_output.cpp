// The line output: preparing a form row, the plain output, the dispatch on the print mode.
#include "lib/prtline/line_output.h"

#include "lib/form/char_classes.h"
#include "lib/prtline/laser_line.h"
#include "lib/prtline/pcl.h"
#include "lib/prtline/printer_letters.h"
#include "lib/screen/strings.h"
#include "platform/machine.h"

namespace prtline {

namespace {

bool isNameCell(const form::NameCells& fromName, std::size_t p) {
  // The size test comes first because fromName may be shorter than the line, or empty as by
  // default; positions past its end count as the form's own.
  return p < fromName.size() && fromName[p];
}

}  // namespace

// Overwrites in place and keeps the length, so positions still match fromName.
void blankFieldMarkers(std::string& line, const form::NameCells& fromName) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (static_cast<unsigned char>(line[i]) != form::kFieldMarker || isNameCell(fromName, i)) {
      continue;
    }
    line[i] = ' ';
    // Only one letter goes with its marker: marker, N, T becomes two blanks and a T. A letter that
    // came from a name stays.
    if (i + 1 < line.size() && (line[i + 1] == 'N' || line[i + 1] == 'T') &&
        !isNameCell(fromName, i + 1)) {
      line[++i] = ' ';
    }
  }
}

void prepareLine(const std::string& row, const std::string& mode, const form::NameCells& fromName,
                 std::string& line) {
  const std::size_t last = row.find_last_not_of(' ');
  // A row of blanks gives npos and so an empty line. Only the end is cut, which keeps the index of
  // each remaining cell valid for fromName.
  line.assign(row, 0, last == std::string::npos ? 0 : last + 1);
  blankFieldMarkers(line, fromName);
  if (mode == "T") {
    // The copy is taken after the markers are blanked, so the restore below cannot bring one back.
    // It uses the same index in both strings and relies on PLAINTXT keeping the length.
    const std::string asMerged = line;
    screen::PLAINTXT(line);
    for (std::size_t p = 0; p < line.size(); ++p) {
      if (isNameCell(fromName, p)) line[p] = asMerged[p];  // a name's letters stay letters
    }
  }
}

std::string preparedLine(const std::string& row, const std::string& mode,
                         const form::NameCells& fromName) {
  std::string line;
  prepareLine(row, mode, fromName, line);
  return line;
}

namespace {

void appendPlainLine(std::string& out, const std::string& line, const PrinterCodes& codes,
                     const form::NameCells& fromName) {
  for (std::size_t p = 0; p < line.size(); ++p) {
    if (isNameCell(fromName, p)) {
      // A name's letter bypasses appendPrinted, where its byte could be taken for a font marker.
      out += nameLetterPlain(static_cast<unsigned char>(line[p]));
    } else {
      appendPrinted(out, line[p], codes);
    }
  }
  out += kLineEnd;
}

}  // namespace

std::string plainLineBytes(const std::string& line, const PrinterCodes& codes,
                           const form::NameCells& fromName) {
  std::string out;
  out.reserve(line.size() + 2);
  appendPlainLine(out, line, codes, fromName);
  return out;
}

void appendPreparedLineBytes(std::string& out, const std::string& line, const std::string& mode,
                             const PrinterCodes& codes, int leftMargin,
                             const form::NameCells& fromName) {
  // A negative margin counts as 0; cast unchecked, it would become a huge count. The blanks
  // precede appendLaserLine's position push, so graphics and text both start at the margin.
  out.append(static_cast<std::size_t>(leftMargin > 0 ? leftMargin : 0), ' ');
  if (mode == "L") {
    appendLaserLine(out, line, codes, fromName);
  } else {
    appendPlainLine(out, line, codes, fromName);
  }
}

std::string formLineBytes(const std::string& row, const std::string& mode,
                          const PrinterCodes& codes, int leftMargin,
                          const form::NameCells& fromName) {
  std::string out;
  // With margin 3 and mode "T", a row "AB" followed by blanks gives three blanks, the converted AB
  // and the line end.
  appendPreparedLineBytes(out, preparedLine(row, mode, fromName), mode, codes, leftMargin,
                          fromName);
  return out;
}

void printFormLine(const std::string& row, const std::string& mode, const PrinterCodes& codes,
                   Program program, int leftMargin, const form::NameCells& fromName) {
  platform::PrinterPort& printer = platform::machine().printer();
  if (leftMargin > 0) printer.write(std::string(static_cast<std::size_t>(leftMargin), ' '));
  const std::string line = preparedLine(row, mode, fromName);
  if (mode == "L") {
    LASERLN(line, mode, codes, program, fromName);
  } else {
    printer.write(plainLineBytes(line, codes, fromName));
  }
}

}  // namespace prtline
