// SCANNAMES: the walk over one index that collects the names of a range (printing) or of a
// search phrase (searching), in index order. The index does all the sorting; this only keeps
// the record numbers of the keys that qualify.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/text/ascii_case.h"

#include "lib/screen/number_text.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "tav/list/index_entries.h"
#include "tav/list/list_file.h"
#include "tav/list/name_record.h"
#include "tav/newbpt/engine.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

int indexOfLetter(const std::string& letter) {
  static constexpr std::string_view kLetters = "LCZK";
  const std::size_t at = letter.empty() ? std::string_view::npos : kLetters.find(letter[0]);
  return at == std::string_view::npos ? 1 : static_cast<int>(at) + 1;
}

// The counter line: the number as number text and " Scanned ─". Counts stay far below the
// seven digits beyond which number text turns to an exponent.
std::string scannedText(int scanned) {
  if (scanned >= 1000000) {
    return screen::numberText(scanned, screen::Precision::Single) + " Scanned \xC4";
  }
  char buf[32];
  buf[0] = ' ';
  const auto end = std::to_chars(buf + 1, buf + 16, scanned).ptr;
  static constexpr std::string_view kTail = " Scanned \xC4";
  std::copy(kTail.begin(), kTail.end(), end);
  return std::string(buf, static_cast<std::size_t>(end - buf) + kTail.size());
}

}  // namespace

void SCANNAMES(newbpt::Engine& index, std::string& indexFile, int /*ignored*/, int attr,
               const std::string& mode, const std::string& indexLetter, const std::string& from,
               const std::string& through, int nameCount, std::vector<int>& records, int& found) {
  found = 0;
  if (nameCount < 1) {
    NONAMES();
    return;
  }
  const bool search = mode == kSearchMode;
  index.AIN = indexOfLetter(indexLetter);
  int scanned = 0;
  std::vector<int> work;
  work.reserve(static_cast<std::size_t>(nameCount));

  // Whether the scan goes on after this entry (a range ends once it has been passed). text
  // is kept from entry to entry, so that a long key costs no allocation.
  std::string text;
  auto take = [&](int record, std::string_view key) {
    if (record < kFirstNameRecord || record > lastNameRecord(nameCount)) return true;
    // The key in capitals, without trailing blanks.
    text.assign(key);
    for (char& c : text) c = platform::upperAscii(c);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (search) {
      if (text.find(from) != std::string::npos) work.push_back(record);
    } else if (keyInRange(text, from, through)) {
      work.push_back(record);
    } else if (!work.empty()) {
      return false;
    }
    return true;
  };

  // "F" gives the start entry (record 0), which never qualifies; the entries after it come
  // straight from the leaves.
  std::string operation = "F";
  int locate = 0, status = 0, record = 0;
  std::string key, ikey, nkey;
  index.IDXCALL(indexFile, operation, locate, status, key, record, ikey, nkey);
  bool more = status != newbpt::status::kDamaged && (locate == 0 || take(record, key));
  std::string_view entry;
  while (more) {
    const bool got = index.nextEntry(entry, record);
    if (!got && index.damaged()) break;
    // Without the record bytes, as "N" gives the key.
    if (got && index.MULTKEY == 1 && entry.size() > 1) entry.remove_suffix(2);
    more = !got || take(record, entry);
    ++scanned;
    if (search && got) {
      int row = 8, col = 2, a = attr;
      SAYAT(row, col, a, scannedText(scanned));
    }
    more = more && got && static_cast<int>(work.size()) + 1 <= nameCount;
  }

  if (index.damaged()) {
    showIndexDamage(index);
    return;
  }
  found = static_cast<int>(work.size());
  if (found > 0) {
    records.assign(1, 0);
    records.insert(records.end(), work.begin(), work.end());
  }
}

}  // namespace tav
