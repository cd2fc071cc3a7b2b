// A contact's fields as the list keeps them.
#include "tav/interchange/contact_name.h"

#include <algorithm>
#include <array>

#include "tav/interchange/region_codes.h"

namespace interchange {

namespace {

// Makes the list's numbered fields out of one contact, keeping a single address and a single phone
// of however many it has. contactName fills the fields and asks keptAddress and keptPhone for the
// entries to use; both search through firstOf, and return null when nothing fits. The pointers
// they return lead into the contact's own vectors, so they hold only while the contact lives and
// those vectors are unchanged.
bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// The first of the kinds in order of preference; the preferred one before them all.
template <typename Item, typename Kind, std::size_t N>
const Item* firstOf(const std::vector<Item>& items, const std::array<Kind, N>& order) {
  // The preferred mark counts only for a kind in the order: a preferred fax does not displace a
  // mobile number. After that the kind decides, and the file's order only among items of one kind.
  for (const Item& i : items) {
    if (i.preferred && std::find(order.begin(), order.end(), i.kind) != order.end()) return &i;
  }
  for (const Kind k : order) {
    for (const Item& i : items) {
      if (i.kind == k) return &i;
    }
  }
  return nullptr;
}

std::string joinedStreet(const ContactAddress& a) {
  std::string street;
  for (const std::string& line : a.streetLines) {
    if (blank(line)) continue;
    street += (street.empty() ? "" : ", ") + line;
  }
  return street;
}

}  // namespace

const ContactAddress* keptAddress(const Contact& c) {
  constexpr std::array kOrder = {AddressKind::Work, AddressKind::Home, AddressKind::Other};
  return firstOf(c.addresses, kOrder);
}

// Fax and Pager are left out of the order, so a contact with nothing else gives null and
// contactName sets no phone.
const ContactPhone* keptPhone(const Contact& c) {
  constexpr std::array kOrder = {PhoneKind::Work, PhoneKind::Mobile, PhoneKind::Home,
                                 PhoneKind::Other};
  return firstOf(c.phones, kOrder);
}

SourceName contactName(const Contact& c) {
  SourceName n;
  n.line = c.line;
  auto& f = n.fields;
  if (c.organisation) {
    f[4] = c.organisationName.empty() ? c.formattedName : c.organisationName;
  } else {
    f[1] = c.givenName;
    if (!c.middleName.empty()) f[1] += (f[1].empty() ? "" : " ") + c.middleName.substr(0, 1) + ".";
    f[2] = c.familyName;
    // Tested after the middle name, which alone is enough to fill f[1]. "Ana Maria Silva" gives
    // "Ana Maria" and "Silva"; the trailing blanks go first, or the last name would come out
    // empty.
    if (f[1].empty() && f[2].empty()) {
      // Only a formatted name: its last word is the last name.
      std::string full = c.formattedName;
      while (!full.empty() && full.back() == ' ') full.pop_back();
      const std::size_t space = full.rfind(' ');
      if (space == std::string::npos) {
        f[2] = full;
      } else {
        f[1] = full.substr(0, space);
        f[2] = full.substr(space + 1);
      }
    }
    f[4] = c.organisationName;
  }
  f[3] = c.jobTitle;
  if (const ContactAddress* a = keptAddress(c)) {
    f[5] = joinedStreet(*a);
    f[6] = a->city;
    f[7] = a->region;
    // A region without a code stays as the contact wrote it.
    if (const std::string code = regionCode(f[7]); !code.empty()) f[7] = code;
    f[8] = a->postalCode;
  }
  if (const ContactPhone* p = keptPhone(c)) f[9] = p->number;
  f[10] = c.key;
  f[11] = c.message;
  f[12] = c.comment;
  f[13] = c.salutation;
  // Must come after f[2] and f[13] are set. It reads f[2] and not familyName, so a last name taken
  // from the formatted name serves too: "Dr." and "Silva" give "Dr. Silva".
  if (blank(f[13]) && !c.organisation && !blank(c.honorific) && !blank(f[2])) {
    f[13] = c.honorific + " " + f[2];
    n.madeSalutation = true;
  }
  return n;
}

}  // namespace interchange
