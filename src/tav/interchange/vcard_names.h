// The contacts of vCards: N (or FN when N is empty), KIND, ORG, TITLE, every ADR and TEL
// with its TYPE and PREF, UID, NOTE, and the key from a property the user names (NOTE, UID,
// X-...; a UID's "urn:uuid:" dropped). The list's own export writes its message, comment and salutation as
// X-ZOR-MESSAGE, X-ZOR-COMMENT and X-ZOR-SALUTATION (and the key as X-ZOR-KEY); they are
// read back.
#pragma once

#include <string>
#include <vector>

#include "tav/interchange/contact.h"
#include "tav/interchange/source_name.h"
#include "tav/interchange/vcard_reader.h"

namespace interchange {

inline constexpr const char* kKeyProperty = "X-ZOR-KEY";
inline constexpr const char* kMessageProperty = "X-ZOR-MESSAGE";
inline constexpr const char* kCommentProperty = "X-ZOR-COMMENT";
inline constexpr const char* kSalutationProperty = "X-ZOR-SALUTATION";

// keyFrom: the property (upper case) whose value is the key, "" for none.
Contact vcardContact(const Vcard& card, const std::string& keyFrom);

// The card's contact as the list's fields (contact_name.h).
SourceName vcardName(const Vcard& card, const std::string& keyFrom);

std::vector<SourceName> vcardNames(const VcardFile& file, const std::string& keyFrom);

}  // namespace interchange
