// A card's properties as a contact.
#include "tav/interchange/vcard_names.h"

#include "platform/text/ascii_case.h"
#include "tav/interchange/contact_name.h"

namespace interchange {

namespace {

// Turns parsed cards into contacts and, through contactName, into the list's fields. Structured
// values are split before they are unescaped, so an escaped ";" stays inside its component. A
// missing property or component becomes an empty string. Cards keep their order, one name for
// each.
std::string component(const std::vector<std::string>& parts, std::size_t i) {
  return i < parts.size() ? parts[i] : std::string();
}

std::string text(const VcardProperty* p) { return p ? vcardText(p->value) : std::string(); }

// Compared whole and case-blind; with neither property the card is a person's.
bool isOrganisation(const Vcard& card) {
  const std::string kind = platform::upperAscii(text(card.find("KIND")));
  const std::string kind3 = platform::upperAscii(text(card.find("X-ADDRESSBOOKSERVER-KIND")));
  return kind == "ORG" || kind == "GROUP" || kind == "LOCATION" || kind3 == "GROUP";
}

// The order settles numbers with several types: "WORK,FAX" is a fax and "WORK,CELL" a work number.
PhoneKind phoneKind(const VcardProperty& t) {
  if (t.hasType("FAX")) return PhoneKind::Fax;
  if (t.hasType("PAGER")) return PhoneKind::Pager;
  if (t.hasType("WORK") || t.hasType("MAIN")) return PhoneKind::Work;
  if (t.hasType("CELL")) return PhoneKind::Mobile;
  if (t.hasType("HOME")) return PhoneKind::Home;
  if (t.hasType("OTHER")) return PhoneKind::Other;
  return PhoneKind::Work;  // a voice number of no kind is the main one
}

AddressKind addressKind(const VcardProperty& a) {
  if (a.hasType("WORK")) return AddressKind::Work;
  if (a.hasType("HOME")) return AddressKind::Home;
  return AddressKind::Other;
}

}  // namespace

Contact vcardContact(const Vcard& card, const std::string& keyFrom) {
  Contact c;
  c.line = card.line;
  c.organisation = isOrganisation(card);
  // N runs family, given, middle, honorific: "Doe;Ann;B.;Dr." fills the four in that order. A
  // fifth component, the suffixes, is not taken.
  if (const VcardProperty* name = card.find("N")) {
    const std::vector<std::string> parts = vcardComponents(name->value);
    c.familyName = component(parts, 0);
    c.givenName = component(parts, 1);
    c.middleName = component(parts, 2);
    c.honorific = component(parts, 3);
  }
  c.formattedName = text(card.find("FN"));
  c.jobTitle = text(card.find("TITLE"));
  if (const VcardProperty* org = card.find("ORG")) {
    // The components after the first are units within the organisation and are left out.
    c.organisationName = component(vcardComponents(org->value), 0);
  }
  // Addresses and phones may repeat, so they are collected in card order; find() would give the
  // first alone.
  for (const VcardProperty& p : card.properties) {
    if (p.name == "ADR") {
      // Component 0, the post-office box, is not taken.
      const std::vector<std::string> parts = vcardComponents(p.value);
      ContactAddress a;
      a.kind = addressKind(p);
      a.preferred = p.hasType("PREF");
      // The extended address is where some programs put the street, or its first line.
      a.streetLines = {component(parts, 1), component(parts, 2)};
      a.city = component(parts, 3);
      a.region = component(parts, 4);
      a.postalCode = component(parts, 5);
      a.country = component(parts, 6);
      c.addresses.push_back(std::move(a));
    } else if (p.name == "TEL") {
      std::string number = vcardText(p.value);
      // rfind from position 0 tests the beginning alone: "tel:+1-555" becomes "+1-555".
      if (number.rfind("tel:", 0) == 0) number.erase(0, 4);
      c.phones.push_back({phoneKind(p), p.hasType("PREF"), std::move(number)});
    }
  }
  c.uid = text(card.find("UID"));
  c.note = text(card.find("NOTE"));
  if (!keyFrom.empty()) c.key = text(card.find(keyFrom));
  // Nine is the length of "urn:uuid:", and a shorter key simply fails the comparison. c.uid keeps
  // the prefix; just the key loses it.
  if (keyFrom == "UID" && platform::upperAscii(c.key.substr(0, 9)) == "URN:UUID:") c.key.erase(0, 9);
  c.message = text(card.find(kMessageProperty));
  c.comment = text(card.find(kCommentProperty));
  c.salutation = text(card.find(kSalutationProperty));
  return c;
}

SourceName vcardName(const Vcard& card, const std::string& keyFrom) {
  return contactName(vcardContact(card, keyFrom));
}

std::vector<SourceName> vcardNames(const VcardFile& file, const std::string& keyFrom) {
  std::vector<SourceName> names;
  names.reserve(file.cards.size());
  for (const Vcard& card : file.cards) names.push_back(vcardName(card, keyFrom));
  return names;
}

}  // namespace interchange
