// The PCL escape grammar: commands, combined commands, data blocks, malformed and unfinished
// escapes, and the same events however the bytes are cut into pieces.
#include "platform/pcl/pcl_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace pcl {
namespace {

// The events as text: bytes as themselves, <E> for ESC E, <&l0O> for a command, [x] for
// transparent data.
class Log final : public ParserHandler {
 public:
  void byte(std::uint8_t b) override { text += static_cast<char>(b); }
  void twoCharacter(char c) override { text += std::string("<") + c + ">"; }
  void command(const Command& c) override {
    char value[32];
    std::snprintf(value, sizeof value, c.signedValue ? "%+g" : "%g", c.value);
    text += std::string("<") + c.parameter + (c.group ? std::string(1, c.group) : "") +
            (c.hasValue || c.signedValue ? value : "") + c.letter + ">";
  }
  void transparent(std::uint8_t b) override { text += std::string("[") + static_cast<char>(b) + "]"; }
  std::string text;
};

std::string parsed(const std::string& bytes, bool bytewise) {
  Log log;
  Parser parser(log);
  if (bytewise) {
    for (char b : bytes) parser.feed(std::string_view(&b, 1));
  } else {
    parser.feed(bytes);
  }
  parser.finish();
  return log.text;
}

TEST(PclParser, EscapesReadAsThePrinterReadsThem) {
  struct Case {
    std::string bytes, events;
  };
  const Case cases[] = {
      {"\x1b" "E\x1b&l0O", "<E><&l0O>"},
      {"\x1b(8U\x1b(s0p10h12v0s0b3T", "<(8U><(s0P><(s10H><(s12V><(s0S><(s0B><(s3T>"},
      {"\x1b*p+14x-16Y", "<*p+14X><*p-16Y>"},
      {"\x1b*c120a3bP", "<*c120A><*c3B><*cP>"},
      {"\x1b(s16.67H", "<(s16.67H>"},
      {"\x1b&lO", "<&lO>"},
      // A lower-case command ended by the next ESC has been carried out already.
      {"\x1b*p+10x\x1b*c3a50bP", "<*p+10X><*c3A><*c50B><*cP>"},
      // Binary data after W is never read as commands, however it is cut.
      {"\x1b*b4W\x1b" "E\x1b" "Eok", "<*b4W>ok"},
      {"\x1b(s3w\x1b\x1b\x1b" "0B", "<(s3W><(s0B>"},
      // Transparent print data is printed, even an ESC in it.
      {"\x1b&p2X\x1bZ!", "<&p2X>[\x1b][Z]!"},
      // A byte that cannot be in an escape ends it and is read as ordinary input.
      {"\x1b&l1\x01O", "\x01O"},
      {"\x1b\rX", "\rX"},
      {"\x1b\x1b" "E", "<E>"},
      {"\x1b&l1.2.3Dz", ".3Dz"},
      // Huge values are cut, not overflowed.
      {"\x1b*p99999999999999999999X", "<*p1e+09X>"},
      // An escape still open at the end of the job is dropped.
      {"AB\x1b&l2", "AB"},
      {"AB\x1b*b9999W12", "AB<*b9999W>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parsed(c.bytes, false), c.events) << c.bytes;
    EXPECT_EQ(parsed(c.bytes, true), c.events) << c.bytes << " fed a byte at a time";
  }
}

TEST(PclParser, AnUnfinishedEscapeDoesNotReachIntoTheNextJob) {
  Log log;
  Parser parser(log);
  parser.feed("\x1b*b50W12");
  parser.finish();
  parser.feed("next\x1b" "E");
  EXPECT_EQ(log.text, "<*b50W>next<E>");
}

}  // namespace
}  // namespace pcl
