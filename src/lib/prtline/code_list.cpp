// The lines of the designer's F7 list of printer control codes.
#include "lib/prtline/code_list.h"

#include "lib/prtline/code_file.h"
#include "lib/screen/files.h"

namespace prtline {
namespace {

constexpr std::size_t kDescriptionWidth = 34;
constexpr std::size_t kCodeWidth = 30;

std::string field(const std::string& text, std::size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

// "Alt - 1", "Alt - 0", "Alt -F1", "Alt-F10": the key that places marker i.
std::string keyName(int i) {
  // Every branch gives seven characters, so the columns line up; F10 gives up the blank before its
  // F for the second digit.
  if (i <= 9) return "Alt - " + std::to_string(i);
  if (i == 10) return "Alt - 0";
  if (i <= 19) return "Alt -F" + std::to_string(i - 10);
  return "Alt-F10";
}

}  // namespace

std::string codeListLine(int i, const std::string& description, const std::string& code) {
  const char marker = static_cast<char>(146 + i);
  return keyName(i) + " (" + marker + ") " + field(description, kDescriptionWidth) + "  " +
         field(code, kCodeWidth);
}

std::optional<std::vector<std::string>> codeListLines(const std::string& dosName) {
  // readCodeFile needs an existing file. A file that exists but holds no usable entry gives an
  // empty list, not nullopt.
  if (screen::FEXISTS(dosName) == 0) return std::nullopt;
  std::vector<std::string> lines;
  const std::vector<CodeEntry> entries = readCodeFile(dosName, Program::Designer);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Entries count from 0 but markers from 1, so entries[0] becomes "Alt - 1" with marker 147.
    lines.push_back(codeListLine(static_cast<int>(i) + 1, entries[i].description, entries[i].code));
  }
  return lines;
}

}  // namespace prtline
