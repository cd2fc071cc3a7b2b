// The pure pieces under the address book, on tables: URLs cut into origin and path, hrefs
// escaped, unescaped and judged against the collection, and the XML read whatever prefixes
// a server picks (and refused when it is no DAV answer).
#include <gtest/gtest.h>

#include "tav/carddav/dav_xml.h"
#include "tav/carddav/hrefs.h"

namespace {

using carddav::HrefVerdict;

// parseUrl must bring equal origins to one spelling: scheme and host in lower case, and the port
// dropped when it is the scheme's default, 80 for http and 443 for https. The path keeps its
// escapes and its case, and an absent path becomes "/".
TEST(Urls, AreCutIntoOriginAndPathOrRefusedWithTheReason) {
  struct Case {
    const char* url;
    const char* origin;  // "" when refused
    // The expected path in accepted rows, the start of the reason in refused ones.
    const char* pathOrWhy;
  };
  const Case cases[] = {
      {"https://Dav.Example.org/u/book/", "https://dav.example.org", "/u/book/"},
      {"HTTP://127.0.0.1:5232/test/book", "http://127.0.0.1:5232", "/test/book"},
      {"http://h:80/b/", "http://h", "/b/"},
      {"https://h:443", "https://h", "/"},
      {"http://[::1]:8080/b/", "http://[::1]:8080", "/b/"},
      {"http://h/M%C3%BCller/", "http://h", "/M%C3%BCller/"},
      {"dav.example.org/book/", "", "not a URL (no scheme://)"},
      {"ftp://h/book/", "", "a scheme other than http or https"},
      {"https://anna:pw@h/book/", "", "a user in the URL"},
      {"https://h:99999/b/", "", "a port out of range"},
      {"https://h:x/b/", "", "a port that is no number"},
      {"https:///b/", "", "no host"},
      {"https://h/b/?x=1", "", "a query or fragment in the URL"},
      {"https://[::1/b/", "", "an IPv6 address without its closing ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string why;
    const auto parsed = carddav::parseUrl(c.url, why);
    if (*c.origin == '\0') {
      EXPECT_FALSE(parsed);
      // rfind from position 0 can only match at the start, so this is a prefix test: the reason
      // may go on with details after the expected words.
      EXPECT_EQ(why.rfind(c.pathOrWhy, 0), 0u) << why;
    } else {
      // An ASSERT, because the lines below dereference parsed. It leaves the whole test, so later
      // rows do not run after such a failure.
      ASSERT_TRUE(parsed) << why;
      EXPECT_EQ(parsed->origin.text(), c.origin);
      EXPECT_EQ(parsed->path, c.pathOrWhy);
    }
  }
}

// escapePath works on the bytes of the UTF-8 text, so ü becomes %C3%BC. The separators "/", "@",
// ":" and "&" stay as they are, while "%", "?" and "#" must be escaped, or the path would be read
// as an escape, a query or a fragment.
TEST(Hrefs, EscapeAndUnescapeRoundTrip) {
  const std::pair<std::string, std::string> cases[] = {
      {"/book/a.vcf", "/book/a.vcf"},
      {"/book/Müller & Söhne.vcf", "/book/M%C3%BCller%20&%20S%C3%B6hne.vcf"},
      {"/book/50%?#\"<>.vcf", "/book/50%25%3F%23%22%3C%3E.vcf"},
      {"/dav/anna@example.org/b:c/", "/dav/anna@example.org/b:c/"},
  };
  for (const auto& [plain, escaped] : cases) {
    EXPECT_EQ(carddav::escapePath(plain), escaped);
    EXPECT_EQ(carddav::unescape(escaped), plain);
  }
  // Refused are an escape cut short, one with digits that are not hexadecimal, and a zero byte,
  // even though %00 is well formed.
  EXPECT_EQ(carddav::unescape("/a%2"), std::nullopt);
  EXPECT_EQ(carddav::unescape("/a%zz"), std::nullopt);
  EXPECT_EQ(carddav::unescape("/a%00b"), std::nullopt);
  // Hex digits are read in either case. This stands outside the table because escapePath writes
  // them in capitals, so the text would not come back the same.
  EXPECT_EQ(carddav::unescape("/a%c3%bC"), "/aü");
}

// The verdict must rest on the unescaped path and the normalized origin, never on the raw text:
// %62 is "b", so "/u/%62ook/a.vcf" is a member, and %2E%2E is "..", so it is refused like the
// plain form.
TEST(Hrefs, AreJudgedAgainstTheCollection) {
  std::string why;
  const carddav::Origin origin = carddav::parseUrl("https://dav.example.org/", why)->origin;
  struct Case {
    const char* href;
    HrefVerdict::Kind kind;
    const char* pathOrWhy;
  };
  // "/u/bookish/a.vcf" begins with "/u/book" yet is outside, so the comparison has to include the
  // closing slash. "/u/book" without that slash still names the collection, and its path is
  // reported with the slash added. An explicit port 443 is the same https origin; 8443 or plain
  // http is another.
  const Case cases[] = {
      {"/u/book/a%20b.vcf", HrefVerdict::Member, "/u/book/a b.vcf"},
      {"https://DAV.example.org:443/u/book/a.vcf", HrefVerdict::Member, "/u/book/a.vcf"},
      {"/u/book/", HrefVerdict::Collection, "/u/book/"},
      {"/u/book", HrefVerdict::Collection, "/u/book/"},
      {"https://dav.example.org/u/book/", HrefVerdict::Collection, "/u/book/"},
      {"/u/%62ook/a.vcf", HrefVerdict::Member, "/u/book/a.vcf"},
      {"/u/other/a.vcf", HrefVerdict::Refused, "is outside the collection /u/book/"},
      {"/u/bookish/a.vcf", HrefVerdict::Refused, "is outside the collection"},
      {"/u/book/../x/a.vcf", HrefVerdict::Refused, "is outside the collection"},
      {"/u/book/%2E%2E/a.vcf", HrefVerdict::Refused, "is outside the collection"},
      {"http://dav.example.org/u/book/a.vcf", HrefVerdict::Refused, "is of another origin"},
      {"https://dav.example.org:8443/u/book/a.vcf", HrefVerdict::Refused, "is of another origin"},
      {"https://evil.example/u/book/a.vcf", HrefVerdict::Refused, "is of another origin"},
      {"a.vcf", HrefVerdict::Refused, "is not a path"},
      {"/u/book/a%zz.vcf", HrefVerdict::Refused, "is not escaped properly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.href);
    const HrefVerdict v = carddav::judgeHref(c.href, origin, "/u/book/");
    EXPECT_EQ(v.kind, c.kind) << v.why;
    if (c.kind == HrefVerdict::Refused) {
      // Here the expected words may stand anywhere in the reason, not only at its start.
      EXPECT_NE(v.why.find(c.pathOrWhy), std::string::npos) << v.why;
    } else {
      // The path comes back unescaped: "a%20b.vcf" is expected as "a b.vcf".
      EXPECT_EQ(v.path, c.pathOrWhy);
    }
  }
}

TEST(DavXml, ReadsTheSameAnswerUnderAnyPrefix) {
  // The three texts carry the same data, so one set of checks serves them all. They differ in
  // CDATA against entities, in blanks around the etag, and in the status standing before or after
  // the prop. The last also holds a getetag "2" of a foreign namespace, which must not replace the
  // DAV: one.
  const char* answers[] = {
      // Prefixes of its own, the default namespace, and prefixes redefined inside.
      "<D:multistatus xmlns:D='DAV:' xmlns:C='urn:ietf:params:xml:ns:carddav'><D:response>"
      "<D:href>/b/a.vcf</D:href><D:propstat><D:prop><D:getetag>\"1\"</D:getetag>"
      "<C:address-data><![CDATA[BEGIN:VCARD\n<x>]]></C:address-data></D:prop>"
      "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
      "<D:sync-token>tok</D:sync-token></D:multistatus>",
      "<multistatus xmlns='DAV:'><response><href>/b/a.vcf</href><propstat><prop>"
      "<getetag> \"1\" </getetag><address-data xmlns='urn:ietf:params:xml:ns:carddav'>"
      "BEGIN:VCARD\n&lt;x&gt;</address-data></prop><status>HTTP/1.1 200 OK</status>"
      "</propstat></response><sync-token>tok</sync-token></multistatus>",
      "<?xml version='1.0' encoding='utf-8'?><ns0:multistatus xmlns:ns0='DAV:'><ns0:response>"
      "<ns0:href>/b/a.vcf</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK</ns0:status>"
      "<ns0:prop><ns0:getetag>\"1\"</ns0:getetag><x:address-data "
      "xmlns:x='urn:ietf:params:xml:ns:carddav'>BEGIN:VCARD\n&lt;x&gt;</x:address-data>"
      "<other:getetag xmlns:other='urn:not-dav'>\"2\"</other:getetag></ns0:prop>"
      "</ns0:propstat></ns0:response><ns0:sync-token>tok</ns0:sync-token></ns0:multistatus>",
  };
  for (const char* text : answers) {
    SCOPED_TRACE(text);
    std::string why;
    const auto answer = carddav::readDavAnswer(text, why);
    // Stops the test before the reference below is taken from an answer that may be absent.
    ASSERT_TRUE(answer && answer->multistatus) << why;
    const carddav::Multistatus& m = *answer->multistatus;
    EXPECT_EQ(m.syncToken, "tok");
    ASSERT_EQ(m.responses.size(), 1u);
    EXPECT_EQ(m.responses[0].hrefs, std::vector<std::string>{"/b/a.vcf"});
    ASSERT_EQ(m.responses[0].propstats.size(), 1u);
    const carddav::PropStat& ps = m.responses[0].propstats[0];
    EXPECT_EQ(ps.status, 200);
    // The quotes belong to the etag and are kept; only the blanks around it in the second text go.
    EXPECT_EQ(ps.etag, "\"1\"");
    // Both the CDATA section and the entities &lt; and &gt; must end up as the same plain "<x>".
    EXPECT_EQ(ps.addressData, "BEGIN:VCARD\n<x>");
  }
}

// A root with the right local name but no namespace is refused just as HTML is, so the reader has
// to compare namespaces as well as names.
TEST(DavXml, RefusesWhatIsNoDavAnswer) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "malformed XML"},
      {"<html><body>Sign in</body></html>", "the document is a <html>"},
      {"<multistatus><response/></multistatus>", "the document is a <multistatus>"},
      {"<d:multistatus xmlns:d='DAV:'><d:response>", "malformed XML"},
      // An entity bomb is refused for its DTD, before anything is expanded.
      {"<!DOCTYPE m [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;'>]>"
       "<m xmlns='DAV:'>&b;</m>",
       "an XML document with a DTD"},
      {"<!DOCTYPE m SYSTEM 'http://127.0.0.1:1/x.dtd'><m/>", "an XML document with a DTD"},
  };
  for (const auto& [text, said] : cases) {
    SCOPED_TRACE(text);
    std::string why;
    EXPECT_FALSE(carddav::readDavAnswer(text, why));
    EXPECT_EQ(why.rfind(said, 0), 0u) << why;
  }
  std::string why;
  // A DAV: error document is an answer too, not a refusal. Its child elements are listed by local
  // name in document order, including "x" from another namespace.
  const auto error = carddav::readDavAnswer(
      "<e:error xmlns:e='DAV:'><e:valid-sync-token/><x xmlns='urn:other'/></e:error>", why);
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->isError);
  EXPECT_EQ(error->preconditions, (std::vector<std::string>{"valid-sync-token", "x"}));
}

// The code must be exactly three digits after an HTTP version: "20" and "2000" both give 0, the
// value for a line that cannot be read. The version needs no minor number and the reason phrase
// may be missing, as "HTTP/2 507" shows.
TEST(DavXml, StatusLines) {
  const std::pair<const char*, int> cases[] = {
      {"HTTP/1.1 200 OK", 200},
      {"HTTP/1.1 404 Not Found", 404},
      {"HTTP/2 507", 507},
      {"HTTP/1.1 20 OK", 0},
      {"HTTP/1.1 2000 OK", 0},
      {"200 OK", 0},
      {"", 0},
      {"HTTP/1.1", 0},
  };
  for (const auto& [line, status] : cases) EXPECT_EQ(carddav::statusOfLine(line), status) << line;
}

}  // namespace
