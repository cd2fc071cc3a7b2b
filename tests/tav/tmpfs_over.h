// A small tmpfs mounted over a test's folder for the length of a test, to show what a full or
// read-only disk does to a list. Mounting needs root; why() says why there is none.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tavtest {

class TmpfsOver {
 public:
  TmpfsOver(std::filesystem::path at, const std::string& size)
      : at_(std::move(at)), options_("size=" + size) {
    if (::geteuid() != 0) {
      why_ = "mounting a small file system needs root";
    } else if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, options_.c_str()) != 0) {
      why_ = "tmpfs could not be mounted here";
    }
  }
  ~TmpfsOver() {
    if (mounted()) ::umount2(at_.c_str(), MNT_DETACH);
  }
  TmpfsOver(const TmpfsOver&) = delete;
  TmpfsOver& operator=(const TmpfsOver&) = delete;

  bool mounted() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  bool remountReadOnly() {
    return ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0;
  }

 private:
  std::filesystem::path at_;
  std::string options_;
  std::string why_;
};

}  // namespace tavtest
