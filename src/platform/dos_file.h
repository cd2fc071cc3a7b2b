// An open DOS file: sequential text (input, output, append) or random access (records at
// byte offsets). Every failure goes through the machine's error trap, whose "continue" retries
// the failed operation from the byte where it stopped; so these calls return only when they
// succeeded. Only ordinary files open: a directory (or a pipe or device) is error 75.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

class DosFile {
 public:
  enum class Mode {
    Input,   // read, must exist
    Output,  // create or empty
    Append,  // create or add at the end
    Random,  // read and write at offsets; created when missing
  };

  // Opens a host path (already resolved). Returns a DOS error number or 0 (53 file not found
  // for input, 70 permission denied, 75 path/file access error for a directory ...).
  static int openHost(const std::string& hostPath, Mode mode, std::unique_ptr<DosFile>& file);
  // Resolves a DOS name through the machine's file system and opens it, through the trap.
  static std::unique_ptr<DosFile> open(const std::string& dosName, Mode mode);

  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  std::uint64_t length() const;

  // Random access. Bytes beyond the end of the file read as zeros.
  void readAt(std::uint64_t offset, std::span<std::uint8_t> bytes);
  void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);

  // For a random file rewritten in small pieces at a high rate (the index): maps up to limit
  // bytes, so that a write inside the file is a copy into the page cache rather than a system
  // call. The bytes reach the same page cache at the same moment, so a killed program loses
  // no more than with writeAt's system call; sync() and close() put them on disk as before.
  // A write that extends the file still goes through the system call (and the trap). Nothing
  // happens when the file cannot be mapped or has holes (a write into a hole could find the
  // disk full where no error can be reported).
  void mapForWriting(std::uint64_t limit);

  // Sequential text. readLine strips the CR LF (or a lone LF) and returns false at the end;
  // a final line without an end is still a line. A DOS end-of-file byte (26) ends the file.
  // write() is buffered; the buffer goes out when it is full, at sync() and at close().
  bool readLine(std::string& line);
  void write(const std::string& bytes);

  // Everything on disk: flush and fsync.
  void sync();
  // sync() and close; the destructor closes too, without reporting.
  void close();

 private:
  explicit DosFile(int fd, Mode mode) : fd_(fd), mode_(mode) {}
  void flushOut();
  void unmap();
  int fd_;
  Mode mode_;
  std::uint8_t* map_ = nullptr;  // mapForWriting's mapping
  std::uint64_t mapLimit_ = 0;
  std::uint64_t mappedFileSize_ = 0;  // the part of the mapping the file holds
  std::string inBuf_;
  std::size_t inPos_ = 0;
  bool inEof_ = false;
  std::string outBuf_;
};

}  // namespace platform
