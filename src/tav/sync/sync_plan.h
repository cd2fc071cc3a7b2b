// The sync decided, without doing it: fed the state of the last sync, the list's names and
// what the server says changed (with the cards fetched), it gives the cards to put and to
// remove, the records to write in the list, the conflicts and the notes, and the state as it
// is to be once all of it is done. Pure: no file, no server; the executor (sync_run.h) does
// it.
//
// What counts as a change, per name (an entry of the state, sync_state.h):
//   - in the list: a field whose digest differs from the state's; a deleted name (the list's
//     deleted record, key "Deleted") or a record past the last name; a reused record, when
//     the record's first and last name both differ from the synced ones (or, for a company
//     without a person's name, the company does) and its key is not the synced one: the
//     list reuses a deleted name's record for the next name added, and such a record is the
//     old name deleted and a new name added, never an edit of the old card;
//   - on the server: an etag that differs from the state's (the card is then read, and only
//     fields whose fitted text differs from the state's count: a phone that adds a PHOTO
//     changes nothing in the list); a card reported removed, or absent from a full listing.
// Both sides changed: fields changed on one side are taken from it; a field changed on both
// sides to different texts is a conflict, reported and left on both sides unless prefer
// settles it. Changed on one side and deleted on the other: the change wins and is put back
// on the deleting side. Names and cards new on both sides (a first sync) are paired by the
// card's X-ZOR-KEY and the name's key, else by first name, last name and company (blanks at
// the ends and case not counted); a pair whose texts differ where both have one is a
// conflict, and elsewhere each side gains what the other has.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tav/carddav/address_book.h"
#include "tav/list/list_file.h"
#include "tav/sync/card_mapping.h"
#include "tav/sync/sync_state.h"

namespace tav::sync {

enum class Prefer { None, Server, List };

struct ListName {
  int record = 0;
  NameFields fields{};
  bool deleted = false;
};

struct PlanInput {
  SyncState state;
  std::vector<ListName> names;  // every record from 7 to the last name's
  ListSettings settings;
  carddav::Changes changes;
  std::map<std::string, carddav::Card> cards;  // by href: those hrefsToFetch named
  std::string collectionPath;                  // "/user/book/", for new cards' hrefs
  Prefer prefer = Prefer::None;
  std::function<std::string()> newUid;  // a fresh UID for each new card
};

// The cards the planner needs read: new and changed on the server, those whose names
// changed in the list (their text is edited, not replaced), those put without an answer and
// those still to be removed (their etags are checked afresh).
std::vector<std::string> hrefsToFetch(const SyncState& state, const std::vector<ListName>& names,
                                      const carddav::Changes& changes);

struct PlannedUpload {
  int record = 0;
  carddav::Upload upload;
  SyncEntry done;    // the entry once the put is confirmed (its etag from the answer)
  SyncEntry before;  // the entry to keep until then
};

struct PlannedRemoval {
  carddav::Removal removal;
  SyncEntry entry;  // kept (as record 0) until the removal is confirmed
};

struct ListWrite {
  int record = 0;
  NameFields fields{};  // a deleted name's fields for a delete
};

struct SyncCounts {
  int up = 0, down = 0, deletedHere = 0, deletedThere = 0, conflicts = 0;
  int transliterated = 0;  // names brought down with text the list holds only in part
};

struct SyncPlan {
  std::vector<ListWrite> writes;          // in rising record order
  std::vector<PlannedUpload> uploads;
  std::vector<PlannedRemoval> removals;
  std::vector<std::string> conflicts;     // each named: the record, the name, the field
  std::vector<std::string> notes;         // kept edits, transliterated names, unread cards
  std::vector<std::string> here, there;   // one line per change on each side (--dry-run)
  SyncCounts counts;
  SyncState next;  // the state once every write is done (uploads as `done`, removals gone)
  std::string refusal;  // not empty: nothing is to be done (the list's capacity)
};

SyncPlan planSync(const PlanInput& input);

// The fields of a deleted name: every one blank but the key, "Deleted".
NameFields deletedNameFields();

}  // namespace tav::sync
