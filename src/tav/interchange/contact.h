// A contact as an address book keeps it, whatever format it came in: the names, the
// honorific, the organisation, every address and phone with its kind, the identifiers and
// the notes. The CSV and vCard readers give contacts (csv_names.h, vcard_names.h); one
// mapping (contact_name.h) makes a name of the list's fields of any of them, so that a
// person reads the same from a phone's vCard, a mail program's CSV and, later, a server's
// card. Texts are UTF-8, as the file gave them.
#pragma once

#include <string>
#include <vector>

namespace interchange {

enum class AddressKind { Work, Home, Other };

struct ContactAddress {
  AddressKind kind = AddressKind::Other;
  bool preferred = false;  // vCard PREF; a CSV row's first address in its columns' order
  // The street's lines in reading order (vCard: the extended address, then the street; a
  // CSV: its "Street" and then its "Street 2").
  std::vector<std::string> streetLines;
  std::string city, region, postalCode, country;
};

// Work covers a main or plain voice number (a TEL with no type, a CSV "Phone" column).
enum class PhoneKind { Work, Mobile, Home, Other, Fax, Pager };

struct ContactPhone {
  PhoneKind kind = PhoneKind::Work;
  bool preferred = false;
  std::string number;  // as written ("tel:" of a vCard 4 URI already gone)
};

struct Contact {
  int line = 0;               // the line (CSV row) or the BEGIN line (vCard) it came from
  bool organisation = false;  // a card of an organisation, group or location (KIND)
  // A CSV's first-name column ("First & MI" of the list's own files) is the given name whole.
  std::string givenName, familyName, middleName, honorific;
  std::string formattedName;  // vCard FN: the name when the card has no N
  std::string organisationName, jobTitle;
  std::vector<ContactAddress> addresses;  // in the file's order
  std::vector<ContactPhone> phones;       // in the file's order
  std::string uid;   // vCard UID, as given
  std::string key;   // the list's key: a key column, X-ZOR-KEY or the --key-from property
  std::string note;  // vCard NOTE
  // The list's own fields that only its own files carry (a CSV column, X-ZOR-...).
  std::string message, comment, salutation;
};

}  // namespace interchange
