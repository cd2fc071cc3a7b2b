// Re-reading a list that another program may be saving: read, look again, read again.
#include "tav/list/list_reread.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>

#include "tav/list/list_file.h"
#include "tav/list/list_host.h"
#include "tav/list/list_replace.h"
#include "tav/newbpt/engine.h"

namespace tav {

namespace {

// The index as it is on disk now, whole, compared with what the reading took.
bool indexStill(const std::string& indexDosName, const std::vector<std::uint8_t>& bytes) {
  std::string host, now, why;
  if (hostPathOf(newbpt::prepareIndexName(indexDosName), host) != 0) return bytes.empty();
  if (!readHostFile(host, now, why, kLongestListFile)) return bytes.empty();
  return std::equal(now.begin(), now.end(), bytes.begin(), bytes.end(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

void pause(int attempt) {
  // A save takes a few fsyncs: a short wait, longer as readings keep meeting saves.
  const timespec wait{0, 100'000L * std::min(attempt, 20)};
  ::nanosleep(&wait, nullptr);
}

}  // namespace

ListStamp listStamp(const std::string& listName, const std::string& indexDosName) {
  ListStamp s;
  std::string journal;
  struct stat st {};
  s.journal = journalPathOf(listName, journal) && ::lstat(journal.c_str(), &st) == 0;
  s.data = platform::fileStamp(ListFile::dataFileName(listName));
  s.index = platform::fileStamp(newbpt::prepareIndexName(indexDosName));
  return s;
}

int rereadWhileSteady(const std::string& listName, const std::string& indexDosName,
                      const std::vector<std::uint8_t>& indexBytes,
                      const std::function<void()>& read) {
  for (int attempt = 1;; ++attempt) {
    const ListStamp before = listStamp(listName, indexDosName);
    read();
    const ListStamp after = listStamp(listName, indexDosName);
    if (!before.journal && before == after && indexStill(indexDosName, indexBytes)) {
      return attempt;
    }
    if (attempt == kRereadAttempts) return attempt;
    pause(attempt);
  }
}

}  // namespace tav
