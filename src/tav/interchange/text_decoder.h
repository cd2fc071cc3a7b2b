// The text of an interchange file, whatever program wrote it: bytes in as they arrive, UTF-8
// out with every line ended by one "\n" (CR LF, LF, CR and CR CR LF are all line ends).
//
// The encoding is decided once, from the byte-order mark and the first 64 KiB:
//   EF BB BF          UTF-8
//   FF FE / FE FF     UTF-16, little- or big-endian (a spreadsheet's "Unicode text")
//   no mark           UTF-8 when those bytes are UTF-8, else Windows-1252 (Latin-1 with the
//                     typographic punctuation at 80-9F), and said so.
// Refused (fatal, nothing read): a zero byte or character (a binary file), a line longer
// than kMaxLine bytes (found as soon as the line passes the limit, so an endless input
// costs no more than that), a file mixing encodings (UTF-8 sequences beside bytes that are
// not UTF-8), and a byte-order mark the bytes contradict.
//
// Knows nothing of files, formats or the list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tav/interchange/problem.h"

namespace interchange {

enum class Encoding { Undecided, Utf8, Windows1252, Utf16Le, Utf16Be };

const char* encodingName(Encoding e);

class TextDecoder {
 public:
  static constexpr std::size_t kWindow = 64 * 1024;

  TextDecoder() = default;
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  // Appends the text of more bytes to out; false once the input is refused (see fatal()).
  bool feed(std::string_view bytes, std::string& out);
  // The end of the input: what is held back is converted (or refused).
  bool finish(std::string& out);

  Encoding encoding() const { return encoding_; }
  bool byteOrderMark() const { return bom_; }
  const Problem& fatal() const { return fatal_; }
  const Problems& problems() const { return problems_; }
  // Lines given out so far (the line being given out is lines() + 1).
  int lines() const { return lines_; }

 private:
  bool decide(bool atEnd);
  bool convert(bool atEnd, std::string& out);
  bool convertUtf8(bool atEnd, std::string& out);
  bool convert1252(bool atEnd, std::string& out);
  bool convertUtf16(bool atEnd, std::string& out);
  bool emit(std::string_view utf8, std::string& out);
  void endLines(int count, std::string& out);
  bool refuse(std::string text);

  Encoding encoding_ = Encoding::Undecided;
  bool bom_ = false;
  std::string held_;  // bytes not yet converted: the undecided window, or a cut sequence
  Problem fatal_;
  Problems problems_;
  int lines_ = 0;
  std::size_t lineBytes_ = 0;  // bytes of the line being given out
  int carriageReturns_ = 0;    // CRs not yet known to be part of CR LF or CR CR LF
  bool utf16Checked_ = false;
  void* iconv_ = nullptr;  // the UTF-16 converter, once decided
};

// A whole text at once (tests, the fuzz targets); fatal/problems as the decoder gives them.
struct DecodedText {
  std::string text;
  Encoding encoding = Encoding::Undecided;
  bool byteOrderMark = false;
  Problems problems;
  Problem fatal;
};
DecodedText decodeText(std::string_view bytes);

}  // namespace interchange
