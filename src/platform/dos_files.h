// DOS drives, paths and directory search on the Linux file system.
//
// The programs speak DOS paths ("C:\FORMS\INVOICE.ZRK", "Contacts.Dat", "*.ZRK"). Drive C is
// the host root "/"; other drives come from ZOR_DRIVE_<letter> (a drive without one is "not
// ready"). "\" and "/" both separate. Each path component matches a host name that equals it
// ignoring case (the exact spelling first), so DOS names stay case-blind; a component that
// matches nothing keeps the spelling the program gave (new files are created with that name).
// Names are code page 437 on the DOS side and UTF-8 on the host.
//
// Each drive has its own current directory. The current drive starts as the drive whose host
// directory holds the process's working directory (the longest such directory; C when no
// drive holds it). The current drive's current directory is the process's working directory
// whenever that lies under the drive's host directory: changeDir() and changeDrive() move the
// working directory with it, so a host-relative name (the printer's LPT1.PRN) lands in the
// DOS current directory, and a test that changes the working directory after the machine is
// made still works there. resolve() always gives an absolute host path.
//
// A resolved path stays under its drive's host directory: ".." at a drive's root stays at the
// root, as on DOS, and no component can name a host path of its own. (Symbolic links inside a
// drive are followed as the host's user set them up.)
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
  // The given drives (letters in either case; C is "/" unless given), state from the host cwd.
  explicit DosFileSystem(DriveMap drives);

  // ZOR_DRIVE_A .. ZOR_DRIVE_Z (upper-case letter in the variable's name; empty values unset).
  static DriveMap drivesFromEnvironment();

  // The absolute host path of a DOS path, or a DOS error number: 64 bad file name (an empty
  // path, wildcards, control characters, a bad drive letter), 71 disk not ready (a drive that
  // is not mapped or whose host directory is missing), 76 path not found (a directory on the
  // way that does not exist). Relative paths start at the drive's current directory. The last
  // component need not exist; "X:" and a path ending in "\" name a directory.
  int resolve(const std::string& dosPath, std::string& hostPath) const;

  // Find-first/next: the entries matching a pattern (wildcards "*" and "?" in the last
  // component, DOS 8.3 matching, case-blind), in directory order. Entries with hidden,
  // system or directory bits are returned only when attrMask holds those bits, as DOS does.
  // Host names that are no DOS 8.3 name are not listed: the programs could not open them.
  // An invalid pattern or a missing drive finds nothing. "." and ".." come first (below a
  // drive's root) when directories are asked for. A last component without wildcards finds
  // the one entry resolve() would open, whatever its length, so an existence test agrees
  // with opening the file.
  std::vector<DirEntry> find(const std::string& pattern, std::uint8_t attrMask) const;

  char currentDrive() const { return currentDrive_; }   // 'A'..'Z'
  // "\" followed by the drive's current directory without leading or trailing "\"
  // (the root is "\"); upper or lower case drive letter; 0 means the current drive. The
  // directory names are spelled as on the host (not upper-cased): that is the spelling the
  // user knows. A host character without a code page 437 code shows as "?".
  std::string currentDir(char drive) const;
  bool driveReady(char drive) const;
  int changeDrive(char drive);                  // 0 or 71 disk not ready
  // The current directory of the path's drive (the current drive stays): 0, 76 path not
  // found, 64 bad file name or 71 disk not ready. On the current drive the process's
  // working directory follows.
  int changeDir(const std::string& dosPath);

 private:
  // Resolves the directories of a DOS path: drive, the host names of the directories below
  // the drive's root, and the last component as given ("" when the path names a directory).
  int locate(const std::string& dosPath, bool lastIsPattern, char& drive,
             std::vector<std::string>& dirs, std::string& last) const;
  void startAtWorkingDirectory();
  // A drive's current directory: host names below its root.
  std::vector<std::string> dirsOf(char drive) const;

  DriveMap drives_;  // letter to host directory, absolute, no trailing "/" except for "/"
  // Per drive, host names below the root; for the current drive only while the working
  // directory lies outside its host directory.
  std::map<char, std::vector<std::string>> currentDirs_;
  char currentDrive_ = 'C';
};

}  // namespace platform
