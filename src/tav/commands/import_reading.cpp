// Rows and cards made names as they end.
#include "tav/commands/import_reading.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/text/ascii_case.h"
#include "tav/interchange/contact_name.h"
#include "tav/interchange/vcard_names.h"

namespace tav {

namespace {

const interchange::Problems kNone;
const interchange::Problem kNoProblem;

// Longer than any value a reader lets through (a line's limit): a scratch file that says
// more is not the one written.
constexpr std::uint32_t kLongestValue = 1u << 24;

void putWord(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

ImportReading::ImportReading(Format format, std::vector<std::pair<int, std::string>> maps,
                             std::string keyFrom, std::size_t keep)
    : format_(format), maps_(std::move(maps)), keyFrom_(std::move(keyFrom)), keep_(keep) {
  if (format_ == Format::Csv) csv_ = std::make_unique<interchange::CsvStream>();
  if (format_ == Format::Vcard) vcard_ = std::make_unique<interchange::VcardStream>();
}

ImportReading::~ImportReading() {
  if (spool_ != nullptr) std::fclose(spool_);
}

const interchange::Problems& ImportReading::problems() const {
  return csv_ ? csv_->table().problems : vcard_ ? vcard_->file().problems : kNone;
}

const interchange::Problem& ImportReading::fatal() const {
  return csv_ ? csv_->table().fatal : vcard_ ? vcard_->file().fatal : kNoProblem;
}

int ImportReading::headerLine() const { return csv_ ? csv_->table().headerLine : 0; }

// A name as the scratch file holds it: its line, whether the salutation was made, and each
// field's length and bytes.
void ImportReading::keep(interchange::SourceName name) {
  ++count_;
  if (kept_ >= keep_ || !spoolFault_.empty()) return;
  if (spool_ == nullptr && (spool_ = std::tmpfile()) == nullptr) {
    spoolFault_ = std::string("no scratch file (") + std::strerror(errno) + ")";
    return;
  }
  std::string bytes;
  putWord(bytes, static_cast<std::uint32_t>(name.line));
  bytes += name.madeSalutation ? '\1' : '\0';
  for (int f = 1; f <= interchange::kFieldCount; ++f) {
    const std::string& v = name.fields[static_cast<std::size_t>(f)];
    putWord(bytes, static_cast<std::uint32_t>(v.size()));
    bytes += v;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), spool_) != bytes.size()) {
    spoolFault_ = std::string("the scratch file cannot be written (") + std::strerror(errno) + ")";
    return;
  }
  ++kept_;
}

bool ImportReading::rewind() {
  back_.clear();
  backAt_ = 0;
  if (spool_ == nullptr) return kept_ == 0;
  if (std::fflush(spool_) != 0 || std::fseek(spool_, 0, SEEK_SET) != 0) {
    spoolFault_ = std::string("the scratch file cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

// The next size bytes of the scratch file, read back 64 KiB at a time; false at its end.
bool ImportReading::readBack(char* out, std::size_t size) {
  while (size > 0) {
    if (backAt_ == back_.size()) {
      back_.resize(std::size_t{64} << 10);
      back_.resize(std::fread(back_.data(), 1, back_.size(), spool_));
      backAt_ = 0;
      if (back_.empty()) return false;
    }
    const std::size_t n = std::min(size, back_.size() - backAt_);
    std::memcpy(out, back_.data() + backAt_, n);
    backAt_ += n;
    out += n;
    size -= n;
  }
  return true;
}

bool ImportReading::readWord(std::uint32_t& v) {
  unsigned char b[4];
  if (!readBack(reinterpret_cast<char*>(b), 4)) return false;
  v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  return true;
}

bool ImportReading::next(interchange::SourceName& name) {
  if (spool_ == nullptr) return false;
  std::uint32_t line = 0;
  if (!readWord(line)) return false;  // the end
  char made = 2;
  bool whole = readBack(&made, 1) && (made == 0 || made == 1);
  name.line = static_cast<int>(line);
  name.madeSalutation = made == 1;
  for (int f = 1; whole && f <= interchange::kFieldCount; ++f) {
    std::uint32_t size = 0;
    std::string& v = name.fields[static_cast<std::size_t>(f)];
    whole = readWord(size) && size <= kLongestValue;
    if (whole) {
      v.resize(size);
      whole = readBack(v.data(), size);
    }
  }
  if (!whole) spoolFault_ = "the scratch file does not read back as written";
  return whole;
}

// A stream's format from its first text that is not blank: BEGIN:VCARD, or else a CSV.
// Until eleven characters of it have come (or the end, or a line's worth of blanks) the text
// is held.
bool ImportReading::decide(std::string_view utf8, bool atEnd) {
  undecided_.append(utf8);
  const std::size_t first = undecided_.find_first_not_of(" \t\n");
  const bool known = first != std::string::npos && undecided_.size() - first >= 11;
  if (!known && !atEnd && undecided_.size() <= interchange::kMaxLine) return true;
  const std::string start = first == std::string::npos ? "" : undecided_.substr(first, 11);
  format_ = platform::upperAscii(start) == "BEGIN:VCARD" ? Format::Vcard : Format::Csv;
  if (format_ == Format::Csv) csv_ = std::make_unique<interchange::CsvStream>();
  if (format_ == Format::Vcard) vcard_ = std::make_unique<interchange::VcardStream>();
  const std::string text = std::move(undecided_);
  undecided_.clear();
  return take(text);
}

bool ImportReading::takeRows() {
  const interchange::CsvTable& t = csv_->table();
  if (!choice_ && t.headerLine > 0) {
    for (const auto& [field, column] : maps_) {
      if (field == 0) return false;  // told by the command once the file's own faults are
    }
    choice_ = interchange::chooseColumns(t.header, maps_);
    if (!choice_->refusal.empty()) return false;
    contacts_ = std::make_unique<interchange::CsvContacts>(t.header, *choice_);
  }
  for (const interchange::CsvRow& row : csv_->takeRows()) {
    keep(interchange::contactName(contacts_->contact(row)));
  }
  return true;
}

void ImportReading::takeCards() {
  for (const interchange::Vcard& card : vcard_->takeCards()) {
    keep(interchange::vcardName(card, keyFrom_));
  }
}

bool ImportReading::take(std::string_view utf8) {
  if (stopped_) return false;
  if (format_ == Format::Unknown) return decide(utf8, false);
  bool more = true;
  if (csv_) {
    more = csv_->feed(utf8) && takeRows();
  } else {
    more = vcard_->feed(utf8);
    takeCards();
  }
  stopped_ = !more;
  return more;
}

void ImportReading::finish() {
  if (stopped_) return;
  if (format_ == Format::Unknown && !decide("", true)) return;
  if (stopped_) return;
  if (csv_) {
    if (csv_->finish()) takeRows();
  } else {
    vcard_->finish();
    takeCards();
  }
}

}  // namespace tav
