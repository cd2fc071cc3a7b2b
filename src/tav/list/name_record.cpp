// Name records and the current name: fields and records, index keys and the zip display.
#include "tav/list/name_record.h"

#include "platform/text/ascii_case.h"

#include <algorithm>

#include "lib/minput/minput.h"

namespace tav {

namespace {

// FMTZIP turns this character into a blank wherever it is still in the text after MASKFMT.
constexpr char kInputPosition = static_cast<char>(250);

void trimTrailingBlanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

}  // namespace

void clearName(NameFields& NAMEFLD) {
  for (std::string& f : NAMEFLD) f.clear();
}

void namesFromRecord(const NameRecord& record, NameFields& NAMEFLD) {
  for (int i = 1; i <= kNameFieldCount; ++i) {
    const FieldSpan f = kNameFieldSpans[i];
    // Element 0 of the spans is a placeholder, so i picks the same field here as in NAMEFLD.
    std::string text(reinterpret_cast<const char*>(record.data()) + f.offset,
                     static_cast<std::size_t>(f.width));
    trimTrailingBlanks(text);
    // Coming after the trim, this leaves blanks that stood before a trailing 0: "AB", a blank and
    // a 0 read as "AB" and a blank.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    NAMEFLD[i] = std::move(text);
  }
}

NameRecord recordFromName(const NameFields& NAMEFLD) {
  NameRecord r;
  // Blanks fill what short fields leave over, and bytes 335 to 399, which no field covers.
  r.fill(' ');
  for (int i = 1; i <= kNameFieldCount; ++i) {
    const FieldSpan f = kNameFieldSpans[i];
    const std::string& text = NAMEFLD[i];
    // The cut at the width keeps a long text from running into the next field.
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), f.width), r.begin() + f.offset);
  }
  return r;
}

std::string indexKeyText(const std::string& field) {
  std::string key = field;
  key = platform::upperAscii(key);
  trimTrailingBlanks(key);
  return key;
}

std::string withoutTrailingBlanks(std::string text) {
  trimTrailingBlanks(text);
  return text;
}

std::string withoutEndBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // A text of blanks alone ends here, before npos could enter the length below.
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

void FMTZIP(const NameFields& NAMEFLD, const std::string& MAILMASK, std::string& text) {
  text = NAMEFLD[kZipField];
  trimTrailingBlanks(text);
  // Exactly 11 characters go into the mask: "12345" gains six blanks, and a longer code loses its
  // end.
  text.resize(11, ' ');
  std::string mask = MAILMASK;
  minput::MASKFMT(text, mask);
  std::replace(text.begin(), text.end(), kInputPosition, ' ');
  text = withoutEndBlanks(text);
  if (text == "-") {
    text.clear();
  } else if (text.size() > 1 && text.back() == '-') {
    text.pop_back();
  }
}

}  // namespace tav
