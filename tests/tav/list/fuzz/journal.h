// The journal's decoder and replay from bytes, shared by the libFuzzer target and the normal
// run: the input is the file a stopped program left beside the list. A save the decoder takes
// encodes back to the same bytes (a replacement, whose other bytes mean nothing, to one); the input is also tried with its checksum made right, so
// that the fields behind it are reached; and whatever the file holds, the start-up's replay of
// it on a sound list leaves a list the check can read (a record the journal brings may hold
// what the check reports: the journal's checksum vouches for the bytes, not their sense) and
// no journal. Kept to the decoder's one function
// and the start-up's one repair, so that it follows them when the journal's module changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless.h"
#include "support/temp_dir.h"
#include "tav/list/list_check.h"
#include "tav/list/list_file.h"
#include "tav/list/list_journal.h"
#include "tav/list/list_repair.h"

namespace tav::fuzz {

// The bytes with the last four made the FNV-1a checksum of the rest, as the writer makes them.
inline std::vector<std::uint8_t> withChecksum(std::vector<std::uint8_t> b) {
  if (b.size() < 4) return b;
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i + 4 < b.size(); ++i) h = (h ^ b[i]) * 16777619u;
  for (std::size_t i = 0; i < 4; ++i) b[b.size() - 4 + i] = static_cast<std::uint8_t>(h >> (8 * i));
  return b;
}

// A journal of this format encodes back to its own bytes; one of the first format (read for
// the programs before it) to a journal that decodes to the same change.
inline bool decodesFaithfully(const std::vector<std::uint8_t>& b) {
  const std::optional<Journal> journal = decodeJournal(b);
  if (!journal) return true;
  const std::vector<std::uint8_t> encoded = encodeJournal(*journal);
  if (b.size() >= 7 && std::string(b.begin(), b.begin() + 7) == "ZORJNL2") return encoded == b;
  const std::optional<Journal> again = decodeJournal(encoded);
  return again && again->kind == journal->kind && again->records.size() == journal->records.size();
}

// A new list, the journal beside it, then the start-up's repairs and the check.
inline bool replayLeavesAReadableList(const std::vector<std::uint8_t>& journal) {
  static const testsupport::TempDir dir;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    std::filesystem::remove(e.path(), ignored);
  }
  const testsupport::ScopedCwd cwd(dir.path());
  testsupport::HeadlessMachine hm;
  bool ok = true;
  const bool ended = hm.run([&] {
    ListSettings list = newListSettings("Contacts");
    {
      ListFile data;
      data.open(list);
      rebuildIndexFromData(data, "Contacts");
    }
    dir.write(journalFileName("Contacts"), std::string(journal.begin(), journal.end()));
    // The start-up's two repairs in its order: a replacement's journal first, then a change's.
    finishCutOffImport("Contacts");
    ListFile data;
    data.open(list);
    finishCutOffChange(data, list);
  });
  std::ostringstream report;
  ok = ended && !dir.has(journalFileName("Contacts")) && checkList("Contacts", report) <= 1;
  return ok;
}

inline bool exerciseJournal(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const std::vector<std::uint8_t> summed = withChecksum(bytes);
  if (!decodesFaithfully(bytes) || !decodesFaithfully(summed)) return false;
  return replayLeavesAReadableList(summed);
}

}  // namespace tav::fuzz
