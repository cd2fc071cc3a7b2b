// The file picker over a generated directory tree. The input is lines: the pattern, the path
// the caller passes, the keys (one byte each: 0xF0-0xFB the cursor keys, Home, End, PgUp,
// PgDn, Del, Ins, F1 and F10, 0 nothing, every other byte its character), the mode and
// colour bytes, then the tree as "d path" (a directory) and "f path" (a file) lines, made in
// drive C's root. True when every rule held: the picker ends with both texts empty or with a
// directory ending in "\" and a file there that matches the pattern, puts the cursor back,
// and writes nothing above row 15. Shared by the deterministic fuzz test and the libFuzzer
// entry.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/input_lines.h"
#include "lib/direct/direct.h"
#include "lib/screen/files.h"
#include "platform/dos_names.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace direct::fuzz {

inline constexpr std::size_t kMaxEntries = 300;

inline std::string keyScript(const std::string& keys) {
  static const int kExtended[] = {72, 80, 75, 77, 71, 79, 73, 81, 83, 82, 59, 68};
  std::string script;
  for (const char ch : keys) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == 0) continue;
    if (b >= 0xF0 && b - 0xF0 < static_cast<int>(std::size(kExtended))) {
      script += " 0," + std::to_string(kExtended[b - 0xF0]);
    } else {
      script += " #" + std::to_string(b);
    }
  }
  return script;
}

// Makes the entries of the tree lines under root; components "", "." and ".." are skipped.
inline void makeTree(const std::filesystem::path& root, const std::vector<std::string>& lines) {
  std::size_t made = 0;
  for (const std::string& l : lines) {
    if (made >= kMaxEntries) break;
    if (l.size() < 3 || (l[0] != 'd' && l[0] != 'f') || l.find('\0') != std::string::npos) {
      continue;
    }
    std::filesystem::path p = root;
    std::size_t parts = 0;
    std::size_t start = 2;
    while (start <= l.size()) {
      const std::size_t slash = std::min(l.find('/', start), l.size());
      const std::string part = l.substr(start, std::min<std::size_t>(slash - start, 40));
      if (!part.empty() && part != "." && part != "..") {
        p /= part;
        ++parts;
      }
      start = slash + 1;
    }
    if (parts == 0) continue;
    std::error_code ec;
    std::filesystem::create_directories(l[0] == 'd' ? p : p.parent_path(), ec);
    if (l[0] == 'f' && !ec) {
      if (FILE* f = std::fopen(p.c_str(), "wb")) std::fclose(f);
    }
    ++made;
  }
}

inline bool exercisePickFile(const std::uint8_t* data, std::size_t size) {
  static const testsupport::TempDir dir;
  const std::filesystem::path root = dir.path() / "c";
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  std::filesystem::create_directories(root, ec);

  std::vector<std::string> lines = fuzzsupport::inputLines(data, size);
  lines.resize(std::max<std::size_t>(lines.size(), 4));
  const std::string givenPattern = lines[0];
  const std::string givenPath = lines[1];
  const int mode = lines[3].empty() ? 0 : static_cast<signed char>(lines[3][0]);
  const int colour = lines[3].size() < 2 ? 7 : static_cast<unsigned char>(lines[3][1]);
  makeTree(root, std::vector<std::string>(lines.begin() + 4, lines.end()));

  const testsupport::ScopedCwd cwd(root);
  testsupport::HeadlessMachine hm(keyScript(lines[2]), {}, {{'C', root.string()}});
  platform::Video& video = hm.video();
  video.cursor() = platform::Cursor{5, 9, false};
  const auto before = video.cells();
  std::string path = givenPath;
  std::string pattern = givenPattern;
  const bool ended = hm.run([&] { PICKFILE(mode, 22, colour, path, pattern); });
  const auto after = video.cells();
  const bool ok = std::equal(before.begin(), before.begin() + 14 * platform::kScreenCols,
                             after.begin());  // rows 1-14 untouched
  if (!ended) return ok;
  const platform::Cursor& c = video.cursor();
  if (c.row != 5 || c.col != 9 || !c.visible) return false;
  if (path.empty() || pattern.empty()) return ok && path.empty() && pattern.empty();
  if (path.back() != '\\' || screen::FEXISTS(path + pattern) != -1) return false;
  const auto p = platform::dosnames::parsePattern(givenPattern.empty() ? "*.*" : givenPattern);
  return ok && (!p || platform::dosnames::matches(*p, pattern));
}

}  // namespace direct::fuzz
