// The address book against a real Radicale on loopback: the listing, the sync from a token
// after changes made by us and by a phone, the multiget, the guarded writes and their
// refusals, a wrong password, and HTTPS with and without the test's certificate.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/carddav_servers.h"
#include "support/temp_dir.h"
#include "tav/carddav/address_book.h"

namespace {

using carddav::Changes;
using carddav::WriteOutcome;

// The name fills only the first of the five parts of N, which the four semicolons separate. It is
// put in unescaped, so pass no name holding a semicolon, comma or line break.
std::string vcard(const std::string& uid, const std::string& name) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nN:" + name +
         ";;;;\r\nEND:VCARD\r\n";
}

// The order is that of Connection's members: url, user, password, caFile. Tests that need a bad
// connection take this one and spoil a single member.
carddav::Connection connectionTo(const testsupport::CardDavServer& server) {
  return {server.bookUrl(), server.user, server.password, server.caFile};
}

// Sorted, so that a comparison does not rest on the order in which the server lists its members;
// duplicates stay and would fail it. Expected lists must be in byte order: "Müller" comes before
// "b.vcf" because a capital M (0x4D) is below a small b (0x62).
std::vector<std::string> hrefsOf(const std::vector<carddav::CardRef>& refs) {
  std::vector<std::string> out;
  for (const auto& r : refs) out.push_back(r.href);
  std::sort(out.begin(), out.end());
  return out;
}

class RadicaleBook : public ::testing::Test {
 protected:
  // Declared before the server, whose folder lies in it: members are built in this order and
  // destroyed in reverse, so the folder outlives the server.
  testsupport::TempDir dir;
  testsupport::RadicaleServer server{dir.path() / "radicale"};
};

// The steps build on each other: each sync starts from the token of an earlier one, and put[0] and
// put[1] keep the etags that the later guarded writes use.
TEST_F(RadicaleBook, SyncsFromATokenAfterOurChangesAndAPhones) {
  auto book = carddav::openAddressBook(connectionTo(server));
  EXPECT_EQ(book->path(), "/test/book/");
  const Changes first = book->changesSince("");
  EXPECT_TRUE(first.full);
  EXPECT_TRUE(first.changed.empty());
  // Fatal when empty, since an empty token asks for a full listing and the next sync would then
  // prove nothing about changes.
  ASSERT_FALSE(first.token.empty());

  // Ours, with a name that must be escaped on the way and unescaped on the way back.
  const std::string mueller = "/test/book/Müller & Söhne.vcf";
  // An empty etag means the card must not exist yet. Results come in the order of the uploads, so
  // put[0] is Müller's and put[1] is that of b.vcf.
  const auto put =
      book->put({{mueller, vcard("m1", "Müller"), ""}, {"/test/book/b.vcf", vcard("b1", "B"), ""}});
  ASSERT_EQ(put.size(), 2u);
  EXPECT_EQ(put[0].outcome, WriteOutcome::Done);
  EXPECT_FALSE(put[0].etag.empty());
  // Stored through the server's helper and not through the book, so the book can learn of it only
  // by syncing.
  ASSERT_EQ(server.putCard("phone.vcf", vcard("p1", "Phone")), 201);

  const Changes second = book->changesSince(first.token);
  EXPECT_FALSE(second.full);
  EXPECT_EQ(hrefsOf(second.changed),
            (std::vector<std::string>{mueller, "/test/book/b.vcf", "/test/book/phone.vcf"}));
  EXPECT_TRUE(second.removed.empty());

  // The third card was never stored. It is left out of the answer without an error, so three hrefs
  // asked give two cards, in the order asked.
  const auto cards = book->fetch({mueller, "/test/book/phone.vcf", "/test/book/gone.vcf"});
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].href, mueller);
  // The etag from the write equals the one fetched, so it can guard the next write without a fetch
  // in between.
  EXPECT_EQ(cards[0].etag, put[0].etag);
  EXPECT_NE(cards[0].text.find("UID:m1"), std::string::npos);
  EXPECT_NE(cards[1].text.find("FN:Phone"), std::string::npos);

  // A changed card with its etag goes up; with the etag it had before, it is refused.
  const auto changed = book->put({{mueller, vcard("m1", "Müller 2"), put[0].etag}});
  EXPECT_EQ(changed[0].outcome, WriteOutcome::Done);
  EXPECT_NE(changed[0].etag, put[0].etag);
  // put[0].etag was good for the write just above, which gave the card a new etag; the same value
  // is now out of date.
  EXPECT_EQ(book->put({{mueller, vcard("m1", "Müller 3"), put[0].etag}})[0].outcome,
            WriteOutcome::PreconditionFailed);
  EXPECT_EQ(book->put({{"/test/book/b.vcf", vcard("b1", "again"), ""}})[0].outcome,
            WriteOutcome::PreconditionFailed);

  // Removed: with a stale etag refused, with its own done, a second time gone.
  EXPECT_EQ(book->remove({{"/test/book/b.vcf", "\"stale\""}})[0].outcome,
            WriteOutcome::PreconditionFailed);
  // The etag from the first upload still fits, which also shows that the refused put and the
  // refused removal left the card as it was.
  EXPECT_EQ(book->remove({{"/test/book/b.vcf", put[1].etag}})[0].outcome, WriteOutcome::Done);
  // Without an etag the removal carries no guard, so a missing card is told as Gone and not as a
  // failed precondition.
  EXPECT_EQ(book->remove({{"/test/book/b.vcf", ""}})[0].outcome, WriteOutcome::Gone);

  // Counted from the second token: Müller was rewritten and b.vcf removed, while phone.vcf was
  // already known and stays out.
  const Changes third = book->changesSince(second.token);
  EXPECT_EQ(hrefsOf(third.changed), std::vector<std::string>{mueller});
  EXPECT_EQ(third.removed, std::vector<std::string>{"/test/book/b.vcf"});

  // A full listing names every member with its etag, and a token to go on from.
  const Changes all = book->changesSince("");
  EXPECT_TRUE(all.full);
  EXPECT_EQ(hrefsOf(all.changed), (std::vector<std::string>{mueller, "/test/book/phone.vcf"}));
  EXPECT_FALSE(all.token.empty());
}

TEST_F(RadicaleBook, AStaleTokenFallsBackToAFullListing) {
  auto book = carddav::openAddressBook(connectionTo(server));
  ASSERT_EQ(server.putCard("a.vcf", vcard("a1", "A")), 201);
  const Changes changes = book->changesSince("http://radicale.org/ns/sync/0000");
  EXPECT_TRUE(changes.full);
  EXPECT_EQ(hrefsOf(changes.changed), std::vector<std::string>{"/test/book/a.vcf"});
  EXPECT_FALSE(changes.token.empty());
  // The token that came with the fallback listing must be good to go on from: a sync from it
  // straight away finds nothing new.
  EXPECT_TRUE(book->changesSince(changes.token).changed.empty());
}

TEST_F(RadicaleBook, ManyCardsComeInBatchesFourAtATime) {
  auto book = carddav::openAddressBook(connectionTo(server));
  std::vector<carddav::Upload> uploads;
  std::vector<std::string> hrefs;
  for (int i = 0; i < 130; ++i) {  // two batches of a multiget
    hrefs.push_back("/test/book/c" + std::to_string(i) + ".vcf");
    uploads.push_back({hrefs.back(), vcard("u" + std::to_string(i), "N" + std::to_string(i)), ""});
  }
  for (const auto& r : book->put(uploads)) EXPECT_EQ(r.outcome, WriteOutcome::Done);
  const auto cards = book->fetch(hrefs);
  // Fatal on a wrong count, because the loop below indexes both lists with one i; cards must keep
  // the order of the hrefs even across batches.
  ASSERT_EQ(cards.size(), hrefs.size());
  for (std::size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i].href, hrefs[i]);
    // The line end closes the number, or "UID:u1" would also be found in the card of u12. It is a
    // bare \n although vcard() writes \r\n, since reading XML turns \r\n into \n.
    EXPECT_NE(cards[i].text.find("UID:u" + std::to_string(i) + "\n"), std::string::npos);
  }
}

TEST_F(RadicaleBook, AWrongPasswordIsA401Named) {
  carddav::Connection c = connectionTo(server);
  c.password = "wrong";
  try {
    // Opening already talks to the server, so bad credentials show here and not at the first sync.
    carddav::openAddressBook(c);
    FAIL() << "opened with a wrong password";
  } catch (const carddav::DavError& e) {
    EXPECT_EQ(e.status(), 401);
    EXPECT_NE(std::string(e.what()).find(server.bookUrl()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("401 Unauthorized"), std::string::npos) << e.what();
    // The message must not repeat the password, which is the word "wrong" here; the text of FAIL
    // is no part of it.
    EXPECT_EQ(std::string(e.what()).find("wrong"), std::string::npos) << e.what();
  }
}

TEST_F(RadicaleBook, ACollectionThatIsNoAddressBookIsRefused) {
  carddav::Connection c = connectionTo(server);
  // The parent of the book: it exists and the user's credentials hold there, so only the kind of
  // collection can be the reason for the refusal.
  c.url = server.origin() + "/test/";
  try {
    carddav::openAddressBook(c);
    FAIL() << "opened the user's folder as an address book";
  } catch (const carddav::DavError& e) {
    EXPECT_NE(std::string(e.what()).find("not an address book"), std::string::npos) << e.what();
  }
}

// Starts its own server, because the fixture's one speaks plain HTTP.
TEST(RadicaleHttps, WorksWithTheCaFileAndIsRefusedWithout) {
  testsupport::TempDir dir;
  testsupport::RadicaleServer server(dir.path() / "radicale", {.https = true});
  carddav::Connection c = connectionTo(server);
  auto book = carddav::openAddressBook(c);
  ASSERT_EQ(book->put({{"/test/book/a.vcf", vcard("a1", "A"), ""}})[0].outcome, WriteOutcome::Done);
  EXPECT_EQ(book->fetch({"/test/book/a.vcf"}).size(), 1u);

  // With no CA file the system's authorities decide, and they do not know the test's certificate.
  c.caFile.clear();
  try {
    carddav::openAddressBook(c);
    FAIL() << "a certificate no authority signed was accepted";
  } catch (const carddav::DavError& e) {
    // Status 0 means that no HTTP answer came: the connection failed at the certificate, before
    // any request.
    EXPECT_EQ(e.status(), 0);
    // The certificate named by what it says of itself, and the authorities it failed.
    const std::string what = e.what();
    EXPECT_NE(what.find("the certificate \"CN = 127.0.0.1\" (issued by \"CN = 127.0.0.1\", "
                        "valid until "),
              std::string::npos)
        << what;
    EXPECT_NE(what.find("does not verify against the system's certificate authorities"),
              std::string::npos)
        << what;
    EXPECT_NE(std::string(e.what()).find(server.bookUrl()), std::string::npos) << e.what();
  }

  // A CA file that is named but missing is an error of its own, with its path told; the system's
  // authorities do not step in for it.
  c.caFile = (dir.path() / "no-such.pem").string();
  try {
    carddav::openAddressBook(c);
    FAIL() << "opened with a CA file that is not there";
  } catch (const carddav::DavError& e) {
    EXPECT_NE(std::string(e.what()).find("the CA file " + c.caFile + " could not be read"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
