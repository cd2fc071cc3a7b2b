// A small PNG writer for grey pictures (the preview's canvas saved for an image viewer): the
// picture data goes into zlib "stored" blocks, so no compressor is needed, and every chunk
// carries its CRC-32 as the format demands.
//
// File layout written (all integers most significant byte first):
//   8 bytes   signature 137 80 78 71 13 10 26 10
//   chunk     length (4), type "IHDR" (4), data (13), CRC-32 of type and data (4)
//             data: width (4), height (4), bit depth (1: 1 or 8), colour type 0 (grey),
//                   compression 0, filter 0, interlace 0
//   chunk     "IDAT": a zlib stream: header 78 01, stored blocks (a byte 1 on the last block,
//             0 before it, then the length and its complement, 2 bytes each, least
//             significant first, then at most 65535 bytes), Adler-32 of the raw data (4).
//             The raw data is each pixel row preceded by filter byte 0.
//   chunk     "IEND", no data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The checksums of the format: CRC-32 (polynomial EDB88320, as in PNG and zip) and Adler-32.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);
std::uint32_t adler32(std::string_view bytes, std::uint32_t adler = 1);

// The PNG file of a grey picture of width x height pixels (each 1..65535) at bitDepth 1 (a set
// bit is white, leftmost pixel in the high bit) or 8 (0 black .. 255 white). rows holds the
// pixel rows one after the other, each (width x bitDepth + 7) / 8 bytes. Nothing when the
// sizes are out of range or rows has not exactly that many bytes.
std::optional<std::string> encodePng(int width, int height, int bitDepth,
                                     std::span<const std::uint8_t> rows);

}  // namespace platform
