// Writing and reading form files (the format is in form_file.h). Reading goes through a byte
// source, so a file on disk and bytes in memory take the same path, and the text is read in
// pieces only as far as the form needs.
#include "lib/form/form_file.h"

#include <algorithm>
#include <array>

#include "platform/le_bytes.h"
#include "platform/dos_file.h"
#include "platform/safe_write.h"

namespace form {

using platform::getInt16;
using platform::getInt32;
using platform::appendInt16;
using platform::appendInt32;

namespace {

// The header takes exactly one record's room, which is why formula record k can be found at k x 48
// with no further offset.
constexpr std::size_t kHeaderSize = kFormRecordSize;
constexpr std::size_t kLinesAt = 11;
constexpr std::size_t kColumnsAt = 13;
constexpr std::size_t kCountAt = 15;
constexpr std::size_t kTextPositionAt = 17;
// The fields before the filler take 21 bytes (10 + 1 + 2 + 2 + 2 + 4), and 21 + 27 = 48. A change
// to a field's size must be balanced here, or the records move off their multiples of 48.
constexpr std::size_t kFillerLength = 27;
constexpr std::size_t kIdentificationLength = 10;
constexpr std::size_t kTextChunk = 4096;
// The designer's width of a file without header, before its lines widen it.
constexpr int kPlainColumns = 80;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kEndOfFile = 26;

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t size() const = 0;
  // Bytes from offset; those beyond the end read as zeros.
  virtual void read(std::uint64_t offset, std::span<std::uint8_t> bytes) = 0;
};

// Borrows the bytes and doesn't copy them, so they must outlive the source.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  void read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    // Zeroing first keeps the base class's promise: a file shorter than the header still gives 48
    // defined bytes, and an offset past the end gives zeros alone.
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    if (offset >= bytes_.size()) return;
    const auto from = static_cast<std::size_t>(offset);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(from),
                std::min(out.size(), bytes_.size() - from), out.begin());
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// The length is taken once at construction, and every later bounds check uses that value. The file
// object is only referred to and must outlive the source.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(platform::DosFile& file) : file_(file), size_(file.length()) {}
  std::uint64_t size() const override { return size_; }
  void read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    file_.readAt(offset, out);
  }

 private:
  platform::DosFile& file_;
  std::uint64_t size_;
};

// The text lines from offset on, each cut at 200 characters, at most maxLines of them.
std::vector<std::string> readLines(ByteSource& source, std::uint64_t offset, int maxLines) {
  std::vector<std::string> lines;
  std::string line;
  bool started = false;        // a line has begun (an empty line before a line feed counts)
  bool returnLast = false;     // the line's last byte so far is a carriage return
  std::size_t fullLength = 0;  // the line's length before the cut
  const auto endLine = [&] {
    // The return is removed only if it was stored. With 199 characters and a return the length is
    // 200 and the return is the last byte of line; with 200 characters and a return the length is
    // 201, the return was already cut, and pop_back would take a real character.
    if (returnLast && fullLength <= static_cast<std::size_t>(kGridColumns)) line.pop_back();
    lines.push_back(std::move(line));
    // A moved-from string has no promised content, so it is emptied before the next line uses it.
    line.clear();
    started = returnLast = false;
    fullLength = 0;
  };
  std::array<std::uint8_t, kTextChunk> chunk{};
  const std::uint64_t size = source.size();
  while (offset < size && static_cast<int>(lines.size()) < maxLines) {
    // The last piece is asked for at its true length, so that no padding zeros are taken for text.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - offset));
    source.read(offset, std::span(chunk).first(n));
    offset += n;
    for (std::size_t i = 0; i < n && static_cast<int>(lines.size()) < maxLines; ++i) {
      const std::uint8_t b = chunk[i];
      if (b == kEndOfFile) {
        // Moving offset to the end stops the outer loop too. A line begun before the byte 26 is
        // still delivered after the loops.
        offset = size;
        break;
      }
      if (b == kLineFeed) {
        endLine();
        continue;
      }
      started = true;
      // Only a return right before the line feed or the end of the text is dropped; one followed
      // by another character stays in the line as a cell.
      returnLast = b == kCarriageReturn;
      // Counting goes on past the cut, because endLine needs the full length to know whether the
      // return was stored.
      if (++fullLength <= static_cast<std::size_t>(kGridColumns)) line += static_cast<char>(b);
    }
  }
  // "A", return, line feed, "B" gives two lines, while the same text without "B" gives one, since
  // nothing has started after the line feed.
  if (started && static_cast<int>(lines.size()) < maxLines) endLine();
  return lines;
}

// Whether the file's first bytes (zeros where it is shorter) read as the identification.
bool hasIdentification(std::string_view first) {
  std::string id(first.substr(0, kIdentificationLength));
  // Padding with zeros, not blanks, makes a file of just the 8 identification letters plain text:
  // the zeros are not trimmed, so the comparison fails. A first line of those letters followed by
  // return and line feed fails in the same way.
  id.resize(kIdentificationLength, '\0');
  id.erase(id.find_last_not_of(' ') + 1);
  return id == kFormIdentification;
}

bool hasIdentification(std::span<const std::uint8_t> header) {
  return hasIdentification(
      std::string_view(reinterpret_cast<const char*>(header.data()), header.size()));
}

// The header's values and the formula records, or a refusal.
struct HeaderPart {
  int lines = 0;
  int columns = 0;
  std::uint64_t textOffset = 0;
  std::vector<Formula> formulas;
};

// Returns "" on success, otherwise the refusal text. Damage that can be passed over goes to notes
// instead, and both refusals are decided before the first note is made.
std::string readHeader(ByteSource& source, std::span<const std::uint8_t> header,
                       FormReader reader, HeaderPart& part, std::vector<std::string>& notes) {
  const std::uint64_t size = source.size();
  // Must come before any field is used: the caller's buffer is filled up with zeros, so a short
  // header would otherwise look complete.
  if (size < kHeaderSize) return std::string(kHeaderCutShort);
  const std::int64_t position = getInt32(header, kTextPositionAt);
  // The position counts from 1, so 49 is the least and size + 1 means "no text": a 48-byte file
  // with position 49 is accepted. Negative values fail the first test, before the cast to
  // unsigned.
  if (position < static_cast<std::int64_t>(kHeaderSize) + 1 ||
      static_cast<std::uint64_t>(position) > size + 1) {
    return std::string(kBadTextPosition);
  }
  part.textOffset = static_cast<std::uint64_t>(position - 1);

  part.lines = getInt16(header, kLinesAt);
  // The list program depends on this value twice, for the formula records' line check and for how
  // many text lines are read, so it is brought into range first.
  if (reader == FormReader::ListProgram && (part.lines < 1 || part.lines > kMaxLines)) {
    notes.push_back("lines " + std::to_string(part.lines) + " read as 100");
    part.lines = kMaxLines;
  }
  const int columns = getInt16(header, kColumnsAt);
  // The readers differ for values below 1: a header with -5 gives the designer 80 columns and the
  // list program 0.
  part.columns = reader == FormReader::Designer
                     ? (columns < 1 ? kPlainColumns : std::min(columns, kMaxColumns))
                     : std::clamp(columns, 0, kMaxColumns);
  if (part.columns != columns) {
    notes.push_back("columns " + std::to_string(columns) + " read as " +
                    std::to_string(part.columns));
  }

  int count = getInt16(header, kCountAt);
  if (count < 0 || count > kMaxFormulas) {
    notes.push_back("formula count " + std::to_string(count) + " read as " +
                    std::to_string(std::clamp(count, 0, kMaxFormulas)));
    count = std::clamp(count, 0, kMaxFormulas);
  }
  std::array<std::uint8_t, kFormulaRecordSize> record{};
  for (int k = 1; k <= count; ++k) {
    const std::uint64_t at = static_cast<std::uint64_t>(k) * kFormulaRecordSize;
    // A record must end before the text begins. With a count of 3 and text offset 96, record 1
    // ends at 96 and is read; record 2 would end at 144, so 2 to 3 are noted as missing. As the
    // text offset is at most the file size, this also keeps the reads inside the file.
    if (at + kFormulaRecordSize > part.textOffset) {
      notes.push_back("formula records " + std::to_string(k) + " to " + std::to_string(count) +
                      " missing");
      break;
    }
    source.read(at, record);
    const Formula f = decodeFormula(record);
    if (reader == FormReader::ListProgram && (f.resultLine < 1 || f.resultLine > part.lines)) {
      // Stops and doesn't skip, so the formulas loaded are always the first ones of the file and
      // keep their record numbers.
      break;
    }
    part.formulas.push_back(f);
  }
  return "";
}

LoadedForm readForm(ByteSource& source, FormReader reader) {
  const bool designer = reader == FormReader::Designer;
  LoadedForm form;
  HeaderPart part;
  // These are the values for plain text; readHeader overwrites them when there is a header. The
  // text offset stays 0, so the first 48 bytes are read again as text.
  part.lines = kMaxLines;
  part.columns = designer ? kPlainColumns : 0;
  std::array<std::uint8_t, kHeaderSize> header{};
  source.read(0, header);
  if (hasIdentification(header)) {
    form.hasHeader = true;
    form.refused = readHeader(source, header, reader, part, form.notes);
    if (!form.loaded()) return form;
  }
  form.formulas = std::move(part.formulas);
  form.columns = part.columns;
  if (source.size() == 0) {
    form.empty = true;
    form.lines = designer ? 0 : part.lines;
    return form;
  }
  // For a header with 60 lines the list program reads up to 62; with 99 or 100 lines the limit of
  // 100 applies.
  const int maxLines = designer ? kMaxLines : std::min(kMaxLines, part.lines + 2);
  form.rows = readLines(source, part.textOffset, maxLines);
  for (const std::string& row : form.rows) {
    form.columns = std::max(form.columns, static_cast<int>(row.size()));
  }
  // The lines really read replace the header's number, for both readers.
  form.lines = static_cast<int>(form.rows.size());
  if (designer) form.lines = std::max(form.lines, 1);
  return form;
}

}  // namespace

std::string formFileBytes(const FormGrid& text, int lines, int columns,
                          std::span<const Formula> formulas, bool alwaysHeader) {
  // The limit also bounds the text position: 100 formulas give 101 x 48 + 1 = 4849.
  const int n = static_cast<int>(std::min<std::size_t>(formulas.size(), kMaxFormulas));
  const int lineCount = std::clamp(lines, 0, kMaxLines);
  std::string lineText;
  // The text is built before the header because its first bytes help decide whether a header is
  // needed.
  for (int line = 1; line <= lineCount; ++line) lineText += text.trimmedRow(line) + "\r\n";
  // A first line that begins like the identification would make the plain text read as a
  // header: such a form gets a header with no formulas, so it reads back as it was saved.
  if (n == 0 && !alwaysHeader && !hasIdentification(lineText)) return lineText;
  std::string out(kFormIdentification);
  out += "  M";
  appendInt16(out, lineCount);
  appendInt16(out, columns);
  appendInt16(out, n);
  // Two formulas give 3 x 48 + 1 = 145, the first byte after the header and both records, counted
  // from 1.
  appendInt32(out, static_cast<std::int32_t>((n + 1) * kFormRecordSize + 1));
  out.append(kFillerLength, ' ');
  for (int k = 0; k < n; ++k) out += encodeFormula(formulas[static_cast<std::size_t>(k)]);
  return out + lineText;
}

void writeFormFile(const std::string& dosName, const FormGrid& text, int lines, int columns,
                   std::span<const Formula> formulas) {
  // The whole content is built in memory before the file is touched.
  platform::replaceFile(dosName, formFileBytes(text, lines, columns, formulas));
}

LoadedForm parseFormFile(std::span<const std::uint8_t> bytes, FormReader reader) {
  MemorySource source(bytes);
  return readForm(source, reader);
}

LoadedForm readFormFile(const std::string& dosName, FormReader reader) {
  const auto file = platform::DosFile::open(dosName, platform::DosFile::Mode::Input);
  // The source refers to the open file, so file must stay declared before it. The result holds its
  // own copies and outlives both.
  FileSource source(*file);
  return readForm(source, reader);
}

void copyRowsInto(const LoadedForm& form, FormGrid& text) {
  // Clearing first leaves blanks in the lines the loaded form doesn't have, so nothing of an
  // earlier form remains.
  text.clear();
  const int n = std::min(static_cast<int>(form.rows.size()), kMaxLines);
  for (int i = 0; i < n; ++i) text.assignRow(i + 1, form.rows[static_cast<std::size_t>(i)]);
}

}  // namespace form
