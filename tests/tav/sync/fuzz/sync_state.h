// LIST.Syn's decoder from bytes, shared by the libFuzzer target and the normal run: whatever
// the file holds, the decoder refuses it or gives a state that keeps its invariants and
// encodes back to the same bytes. The input is also tried with its checksum made right, so
// that the lengths and entries behind it are reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tav/sync/sync_state.h"

namespace tav::sync::fuzz {

inline std::string withChecksum(std::string b) {
  if (b.size() < 4) return b;
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i + 4 < b.size(); ++i) h = (h ^ static_cast<unsigned char>(b[i])) * 16777619u;
  for (std::size_t i = 0; i < 4; ++i) b[b.size() - 4 + i] = static_cast<char>((h >> (8 * i)) & 0xFF);
  return b;
}

inline bool decodesFaithfully(const std::string& bytes) {
  std::string why;
  const std::optional<SyncState> state = decodeState(bytes, why);
  if (!state) return !why.empty();
  return checkState(*state).empty() && encodeState(*state, why) == bytes;
}

inline bool exerciseState(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  return decodesFaithfully(bytes) && decodesFaithfully(withChecksum(bytes));
}

}  // namespace tav::sync::fuzz
