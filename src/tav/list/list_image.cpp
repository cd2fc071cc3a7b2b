// The list in memory: loading, adding names as saving does, the order of an index, the bytes.
#include "tav/list/list_image.h"

#include <algorithm>
#include <functional>
#include <set>

#include "platform/text/ascii_case.h"
#include "tav/list/index_entries.h"
#include "tav/list/list_file.h"
#include "tav/list/name_save.h"

namespace tav {

namespace {
}  // namespace

// Holds a list as two byte images, the records in data_ and the index file in disk_, and changes
// them in step. load or create comes first; add and put then work out a record's old and new keys,
// move them in the index, and copy the record into data_ only when the index took them. All index
// calls share status_, and once it is nonzero add and put refuse until another load clears it.
// dataBytes and indexBytes give the finished files.
ListImage::ListImage() : index_(disk_.opener()) {
  index_.MULTKEY = 1;
  index_.setExists([this](const std::string& name) { return disk_.exists(name); });
}

// Binds the engine, the index name and status_ into one call shape, which the key helpers receive
// through bind_front.
int ListImage::call(const std::string& op, int ain, std::string& key, int& record) {
  return callIndex(index_, indexName_, op, ain, key, record, status_);
}

bool ListImage::load(const std::string& listName, std::vector<std::uint8_t> data,
                     std::vector<std::uint8_t> index, std::string& why) {
  list_ = ListSettings{};
  list_.LISTNAME = listName;
  data_ = std::move(data);
  NameRecord header = record(1);
  if (isOldFormat(header)) {
    why = "old format (Ver. 1.x); the list program does not open it";
    return false;
  }
  // The count also fixes the length kept below. 3,500 bytes give 8.75 - 6 = 2.75, so 3 names and a
  // fill to 3,600 bytes; 3,300 give 2.25, so 2 names, and the last 100 bytes are cut off.
  list_.NAMECOUNT = nameCountFromLength(data_.size());
  settingsFromHeader(header, list_);
  // Records are whole from here on: a short last record is filled out with blanks.
  data_.resize(static_cast<std::size_t>(lastNameRecord(list_.NAMECOUNT)) * kDataRecordSize, ' ');
  indexName_ = newbpt::prepareIndexName(listName);
  // Noted before the move below, which takes the bytes out of index.
  const bool fresh = index.empty();
  disk_.bytes(indexName_) = std::move(index);
  std::string key;
  int r = 0;
  call("O", 1, key, r);
  if (fresh) insertStartEntries(std::bind_front(&ListImage::call, this));
  if (index_.damaged()) {
    why = index_.damageMessage();
    return false;
  }
  // add and put refuse while this is nonzero, so what the opening calls or an earlier list left
  // must not carry over.
  status_ = 0;
  return true;
}

// Six records are 2,400 bytes, which load counts as 6 - 6 = 0 names; the empty index makes it
// insert the start entries.
void ListImage::create(const std::string& listName) {
  // Records 1-6 blank, then the header as the open writes it for a new list.
  std::vector<std::uint8_t> data(static_cast<std::size_t>(6) * kDataRecordSize, ' ');
  NameRecord header;
  header.fill(' ');
  putHeaderSettings(header, newListSettings(listName), false);
  std::copy(header.begin(), header.end(), data.begin());
  std::string why;
  load(listName, std::move(data), {}, why);
}

int ListImage::nodesUsed() {
  const auto& bytes = disk_.bytes(indexName_);
  return static_cast<int>(bytes.size() / newbpt::kRecordSize) - 1;
}

// Returns a copy, so changing it leaves the list alone. Record 7 starts at byte 2,400; bytes past
// the end of data_ stay zero.
NameRecord ListImage::record(int number) const {
  NameRecord r{};
  const std::size_t at = static_cast<std::size_t>(number - 1) * kDataRecordSize;
  for (std::size_t i = 0; i < r.size() && at + i < data_.size(); ++i) r[i] = data_[at + i];
  return r;
}

int ListImage::add(const NameFields& name) {
  if (status_ != 0) return 0;
  // SAVENAME: a deleted name's record first, else a new one at the end.
  const auto keyCall = std::bind_front(&ListImage::call, this);
  int number = reusableRecord(list_.NAMECOUNT, keyCall,
                              [this](int r, NameRecord& bytes) { bytes = record(r); });
  const bool existing = number > 0;
  if (!existing) {
    // With 32,760 names the new record is 32,767, the last allowed; with 32,761 the add is
    // refused. A reused record skips this test, as it needs no new number.
    if (list_.NAMECOUNT + 7 > kLastRecord) return 0;
    number = list_.NAMECOUNT + 7;
  }
  const NameRecord fresh = recordFromName(name);
  const IndexKeys newKeys = recordIndexKeys(fresh);
  // The old keys are read from data_, which still holds the old record because the new bytes are
  // copied in last.
  if (existing) deleteChangedKeys(recordIndexKeys(record(number)), newKeys, number, keyCall);
  insertKeys(newKeys, number, keyCall);
  // Leaving here keeps data_ and NAMECOUNT as they were, though the index may already have
  // changed; the nonzero status_ blocks further changes.
  if (status_ != 0) return 0;
  if (!existing) {
    ++list_.NAMECOUNT;
    data_.resize(data_.size() + kDataRecordSize);
  }
  std::copy(fresh.begin(), fresh.end(),
            data_.begin() + static_cast<std::ptrdiff_t>(number - 1) * kDataRecordSize);
  return number;
}

// The range ends at the last name, since put would take the number after it as a new record.
bool ListImage::replace(int number, const NameFields& name) {
  if (number < kFirstNameRecord || number > lastNameRecord(list_.NAMECOUNT)) return false;
  return put(number, recordFromName(name));
}

void ListImage::setMasks(const std::string& phoneMask, const std::string& mailMask) {
  list_.PHONEMASK = phoneMask;
  list_.MAILMASK = mailMask;
}

std::vector<int> ListImage::namesInOrder(int ain) {
  std::vector<int> order;
  std::set<int> seen;
  const int last = lastNameRecord(list_.NAMECOUNT);
  std::string key;
  int r = 0;
  int locate = call("F", ain, key, r);
  // Each entry once: the walk ends at the index's end (or damage) within its own bound.
  while (locate != 0) {
    // The range test comes first, so entries pointing outside the name records are passed over. A
    // repeated record fails at seen.insert.
    if (r >= kFirstNameRecord && r <= last && seen.insert(r).second &&
        !isDeletedName(record(r))) {
      order.push_back(r);
    }
    locate = call("N", ain, key, r);
  }
  // If the index gives 9, 7, 9 in a list with records 7 to 9, order is 9, 7 after the walk and
  // this loop adds 8.
  for (int n = kFirstNameRecord; n <= last; ++n) {
    if (!seen.count(n) && !isDeletedName(record(n))) order.push_back(n);
  }
  return order;
}

bool ListImage::put(int number, const NameRecord& bytes) {
  if (status_ != 0) return false;
  const auto at = data_.begin() + static_cast<std::ptrdiff_t>(number - 1) * kDataRecordSize;
  if (number == 1) {
    std::copy(bytes.begin(), bytes.end(), at);
    // The count follows the records held here, so it is kept across the loading of the header's
    // settings.
    const int names = list_.NAMECOUNT;
    settingsFromHeader(bytes, list_);
    list_.NAMECOUNT = names;
    return true;
  }
  // With 2 names next is 9: 7 and 8 are rewritten, 9 is appended, and 10 is refused as it would
  // leave a gap.
  const int next = lastNameRecord(list_.NAMECOUNT) + 1;
  if (number < kFirstNameRecord || number > next || number > kLastRecord) return false;
  const auto keyCall = std::bind_front(&ListImage::call, this);
  const IndexKeys newKeys = recordIndexKeys(bytes);
  if (number < next) deleteChangedKeys(recordIndexKeys(record(number)), newKeys, number, keyCall);
  insertKeys(newKeys, number, keyCall);
  if (status_ != 0) return false;
  if (number == next) {
    ++list_.NAMECOUNT;
    data_.resize(data_.size() + kDataRecordSize);
  }
  // The position is worked out again because the resize can move the buffer and make at invalid.
  std::copy(bytes.begin(), bytes.end(),
            data_.begin() + static_cast<std::ptrdiff_t>(number - 1) * kDataRecordSize);
  return true;
}

// The settings go into a copy of the header, with the colour fields kept as the record holds them;
// data_ itself is not changed.
std::string ListImage::dataBytes() {
  NameRecord header = record(1);
  putHeaderSettings(header, list_, true);
  std::string bytes(data_.begin(), data_.end());
  std::copy(header.begin(), header.end(), bytes.begin());
  return bytes;
}

std::string ListImage::indexBytes() {
  std::string key;
  int r = 0;
  // Closed so that the engine has finished with the file, then copied before the reopening, which
  // writes the index header again. The reopening keeps the image usable afterwards.
  call("C", 1, key, r);
  const auto& b = disk_.bytes(indexName_);
  std::string bytes(b.begin(), b.end());
  call("O", 1, key, r);
  return bytes;
}

// The key matches in either case, but a name keyed "Deleted" with another field filled in is still
// a live name.
bool isDeletedName(const NameRecord& r) {
  NameFields f;
  namesFromRecord(r, f);
  return platform::upperAscii(f[kKeyField]) == "DELETED" && blankButKey(f);
}

}  // namespace tav
