// DOS drives and paths on the host: drive map, current directories, name resolution and the
// directory search.
#include "platform/dos_files.h"

#include "platform/text/ascii_case.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/dos_names.h"
#include "platform/error_trap.h"

namespace platform {

namespace {

namespace dn = dosnames;

char upperLetter(char c) { return upperAscii(c); }
bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isDirectory(const std::string& hostPath) {
  struct stat st {};
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string joinHost(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string joinHost(const std::string& root, const std::vector<std::string>& dirs) {
  std::string path = root;
  for (const std::string& d : dirs) path = joinHost(path, d);
  return path;
}

// "NAME." names NAME, as on DOS.
std::string withoutTrailingDots(const std::string& part) {
  if (part == "." || part == "..") return part;
  std::string name = part;
  while (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

// An absolute host directory without a trailing "/" (symbolic links resolved when it exists),
// or "" for an empty setting.
std::string normaliseRoot(const std::string& given) {
  if (given.empty()) return "";
  std::error_code ec;
  std::string path = std::filesystem::absolute(given, ec).lexically_normal().string();
  if (ec) path = given;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The host name in dir that a DOS name stands for: the exact spelling if it exists, else the
// first (by byte order, so the choice is stable) name equal to it ignoring case. wantDir asks
// for a directory. dirReadable reports whether dir could be listed at all.
std::optional<std::string> matchHostName(const std::string& dir, const std::string& dosName,
                                         bool wantDir, bool& dirReadable) {
  const std::string host = dn::toHost(dosName);
  struct stat st {};
  const std::string exact = joinHost(dir, host);
  if (wantDir ? (::stat(exact.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
              : ::lstat(exact.c_str(), &st) == 0) {
    dirReadable = true;
    return host;
  }
  DIR* d = ::opendir(dir.c_str());
  dirReadable = d != nullptr;
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || !dn::equalsNoCase(name, host)) continue;
    if (wantDir && !isDirectory(joinHost(dir, name))) continue;
    if (!best || name < *best) best = name;
  }
  ::closedir(d);
  return best;
}

// One step into a directory: ".", "..", or a name that must exist as a directory.
int enterDir(const std::string& root, std::vector<std::string>& dirs, const std::string& part) {
  if (part == ".") return 0;
  if (part == "..") {
    if (!dirs.empty()) dirs.pop_back();  // the root has no parent
    return 0;
  }
  bool readable = false;
  const auto match = matchHostName(joinHost(root, dirs), withoutTrailingDots(part), true, readable);
  if (!match) return doserr::kPathNotFound;
  dirs.push_back(*match);
  return 0;
}

// A directory entry as the search reports it, or nullopt for a host entry that is neither a
// file nor a directory (a device, a pipe, a dangling link): the programs could not use it.
std::optional<DirEntry> describe(const std::string& dir, const std::string& hostName,
                                 std::string dosName) {
  const std::string path = joinHost(dir, hostName);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  DirEntry e{std::move(dosName), 0, 0};
  if (S_ISDIR(st.st_mode)) {
    e.attr = dosattr::kDirectory;
  } else if (S_ISREG(st.st_mode)) {
    e.attr = dosattr::kArchive;
    e.size = static_cast<std::uint64_t>(st.st_size);
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) e.attr |= dosattr::kReadOnly;
  } else {
    return std::nullopt;
  }
  if (!hostName.empty() && hostName[0] == '.') e.attr |= dosattr::kHidden;
  return e;
}

// DOS shows hidden, system and directory entries only to a search that asks for them.
bool maskAllows(std::uint8_t attr, std::uint8_t mask) {
  constexpr std::uint8_t kSpecial = dosattr::kHidden | dosattr::kSystem | dosattr::kDirectory;
  return (attr & kSpecial & ~mask) == 0;
}

void scanDirectory(const std::string& dir, bool atRoot, const dn::Pattern& pattern,
                   std::uint8_t mask, std::vector<DirEntry>& out) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  if (!atRoot && (mask & dosattr::kDirectory) != 0) {
    for (const char* dots : {".", ".."}) {
      if (dn::matches(pattern, dots, "")) out.push_back(DirEntry{dots, dosattr::kDirectory, 0});
    }
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string host = e->d_name;
    if (host == "." || host == "..") continue;
    const auto dos = dn::toDos(host);
    if (!dos) continue;
    // A dot file is a hidden file; the name after the dot must be an 8.3 name.
    const std::string_view bare = (*dos)[0] == '.' ? std::string_view(*dos).substr(1)
                                                   : std::string_view(*dos);
    if (!dn::is83(bare) || !dn::matches(pattern, bare)) continue;
    auto entry = describe(dir, host, *dos);
    if (entry && maskAllows(entry->attr, mask)) out.push_back(std::move(*entry));
  }
  ::closedir(d);
}

// The host names below root of the process's working directory, when it lies under root.
std::optional<std::vector<std::string>> workingDirectoryUnder(const std::string& root) {
  std::error_code ec;
  const std::string cwd = std::filesystem::current_path(ec).string();
  if (ec || cwd.empty()) return std::nullopt;
  const bool holds = root == "/" || cwd == root ||
                     (cwd.size() > root.size() && cwd.compare(0, root.size(), root) == 0 &&
                      cwd[root.size()] == '/');
  if (!holds) return std::nullopt;
  std::vector<std::string> dirs;
  const std::string below = root == "/" ? cwd : cwd.substr(root.size());
  std::size_t pos = 0;
  while (pos < below.size()) {
    const std::size_t next = below.find('/', pos);
    const std::string part = below.substr(pos, next == std::string::npos ? next : next - pos);
    if (!part.empty()) dirs.push_back(part);
    if (next == std::string::npos) break;
    pos = next + 1;
  }
  return dirs;
}

}  // namespace

DosFileSystem::DriveMap DosFileSystem::drivesFromEnvironment() {
  DriveMap drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("ZOR_DRIVE_") + letter;
    if (const char* value = std::getenv(name.c_str()); value != nullptr && *value != '\0') {
      drives[letter] = value;
    }
  }
  return drives;
}

DosFileSystem::DosFileSystem() : DosFileSystem(drivesFromEnvironment()) {}

DosFileSystem::DosFileSystem(DriveMap drives) {
  for (const auto& [letter, dir] : drives) {
    const char l = upperLetter(letter);
    const std::string root = normaliseRoot(dir);
    if (isLetter(l) && !root.empty()) drives_[l] = root;
  }
  if (!drives_.count('C')) drives_['C'] = "/";
  startAtWorkingDirectory();
}

void DosFileSystem::startAtWorkingDirectory() {
  currentDrive_ = 'C';
  std::size_t bestLength = 0;
  bool found = false;
  for (const auto& [letter, root] : drives_) {
    if ((!found || root.size() > bestLength) && workingDirectoryUnder(root)) {
      found = true;
      bestLength = root.size();
      currentDrive_ = letter;
    }
  }
}

std::vector<std::string> DosFileSystem::dirsOf(char drive) const {
  if (drive == currentDrive_) {
    if (auto live = workingDirectoryUnder(drives_.at(drive))) return std::move(*live);
  }
  const auto it = currentDirs_.find(drive);
  return it == currentDirs_.end() ? std::vector<std::string>{} : it->second;
}

int DosFileSystem::locate(const std::string& dosPath, bool lastIsPattern, char& drive,
                          std::vector<std::string>& dirs, std::string& last) const {
  if (dosPath.empty()) return doserr::kBadFileName;
  drive = currentDrive_;
  std::size_t pos = 0;
  if (dosPath.size() >= 2 && dosPath[1] == ':') {
    drive = upperLetter(dosPath[0]);
    if (!isLetter(drive)) return doserr::kBadFileName;
    pos = 2;
  }
  const auto root = drives_.find(drive);
  if (root == drives_.end() || !isDirectory(root->second)) return doserr::kDiskNotReady;

  const bool absolute = pos < dosPath.size() && isSeparator(dosPath[pos]);
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = pos; i <= dosPath.size(); ++i) {
    if (i == dosPath.size() || isSeparator(dosPath[i])) {
      if (!part.empty()) parts.push_back(part);  // doubled separators count once
      part.clear();
    } else {
      part += dosPath[i];
    }
  }
  last.clear();
  if (!parts.empty() && !isSeparator(dosPath.back())) {
    last = parts.back();
    parts.pop_back();
  }
  // Bad names are reported before missing directories, whatever their place in the path.
  for (const std::string& p : parts) {
    if (!dn::isComponent(p)) return doserr::kBadFileName;
  }
  if (!last.empty() && !lastIsPattern && !dn::isComponent(last)) return doserr::kBadFileName;

  dirs.clear();
  if (!absolute) dirs = dirsOf(drive);
  for (const std::string& p : parts) {
    if (const int err = enterDir(root->second, dirs, p)) return err;
  }
  return 0;
}

int DosFileSystem::resolve(const std::string& dosPath, std::string& hostPath) const {
  char drive = 0;
  std::vector<std::string> dirs;
  std::string last;
  if (const int err = locate(dosPath, false, drive, dirs, last)) return err;
  const std::string& root = drives_.at(drive);
  if (last.empty() || last == "." || last == "..") {
    if (!last.empty()) enterDir(root, dirs, last);
    hostPath = joinHost(root, dirs);
    return 0;
  }
  const std::string dir = joinHost(root, dirs);
  const std::string name = withoutTrailingDots(last);
  bool readable = false;
  const auto match = matchHostName(dir, name, false, readable);
  // A directory that cannot be listed may still take a new file by the given name.
  if (!match && !readable && !isDirectory(dir)) return doserr::kPathNotFound;
  hostPath = joinHost(dir, match ? *match : dn::toHost(name));
  return 0;
}

std::vector<DirEntry> DosFileSystem::find(const std::string& pattern, std::uint8_t attrMask) const {
  std::vector<DirEntry> out;
  char drive = 0;
  std::vector<std::string> dirs;
  std::string last;
  if (locate(pattern, true, drive, dirs, last) != 0) return out;
  if (last.empty() || last == "." || last == "..") return out;
  const std::string dir = joinHost(drives_.at(drive), dirs);
  if (dn::hasWildcards(last)) {
    if (const auto p = dn::parsePattern(last)) scanDirectory(dir, dirs.empty(), *p, attrMask, out);
    return out;
  }
  if (!dn::isComponent(last)) return out;
  const std::string name = withoutTrailingDots(last);
  bool readable = false;
  const auto match = matchHostName(dir, name, false, readable);
  if (!match) return out;
  auto entry = describe(dir, *match, dn::toDos(*match).value_or(name));
  if (entry && maskAllows(entry->attr, attrMask)) out.push_back(std::move(*entry));
  return out;
}

std::string DosFileSystem::currentDir(char drive) const {
  const char d = drive == 0 ? currentDrive_ : upperLetter(drive);
  std::string out = "\\";
  if (!drives_.count(d)) return out;
  const std::vector<std::string> dirs = dirsOf(d);
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    if (i > 0) out += '\\';
    out += dn::toDosShown(dirs[i]);
  }
  return out;
}

bool DosFileSystem::driveReady(char drive) const {
  const auto it = drives_.find(upperLetter(drive));
  return it != drives_.end() && isDirectory(it->second);
}

int DosFileSystem::changeDrive(char drive) {
  if (!driveReady(drive)) return doserr::kDiskNotReady;
  const char d = upperLetter(drive);
  if (d == currentDrive_) return 0;
  // The working directory moves to the new drive's current directory (its root when that
  // is gone); the old drive keeps the directory it had.
  std::vector<std::string> leaving = dirsOf(currentDrive_);
  std::vector<std::string> dirs = dirsOf(d);
  const std::string& root = drives_.at(d);
  if (::chdir(joinHost(root, dirs).c_str()) != 0) {
    dirs.clear();
    if (::chdir(root.c_str()) != 0) return doserr::kDiskNotReady;
  }
  currentDirs_[currentDrive_] = std::move(leaving);
  currentDirs_[d] = std::move(dirs);
  currentDrive_ = d;
  return 0;
}

int DosFileSystem::changeDir(const std::string& dosPath) {
  char drive = 0;
  std::vector<std::string> dirs;
  std::string last;
  if (const int err = locate(dosPath, false, drive, dirs, last)) return err;
  const std::string& root = drives_.at(drive);
  if (!last.empty()) {
    if (const int err = enterDir(root, dirs, last)) return err;
  }
  if (drive == currentDrive_ && ::chdir(joinHost(root, dirs).c_str()) != 0) {
    return dosErrorFromErrno(errno, doserr::kPathNotFound);
  }
  currentDirs_[drive] = std::move(dirs);
  return 0;
}

}  // namespace platform
