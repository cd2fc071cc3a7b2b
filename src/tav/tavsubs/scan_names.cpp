// SCANNAMES: the walk over one index that collects the names of a range (printing) or of a
// search phrase (searching), in index order. The index does all the sorting; this only keeps
// the record numbers of the keys that qualify.
#include <algorithm>

#include "lib/screen/number_text.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "tav/name_record.h"
#include "tav/newbpt/engine.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

int indexOfLetter(const std::string& letter) {
  static constexpr std::string_view kLetters = "LCZK";
  const std::size_t at = letter.empty() ? std::string_view::npos : kLetters.find(letter[0]);
  return at == std::string_view::npos ? 1 : static_cast<int>(at) + 1;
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

  // Whether the scan goes on after this entry (a range ends once it has been passed).
  auto take = [&](int locate, int record, const std::string& key) {
    if (locate == 0 || record <= 6 || record > nameCount + 6) return true;
    const std::string text = indexKeyText(key);
    if (search) {
      if (text.find(from) != std::string::npos) work.push_back(record);
    } else if (text.compare(0, from.size(), from) >= 0 &&
               text.compare(0, through.size(), through) <= 0) {
      work.push_back(record);
    } else if (!work.empty()) {
      return false;
    }
    return true;
  };

  // "F" gives the start entry (record 0), which never qualifies.
  std::string operation = "F";
  int locate = 0, status = 0, record = 0;
  std::string key, ikey, nkey;
  index.IDXCALL(indexFile, operation, locate, status, key, record, ikey, nkey);
  bool more = status != newbpt::status::kDamaged && take(locate, record, key);
  while (more) {
    operation = "N";
    index.IDXCALL(indexFile, operation, locate, status, key, record, ikey, nkey);
    if (status == newbpt::status::kDamaged) break;
    more = take(locate, record, key);
    ++scanned;
    if (search && locate != 0) {
      int row = 8, col = 2, a = attr;
      SAYAT(row, col, a,
            screen::numberText(scanned, screen::Precision::Single) + " Scanned \xC4");
    }
    more = more && locate != 0 && static_cast<int>(work.size()) + 1 <= nameCount;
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
