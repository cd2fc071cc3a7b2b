// A contact as a name of the list: the contact's fields (interchange/contact_name.h) fitted
// to the name record by the add screen's rules and the list's masks (name_import.h), with
// every note of what was cut, transliterated, reshaped or left empty, and whether the
// contact is no name of the list at all (no name and no company). Fed values only: the
// import uses it, and a sync can, both ways through the same two steps.
//
// It lives here, not beside the readers, because fitting needs the list's record and masks,
// which the pure readers know nothing of.
#pragma once

#include <vector>

#include "tav/commands/name_import.h"
#include "tav/interchange/contact.h"
#include "tav/interchange/source_name.h"

namespace tav {

struct ContactRecord {
  interchange::SourceName source;  // the contact's fields before fitting (UTF-8)
  NameFields fields;               // as saving would have left them (code page 437)
  std::vector<FieldCut> notes;
  bool skipped = false;  // no first name, last name or company: nothing to add
};

ContactRecord recordOfContact(const interchange::Contact& contact, const ListSettings& list);
// The same from the contact's fields already chosen (a name kept while a file is read).
ContactRecord recordOfName(interchange::SourceName source, const ListSettings& list);

}  // namespace tav
