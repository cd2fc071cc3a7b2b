// The vCard reader: physical lines, logical lines (unfolded), properties, cards.
#include "tav/interchange/vcard_reader.h"

#include <algorithm>

#include "platform/text/ascii_case.h"
#include "tav/interchange/code_page.h"
#include "tav/interchange/text_decoder.h"

namespace interchange {

namespace {

using platform::upperAscii;

// Text passes from feed() through pieces_ to physicalLine(), which joins folded lines, and on to
// logicalLine(), which parses one property and adds it to the open card. A property is parsed when
// the next one begins, so the last one, usually END:VCARD, waits for finish(); a caller must not
// leave that out. Faults that cost a line or a value go to problems and reading continues, while a
// fatal one stops the stream for good. readVcards puts the text decoder in front of the same path.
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
      // "=E9" gives 14 * 16 + 9 = 233, one byte. An "=" without two hex digits after it is kept as
      // it stands.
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
  // Quotes shield a colon in a parameter: X="a:b":1 is split before the 1.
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
  // Only the part before the colon is searched, so a value that mentions the word does not count.
  // Both the bare parameter and ENCODING=QUOTED-PRINTABLE are found.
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
  // Added even when empty, so parts[0] exists for any head.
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

// The first match wins, and name must be in upper case, as parseHead stores it. An absent
// parameter and an empty one look alike.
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
    // A PREF parameter counts whatever its value, so PREF=2 is preferred too.
    if (want == "PREF" && n == "PREF") return true;
    if (n != "TYPE") continue;
    std::size_t at = 0;
    const std::string u = upperAscii(v);
    // Whole items between commas are compared. In "WORK,VOICE" at goes 0, 5, 11 and stops past the
    // size of 10; with "<=" an empty value is still looked at once.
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
    // The character after a backslash is stepped over, so "a\;b;c" gives "a;b" and "c". An empty
    // value gives one empty component.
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
    // A backslash at the very end has nothing to escape and is kept.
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
  // The decoder's remarks concern the file as a whole, so they come before the reader's.
  f.problems.insert(f.problems.begin(), d.problems.begin(), d.problems.end());
  return f;
}

// Each card is handed over once; problems and fatal stay with the stream.
std::vector<Vcard> VcardStream::takeCards() {
  std::vector<Vcard> cards = std::move(file_.cards);
  file_.cards.clear();
  return cards;
}

bool VcardStream::feed(std::string_view text) {
  if (!file_.fatal.text.empty()) return false;
  if (pieces_.feed(text, false, [this](std::string_view line) { return physicalLine(line); })) {
    return true;
  }
  // When physicalLine() stopped the feed, fatal is already set. Here the line has not ended, so
  // number_ does not count it yet, hence + 1.
  if (pieces_.tooLong()) {
    file_.fatal = {number_ + 1, "a line longer than " + std::to_string(kMaxLine) + " bytes"};
  }
  return false;
}

bool VcardStream::finish() {
  if (!file_.fatal.text.empty()) return false;
  if (const std::string last = pieces_.takeRest(); !last.empty() && !physicalLine(last)) {
    return false;
  }
  // Must come before the check for an open card: the property held back is often the END:VCARD
  // that closes it.
  if (logicalLine_ > 0 && !logicalLine()) return false;
  if (inCard_) {
    file_.problems.push_back({card_.line, "the card has no END:VCARD: read to the end of the file"});
    file_.cards.push_back(std::move(card_));
    inCard_ = false;
  }
  return true;
}

// Folded lines joined (a line beginning with a blank or tab goes on the one before), and
// quoted-printable soft breaks joined; a property is read once the next one begins.
bool VcardStream::physicalLine(std::string_view line) {
  ++number_;
  if (line.size() > kMaxLine) {
    file_.fatal = {number_, "a line longer than " + std::to_string(kMaxLine) + " bytes"};
    return false;
  }
  const auto append = [this](std::string_view more) {
    if (logical_.size() + more.size() > kMaxProperty) {
      // Once over the limit nothing more is added, even a piece that would fit, so no value with a
      // gap in it can arise.
      overlong_ = true;
    } else if (!overlong_) {
      logical_ += more;
    }
  };
  // Tested before folding: the line after a soft break belongs to the value whole, even when it
  // begins with a blank.
  if (softBreak_ && logicalLine_ > 0) {
    if (!overlong_) logical_.pop_back();  // the "="
    append(line);
  } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && logicalLine_ > 0) {
    // One blank is the mark of the fold; further ones belong to the text.
    append(line.substr(1));
  } else if (!line.empty()) {
    if (logicalLine_ > 0 && !logicalLine()) return false;
    logical_.assign(line);
    logicalLine_ = number_;
    overlong_ = false;
  }
  // The encoding is checked as well because base64 may end in "=" without going on.
  softBreak_ = logicalLine_ > 0 && !overlong_ && !logical_.empty() && logical_.back() == '=' &&
               isQuotedPrintable(logical_);
  return true;
}

bool VcardStream::logicalLine() {
  // The held state is taken and cleared before parsing, so no return below leaves an old property
  // behind; logicalLine_ at 0 means none is held.
  const std::string text = std::move(logical_);
  const int at = logicalLine_;
  const bool overlong = overlong_;
  logical_.clear();
  logicalLine_ = 0;
  overlong_ = false;
  const std::size_t colon = valueColon(text);
  if (colon == std::string::npos) {
    if (inCard_) {
      file_.problems.push_back({at, "a line without \":\" is left out"});
    } else if (!strayWarned_) {
      file_.problems.push_back({at, "text outside BEGIN:VCARD ... END:VCARD is left out"});
      strayWarned_ = true;
    }
    return true;
  }
  VcardProperty p;
  p.line = at;
  parseHead(std::string_view(text).substr(0, colon), p);
  std::string raw = text.substr(colon + 1);
  if (p.name == "BEGIN" && iequals(raw, "VCARD")) {
    if (inCard_) {
      file_.fatal = {at, "BEGIN:VCARD inside the card begun at line " + std::to_string(card_.line)};
      return false;
    }
    inCard_ = true;
    card_ = Vcard{at, "", {}};
    cardBytes_ = 0;
    ++begun_;
    return true;
  }
  if (!inCard_) {
    if (!strayWarned_) file_.problems.push_back({at, "text outside BEGIN:VCARD ... END:VCARD is left out"});
    strayWarned_ = true;
    return true;
  }
  if (p.name == "END" && iequals(raw, "VCARD")) {
    inCard_ = false;
    file_.cards.push_back(std::move(card_));
    card_ = Vcard{};
    return true;
  }
  const std::string encoding = upperAscii(paramValue(p, "ENCODING"));
  // The bare 2.1 form is stored as a TYPE, hence the second test.
  const bool quotedPrintable = encoding == "QUOTED-PRINTABLE" || p.hasType("QUOTED-PRINTABLE");
  // Comes before the length check so that a large picture is dropped without a remark.
  if (encoding == "B" || encoding == "BASE64") {
    return true;  // pictures and sounds: nothing a name list keeps
  }
  if (overlong) {
    file_.problems.push_back({at, p.name + ": a value longer than " + std::to_string(kMaxProperty) +
                                      " bytes is left out"});
    return true;
  }
  // Decoding comes before the character set, which describes the decoded bytes and not the "=E9"
  // that stands for them.
  if (quotedPrintable) raw = decodeQuotedPrintable(raw);
  // The file's own bytes are UTF-8 already (the text decoder); a CHARSET names the set of
  // the bytes quoted-printable encodes.
  const std::string charset = quotedPrintable ? paramValue(p, "CHARSET") : std::string();
  if (!charset.empty()) {
    std::string utf8;
    if (!charsetToUtf8(charset, raw, utf8)) {
      file_.problems.push_back({at, p.name + ": not " + charset + ": read as Latin-1"});
    }
    raw = std::move(utf8);
  } else if (!isUtf8(raw)) {
    raw = latin1ToUtf8(raw);
    file_.problems.push_back({at, p.name + ": not UTF-8: read as Latin-1"});
  }
  p.value = std::move(raw);
  // Counts the unfolded line, name and parameters included, before decoding; properties left out
  // above do not count.
  cardBytes_ += text.size();
  if (cardBytes_ > kMaxCard) {
    file_.fatal = {card_.line, "a card longer than " + std::to_string(kMaxCard) +
                                   " bytes (an END:VCARD missing?)"};
    return false;
  }
  if (p.name == "VERSION") card_.version = vcardText(p.value);
  card_.properties.push_back(std::move(p));
  return true;
}

VcardFile readVcardText(std::string_view text) {
  VcardStream s;
  // After a fatal error the cards finished before it are still in the result, so a caller must
  // look at fatal first.
  if (s.feed(text)) s.finish();
  VcardFile f = s.file();
  f.cards = s.takeCards();
  return f;
}

}  // namespace interchange
