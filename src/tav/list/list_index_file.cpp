// The index file with undo and read-only use.
#include "tav/list/list_index_file.h"

#include <algorithm>
#include <memory>

#include "platform/dos_file.h"
#include "tav/list/list_host.h"

namespace tav {

namespace {

// Gives the index engine a file that either writes to disk, keeping old bytes for an undo, or
// reads a snapshot and holds writes in memory. The opener, its files and the undo share one
// IndexWrites, which must outlive them. For an undo, beginUndo comes before the save's writes, and
// the engine is closed before undoIndexWrites. Records count from 1, so record 1 lies at offset 0.
std::uint64_t offsetOf(int number) {
  return static_cast<std::uint64_t>(number - 1) * newbpt::kRecordSize;
}

class ListIndexFile final : public newbpt::BlockFile {
 public:
  ListIndexFile(IndexWrites& w, std::unique_ptr<platform::DosFile> file)
      : w_(w), file_(std::move(file)) {}

  std::uint64_t length() const override {
    std::uint64_t n = w_.readOnly ? w_.snapshot.size() : file_ ? file_->length() : 0;
    if (w_.readOnly && !w_.overlay.empty()) {
      // The map is ordered, so its last key is the highest record written, and the offset of the
      // record after it is where that one ends. A snapshot of 3 records with record 5 in the
      // overlay counts as 5 records long.
      n = std::max(n, offsetOf(w_.overlay.rbegin()->first + 1));
    }
    return n;
  }

  void readRecord(int number, newbpt::Record& out) override {
    out.fill(0);
    if (number < 1) return;
    if (w_.readOnly) {
      // The overlay is asked first, so the engine reads back its own writes rather than the older
      // snapshot.
      const auto it = w_.overlay.find(number);
      if (it != w_.overlay.end()) {
        out = it->second;
        return;
      }
      // From the snapshot; what lies beyond its end reads as zeros.
      const std::uint64_t at = offsetOf(number);
      if (at >= w_.snapshot.size()) return;
      const std::size_t n = std::min<std::size_t>(out.size(), w_.snapshot.size() - at);
      std::copy_n(w_.snapshot.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin());
      return;
    }
    if (file_) file_->readAt(offsetOf(number), out);
  }

  void writeRecord(int number, const newbpt::Record& in) override {
    if (number < 1) return;
    if (w_.readOnly) {
      w_.overlay[number] = in;
      return;
    }
    // Only a record lying wholly within the old length is kept, and only at its first write, since
    // a later one would capture the save's own bytes. With an old length of 4 records, record 4 is
    // kept; record 5 is new and goes when the file is cut.
    if (w_.capturing && offsetOf(number + 1) <= w_.lengthBefore && !w_.before.count(number)) {
      newbpt::Record old;
      file_->readAt(offsetOf(number), old);
      w_.before[number] = old;
    }
    file_->writeAt(offsetOf(number), in);
  }

  void close() override {
    if (file_) file_->close();
    file_.reset();
  }

 private:
  IndexWrites& w_;
  std::unique_ptr<platform::DosFile> file_;
};

}  // namespace

newbpt::BlockOpener listIndexOpener(IndexWrites& w) {
  return [&w](const std::string& name) -> std::unique_ptr<newbpt::BlockFile> {
    if (!w.readOnly) {
      return std::make_unique<ListIndexFile>(
          w, platform::DosFile::open(name, platform::DosFile::Mode::Random));
    }
    w.overlay.clear();
    w.snapshot.clear();
    if (newbpt::dosFileExists(name)) {
      // No more than an index can hold: a longer file is damaged past that point anyway.
      const std::unique_ptr<platform::DosFile> file =
          platform::DosFile::open(name, platform::DosFile::Mode::Input);
      w.snapshot.resize(static_cast<std::size_t>(std::min<std::uint64_t>(file->length(), kLongestListFile)));
      file->readAt(0, w.snapshot);
    }
    // No DosFile is held in read-only use: reads, writes and length all work from w. A missing
    // index leaves the snapshot empty and the length 0.
    return std::make_unique<ListIndexFile>(w, nullptr);
  };
}

std::uint64_t indexFileLength(const std::string& dosName) {
  if (!newbpt::dosFileExists(dosName)) return 0;
  const std::unique_ptr<platform::DosFile> f =
      platform::DosFile::open(dosName, platform::DosFile::Mode::Input);
  return f ? f->length() : 0;
}

void undoIndexWrites(IndexWrites& w, const std::string& dosName) {
  {
    std::unique_ptr<platform::DosFile> f =
        platform::DosFile::open(dosName, platform::DosFile::Mode::Random);
    // These records all lie within the old length, so writing them back does not lengthen the
    // file. The block closes it before the cut by name below.
    for (const auto& [number, old] : w.before) f->writeAt(offsetOf(number), old);
    f->close();
  }
  truncateListFile(dosName, w.lengthBefore);
  // Comes last because it drops the old bytes, which are needed until the file is restored and
  // cut.
  w.endUndo();
}

}  // namespace tav
