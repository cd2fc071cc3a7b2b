/*
 * Checks the PNG encoder and its two checksums by decoding what it writes with a small reader of
 * its own. readBack takes the chunks apart, joins the IDAT data and unpacks the zlib stream into
 * ReadBack::raw, which the tests compare with filtered(), the same rows with their filter bytes
 * put in. The reader calls the encoder's own crc32 and adler32, so its checks rest on the test
 * that compares those with fixed values. It understands stored blocks only, not compressed ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/canvas_view.h"
#include "platform/png_writer.h"

namespace platform {
namespace {

// Reads a big-endian number, the byte order of PNG: 00 00 01 2C gives 300. A read past the end
// throws from at(), so a cut-off file fails the test.
std::uint32_t big32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s.at(at + i));
  return v;
}

unsigned byteAt(const std::string& s, std::size_t at) { return static_cast<unsigned char>(s.at(at)); }

// A PNG read back chunk by chunk, every CRC checked, the zlib stream of stored blocks inflated.
struct ReadBack {
  std::uint32_t width = 0, height = 0;
  unsigned bitDepth = 0, colourType = 0, compression = 0, filter = 0, interlace = 0;
  std::vector<std::string> chunkTypes;
  int storedBlocks = 0;
  std::string raw;  // the inflated data
};

ReadBack readBack(const std::string& png) {
  ReadBack r;
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::string idat;
  for (std::size_t at = 8; at < png.size();) {
    const std::uint32_t length = big32(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, length);
    // The CRC covers the type and the data but not the length field, hence 4 + length bytes from
    // at + 4.
    EXPECT_EQ(big32(png, at + 8 + length), crc32(png.substr(at + 4, 4 + length))) << type;
    r.chunkTypes.push_back(type);
    if (type == "IHDR") {
      EXPECT_EQ(length, 13u);
      r.width = big32(data, 0);
      r.height = big32(data, 4);
      r.bitDepth = byteAt(data, 8);
      r.colourType = byteAt(data, 9);
      r.compression = byteAt(data, 10);
      r.filter = byteAt(data, 11);
      r.interlace = byteAt(data, 12);
    }
    if (type == "IDAT") idat += data;
    at += 12 + length;
  }
  // zlib: deflate with a 32K window, header check a multiple of 31, no dictionary.
  EXPECT_EQ(byteAt(idat, 0), 0x78u);
  // For example 0x78 0x01 is 30721, which is 31 x 991.
  EXPECT_EQ((byteAt(idat, 0) * 256 + byteAt(idat, 1)) % 31, 0u);
  EXPECT_EQ(byteAt(idat, 1) & 0x20, 0u);
  std::size_t at = 2;
  // A stored block is one head byte, whose lowest bit marks the last block, then the length and
  // its complement, both low byte first, then the data.
  for (bool last = false; !last;) {
    const unsigned head = byteAt(idat, at);
    last = head & 1;
    EXPECT_EQ(head >> 1, 0u) << "a stored block";
    const unsigned len = byteAt(idat, at + 1) | byteAt(idat, at + 2) << 8;
    const unsigned nlen = byteAt(idat, at + 3) | byteAt(idat, at + 4) << 8;
    EXPECT_EQ(len ^ 0xFFFF, nlen);
    r.raw += idat.substr(at + 5, len);
    at += 5 + len;
    ++r.storedBlocks;
  }
  EXPECT_EQ(big32(idat, at), adler32(r.raw));
  EXPECT_EQ(at + 4, idat.size());
  return r;
}

// The raw data a PNG holds for rows: each row behind a filter byte 0.
std::string filtered(const std::vector<std::uint8_t>& rows, std::size_t stride) {
  // rows must hold a whole number of strides, or the last append would read past its end.
  std::string raw;
  for (std::size_t at = 0; at < rows.size(); at += stride) {
    raw.push_back('\0');
    raw.append(rows.begin() + static_cast<std::ptrdiff_t>(at), rows.begin() + static_cast<std::ptrdiff_t>(at + stride));
  }
  return raw;
}

TEST(PngWriter, ChecksumsGiveTheirPublishedCheckValues) {
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32(""), 0u);
  EXPECT_EQ(crc32("6789", crc32("12345")), 0xCBF43926u);  // carried over pieces
  EXPECT_EQ(adler32("Wikipedia"), 0x11E60398u);
  EXPECT_EQ(adler32(""), 1u);
}

TEST(PngWriter, OneBitGreyPictureReadsBackExactly) {
  // 10 x 3: the rows take 2 bytes each, the last 6 bits of each row unused.
  const std::vector<std::uint8_t> rows = {0xA5, 0x40, 0x00, 0xC0, 0xFF, 0xC0};
  const auto png = encodePng(10, 3, 1, rows);
  ASSERT_TRUE(png.has_value());
  const ReadBack r = readBack(*png);
  EXPECT_EQ(r.chunkTypes, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(r.width, 10u);
  EXPECT_EQ(r.height, 3u);
  EXPECT_EQ(r.bitDepth, 1u);
  EXPECT_EQ(r.colourType, 0u);
  EXPECT_EQ(r.compression + r.filter + r.interlace, 0u);
  EXPECT_EQ(r.storedBlocks, 1);
  EXPECT_EQ(r.raw, filtered(rows, 2));
}

TEST(PngWriter, LargePicturesSpreadOverSeveralStoredBlocks) {
  // 300 x 300 at 8 bits: 90300 bytes of raw data, more than one stored block holds.
  std::vector<std::uint8_t> rows(300 * 300);
  // The next row starts 300 x 7 = 2100 further on, which is 52 modulo 256, so neighbouring rows
  // differ and a swap of them would show.
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i * 7);
  const auto png = encodePng(300, 300, 8, rows);
  ASSERT_TRUE(png.has_value());
  const ReadBack r = readBack(*png);
  EXPECT_EQ(r.bitDepth, 8u);
  // 300 rows of 301 bytes make 90300: a full block of 65535 and one of 24765.
  EXPECT_EQ(r.storedBlocks, 2);
  EXPECT_EQ(r.raw, filtered(rows, 300));
}

TEST(PngWriter, RefusesSizesItCannotWrite) {
  const std::vector<std::uint8_t> four(4, 0);
  EXPECT_FALSE(encodePng(0, 4, 8, four).has_value());
  EXPECT_FALSE(encodePng(4, 0, 8, {}).has_value());
  // 8192 bytes is the right amount for 65536 pixels at one bit, so it is the width that is
  // refused.
  EXPECT_FALSE(encodePng(65536, 1, 1, std::vector<std::uint8_t>(8192)).has_value());
  EXPECT_FALSE(encodePng(2, 2, 4, four).has_value());  // only 1 and 8 bits
  EXPECT_FALSE(encodePng(2, 1, 8, four).has_value());  // too many bytes
  EXPECT_FALSE(encodePng(4, 2, 8, four).has_value());  // too few
  EXPECT_TRUE(encodePng(2, 2, 8, four).has_value());
}

TEST(PngWriter, CanvasPngHoldsTheCanvasPixelsWithRowsRepeated) {
  Canvas c(640, 200);
  c.fillRect(38, 8, 637, 199, Pixel::White);
  c.line(40, 10, 277, 10, Pixel::Black);
  for (int repeat : {1, 2}) {
    const ReadBack r = readBack(canvasPng(c, repeat));
    EXPECT_EQ(r.width, 640u);
    EXPECT_EQ(r.height, 200u * static_cast<unsigned>(repeat));
    EXPECT_EQ(r.bitDepth, 1u);
    std::vector<std::uint8_t> rows;
    for (std::size_t y = 0; y < 200; ++y) {
      // 640 pixels at one bit are 80 bytes a row; with repeat 2 each row goes in twice in
      // succession, giving 400 rows.
      for (int k = 0; k < repeat; ++k) rows.insert(rows.end(), c.bits().begin() + static_cast<std::ptrdiff_t>(y * 80), c.bits().begin() + static_cast<std::ptrdiff_t>(y * 80 + 80));
    }
    EXPECT_EQ(r.raw, filtered(rows, 80));
  }
}

}  // namespace
}  // namespace platform
