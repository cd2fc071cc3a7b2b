// DOS name resolution with the drive settings, over a small generated tree. The input is
// lines: "=L dir" sets ZOR_DRIVE_L to that directory of the tree (drive C is the tree's "c"
// unless a line sets it); every other line is an operation and its DOS text:
//   r resolve   f find (the byte after f is the attribute mask)   c change directory
//   d change drive   p current directory   o open for input   n the name rules
// True when every rule held: resolved paths and the working directory stay inside the
// drives, a search lists only 8.3 names its pattern matches, an exact name finds at most
// the one file resolve names, names go to the host and back unchanged, and an 8.3 name
// matches itself and "*.*". Shared by the deterministic fuzz test and the libFuzzer entry.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/input_lines.h"
#include "fuzz/scoped_env.h"
#include "platform/dos_file.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace platform::fuzz {

// The tree: drive roots c, d and e, mixed-case twins, long, hidden, non-ASCII and
// undecodable names, a read-only file, nested directories.
inline const testsupport::TempDir& dosTree() {
  static const testsupport::TempDir tree;
  static const bool made = [] {
    const testsupport::TempDir& t = tree;
    for (const char* f : {"c/FORMS/INVOICE.ZRK", "c/forms/letter.zrk", "c/Contacts.Dat",
                          "c/CONTACTS.IDX", "c/Long Name File.txt", "c/.hidden",
                          "c/\xC3\x89T\xC3\x89.TXT", "c/bad\xFF.txt", "c/sub/deeper/x.dat",
                          "c/sub/ZRK.CFG", "d/A.B", "d/dir.ext/in.txt", "d/README", "e/.keep"}) {
      t.write(f, "x");
    }
    const auto ro = t.write("c/READONLY.TXT", "r");
    std::filesystem::permissions(ro, std::filesystem::perms::owner_read);
    return true;
  }();
  (void)made;
  return tree;
}

inline bool underRoot(const std::string& path, const std::string& root) {
  if (path.compare(0, root.size(), root) != 0) return false;
  if (path.size() > root.size() && path[root.size()] != '/') return false;
  const std::string rest = path.substr(root.size()) + "/";
  return rest.find("/./") == std::string::npos && rest.find("/../") == std::string::npos &&
         rest.find("//") == std::string::npos;
}

inline bool nameRulesHold(const std::string& text) {
  namespace dn = dosnames;
  bool printable = true;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) printable = false;
  }
  if (printable && dn::toDos(dn::toHost(text)) != text) return false;
  if (dn::is83(text)) {
    const auto self = dn::parsePattern(text);
    const auto all = dn::parsePattern("*.*");
    if (!self || !all || !dn::matches(*self, text) || !dn::matches(*all, text)) return false;
  }
  return true;
}

inline bool exerciseDosNames(const std::uint8_t* data, std::size_t size) {
  const testsupport::TempDir& tree = dosTree();
  static const std::string root = std::filesystem::canonical(tree.path()).string();
  const testsupport::ScopedCwd cwd(root + "/c");
  fuzzsupport::ScopedEnvironment env;
  for (char letter = 'A'; letter <= 'Z'; ++letter) env.unset(std::string("ZOR_DRIVE_") + letter);
  const std::vector<std::string> lines = fuzzsupport::inputLines(data, size);
  std::size_t first = 0;
  bool driveC = false;
  for (; first < lines.size() && lines[first].size() >= 2 && lines[first][0] == '='; ++first) {
    const std::string& l = lines[first];
    const char letter = l[1];
    const std::string dir = l.size() > 3 ? l.substr(3) : "";
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) ||
        dir.find("..") != std::string::npos || dir.find('\0') != std::string::npos) {
      continue;
    }
    const std::string name = std::string("ZOR_DRIVE_") + letter;
    env.set(name, root + "/" + dir);
    if (letter == 'C') driveC = true;
  }
  if (!driveC) {
    env.set("ZOR_DRIVE_C", root + "/c");
  }
  bool ok = true;
  {
    const testsupport::HeadlessMachine machine;  // for the error trap of an open file
    DosFileSystem fs;
    auto insideDrives = [&] {
      std::error_code ec;
      return underRoot(std::filesystem::current_path(ec).string(), root);
    };
    for (std::size_t i = first; i < lines.size() && ok; ++i) {
      const std::string& l = lines[i];
      if (l.empty()) continue;
      const std::string arg = l.substr(1);
      std::string host;
      switch (l[0]) {
        case 'r':
          if (fs.resolve(arg, host) == 0) {
            std::string again;
            ok = underRoot(host, root) && fs.resolve(arg, again) == 0 && again == host;
          }
          break;
        case 'f': {
          const std::uint8_t mask = arg.empty() ? 0 : static_cast<std::uint8_t>(arg[0]);
          const std::string pattern = arg.empty() ? "" : arg.substr(1);
          const std::vector<DirEntry> found = fs.find(pattern, mask);
          const std::size_t cut = pattern.find_last_of("\\/:");
          const std::string last = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
          if (!dosnames::hasWildcards(last) && found.size() > 1) ok = false;
          for (const DirEntry& e : found) {
            if (e.name == "." || e.name == "..") continue;
            if (dosnames::hasWildcards(last) &&
                !dosnames::is83(e.name[0] == '.' ? e.name.substr(1) : e.name)) {
              ok = false;
            }
          }
          if (!dosnames::hasWildcards(last) && found.size() == 1) {
            ok = fs.resolve(pattern, host) == 0 && std::filesystem::exists(host);
          }
          break;
        }
        case 'c': (void)fs.changeDir(arg); break;
        case 'd': (void)fs.changeDrive(arg.empty() ? 'C' : arg[0]); break;
        case 'p': ok = fs.currentDir(arg.empty() ? 0 : arg[0]).rfind('\\', 0) == 0; break;
        case 'o':
          if (fs.resolve(arg, host) == 0) {
            std::unique_ptr<DosFile> file;
            if (DosFile::openHost(host, DosFile::Mode::Input, file) == 0) (void)file->length();
          }
          break;
        case 'n': ok = nameRulesHold(arg); break;
        default: break;
      }
      if (!insideDrives()) ok = false;
    }
  }
  return ok;
}

}  // namespace platform::fuzz
