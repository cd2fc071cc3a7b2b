// A contact fitted to the record.
#include "tav/commands/contact_record.h"

#include "tav/interchange/contact_name.h"

namespace tav {

// Both entry points meet here: a contact is first reduced to its chosen fields, which fitName then
// fits to the list, adding its notes.
ContactRecord recordOfName(interchange::SourceName source, const ListSettings& list) {
  ContactRecord r;
  r.source = std::move(source);
  r.fields = fitName(r.source, list, r.notes);
  // Looks at the fitted fields, not the source's.
  r.skipped = r.fields[1].empty() && r.fields[2].empty() && r.fields[4].empty();
  return r;
}

ContactRecord recordOfContact(const interchange::Contact& contact, const ListSettings& list) {
  return recordOfName(interchange::contactName(contact), list);
}

}  // namespace tav
