// Rows and cards made names as they end.
#include "tav/commands/import_reading.h"

#include "platform/text/ascii_case.h"
#include "tav/interchange/contact_name.h"
#include "tav/interchange/vcard_names.h"

namespace tav {

namespace {

const interchange::Problems kNone;
const interchange::Problem kNoProblem;

}  // namespace

ImportReading::ImportReading(Format format, std::vector<std::pair<int, std::string>> maps,
                             std::string keyFrom, std::size_t keep)
    : format_(format), maps_(std::move(maps)), keyFrom_(std::move(keyFrom)), keep_(keep) {
  if (format_ == Format::Csv) csv_ = std::make_unique<interchange::CsvStream>();
  if (format_ == Format::Vcard) vcard_ = std::make_unique<interchange::VcardStream>();
}

ImportReading::~ImportReading() = default;

const interchange::Problems& ImportReading::problems() const {
  return csv_ ? csv_->table().problems : vcard_ ? vcard_->file().problems : kNone;
}

const interchange::Problem& ImportReading::fatal() const {
  return csv_ ? csv_->table().fatal : vcard_ ? vcard_->file().fatal : kNoProblem;
}

int ImportReading::headerLine() const { return csv_ ? csv_->table().headerLine : 0; }

void ImportReading::keep(interchange::SourceName name) {
  if (names_.size() < keep_) names_.push_back(std::move(name));
  ++count_;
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
