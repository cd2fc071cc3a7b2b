// The address book over HTTP (see address_book.h): opening the collection, the sync-collection
// report with its fallback to a full listing, the multiget in batches, and the guarded writes.
// Every request goes to the collection's own origin: the URLs are built here from its origin
// and an href already judged to lie inside the collection.
#include <algorithm>
#include <set>

#include "tav/carddav/address_book.h"
#include "tav/carddav/curl_library.h"
#include "tav/carddav/dav_xml.h"
#include "tav/carddav/hrefs.h"
#include "tav/carddav/http_session.h"
#include "tav/carddav/members.h"
#include "tav/carddav/xml_library.h"

namespace carddav {

namespace {

// An answer larger than this is refused, not held: a card is at most kMaxCardBytes, and a
// multiget batch that grows past it is asked again in halves.
constexpr std::size_t kMaxAnswerBytes = 32u << 20;
constexpr std::size_t kMultigetBatch = 100;
// The multigets go one at a time. Each is a hundred cards of the server's own work, and a
// server answering in one interpreter (Radicale) does four at once three times slower than
// four one after the other: 5,000 cards took 1.5 s four at a time, 0.46 s one at a time,
// where a round trip more per hundred cards costs little on any network. The writes, each
// a card, stay four at a time: their time is the round trip, not the server's work.
constexpr std::size_t kMultigetsInFlight = 1;
// A sync that pages more often than this is a server going round in circles.
constexpr int kMaxSyncPages = 10000;
constexpr int kMaxSplitRounds = 10;

const char* reasonOf(int status) {
  switch (status) {
    case 400: return " Bad Request";
    case 401: return " Unauthorized";
    case 403: return " Forbidden";
    case 404: return " Not Found";
    case 405: return " Method Not Allowed";
    case 409: return " Conflict";
    case 412: return " Precondition Failed";
    case 413: return " Content Too Large";
    case 415: return " Unsupported Media Type";
    case 500: return " Internal Server Error";
    case 501: return " Not Implemented";
    case 502: return " Bad Gateway";
    case 503: return " Service Unavailable";
    case 507: return " Insufficient Storage";
    default: return "";
  }
}

bool isSuccess(int status) { return status >= 200 && status < 300; }

class DavAddressBook : public AddressBook {
 public:
  DavAddressBook(const Connection& c, const ParsedUrl& url, std::string path)
      : scope_{url.origin, std::move(path)},
        user_(c.user),
        session_({c.user, c.password, c.caFile, kMaxAnswerBytes, 4}) {
    url_ = urlOf(scope_.collectionPath);
  }

  void open();
  const std::string& path() const override { return scope_.collectionPath; }
  Changes changesSince(const std::string& token) override;
  std::vector<Card> fetch(const std::vector<std::string>& hrefs) override;
  std::vector<WriteResult> put(const std::vector<Upload>& uploads) override;
  std::vector<WriteResult> remove(const std::vector<Removal>& removals) override;

 private:
  std::string urlOf(const std::string& path) const {
    return scope_.origin.text() + escapePath(path);
  }
  HttpRequest davRequest(const std::string& method, const std::string& depth,
                         std::string body) const {
    return {method,
            url_,
            {"Depth: " + depth, "Content-Type: application/xml; charset=utf-8"},
            std::move(body)};
  }
  [[noreturn]] void fail(const HttpRequest& request, const HttpAnswer& answer) const;
  Multistatus multistatusOf(const HttpRequest& request, const HttpAnswer& answer) const;
  Changes fullListing();
  bool refusesSync(const HttpAnswer& answer) const;
  std::string memberPath(const std::string& href) const;
  std::vector<WriteResult> writes(const std::vector<HttpRequest>& requests);

  Scope scope_;
  std::string url_;
  std::string user_;
  HttpSession session_;
  bool syncSupported_ = true;
};

void DavAddressBook::fail(const HttpRequest& request, const HttpAnswer& answer) const {
  const std::string where = request.method + " " + request.url + ": ";
  if (answer.status == 0) throw DavError(0, where + answer.error);
  const std::string status = std::to_string(answer.status) + reasonOf(answer.status);
  if (answer.status >= 300 && answer.status < 400) {
    throw DavError(answer.status, where + "the server answered " + status + ", pointing to " +
                                      (answer.location.empty() ? "nowhere" : answer.location) +
                                      " (a redirect is not followed)");
  }
  if (answer.status == 401) {
    throw DavError(401, where + "the server answered " + status +
                            (user_.empty() ? " (no user was given)"
                                           : " (user " + user_ + " and its password refused)"));
  }
  throw DavError(answer.status, where + "the server answered " + status);
}

Multistatus DavAddressBook::multistatusOf(const HttpRequest& request,
                                          const HttpAnswer& answer) const {
  if (answer.status != 207 && answer.status != 200) fail(request, answer);
  std::string why;
  const auto read = readDavAnswer(answer.body, why);
  if (!read || !read->multistatus) {
    if (read) why = "an error document";
    throw DavError(answer.status,
                   request.method + " " + request.url + ": not a DAV answer (" +
                       std::to_string(answer.status) + ", " +
                       (answer.contentType.empty() ? "no content type" : answer.contentType) +
                       ", " + why + ")");
  }
  return *read->multistatus;
}

void DavAddressBook::open() {
  const HttpRequest request = davRequest("PROPFIND", "0", propfindBody(true));
  const Multistatus answer = multistatusOf(request, session_.performOne(request));
  for (const DavResponse& r : answer.responses) {
    for (const PropStat& ps : r.propstats) {
      if (!isSuccess(ps.status)) continue;
      if (!ps.isAddressBook) {
        throw DavError(207, "PROPFIND " + url_ + ": not an address book (its resource type " +
                                "names no addressbook)");
      }
      if (ps.hasReportSet && !ps.supportsSync) syncSupported_ = false;
      return;
    }
  }
  throw DavError(207, "PROPFIND " + url_ + ": the server said nothing of the collection");
}

// A server without sync-collection answers the report with one of these; a token it no
// longer knows gets 403 with the valid-sync-token precondition (some answer 500 instead).
bool DavAddressBook::refusesSync(const HttpAnswer& answer) const {
  switch (answer.status) {
    case 400:
    case 405:
    case 409:
    case 415:
    case 422:
    case 500:
    case 501: return true;
    case 403: {
      std::string why;
      const auto read = readDavAnswer(answer.body, why);
      return read && std::count(read->preconditions.begin(), read->preconditions.end(),
                                "valid-sync-token") > 0;
    }
    default: return false;
  }
}

Changes DavAddressBook::changesSince(const std::string& token) {
  if (!syncSupported_) return fullListing();
  ChangeFold fold;
  std::string from = token;
  for (int page = 0; page < kMaxSyncPages; ++page) {
    const HttpRequest request = davRequest("REPORT", "0", syncCollectionBody(from));
    const HttpAnswer answer = session_.performOne(request);
    if (answer.status != 207 && refusesSync(answer)) {
      if (answer.status == 405 || answer.status == 501) syncSupported_ = false;
      return fullListing();
    }
    const MemberPage members = readMembers(multistatusOf(request, answer), scope_, true);
    if (!members.error.empty()) {
      throw DavError(answer.status, "REPORT " + url_ + ": " + members.error);
    }
    fold.add(members);
    if (!members.truncated) {
      Changes changes = fold.result();
      changes.token = members.token;
      // From no token the answer names every member: a full listing in one.
      if (token.empty()) {
        changes.full = true;
        changes.removed.clear();
      }
      return changes;
    }
    if (!members.hasToken || members.token.empty() || members.token == from) {
      throw DavError(507, "REPORT " + url_ + ": a truncated answer (507) without a new token " +
                              "to go on from");
    }
    from = members.token;
  }
  throw DavError(507, "REPORT " + url_ + ": the answer is still truncated after " +
                          std::to_string(kMaxSyncPages) + " pages");
}

Changes DavAddressBook::fullListing() {
  const HttpRequest request = davRequest("PROPFIND", "1", propfindBody(false));
  const HttpAnswer answer = session_.performOne(request);
  const MemberPage members = readMembers(multistatusOf(request, answer), scope_, false);
  if (!members.error.empty()) {
    throw DavError(answer.status, "PROPFIND " + url_ + ": " + members.error);
  }
  ChangeFold fold;
  fold.add(members);
  Changes changes = fold.result();
  changes.full = true;
  changes.token = members.token;
  return changes;
}

// An href the caller names: it must lie inside the collection, as every href we hand out does.
std::string DavAddressBook::memberPath(const std::string& href) const {
  const HrefVerdict verdict = judgeHref(escapePath(href), scope_.origin, scope_.collectionPath);
  if (verdict.kind != HrefVerdict::Member) {
    throw DavError(
        0, url_ + ": " +
               (verdict.why.empty() ? "\"" + href + "\" is the collection itself" : verdict.why));
  }
  return verdict.path;
}

std::vector<Card> DavAddressBook::fetch(const std::vector<std::string>& hrefs) {
  std::vector<std::string> unique;
  std::set<std::string> seen;
  for (const std::string& href : hrefs) {
    if (seen.insert(memberPath(href)).second) unique.push_back(href);
  }
  std::vector<std::vector<std::string>> batches;
  for (std::size_t at = 0; at < unique.size(); at += kMultigetBatch) {
    const std::size_t end = std::min(unique.size(), at + kMultigetBatch);
    batches.emplace_back(unique.begin() + static_cast<std::ptrdiff_t>(at),
                         unique.begin() + static_cast<std::ptrdiff_t>(end));
  }
  std::map<std::string, Card> got;
  for (int round = 0; !batches.empty(); ++round) {
    if (round == kMaxSplitRounds) throw DavError(0, "REPORT " + url_ + ": answers too large");
    std::vector<HttpRequest> requests;
    for (const auto& batch : batches) {
      std::vector<std::string> escaped;
      for (const std::string& href : batch) escaped.push_back(escapePath(href));
      requests.push_back(davRequest("REPORT", "1", multigetBody(escaped)));
    }
    const auto answers = session_.perform(
        requests, [](const HttpAnswer& a) { return a.status == 207 || a.tooLarge; },
        kMultigetsInFlight);
    std::vector<std::vector<std::string>> again;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      const HttpAnswer& answer = answers[i];
      if (!answer.sent) continue;
      if (answer.tooLarge) {
        const auto& batch = batches[i];
        if (batch.size() == 1) {
          throw DavError(0, "REPORT " + url_ + ": the card " + batch[0] + " is larger than " +
                                std::to_string(kMaxAnswerBytes) + " bytes");
        }
        const auto half = batch.begin() + static_cast<std::ptrdiff_t>(batch.size() / 2);
        again.emplace_back(batch.begin(), half);
        again.emplace_back(half, batch.end());
        continue;
      }
      const CardPage page =
          readCards(multistatusOf(requests[i], answer), scope_, batches[i], kMaxCardBytes);
      if (!page.error.empty()) throw DavError(answer.status, "REPORT " + url_ + ": " + page.error);
      for (const Card& card : page.cards) got[card.href] = card;
    }
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (answers[i].sent && answers[i].status != 207 && !answers[i].tooLarge) {
        fail(requests[i], answers[i]);
      }
    }
    if (std::any_of(answers.begin(), answers.end(), [](const HttpAnswer& a) { return !a.sent; })) {
      throw DavError(0, "REPORT " + url_ + ": stopped");  // not reached: a failure threw above
    }
    batches = std::move(again);
  }
  std::vector<Card> out;
  for (const std::string& href : unique) {
    const auto it = got.find(href);
    if (it != got.end()) out.push_back(std::move(it->second));
  }
  return out;
}

std::vector<WriteResult> DavAddressBook::writes(const std::vector<HttpRequest>& requests) {
  auto expected = [](int status) { return isSuccess(status) || status == 412 || status == 404; };
  const auto answers =
      session_.perform(requests, [&](const HttpAnswer& a) { return expected(a.status); });
  std::vector<WriteResult> out;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (answers[i].sent && !expected(answers[i].status)) fail(requests[i], answers[i]);
  }
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const HttpAnswer& a = answers[i];
    WriteResult result;
    if (a.status == 412) {
      result.outcome = WriteOutcome::PreconditionFailed;
    } else if (a.status == 404) {
      result.outcome = WriteOutcome::Gone;
    } else if (a.status == 207) {
      // A multistatus to a write names a member that failed: no write of ours is a success
      // with a failure inside.
      fail(requests[i], a);
    } else {
      result.etag = a.etag;
    }
    out.push_back(result);
  }
  return out;
}

std::vector<WriteResult> DavAddressBook::put(const std::vector<Upload>& uploads) {
  std::vector<HttpRequest> requests;
  for (const Upload& u : uploads) {
    const std::string path = memberPath(u.href);
    if (u.text.size() > kMaxCardBytes) {
      throw DavError(0, "PUT " + urlOf(path) + ": the card is larger than " +
                            std::to_string(kMaxCardBytes) + " bytes");
    }
    requests.push_back({"PUT",
                        urlOf(path),
                        {"Content-Type: text/vcard; charset=utf-8",
                         u.ifMatch.empty() ? "If-None-Match: *" : "If-Match: " + u.ifMatch},
                        u.text});
  }
  return writes(requests);
}

std::vector<WriteResult> DavAddressBook::remove(const std::vector<Removal>& removals) {
  std::vector<HttpRequest> requests;
  for (const Removal& r : removals) {
    HttpRequest request{"DELETE", urlOf(memberPath(r.href)), {}, ""};
    if (!r.ifMatch.empty()) request.headers.push_back("If-Match: " + r.ifMatch);
    requests.push_back(std::move(request));
  }
  return writes(requests);
}

}  // namespace

std::unique_ptr<AddressBook> openAddressBook(const Connection& connection) {
  std::string why;
  const auto url = parseUrl(connection.url, why);
  if (!url) throw DavError(0, connection.url + ": " + why);
  auto path = unescape(url->path);
  if (!path) throw DavError(0, connection.url + ": the path is not escaped properly");
  if (path->back() != '/') *path += '/';
  // Both libraries before the first request: one that is missing is named now, not after the
  // cards have begun to come down.
  curlLibrary();
  xmlLibrary();
  auto book = std::make_unique<DavAddressBook>(connection, *url, *path);
  book->open();
  return book;
}

}  // namespace carddav
