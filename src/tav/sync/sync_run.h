// The sync done: the list read, the server asked what changed, the plan (sync_plan.h) carried
// out. The caller holds the list's exclusive lock (list_lock.h) and has put a cut-off save
// right; the address book is open.
//
// The order makes a sync cut off anywhere safe to run again, and the rerun converge:
//   1. the list's side as one change of the list's journal (records_change.h; a list the
//      sync creates is written whole, list_replace.h): the list is old or new;
//   2. LIST.Syn with the list's side done, each new card's href and UID chosen (pending), each
//      card to remove kept as record 0, each edited card still at its old etag and fields;
//   3. the removals (If-Match) and the puts (If-None-Match: * for a new card, If-Match of
//      its etag for an edited one);
//   4. LIST.Syn with what the server confirmed and the new sync token.
// A stop after 1 leaves fields that agree on both sides, which the next plan takes as agreed;
// after 2, a pending card is read back by its href and put again only when it is not there
// (If-None-Match keeps a second copy out); a write the server refuses (412: changed there
// meanwhile) stays for the next sync, which sees the server's change.
#pragma once

#include <iosfwd>
#include <string>

#include "tav/carddav/address_book.h"
#include "tav/sync/sync_plan.h"

namespace tav::sync {

struct SyncRequest {
  std::string listName;
  std::string statePath;
  SyncState state;  // as read (entries dropped when the collection is another one)
  Prefer prefer = Prefer::None;
  bool dryRun = false;
  bool progress = false;  // say each step on err (a terminal's)
  std::function<std::string()> newUid;
};

struct SyncResult {
  int status = 0;  // 0 in step; 1 conflicts, refused writes or refused; 2 a file or the server
  SyncCounts counts;
};

// Carries out the sync; every message (the plan's notes and conflicts, the dry run's
// changes, the summary line) on err. A DavError from the book is let through, after the
// state of what was confirmed is written.
SyncResult runSync(const SyncRequest& request, carddav::AddressBook& book, std::ostream& err);

// "3 up, 5 down, 1 deleted here, 0 deleted there, 0 conflicts"
std::string summaryLine(const SyncCounts& counts);

// A random UID (RFC 4122 version 4), from the system's random source.
std::string randomUid();

}  // namespace tav::sync
