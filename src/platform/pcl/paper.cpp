// Choosing the paper from the setting, /etc/papersize and the locale.
#include "platform/pcl/paper.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace pcl {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The paper of the first line of /etc/papersize that is neither empty nor a comment.
const Paper* paperOfFile(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    if (!line.empty() && line.front() != '#') return paperNamed(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return nullptr;
}

int localePaperHeight() {
  const char* name = std::getenv("LC_ALL");
  if (name == nullptr || *name == '\0') name = std::getenv("LC_PAPER");
  if (name == nullptr || *name == '\0') name = std::getenv("LANG");
  if (name == nullptr || *name == '\0') return 0;
  // The C locale's paper is glibc's own default (A4), not a choice anybody made.
  const std::string_view n = name;
  if (n == "C" || n == "POSIX" || n.substr(0, 2) == "C.") return 0;
  const locale_t loc = newlocale(LC_PAPER_MASK, name, static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return 0;
  // glibc answers the paper height in millimetres as an int stored in the pointer.
  const char* raw = nl_langinfo_l(_NL_PAPER_HEIGHT, loc);
  const int mm = static_cast<int>(reinterpret_cast<std::intptr_t>(raw));
  freelocale(loc);
  return mm;
}

}  // namespace

const Paper* paperNamed(std::string_view name) {
  name = trimmed(name);
  for (const Paper* p : {&kLetter, &kA4, &kLegal}) {
    if (sameIgnoringCase(name, p->name)) return p;
  }
  return nullptr;
}

Paper choosePaper(std::string_view setting, std::string_view papersizeFile, int localeHeightMm) {
  if (const Paper* p = paperNamed(setting)) return *p;
  if (const Paper* p = paperOfFile(papersizeFile)) return *p;
  if (localeHeightMm == 297) return kA4;
  return kLetter;
}

Paper systemPaper() {
  const char* setting = std::getenv("ZOR_PAPER");
  std::ifstream in("/etc/papersize");
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return choosePaper(setting ? setting : "", file, localePaperHeight());
}

}  // namespace pcl
