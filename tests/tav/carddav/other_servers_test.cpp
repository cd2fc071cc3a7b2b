// The client is not written to one server: the same round against xandikos (other prefixes,
// no user, a 500 to a token it does not know), and Radicale killed and started again under
// a book that was open all along.
#include <gtest/gtest.h>

#include "support/carddav_servers.h"
#include "support/temp_dir.h"
#include "tav/carddav/address_book.h"

namespace {

std::string vcard(const std::string& uid) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + uid + "\r\nN:" + uid +
         ";;;;\r\nEND:VCARD\r\n";
}

TEST(Xandikos, ListsSyncsFetchesAndWrites) {
  testsupport::TempDir dir;
  testsupport::XandikosServer server(dir.path() / "xandikos");
  auto book = carddav::openAddressBook({server.bookUrl(), "", "", ""});
  const std::string a = server.bookPath() + "a b.vcf";
  const auto first = book->changesSince("");
  ASSERT_TRUE(first.full);
  const auto put = book->put({{a, vcard("a1"), ""}});
  ASSERT_EQ(put[0].outcome, carddav::WriteOutcome::Done);
  ASSERT_EQ(server.putCard("phone.vcf", vcard("p1")), 201);

  const auto changes = book->changesSince(first.token);
  EXPECT_FALSE(changes.full);
  ASSERT_EQ(changes.changed.size(), 2u);
  const auto cards = book->fetch({a, server.bookPath() + "phone.vcf"});
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_NE(cards[0].text.find("UID:a1"), std::string::npos);
  EXPECT_EQ(cards[0].etag, put[0].etag);

  EXPECT_EQ(book->put({{a, vcard("a1"), "\"stale\""}})[0].outcome,
            carddav::WriteOutcome::PreconditionFailed);
  EXPECT_EQ(book->remove({{a, cards[0].etag}})[0].outcome, carddav::WriteOutcome::Done);
  const auto after = book->changesSince(changes.token);
  EXPECT_EQ(after.removed, std::vector<std::string>{a});

  const auto stale = book->changesSince("no-such-token");
  EXPECT_TRUE(stale.full);
  ASSERT_EQ(stale.changed.size(), 1u);
  EXPECT_EQ(stale.changed[0].href, server.bookPath() + "phone.vcf");
}

TEST(RadicaleRestart, AKilledServerIsATransferErrorAndTheBookWorksAfterARestart) {
  testsupport::TempDir dir;
  testsupport::RadicaleServer server(dir.path() / "radicale");
  auto book = carddav::openAddressBook({server.bookUrl(), server.user, server.password, ""});
  ASSERT_EQ(book->put({{"/test/book/a.vcf", vcard("a1"), ""}})[0].outcome,
            carddav::WriteOutcome::Done);
  const std::string token = book->changesSince("").token;
  server.kill();
  try {
    book->changesSince(token);
    FAIL() << "an answer from a dead server";
  } catch (const carddav::DavError& e) {
    EXPECT_EQ(e.status(), 0);
    EXPECT_NE(std::string(e.what()).find("REPORT " + server.bookUrl() + ": "), std::string::npos)
        << e.what();
  }
  server.restart();
  ASSERT_EQ(server.putCard("b.vcf", vcard("b1")), 201);
  const auto changes = book->changesSince(token);
  ASSERT_EQ(changes.changed.size(), 1u);
  EXPECT_EQ(changes.changed[0].href, "/test/book/b.vcf");
}

// Killed in the middle of a request (the server has it, no answer comes back): a transfer
// error, the writes before it stored, and after a restart the card put again is refused by
// If-None-Match as the copy that got there.
TEST(RadicaleRestart, KilledAtARequestCutsItOffUnanswered) {
  testsupport::TempDir dir;
  testsupport::RadicaleServer server(dir.path() / "radicale");
  auto book = carddav::openAddressBook({server.bookUrl(), server.user, server.password, ""});
  server.killAtRequest("PUT", 3);
  // More puts than the kill can be late by on a loaded machine (the watcher reads the log):
  // the run is cut off somewhere from the third on, never after the last.
  constexpr int kCards = 20;
  std::vector<carddav::Upload> uploads;
  for (int i = 0; i < kCards; ++i) {
    uploads.push_back(
        {"/test/book/k" + std::to_string(i) + ".vcf", vcard("k" + std::to_string(i)), ""});
  }
  EXPECT_THROW(
      {
        for (const auto& u : uploads) book->put({u});
      },
      carddav::DavError);
  EXPECT_TRUE(server.killed());
  server.restart();
  std::string text;
  EXPECT_EQ(server.getCard("k0.vcf", text), 200);
  EXPECT_NE(text.find("UID:k0"), std::string::npos) << text;
  EXPECT_EQ(server.getCard("k" + std::to_string(kCards - 1) + ".vcf", text), 404);
  // Put again, the cards stored before the cut are already there and the rest are stored.
  const auto again = book->put(uploads);
  EXPECT_EQ(again[0].outcome, carddav::WriteOutcome::PreconditionFailed);
  EXPECT_EQ(again[kCards - 1].outcome, carddav::WriteOutcome::Done);
  for (const auto& result : again) EXPECT_NE(result.outcome, carddav::WriteOutcome::Gone);
}

}  // namespace
