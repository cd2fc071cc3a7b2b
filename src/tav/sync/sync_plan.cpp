// The planner: each entry of the state by what happened to it on each side, then the names
// and cards new on both sides paired or added.
#include "tav/sync/sync_plan.h"

#include <algorithm>
#include <set>

#include "tav/commands/name_doubles.h"
#include "tav/interchange/code_page.h"
#include "tav/interchange/source_name.h"

namespace tav::sync {

namespace {

enum class Server { Same, Changed, Gone, NotThere };
enum class Here { Same, Edited, Deleted, Reused };

const std::uint64_t kEmptyDigest = fieldDigest("");

std::string shown(const std::string& cp437) { return interchange::cp437ToUtf8(cp437); }

std::string title(int f) { return interchange::kFieldTitles[static_cast<std::size_t>(f)]; }

std::string label(const NameFields& n, int record) {
  std::string who = shown(n[2]);
  if (!n[1].empty()) who += (who.empty() ? "" : ", ") + shown(n[1]);
  if (who.empty()) who = shown(n[4]);
  return "\"" + who + "\"" + (record > 0 ? " (record " + std::to_string(record) + ")" : "");
}

std::string fieldList(const ChangedFields& changed) {
  std::string out;
  for (int f = 1; f <= kNameFieldCount; ++f) {
    if (changed[static_cast<std::size_t>(f)]) out += (out.empty() ? "" : ", ") + title(f);
  }
  return out;
}

bool any(const ChangedFields& c) { return std::find(c.begin(), c.end(), true) != c.end(); }

ChangedFields differing(const NameFields& a, const NameFields& b) {
  ChangedFields c{};
  for (std::size_t f = 1; f <= kNameFieldCount; ++f) c[f] = a[f] != b[f];
  return c;
}

ChangedFields changedSince(const FieldDigests& base, const NameFields& now) {
  ChangedFields c{};
  for (std::size_t f = 1; f <= kNameFieldCount; ++f) c[f] = fieldDigest(now[f]) != base[f];
  return c;
}

// A record taken by the next name added is a new name, not an edit (sync_plan.h).
bool reused(const FieldDigests& base, const NameFields& now) {
  const ChangedFields c = changedSince(base, now);
  const bool person = base[1] != kEmptyDigest || base[2] != kEmptyDigest;
  const bool otherName = person ? c[1] && c[2] : c[4];
  const bool sameKey = !c[kKeyField] && base[kKeyField] != kEmptyDigest;
  return otherName && !sameKey;
}

class Planner {
 public:
  explicit Planner(const PlanInput& in) : in_(in) {
    for (const ListName& n : in.names) {
      byRecord_[n.record] = &n;
      lastRecord_ = std::max(lastRecord_, n.record);
    }
    lastRecord_ = std::max(lastRecord_, kFirstNameRecord - 1);
    for (const carddav::CardRef& r : in.changes.changed) listed_[r.href] = r.etag;
    removed_.insert(in.changes.removed.begin(), in.changes.removed.end());
    for (const SyncEntry& e : in.state.entries) {
      known_.insert(e.href);
      if (e.record != 0) entryRecords_.insert(e.record);
    }
  }

  SyncPlan run() {
    for (const SyncEntry& e : in_.state.entries) entry(e);
    pairNew();
    findFree();
    const int past = std::max(0, static_cast<int>(fresh_.size()) - static_cast<int>(free_.size()));
    if (lastRecord_ + past > kLastRecord) {
      const auto have = std::count_if(in_.names.begin(), in_.names.end(),
                                      [](const ListName& n) { return !n.deleted; });
      plan_.refusal = std::to_string(have) + " names here and " + std::to_string(fresh_.size()) +
                      " new on the server would need record " +
                      std::to_string(lastRecord_ + past) + "; a list ends at record " +
                      std::to_string(kLastRecord) + " (" + std::to_string(kLastRecord - 6) +
                      " names). Nothing synced.";
      return std::move(plan_);
    }
    placeNewNames();
    std::sort(plan_.writes.begin(), plan_.writes.end(),
              [](const ListWrite& a, const ListWrite& b) { return a.record < b.record; });
    plan_.next.url = in_.state.url;
    plan_.next.user = in_.state.user;
    plan_.next.token = in_.changes.token;
    return std::move(plan_);
  }

 private:
  const ListName* nameAt(int record) const {
    const auto it = byRecord_.find(record);
    return it == byRecord_.end() ? nullptr : it->second;
  }

  const carddav::Card* fetched(const std::string& href) const {
    const auto it = in_.cards.find(href);
    return it == in_.cards.end() ? nullptr : &it->second;
  }

  // A card read for this sync counts by its own etag: a change an earlier sync's token has
  // already passed (a write the server refused with 412) is found that way.
  Server serverSide(const SyncEntry& e) const {
    const carddav::Card* card = fetched(e.href);
    if (e.pending) return card ? Server::Changed : Server::NotThere;
    if (removed_.count(e.href)) return Server::Gone;
    const auto it = listed_.find(e.href);
    if (it == listed_.end() && in_.changes.full) return Server::Gone;
    if (it != listed_.end() && it->second != e.etag) return card ? Server::Changed : Server::Gone;
    if (card) return card->etag == e.etag ? Server::Same : Server::Changed;
    // A card still to be removed is always read: not there, it is gone.
    return e.record == 0 ? Server::Gone : Server::Same;
  }

  Here hereSide(const SyncEntry& e) const {
    const ListName* n = e.record == 0 ? nullptr : nameAt(e.record);
    if (!n || n->deleted) return Here::Deleted;
    if (!any(changedSince(e.digests, n->fields))) return Here::Same;
    return reused(e.digests, n->fields) ? Here::Reused : Here::Edited;
  }

  void keep(SyncEntry e) { plan_.next.entries.push_back(std::move(e)); }

  void writeHere(int record, const NameFields& fields, const std::string& what) {
    plan_.writes.push_back({record, fields});
    plan_.here.push_back(what);
  }

  // Text of the card the list holds otherwise (transliterated, cut) in the fields it brings
  // down, each said; the name counted once. The zip, the phone and the state are left out:
  // their shapes are the masks' and the region codes', not a loss.
  void noteFitting(const CardName& card, const ChangedFields& written, int record) {
    bool altered = false;
    for (const int f : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13}) {
      const auto i = static_cast<std::size_t>(f);
      const std::string original = withoutEndBlanks(card.record.source.fields[i]);
      const std::string kept = shown(card.record.fields[i]);
      if (!written[i] || kept == original) continue;
      plan_.notes.push_back(label(card.record.fields, record) + ": " + title(f) + " \"" + original +
                            "\" kept as \"" + kept + "\" (the server keeps its text)");
      altered = true;
    }
    if (altered) ++plan_.counts.transliterated;
  }

  void upload(int record, carddav::Upload u, SyncEntry before, SyncEntry done, const std::string& what) {
    plan_.there.push_back(what);
    ++plan_.counts.up;
    PlannedUpload planned;
    planned.record = record;
    planned.upload = std::move(u);
    planned.before = std::move(before);
    planned.done = std::move(done);
    plan_.uploads.push_back(std::move(planned));
  }

  void removeCard(const SyncEntry& e, const std::string& who) {
    plan_.removals.push_back({{e.href, e.etag}, e});
    plan_.there.push_back("delete " + e.href + " (" + who + ")");
    ++plan_.counts.deletedThere;
  }

  // A card put anew at the entry's href (the name's own, or one chosen for it).
  void putNew(const SyncEntry& base, const NameFields& fields, const std::string& why) {
    SyncEntry before = base;
    before.pending = true;
    before.etag.clear();
    before.digests = digestsOf(fields);
    SyncEntry done = before;
    done.pending = false;
    upload(base.record, {base.href, newCardText(fields, in_.settings, base.uid), ""}, before, done,
           "put new " + base.href + " (" + label(fields, base.record) + ")" + why);
  }

  void newCardFor(const ListName& n) {
    SyncEntry e;
    e.record = n.record;
    e.uid = in_.newUid();
    e.href = in_.collectionPath + e.uid + ".vcf";
    putNew(e, n.fields, "");
  }

  // The card comes down as a new name; record 0: a record of its own is found for it.
  void comeDown(int record, const carddav::Card& card, const CardName& name, const std::string& why) {
    if (record == 0) {
      fresh_.push_back({&card, name, why});
      return;
    }
    ChangedFields all{};
    all.fill(true);
    noteFitting(name, all, record);
    writeHere(record, name.record.fields, "add " + label(name.record.fields, record) + why);
    ++plan_.counts.down;
    keep(entryOf(record, card, name, name.record.fields));
  }

  static SyncEntry entryOf(int record, const carddav::Card& card, const CardName& name,
                           const NameFields& agreed) {
    SyncEntry e;
    e.record = record;
    e.uid = name.uid;
    e.href = card.href;
    e.etag = card.etag;
    e.digests = digestsOf(agreed);
    return e;
  }

  // The card read, or a note and nullptr when it cannot be (it is then left on both sides).
  const CardName* readCard(const carddav::Card& card) {
    auto [it, fresh] = read_.try_emplace(card.href);
    if (fresh) it->second = cardName(card.text, in_.settings);
    if (!it->second.problem.empty()) {
      if (fresh) plan_.notes.push_back(card.href + ": " + it->second.problem + ": left as it is");
      return nullptr;
    }
    if (it->second.record.skipped) {
      if (fresh) plan_.notes.push_back(card.href + ": no first name, last name or company: left as it is");
      return nullptr;
    }
    return &it->second;
  }

  // Both sides agree on `agreed`: the list gets it where it differs, the card where its
  // fitted text differs (only those properties written).
  void settle(const SyncEntry& base, const ListName& n, const carddav::Card& card,
              const CardName& name, const NameFields& agreed) {
    const ChangedFields down = differing(agreed, n.fields);
    const ChangedFields up = differing(agreed, name.record.fields);
    SyncEntry synced = entryOf(n.record, card, name, agreed);
    if (synced.uid.empty()) synced.uid = base.uid;
    if (any(down)) {
      noteFitting(name, down, n.record);
      writeHere(n.record, agreed, "change " + label(agreed, n.record) + ": " + fieldList(down));
      ++plan_.counts.down;
    }
    if (!any(up)) {
      keep(synced);
      return;
    }
    SyncEntry before = synced;
    before.digests = digestsOf(name.record.fields);  // what the card holds until the put
    upload(n.record, {card.href, editedCardText(card.text, agreed, up, in_.settings), card.etag},
           before, synced, "put " + card.href + " (" + label(agreed, n.record) + ": " + fieldList(up) + ")");
  }

  void conflict(const ListName& n, const NameFields& server, const std::vector<int>& fields,
                const std::string& where) {
    std::string text = label(n.fields, n.record) + where + ": ";
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const auto f = static_cast<std::size_t>(fields[i]);
      text += (i ? "; " : "") + title(fields[i]) + " here \"" + shown(n.fields[f]) +
              "\", on the server \"" + shown(server[f]) + "\"";
    }
    plan_.conflicts.push_back(text);
    ++plan_.counts.conflicts;
  }

  void entry(const SyncEntry& e) {
    const Server s = serverSide(e);
    const Here h = hereSide(e);
    const ListName* n = e.record == 0 ? nullptr : nameAt(e.record);
    const carddav::Card* card = fetched(e.href);
    if (s == Server::NotThere) {
      // A put of an earlier sync never answered and the card is not there: put it again.
      if (h == Here::Same || h == Here::Edited) putNew(e, n->fields, "");
      if (h == Here::Reused) reusedNew_.push_back(n);
      return;
    }
    if (s == Server::Gone) {
      if (h == Here::Same) {
        writeHere(e.record, deletedNameFields(), "delete " + label(n->fields, e.record));
        ++plan_.counts.deletedHere;
      } else if (h == Here::Edited) {
        plan_.notes.push_back(label(n->fields, e.record) +
                              ": deleted on the server and changed here: kept, put back on the server");
        putNew(e, n->fields, ", deleted there and changed here");
      } else if (h == Here::Reused) {
        reusedNew_.push_back(n);
      }
      return;
    }
    if (s == Server::Same) {
      unchangedThere(e, h, n, card);
      return;
    }
    // Changed on the server.
    const CardName* name = readCard(*card);
    if (!name) {
      keep(e);
      return;
    }
    if (digestsOf(name->record.fields) == e.digests) {
      // A new etag, the same fields: a property the list does not hold changed (or the
      // server gave no etag for our own put). Nothing to bring down.
      SyncEntry same = e;
      same.etag = card->etag;
      same.pending = false;
      unchangedThere(same, h, n, card);
      return;
    }
    if (h == Here::Deleted || h == Here::Reused) {
      const bool inPlace = h == Here::Deleted && n != nullptr;
      plan_.notes.push_back(label(name->record.fields, 0) +
                            ": deleted here and changed on the server: kept, put back in the list");
      if (h == Here::Reused) reusedNew_.push_back(n);
      comeDown(inPlace ? e.record : 0, *card, *name, ", deleted here and changed there");
      return;
    }
    settleEdits(e, *n, *card, *name);
  }

  // A card whose fields are as the state has them: only the list's side counts.
  void unchangedThere(const SyncEntry& e, Here h, const ListName* n, const carddav::Card* card) {
    if (h == Here::Same) {
      keep(e);
    } else if (h == Here::Deleted) {
      removeCard(e, n ? "deleted here" : "its name deleted here");
    } else if (h == Here::Reused) {
      removeCard(e, "its record now holds another name");
      reusedNew_.push_back(n);
    } else if (!card) {
      // Listed unchanged but gone when read: a delete the listing had not seen yet.
      plan_.notes.push_back(label(n->fields, e.record) + ": " + e.href +
                            " is gone from the server: left for the next sync");
      keep(e);
    } else if (const CardName* name = readCard(*card)) {
      settleEdits(e, *n, *card, *name);
    } else {
      keep(e);
    }
  }

  // The list's name against the server's card, the state's digests the common ground.
  void settleEdits(const SyncEntry& e, const ListName& n, const carddav::Card& card, const CardName& name) {
    const NameFields& server = name.record.fields;
    const ChangedFields here = changedSince(e.digests, n.fields);
    const ChangedFields there = changedSince(e.digests, server);
    NameFields agreed = n.fields;
    std::vector<int> clashes;
    for (int f = 1; f <= kNameFieldCount; ++f) {
      const auto i = static_cast<std::size_t>(f);
      if (!there[i] || server[i] == n.fields[i]) continue;
      if (here[i]) {
        clashes.push_back(f);
        if (in_.prefer == Prefer::List) continue;
      }
      agreed[i] = server[i];
    }
    if (!clashes.empty() && in_.prefer == Prefer::None) {
      conflict(n, server, clashes, " changed on both sides");
      keep(e);
      return;
    }
    settle(e, n, card, name, agreed);
  }

  // Names and cards the state does not know: pairs found, the rest added on the other side.
  void pairNew() {
    std::map<std::string, std::vector<const ListName*>> byKey, byName;
    std::vector<const ListName*> unpaired;
    for (const ListName& n : in_.names) {
      if (n.deleted || entryRecords_.count(n.record)) continue;
      unpaired.push_back(&n);
    }
    // Reused records' new names are new to the server like any other.
    unpaired.insert(unpaired.end(), reusedNew_.begin(), reusedNew_.end());
    for (const ListName* n : unpaired) {
      if (const std::string k = comparedText(n->fields[kKeyField]); !k.empty()) byKey[k].push_back(n);
      byName[identity(n->fields)].push_back(n);
    }
    std::set<const ListName*> taken;
    auto takeFrom = [&taken](std::vector<const ListName*>& v) -> const ListName* {
      for (const ListName* n : v) {
        if (!taken.count(n)) {
          taken.insert(n);
          return n;
        }
      }
      return nullptr;
    };
    for (const carddav::CardRef& ref : in_.changes.changed) {
      if (known_.count(ref.href)) continue;
      const carddav::Card* card = fetched(ref.href);
      if (!card) continue;  // gone between the listing and the reading
      const CardName* name = readCard(*card);
      if (!name) continue;
      const NameFields& server = name->record.fields;
      const ListName* n = nullptr;
      if (const std::string k = comparedText(server[kKeyField]); !k.empty() && byKey.count(k)) {
        n = takeFrom(byKey[k]);
      }
      if (!n && byName.count(identity(server))) n = takeFrom(byName[identity(server)]);
      if (!n) {
        comeDown(0, *card, *name, "");
        continue;
      }
      pairFound(*n, *card, *name);
    }
    for (const ListName* n : unpaired) {
      if (!taken.count(n)) newCardFor(*n);
    }
  }

  static std::string identity(const NameFields& n) {
    return comparedText(n[1]) + '\x1F' + comparedText(n[2]) + '\x1F' + comparedText(n[4]);
  }

  // A name and a card found to be the same at a first meeting: no common ground, so a field
  // both hold with different texts is a conflict; elsewhere each side gains the other's.
  void pairFound(const ListName& n, const carddav::Card& card, const CardName& name) {
    const NameFields& server = name.record.fields;
    NameFields agreed = n.fields;
    std::vector<int> clashes;
    for (std::size_t f = 1; f <= kNameFieldCount; ++f) {
      if (server[f] == n.fields[f] || server[f].empty()) continue;
      if (!n.fields[f].empty()) {
        clashes.push_back(static_cast<int>(f));
        if (in_.prefer != Prefer::Server) continue;
      }
      agreed[f] = server[f];
    }
    if (!clashes.empty() && in_.prefer == Prefer::None) {
      conflict(n, server, clashes, " and " + card.href + " (paired at a first sync)");
      return;
    }
    SyncEntry base;
    base.record = n.record;
    base.uid = name.uid;
    settle(base, n, card, name, agreed);
  }

  // The cards coming down as new names: deleted records the state does not hold first (the
  // lowest first, as the list reuses them), then records past the last name.
  void placeNewNames() {
    std::size_t next = 0;
    for (const Fresh& f : fresh_) {
      int record = 0;
      if (next < free_.size()) {
        record = free_[next++];
      } else {
        record = ++lastRecord_;
      }
      comeDown(record, *f.card, f.name, f.why);
    }
  }

  struct Fresh {
    const carddav::Card* card;
    CardName name;
    std::string why;
  };

  const PlanInput& in_;
  SyncPlan plan_;
  std::map<int, const ListName*> byRecord_;
  std::map<std::string, std::string> listed_;
  std::set<std::string> removed_, known_;
  std::set<int> entryRecords_;
  std::map<std::string, CardName> read_;
  std::vector<Fresh> fresh_;
  std::vector<int> free_;
  std::vector<const ListName*> reusedNew_;
  int lastRecord_ = 0;

  void findFree() {
    std::set<int> written;
    for (const ListWrite& w : plan_.writes) written.insert(w.record);
    for (const ListName& n : in_.names) {
      if (n.deleted && !entryRecords_.count(n.record) && !written.count(n.record)) free_.push_back(n.record);
    }
  }
};

}  // namespace

NameFields deletedNameFields() {
  NameFields f{};
  f[kKeyField] = std::string(kDeletedKey);
  return f;
}

std::vector<std::string> hrefsToFetch(const SyncState& state, const std::vector<ListName>& names,
                                      const carddav::Changes& changes) {
  std::map<std::string, const SyncEntry*> byHref;
  std::map<int, const ListName*> byRecord;
  for (const SyncEntry& e : state.entries) byHref[e.href] = &e;
  for (const ListName& n : names) byRecord[n.record] = &n;
  std::set<std::string> out;
  for (const carddav::CardRef& r : changes.changed) {
    const auto it = byHref.find(r.href);
    if (it == byHref.end() || it->second->etag != r.etag || it->second->pending) out.insert(r.href);
  }
  for (const SyncEntry& e : state.entries) {
    if (e.pending || e.record == 0) {
      out.insert(e.href);
      continue;
    }
    const auto n = byRecord.find(e.record);
    if (e.record != 0 && n != byRecord.end() && !n->second->deleted &&
        any(changedSince(e.digests, n->second->fields)) && !reused(e.digests, n->second->fields)) {
      out.insert(e.href);
    }
  }
  return {out.begin(), out.end()};
}

SyncPlan planSync(const PlanInput& input) {
  Planner p(input);
  return p.run();
}

}  // namespace tav::sync
