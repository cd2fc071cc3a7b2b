// Record files over a DOS file and over memory.
#include "tav/newbpt/block_file.h"

#include <filesystem>

#include "platform/dos_file.h"
#include "platform/machine.h"

namespace newbpt {

namespace {

// Records count from 1, so record 1 lies at offset 0. The product is formed in 64 bits. A number
// below 1 would wrap to a huge offset, which is why the callers test for it first.
std::uint64_t offsetOf(int number) {
  return static_cast<std::uint64_t>(number - 1) * kRecordSize;
}

}  // namespace

bool dosFileExists(const std::string& dosName) {
  std::string host;
  if (platform::machine().files().resolve(dosName, host) != 0) return false;
  // With an error code the test returns false on a failure instead of throwing. A directory of
  // that name does not count as a file.
  std::error_code ec;
  return std::filesystem::is_regular_file(host, ec);
}

// A node is rewritten at almost every insert: the whole range node numbers can reach is
// mapped, so that rewriting one is a copy rather than a system call.
DosBlockFile::DosBlockFile(std::unique_ptr<platform::DosFile> file) : file_(std::move(file)) {
  if (file_) file_->mapForWriting(static_cast<std::uint64_t>(kMaxNode) * kRecordSize);
}
// Defined here, where DosFile is a complete type, as unique_ptr needs to delete it.
DosBlockFile::~DosBlockFile() = default;

std::unique_ptr<BlockFile> DosBlockFile::open(const std::string& dosName) {
  return std::make_unique<DosBlockFile>(
      platform::DosFile::open(dosName, platform::DosFile::Mode::Random));
}

// Without an open file the length is 0, reads give zeros and writes do nothing, so calls after
// close() are harmless.
std::uint64_t DosBlockFile::length() const { return file_ ? file_->length() : 0; }

void DosBlockFile::readRecord(int number, Record& out) {
  out.fill(0);
  if (file_ && number >= 1) file_->readAt(offsetOf(number), out);
}

void DosBlockFile::writeRecord(int number, const Record& in) {
  if (file_ && number >= 1) file_->writeAt(offsetOf(number), in);
}

void DosBlockFile::close() {
  if (file_) file_->close();
  file_.reset();
}

BlockOpener MemoryDisk::opener() {
  // The opener holds a pointer to this disk, which must outlive it. A name not seen before gets an
  // empty file.
  return [this](const std::string& name) -> std::unique_ptr<BlockFile> {
    return std::make_unique<MemoryBlockFile>(files_[name]);
  };
}

void MemoryBlockFile::readRecord(int number, Record& out) {
  out.fill(0);
  if (number < 1) return;
  const std::uint64_t at = offsetOf(number);
  if (at >= bytes_.size()) return;
  // A record the file ends inside gives the bytes there are, with zeros for the rest.
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), bytes_.size() - at));
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin());
}

void MemoryBlockFile::writeRecord(int number, const Record& in) {
  if (number < 1) return;
  const std::uint64_t at = offsetOf(number);
  // Writing past the end fills the gap with zeros: record 3 written to an empty file makes records
  // 1 and 2 all zero.
  if (bytes_.size() < at + in.size()) bytes_.resize(at + in.size(), 0);
  std::copy(in.begin(), in.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace newbpt
