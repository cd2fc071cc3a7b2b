// The print command's option rules from bytes, shared by the libFuzzer target and the normal
// run. The input is lines: the first a --range text (read as a --labels text too), the
// second a --where text, each later one a name (fields 1-13 parted by "|"). What a parser takes keeps its promises (an index
// letter, texts no longer than the range screen takes, capitals only in a condition), and the
// split print's file names are safe, never hidden and never the same twice, blind to case;
// a label sheet that is taken has room for a line in every label, all on its paper.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lib/prtline/label_sheet.h"
#include "platform/text/ascii_case.h"
#include "platform/text/utf8.h"
#include "tav/commands/print_request.h"

namespace tav::fuzz {

inline std::vector<std::string> inputLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at <= bytes.size() && lines.size() < 64) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    lines.emplace_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

inline bool rangeKeepsItsPromises(const std::string& text) {
  NameRange range;
  std::string why;
  if (!parseRange(text, range, why)) return !why.empty();
  const std::size_t most = range.letter == "Z" ? 9 : range.letter == "K" ? 8 : 20;
  return (range.letter == "L" || range.letter == "C" || range.letter == "Z" || range.letter == "K") &&
         range.from.size() <= most && range.through.size() <= most;
}

inline bool whereKeepsItsPromises(const std::string& text, WhereCondition& condition) {
  std::string why;
  if (!parseWhere(text, condition, why)) return !why.empty();
  if (condition.field < 1 || condition.field > kNameFieldCount) return false;
  for (const char c : condition.text) {
    if (c >= 'a' && c <= 'z') return false;
  }
  return true;
}

// Safe: ASCII letters, digits, "-", "_" and ".", and letters above U+00BF written as UTF-8.
inline bool splitNameIsSafe(const std::string& name, const std::string& extension) {
  if (name.size() <= extension.size() || !name.ends_with(extension) || name.front() == '.') return false;
  for (std::size_t at = 0; at < name.size();) {
    char32_t ch = 0;
    if (!platform::nextUtf8(name, at, ch)) return false;
    const bool safe = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                      (ch >= '0' && ch <= '9') || ch == '-' || ch == '_' || ch == '.' || ch >= 0xC0;
    if (!safe) return false;
  }
  return true;
}

// A --labels text: refused with a reason, or a sheet whose every label has room for a line
// and lies on its paper.
inline bool labelSheetKeepsItsPromises(const std::string& text) {
  std::string why;
  const std::optional<prtline::LabelSheet> sheet = prtline::parseLabelSheet(text, "a4", why);
  if (!sheet) return !why.empty();
  if (sheet->columns < 1 || sheet->rows < 1 || sheet->height < prtline::kLineDots - 0.5 ||
      sheet->width < prtline::kColumnDots - 0.5) {
    return false;
  }
  const prtline::LabelPlace last = prtline::labelPlace(*sheet, sheet->perSheet() - 1);
  return last.sheet == 0 && last.x >= 0 && last.y >= 0 &&
         last.x + sheet->width <= sheet->paper.width + 1 &&
         last.y + sheet->height <= sheet->paper.height + 1;
}

inline bool exercisePrintOptions(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines =
      inputLines(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!rangeKeepsItsPromises(lines[0]) || !labelSheetKeepsItsPromises(lines[0])) return false;
  std::vector<WhereCondition> where;
  if (lines.size() > 1) {
    WhereCondition condition;
    if (!whereKeepsItsPromises(lines[1], condition)) return false;
    if (condition.field != 0) where.push_back(condition);
  }
  SplitFileNames split(".pdf");
  std::set<std::string> seen;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    NameFields name{};
    std::size_t field = 1, at = 0;
    while (field <= static_cast<std::size_t>(kNameFieldCount)) {
      const std::size_t bar = std::min(lines[i].find('|', at), lines[i].size());
      name[field++] = lines[i].substr(at, bar - at);
      if (bar == lines[i].size()) break;
      at = bar + 1;
    }
    (void)nameMatches(name, where);
    if (nameLabel(name, static_cast<int>(i)).empty()) return false;
    const std::string file = split.next(name, static_cast<int>(i) + 5);
    if (!splitNameIsSafe(file, ".pdf") || !seen.insert(platform::upperAscii(file)).second) return false;
  }
  return true;
}

}  // namespace tav::fuzz
