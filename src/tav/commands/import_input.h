// The import's file read as a stream and decoded (text_decoder.h) as it arrives, so that
// what is held never passes the line limit by more than one read: an endless device
// (/dev/zero) or a huge file is refused at its first overlong line or zero byte, not after
// it has been read whole.
//
// "-" is standard input. A pipe (tav --import <(...)) is read to its end. A FIFO without a
// writer, or a device that has nothing to read now, is refused at once: the file is opened
// without waiting (O_NONBLOCK) and looked at before anything is read from it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tav/interchange/text_decoder.h"

namespace tav {

struct ImportText {
  std::string text;  // UTF-8, every line ended by "\n"
  interchange::Encoding encoding = interchange::Encoding::Undecided;
  interchange::Problems problems;  // worked round (the encoding read as)
  interchange::Problem fatal;      // text not empty: refused (the decoder's reason)
  std::string unreadable;          // not empty: the file could not be read (why)
  std::uint64_t bytesRead = 0;
};

// The file's text given to take as it is decoded, a piece at a time (each at most a few
// times one read of 64 KiB); take returns false to stop reading. The result's text stays
// empty; nothing of the file is held here beyond one read and the decoder's window.
using TakeText = std::function<bool(std::string_view utf8)>;
ImportText readImportStream(const std::string& file, const TakeText& take);

// The decoded text beyond this is refused (readImportText only).
constexpr std::size_t kMaxImportText = std::size_t{128} << 20;

// The whole text at once, for tests: readImportStream gathering its pieces, to
// kMaxImportText.
ImportText readImportText(const std::string& file);

}  // namespace tav
