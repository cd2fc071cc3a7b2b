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
#include <string>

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

// The decoded text beyond this is refused: more than a list of 32761 names can take.
constexpr std::size_t kMaxImportText = std::size_t{128} << 20;

ImportText readImportText(const std::string& file);

}  // namespace tav
