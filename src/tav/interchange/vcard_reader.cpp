// The vCard reader: physical lines, logical lines (unfolded), properties, cards.
#include "tav/interchange/vcard_reader.h"

#include <algorithm>

#include "platform/text/ascii_case.h"
#include "tav/interchange/code_page.h"
#include "tav/interchange/text_decoder.h"

namespace interchange {

namespace {

using platform::upperAscii;

bool iequals(std::string_view a, std::string_view b) { return upperAscii(a) == upperAscii(b); }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string decodeQuotedPrintable(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '=' && i + 2 < s.size()) {
      const int hi = hexValue(s[i + 1]);
      const int lo = hexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    if (s[i] == '=' && i + 1 == s.size()) break;  // a soft break left at the very end
    out += s[i];
  }
  return out;
}

// The logical line's name-and-parameters part: everything before the first ":" outside
// double quotes; npos when there is none.
std::size_t valueColon(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

bool isQuotedPrintable(std::string_view line) {
  const std::size_t colon = valueColon(line);
  if (colon == std::string_view::npos) return false;
  return upperAscii(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

struct LogicalLine {
  int line;
  std::string text;
};

// Splits "name;p1;p2=v" into the property's name and parameters.
void parseHead(std::string_view head, VcardProperty& p) {
  std::vector<std::string> parts;
  std::string cur;
  bool quoted = false;
  for (const char c : head) {
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  std::string name = upperAscii(parts[0]);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(0, dot + 1);
  p.name = name;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const std::size_t eq = part.find('=');
    if (eq == std::string::npos) {
      p.params.emplace_back("TYPE", part);
    } else {
      std::string v = part.substr(eq + 1);
      v.erase(std::remove(v.begin(), v.end(), '"'), v.end());
      p.params.emplace_back(upperAscii(part.substr(0, eq)), v);
    }
  }
}

std::string paramValue(const VcardProperty& p, std::string_view name) {
  for (const auto& [n, v] : p.params) {
    if (n == name) return v;
  }
  return "";
}

}  // namespace

bool VcardProperty::hasType(std::string_view type) const {
  const std::string want = upperAscii(type);
  for (const auto& [n, v] : params) {
    if (want == "PREF" && n == "PREF") return true;
    if (n != "TYPE") continue;
    std::size_t at = 0;
    const std::string u = upperAscii(v);
    while (at <= u.size()) {
      std::size_t end = u.find(',', at);
      if (end == std::string::npos) end = u.size();
      if (u.substr(at, end - at) == want) return true;
      at = end + 1;
    }
  }
  return false;
}

const VcardProperty* Vcard::find(std::string_view name) const {
  for (const VcardProperty& p : properties) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

std::vector<std::string> vcardComponents(std::string_view value) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\') {
      ++i;
      continue;
    }
    if (value[i] == ';') {
      parts.push_back(vcardText(value.substr(start, i - start)));
      start = i + 1;
    }
  }
  parts.push_back(vcardText(value.substr(std::min(start, value.size()))));
  return parts;
}

std::string vcardText(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    out += next == 'n' || next == 'N' ? ' ' : next;
  }
  return out;
}

VcardFile readVcards(std::string_view bytes) {
  DecodedText d = decodeText(bytes);
  VcardFile f;
  if (!d.fatal.text.empty()) {
    f.fatal = d.fatal;
    return f;
  }
  f = readVcardText(d.text);
  f.problems.insert(f.problems.begin(), d.problems.begin(), d.problems.end());
  return f;
}

VcardFile readVcardText(std::string_view bytes) {
  VcardFile f;

  // Logical lines: folded lines joined, quoted-printable soft breaks joined.
  std::vector<LogicalLine> lines;
  int number = 0;
  bool softBreak = false;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    ++number;
    if (end - at > kMaxLine) {
      f.fatal = {number, "a line longer than " + std::to_string(kMaxLine) + " bytes"};
      return f;
    }
    std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    if (softBreak && !lines.empty()) {
      lines.back().text.pop_back();  // the "="
      lines.back().text += line;
    } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
      lines.back().text += line.substr(1);
    } else if (!line.empty()) {
      lines.push_back({number, std::string(line)});
    }
    softBreak = !lines.empty() && !lines.back().text.empty() && lines.back().text.back() == '=' &&
                isQuotedPrintable(lines.back().text);
  }

  bool inCard = false;
  bool strayWarned = false;
  for (const LogicalLine& l : lines) {
    const std::size_t colon = valueColon(l.text);
    if (colon == std::string::npos) {
      if (inCard) {
        f.problems.push_back({l.line, "a line without \":\" is left out"});
      } else if (!strayWarned) {
        f.problems.push_back({l.line, "text outside BEGIN:VCARD ... END:VCARD is left out"});
        strayWarned = true;
      }
      continue;
    }
    VcardProperty p;
    p.line = l.line;
    parseHead(std::string_view(l.text).substr(0, colon), p);
    std::string raw = l.text.substr(colon + 1);
    if (p.name == "BEGIN" && iequals(raw, "VCARD")) {
      if (inCard) {
        f.fatal = {l.line, "BEGIN:VCARD inside the card begun at line " +
                               std::to_string(f.cards.back().line)};
        return f;
      }
      inCard = true;
      f.cards.push_back(Vcard{l.line, "", {}});
      continue;
    }
    if (!inCard) {
      if (!strayWarned) f.problems.push_back({l.line, "text outside BEGIN:VCARD ... END:VCARD is left out"});
      strayWarned = true;
      continue;
    }
    if (p.name == "END" && iequals(raw, "VCARD")) {
      inCard = false;
      continue;
    }
    const std::string encoding = upperAscii(paramValue(p, "ENCODING"));
    const bool quotedPrintable = encoding == "QUOTED-PRINTABLE" || p.hasType("QUOTED-PRINTABLE");
    if (quotedPrintable) {
      raw = decodeQuotedPrintable(raw);
    } else if (encoding == "B" || encoding == "BASE64") {
      continue;  // pictures and sounds: nothing a name list keeps
    }
    // The file's own bytes are UTF-8 already (the text decoder); a CHARSET names the set of
    // the bytes quoted-printable encodes.
    const std::string charset = quotedPrintable ? paramValue(p, "CHARSET") : std::string();
    if (!charset.empty()) {
      std::string utf8;
      if (!charsetToUtf8(charset, raw, utf8)) {
        f.problems.push_back({l.line, p.name + ": not " + charset + ": read as Latin-1"});
      }
      raw = std::move(utf8);
    } else if (!isUtf8(raw)) {
      raw = latin1ToUtf8(raw);
      f.problems.push_back({l.line, p.name + ": not UTF-8: read as Latin-1"});
    }
    p.value = std::move(raw);
    if (p.name == "VERSION") f.cards.back().version = vcardText(p.value);
    f.cards.back().properties.push_back(std::move(p));
  }
  if (inCard) {
    f.problems.push_back({f.cards.back().line,
                          "the card has no END:VCARD: read to the end of the file"});
  }
  return f;
}

}  // namespace interchange
