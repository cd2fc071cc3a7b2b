// DOS drives, paths and directory search on the Linux file system.
//
// The programs speak DOS paths ("C:\FORMS\INVOICE.ZRK", "Contacts.Dat", "*.ZRK"). Drive C is
// the host root "/"; other drives come from ZOR_DRIVE_<letter> (a drive without one is "not
// ready"). "\" and "/" both separate. Each path component matches a host name that equals it
// ignoring case, so DOS names stay case-blind; a component that matches nothing keeps the
// spelling the program gave (new files are created with that name). Each drive has its own
// current directory; the current drive starts as the drive whose host directory holds the
// process's working directory (C when no other drive does).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

// DOS file attributes as find-first reports them.
namespace dosattr {
constexpr std::uint8_t kReadOnly = 0x01;
constexpr std::uint8_t kHidden = 0x02;
constexpr std::uint8_t kSystem = 0x04;
constexpr std::uint8_t kVolume = 0x08;
constexpr std::uint8_t kDirectory = 0x10;
constexpr std::uint8_t kArchive = 0x20;
}  // namespace dosattr

struct DirEntry {
  std::string name;    // the host name (a DOS 8.3 name in the host's spelling)
  std::uint8_t attr;   // dosattr bits: hidden = dot file, read-only = not writable, directory
  std::uint64_t size;
};

class DosFileSystem {
 public:
  // Drive letters (upper case) to host directories. C is "/" unless the map says otherwise.
  using DriveMap = std::map<char, std::string>;

  DosFileSystem();  // drives from the environment (ZOR_DRIVE_<L>), state from the host cwd
  explicit DosFileSystem(DriveMap drives);

  // The host path of a DOS path, or a DOS error number (76 path not found, 64 bad file name,
  // 71 disk not ready). Relative paths start at the drive's current directory.
  int resolve(const std::string& dosPath, std::string& hostPath) const;

  // Find-first/next: the entries matching a pattern (wildcards "*" and "?" in the last
  // component, DOS 8.3 matching, case-blind), in directory order. Entries with hidden,
  // system or directory bits are returned only when attrMask holds those bits, as DOS does.
  // Host names that are no DOS 8.3 name are not listed: the programs could not open them.
  // An invalid pattern or a missing drive finds nothing.
  std::vector<DirEntry> find(const std::string& pattern, std::uint8_t attrMask) const;

  char currentDrive() const { return currentDrive_; }   // 'A'..'Z'
  // "\" followed by the drive's current directory without leading or trailing "\"
  // (the root is "\"); upper or lower case drive letter; 0 means the current drive.
  std::string currentDir(char drive) const;
  bool driveReady(char drive) const;
  int changeDrive(char drive);                  // 0 or 71 disk not ready
  int changeDir(const std::string& dosPath);    // 0 or 76 path not found

 private:
  DriveMap drives_;
  std::map<char, std::string> currentDirs_;  // per drive, DOS form without leading "\"
  char currentDrive_ = 'C';
};

}  // namespace platform
