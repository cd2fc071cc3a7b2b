// The PNG writer: chunks, the stored-block zlib stream and the two checksums.
#include "platform/png_writer.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// Builds a whole grey PNG in memory. encodePng checks the sizes, puts a filter byte before each
// pixel row and wraps the result with zlibStored and putChunk. The put helpers append to the
// caller's string, so the order of the calls is the order of the bytes in the file. Two checksums
// cover the picture: Adler-32 over the raw rows, inside the zlib stream, and CRC-32 over each
// finished chunk.
constexpr std::size_t kMaxStoredBlock = 65535;
constexpr int kMaxSide = 65535;

// Entry n is the remainder of byte n after eight shifts, low bit first. For n = 128 seven shifts
// leave 1 and the eighth gives EDB88320.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr auto kCrcTable = makeCrcTable();

void putBig32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void putLittle16(std::string& out, std::size_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void putChunk(std::string& out, std::string_view type, std::string_view data) {
  putBig32(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers type and data but not the length, so it starts at this offset.
  const std::size_t typeAt = out.size();
  out.append(type);
  out.append(data);
  putBig32(out, crc32(std::string_view(out).substr(typeAt)));
}

std::string zlibStored(std::string_view raw) {
  std::string z;
  // Each full block costs 5 bytes of framing; the 16 covers the last block's 5, the 2 header bytes
  // and the 4 of the checksum.
  z.reserve(raw.size() + raw.size() / kMaxStoredBlock * 5 + 16);
  z.push_back(0x78);  // deflate, 32K window
  z.push_back(0x01);  // no preset dictionary, fastest; 0x7801 is a multiple of 31
  std::size_t at = 0;
  // The test comes last so that empty input still gets its one closing block. 70000 bytes make two
  // blocks, 65535 and 4465, and just the second is marked last.
  do {
    const std::size_t len = std::min(kMaxStoredBlock, raw.size() - at);
    const bool last = at + len == raw.size();
    z.push_back(last ? 1 : 0);
    putLittle16(z, len);
    putLittle16(z, ~len & 0xFFFF);
    z.append(raw.substr(at, len));
    at += len;
  } while (at < raw.size());
  putBig32(z, adler32(raw));
  return z;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc) {
  // Inverting on entry and on exit lets a caller pass an earlier result as crc and carry on with
  // the next piece.
  crc = ~crc;
  for (char ch : bytes) crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t adler32(std::string_view bytes, std::uint32_t adler) {
  constexpr std::uint32_t kMod = 65521;
  std::uint32_t a = adler & 0xFFFF;
  std::uint32_t b = adler >> 16;
  for (char ch : bytes) {
    // Reducing at each byte keeps both sums below 65521, so neither can overflow and each fits its
    // 16 bits of the result.
    a = (a + static_cast<unsigned char>(ch)) % kMod;
    b = (b + a) % kMod;
  }
  return (b << 16) | a;
}

std::optional<std::string> encodePng(int width, int height, int bitDepth,
                                     std::span<const std::uint8_t> rows) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  if (bitDepth != 1 && bitDepth != 8) return std::nullopt;
  // Rounded up to whole bytes: 10 pixels at depth 1 take (10 + 7) / 8 = 2 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitDepth) + 7) / 8;
  if (rows.size() != stride * static_cast<std::size_t>(height)) return std::nullopt;

  std::string raw;
  raw.reserve((stride + 1) * static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    raw.push_back(0);  // filter type: none
    const auto row = rows.subspan(y * stride, stride);
    raw.append(reinterpret_cast<const char*>(row.data()), row.size());
  }

  std::string header;
  putBig32(header, static_cast<std::uint32_t>(width));
  putBig32(header, static_cast<std::uint32_t>(height));
  header.push_back(static_cast<char>(bitDepth));
  header.append(std::string(4, '\0'));  // grey; deflate; adaptive filters; no interlace

  std::string png("\x89PNG\r\n\x1a\n", 8);
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", zlibStored(raw));
  putChunk(png, "IEND", {});
  return png;
}

}  // namespace platform
