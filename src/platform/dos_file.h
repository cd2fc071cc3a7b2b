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
  int fd_;
  Mode mode_;
  std::string inBuf_;
  std::size_t inPos_ = 0;
  bool inEof_ = false;
  std::string outBuf_;
};

}  // namespace platform
