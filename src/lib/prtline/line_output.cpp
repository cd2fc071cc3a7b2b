// The line output: preparing a form row, the plain output, the dispatch on the print mode.
#include "lib/prtline/line_output.h"

#include "lib/form/char_classes.h"
#include "lib/prtline/laser_line.h"
#include "lib/prtline/pcl.h"
#include "lib/screen/strings.h"
#include "platform/machine.h"

namespace prtline {

// Turns one form row into printer output. preparedLine cleans the row, using blankFieldMarkers,
// and the mode then picks the LaserJet renderer or the plain bytes. formLineBytes returns as a
// string what printFormLine sends, so a change to one must be made in the other.
void blankFieldMarkers(std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (static_cast<unsigned char>(line[i]) != form::kFieldMarker) continue;
    line[i] = ' ';
    // Stepping i past the letter blanks just one: marker, N, T becomes two blanks and T.
    if (i + 1 < line.size() && (line[i + 1] == 'N' || line[i + 1] == 'T')) line[++i] = ' ';
  }
}

std::string preparedLine(const std::string& row, const std::string& mode) {
  const std::size_t last = row.find_last_not_of(' ');
  std::string line = last == std::string::npos ? std::string() : row.substr(0, last + 1);
  // Trimming came first, so a marker ending the row leaves trailing blanks that are printed.
  blankFieldMarkers(line);
  if (mode == "T") screen::PLAINTXT(line);
  return line;
}

std::string plainLineBytes(const std::string& line, const PrinterCodes& codes) {
  std::string out;
  out.reserve(line.size() + 2);
  for (const char ch : line) appendPrinted(out, ch, codes);
  out += kLineEnd;
  return out;
}

std::string formLineBytes(const std::string& row, const std::string& mode,
                          const PrinterCodes& codes, int leftMargin) {
  const std::string line = preparedLine(row, mode);
  // A negative margin must become 0 before the cast, or it would turn into a huge length.
  std::string out(static_cast<std::size_t>(leftMargin > 0 ? leftMargin : 0), ' ');
  out += mode == "L" ? renderLaserLine(line, codes) : plainLineBytes(line, codes);
  return out;
}

void printFormLine(const std::string& row, const std::string& mode, const PrinterCodes& codes,
                   Program program, int leftMargin) {
  platform::PrinterPort& printer = platform::machine().printer();
  // Sent before the line, so the position LASERLN pushes and returns to already includes the
  // margin.
  if (leftMargin > 0) printer.write(std::string(static_cast<std::size_t>(leftMargin), ' '));
  const std::string line = preparedLine(row, mode);
  if (mode == "L") {
    LASERLN(line, mode, codes, program);
  } else {
    printer.write(plainLineBytes(line, codes));
  }
}

}  // namespace prtline
