// The sync state beside a list (list name + ".Syn", in the folder of the data file's target):
// which collection the list last synced with and as whom (never the password), the sync
// token the server gave, and for each name of the list its card: UID, href, etag and a digest
// of each of the name's thirteen fields as they were when the two sides last agreed. The
// digests are what tell a field changed in the list from one changed on the server, and a
// reused record (a new name) from an edited one (sync_plan.h).
//
//   OFFSET  SIZE  DESCRIPTION
//   0       8     "ZORSYN1" + character 26
//   8       4     the file's length in bytes
//   12      2     u, the URL's length (1-4096)
//   14      2     s, the user's length (0-256)
//   16      2     t, the token's length (0-4096)
//   18      2     n, the entries that follow (0-32767)
//   20      u+s+t the URL, the user and the token (UTF-8)
//   then n entries, in rising record order (record 0 entries first):
//     +0    2     the record (7-32767), or 0 for a card whose name is gone from the list and
//                 that is still to be removed from the server
//     +2    1     flags: bit 0 "pending", a new card whose PUT is not yet confirmed; the
//                 other bits 0
//     +3    1     a, the UID's length (0-255)
//     +4    2     h, the href's length (1-4096)
//     +6    1     e, the etag's length (0-255)
//     +7    104   13 field digests (FNV-1a 64 of the field as the list holds it), fields 1-13
//     +111  a+h+e the UID, the href (unescaped path) and the etag
//   end-4   4     FNV-1a 32 of every byte before it
//
// Integers are little-endian. Invariants the decoder checks (and checkState names):
//   1. the length field is the file's length and the checksum matches;
//   2. every length is within its bounds, every text lies inside the file, no unknown flag;
//   3. records are 0 or 7-32767, rising, each non-zero record at most once;
//   4. hrefs are non-empty and no two entries share one.
// A file that breaks any of them is damaged: the sync is refused and nothing is changed.
// The file is written beside and renamed over (safe_write.h): the old state or the new.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tav/list/name_record.h"

namespace tav::sync {

using FieldDigests = std::array<std::uint64_t, kNameFieldCount + 1>;  // [1..13]

struct SyncEntry {
  int record = 0;
  bool pending = false;
  std::string uid, href, etag;
  FieldDigests digests{};
};

struct SyncState {
  std::string url, user, token;
  std::vector<SyncEntry> entries;
};

inline constexpr std::size_t kMaxUrl = 4096, kMaxUser = 256, kMaxToken = 4096;
inline constexpr std::size_t kMaxUid = 255, kMaxHref = 4096, kMaxEtag = 255;

std::uint64_t fieldDigest(std::string_view field);
FieldDigests digestsOf(const NameFields& fields);

// The entries sorted into the file's order. Texts past their bounds are refused by encode
// (returns "" and why).
std::string encodeState(SyncState state, std::string& why);
// nullopt with why naming the invariant broken and where.
std::optional<SyncState> decodeState(std::string_view bytes, std::string& why);
// "" when the state keeps invariants 2-4, else the first one broken.
std::string checkState(const SyncState& state);

// The host path of LIST.Syn; false with why when the list name does not resolve.
bool statePathOf(const std::string& listName, std::string& path, std::string& why);
// 0 read (present false and an empty state when there is no file); 1 damaged; 2 unreadable.
// why names the file and the reason.
int readStateFile(const std::string& path, SyncState& state, bool& present, std::string& why);
// 0 or 2 with why.
int writeStateFile(const std::string& path, const SyncState& state, std::string& why);

}  // namespace tav::sync
