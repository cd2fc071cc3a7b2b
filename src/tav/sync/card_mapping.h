// A server's card as a name of the list, and a name as a card: the import's and the
// export's mapping (contact_record.h, vcard_names.h, writers.h), not one of the sync's own.
// Going down, a card is read as the import reads a vCard (the key from X-ZOR-KEY) and fitted
// as the import fits it. Going up, a new card is the export's card with a UID; a card the
// server already holds is edited in its own text: only the properties of fields changed in
// the list are written, every other line (PHOTO, a second TEL or ADR, NOTE, the server's own
// properties) is kept byte for byte, so that what the list cannot hold, or holds only
// transliterated ("Łukasz" as "?ukasz"), is never written over on the server.
//
// Fields to properties: 1 first name and 2 last name the N given and family names (and FN);
// 3 TITLE; 4 the first unit of ORG; 5-8 street, city, state and zip the ADR the name keeps
// (contact_name.h: the preferred one, else work, home, other); 9 the TEL it keeps; 10-13
// X-ZOR-KEY, X-ZOR-MESSAGE, X-ZOR-COMMENT, X-ZOR-SALUTATION. A field emptied in the list
// removes its property (an ADR only once all four of its fields are empty).
#pragma once

#include <array>
#include <string>

#include "tav/commands/contact_record.h"
#include "tav/list/list_file.h"

namespace tav::sync {

struct CardName {
  std::string problem;   // not empty: the card cannot be read (no BEGIN:VCARD ... END:VCARD)
  std::string uid;       // the card's UID, "" when it has none
  ContactRecord record;  // the card as the list would hold it, with the fitting's notes
};

CardName cardName(const std::string& text, const ListSettings& list);

// A new card of a name with this UID (vCard 4.0, CR LF).
std::string newCardText(const NameFields& name, const ListSettings& list, const std::string& uid);

using ChangedFields = std::array<bool, kNameFieldCount + 1>;  // [1..13]

// The server's card with the properties of the changed fields written from the name; every
// other line as the server gave it.
std::string editedCardText(const std::string& serverText, const NameFields& name,
                           const ChangedFields& changed, const ListSettings& list);

}  // namespace tav::sync
