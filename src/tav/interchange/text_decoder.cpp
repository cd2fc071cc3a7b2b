// Deciding and converting the encoding of an interchange file as its bytes arrive.
#include "tav/interchange/text_decoder.h"

#include <iconv.h>

#include <array>
#include <cerrno>

#include "platform/text/utf8.h"

namespace interchange {

namespace {

// Bytes gather in held_ until 64 KiB have come or the input ends, and decide() then fixes the
// encoding once. From there a feed converts what is complete and passes the text through emit(),
// which unifies line ends, counts lines and enforces the line limit; a sequence cut by the chunk
// stays in held_ for the next call. finish() must follow the last feed, because it decides short
// inputs and releases held bytes and carriage returns. The first refusal fills fatal_, and both
// calls return false from then on.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Windows-1252's characters at 80-9F; 0 where it has none (the byte is then read as
// Latin-1's control character, which the import drops).
constexpr std::array<char16_t, 32> k1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The length of the UTF-8 sequence a lead byte begins; 0 for a byte no sequence begins with.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could begin nothing but overlong forms, and F5 upwards would pass U+10FFFF, so
  // neither counts as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether bytes from at are the start of a sequence cut by the end of the bytes.
bool cutSequence(std::string_view bytes, std::size_t at) {
  const std::size_t want = sequenceLength(static_cast<unsigned char>(bytes[at]));
  // E2 82 at the very end is cut: E2 wants three bytes and 82 is a continuation. E2 41 is not,
  // since 41 can never continue it, so it is judged at once instead of waiting for more bytes.
  if (want < 2 || at + want <= bytes.size()) return false;
  for (std::size_t i = at + 1; i < bytes.size(); ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return false;
  }
  return true;
}

// Whether a well-formed sequence of two bytes or more begins at at.
bool multiByteSequence(std::string_view bytes, std::size_t at) {
  // ASCII is sifted out first because nextUtf8 accepts it too; i and cp are throwaways, as the
  // verdict alone matters here.
  if (sequenceLength(static_cast<unsigned char>(bytes[at])) < 2) return false;
  std::size_t i = at;
  char32_t cp = 0;
  return platform::nextUtf8(bytes, i, cp);
}

int lineOf(std::string_view bytes, std::size_t at, int before) {
  int line = before + 1;
  for (std::size_t i = 0; i < at && i < bytes.size(); ++i) line += bytes[i] == '\n' ? 1 : 0;
  return line;
}

}  // namespace

const char* encodingName(Encoding e) {
  switch (e) {
    case Encoding::Utf8: return "UTF-8";
    case Encoding::Windows1252: return "Windows-1252";
    case Encoding::Utf16Le: return "UTF-16 (little-endian)";
    case Encoding::Utf16Be: return "UTF-16 (big-endian)";
    case Encoding::Undecided: break;
  }
  return "undecided";
}

TextDecoder::~TextDecoder() {
  // iconv_ is set for UTF-16 input and nowhere else, and never to iconv_open's failure value, so a
  // non-null pointer is an open converter.
  if (iconv_ != nullptr) iconv_close(static_cast<iconv_t>(iconv_));
}

bool TextDecoder::refuse(std::string text) {
  // The first reason stands; a later refusal must not replace it. The line named is the one being
  // given out, so text before the fault has to be emitted before this is called.
  if (fatal_.text.empty()) fatal_ = {lines_ + 1, std::move(text)};
  return false;
}

bool TextDecoder::feed(std::string_view bytes, std::string& out) {
  if (!fatal_.text.empty()) return false;
  held_.append(bytes);
  if (encoding_ == Encoding::Undecided) {
    // True with nothing appended to out: a caller cannot take an empty result for the end of the
    // text.
    if (held_.size() < kWindow) {
      // A line passing the limit inside the window cannot be: the window is smaller.
      return true;
    }
    if (!decide(false)) return false;
  }
  return convert(false, out);
}

bool TextDecoder::finish(std::string& out) {
  if (!fatal_.text.empty()) return false;
  // Input shorter than the window is still undecided here.
  if (encoding_ == Encoding::Undecided && !decide(true)) return false;
  if (!convert(true, out)) return false;
  // Carriage returns still waiting at the end had no line feed after them, so each is a line end:
  // "a\r\r" gives "a\n\n". A last line without a line end gets none added.
  endLines(carriageReturns_, out);
  carriageReturns_ = 0;
  return fatal_.text.empty();
}

bool TextDecoder::decide(bool atEnd) {
  // w is a view of held_, so nothing may be read through it after an erase; the UTF-16 branch goes
  // by encoding_ from there on.
  const std::string_view w(held_);
  if (w.starts_with(kUtf8Bom)) {
    encoding_ = Encoding::Utf8;
    bom_ = true;
    held_.erase(0, kUtf8Bom.size());
    return true;
  }
  if (w.starts_with(kUtf16LeBom) || w.starts_with(kUtf16BeBom)) {
    encoding_ = w.starts_with(kUtf16LeBom) ? Encoding::Utf16Le : Encoding::Utf16Be;
    bom_ = true;
    held_.erase(0, 2);
    iconv_t cd = iconv_open("UTF-8", encoding_ == Encoding::Utf16Le ? "UTF-16LE" : "UTF-16BE");
    // iconv_open reports failure as -1, not null. Testing before the member is set keeps the
    // destructor from closing it.
    if (cd == reinterpret_cast<iconv_t>(-1)) return refuse("UTF-16 cannot be converted here");
    iconv_ = cd;
    return true;
  }
  std::size_t firstBad = std::string_view::npos, firstMulti = std::string_view::npos;
  for (std::size_t i = 0; i < w.size();) {
    // A sequence cut by the window's end proves nothing yet and is left to the converter; at the
    // end of the input it counts as a bad byte.
    if (!atEnd && cutSequence(w, i)) break;
    // "caf" with C3 A9 sets firstMulti to 3 and jumps to 5, finding nothing bad: UTF-8. "caf" with
    // E9 and a blank sets firstBad to 3 and no firstMulti: Windows-1252.
    if (multiByteSequence(w, i)) {
      if (firstMulti == std::string_view::npos) firstMulti = i;
      i += sequenceLength(static_cast<unsigned char>(w[i]));
    } else if (static_cast<unsigned char>(w[i]) >= 0x80) {
      if (firstBad == std::string_view::npos) firstBad = i;
      ++i;
    } else {
      ++i;
    }
  }
  // Pure ASCII ends here as well, so a stray high byte further on is refused by convertUtf8 rather
  // than read as Windows-1252.
  if (firstBad == std::string_view::npos) {
    encoding_ = Encoding::Utf8;
    return true;
  }
  if (firstMulti != std::string_view::npos) {
    fatal_ = {0, "mixes encodings: UTF-8 at line " + std::to_string(lineOf(w, firstMulti, 0)) +
                     ", bytes that are not UTF-8 at line " + std::to_string(lineOf(w, firstBad, 0)) +
                     "; save the file in one encoding (UTF-8)"};
    return false;
  }
  encoding_ = Encoding::Windows1252;
  problems_.push_back({0, "not UTF-8: read as Windows-1252"});
  return true;
}

bool TextDecoder::convert(bool atEnd, std::string& out) {
  switch (encoding_) {
    case Encoding::Utf8: return convertUtf8(atEnd, out);
    case Encoding::Windows1252: return convert1252(atEnd, out);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: return convertUtf16(atEnd, out);
    case Encoding::Undecided: break;
  }
  return true;
}

bool TextDecoder::convertUtf8(bool atEnd, std::string& out) {
  const std::string_view b(held_);
  std::size_t i = 0, done = 0;
  while (i < b.size()) {
    if (!atEnd && cutSequence(b, i)) break;
    std::size_t next = i;
    char32_t cp = 0;
    if (!platform::nextUtf8(b, next, cp)) {
      // The good text goes out first so that lines_ has reached the faulty line when refuse()
      // names it. held_ is cleared only afterwards, because b views it.
      if (!emit(b.substr(done, i - done), out)) return false;
      held_.clear();
      return refuse(bom_ ? "not UTF-8, though the byte-order mark says it is"
                         : "not UTF-8, though the text before it is: a file mixing encodings; "
                           "save it in one encoding (UTF-8)");
    }
    i = next;
  }
  done = i;
  const bool ok = emit(b.substr(0, done), out);
  held_.erase(0, done);
  return ok;
}

bool TextDecoder::convert1252(bool atEnd, std::string& out) {
  const std::string_view b(held_);
  std::string text;
  std::size_t i = 0;
  for (; i < b.size(); ++i) {
    // A trailing E9 could be a lead byte, so it waits for the next chunk; at the end of the input
    // it is simply "é".
    if (!atEnd && cutSequence(b, i)) break;
    const auto c = static_cast<unsigned char>(b[i]);
    if (multiByteSequence(b, i)) {
      if (!emit(text, out)) return false;
      held_.clear();
      return refuse("UTF-8, though the text before it is not: a file mixing encodings; save it "
                    "in one encoding (UTF-8)");
    }
    char32_t cp = c;
    // Byte 93 is entry 19, U+201C. E9 lies outside the table and keeps its value, since Latin-1
    // bytes equal their code points.
    if (c >= 0x80 && c < 0xA0 && k1252High[c - 0x80] != 0) cp = k1252High[c - 0x80];
    platform::appendUtf8(text, cp);
  }
  held_.erase(0, i);
  return emit(text, out);
}

bool TextDecoder::convertUtf16(bool atEnd, std::string& out) {
  auto cd = static_cast<iconv_t>(iconv_);
  std::string text;
  char* ip = held_.data();
  std::size_t il = held_.size();
  std::array<char, 4096> buf{};
  while (il > 0) {
    char* op = buf.data();
    std::size_t ol = buf.size();
    const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    text.append(buf.data(), static_cast<std::size_t>(op - buf.data()));
    // Success means the input is used up, which ends the loop; E2BIG means the 4096-byte buffer is
    // full, so it is emptied into text and the conversion goes on from ip.
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    if (errno == EINVAL && !atEnd) break;  // a unit or a surrogate pair cut by the chunk
    if (!emit(text, out)) return false;
    held_.clear();
    return refuse(std::string("not ") + encodingName(encoding_) +
                  ", though the byte-order mark says it is");
  }
  // iconv moved ip past what it converted, so a cut unit or pair is what remains for the next
  // chunk.
  held_.erase(0, static_cast<std::size_t>(ip - held_.data()));
  // Made once, on the first conversion with enough text to judge.
  if (!utf16Checked_ && (text.size() >= 64 || atEnd)) {
    // ASCII bytes behind a UTF-16 mark read as UTF-16 give scarcely a character below 128;
    // any address book in UTF-16 has its commas, colons, digits and line ends there.
    utf16Checked_ = true;
    std::size_t ascii = 0, all = 0;
    for (std::size_t i = 0; i < text.size();) {
      char32_t cp = 0;
      if (!platform::nextUtf8(text, i, cp)) break;
      ++all;
      ascii += cp < 0x80 ? 1 : 0;
    }
    // Of 100 characters, 24 in ASCII are refused and 25 pass; fewer than 8 are too few to judge.
    if (all >= 8 && ascii * 4 < all) {
      fatal_ = {0, std::string("the byte-order mark says ") + encodingName(encoding_) +
                       ", but the bytes are not: they read as no text"};
      return false;
    }
  }
  return emit(text, out);
}

void TextDecoder::endLines(int count, std::string& out) {
  for (int i = 0; i < count; ++i) {
    out += '\n';
    ++lines_;
  }
  // emit() calls this with 0 before ordinary characters; a reset then would make the line limit
  // unreachable.
  if (count > 0) lineBytes_ = 0;
}

bool TextDecoder::emit(std::string_view utf8, std::string& out) {
  // The count of carriage returns outlives the call, so a CR LF split between two chunks is still
  // one line end.
  for (const char ch : utf8) {
    if (ch == '\r') {
      ++carriageReturns_;
      continue;
    }
    if (ch == '\n') {
      // CR LF and CR CR LF are one line end; CRs before those are line ends of their own.
      endLines(carriageReturns_ <= 2 ? 1 : carriageReturns_ - 1, out);
      carriageReturns_ = 0;
      continue;
    }
    // A carriage return followed by other text was a line end by itself: "a\rb" gives "a\nb".
    endLines(carriageReturns_, out);
    carriageReturns_ = 0;
    if (ch == '\0') return refuse("holds zero bytes: a binary file, not text");
    // A line of exactly kMaxLine bytes passes; the bytes are those of the UTF-8 given out, without
    // the line end.
    if (++lineBytes_ > kMaxLine) {
      return refuse("a line longer than " + std::to_string(kMaxLine) + " bytes");
    }
    out += ch;
  }
  return true;
}

DecodedText decodeText(std::string_view bytes) {
  DecodedText d;
  TextDecoder decoder;
  // After a refusal d.text may hold the text given out before it, so fatal has to be looked at
  // first.
  if (decoder.feed(bytes, d.text)) decoder.finish(d.text);
  d.encoding = decoder.encoding();
  d.byteOrderMark = decoder.byteOrderMark();
  d.problems = decoder.problems();
  d.fatal = decoder.fatal();
  return d;
}

}  // namespace interchange
