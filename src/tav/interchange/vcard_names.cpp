// A card's properties to the list's fields.
#include "tav/interchange/vcard_names.h"

namespace interchange {

namespace {

// Turns parsed vCard cards into names with the list's fields. vcardNames calls vcardName once for
// each card and keeps the cards' order; vcardName picks a property for a field, splits structured
// values with vcardComponents and unescapes plain ones with vcardText. A missing property or
// component becomes an empty string through text and component, so a sparse card still gives a
// full array of fields.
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

// Tries ever weaker rules and takes the first hit: a preferred number that is neither fax nor
// pager, then such a number typed WORK or VOICE, then any such number, then any TEL at all. A card
// with only a fax number therefore gives that one; nullptr means the card has no TEL.
const VcardProperty* chosenPhone(const Vcard& card) {
  const auto voice = [](const VcardProperty& p) {
    return !p.hasType("FAX") && !p.hasType("PAGER");
  };
  if (const auto* p = firstWhere(card, "TEL", [&](const VcardProperty& t) {
        return voice(t) && t.hasType("PREF");
      })) {
    return p;
  }
  if (const auto* p = firstWhere(card, "TEL", [&](const VcardProperty& t) {
        return voice(t) && (t.hasType("WORK") || t.hasType("VOICE"));
      })) {
    return p;
  }
  if (const auto* p = firstWhere(card, "TEL", voice)) return p;
  return card.find("TEL");
}

std::string text(const VcardProperty* p) { return p ? vcardText(p->value) : std::string(); }

}  // namespace

SourceName vcardName(const Vcard& card, const std::string& keyFrom) {
  SourceName n;
  n.line = card.line;
  auto& f = n.fields;
  if (const VcardProperty* name = card.find("N")) {
    const std::vector<std::string> parts = vcardComponents(name->value);
    // N puts the last name first: "Smith;Ann;Beth" gives "Smith" here and "Ann B." in f[1].
    f[2] = component(parts, 0);
    f[1] = component(parts, 1);
    const std::string middle = component(parts, 2);
    if (!middle.empty()) f[1] += (f[1].empty() ? "" : " ") + middle.substr(0, 1) + ".";
  }
  if (card.find("N") == nullptr) {
    // Without N: the last word of FN is the last name.
    std::string full = text(card.find("FN"));
    while (!full.empty() && full.back() == ' ') full.pop_back();
    // "Mary Ann Smith" has its last blank at 8, giving "Mary Ann" and "Smith"; a single word is
    // all last name.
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
  const VcardProperty* adr =
      firstWhere(card, "ADR", [](const VcardProperty& p) { return p.hasType("PREF"); });
  if (!adr) adr = card.find("ADR");
  if (adr) {
    const std::vector<std::string> parts = vcardComponents(adr->value);
    // Components 0 and 1 of ADR, the post office box and the extended address, have no field here.
    f[5] = component(parts, 2);
    f[6] = component(parts, 3);
    f[7] = component(parts, 4);
    f[8] = component(parts, 5);
  }
  std::string phone = text(chosenPhone(card));
  // A number may come as a URI: "tel:+1-555" becomes "+1-555".
  if (phone.rfind("tel:", 0) == 0) phone.erase(0, 4);
  f[9] = phone;
  if (!keyFrom.empty()) f[10] = text(card.find(keyFrom));
  f[11] = text(card.find(kMessageProperty));
  f[12] = text(card.find(kCommentProperty));
  f[13] = text(card.find(kSalutationProperty));
  return n;
}

std::vector<SourceName> vcardNames(const VcardFile& file, const std::string& keyFrom) {
  std::vector<SourceName> names;
  names.reserve(file.cards.size());
  for (const Vcard& card : file.cards) names.push_back(vcardName(card, keyFrom));
  return names;
}

}  // namespace interchange
