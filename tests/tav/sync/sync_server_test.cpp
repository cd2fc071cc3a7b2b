// tav --sync against a real Radicale (and xandikos) on loopback: two lists on two folders kept
// in step through one address book, a phone's card with what the list cannot hold, conflicts,
// a server that dies in the middle, a wrong password, a stale token, and HTTPS.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/file_lock.h"
#include "sync_sides.h"
#include "tav/sync/sync_state.h"

namespace {

using synctest::cardsOn;
using synctest::cardWith;
using synctest::ListFolder;

// Runs the tav program as a separate process for each sync and judges it from outside: by exit
// status, the summary on stderr, the names in Contacts.Dat and the cards read back from the
// server. ListFolder edits a list on disk without contacting the server, so a change waits there
// until that folder is synced, and reaches the other list when that one syncs afterwards. The
// order of the sync calls is therefore part of each scenario, and swapping two of them changes the
// expected counts. What a folder remembers between runs is in Contacts.Syn.
constexpr const char* kTwoNames =
    "First,Last,Company,Phone,Comment\n"
    "Ann,Smith,Acme,2175550100,\n"
    "Bob,Jones,Beta,3125550100,\n";

const std::string kPhoneCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nFN:Cy Cole\r\nN:Cole;Cy;;;\r\n"
    "TEL;TYPE=WORK:(217) 555-0199\r\nTEL;TYPE=HOME:+44 20 7946 0000\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAA\r\nNOTE:met at the fair\r\nEND:VCARD\r\n";

class SyncRadicale : public ::testing::Test {
 protected:
  // The child processes inherit the password through the environment. The fixture's members are
  // built before SetUp runs, so server.password is there to read, and the overwrite flag replaces
  // a wrong password left by an earlier test.
  void SetUp() override { ::setenv("ZOR_CARDDAV_PASSWORD", server.password.c_str(), 1); }

  // tav --sync in a folder: with the URL the first time, as cron would after.
  testsupport::ProgramRun sync(const ListFolder& list, const std::string& more = "") const {
    // The state file decides, not a count of calls: a run that left no Contacts.Syn is followed by
    // one that gives the URL and user again.
    const bool first = !std::filesystem::exists(list.path() / "Contacts.Syn");
    return list.tav("--sync " + (first ? "'" + server.bookUrl() + "' --user test " : std::string()) + more);
  }
  // The summary is matched as a piece of text right after "Contacts: ", so it may stop early: "2
  // up" leaves the other counts unchecked. A run meant to end with a status other than 0 has to
  // use sync() instead.
  void expectSync(const ListFolder& list, const std::string& summary, const std::string& more = "") const {
    const testsupport::ProgramRun run = sync(list, more);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Contacts: " + summary), std::string::npos) << run.err;
  }

  // Declared first because the server and both lists are built on its path; members are destroyed
  // in reverse order, so the folder outlives them.
  testsupport::TempDir dir;
  testsupport::RadicaleServer server{dir.path() / "radicale"};
  ListFolder a{dir, "a"}, b{dir, "b"};
};

TEST_F(SyncRadicale, TwoListsStayInStepThroughOneBook) {
  a.importCsv(kTwoNames);
  expectSync(a, "2 up, 0 down, 0 deleted here, 0 deleted there, 0 conflicts");
  // Folder b has no list yet; this first sync has to create Contacts.Dat as well as fill it.
  expectSync(b, "0 up, 2 down");
  // names() is keyed by last name, and the index is the list's field number: 1 first name, 2 last
  // name, 3 title, 4 company, 12 comment.
  EXPECT_EQ(b.names().at("Jones")[4], "Beta");
  EXPECT_EQ(cardsOn(server).size(), 2u);

  // A phone adds a card with a photo, a second number and a note.
  ASSERT_EQ(server.putCard("phone.vcf", kPhoneCard), 201);
  expectSync(a, "0 up, 1 down");
  expectSync(b, "0 up, 1 down");
  EXPECT_EQ(a.names().at("Cole")[1], "Cy");

  // An edit in one list reaches the other; the card keeps what the list does not hold.
  a.change("Cole", 12, "prefers mornings");
  a.change("Smith", 4, "Acme Works");
  expectSync(a, "2 up, 0 down");
  // The upload has to merge into the card already on the server. One written from the list's
  // fields alone would lose the photo, the home number and the phone's own NOTE; the list's
  // comment travels in X-ZOR-COMMENT and so leaves NOTE alone.
  const std::string card = cardWith(server, "UID:phone-1");
  EXPECT_NE(card.find("PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAA"), std::string::npos) << card;
  EXPECT_NE(card.find("TEL;TYPE=HOME:+44 20 7946 0000"), std::string::npos) << card;
  EXPECT_NE(card.find("NOTE:met at the fair"), std::string::npos) << card;
  EXPECT_NE(card.find("X-ZOR-COMMENT:prefers mornings"), std::string::npos) << card;
  expectSync(b, "0 up, 2 down");
  EXPECT_EQ(b.names().at("Cole")[12], "prefers mornings");
  EXPECT_EQ(b.names().at("Smith")[4], "Acme Works");

  // Deletes, both ways; then both lists agree and a rerun changes nothing.
  b.remove("Jones");
  a.remove("Cole");
  expectSync(b, "0 up, 0 down, 0 deleted here, 1 deleted there");
  expectSync(a, "0 up, 0 down, 1 deleted here, 1 deleted there");
  expectSync(b, "0 up, 0 down, 1 deleted here, 0 deleted there");
  EXPECT_EQ(a.names().size(), 1u);
  EXPECT_EQ(b.names().size(), 1u);
  EXPECT_EQ(cardsOn(server).size(), 1u);
  expectSync(a, "0 up, 0 down, 0 deleted here, 0 deleted there, 0 conflicts");

  // A record the list reuses for a new name is a new card, and the old card goes.
  a.importCsv("First,Last\nDee,Dunn\n");
  expectSync(a, "1 up, 0 down");
  a.remove("Dunn");
  a.importCsv("First,Last\nEve,Evans\n");
  // Going by the record number alone, the sync would take Evans for an edit of Dunn and overwrite
  // that card. One up with one deleted there shows that the two were told apart.
  expectSync(a, "1 up, 0 down, 0 deleted here, 1 deleted there");
  // No sync of b fell between Dunn's arrival and removal, so b sees just the one new card.
  expectSync(b, "0 up, 1 down");
  EXPECT_EQ(b.names().count("Dunn"), 0u);
  EXPECT_EQ(b.names().count("Evans"), 1u);
}

TEST_F(SyncRadicale, AConflictIsReportedOrSettledAsAsked) {
  a.importCsv(kTwoNames);
  expectSync(a, "2 up");
  expectSync(b, "0 up, 2 down");
  a.change("Smith", 12, "from a");
  b.change("Smith", 12, "from b");
  b.change("Jones", 3, "Manager");
  // Syncing a first puts its comment on the server, which makes b the side that meets the
  // conflict.
  expectSync(a, "1 up");

  const testsupport::ProgramRun run = sync(b);
  // An unsettled conflict ends with status 1 and leaves both values of Smith's comment where they
  // were.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("conflict: \"Smith, Ann\""), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Comment here \"from b\", on the server \"from a\""), std::string::npos) << run.err;
  EXPECT_EQ(b.names().at("Smith")[12], "from b");
  EXPECT_NE(cardWith(server, "Smith").find("X-ZOR-COMMENT:from a"), std::string::npos);
  // The name without a conflict went through all the same.
  EXPECT_NE(cardWith(server, "Jones").find("TITLE:Manager"), std::string::npos);

  // Jones's title went up in the run before, so Smith's comment is the one change still to send.
  expectSync(b, "1 up, 0 down", "--prefer list");
  expectSync(a, "0 up, 2 down");  // Smith's comment, Jones's title
  EXPECT_EQ(a.names().at("Smith")[12], "from b");
  EXPECT_EQ(a.names().at("Jones")[3], "Manager");

  a.change("Jones", 12, "a again");
  b.change("Jones", 12, "b again");
  expectSync(a, "1 up");
  // The opposite choice: b's comment gives way and counts as a download, with nothing sent.
  expectSync(b, "0 up, 1 down", "--prefer server");
  EXPECT_EQ(b.names().at("Jones")[12], "a again");
}

TEST_F(SyncRadicale, AnEditBeatsADeleteOnTheOtherSide) {
  a.importCsv(kTwoNames);
  expectSync(a, "2 up");
  expectSync(b, "0 up, 2 down");
  a.change("Smith", 12, "still here");
  b.remove("Smith");
  // The server has lost Smith's card before a, which holds an unsent edit of it, gets to sync.
  expectSync(b, "0 up, 0 down, 0 deleted here, 1 deleted there");
  const testsupport::ProgramRun run = sync(a);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("deleted on the server and changed here: kept"), std::string::npos) << run.err;
  // No other sync of a lies between, so the run that kept Smith must also have put the card back;
  // b, which had deleted the name, receives it again.
  expectSync(b, "0 up, 1 down");
  EXPECT_EQ(b.names().at("Smith")[12], "still here");
}

TEST_F(SyncRadicale, AFirstSyncPairsWhatBothSidesHold) {
  a.importCsv(kTwoNames);
  b.importCsv("First,Last,Company,Key\nAnn,Smith,Acme,\nCy,Cole,,C1\n");
  expectSync(a, "2 up");
  // Ann is on both sides already; Cy only here.
  expectSync(b, "1 up, 2 down");  // Bob, and Ann's phone
  // Ann must be paired with her card, not added beside it: otherwise the book would hold four
  // cards, and names() would report Smith twice.
  EXPECT_EQ(cardsOn(server).size(), 3u);
  EXPECT_EQ(b.names().size(), 3u);
  expectSync(a, "0 up, 1 down");
}

TEST_F(SyncRadicale, TransliteratedTextNeverGoesBackOverTheServers) {
  ASSERT_EQ(server.putCard("l.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:l1\r\nFN:Łukasz Nowak\r\n"
                                    "N:Nowak;Łukasz;;;\r\nEND:VCARD\r\n"),
            201);
  const testsupport::ProgramRun run = sync(a);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("\"Łukasz\" kept as \"Lukasz\""), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("1 names with text the list holds only transliterated"), std::string::npos);
  // Editing another field forces an upload of a record whose first name is stored as "Lukasz". The
  // card must still say "Łukasz" afterwards, because the name itself was not edited here.
  a.change("Nowak", 12, "a comment");
  expectSync(a, "1 up");
  EXPECT_NE(cardWith(server, "UID:l1").find("N:Nowak;Łukasz;;;"), std::string::npos);
}

TEST_F(SyncRadicale, AServerThatDiesMidSyncLeavesBothSidesSoundAndTheRerunConverges) {
  std::string csv = "First,Last\n";
  // Enough names that the upload is likely to be still running when the server goes down.
  for (int i = 0; i < 400; ++i) csv += "N" + std::to_string(i) + ",Name" + std::to_string(i) + "\n";
  a.importCsv(csv);
  const std::string url = server.bookUrl();
  const pid_t child = ::fork();
  // The forked copy runs the sync and leaves by _exit, so it does not go on into the rest of the
  // test or tear down the fixture it shares with the parent.
  if (child == 0) {
    const testsupport::ProgramRun run = a.tav("--sync '" + url + "' --user test");
    ::_exit(run.status);
  }
  // Killed once the first cards are in (Radicale keeps a file per card).
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const std::filesystem::path store = dir.path() / "radicale";
  // An error during the walk ends it early with a low count instead of an exception; the polling
  // loop then simply counts again.
  auto cardsStored = [&store] {
    int n = 0;
    std::error_code ec;  // Radicale renames files as it writes them
    for (auto it = std::filesystem::recursive_directory_iterator(store, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      n += it->path().extension() == ".vcf" ? 1 : 0;
    }
    return n;
  };
  // Twenty of the 400 cards stored means the sync is well under way. The deadline keeps a sync
  // that stores nothing from hanging the test.
  while (cardsStored() < 20 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  server.kill();
  int raw = 0;
  ::waitpid(child, &raw, 0);
  // A child ended by a signal has no exit status and becomes -1, which the next check rejects.
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  EXPECT_TRUE(status == 2 || status == 0) << status;  // 0 only when it was done first
  if (status == 0) std::cerr << "the sync ended before the server was killed\n";
  if (status == 2) {
    // The child's ProgramRun died with its process, so the message is read from the .err file it
    // left in the folder.
    EXPECT_NE(a.read(".err").find("tav --sync: "), std::string::npos) << a.read(".err");
  }
  EXPECT_EQ(a.names().size(), 400u);
  EXPECT_EQ(a.tav("--check").status, 0);

  server.restart();
  // How many cards still have to go up depends on when the kill fell, so no summary is expected
  // here, just success and the end result.
  const testsupport::ProgramRun rerun = sync(a);
  EXPECT_EQ(rerun.status, 0) << rerun.err;
  // Cards stored before the kill must be recognised on the rerun; sending them as new ones would
  // leave more than 400.
  EXPECT_EQ(cardsOn(server).size(), 400u);
  expectSync(b, "0 up, 400 down");
  EXPECT_EQ(b.names().size(), 400u);
  expectSync(a, "0 up, 0 down, 0 deleted here, 0 deleted there, 0 conflicts");
}

TEST_F(SyncRadicale, AWrongPasswordChangesNothing) {
  a.importCsv(kTwoNames);
  const std::string before = a.read("Contacts.Dat");
  ::setenv("ZOR_CARDDAV_PASSWORD", "wrong", 1);
  const testsupport::ProgramRun run = sync(a);
  EXPECT_EQ(run.status, 2) << run.err;
  // 401 is the HTTP status for a request without valid credentials.
  EXPECT_NE(run.err.find("401"), std::string::npos) << run.err;
  EXPECT_EQ(a.read("Contacts.Dat"), before);
  EXPECT_FALSE(std::filesystem::exists(a.path() / "Contacts.Syn"));
  // cardsOn logs in with server.password itself and not with the environment variable, so it can
  // still read the book.
  EXPECT_TRUE(cardsOn(server).empty());
}

TEST_F(SyncRadicale, AStaleTokenFallsBackToAFullListing) {
  a.importCsv(kTwoNames);
  expectSync(a, "2 up");
  ASSERT_EQ(server.putCard("phone.vcf", kPhoneCard), 201);
  // The state's token made one the server never gave.
  tav::sync::SyncState state;
  std::string why;
  const std::string path = (a.path() / "Contacts.Syn").string();
  bool present = false;
  ASSERT_EQ(tav::sync::readStateFile(path, state, present, why), 0) << why;
  // The entries stay as they were and the file gets a fresh checksum on writing, so the token is
  // the one thing wrong with the state.
  state.token = "http://radicale.org/ns/sync/0000000000000000000000000000000000000000000000000000000000000000";
  ASSERT_EQ(tav::sync::writeStateFile(path, state, why), 0) << why;
  // The full listing returns Smith and Jones too. Compared with the kept entries they count as
  // unchanged, which leaves the phone's card as the single download.
  expectSync(a, "0 up, 1 down, 0 deleted here, 0 deleted there, 0 conflicts");
  EXPECT_EQ(a.names().size(), 3u);
  EXPECT_EQ(cardsOn(server).size(), 3u);
}

TEST_F(SyncRadicale, TheCommandsArgumentsStateAndLock) {
  EXPECT_EQ(a.tav("--sync").status, 1);  // no URL and no state
  EXPECT_EQ(a.tav("--sync --prefer both x").status, 1);
  a.importCsv(kTwoNames);
  a.write("Contacts.Syn", "ZORSYN1\x1A not a state");
  const std::string before = a.read("Contacts.Dat");
  const testsupport::ProgramRun damaged = a.tav("--sync");
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("Contacts.Syn: damaged"), std::string::npos) << damaged.err;
  EXPECT_EQ(a.read("Contacts.Dat"), before);
  // sync() looks for this file to decide whether to pass the URL, so the damaged one must go
  // first.
  std::filesystem::remove(a.path() / "Contacts.Syn");
  // A dry run says what would change and changes nothing.
  const testsupport::ProgramRun dry = sync(a, "--dry-run");
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.err.find("server: would put new /test/book/"), std::string::npos) << dry.err;
  EXPECT_TRUE(cardsOn(server).empty());
  EXPECT_FALSE(std::filesystem::exists(a.path() / "Contacts.Syn"));
  // A list held by another program: exit 3 once the wait is over, nothing sent.
  platform::FileLock held;
  // A shared lock is enough to turn the sync away. It stays held to the end of the test, since
  // held lives that long.
  ASSERT_EQ(held.tryLock((a.path() / "Contacts.Dat").string(), platform::LockKind::Shared),
            platform::LockResult::Held);
  const testsupport::ProgramRun busy = sync(a);
  EXPECT_EQ(busy.status, 3) << busy.err;
  EXPECT_TRUE(cardsOn(server).empty());
}

TEST(SyncHttps, WorksWithTheCaFileAndIsRefusedWithout) {
  testsupport::TempDir dir;
  testsupport::RadicaleServer server{dir.path() / "radicale", {.https = true}};
  ::setenv("ZOR_CARDDAV_PASSWORD", server.password.c_str(), 1);
  ListFolder a{dir, "a"};
  a.importCsv(kTwoNames);
  const testsupport::ProgramRun refused = a.tav("--sync '" + server.bookUrl() + "' --user test");
  // Status 2, as for a wrong password or a server lost midway. The next run gives the URL again
  // and adds the CA file.
  EXPECT_EQ(refused.status, 2) << refused.err;
  const testsupport::ProgramRun run =
      a.tav("--sync '" + server.bookUrl() + "' --user test --ca-file '" + server.caFile + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(cardsOn(server).size(), 2u);
}

TEST(SyncXandikos, TwoListsStayInStep) {
  testsupport::TempDir dir;
  testsupport::XandikosServer server{dir.path() / "xandikos"};
  ListFolder a{dir, "a"}, b{dir, "b"};
  a.importCsv(kTwoNames);
  const std::string url = "'" + server.bookUrl() + "'";
  EXPECT_EQ(a.tav("--sync " + url).status, 0) << a.read(".err");
  EXPECT_EQ(b.tav("--sync " + url).status, 0) << b.read(".err");
  EXPECT_EQ(b.names().size(), 2u);
  b.change("Jones", 12, "from b");
  a.remove("Smith");
  // These runs leave out the URL, which the state now holds. The order matters: b sends its edit,
  // a takes it and sends its delete, and the last run brings that delete to b.
  EXPECT_EQ(b.tav("--sync").status, 0) << b.read(".err");
  EXPECT_EQ(a.tav("--sync").status, 0) << a.read(".err");
  EXPECT_EQ(b.tav("--sync").status, 0) << b.read(".err");
  EXPECT_EQ(a.names().at("Jones")[12], "from b");
  EXPECT_EQ(b.names().count("Smith"), 0u);
  EXPECT_EQ(cardsOn(server).size(), 1u);
}

}  // namespace
