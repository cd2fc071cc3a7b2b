// A card's properties to the list's fields.
#include "tav/interchange/vcard_names.h"

#include "platform/text/ascii_case.h"
#include "tav/interchange/region_codes.h"

namespace interchange {

namespace {

std::string component(const std::vector<std::string>& parts, std::size_t i) {
  return i < parts.size() ? parts[i] : std::string();
}

// The first property of a name for which wanted holds, or nullptr.
template <typename Pred>
const VcardProperty* firstWhere(const Vcard& card, std::string_view name, Pred wanted) {
  for (const VcardProperty& p : card.properties) {
    if (p.name == name && wanted(p)) return &p;
  }
  return nullptr;
}

const VcardProperty* chosenPhone(const Vcard& card) {
  const auto voice = [](const VcardProperty& p) {
    return !p.hasType("FAX") && !p.hasType("PAGER");
  };
  if (const auto* p = firstWhere(card, "TEL", [&](const VcardProperty& t) {
        return voice(t) && t.hasType("PREF");
      })) {
    return p;
  }
  const auto plain = [](const VcardProperty& t) {
    return !t.hasType("CELL") && !t.hasType("HOME") && !t.hasType("OTHER");
  };
  if (const auto* p = firstWhere(card, "TEL", [&](const VcardProperty& t) {
        return voice(t) && (t.hasType("WORK") || t.hasType("MAIN") || plain(t));
      })) {
    return p;
  }
  for (const char* type : {"CELL", "HOME"}) {
    if (const auto* p = firstWhere(card, "TEL", [&](const VcardProperty& t) {
          return voice(t) && t.hasType(type);
        })) {
      return p;
    }
  }
  return firstWhere(card, "TEL", voice);
}

std::string text(const VcardProperty* p) { return p ? vcardText(p->value) : std::string(); }

// The address a card gives first: the preferred one, else work, then home, then any other.
const VcardProperty* chosenAddress(const Vcard& card) {
  for (const char* type : {"PREF", "WORK", "HOME"}) {
    if (const auto* p = firstWhere(card, "ADR", [&](const VcardProperty& a) { return a.hasType(type); })) {
      return p;
    }
  }
  return card.find("ADR");
}

bool isOrganisation(const Vcard& card) {
  const std::string kind = platform::upperAscii(text(card.find("KIND")));
  const std::string kind3 = platform::upperAscii(text(card.find("X-ADDRESSBOOKSERVER-KIND")));
  return kind == "ORG" || kind == "GROUP" || kind == "LOCATION" || kind3 == "GROUP";
}

}  // namespace

SourceName vcardName(const Vcard& card, const std::string& keyFrom) {
  SourceName n;
  n.line = card.line;
  auto& f = n.fields;
  std::string honorific;
  const bool organisation = isOrganisation(card);
  if (const VcardProperty* name = organisation ? nullptr : card.find("N")) {
    const std::vector<std::string> parts = vcardComponents(name->value);
    f[2] = component(parts, 0);
    f[1] = component(parts, 1);
    const std::string middle = component(parts, 2);
    if (!middle.empty()) f[1] += (f[1].empty() ? "" : " ") + middle.substr(0, 1) + ".";
    honorific = component(parts, 3);
  }
  if (organisation) {
    // An organisation's, group's or location's card: its name is a company's.
    f[4] = text(card.find("FN"));
  } else if (card.find("N") == nullptr || (f[1].empty() && f[2].empty())) {
    // Without N: the last word of FN is the last name.
    std::string full = text(card.find("FN"));
    while (!full.empty() && full.back() == ' ') full.pop_back();
    const std::size_t blank = full.rfind(' ');
    if (blank == std::string::npos) {
      f[2] = full;
    } else {
      f[1] = full.substr(0, blank);
      f[2] = full.substr(blank + 1);
    }
  }
  f[3] = text(card.find("TITLE"));
  if (const VcardProperty* org = card.find("ORG")) f[4] = component(vcardComponents(org->value), 0);
  if (const VcardProperty* adr = chosenAddress(card)) {
    const std::vector<std::string> parts = vcardComponents(adr->value);
    // The extended address (where some programs put the street, or its first line) is the
    // street when the street part is empty, and goes before it otherwise.
    const std::string extended = component(parts, 1), street = component(parts, 2);
    f[5] = street.empty() ? extended : extended.empty() ? street : extended + ", " + street;
    f[6] = component(parts, 3);
    f[7] = component(parts, 4);
    if (const std::string code = regionCode(f[7]); !code.empty()) f[7] = code;
    f[8] = component(parts, 5);
  }
  std::string phone = text(chosenPhone(card));
  if (phone.rfind("tel:", 0) == 0) phone.erase(0, 4);
  f[9] = phone;
  if (!keyFrom.empty()) f[10] = text(card.find(keyFrom));
  if (keyFrom == "UID" && platform::upperAscii(f[10].substr(0, 9)) == "URN:UUID:") f[10].erase(0, 9);
  f[11] = text(card.find(kMessageProperty));
  f[12] = text(card.find(kCommentProperty));
  f[13] = text(card.find(kSalutationProperty));
  // A salutation the card names comes first; else one made of the honorific and the last name.
  if (f[13].empty() && !honorific.empty() && !f[2].empty()) {
    f[13] = honorific + " " + f[2];
    n.madeSalutation = true;
  }
  return n;
}

std::vector<SourceName> vcardNames(const VcardFile& file, const std::string& keyFrom) {
  std::vector<SourceName> names;
  names.reserve(file.cards.size());
  for (const Vcard& card : file.cards) names.push_back(vcardName(card, keyFrom));
  return names;
}

}  // namespace interchange
