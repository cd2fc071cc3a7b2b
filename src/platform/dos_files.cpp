// DOS drives and paths on the host (first cut: the current directory only).
#include "platform/dos_files.h"

#include <unistd.h>

namespace platform {

DosFileSystem::DosFileSystem() : DosFileSystem(DriveMap{}) {}

DosFileSystem::DosFileSystem(DriveMap drives) : drives_(std::move(drives)) {
  if (!drives_.count('C')) drives_['C'] = "/";
}

int DosFileSystem::resolve(const std::string& dosPath, std::string& hostPath) const {
  hostPath = dosPath;
  return 0;
}

std::vector<DirEntry> DosFileSystem::find(const std::string&, std::uint8_t) const { return {}; }

std::string DosFileSystem::currentDir(char) const { return "\\"; }
bool DosFileSystem::driveReady(char drive) const { return drives_.count(drive) != 0; }
int DosFileSystem::changeDrive(char drive) {
  currentDrive_ = drive;
  return 0;
}
int DosFileSystem::changeDir(const std::string&) { return 0; }

}  // namespace platform
