// Integers in the programs' files (form files, index files): signed 16- and 32-bit, least
// significant byte first, never through struct casts. Reading takes bytes the caller has
// already bounds-checked; writing appends to a file's bytes or stores into a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// The signed integer of bytes[at], bytes[at + 1] (the caller checks at + 2 <= size).
inline int getInt16(std::span<const std::uint8_t> bytes, std::size_t at) {
  const auto v = static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
  return static_cast<std::int16_t>(v);
}

// The signed integer of bytes[at] .. bytes[at + 3] (the caller checks at + 4 <= size).
inline std::int32_t getInt32(std::span<const std::uint8_t> bytes, std::size_t at) {
  const std::uint32_t v = static_cast<std::uint32_t>(bytes[at]) |
                          static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
                          static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
                          static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  return static_cast<std::int32_t>(v);
}

// Appends the low 16 bits of value, least significant byte first.
inline void appendInt16(std::string& out, int value) {
  const auto v = static_cast<std::uint16_t>(value);
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

// Stores the low 16 bits of value at bytes[at], bytes[at + 1] (the caller checks the room).
inline void putInt16(std::span<std::uint8_t> bytes, std::size_t at, int value) {
  const auto v = static_cast<std::uint16_t>(value);
  bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Appends value as 4 bytes, least significant first.
inline void appendInt32(std::string& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

}  // namespace platform
