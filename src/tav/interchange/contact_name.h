// One contact as the list's thirteen fields: which of its addresses and phones a name
// keeps, how its names, title and salutation are made. Pure: a contact in, texts (UTF-8,
// not yet fitted to the record) out; the fitting to the list's widths and masks is the
// import's (tav/commands/contact_record.h).
//
// The address kept is the preferred one, else the first work, then home, then any other;
// the phone the preferred voice number, else the first work or main, then mobile, home,
// other; never a fax or a pager. The title is the job title. The salutation is the one the
// file names, else the honorific and the last name ("Dr. Müller"), else empty. An
// organisation's card has its name in the company field.
#pragma once

#include "tav/interchange/contact.h"
#include "tav/interchange/source_name.h"

namespace interchange {

SourceName contactName(const Contact& contact);

// The address and phone the name takes; nullptr when the contact has none.
const ContactAddress* keptAddress(const Contact& contact);
const ContactPhone* keptPhone(const Contact& contact);

}  // namespace interchange
