// What real servers do that Radicale does not, from a canned server on a real socket: a sync
// answer truncated (507) and followed from its token, a refused token and a server without
// sync-collection falling back to a full listing, other prefixes and full-URL hrefs, and the
// answers that must be refused with the URL and the reason named: HTML, malformed XML, hrefs
// outside the collection or of another origin, cards and answers too large, redirects.
// Nothing is ever asked of a second server that the answers point to.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "canned_server.h"
#include "tav/carddav/address_book.h"

namespace {

using carddavtest::CannedServer;
using carddavtest::httpAnswer;
using carddavtest::multistatus;
using carddavtest::SeenRequest;

const std::string kOk = "<d:status>HTTP/1.1 200 OK</d:status>";

// The answer to the opening PROPFIND (Depth 0): an address book, sync-collection or not.
std::string bookAnswer(bool withSync = true) {
  // Without sync the report set is still there and names addressbook-multiget, so sync-collection
  // is the one thing missing.
  return multistatus(
      "<d:response><d:href>/book/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
      "<card:addressbook/></d:resourcetype><d:supported-report-set><d:supported-report>"
      "<d:report>" +
      std::string(withSync ? "<d:sync-collection/>" : "<card:addressbook-multiget/>") +
      "</d:report></d:supported-report></d:supported-report-set></d:prop>" + kOk +
      "</d:propstat></d:response>");
}

// Both values go into the XML as given: the etag must bring its own quotes, and a test can pass an
// escaped href or a full URL.
std::string member(const std::string& href, const std::string& etag) {
  return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>" + etag +
         "</d:getetag></d:prop>" + kOk + "</d:propstat></d:response>";
}

// The status stands directly in the response, not inside a propstat: that is how a sync answer
// marks a member as removed.
std::string gone(const std::string& href) {
  return "<d:response><d:href>" + href +
         "</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>";
}

// The text is not escaped, so it must hold no markup characters. The etag is the same for each
// card, as these tests look at the href, the text or the size.
std::string card(const std::string& href, const std::string& text) {
  return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>\"e\"" +
         "</d:getetag><card:address-data>" + text + "</card:address-data></d:prop>" + kOk +
         "</d:propstat></d:response>";
}

// The canned answers by method: the opening PROPFIND gets the book unless told otherwise.
CannedServer::Answer answering(
    std::map<std::string, std::function<std::string(const SeenRequest&)>> byMethod) {
  // The map is captured by value because the returned function outlives the parameter.
  return [byMethod](const SeenRequest& r) {
    if (r.method == "PROPFIND" && r.hasHeader("Depth: 0") && !byMethod.count("PROPFIND0")) {
      return bookAnswer();
    }
    // The opening request has a key of its own, PROPFIND0, so that a test can spoil it without
    // touching a PROPFIND of another depth, which is looked up under its plain method name.
    const std::string key =
        r.method == "PROPFIND" && r.hasHeader("Depth: 0") ? "PROPFIND0" : r.method;
    const auto it = byMethod.find(key);
    // A method the test did not list gets a 405, so a request nobody expected turns up as an error
    // instead of passing unnoticed.
    return it == byMethod.end() ? httpAnswer(405, "text/plain", "no") : it->second(r);
  };
}

// The user and password given here are what the sync test below expects to find encoded in the
// Authorization header.
std::unique_ptr<carddav::AddressBook> open(const CannedServer& server) {
  return carddav::openAddressBook({server.origin() + "/book/", "u", "pw", ""});
}

std::vector<std::string> hrefsOf(const std::vector<carddav::CardRef>& refs) {
  std::vector<std::string> out;
  for (const auto& r : refs) out.push_back(r.href);
  return out;
}

// Two rounds are merged into one result. The answer to t0 lists a.vcf and "b c.vcf", carries the
// 507 and hands out t1; the answer to t1 removes a.vcf and adds d.vcf. So a.vcf must end up in
// removed only, although the first round had it as changed, and the token kept is the last one,
// t2.
TEST(SyncAnswers, ATruncatedAnswerIsFollowedFromItsToken) {
  // Captured by reference, because the origin is known only once the server is up; it is filled in
  // before the first request is sent.
  std::string self;  // the server's own origin, for the full URLs of its hrefs
  CannedServer server(answering(
      {{"REPORT", [&self](const SeenRequest& r) {
          if (r.body.find("<d:sync-token>t0</d:sync-token>") != std::string::npos) {
            // The collection itself listed (and truncated: 507), and full URLs of our origin.
            return multistatus(member("/book/a.vcf", "\"a1\"") +
                               member("/book/b%20c.vcf", "\"b1\"") +
                               "<d:response><d:href>/book/</d:href><d:status>HTTP/1.1 507 "
                               "Insufficient Storage</d:status></d:response>"
                               "<d:sync-token>t1</d:sync-token>");
          }
          if (r.body.find("<d:sync-token>t1</d:sync-token>") != std::string::npos) {
            return multistatus(gone("/book/a.vcf") + member(self + "/book/d.vcf", "\"d1\"") +
                               "<d:sync-token>t2</d:sync-token>");
          }
          // Any other token is refused, so a client that started over or lost its place would fail
          // here.
          return httpAnswer(400, "text/plain", "unexpected token");
        }}}));
  self = server.origin();
  const carddav::Changes changes = open(server)->changesSince("t0");
  EXPECT_FALSE(changes.full);
  // Hrefs come back as decoded paths: %20 has become a space and the server's own origin is cut
  // off d.vcf.
  EXPECT_EQ(hrefsOf(changes.changed), (std::vector<std::string>{"/book/b c.vcf", "/book/d.vcf"}));
  EXPECT_EQ(changes.removed, std::vector<std::string>{"/book/a.vcf"});
  EXPECT_EQ(changes.token, "t2");
  for (const SeenRequest& r : server.requests()) {
    EXPECT_TRUE(r.hasHeader("Authorization: Basic dTpwdw==")) << r.headers;  // u:pw
    EXPECT_TRUE(r.hasHeader("Depth: 0")) << r.headers;
  }
}

TEST(SyncAnswers, ARefusedTokenOrNoSyncCollectionFallsBackToAFullListing) {
  // Of the three entries only a.vcf may be reported as a card: /book/ is the collection itself,
  // and sub/ with its closing slash stands for a collection inside it. The new token comes with
  // the entry for /book/.
  const std::string listing = multistatus(
      "<d:response><d:href>/book/</d:href><d:propstat><d:prop><d:resourcetype>"
      "<d:collection/></d:resourcetype><d:sync-token>fresh</d:sync-token></d:prop>" +
      kOk + "</d:propstat></d:response>" + member("/book/a.vcf", "\"a1\"") +
      member("/book/sub/", "\"s\""));
  struct Case {
    const char* name;
    bool withSync;
    std::string reportAnswer;
  };
  const Case cases[] = {
      {"403 valid-sync-token", true,
       httpAnswer(
           403, "application/xml",
           "<?xml version=\"1.0\"?><D:error xmlns:D=\"DAV:\"><D:valid-sync-token/></D:error>")},
      {"a 500 to a token (as xandikos answers)", true, httpAnswer(500, "text/plain", "trouble")},
      {"no sync-collection in the report set", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CannedServer server([&](const SeenRequest& r) {
      // The depth tells the two PROPFINDs apart: 0 is the opening, anything else the full listing
      // used as the fallback.
      if (r.method == "PROPFIND") return r.hasHeader("Depth: 0") ? bookAnswer(c.withSync) : listing;
      return c.reportAnswer;
    });
    const carddav::Changes changes = open(server)->changesSince("stale");
    EXPECT_TRUE(changes.full);
    EXPECT_EQ(hrefsOf(changes.changed), std::vector<std::string>{"/book/a.vcf"});
    EXPECT_EQ(changes.token, "fresh");
    const auto seen = server.requests();
    // A server that offers sync-collection is asked once and not again after its refusal; one that
    // does not offer it is never sent a REPORT, so the empty answer of the third case is not used.
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                            [](const SeenRequest& r) { return r.method == "REPORT"; }),
              c.withSync ? 1 : 0);
  }
}

// The status is the same 403 as in the first fallback case above. What differs is the body:
// without the valid-sync-token element the refusal does not concern the token, and a full listing
// must not hide it.
TEST(SyncAnswers, AForbiddenReportWithoutThePreconditionIsAnError) {
  CannedServer server(answering(
      {{"REPORT", [](const SeenRequest&) { return httpAnswer(403, "text/plain", "go away"); }}}));
  try {
    open(server)->changesSince("t");
    FAIL();
  } catch (const carddav::DavError& e) {
    EXPECT_EQ(e.status(), 403);
    EXPECT_NE(std::string(e.what()).find("REPORT " + server.origin() +
                                         "/book/: the server "
                                         "answered 403 Forbidden"),
              std::string::npos)
        << e.what();
  }
}

// Each bad answer, given to the request it names, is refused with the URL and the reason; the
// second server the answers point to hears nothing.
TEST(BadAnswers, AreRefusedNamingTheUrlAndTheReason) {
  // It would answer as a proper address book, so a client that followed a redirect or a foreign
  // href could succeed; the list of its requests is what shows whether it was contacted.
  CannedServer elsewhere([](const SeenRequest&) { return bookAnswer(); });
  const std::string other = elsewhere.origin();
  // said needs to be only a part of the error's message, since some messages go on with a parser's
  // own words or with a port that changes from run to run. status is what the error must carry
  // along with it.
  struct Case {
    const char* name;
    const char* method;  // the request whose answer is bad: PROPFIND0 (opening), REPORT, GET
    std::string answer;
    std::string said;
    int status;
  };
  // The two large cards fall on different limits. 9u << 20 is 9437184 bytes, over 8388608 but
  // under 33554432, and the error carries the answer's 207. 50u << 20 is 52428800 bytes, over
  // both, and the error carries status 0.
  const Case cases[] = {
      {"HTML", "PROPFIND0", httpAnswer(200, "text/html", "<html><body>Log in</body></html>"),
       "not a DAV answer (200, text/html, the document is a <html>)", 200},
      {"HTML with a doctype", "PROPFIND0",
       httpAnswer(200, "text/html", "<!DOCTYPE html><html><body>Log in</body></html>"),
       "not a DAV answer (200, text/html, an XML document with a DTD)", 200},
      {"HTML that is no XML", "PROPFIND0",
       httpAnswer(207, "text/html", "<html><body><p>Log in<br></body></html>"),
       "not a DAV answer (207, text/html, malformed XML: ", 207},
      {"malformed XML", "REPORT", multistatus("<d:response><d:href>/book/a.vcf</d:respo"),
       "not a DAV answer (207, application/xml; charset=utf-8, malformed XML:", 207},
      {"an error document where a multistatus belongs", "REPORT",
       httpAnswer(207, "application/xml", "<e:error xmlns:e=\"DAV:\"><e:other/></e:error>"),
       "not a DAV answer (207, application/xml, an error document)", 207},
      {"an href outside the collection", "REPORT", multistatus(member("/other/a.vcf", "\"1\"")),
       "href \"/other/a.vcf\" is outside the collection /book/", 207},
      {"an href climbing out", "REPORT", multistatus(member("/book/../other/a.vcf", "\"1\"")),
       "href \"/book/../other/a.vcf\" is outside the collection /book/", 207},
      {"an href climbing out, escaped", "REPORT",
       multistatus(member("/book/%2e%2e/other/a.vcf", "\"1\"")), "is outside the collection /book/",
       207},
      {"a full URL of another origin", "REPORT",
       multistatus(member(other + "/book/a.vcf", "\"1\"")),
       "href \"" + other + "/book/a.vcf\" is of another origin than http://127.0.0.1:", 207},
      {"a redirect to another host", "PROPFIND0",
       httpAnswer(301, "text/html", "moved", {"Location: " + other + "/book/"}),
       "the server answered 301, pointing to " + other + "/book/ (a redirect is not followed)",
       301},
      {"a server error", "PROPFIND0", httpAnswer(503, "text/plain", "later"),
       "the server answered 503 Service Unavailable", 503},
      {"not an address book", "PROPFIND0",
       multistatus("<d:response><d:href>/book/</d:href><d:propstat><d:prop><d:resourcetype>"
                   "<d:collection/></d:resourcetype></d:prop>" +
                   kOk + "</d:propstat></d:response>"),
       "not an address book", 207},
      {"a card too large for a card", "GET",
       multistatus(card("/book/a.vcf", std::string(9u << 20, 'x'))),
       "the card /book/a.vcf is larger than 8388608 bytes", 207},
      {"a 50 MB card", "GET", multistatus(card("/book/a.vcf", std::string(50u << 20, 'x'))),
       "the card /book/a.vcf is larger than 33554432 bytes", 0},
      {"a multiget answer with an href outside", "GET",
       multistatus(card("/book/a.vcf", "BEGIN:VCARD") + card("/elsewhere/b.vcf", "x")),
       "href \"/elsewhere/b.vcf\" is outside the collection /book/", 207},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string method = c.method;
    CannedServer server([&](const SeenRequest& r) {
      // The opening is known by method and depth. The sync and the multiget are both REPORTs, so
      // only the body tells them apart.
      const bool opening = r.method == "PROPFIND" && r.hasHeader("Depth: 0");
      const bool multiget =
          r.method == "REPORT" && r.body.find("addressbook-multiget") != std::string::npos;
      // Only the request named by the case gets the bad answer. The opening before it is answered
      // properly, so that the client reaches the step under test.
      if (opening) return method == "PROPFIND0" ? c.answer : bookAnswer();
      if (multiget) return method == "GET" ? c.answer : httpAnswer(500, "text/plain", "?");
      if (r.method == "REPORT") return method == "REPORT" ? c.answer : multistatus("");
      return httpAnswer(500, "text/plain", "?");
    });
    const std::string url = server.origin() + "/book/";
    try {
      auto book = open(server);
      // For a PROPFIND0 case open() itself has to throw; nothing more is asked of the book.
      if (method != "PROPFIND0") {
        if (method == "REPORT") book->changesSince("t");
        if (method == "GET") book->fetch({"/book/a.vcf"});
      }
      // FAIL() returns from the test function and is not an exception, so the handler below does
      // not see it. One accepted answer therefore ends the whole table.
      FAIL() << "accepted";
    } catch (const carddav::DavError& e) {
      const std::string what = e.what();
      // The URL includes this server's own port, so the message must name the collection that was
      // really asked.
      EXPECT_NE(what.find(url), std::string::npos) << what;
      EXPECT_NE(what.find(c.said), std::string::npos) << what;
      EXPECT_EQ(e.status(), c.status) << what;
    }
  }
  // The text after << is evaluated only when the expectation fails, and then there is at least one
  // request to index.
  EXPECT_TRUE(elsewhere.requests().empty()) << elsewhere.requests()[0].target;
}

// The server puts the request's target into the etag it returns, which lets the results show both
// which upload they belong to and how its href was written on the wire. Results are matched to
// uploads by position: 0 to 9 are the numbered cards, 10 the odd name, 11 the stale one.
TEST(Writes, GoUpEscapedGuardedFourAtATimeWithoutExpect) {
  CannedServer server(
      [](const SeenRequest& r) {
        if (r.method == "PROPFIND") return bookAnswer();
        // The refusals come before the general answer; otherwise the stale upload and the missing
        // card would be reported as written and deleted.
        if (r.hasHeader("If-Match: \"stale\"")) return httpAnswer(412, "text/plain", "");
        if (r.target == "/book/gone.vcf") return httpAnswer(404, "text/plain", "");
        return httpAnswer(r.method == "PUT" ? 201 : 204, "", "",
                          {"ETag: \"new-" + r.target + "\""});
      },
      40);
  auto book = open(server);
  std::vector<carddav::Upload> uploads;
  for (int i = 0; i < 10; ++i) {
    uploads.push_back({"/book/n" + std::to_string(i) + ".vcf", "BEGIN:VCARD\r\n", ""});
  }
  // A name that needs escaping throughout: Ü is the two UTF-8 bytes C3 9C, the space becomes %20,
  // and ?, # and % become %3F, %23 and %25. Left as they are, ? and # would cut the path short.
  uploads.push_back({"/book/Ü ber?#%.vcf", "BEGIN:VCARD\r\n", "\"old\""});
  uploads.push_back({"/book/s.vcf", "BEGIN:VCARD\r\n", "\"stale\""});
  const auto results = book->put(uploads);
  ASSERT_EQ(results.size(), uploads.size());
  EXPECT_EQ(results[0].outcome, carddav::WriteOutcome::Done);
  EXPECT_EQ(results[0].etag, "\"new-/book/n0.vcf\"");
  EXPECT_EQ(results[10].etag, "\"new-/book/%C3%9C%20ber%3F%23%25.vcf\"");
  // A 412 is an outcome of that one upload, not an exception, so the caller still gets the results
  // of the other eleven.
  EXPECT_EQ(results[11].outcome, carddav::WriteOutcome::PreconditionFailed);
  EXPECT_LE(server.mostInFlight(), 4);
  // The lower bound proves that writes do overlap. It asks for two, not four, as how many meet at
  // the server depends on timing.
  EXPECT_GE(server.mostInFlight(), 2);
  const auto removed = book->remove({{"/book/n1.vcf", "\"e\""}, {"/book/gone.vcf", "\"e\""}});
  EXPECT_EQ(removed[0].outcome, carddav::WriteOutcome::Done);
  // A 404 to a delete is likewise an outcome, told apart from Done.
  EXPECT_EQ(removed[1].outcome, carddav::WriteOutcome::Gone);
  for (const SeenRequest& r : server.requests()) {
    SCOPED_TRACE(r.method + " " + r.target);
    EXPECT_EQ(r.headers.find("Expect:"), std::string::npos);
    if (r.method == "PUT") {
      // Either guard will do here; what may not happen is a PUT with neither, which could
      // overwrite a card changed by someone else.
      EXPECT_TRUE(r.hasHeader("If-None-Match: *") ||
                  r.headers.find("If-Match: \"") != std::string::npos);
      EXPECT_EQ(r.body, "BEGIN:VCARD\r\n");
    }
    if (r.method == "DELETE") {
      EXPECT_TRUE(r.hasHeader("If-Match: \"e\""));
    }
  }
  // An href outside the collection is never sent.
  EXPECT_THROW(book->put({{"/elsewhere/x.vcf", "x", ""}}), carddav::DavError);
  // This href begins with /book/ as text but leads out of it once the dots are resolved, so
  // comparing prefixes alone would let it through.
  EXPECT_THROW(book->remove({{"/book/../x.vcf", ""}}), carddav::DavError);
}

// The second of three uploads gets a 500. Unlike the 412 and 404 above, that is no outcome put()
// can report per card, so it throws, and the message must name the failing upload's URL and not
// one of its neighbours'.
TEST(Writes, AnUnexpectedStatusThrowsAfterTheOthersFinish) {
  CannedServer server([](const SeenRequest& r) {
    if (r.method == "PROPFIND") return bookAnswer();
    return httpAnswer(r.target == "/book/bad.vcf" ? 500 : 201, "", "");
  });
  auto book = open(server);
  try {
    book->put({{"/book/a.vcf", "x", ""}, {"/book/bad.vcf", "x", ""}, {"/book/c.vcf", "x", ""}});
    FAIL();
  } catch (const carddav::DavError& e) {
    EXPECT_EQ(e.status(), 500);
    EXPECT_NE(std::string(e.what()).find("PUT " + server.origin() + "/book/bad.vcf"),
              std::string::npos)
        << e.what();
  }
}

// A server is started only to learn a port and is gone at the end of the inner scope, so the
// connection that follows should find nobody listening.
TEST(Connections, ARefusedConnectionIsATransferErrorNamed) {
  int port = 0;
  {
    CannedServer gone([](const SeenRequest&) { return std::string(); });
    // The last colon stands before the port; the first one belongs to the scheme.
    port = std::stoi(gone.origin().substr(gone.origin().rfind(':') + 1));
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/book/";
  try {
    carddav::openAddressBook({url, "", "", ""});
    FAIL();
  } catch (const carddav::DavError& e) {
    // Status 0 marks a failure in which no HTTP answer arrived at all.
    EXPECT_EQ(e.status(), 0);
    // rfind with position 0 can match only at the very start, so this asks that the message begin
    // with the method and the URL.
    EXPECT_EQ(std::string(e.what()).rfind("PROPFIND " + url + ": ", 0), 0u) << e.what();
  }
}

}  // namespace

namespace {

// Five cards of 7 MB: each fits a card's limit, the five together not an answer's; the batch
// is asked again in halves until each half fits.
TEST(Fetch, ABatchTooLargeIsAskedAgainInHalves) {
  // 7u << 20 is 7340032 bytes, under the 8388608 allowed for a card. Five make 36700160, over the
  // 33554432 allowed for an answer, while two (14680064) or three (22020096) fit.
  const std::string big(7u << 20, 'x');
  CannedServer server(answering(
      {{"REPORT", [&](const SeenRequest& r) {
          std::string inner;
          // The answer is built from the hrefs in the request, so a smaller batch gets a smaller
          // answer. The ++at steps past the tag just handled, or the search would find it again
          // for ever.
          for (std::size_t at = 0; (at = r.body.find("<d:href>", at)) != std::string::npos; ++at) {
            const std::size_t end = r.body.find("</d:href>", at);
            // 8 is the length of the opening tag <d:href>.
            inner += card(r.body.substr(at + 8, end - at - 8), "BEGIN:VCARD\n" + big);
          }
          return multistatus(inner);
        }}}));
  std::vector<std::string> hrefs;
  for (int i = 0; i < 5; ++i) hrefs.push_back("/book/c" + std::to_string(i) + ".vcf");
  const auto cards = open(server)->fetch(hrefs);
  ASSERT_EQ(cards.size(), 5u);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    // The order is that of the hrefs asked for, even though the cards arrived in two separate
    // answers.
    EXPECT_EQ(cards[i].href, hrefs[i]);
    // The 12 are the characters of "BEGIN:VCARD" and its line end.
    EXPECT_EQ(cards[i].text.size(), big.size() + 12);
  }
  EXPECT_EQ(server.requests().size(), 1u + 3u) << "the opening, the five, then two and three";
}

// A server answering in one interpreter does four multigets at once three times slower than
// one after the other: the batches go one at a time, where the writes went four at once.
TEST(Fetch, TheBatchesGoOneAtATime) {
  // Each href asked for comes back as a card: the text between <d:href> and its end.
  const auto cardsAskedFor = [](const SeenRequest& r) {
    std::string inner;
    std::size_t from = 0;
    while ((from = r.body.find("<d:href>", from)) != std::string::npos) {
      // Moving past the tag both marks where the href starts and lets the next search go on from
      // there.
      from += 8;
      inner += card(r.body.substr(from, r.body.find('<', from) - from), "BEGIN:VCARD\n");
    }
    return multistatus(inner);
  };
  CannedServer server(answering({{"REPORT", cardsAskedFor}}), 40);
  std::vector<std::string> hrefs;
  for (int i = 0; i < 350; ++i) hrefs.push_back("/book/c" + std::to_string(i) + ".vcf");
  EXPECT_EQ(open(server)->fetch(hrefs).size(), hrefs.size());
  // If every batch but the last is filled alike, four batches for 350 hrefs mean a batch size from
  // 88 to 116: 87 would need five, 117 only three. Changing the size beyond that range changes
  // this count.
  EXPECT_EQ(server.requests().size(), 1u + 4u) << "the opening and four batches";
  // Exactly one, in contrast to the writes, where an overlap is demanded.
  EXPECT_EQ(server.mostInFlight(), 1);
}

}  // namespace

namespace {

// A server of Digest alone: the first request, sent as Basic, is refused with the challenge,
// and it and every one after go as Digest.
TEST(Connections, AServerOfDigestAloneGetsDigest) {
  CannedServer server([](const SeenRequest& r) {
    // The leading line break ties the match to the start of a header line. The canned server looks
    // at the scheme and the user name, which is enough to tell a Digest request from a Basic one.
    if (r.headers.find("\r\nAuthorization: Digest username=\"u\"") == std::string::npos) {
      return httpAnswer(401, "text/plain", "who?",
                        {"WWW-Authenticate: Digest realm=\"dav\", nonce=\"n0\", qop=\"auth\""});
    }
    if (r.method == "PROPFIND") return bookAnswer();
    return httpAnswer(201, "", "", {"ETag: \"1\""});
  });
  auto book = open(server);
  const auto results = book->put({{"/book/a.vcf", "x", ""}, {"/book/b.vcf", "y", ""}});
  EXPECT_EQ(results[1].outcome, carddav::WriteOutcome::Done);
  const auto seen = server.requests();
  // Stops the test on an empty list, which seen[0] below must not index.
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(seen[0].headers.find("Authorization: Basic"), std::string::npos);
  // The client has to remember the scheme: the opening goes out as Basic, gets the 401 and is
  // repeated as Digest, and both uploads then start as Digest. Trying Basic anew for each request
  // would bring the count above 1.
  std::size_t basic = 0;
  for (const SeenRequest& r : seen)
    basic += r.headers.find("Authorization: Basic") != std::string::npos;
  EXPECT_EQ(basic, 1u) << "only the first went as Basic";
}

}  // namespace
