// The planner on a table of cases: each side's edits, deletes and adds since the last sync,
// conflicts and how --prefer settles them, an edit against a delete, a reused record, a first
// sync's pairing, a pending put, and a server with more cards than a list holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tav/sync/sync_plan.h"

// The table names only what each case expects; the rest is empty.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tav::sync {
namespace {

ListSettings settings() { return newListSettings("Contacts"); }

// Fields are numbered from 1 and slot 0 stays empty: 1 is the first name, 2 the last name, 10 the
// key. The cases also use 9, the phone, and 12, the comment.
NameFields person(const std::string& first, const std::string& last, const std::string& key = "") {
  NameFields n{};
  n[1] = first;
  n[2] = last;
  n[10] = key;
  return n;
}

// Two names synced: Ann (record 7, her card with a photo) and Bob (record 8).
struct World {
  World() {
    // The world starts fully in step: list, saved state and server agree, and the change listing
    // is empty but for its new token. A case therefore has to make only the difference it is
    // about.
    state.url = "http://127.0.0.1/b/";
    state.token = "t1";
    // The list has no field for a photo, so a card that was rebuilt from the list instead of
    // edited would lose it, and the check after each case would notice.
    addSynced(7, person("Ann", "Smith"), "/b/ann.vcf", "PHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\n");
    addSynced(8, person("Bob", "Jones"), "/b/bob.vcf", "");
    changes.token = "t2";
  }
  // Enters one name in all three places: the list, the saved state and the server. The etag and
  // uid must be the same in the state and on the server, or the pair would look changed from the
  // start.
  void addSynced(int record, const NameFields& n, const std::string& href, const std::string& extra) {
    names.push_back({record, n, false});
    SyncEntry e;
    e.record = record;
    e.href = href;
    // Takes the three letters after "/b/", so "/b/ann.vcf" gives "ann"; it suits only names of
    // that length.
    e.uid = href.substr(3, 3);
    e.etag = "\"1\"";
    // The digests record the fields as they were at the last sync. A field that no longer matches
    // its digest has been edited since, on whichever side it is found.
    e.digests = digestsOf(n);
    state.entries.push_back(e);
    std::string text = newCardText(n, settings(), e.uid);
    text.insert(text.find("END:VCARD"), extra);
    server[href] = {href, e.etag, text};
  }
  // Works because the names lie in record order without gaps from record 7 on: record 7 is
  // names[0], record 8 names[1]. There is no range check, so the record must already be in the
  // list.
  NameFields& here(int record) { return names[static_cast<std::size_t>(record - 7)].fields; }
  // A card changed on the server: its text through f, a new etag, and the change listed.
  void there(const std::string& href, const std::function<void(NameFields&)>& f) {
    const NameFields old = cardName(server[href].text, settings()).record.fields;
    NameFields n = old;
    f(n);
    ChangedFields changed{};
    // Only fields that f really altered are marked, so the edited card keeps its other properties
    // as they were. The etag becomes "2" and the change is listed even when f alters nothing,
    // which the unreadable card's case relies on.
    for (std::size_t i = 1; i <= kNameFieldCount; ++i) changed[i] = n[i] != old[i];
    server[href] = {href, "\"2\"", editedCardText(server[href].text, n, changed, settings())};
    changes.changed.push_back({href, "\"2\""});
  }
  void removedThere(const std::string& href) {
    // The card must go from the server as well as into the removed list; otherwise the fetch in
    // plan() could still hand it over.
    server.erase(href);
    changes.removed.push_back(href);
  }
  void newThere(const std::string& href, const NameFields& n) {
    server[href] = {href, "\"1\"", newCardText(n, settings(), "n-" + href)};
    changes.changed.push_back({href, "\"1\""});
  }

  // Builds its input from copies and leaves the world untouched, so a test can plan, alter a name
  // and plan again.
  SyncPlan plan(Prefer prefer = Prefer::None) const {
    PlanInput in;
    in.state = state;
    in.names = names;
    in.settings = settings();
    in.changes = changes;
    // As the book's fetch answers: the cards asked for that are there.
    for (const std::string& href : hrefsToFetch(state, names, changes)) {
      // A card that was asked for but is gone is simply left out of the answer. One that was not
      // asked for never reaches the planner, so each case tests hrefsToFetch too.
      if (server.count(href)) in.cards[href] = server.at(href);
    }
    in.collectionPath = "/b/";
    in.prefer = prefer;
    // A fixed uid makes the address of a new card predictable, /b/fresh.vcf. It also means that a
    // case can add just one new name on the list's side.
    in.newUid = [] { return std::string("fresh"); };
    return planSync(in);
  }

  SyncState state;
  std::vector<ListName> names;
  carddav::Changes changes;
  std::map<std::string, carddav::Card> server;
};

struct Expected {
  // What a case leaves out is still checked: a count must be 0 and a vector empty. Only the note
  // is different; when it is empty, nothing is asked of the messages.
  int up = 0, down = 0, deletedHere = 0, deletedThere = 0, conflicts = 0;
  std::vector<std::string> puts;     // "href ifMatch"
  std::vector<std::string> removes;  // hrefs
  std::vector<std::string> writes;   // "record field=text"
  std::string note;                  // found in the notes or conflicts
};

struct Case {
  const char* what;
  std::function<void(World&)> setUp;
  Prefer prefer;
  Expected expected;
};

std::string allText(const SyncPlan& p) {
  std::string out;
  for (const std::string& n : p.notes) out += n + "\n";
  for (const std::string& c : p.conflicts) out += c + "\n";
  return out;
}

TEST(SyncPlan, EachSidesChangesOnATableOfCases) {
  // Makes an edit that sets the comment field. The text is captured by value because the edit runs
  // after this call has returned.
  const auto comment = [](const std::string& t) { return [t](NameFields& n) { n[12] = t; }; };
  const Case cases[] = {
      {"nothing changed", [](World&) {}, Prefer::None, {}},
      {"a comment changed here", [](World& w) { w.here(7)[12] = "here"; }, Prefer::None,
       {.up = 1, .puts = {"/b/ann.vcf \"1\""}}},
      {"a comment changed on the server", [&](World& w) { w.there("/b/ann.vcf", comment("there")); },
       Prefer::None, {.down = 1, .writes = {"7 12=there"}}},
      {"different fields on both sides",
       [&](World& w) {
         // Both edits survive, since they touch different fields. The put carries etag "2", that
         // of the card just read, and not the "1" of the last sync, so it matches the card as it
         // now stands on the server.
         w.here(7)[3] = "Boss";
         w.there("/b/ann.vcf", comment("there"));
       },
       Prefer::None, {.up = 1, .down = 1, .puts = {"/b/ann.vcf \"2\""}, .writes = {"7 12=there"}}},
      {"the same change on both sides",
       [&](World& w) {
         w.here(7)[12] = "same";
         w.there("/b/ann.vcf", comment("same"));
       },
       Prefer::None, {}},
      {"one field changed differently on both sides",
       [&](World& w) {
         // With no preference given, neither side is written: one conflict, no put and no write.
         // The next two cases settle the same clash, one by a write to the list, the other by a
         // put.
         w.here(7)[12] = "here";
         w.there("/b/ann.vcf", comment("there"));
       },
       Prefer::None, {.conflicts = 1, .note = "Comment here \"here\", on the server \"there\""}},
      {"the same, the server preferred",
       [&](World& w) {
         w.here(7)[12] = "here";
         w.there("/b/ann.vcf", comment("there"));
       },
       Prefer::Server, {.down = 1, .writes = {"7 12=there"}}},
      {"the same, the list preferred",
       [&](World& w) {
         w.here(7)[12] = "here";
         w.there("/b/ann.vcf", comment("there"));
       },
       Prefer::List, {.up = 1, .puts = {"/b/ann.vcf \"2\""}}},
      {"deleted here", [](World& w) { w.names[0].deleted = true; }, Prefer::None,
       {.deletedThere = 1, .removes = {"/b/ann.vcf"}}},
      {"deleted here, changed there",
       [&](World& w) {
         // Only the flag is set and the fields stay as they were, so the comment is the one
         // difference that shows up among the writes. The change wins over the delete.
         w.names[0].deleted = true;
         w.there("/b/ann.vcf", comment("there"));
       },
       Prefer::None, {.down = 1, .writes = {"7 12=there"}, .note = "deleted here and changed on the server: kept"}},
      {"deleted there", [](World& w) { w.removedThere("/b/ann.vcf"); }, Prefer::None,
       {.deletedHere = 1, .writes = {"7 2=", "7 10=Deleted"}}},
      {"gone from a full listing",
       [](World& w) {
         w.server.erase("/b/ann.vcf");
         // In a full listing a missing card counts as deleted, without an entry among the removed
         // ones. Bob is listed with his known etag, so nothing happens to him.
         w.changes.full = true;
         w.changes.changed = {{"/b/bob.vcf", "\"1\""}};
       },
       Prefer::None, {.deletedHere = 1, .writes = {"7 2=", "7 10=Deleted"}}},
      {"deleted there, changed here",
       [](World& w) {
         // The card no longer exists, so the put names no etag and makes it anew at its old
         // address. The expected text ends in a blank because the etag after it is empty.
         w.removedThere("/b/ann.vcf");
         w.here(7)[12] = "here";
       },
       Prefer::None, {.up = 1, .puts = {"/b/ann.vcf "}, .note = "deleted on the server and changed here: kept"}},
      {"a record reused for a new name", [](World& w) { w.here(7) = person("Cy", "Cole"); }, Prefer::None,
       {.up = 1, .deletedThere = 1, .puts = {"/b/fresh.vcf "}, .removes = {"/b/ann.vcf"}}},
      {"a married name is an edit", [](World& w) { w.here(7)[2] = "Jones-Smith"; }, Prefer::None,
       {.up = 1, .puts = {"/b/ann.vcf \"1\""}}},
      {"a card new on the server takes the list's deleted record",
       [](World& w) {
         // The deleted record 9 is used again before the list grows. Its key field holds "Deleted"
         // and must be cleared, hence the write "9 10=".
         w.names.push_back({9, person("", "", "Deleted"), true});
         w.newThere("/b/new.vcf", person("Dee", "Dunn"));
       },
       Prefer::None, {.down = 1, .writes = {"9 2=Dunn", "9 10="}}},
      {"a card new on the server goes past the last name",
       [](World& w) { w.newThere("/b/new.vcf", person("Dee", "Dunn")); }, Prefer::None,
       {.down = 1, .writes = {"9 2=Dunn"}}},
      {"a name new here", [](World& w) { w.names.push_back({9, person("Eve", "Evans"), false}); },
       Prefer::None, {.up = 1, .puts = {"/b/fresh.vcf "}}},
      {"a put that was never answered is put again",
       [](World& w) {
         // Pending marks a put whose answer never came. With no card at the address it cannot have
         // landed, so it is sent again, without an etag although the entry still has one.
         w.state.entries[0].pending = true;
         w.server.erase("/b/ann.vcf");
       },
       Prefer::None, {.up = 1, .puts = {"/b/ann.vcf "}}},
      {"a put that landed is taken as done",
       [](World& w) {
         // Here the card is on the server and equals the list's name, so the put did land. The
         // plan only has to take it over, with nothing sent or written.
         w.state.entries[0].pending = true;
         w.state.entries[0].etag.clear();
       },
       Prefer::None, {}},
      {"a removal a cut-off sync left", [](World& w) {
         // Record 0 marks an entry that belongs to no name any more and whose card is still to be
         // removed from the server.
         w.state.entries[0].record = 0;
         w.names[0].deleted = true;
       },
       Prefer::None, {.deletedThere = 1, .removes = {"/b/ann.vcf"}}},
      {"a removal the server refused: its change is read, not listed again",
       [&](World& w) {
         w.state.entries[0].record = 0;
         w.names[0].deleted = true;
         w.there("/b/ann.vcf", comment("there"));
         w.changes.changed.clear();  // the last sync's token has passed the change
       },
       Prefer::None, {.down = 1, .writes = {"7 12=there"}}},
      {"a card that cannot be read is left on both sides",
       [](World& w) {
         // An edit that alters nothing still gives the card a new etag and lists it, so it is
         // fetched; then its text is made unreadable. Nothing may be written on either side, and
         // the note names the card's address.
         w.there("/b/ann.vcf", [](NameFields&) {});
         w.server["/b/ann.vcf"].text = "<html>";
       },
       Prefer::None, {.note = "/b/ann.vcf: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    c.setUp(w);
    const SyncPlan p = w.plan(c.prefer);
    const Expected& e = c.expected;
    EXPECT_EQ(p.refusal, "");
    EXPECT_EQ(p.counts.up, e.up);
    EXPECT_EQ(p.counts.down, e.down);
    EXPECT_EQ(p.counts.deletedHere, e.deletedHere);
    EXPECT_EQ(p.counts.deletedThere, e.deletedThere);
    EXPECT_EQ(p.counts.conflicts, e.conflicts);
    std::vector<std::string> puts, removes, writes;
    for (const PlannedUpload& u : p.uploads) puts.push_back(u.upload.href + " " + u.upload.ifMatch);
    for (const PlannedRemoval& r : p.removals) removes.push_back(r.removal.href);
    for (const ListWrite& lw : p.writes) {
      // Only the last name, key and comment are compared, which keeps the expected lists short. A
      // case that changes another field sees it through the counts and puts.
      for (const int f : {2, 10, 12}) {
        const std::string& t = lw.fields[static_cast<std::size_t>(f)];
        const NameFields* before = nullptr;
        for (const ListName& n : w.names) before = n.record == lw.record ? &n.fields : before;
        // For a record already in the list, a field is reported when it differs; for a new record,
        // when it is not empty. Dee in record 9 therefore gives "9 2=Dunn" and nothing for her
        // empty key and comment.
        if (before ? (*before)[static_cast<std::size_t>(f)] != t : !t.empty()) {
          writes.push_back(std::to_string(lw.record) + " " + std::to_string(f) + "=" + t);
        }
      }
    }
    EXPECT_EQ(puts, e.puts);
    EXPECT_EQ(removes, e.removes);
    EXPECT_EQ(writes, e.writes);
    if (!e.note.empty()) {
      EXPECT_NE(allText(p).find(e.note), std::string::npos) << allText(p);
    }
    // Every card keeps its photo through an edit; the next state names each card once.
    for (const PlannedUpload& u : p.uploads) {
      // A put without an etag makes a new card, which has no photo to keep, so only conditional
      // puts of Ann's card are checked.
      if (u.upload.href == "/b/ann.vcf" && !u.upload.ifMatch.empty()) {
        EXPECT_NE(u.upload.text.find("PHOTO;ENCODING=b;TYPE=JPEG:AAAA"), std::string::npos);
      }
      // The entry saved before the put is pending exactly when the put names no etag. If such a
      // put is cut off, the next sync can tell from this that the card may or may not be there.
      EXPECT_EQ(u.before.pending, u.upload.ifMatch.empty());
      EXPECT_FALSE(u.done.pending);
    }
    SyncState next = p.next;
    // The plan's next state does not yet hold the entries of the uploads. Adding each one's done
    // entry gives the state after a sync in which every put succeeded, and this must satisfy
    // checkState once sorted by record.
    for (const PlannedUpload& u : p.uploads) next.entries.push_back(u.done);
    std::sort(next.entries.begin(), next.entries.end(),
              [](const SyncEntry& a, const SyncEntry& b) { return a.record < b.record; });
    EXPECT_EQ(checkState(next), "");
  }
}

TEST(SyncPlan, AFirstSyncPairsByKeyThenByNameAndNeverDoubles) {
  World w;
  // An empty state is what makes this a first sync: with no entries, nothing ties a name to a
  // card, and no digest tells which side changed.
  w.state = SyncState{};
  w.state.url = "http://127.0.0.1/b/";
  w.here(7)[10] = "A1";
  // The server's Ann has the key and a phone; its Bob differs in case only; Cy is new.
  NameFields ann = person("Annie", "Smith", "A1");
  // The first name is set back to the list's "Ann", so the phone is the only field in which the
  // two differ.
  ann[1] = "Ann";
  ann[9] = "2175550100";
  w.server.clear();
  w.newThere("/b/a.vcf", ann);
  w.newThere("/b/b.vcf", person("BOB", "JONES"));
  w.newThere("/b/c.vcf", person("Cy", "Cole"));
  w.changes.full = true;
  w.names[1].fields = person("Bob", "Jones");
  const SyncPlan conflicting = w.plan();
  // Bob and BOB are paired in spite of the case. Their names still differ, and without digests
  // neither side can be called the changed one, so it is a conflict and not a second Bob.
  EXPECT_EQ(conflicting.counts.conflicts, 1);  // Bob's names differ in case: both hold one
  w.names[1].fields = person("BOB", "JONES");
  const SyncPlan p = w.plan();
  EXPECT_EQ(p.counts.conflicts, 0) << allText(p);
  EXPECT_EQ(p.counts.up, 0);
  EXPECT_EQ(p.counts.down, 2);  // Ann's phone, Cy
  // Two names here and three cards there end as three entries: Ann by her key, Bob by his name,
  // and Cy as the one new name.
  ASSERT_EQ(p.next.entries.size(), 3u);
  EXPECT_EQ(p.next.entries[0].href, "/b/a.vcf");
  EXPECT_EQ(p.next.entries[0].record, 7);
}

TEST(SyncPlan, MoreCardsThanAListHoldsAreRefusedBeforeAnyChange) {
  World w;
  // Fills every record up to the last. Records 7 to 32767 hold 32767 - 6 = 32761 names, so one
  // more card has nowhere to go.
  for (int r = 9; r <= kLastRecord; ++r) w.names.push_back({r, person("", "X" + std::to_string(r)), false});
  w.newThere("/b/one-more.vcf", person("Dee", "Dunn"));
  // On its own this edit would be planned as a put. The refusal is for the whole sync, not just
  // for the card that does not fit.
  w.here(7)[12] = "changed too";
  const SyncPlan p = w.plan();
  EXPECT_EQ(p.refusal, "32761 names here and 1 new on the server would need record 32768; a list ends at "
                       "record 32767 (32761 names). Nothing synced.");
}

}  // namespace
}  // namespace tav::sync
