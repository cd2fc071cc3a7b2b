// The pure rules of the print command's options.
#include "tav/commands/print_request.h"

#include <algorithm>
#include <ostream>

#include "platform/command_line.h"
#include "platform/text/ascii_case.h"
#include "platform/text/cp437.h"
#include "platform/text/cp437_case.h"

namespace tav {

namespace {

// Turns the text of the range, condition and label options into the values a print works with, and
// decides which names match and what they are called in messages and files. The small parsers
// return false with the reason in a string; parseNameSelection and parseLabelOptions put the
// command and the option before it and write it to err. Search texts are raised to capitals when
// parsed, so the later comparison has only the name's side to raise. SplitFileNames carries the
// names already given from one call to the next, so one object must serve a whole split print.
std::string rangeLetter(const std::string& kind) {
  const std::string k = platform::upperAscii(kind);
  if (k == "LAST" || k == "L") return "L";
  if (k == "COMPANY" || k == "C") return "C";
  if (k == "ZIP" || k == "Z") return "Z";
  if (k == "KEY" || k == "K") return "K";
  return "";
}

}  // namespace

// The range is reset before anything is checked, so a failed call leaves it changed.
// "zip:100..200" gives Z, "100" and "200"; "last:smith" gives L with "SMITH" as both ends.
bool parseRange(const std::string& text, NameRange& range, std::string& why) {
  const std::size_t colon = text.find(':');
  const std::string kind = text.substr(0, colon);
  range = NameRange{};
  range.letter = rangeLetter(kind);
  if (range.letter.empty()) {
    why = "unknown range \"" + kind + "\" (last, company, zip or key)";
    return false;
  }
  // Without a colon the substr above took the whole text as the kind, and both ends stay open.
  if (colon == std::string::npos) return true;
  const std::string bounds = text.substr(colon + 1);
  // The first ".." divides the bounds; any later dots belong to the upper text.
  const std::size_t dots = bounds.find("..");
  range.from = withoutTrailingBlanks(platform::upperAscii(bounds.substr(0, dots)));
  range.through = dots == std::string::npos
                      ? range.from
                      : withoutTrailingBlanks(platform::upperAscii(bounds.substr(dots + 2)));
  // The length is measured after the trailing blanks are gone, so blanks typed at the end do not
  // count against it.
  const auto most = static_cast<std::size_t>(rangeTextLength(range.letter));
  for (const std::string* t : {&range.from, &range.through}) {
    if (t->size() > most) {
      why = "range text \"" + *t + "\" is longer than " + std::to_string(most) + " characters";
      return false;
    }
  }
  // An empty text is an open end and not the lowest value: without the two tests "M.." would be
  // refused, since "" sorts before "M". Equal ends pass.
  if (!range.from.empty() && !range.through.empty() && range.through < range.from) {
    why = "Invalid range.  The 2nd must be greater than or equal to the 1st.";
    return false;
  }
  return true;
}

// The order is part of the contract: parseWhere takes a name's position plus one as its NAMEFLD
// element, so a name inserted or moved here changes which field is searched.
const std::vector<std::string>& whereFieldNames() {
  static const std::vector<std::string> names = {
      "first", "last",  "title", "company", "street",  "city",      "state",
      "zip",   "phone", "key",   "message", "comment", "salutation"};
  return names;
}

bool parseWhere(const std::string& text, WhereCondition& condition, std::string& why) {
  // Whichever sign comes first divides the text, so "city=A~B" compares the city with "A~B".
  const std::size_t at = text.find_first_of("~=");
  if (at == std::string::npos) {
    why = "\"" + text + "\" is neither FIELD~TEXT nor FIELD=TEXT";
    return false;
  }
  const std::string field = platform::upperAscii(text.substr(0, at));
  const std::vector<std::string>& names = whereFieldNames();
  const auto known = std::find_if(names.begin(), names.end(), [&field](const std::string& n) {
    return platform::upperAscii(n) == field;
  });
  if (known == names.end()) {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    why = "unknown field \"" + text.substr(0, at) + "\" (fields: " + list + ")";
    return false;
  }
  // "first" at position 0 becomes element 1, "zip" at position 7 element 8. The condition is
  // written only from here on, so a refused text leaves it as it was.
  condition.field = static_cast<int>(known - names.begin()) + 1;
  condition.equal = text[at] == '=';
  condition.text = platform::upperCp437(text.substr(at + 1));
  return true;
}

// With no conditions every name matches. An empty text works too: "phone=" selects names whose
// phone is empty, while "phone~" holds for all, as "" is found in any value.
bool nameMatches(const NameFields& NAMEFLD, const std::vector<WhereCondition>& conditions) {
  return std::all_of(conditions.begin(), conditions.end(), [&NAMEFLD](const WhereCondition& c) {
    const std::string value = platform::upperCp437(NAMEFLD[static_cast<std::size_t>(c.field)]);
    return c.equal ? value == c.text : value.find(c.text) != std::string::npos;
  });
}

// An empty rangeText leaves the caller's range alone. Conditions are appended to what the vector
// already holds, and those read before a bad one stay in it.
bool parseNameSelection(const std::string& command, const std::string& rangeText,
                        const std::vector<std::string>& whereTexts, NameRange& range,
                        std::vector<WhereCondition>& conditions, std::ostream& err) {
  std::string why;
  if (!rangeText.empty() && !parseRange(platform::cp437FromArgument(rangeText), range, why)) {
    err << command << ": --range " << rangeText << ": " << why << "\n";
    return false;
  }
  for (const std::string& w : whereTexts) {
    WhereCondition c;
    if (!parseWhere(platform::cp437FromArgument(w), c, why)) {
      err << command << ": --where " << w << ": " << why << "\n";
      return false;
    }
    conditions.push_back(c);
  }
  return true;
}

bool parseLabelOptions(const std::string& command, const std::string& labelsText,
                       std::optional<int> startAt, const std::string& paperName,
                       PrintRequest& request, std::ostream& err) {
  if (labelsText.empty()) {
    if (startAt) {
      err << command << ": --start-at counts labels; it needs --labels\n";
      return false;
    }
    return true;
  }
  std::string why;
  request.labels = prtline::parseLabelSheet(labelsText, paperName, why);
  if (!request.labels) {
    err << command << ": --labels " << labelsText << ": " << why << "\n";
    return false;
  }
  // The first label is checked against the sheet just parsed: with 30 to a sheet, 30 passes and 31
  // is refused. Without --start-at it is 1.
  const int per = request.labels->perSheet();
  request.startAt = startAt.value_or(1);
  if (request.startAt < 1 || request.startAt > per) {
    err << command << ": --start-at " << request.startAt << ": the sheet has labels 1 to "
        << per << "\n";
    return false;
  }
  return true;
}

// Only the last name is raised to capitals. A name with neither first nor last gives "record 12",
// or "record 12, K007" when it has a key.
std::string nameLabel(const NameFields& NAMEFLD, int record) {
  std::string label = platform::upperAscii(NAMEFLD[2]);
  if (label.empty()) label = NAMEFLD[1];
  if (label.empty()) label = "record " + std::to_string(record);
  if (!NAMEFLD[kKeyField].empty()) label += ", " + NAMEFLD[kKeyField];
  return label;
}

namespace {

// Whether a code page 437 character is a letter of a name: the ASCII letters and digits, and
// the accented and Greek letters above 127 (not the currency signs, lines or symbols).
bool nameLetter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  if (c < 128) return false;
  const char32_t u = platform::cp437ToUnicode(c);
  // The first span takes the accented Latin letters but leaves out the multiplication and division
  // signs (U+00D7, U+00F7) lying among them; the second runs from Greek capital alpha to small
  // omega.
  return (u >= 0xC0 && u <= 0x24F && u != 0xD7 && u != 0xF7) || (u >= 0x391 && u <= 0x3C9);
}

}  // namespace

std::string SplitFileNames::next(const NameFields& NAMEFLD, int record) {
  constexpr std::size_t kMostCharacters = 64;
  std::string base = NAMEFLD[kKeyField];
  // A field of blanks counts as missing here, so the base ends up with at least one other
  // character, which front() below relies on.
  if (base.find_first_not_of(' ') == std::string::npos) base = NAMEFLD[2];
  if (base.find_first_not_of(' ') == std::string::npos) base = "name" + std::to_string(record);
  base = withoutEndBlanks(base);
  for (char& c : base) {
    if (!nameLetter(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') c = '_';
  }
  if (base.front() == '.') base.front() = '_';
  // The text is still code page 437, one byte to a character, so the cut cannot split a letter as
  // it could after the change to UTF-8.
  if (base.size() > kMostCharacters) base.resize(kMostCharacters);
  std::string name = base;
  lastTaken_.clear();
  // With "Smith" and "Smith-2" given, "smith" tries both and becomes "smith-3". lastTaken_ keeps
  // the first file met, that of "Smith", not the last one tried.
  for (int n = 2;; ++n) {
    const auto earlier = taken_.find(platform::upperCp437(name));
    if (earlier == taken_.end()) break;
    if (lastTaken_.empty()) lastTaken_ = earlier->second;
    name = base + "-" + std::to_string(n);
  }
  std::string file = platform::utf8FromCp437(name) + extension_;
  taken_.emplace(platform::upperCp437(name), file);
  return file;
}

}  // namespace tav
