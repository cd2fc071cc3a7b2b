// The power-cut model: durable bytes by file, durable names by folder, an image per change.
#include "platform/power_cut_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/write_faults.h"

namespace platform {

namespace {

// Keeps a shadow of one folder in two maps, names to file ids and file ids to bytes, which after
// construction change only when the disk-step hook reports a create or a sync. The hook reaches
// the model through this pointer. After a sync, onStep refreshes the map concerned and keepImage
// joins the two into an image.
PowerCutDisk* g_listening = nullptr;

bool readAllFrom(int fd, std::string& bytes) {
  bytes.clear();
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    // pread names its own offset, so the position of the descriptor handed in does not move.
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

// A descriptor opened for writing only cannot be read: the same file opened again to read.
bool bytesOfDescriptor(int fd, std::string& bytes) {
  // Opening the /proc link reaches the same file even after its name was changed or removed, and
  // gives a descriptor with a position of its own.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int reader = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
  if (reader < 0) return false;
  const bool ok = readAllFrom(reader, bytes);
  ::close(reader);
  return ok;
}

}  // namespace

PowerCutDisk::PowerCutDisk(const std::string& folder) : folder_(folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) folderId_ = {st.st_dev, st.st_ino};
  takeNames();
  for (const auto& [name, id] : durableNames_) {
    const int fd = ::open((folder_ + "/" + name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    readAllFrom(fd, durableBytes_[id]);
    ::close(fd);
  }
  // Kept before the hook is set, so the first image is the folder as it was before any step.
  keepImage();
  g_listening = this;
  setDiskStepHook([](DiskStep step, int fd, const char* path) {
    if (g_listening != nullptr) g_listening->onStep(static_cast<int>(step), fd, path);
  });
}

PowerCutDisk::~PowerCutDisk() {
  setDiskStepHook(nullptr);
  g_listening = nullptr;
}

void PowerCutDisk::onStep(int step, int fd, const char* path) {
  ++steps_;
  struct stat st {};
  switch (static_cast<DiskStep>(step)) {
    case DiskStep::Create:
      // A new file holds nothing durable, also where a removed file's number is used again.
      if (::fstat(fd, &st) == 0) durableBytes_[{st.st_dev, st.st_ino}].clear();
      return;
    case DiskStep::SyncFile:
      // Files outside the folder get an entry too, but an image takes in only ids that a durable
      // name leads to.
      if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytesOfDescriptor(fd, durableBytes_[{st.st_dev, st.st_ino}]);
      }
      keepImage();
      return;
    case DiskStep::SyncDirectory:
      // Compared by device and inode, so another spelling of the folder's path still matches.
      if (path != nullptr && ::stat(path, &st) == 0 &&
          FileId{st.st_dev, st.st_ino} == folderId_) {
        takeNames();
      }
      keepImage();
      return;
    default:
      return;  // nothing durable changes before a sync
  }
}

void PowerCutDisk::takeNames() {
  durableNames_.clear();
  DIR* d = ::opendir(folder_.c_str());
  if (d == nullptr) return;
  while (const dirent* e = ::readdir(d)) {
    struct stat st {};
    const std::string name = e->d_name;
    // lstat does not follow links, so symbolic links are left out, as are subfolders.
    if (::lstat((folder_ + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      durableNames_[name] = {st.st_dev, st.st_ino};
    }
  }
  ::closedir(d);
}

void PowerCutDisk::keepImage() {
  Image image;
  for (const auto& [name, id] : durableNames_) {
    // A name made durable before its file was ever synced shows as an empty file: create, write 5
    // bytes, sync the folder, and the image holds the name with no bytes.
    const auto bytes = durableBytes_.find(id);
    image[name] = bytes == durableBytes_.end() ? std::string() : bytes->second;
  }
  for (const Image& kept : images_) {
    if (kept == image) return;
  }
  images_.push_back(std::move(image));
}

void PowerCutDisk::restore(const std::string& folder, const Image& image) {
  // read has finished its listing before the first removal, so no directory is changed while it is
  // being walked.
  for (const auto& [name, bytes] : read(folder)) {
    std::filesystem::remove(std::filesystem::path(folder) / name);
  }
  for (const auto& [name, bytes] : image) {
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << bytes;
  }
}

PowerCutDisk::Image PowerCutDisk::read(const std::string& folder) {
  Image image;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    image[entry.path().filename().string()] = bytes.str();
  }
  return image;
}

}  // namespace platform
