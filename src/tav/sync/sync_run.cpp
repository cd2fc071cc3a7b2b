// The executor: the list, then the state, then the server, then the state again.
#include "tav/sync/sync_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>

#include "tav/commands/command_support.h"
#include "tav/list/list_image.h"
#include "tav/list/list_replace.h"
#include "tav/list/records_change.h"

namespace tav::sync {

namespace {

// One entry for each record from the first name's to the last, deleted names included and flagged,
// so the planner can tell a deleted name from a record past the end of the list.
std::vector<ListName> namesOf(const ListImage& image) {
  std::vector<ListName> names;
  for (int r = kFirstNameRecord; r <= lastNameRecord(image.nameCount()); ++r) {
    ListName n;
    n.record = r;
    const NameRecord bytes = image.record(r);
    namesFromRecord(bytes, n.fields);
    n.deleted = isDeletedName(bytes);
    names.push_back(std::move(n));
  }
  return names;
}

// The plan's records into the list, all or nothing: 0, or the exit status with why.
int writeListSide(const std::string& listName, ListImage& image, bool missing,
                  const std::vector<ListWrite>& writes, std::string& why) {
  // All the records go into the image in memory first. The files are touched only once every one
  // of them has fitted, so a record the index has no room for leaves the list on disk as it was;
  // the half-changed image is then dropped, since runSync returns on any status but 0.
  std::vector<RecordWrite> records;
  for (const ListWrite& w : writes) {
    const NameRecord bytes = recordFromName(w.fields);
    if (!image.put(w.record, bytes)) {
      why = listName + ".Dat: record " + std::to_string(w.record) +
            ": the index has no room or is damaged; nothing synced";
      return 1;
    }
    records.push_back({w.record, bytes});
  }
  // Record 1 is read from the image after the puts above, so it goes into the change together with
  // the records collected there.
  if (!missing) {
    const int status = writeRecordsAsOneChange(listName, image.record(1), records, why);
    if (status != 0) why = "tav: " + why;
    return status;
  }
  // A list without files yet has nothing to change record by record: the data and the index are
  // both written whole from the image.
  ListPaths paths;
  if (!listPaths(listName, paths, why)) return 2;
  if (replaceList(paths, image.dataBytes(), image.indexBytes(), *hostDisk(), why) != 0) {
    why = "tav: " + why;
    return 2;
  }
  return 0;
}

// Flushed at once, so that the line is seen before the slow step it announces.
void say(std::ostream& err, bool on, const std::string& what) {
  if (on) err << "tav --sync: " << what << '\n' << std::flush;
}

}  // namespace

// Only the last count carries a noun to inflect: 1 gives "1 conflict", 0 and 2 give "0 conflicts"
// and "2 conflicts".
std::string summaryLine(const SyncCounts& c) {
  return std::to_string(c.up) + " up, " + std::to_string(c.down) + " down, " +
         std::to_string(c.deletedHere) + " deleted here, " + std::to_string(c.deletedThere) +
         " deleted there, " + std::to_string(c.conflicts) + (c.conflicts == 1 ? " conflict" : " conflicts");
}

std::string randomUid() {
  unsigned char b[16] = {};
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  std::size_t got = 0;
  while (fd >= 0 && got < sizeof b) {
    // A read may give fewer bytes than asked, so each pass asks for the rest, starting after what
    // has come.
    const ssize_t n = ::read(fd, b + got, sizeof b - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (fd >= 0) ::close(fd);
  // The high half of byte 6 becomes the version, 4: 0xAB turns into 0x4B. In byte 8 the two top
  // bits become 10, so 0xFF turns into 0xBF. The other 122 bits stay as read.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  // 32 hex digits, 4 hyphens and the closing null make 37.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                b[14], b[15]);
  return text;
}

SyncResult runSync(const SyncRequest& request, carddav::AddressBook& book, std::ostream& err) {
  SyncResult result;
  ListImage image;
  bool missing = false;
  std::string why;
  if (const int status = loadList(request.listName, true, image, missing, why); status != 0) {
    err << why << '\n';
    result.status = status;
    return result;
  }
  PlanInput in;
  in.state = request.state;
  in.names = namesOf(image);
  in.settings = image.settings();
  in.collectionPath = book.path();
  in.prefer = request.prefer;
  // The caller's generator goes first; an empty std::function tests false, and then randomUid
  // serves.
  in.newUid = request.newUid ? request.newUid : randomUid;
  say(err, request.progress, "asking " + request.state.url + " what changed");
  in.changes = book.changesSince(in.state.token);
  // The changes must be known before this: the cards to read are chosen from them together with
  // the state and the names, and planSync finds the cards by href in the map filled below.
  const std::vector<std::string> hrefs = hrefsToFetch(in.state, in.names, in.changes);
  if (!hrefs.empty()) say(err, request.progress, "reading " + std::to_string(hrefs.size()) + " cards");
  for (carddav::Card& c : book.fetch(hrefs)) in.cards.emplace(c.href, std::move(c));

  SyncPlan plan = planSync(in);
  // Taken before the refusal is looked at, so a refused or dry run hands back its counts too.
  result.counts = plan.counts;
  if (!plan.refusal.empty()) {
    err << request.listName << ".Dat: " << plan.refusal << '\n';
    result.status = 1;
    return result;
  }
  for (const std::string& note : plan.notes) err << request.listName << ": " << note << '\n';
  // A conflict does not stop the sync: the rest of the plan is carried out, and the status is 1 at
  // the end.
  for (const std::string& c : plan.conflicts) err << request.listName << ": conflict: " << c << '\n';
  if (request.dryRun) {
    for (const std::string& h : plan.here) err << "here: would " << h << '\n';
    for (const std::string& t : plan.there) err << "server: would " << t << '\n';
    err << request.listName << ": a dry run, nothing changed: " << summaryLine(plan.counts) << '\n';
    result.status = plan.conflicts.empty() ? 0 : 1;
    return result;
  }

  // The list comes first: if this fails, neither the state file nor the server has been touched,
  // and the next run starts from the same state.
  if (!plan.writes.empty()) {
    say(err, request.progress, "writing " + std::to_string(plan.writes.size()) + " names of the list");
    if (const int status = writeListSide(request.listName, image, missing, plan.writes, why); status != 0) {
      err << why << '\n';
      result.status = status;
      return result;
    }
  }
  // The state of step 2: the list's side done, the server's not yet.
  SyncState interim = plan.next;
  // The old token stays until the last state is written. With the new one here, a run cut off on
  // the server's side would not be told of these changes again.
  interim.token = request.state.token;
  for (const PlannedUpload& u : plan.uploads) interim.entries.push_back(u.before);
  for (const PlannedRemoval& r : plan.removals) {
    SyncEntry e = r.entry;
    // The name's record may already hold a new name. Two entries for record 9, say, would be
    // refused by checkState, while record 0 may be given many times.
    e.record = 0;
    interim.entries.push_back(std::move(e));
  }
  // Nothing is sent to the server unless this is on disk: a later run finds the new cards' hrefs
  // and the cards still to be removed only here.
  if (const int status = writeStateFile(request.statePath, interim, why); status != 0) {
    err << why << '\n';
    result.status = status;
    return result;
  }

  // Built from the plan again and not from the interim state, so the new token comes in and each
  // upload and removal adds its entry only once its outcome is known.
  SyncState final = plan.next;
  int refused = 0;
  if (!plan.removals.empty()) {
    say(err, request.progress, "removing " + std::to_string(plan.removals.size()) + " cards");
    std::vector<carddav::Removal> removals;
    for (const PlannedRemoval& r : plan.removals) removals.push_back(r.removal);
    const std::vector<carddav::WriteResult> done = book.remove(removals);
    for (std::size_t i = 0; i < done.size() && i < plan.removals.size(); ++i) {
      // Results are matched to removals by position. Any other outcome counts as removed, and the
      // entry is dropped simply by not being added to the final state.
      if (done[i].outcome != carddav::WriteOutcome::PreconditionFailed) continue;
      // Changed on the server since it was listed: the next sync brings the change down.
      SyncEntry e = plan.removals[i].entry;
      e.record = 0;
      final.entries.push_back(std::move(e));
      err << request.listName << ": " << plan.removals[i].removal.href
          << " changed on the server during the sync: not removed (the next sync sees it)\n";
      ++refused;
    }
  }
  if (!plan.uploads.empty()) {
    say(err, request.progress, "putting " + std::to_string(plan.uploads.size()) + " cards");
    std::vector<carddav::Upload> uploads;
    for (const PlannedUpload& u : plan.uploads) uploads.push_back(u.upload);
    const std::vector<carddav::WriteResult> done = book.put(uploads);
    for (std::size_t i = 0; i < done.size() && i < plan.uploads.size(); ++i) {
      const PlannedUpload& u = plan.uploads[i];
      // The reverse of the removals: only Done confirms a put, and every other outcome keeps the
      // entry from before.
      if (done[i].outcome == carddav::WriteOutcome::Done) {
        SyncEntry e = u.done;
        e.etag = done[i].etag;  // "" when the server gave none: read again next time
        final.entries.push_back(std::move(e));
        continue;
      }
      // With its old etag and digests kept, an edited card still shows the list's edit and the
      // server's change to the next plan.
      final.entries.push_back(u.before);
      err << request.listName << ": " << u.upload.href
          << (u.upload.ifMatch.empty() ? " is already on the server" : " changed on the server during the sync")
          << ": not written (the next sync sees it)\n";
      ++refused;
    }
  }
  // If this fails, the server has its changes but the interim state is what the next run reads,
  // with the old token.
  if (const int status = writeStateFile(request.statePath, final, why); status != 0) {
    err << why << '\n';
    result.status = status;
    return result;
  }
  // These are the plan's counts, so a refused write is still among them; it shows in its own line
  // above and in the status.
  err << request.listName << ": " << summaryLine(plan.counts);
  if (plan.counts.transliterated > 0) {
    err << "; " << plan.counts.transliterated << " names with text the list holds only transliterated";
  }
  err << '\n';
  result.status = plan.conflicts.empty() && refused == 0 ? 0 : 1;
  return result;
}

}  // namespace tav::sync
