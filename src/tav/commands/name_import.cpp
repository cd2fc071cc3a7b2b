// Fitting an imported name to the record.
#include "tav/commands/name_import.h"

#include <algorithm>

#include "tav/interchange/code_page.h"
#include "tav/interchange/number_shape.h"
#include "tav/list/name_save.h"
#include "tav/mrgeform/merge_fields.h"

namespace tav {

namespace {

constexpr char kPosition = static_cast<char>(250);  // a mask's input position
constexpr int kSalutation = 13;
constexpr std::size_t kPlainPhonePositions = 13;
constexpr std::size_t kPlainMailPositions = 11;

std::string cleaned(const std::string& utf8, std::size_t& unheld) {
  // Printable ASCII, most of any file, is code page 437 as it is and holds no control
  // character: only its end blanks go.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 32 && u < 127;
      })) {
    unheld = 0;
    return withoutEndBlanks(utf8);
  }
  std::string t = interchange::utf8To437(utf8, unheld);
  // Tabs and line breaks inside a value part words: a blank; other controls go.
  std::replace_if(t.begin(), t.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
                  ' ');
  std::erase_if(t, [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
  });
  return withoutEndBlanks(t);
}

struct MaskShape {
  int positions = 0;
  int firstGroup = 0;
  bool plain = true;
};

MaskShape shapeOf(const std::string& mask) {
  MaskShape s;
  bool grouped = false;
  for (const char c : mask) {
    if (c == kPosition) {
      ++s.positions;
      if (!grouped) ++s.firstGroup;
    } else if (c != ' ' || s.positions > 0) {
      s.plain = false;
      if (s.positions > 0) grouped = true;
    }
  }
  return s;
}

// Whether a text reads as the mask shows a value (the list's own export of a number typed
// short: "(   ) 555-1234"): every character of the mask's own where the mask has it.
bool readsAsMask(const std::string& text, const std::string& mask) {
  if (text.size() != mask.size()) return false;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] != kPosition && text[i] != mask[i]) return false;
  }
  return true;
}

// The characters of a phone or zip as they are to meet the mask: brought to their digits
// for a shaped mask; for a plain one, a zip keeps its own blanks ("SW1A 1AA").
std::string numberCharacters(int field, const std::string& text, const std::string& mask) {
  const MaskShape shape = shapeOf(mask);
  if (!shape.plain && readsAsMask(text, mask)) {
    std::string chars;
    for (std::size_t i = 0; i < mask.size(); ++i) {
      if (mask[i] == kPosition && text[i] != ' ') chars += text[i];
    }
    return chars;
  }
  if (field == kPhoneField) return interchange::phoneCharacters(text);
  if (!shape.plain) return interchange::zipCharacters(text);
  // Codes the list shows unfilled (a blank) go, so that what is kept is what the list shows
  // and exports.
  std::string kept = text;
  std::erase_if(kept, [](char c) { return static_cast<unsigned char>(c) >= kFirstUnfilled; });
  return kept;
}

bool fits(int field, const std::string& text, const std::string& mask) {
  const MaskShape shape = shapeOf(mask);
  if (!shape.plain && readsAsMask(text, mask)) return true;
  return interchange::fillsMask(numberCharacters(field, text, mask), shape.positions,
                                shape.firstGroup, shape.plain, field != kPhoneField);
}

}  // namespace

std::string plainPhoneMask() { return std::string(kPlainPhonePositions, kPosition); }
std::string plainMailMask() { return std::string(kPlainMailPositions, kPosition); }

bool phoneFitsMask(const std::string& text, const std::string& mask) {
  std::size_t unheld = 0;
  const std::string t = cleaned(text, unheld);
  return t.empty() || fits(kPhoneField, t, mask);
}

bool zipFitsMask(const std::string& text, const std::string& mask) {
  std::size_t unheld = 0;
  const std::string t = cleaned(text, unheld);
  return t.empty() || fits(kZipField, t, mask);
}

NameFields fitName(const interchange::SourceName& source, const ListSettings& list,
                   std::vector<FieldCut>& cuts) {
  NameFields wanted;
  std::array<std::size_t, kNameFieldCount + 1> length{};
  std::array<bool, kNameFieldCount + 1> told{};
  for (int i = 1; i <= kNameFieldCount; ++i) {
    const auto f = static_cast<std::size_t>(i);
    std::size_t unheld = 0;
    std::string text = cleaned(source.fields[f], unheld);
    length[f] = text.size();
    if (unheld > 0) {
      cuts.push_back({i, text, unheld, FieldNoteKind::Unheld, source.fields[f]});
    }
    if ((i == kZipField || i == kPhoneField) && !text.empty()) {
      const std::string& mask = i == kPhoneField ? list.PHONEMASK : list.MAILMASK;
      const std::string chars = numberCharacters(i, text, mask);
      const bool fit = fits(i, text, mask);
      // A shaped mask keeps what its positions take; the rest is told, never laid further.
      const auto positions = static_cast<std::size_t>(shapeOf(mask).positions);
      text = maskedValue(shapeOf(mask).plain ? chars : chars.substr(0, positions), mask);
      length[f] = chars.size();
      if (!fit) {
        cuts.push_back({i, text, chars.size(), FieldNoteKind::Unfit, source.fields[f]});
        told[f] = true;
      }
    }
    if (i == kSalutation && source.madeSalutation &&
        text.size() > static_cast<std::size_t>(kNameFieldSpans[f].width)) {
      cuts.push_back({i, "", text.size(), FieldNoteKind::SalutationUnmade, source.fields[f]});
      text.clear();
      length[f] = 0;
    }
    wanted[f] = std::move(text);
  }
  // Each field as saving leaves it and reading gives it back (recordFromName, then
  // namesFromRecord), made from the field alone: cut to its width, trailing blanks and
  // characters 0 out.
  NameFields saved;
  for (int i = 1; i <= kNameFieldCount; ++i) {
    const auto f = static_cast<std::size_t>(i);
    std::string text = withoutTrailingBlanks(
        wanted[f].substr(0, static_cast<std::size_t>(kNameFieldSpans[f].width)));
    std::erase(text, '\0');
    saved[f] = std::move(text);
  }
  for (int i = 1; i <= kNameFieldCount; ++i) {
    const auto f = static_cast<std::size_t>(i);
    if (length[f] > saved[f].size() && !told[f]) {
      cuts.push_back({i, saved[f], length[f], FieldNoteKind::Cut, source.fields[f]});
    }
  }
  return saved;
}

}  // namespace tav
