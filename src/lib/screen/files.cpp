// FEXISTS, DIRCOUNT, DIRLIST, SORTSTR, CURDRIVE and CURDIR over the machine's DOS drives.
#include "lib/screen/files.h"

#include <algorithm>

#include "platform/machine.h"

namespace screen {

namespace {

using platform::dosattr::kDirectory;
using platform::dosattr::kHidden;
using platform::dosattr::kSystem;
using platform::dosattr::kVolume;

constexpr std::size_t kListedName = 12;  // "NAME.EXT" padded to 12

// The entries matching a name or pattern the programs could pass: nothing for an empty one
// or one longer than a DOS path can be.
std::vector<platform::DirEntry> findEntries(const std::string& pattern, std::uint8_t attrMask) {
  if (pattern.empty() || pattern.size() > kMaxDosPath) return {};
  return platform::machine().files().find(pattern, attrMask);
}

// The ordinary files of a pattern: no hidden, system, directory or volume entries.
std::vector<platform::DirEntry> ordinaryFiles(const std::string& pattern) {
  std::vector<platform::DirEntry> found = findEntries(pattern, 0);
  std::erase_if(found, [](const platform::DirEntry& e) {
    return (e.attr & (kHidden | kSystem | kDirectory | kVolume)) != 0;
  });
  return found;
}

bool byteLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

}  // namespace

int FEXISTS(const std::string& name) {
  using namespace platform::dosattr;
  const auto found = findEntries(name, kReadOnly | kHidden | kSystem | kArchive);
  const bool any = std::any_of(found.begin(), found.end(), [](const platform::DirEntry& e) {
    return (e.attr & (kDirectory | kVolume)) == 0;
  });
  return any ? -1 : 0;
}

void DIRCOUNT(const std::string& pattern, int& count) {
  count = static_cast<int>(std::min<std::size_t>(ordinaryFiles(pattern).size(), 32767));
}

void DIRLIST(std::vector<std::string>& names) {
  if (names.empty()) names.resize(1);
  const std::vector<platform::DirEntry> found = ordinaryFiles(names[0]);
  if (names.size() < found.size() + 2) names.resize(found.size() + 2);
  for (std::size_t k = 0; k < found.size(); ++k) {
    std::string name = found[k].name.substr(0, kListedName);
    name.resize(kListedName, ' ');
    names[k + 1] = std::move(name);
  }
  std::string& end = names[found.size() + 1];
  if (end.empty()) {
    end.assign(1, '\0');
  } else {
    end[0] = '\0';
  }
}

void SORTSTR(std::span<std::string> fromFirst, int last) {
  if (last < 1 || fromFirst.empty()) return;
  const auto n = std::min(static_cast<std::size_t>(last), fromFirst.size() - 1);
  if (n < 1) return;
  // Gaps n/2, n/4, ... 1 (two elements: one pass of gap 1); each an insertion sort.
  for (std::size_t gap = std::max<std::size_t>(n / 2, 1);;
       gap = std::max<std::size_t>(gap / 2, 1)) {
    for (std::size_t i = gap; i <= n; ++i) {
      for (std::size_t j = i; j >= gap && byteLess(fromFirst[j], fromFirst[j - gap]); j -= gap) {
        std::swap(fromFirst[j], fromFirst[j - gap]);
      }
    }
    if (gap == 1) break;
  }
}

int CURDRIVE() { return static_cast<unsigned char>(platform::machine().files().currentDrive()); }

std::string CURDIR(const std::string& drive) {
  return platform::machine().files().currentDir(drive.empty() ? '\0' : drive[0]);
}

}  // namespace screen
