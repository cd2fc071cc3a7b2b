// Fitting an imported name to the record.
#include "tav/commands/name_import.h"

#include <algorithm>

#include "lib/minput/minput.h"
#include "tav/interchange/code_page.h"
#include "tav/list/name_save.h"
#include "tav/mrgeform/merge_fields.h"

namespace tav {

namespace {

std::string cleaned(const std::string& utf8) {
  std::string t = interchange::utf8To437(utf8);
  // Tabs and line breaks inside a value part words: a blank; other controls go.
  std::replace_if(t.begin(), t.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
                  ' ');
  std::erase_if(t, [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
  });
  return withoutEndBlanks(t);
}

// A formatted zip or phone as the characters its mask's input positions would take. Codes the
// formatted phone shows unfilled (a blank) go too, so that what is kept is what the list shows
// and exports.
std::string throughMask(const std::string& text, const std::string& mask, std::size_t& typed) {
  std::string chars = text;
  std::erase_if(chars, [&](char c) {
    return c == ' ' || mask.find(c) != std::string::npos || static_cast<unsigned char>(c) >= kFirstUnfilled;
  });
  typed = chars.size();
  return maskedValue(chars, mask);
}

}  // namespace

NameFields fitName(const interchange::SourceName& source, const ListSettings& list,
                   std::vector<FieldCut>& cuts) {
  NameFields wanted;
  std::array<std::size_t, kNameFieldCount + 1> length{};
  for (int i = 1; i <= kNameFieldCount; ++i) {
    const auto f = static_cast<std::size_t>(i);
    std::string text = cleaned(source.fields[f]);
    length[f] = text.size();
    if (i == kZipField) text = throughMask(text, list.MAILMASK, length[f]);
    if (i == 9) text = throughMask(text, list.PHONEMASK, length[f]);
    wanted[f] = std::move(text);
  }
  NameFields saved;
  namesFromRecord(recordFromName(wanted), saved);
  for (int i = 1; i <= kNameFieldCount; ++i) {
    const auto f = static_cast<std::size_t>(i);
    if (length[f] > saved[f].size()) cuts.push_back({i, saved[f], length[f]});
  }
  return saved;
}

bool isBlankName(const NameFields& NAMEFLD) {
  for (int f = 1; f <= kNameFieldCount; ++f) {
    if (NAMEFLD[static_cast<std::size_t>(f)].find_first_not_of(' ') != std::string::npos) return false;
  }
  return true;
}

}  // namespace tav
