// The bytes of a print job kept on disk until the job is sent whole: an unnamed temporary file
// (in TMPDIR, else /tmp), so a run of any length costs the same memory. An IPP job is sent
// when its run ends, and sent again after a failure, so every byte of it must be kept; holding
// them in memory made a run of 32,000 letters cost its PCL and its PDF in full.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class JobSpool {
 public:
  JobSpool() = default;
  ~JobSpool();
  JobSpool(const JobSpool&) = delete;
  JobSpool& operator=(const JobSpool&) = delete;

  // Adds bytes, all or none: 0 or the errno that stopped them (the spool as it was before).
  int append(std::string_view bytes);
  bool empty() const { return size_ == 0; }
  std::uint64_t size() const { return size_; }
  // Hands each kept byte to each in order, a chunk at a time, until it returns false: 0 or
  // the errno of a failed read.
  int forEachChunk(const std::function<bool(std::string_view)>& each) const;
  // The file, for a reader that takes a descriptor (read from offset 0); -1 when empty.
  int fd() const { return size_ == 0 ? -1 : fd_; }
  // Forgets every byte (the file is closed and gone).
  void clear();

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace platform
