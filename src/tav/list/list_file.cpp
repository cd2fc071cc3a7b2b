// The data file of a name list: open or create, the header settings, PUTHDR, records.
#include "tav/list/list_file.h"

#include <algorithm>
#include <cmath>

#include "platform/dos_file.h"
#include "platform/host_files.h"
#include "platform/machine.h"
#include "tav/newbpt/block_file.h"

namespace tav {

namespace {

constexpr char kInputPosition = static_cast<char>(250);
// The number written after "CT\" in the identification text: the file format's version.
constexpr int kFormatNumber = 2;

namespace hdr {
// Offsets count from 0 within record 1. Bytes 50 to 69 and those from 170 on belong to no field
// here, so rewriting the header leaves them as they were.
constexpr FieldSpan kIdentification{0, 8};
constexpr FieldSpan kReserved1{8, 1};
constexpr FieldSpan kReserved2{9, 1};
constexpr FieldSpan kNameCount{10, 8};
constexpr FieldSpan kForeground{18, 2};
constexpr FieldSpan kBackground{20, 2};
constexpr FieldSpan kHighlight{22, 2};
constexpr FieldSpan kPhoneMask{24, 15};
constexpr FieldSpan kMailMask{39, 11};
constexpr FieldSpan kModemInit{70, 40};
constexpr FieldSpan kDialPrefix{110, 40};
constexpr FieldSpan kHangUp{150, 20};
}  // namespace hdr

std::string fieldText(const NameRecord& r, FieldSpan f) {
  return {reinterpret_cast<const char*>(r.data()) + f.offset, static_cast<std::size_t>(f.width)};
}

// The resize both pads with blanks and cuts: a text longer than its field loses its end instead of
// running into the next field.
void putField(NameRecord& r, FieldSpan f, const std::string& text) {
  std::string padded = text;
  padded.resize(static_cast<std::size_t>(f.width), ' ');
  std::copy(padded.begin(), padded.end(), r.begin() + f.offset);
}

// Number text: the decimal number with a leading blank when it is not negative.
std::string numberText(int n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

// A mask field: without trailing blanks, every control character 0-31 removed; the default
// when nothing above the given number of blanks is left or no input position is in it.
std::string maskFrom(const NameRecord& r, FieldSpan f, std::size_t blanks,
                     const std::string& fallback) {
  std::string mask = fieldText(r, f);
  while (!mask.empty() && mask.back() == ' ') mask.pop_back();
  // A field of zero bytes becomes empty here and so ends in the default mask.
  mask.erase(std::remove_if(mask.begin(), mask.end(),
                            [](char c) { return static_cast<unsigned char>(c) <= 31; }),
             mask.end());
  // A string of blanks sorts at or below a longer one, so a mask of nothing but blanks, up to the
  // given number, fails here. The byte 250 sorts above a blank because std::string compares its
  // bytes as unsigned.
  if (mask.compare(std::string(blanks, ' ')) <= 0 ||
      mask.find(kInputPosition) == std::string::npos) {
    return fallback;
  }
  return mask;
}

// A blank or control character is taken as no text. putField pads an empty text, so a zero byte
// read here goes back to the file as a blank.
std::string reservedFrom(const NameRecord& r, FieldSpan f) {
  const unsigned char c = r[f.offset];
  return c <= ' ' ? std::string() : std::string(1, static_cast<char>(c));
}

// Records count from 1, so record 7 begins at byte 2400. Record 0 would give a huge offset;
// readRecord and writeRecord refuse it first.
std::uint64_t offsetOf(int record) {
  return static_cast<std::uint64_t>(record - 1) * kDataRecordSize;
}

}  // namespace

std::string defaultPhoneMask() {
  const std::string d(3, kInputPosition);
  return "(" + d + ") " + d + "-" + std::string(4, kInputPosition);
}

std::string defaultMailMask() {
  return std::string(5, kInputPosition) + "-" + std::string(4, kInputPosition);
}

// The header and five reserved records are taken off: 2800 bytes are 7 records, so 1 name. A part
// record is rounded, a half going to the even number: 3000 bytes give 1.5 and count as 2 names.
// Shorter files give 0.
int nameCountFromLength(std::uint64_t length) {
  const double names = static_cast<double>(length) / kDataRecordSize - 6.0;
  return std::max(0, static_cast<int>(std::nearbyint(names)));
}

std::string oldFormatMessage(const std::string& listName) {
  const std::string bar(1, static_cast<char>(179));
  return bar + listName + ".Dat  in Ver. 1.x Format. Rename " + listName +
         ".Dat then run TAV.  Press a key." + bar;
}

// One D in either case among the first eight bytes is enough. The identification putHeaderSettings
// writes has none, so a list saved here is not taken for an old one.
bool isOldFormat(const NameRecord& header) {
  for (int i = 0; i < hdr::kIdentification.width; ++i) {
    if (header[i] == 'D' || header[i] == 'd') return true;
  }
  return false;
}

// The name count and the colours in the header are not read back; open takes the count from the
// file's length.
void settingsFromHeader(const NameRecord& header, ListSettings& list) {
  list.reserved1 = reservedFrom(header, hdr::kReserved1);
  list.reserved2 = reservedFrom(header, hdr::kReserved2);
  list.PHONEMASK = maskFrom(header, hdr::kPhoneMask, 13, defaultPhoneMask());
  list.MAILMASK = maskFrom(header, hdr::kMailMask, 11, defaultMailMask());
  list.modemInit = withoutEndBlanks(fieldText(header, hdr::kModemInit));
  list.dialPrefix = withoutEndBlanks(fieldText(header, hdr::kDialPrefix));
  list.hangUp = withoutEndBlanks(fieldText(header, hdr::kHangUp));
}

ListFile::ListFile() = default;
ListFile::~ListFile() = default;

bool ListFile::exists(const std::string& listName) {
  return newbpt::dosFileExists(dataFileName(listName));
}

ListFile::Opened ListFile::open(ListSettings& list) {
  close();
  name_ = dataFileName(list.LISTNAME);
  // Asked before the file is opened, because opening a new list's file for writing makes it exist.
  const bool existed = newbpt::dosFileExists(name_);
  file_ = platform::DosFile::open(name_, mode());
  if (existed) {
    list.NAMECOUNT = nameCountFromLength(file_->length());
    NameRecord header;
    readRecord(1, header);
    if (isOldFormat(header)) {
      close();
      return Opened::OldFormat;
    }
    settingsFromHeader(header, list);
    return Opened::Existing;
  }
  // PUTHDR changes only its own fields in the record it reads back, so these blanks are what the
  // rest of a new header keeps.
  NameRecord blank;
  blank.fill(' ');
  for (int r = 1; r < kFirstNameRecord; ++r) writeRecord(r, blank);
  reopen();
  setNewListDefaults(list);
  PUTHDR(list);
  return Opened::Created;
}

void setNewListDefaults(ListSettings& list) {
  list.PHONEMASK = defaultPhoneMask();
  list.MAILMASK = defaultMailMask();
  list.modemInit = "ATE0 S7=60 S11=55 V1 X1 S0=255";
  list.dialPrefix = "ATDT";
  list.hangUp = "ATH0";
  list.reserved1 = " ";
  list.reserved2 = " ";
  list.NAMECOUNT = 0;
}

ListSettings newListSettings(const std::string& listName) {
  ListSettings list;
  list.LISTNAME = listName;
  setNewListDefaults(list);
  return list;
}

// h must already hold the header to be changed, since bytes outside the fields, and the colours
// when keepColours is set, stay as they are.
void putHeaderSettings(NameRecord& h, const ListSettings& list, bool keepColours) {
  putField(h, hdr::kIdentification, "CT\\" + numberText(kFormatNumber) + '\x1a');
  putField(h, hdr::kReserved1, list.reserved1);
  putField(h, hdr::kReserved2, list.reserved2);
  putField(h, hdr::kNameCount, numberText(list.NAMECOUNT));
  if (!keepColours) {
    // Written without numberText's leading blank: in a field of two, " 15" would be cut to " 1".
    putField(h, hdr::kForeground, std::to_string(list.foreground));
    putField(h, hdr::kBackground, std::to_string(list.background));
    putField(h, hdr::kHighlight, std::to_string(list.highlight));
  }
  putField(h, hdr::kPhoneMask, list.PHONEMASK);
  putField(h, hdr::kMailMask, list.MAILMASK);
  putField(h, hdr::kModemInit, list.modemInit);
  putField(h, hdr::kDialPrefix, list.dialPrefix);
  putField(h, hdr::kHangUp, list.hangUp);
}

void ListFile::PUTHDR(const ListSettings& list) {
  NameRecord h;
  readRecord(1, h);
  putHeaderSettings(h, list, false);
  writeRecord(1, h);
  reopen();
}

// With no file open, or a record below 1, the caller gets all zeros and no error.
void ListFile::readRecord(int record, NameRecord& out) {
  out.fill(0);
  if (file_ && record >= 1) file_->readAt(offsetOf(record), out);
}

void ListFile::writeRecord(int record, const NameRecord& in) {
  if (file_ && record >= 1) file_->writeAt(offsetOf(record), in);
}

void ListFile::reopen() {
  if (file_) file_->close();
  file_ = platform::DosFile::open(name_, mode());
}

// The file is closed while it is cut by its host path, and a failed step is handed to the trap's
// retry as its error number. It is reopened as Random whatever mode() would choose.
void ListFile::cutTo(std::uint64_t length) {
  close();
  platform::machine().traps().retry([&] {
    std::string host;
    if (const int err = platform::machine().files().resolve(name_, host)) return err;
    return platform::truncateHostFile(host, length);
  });
  file_ = platform::DosFile::open(name_, platform::DosFile::Mode::Random);
}

void ListFile::close() {
  if (file_) file_->close();
  file_.reset();
}

platform::DosFile::Mode ListFile::mode() const {
  return readOnly_ ? platform::DosFile::Mode::Input : platform::DosFile::Mode::Random;
}

std::uint64_t ListFile::length() const { return file_ ? file_->length() : 0; }

// The caller's record number is itself raised to the first name record, so 0 comes back as 7.
void READNAME(ListFile& list, NameFields& NAMEFLD, int& record) {
  clearName(NAMEFLD);
  if (record < kFirstNameRecord) record = kFirstNameRecord;
  NameRecord r;
  list.readRecord(record, r);
  namesFromRecord(r, NAMEFLD);
}

// Unlike READNAME this does not raise a low number: records 1 to 6 are the header and the reserved
// ones, so the caller must pass 7 or more.
void writeName(ListFile& list, const NameFields& NAMEFLD, int record) {
  list.writeRecord(record, recordFromName(NAMEFLD));
}

}  // namespace tav
