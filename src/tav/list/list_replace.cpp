// The two-file replacement of a list and its recovery.
#include "tav/list/list_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/host_files.h"
#include "tav/list/list_file.h"
#include "tav/list/list_host.h"
#include "tav/newbpt/engine.h"

namespace tav {

namespace {

constexpr const char* kIntentTitle = "zor list replace 1";

class HostDisk final : public ReplaceDisk {
 public:
  int writeFile(const std::string& path, const std::string& bytes) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const int err = n < 0 ? errno : EIO;
        ::close(fd);
        return err;
      }
      done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
      const int err = errno;
      ::close(fd);
      return err;
    }
    return ::close(fd) == 0 ? 0 : errno;
  }
  int renameFile(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  int removeFile(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
  }
  int syncDirectory(const std::string& path) override {
    const std::string dir = platform::hostDirectoryOf(path);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int r = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return r;
  }
};

bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::uintmax_t sizeOf(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t n = std::filesystem::file_size(path, ec);
  return ec ? static_cast<std::uintmax_t>(-1) : n;
}

bool readIntent(const std::string& path, std::uintmax_t& dataSize, std::uintmax_t& indexSize) {
  std::ifstream in(path);
  std::string title;
  if (!std::getline(in, title) || title != kIntentTitle) return false;
  return static_cast<bool>(in >> dataSize >> indexSize);
}

std::string failure(const std::string& step, const std::string& path, int err) {
  return step + " " + path + ": " + std::strerror(err);
}

}  // namespace

bool listPaths(const std::string& listName, ListPaths& paths, std::string& why) {
  std::string name = listName.empty() ? std::string("Contacts") : listName;
  const std::string dataName = ListFile::dataFileName(name);
  const std::string indexName = newbpt::prepareIndexName(name);
  int err = hostPathOf(dataName, paths.data);
  if (err == 0) err = hostPathOf(indexName, paths.index);
  if (err != 0) {
    why = dataName + ": the name does not lead to a file (DOS error " + std::to_string(err) + ")";
    return false;
  }
  paths.newData = paths.data + ".new";
  paths.newIndex = paths.index + ".new";
  paths.intent = paths.data + ".replace";
  return true;
}

std::unique_ptr<ReplaceDisk> hostDisk() { return std::make_unique<HostDisk>(); }

int replaceList(const ListPaths& p, const std::string& dataBytes, const std::string& indexBytes,
                ReplaceDisk& disk, std::string& why) {
  const std::string intentTmp = p.intent + ".tmp";
  int err = disk.writeFile(p.newData, dataBytes);
  if (err == 0) err = disk.writeFile(p.newIndex, indexBytes);
  if (err == 0) {
    err = disk.writeFile(intentTmp, std::string(kIntentTitle) + "\n" +
                                        std::to_string(dataBytes.size()) + "\n" +
                                        std::to_string(indexBytes.size()) + "\n");
  }
  if (err == 0) err = disk.renameFile(intentTmp, p.intent);
  if (err != 0) {
    why = failure("writing beside", p.data, err);
    disk.removeFile(intentTmp);
    disk.removeFile(p.newData);
    disk.removeFile(p.newIndex);
    return err;
  }
  // From here the new list counts: what fails now is finished by the next finishReplace.
  if ((err = disk.syncDirectory(p.intent)) != 0 ||
      (err = disk.renameFile(p.newData, p.data)) != 0 ||
      (err = disk.renameFile(p.newIndex, p.index)) != 0 ||
      (err = disk.syncDirectory(p.data)) != 0 || (err = disk.removeFile(p.intent)) != 0 ||
      (err = disk.syncDirectory(p.intent)) != 0) {
    why = failure("replacing", p.data, err) + " (finished when the list is next used)";
    return err;
  }
  return 0;
}

bool finishReplace(const ListPaths& p, ReplaceDisk& disk, std::string& message,
                   ReplaceFound* found) {
  ReplaceFound ignored = ReplaceFound::Nothing;
  ReplaceFound& outcome = found != nullptr ? *found : ignored;
  outcome = ReplaceFound::Nothing;
  message.clear();
  // Each way out says what was found and done, in the message and in the outcome.
  const auto ended = [&](ReplaceFound what, std::string text) {
    outcome = what;
    message = std::move(text);
    return what != ReplaceFound::Failed;
  };
  const std::string intentTmp = p.intent + ".tmp";
  if (!exists(p.intent)) {
    if (!exists(p.newData) && !exists(p.newIndex) && !exists(intentTmp)) return true;
    int err = disk.removeFile(intentTmp);
    if (err == 0) err = disk.removeFile(p.newData);
    if (err == 0) err = disk.removeFile(p.newIndex);
    if (err == 0) err = disk.syncDirectory(p.data);
    if (err != 0) {
      return ended(ReplaceFound::Failed,
                   failure("removing the unfinished new files beside", p.data, err));
    }
    return ended(ReplaceFound::Undone,
                 p.data + ": an interrupted replacement was undone; the list is as it was");
  }
  std::uintmax_t dataSize = 0, indexSize = 0;
  if (!readIntent(p.intent, dataSize, indexSize)) {
    return ended(ReplaceFound::Failed,
                 p.intent + ": not a replacement intent this program wrote; left alone");
  }
  // A new file still there must be whole (it was forced to disk before the intent was).
  if ((exists(p.newData) && sizeOf(p.newData) != dataSize) ||
      (exists(p.newIndex) && sizeOf(p.newIndex) != indexSize)) {
    return ended(ReplaceFound::Failed,
                 p.intent + ": the new files beside the list are not the size it names; "
                            "left alone");
  }
  int err = 0;
  if (exists(p.newData)) err = disk.renameFile(p.newData, p.data);
  if (err == 0 && exists(p.newIndex)) err = disk.renameFile(p.newIndex, p.index);
  if (err == 0) err = disk.syncDirectory(p.data);
  if (err == 0) err = disk.removeFile(p.intent);
  if (err == 0) err = disk.syncDirectory(p.intent);
  if (err != 0) {
    return ended(ReplaceFound::Failed,
                 failure("finishing the interrupted replacement of", p.data, err));
  }
  return ended(ReplaceFound::Finished,
               p.data + ": an interrupted replacement was finished; the list is the new one");
}

bool finishInterruptedReplace(const std::string& listName, std::string& message,
                              ReplaceFound* found) {
  if (found != nullptr) *found = ReplaceFound::Nothing;
  ListPaths paths;
  if (!listPaths(listName, paths, message)) return true;  // nothing of this name to put right
  return finishReplace(paths, *hostDisk(), message, found);
}

}  // namespace tav
