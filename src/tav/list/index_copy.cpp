// The re-creation's copy of the index: the sound index copied, a damaged one started afresh.
#include "tav/list/index_copy.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "lib/screen/files.h"
#include "platform/dos_file.h"
#include "tav/list/list_host.h"
#include "tav/newbpt/block_file.h"
#include "tav/newbpt/index_check.h"

namespace tav {

namespace {

// A file longer than this holds more nodes than 16-bit node numbers can name.
constexpr std::uint64_t kLongestIndex =
    static_cast<std::uint64_t>(0x7FFF + 1) * static_cast<std::uint64_t>(newbpt::kRecordSize);

// Whether the index file (closed) passes the integrity check. Read whole, never written.
bool indexSound(const std::string& dosName) {
  std::unique_ptr<platform::DosFile> file =
      platform::DosFile::open(dosName, platform::DosFile::Mode::Input);
  if (!file) return false;
  const std::uint64_t length = file->length();
  if (length == 0 || length > kLongestIndex) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  file->readAt(0, bytes);
  file->close();
  newbpt::MemoryBlockFile memory(bytes);
  const newbpt::IndexCheck check = newbpt::checkIndex(memory);
  return check.isIndex && check.problems.empty();
}

}  // namespace

void emptyIndexFile(const std::string& dosName) { writeFreshListFile(dosName, ""); }

void startIndexCopy(const std::string& indexDosName, const std::string& besideDosName) {
  // Made fresh either way (list_host.h): a link planted at the copy's name is removed.
  if (screen::FEXISTS(indexDosName) != 0 && indexSound(indexDosName)) {
    const std::vector<std::uint8_t> b = readListFile(indexDosName);
    writeFreshListFile(besideDosName, std::string(b.begin(), b.end()));
  } else {
    emptyIndexFile(besideDosName);
  }
}

}  // namespace tav
