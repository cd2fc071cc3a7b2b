// Reading ZRK.CFG: a bounded line reader over the file and the comma-separated entry items.
#include "lib/prtline/code_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/dos_file.h"

namespace prtline {
namespace {

constexpr char kDosEndOfFile = 26;

// Lines of a text file, each cut to kMaxLine characters. Reads the file in blocks up to its
// length, so no line, however long, is held whole.
class LineReader {
 public:
  explicit LineReader(platform::DosFile& file) : file_(file), length_(file.length()) {}

  // The next line without its end; false at the end of the file.
  bool next(std::string& line) {
    line.clear();
    if (atEnd()) return false;
    for (;;) {
      if (!fill()) break;  // a last line without an end
      const char c = block_[pos_++];
      if (c == kDosEndOfFile) {
        ended_ = true;
        break;
      }
      if (c == '\n') break;
      if (line.size() < kMaxLine + 1) line += c;  // one more, for a CR before the LF
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    return true;
  }

  // No line is left: the file is used up or has reached its end-of-file byte.
  bool atEnd() {
    if (ended_ || !fill()) return true;
    if (block_[pos_] == kDosEndOfFile) ended_ = true;
    return ended_;
  }

 private:
  // A byte is waiting in the block; false at the end of the file.
  bool fill() {
    if (pos_ < size_) return true;
    if (ended_ || offset_ >= length_) return false;
    size_ = static_cast<std::size_t>(std::min<std::uint64_t>(block_.size(), length_ - offset_));
    file_.readAt(offset_,
                 std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(block_.data()), size_));
    offset_ += size_;
    pos_ = 0;
    return size_ > 0;
  }

  platform::DosFile& file_;
  std::uint64_t length_;
  std::uint64_t offset_ = 0;
  std::array<char, 4096> block_{};
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool ended_ = false;
};

// One item from position pos of line; pos ends after the comma that closed it (or at the
// line's end).
std::string nextItem(const std::string& line, std::size_t& pos) {
  while (pos < line.size() && line[pos] == ' ') ++pos;
  std::string item;
  if (pos < line.size() && line[pos] == '"') {
    const std::size_t close = line.find('"', pos + 1);
    const std::size_t end = close == std::string::npos ? line.size() : close;
    item = line.substr(pos + 1, end - pos - 1);
    pos = end;
    const std::size_t comma = line.find(',', pos);
    pos = comma == std::string::npos ? line.size() : comma + 1;
    return item;
  }
  const std::size_t comma = line.find(',', pos);
  const std::size_t end = comma == std::string::npos ? line.size() : comma;
  item = line.substr(pos, end - pos);
  pos = comma == std::string::npos ? line.size() : comma + 1;
  return item;
}

}  // namespace

CodeEntry parseEntryLine(const std::string& line) {
  std::size_t pos = 0;
  CodeEntry entry;
  entry.code = nextItem(line, pos);
  entry.description = nextItem(line, pos);
  return entry;
}

std::vector<CodeEntry> readCodeFile(const std::string& dosName, Program program) {
  std::vector<CodeEntry> entries;
  const std::unique_ptr<platform::DosFile> file =
      platform::DosFile::open(dosName, platform::DosFile::Mode::Input);
  LineReader reader(*file);
  std::string line;
  for (int i = 0; i < kHeaderLines && reader.next(line); ++i) {
    if (program == Program::List && line.empty()) break;
  }
  while (static_cast<int>(entries.size()) < kCodeCount && !reader.atEnd()) {
    reader.next(line);
    CodeEntry entry = parseEntryLine(line);
    if (entry.code.empty() || reader.atEnd()) break;
    entries.push_back(std::move(entry));
  }
  return entries;  // the file closes with its object
}

}  // namespace prtline
