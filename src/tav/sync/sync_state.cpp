// LIST.Syn: the bytes and back, every read bounds-checked; the file read and replaced whole.
#include "tav/sync/sync_state.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "platform/host_files.h"
#include "platform/safe_write.h"
#include "tav/list/list_file.h"
#include "tav/list/list_host.h"
#include "tav/list/list_replace.h"

namespace tav::sync {

namespace {

// The length is given because it leaves out the literal's closing null: seven letters and digits
// and character 26 make 8.
constexpr std::string_view kMagic{"ZORSYN1\x1A", 8};
// 8 for the magic, 4 for the length and four counts of 2 bytes each.
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kEntryFixed = 111;
constexpr std::size_t kChecksumSize = 4;
// The largest file a state can make: 32767 entries of the longest texts, and a margin.
constexpr std::size_t kLongestState = std::size_t{160} << 20;

// FNV-1a at either width: 32 bits for the file's checksum, 64 for a field's digest.
template <typename Word>
Word fnv1a(std::string_view bytes, Word basis, Word prime) {
  // The xor comes before the multiplication, which wraps at the word's width. The cast keeps a
  // byte such as 0xE9 from being sign-extended into the upper bits where char is signed. Any
  // change here makes every stored digest differ, so every field would look changed in the list.
  Word h = basis;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= prime;
  }
  return h;
}

std::uint32_t fnv32(std::string_view bytes) {
  return fnv1a<std::uint32_t>(bytes, 2166136261u, 16777619u);
}

// Lowest byte first: 300 in 2 bytes gives 2C 01. Higher bytes are dropped without a word, so
// encodeState has the bounds checked before it calls this.
void put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads from a span of the file; every read says whether it stayed inside.
class Reader {
 public:
  // Only a view is held: the bytes must outlive the reader.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool number(int bytes, std::uint64_t& value) {
    // Written as what is left against what is wanted, since at_ never passes the end and the
    // subtraction cannot wrap. A failed read moves nothing and leaves value as it was.
    if (bytes_.size() - at_ < static_cast<std::size_t>(bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) {
      value |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
    }
    at_ += static_cast<std::size_t>(bytes);
    return true;
  }
  bool text(std::size_t length, std::string& value) {
    if (bytes_.size() - at_ < length) return false;
    value.assign(bytes_.substr(at_, length));
    at_ += length;
    return true;
  }
  std::size_t at() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The record alone is compared; the stable sort then keeps entries of record 0 in the order they
// were given.
bool entryBefore(const SyncEntry& a, const SyncEntry& b) { return a.record < b.record; }

}  // namespace

// A blank field's digest is the basis itself, not 0, so it differs from a digest that was never
// set.
std::uint64_t fieldDigest(std::string_view field) {
  return fnv1a<std::uint64_t>(field, 14695981039346656037ull, 1099511628211ull);
}

// Slot 0 stays 0: fields count from 1, and encodeState writes only slots 1 to 13.
FieldDigests digestsOf(const NameFields& fields) {
  FieldDigests d{};
  for (int f = 1; f <= kNameFieldCount; ++f) {
    d[static_cast<std::size_t>(f)] = fieldDigest(fields[static_cast<std::size_t>(f)]);
  }
  return d;
}

// Shared by both directions: encodeState runs it after sorting, decodeState on what it has read,
// so what one writes the other accepts.
std::string checkState(const SyncState& s) {
  if (s.url.empty() || s.url.size() > kMaxUrl) return "invariant 2: the URL's length";
  if (s.user.size() > kMaxUser) return "invariant 2: the user's length";
  if (s.token.size() > kMaxToken) return "invariant 2: the token's length";
  if (s.entries.size() > static_cast<std::size_t>(kLastRecord)) return "invariant 2: the number of entries";
  std::set<std::string> hrefs;
  // Below every record, so that a first entry of record 0 passes the order test.
  int last = -1;
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const SyncEntry& e = s.entries[i];
    const std::string at = " (entry " + std::to_string(i + 1) + ")";
    if (e.uid.size() > kMaxUid || e.href.size() > kMaxHref || e.etag.size() > kMaxEtag) {
      return "invariant 2: a text's length" + at;
    }
    if (e.record != 0 && (e.record < kFirstNameRecord || e.record > kLastRecord)) {
      return "invariant 3: record " + std::to_string(e.record) + " is no name's record" + at;
    }
    // Records 0, 0, 7, 9 pass, since several cards may wait for removal; 7, 7 and 9, 7 do not.
    if (e.record < last || (e.record != 0 && e.record == last)) {
      return "invariant 3: records out of order or given twice" + at;
    }
    last = e.record;
    // Only the href must be there: the UID and the etag may be empty, as the etag is when the
    // server gave none.
    if (e.href.empty()) return "invariant 4: an empty href" + at;
    if (!hrefs.insert(e.href).second) return "invariant 4: the href " + e.href + " given twice" + at;
  }
  return "";
}

// The state is a copy, so sorting leaves the caller's order alone. The sort has to come before
// checkState, because runSync appends entries at the end whatever their record. An empty result
// can only mean failure, as the header alone takes 20 bytes.
std::string encodeState(SyncState s, std::string& why) {
  std::stable_sort(s.entries.begin(), s.entries.end(), entryBefore);
  if (why = checkState(s); !why.empty()) return "";
  std::string out(kMagic);
  put(out, 0, 4);  // the length, filled in below
  put(out, s.url.size(), 2);
  put(out, s.user.size(), 2);
  put(out, s.token.size(), 2);
  put(out, s.entries.size(), 2);
  out += s.url + s.user + s.token;
  for (const SyncEntry& e : s.entries) {
    put(out, static_cast<std::uint64_t>(e.record), 2);
    put(out, e.pending ? 1 : 0, 1);
    put(out, e.uid.size(), 1);
    put(out, e.href.size(), 2);
    put(out, e.etag.size(), 1);
    for (int f = 1; f <= kNameFieldCount; ++f) put(out, e.digests[static_cast<std::size_t>(f)], 8);
    out += e.uid + e.href + e.etag;
  }
  // The checksum still to come is counted in: a URL of 10 bytes, no user, token or entries, gives
  // 20 + 10 + 4 = 34.
  const std::uint64_t length = out.size() + kChecksumSize;
  for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  // Last, because it covers the length just filled in; it is worked out before its own four bytes
  // are appended.
  put(out, fnv32(out), 4);
  return out;
}

std::optional<SyncState> decodeState(std::string_view bytes, std::string& why) {
  // With at least 24 bytes there, the subtractions below cannot wrap and the six header numbers
  // lie inside the span, which is why their reads go unchecked.
  if (bytes.size() < kHeaderSize + kChecksumSize || bytes.substr(0, kMagic.size()) != kMagic) {
    why = "not a sync state (no \"ZORSYN1\" header)";
    return std::nullopt;
  }
  // The span ends before the checksum, so no entry's text can reach into it.
  Reader r(bytes.substr(0, bytes.size() - kChecksumSize));
  std::uint64_t magic = 0, length = 0, u = 0, s = 0, t = 0, n = 0;
  r.number(8, magic);
  r.number(4, length);
  Reader sum(bytes.substr(bytes.size() - kChecksumSize));
  std::uint64_t checksum = 0;
  sum.number(4, checksum);
  if (length != bytes.size() || checksum != fnv32(bytes.substr(0, bytes.size() - kChecksumSize))) {
    why = "invariant 1: cut short or changed (" + std::to_string(bytes.size()) +
          " bytes, the header says " + std::to_string(length) + ", or the checksum differs)";
    return std::nullopt;
  }
  r.number(2, u);
  r.number(2, s);
  r.number(2, t);
  r.number(2, n);
  SyncState state;
  if (u == 0 || u > kMaxUrl || s > kMaxUser || t > kMaxToken || n > kLastRecord ||
      !r.text(u, state.url) || !r.text(s, state.user) || !r.text(t, state.token)) {
    why = "invariant 2: a header length out of bounds";
    return std::nullopt;
  }
  for (std::uint64_t i = 0; i < n; ++i) {
    SyncEntry e;
    std::uint64_t record = 0, flags = 0, a = 0, h = 0, et = 0;
    // The first read that fails stops the chain, so no later field is taken from the wrong place.
    bool whole = r.number(2, record) && r.number(1, flags) && r.number(1, a) && r.number(2, h) &&
                 r.number(1, et);
    for (int f = 1; whole && f <= kNameFieldCount; ++f) {
      whole = r.number(8, e.digests[static_cast<std::size_t>(f)]);
    }
    // The UID's and etag's lengths come from one byte and cannot pass 255; the href's two bytes
    // can say up to 65535, so it is held to its bound here.
    whole = whole && flags <= 1 && h <= kMaxHref && r.text(a, e.uid) && r.text(h, e.href) &&
            r.text(et, e.etag);
    if (!whole) {
      why = "invariant 2: entry " + std::to_string(i + 1) + " runs past the end or has unknown flags";
      return std::nullopt;
    }
    e.record = static_cast<int>(record);
    e.pending = (flags & 1) != 0;
    state.entries.push_back(std::move(e));
  }
  // Catches a count lower than the entries present, which the reads above would not notice.
  if (r.at() != bytes.size() - kChecksumSize) {
    why = "invariant 1: bytes after the last entry";
    return std::nullopt;
  }
  // Order, repeated records and empty or repeated hrefs need the whole list of entries, so they
  // are checked last.
  if (why = checkState(state); !why.empty()) return std::nullopt;
  return state;
}

bool statePathOf(const std::string& listName, std::string& path, std::string& why) {
  ListPaths paths;
  if (!listPaths(listName, paths, why)) return false;
  std::string named;
  // An empty list name stands for Contacts here, in the file's name and in the message; listPaths
  // gets the name as it came.
  const std::string name = listName.empty() ? std::string("Contacts") : listName;
  if (const int err = hostPathOf(name + ".Syn", named); err != 0) {
    why = name + ".Syn: the name does not lead to a file (DOS error " + std::to_string(err) + ")";
    return false;
  }
  // Beside the data file's target, as the journal is: the list's files stay together.
  path = platform::hostDirectoryOf(paths.data) + "/" + platform::hostNameOf(named);
  return true;
}

int readStateFile(const std::string& path, SyncState& state, bool& present, std::string& why) {
  // Cleared first, so that on every return without a decoded file the caller holds an empty state
  // and not an old one.
  state = SyncState{};
  std::string bytes, reason;
  present = false;
  if (!readHostFile(path, bytes, reason, kLongestState)) {
    // The missing file is told by the text of the reason, so this holds only while readHostFile
    // reports the system's own message. It is no error: the list has not synced yet.
    if (reason == std::strerror(ENOENT)) return 0;
    why = path + ": cannot be read (" + reason + ")";
    return 2;
  }
  // Set before decoding, so a damaged file counts as present.
  present = true;
  std::optional<SyncState> read = decodeState(bytes, why);
  if (!read) {
    why = path + ": damaged, " + why + "; nothing synced (remove it to pair the list afresh)";
    return 1;
  }
  state = std::move(*read);
  return 0;
}

int writeStateFile(const std::string& path, const SyncState& state, std::string& why) {
  const std::string bytes = encodeState(state, why);
  // A state that breaks an invariant is turned away before the file is touched, and the old one
  // stays.
  if (bytes.empty()) {
    why = path + ": not written, " + why;
    return 2;
  }
  if (const int err = platform::replaceHostFile(path, bytes); err != 0) {
    why = path + ": cannot be written (DOS error " + std::to_string(err) + ")";
    return 2;
  }
  return 0;
}

}  // namespace tav::sync
