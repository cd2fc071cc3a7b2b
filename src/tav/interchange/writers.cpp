// CSV lines and vCard 4.0 cards.
#include "tav/interchange/writers.h"

#include "tav/interchange/vcard_names.h"

namespace interchange {

// Turns list fields into two text forms, CSV lines and vCard cards. A card is built property by
// property: each value is escaped first, then joined with its property name and separators, and
// the finished line is folded, so folding counts the bytes actually written. The functions share
// no state, and each line they return ends in CR LF.
std::string vcardEscaped(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\' || c == ',' || c == ';') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      // A line feed becomes a backslash and the letter n. Carriage returns are dropped, so a CR LF
      // pair gives one escaped break, not two.
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

// One content line, folded: no physical line over 75 bytes, a fold never inside a character.
std::string vcardContentLine(const std::string& line) {
  std::string out;
  std::size_t width = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    std::size_t len = 1;
    if (c >= 0xF0) {
      len = 4;
    } else if (c >= 0xE0) {
      len = 3;
    } else if (c >= 0xC0) {
      len = 2;
    }
    // The fold's leading blank counts towards the next line's width, hence the restart at 1. For
    // example, 80 ASCII bytes give 75 on the first line, then the blank and the remaining 5.
    if (width + len > 75) {
      out += "\r\n ";
      width = 1;
    }
    // If the text ends inside a character, append takes only the bytes left.
    out.append(line, i, len);
    width += len;
    i += len - 1;
  }
  return out + "\r\n";
}

std::string csvLine(const std::vector<std::string>& cells, char delimiter) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += delimiter;
    const std::string& v = cells[i];
    const bool quote = v.find_first_of(std::string("\"\r\n") + delimiter) != std::string::npos ||
                       (!v.empty() && (v.front() == ' ' || v.back() == ' '));
    if (!quote) {
      line += v;
      continue;
    }
    line += '"';
    for (const char c : v) {
      // A quote inside a quoted cell is doubled: a"b is written as "a""b".
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line + "\r\n";
}

std::string vcardCard(const std::array<std::string, kFieldCount + 1>& f) {
  std::string full = f[1];
  if (!f[2].empty()) full += (full.empty() ? "" : " ") + f[2];
  std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  card += vcardContentLine("FN:" + vcardEscaped(full));
  // Only the values are escaped; the semicolons added here separate the parts. "Ann" in f[1] and
  // "Lee" in f[2] give FN:Ann Lee and N:Lee;Ann;;;.
  card += vcardContentLine("N:" + vcardEscaped(f[2]) + ";" + vcardEscaped(f[1]) + ";;;");
  if (!f[3].empty()) card += vcardContentLine("TITLE:" + vcardEscaped(f[3]));
  if (!f[4].empty()) card += vcardContentLine("ORG:" + vcardEscaped(f[4]));
  if (!(f[5].empty() && f[6].empty() && f[7].empty() && f[8].empty())) {
    // The two parts before f[5] and the one after f[8] stay empty but keep their semicolons,
    // because a reader tells the parts by position.
    card += vcardContentLine("ADR;TYPE=work:;;" + vcardEscaped(f[5]) + ";" + vcardEscaped(f[6]) + ";" +
                        vcardEscaped(f[7]) + ";" + vcardEscaped(f[8]) + ";");
  }
  if (!f[9].empty()) card += vcardContentLine("TEL;VALUE=text;TYPE=work,voice:" + vcardEscaped(f[9]));
  if (!f[10].empty()) card += vcardContentLine(std::string(kKeyProperty) + ":" + vcardEscaped(f[10]));
  if (!f[11].empty()) card += vcardContentLine(std::string(kMessageProperty) + ":" + vcardEscaped(f[11]));
  if (!f[12].empty()) card += vcardContentLine(std::string(kCommentProperty) + ":" + vcardEscaped(f[12]));
  if (!f[13].empty()) {
    card += vcardContentLine(std::string(kSalutationProperty) + ":" + vcardEscaped(f[13]));
  }
  return card + "END:VCARD\r\n";
}

}  // namespace interchange
