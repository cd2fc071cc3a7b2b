// The requests through one libcurl multi handle (see http_session.h). The multi handle owns
// the connection cache, so a fresh easy handle for each request still reuses the connection
// the last one left open. libcurl is called through the functions bound at the first session
// (curl_library.h), never linked.
#include "tav/carddav/http_session.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tav/carddav/address_book.h"
#include "tav/carddav/ascii_text.h"
#include "tav/carddav/curl_library.h"

namespace carddav {

namespace {

// A request that sends nothing for this long, or an answer that stalls this long, is a
// transfer error rather than a wait without end.
constexpr long kConnectSeconds = 30;
constexpr long kStallSeconds = 60;
// The part of a header line we keep: an etag or a location longer than this is no real one.
constexpr std::size_t kMaxHeaderValue = 8192;
// Where Debian keeps the system's authorities one file each, hashed as OpenSSL looks them up.
constexpr const char* kSystemCaFolder = "/etc/ssl/certs";

struct Transfer {
  const HttpRequest* request = nullptr;
  std::size_t index = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::size_t limit = 0;
  bool basic = false;  // sent with Basic: a 401 to it may only mean the server wants Digest
  HttpAnswer answer;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    const CurlLibrary& curl = curlLibrary();
    curl.slist_free_all(headers);
    if (easy != nullptr) curl.easy_cleanup(easy);
  }
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (n > t->limit - t->answer.body.size()) {
    t->answer.tooLarge = true;
    return 0;  // aborts the transfer: what is too large is refused, not held
  }
  t->answer.body.append(data, n);
  return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  const std::string line(data, n);
  if (line.compare(0, 5, "HTTP/") == 0) {
    // A new status line (after a 100 Continue, say): the headers before it were another answer's.
    t->answer.contentType.clear();
    t->answer.etag.clear();
    t->answer.location.clear();
    t->answer.challenges.clear();
    return n;
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return n;
  const std::string name = lowerAscii(trimmed(line.substr(0, colon)));
  std::string value = trimmed(line.substr(colon + 1));
  if (value.size() > kMaxHeaderValue) value.resize(kMaxHeaderValue);
  if (name == "content-type") t->answer.contentType = value;
  if (name == "etag") t->answer.etag = value;
  if (name == "location") t->answer.location = value;
  if (name == "www-authenticate" && t->answer.challenges.size() < kMaxHeaderValue) {
    t->answer.challenges += lowerAscii(value.substr(0, value.find(' '))) + " ";
  }
  return n;
}

// What the server's certificate says of itself (subject, issuer, expiry), read by a handshake
// alone with the verification off: nothing is sent over it, no request and no password.
std::string describeCertificate(const std::string& url) {
  const CurlLibrary& curl = curlLibrary();
  CURL* e = curl.easy_init();
  if (e == nullptr) return "";
  curl.easy_setopt(e, CURLOPT_URL, url.c_str());
  curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
  curl.easy_setopt(e, CURLOPT_CONNECT_ONLY, 1L);
  curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);
  curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
  curl.easy_setopt(e, CURLOPT_CERTINFO, 1L);
  curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  std::string subject, issuer, expiry;
  curl_certinfo* info = nullptr;
  if (curl.easy_perform(e) == CURLE_OK &&
      curl.easy_getinfo(e, CURLINFO_CERTINFO, &info) == CURLE_OK && info != nullptr &&
      info->num_of_certs > 0) {
    for (const curl_slist* field = info->certinfo[0]; field != nullptr; field = field->next) {
      const std::string text = field->data;
      const std::size_t colon = text.find(':');
      if (colon == std::string::npos) continue;
      const std::string name = text.substr(0, colon);
      std::string value = text.substr(colon + 1);
      if (value.size() > 200) value.resize(200);
      if (name == "Subject") subject = value;
      if (name == "Issuer") issuer = value;
      if (name == "Expire date") expiry = value;
    }
  }
  curl.easy_cleanup(e);
  if (subject.empty()) return "";
  return "the certificate \"" + subject + "\" (issued by \"" + issuer + "\", valid until " +
         expiry + ")";
}

std::string transferError(CURLcode code, const Transfer& t, const HttpOptions& options) {
  const std::string detail =
      t.errorBuffer[0] != '\0' ? t.errorBuffer : curlLibrary().easy_strerror(code);
  switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR: {
      const std::string named = describeCertificate(t.request->url);
      return (named.empty() ? std::string("the server's certificate") : named) +
             " does not verify against " +
             (options.caFile.empty()
                  ? std::string("the system's certificate authorities")
                  : "the CA file " + options.caFile + " and the system's certificate authorities") +
             " (" + detail + ")";
    }
    case CURLE_SSL_CACERT_BADFILE:
      return "the CA file " + options.caFile + " could not be read (" + detail + ")";
    default: return detail;
  }
}

}  // namespace

struct HttpSession::Impl {
  // Bound before anything else: a library that cannot be loaded fails the session at once.
  const CurlLibrary& curl = curlLibrary();
  HttpOptions options;
  CURLM* multi = nullptr;
  // Basic goes with the first request, no round trip to learn the scheme first; Digest once
  // the server has asked for it and not for Basic.
  long auth = CURLAUTH_BASIC;

  bool switchesToDigest(const HttpAnswer& a) {
    const auto offers = [&](const char* scheme) {
      return (" " + a.challenges).find(std::string(" ") + scheme + " ") != std::string::npos;
    };
    if (a.status != 401 || auth != static_cast<long>(CURLAUTH_BASIC) || options.user.empty() ||
        !offers("digest") || offers("basic")) {
      return false;
    }
    auth = CURLAUTH_DIGEST;
    return true;
  }

  void prepare(Transfer& t) {
    const HttpRequest& r = *t.request;
    t.easy = curl.easy_init();
    if (t.easy == nullptr) throw DavError(0, "libcurl: out of memory");
    CURL* e = t.easy;
    curl.easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl.easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easy_setopt(e, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl.easy_setopt(e, CURLOPT_USERAGENT, "tav-carddav");
    // No Accept-Encoding: a server compressing each answer (Radicale does) spends more time on
    // it than a book's few megabytes take to cross a network, measured 0.5 s of 2 for 5,000
    // cards.
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
      // The caller's authority beside the system's, not instead of them: the office's own
      // certificate and a provider's both verify.
      curl.easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
      if (std::filesystem::is_directory(kSystemCaFolder)) {
        curl.easy_setopt(e, CURLOPT_CAPATH, kSystemCaFolder);
      }
    }
    if (!options.user.empty()) {
      curl.easy_setopt(e, CURLOPT_HTTPAUTH, auth);
      t.basic = auth == static_cast<long>(CURLAUTH_BASIC);
      curl.easy_setopt(e, CURLOPT_USERNAME, options.user.c_str());
      curl.easy_setopt(e, CURLOPT_PASSWORD, options.password.c_str());
    }
    t.limit = options.maxAnswerBytes;
    curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limit));
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl.easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl.easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (!r.body.empty() || r.method == "PUT") {
      curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      curl.easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    }
    // An empty Expect: a server of HTTP/1.0 never answers 100-continue, and waiting for it
    // costs a second on every request with a body.
    t.headers = curl.slist_append(t.headers, "Expect:");
    for (const std::string& h : r.headers) t.headers = curl.slist_append(t.headers, h.c_str());
    curl.easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  }

  void finish(Transfer& t, CURLcode code) {
    t.answer.sent = true;
    if (code == CURLE_OK) {
      long status = 0;
      curl.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      t.answer.status = static_cast<int>(status);
      return;
    }
    if (code == CURLE_FILESIZE_EXCEEDED) t.answer.tooLarge = true;
    t.answer.status = 0;
    t.answer.body.clear();
    t.answer.error = t.answer.tooLarge
                         ? "the answer is larger than " + std::to_string(t.limit) + " bytes"
                         : transferError(code, t, options);
  }
};

HttpSession::HttpSession(HttpOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  if (impl_->options.inFlight == 0) impl_->options.inFlight = 1;
  const CurlLibrary& curl = impl_->curl;
  impl_->multi = curl.multi_init();
  if (impl_->multi == nullptr) throw DavError(0, "libcurl: out of memory");
  curl.multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS,
                    static_cast<long>(impl_->options.inFlight));
}

HttpSession::~HttpSession() { impl_->curl.multi_cleanup(impl_->multi); }

std::vector<HttpAnswer> HttpSession::perform(
    const std::vector<HttpRequest>& requests,
    const std::function<bool(const HttpAnswer&)>& keepGoing, std::size_t inFlight) {
  const CurlLibrary& curl = impl_->curl;
  const std::size_t most = inFlight == 0 ? impl_->options.inFlight : inFlight;
  std::vector<HttpAnswer> answers(requests.size());
  std::vector<std::unique_ptr<Transfer>> running;
  std::size_t next = 0;
  std::vector<std::size_t> again;  // refused as Basic by a server of Digest: once more
  bool stopped = false;
  for (;;) {
    while (!stopped && (next < requests.size() || !again.empty()) &&
           running.size() < most) {
      auto t = std::make_unique<Transfer>();
      if (!again.empty()) {
        t->index = again.back();
        again.pop_back();
      } else {
        t->index = next++;
      }
      t->request = &requests[t->index];
      impl_->prepare(*t);
      curl.easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
      if (curl.multi_add_handle(impl_->multi, t->easy) != CURLM_OK) {
        throw DavError(0, "libcurl: could not start a request");
      }
      running.push_back(std::move(t));
    }
    if (running.empty()) break;
    int active = 0;
    curl.multi_perform(impl_->multi, &active);
    int queued = 0;
    bool finishedAny = false;
    while (CURLMsg* msg = curl.multi_info_read(impl_->multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* done = nullptr;
      curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &done);
      const CURLcode code = msg->data.result;
      impl_->finish(*done, code);
      finishedAny = true;
      curl.multi_remove_handle(impl_->multi, done->easy);
      answers[done->index] = std::move(done->answer);
      if (impl_->switchesToDigest(answers[done->index]) ||
          (impl_->auth == static_cast<long>(CURLAUTH_DIGEST) &&
           answers[done->index].status == 401 && done->basic)) {
        again.push_back(done->index);
      } else if (keepGoing && !keepGoing(answers[done->index])) {
        stopped = true;
      }
      for (auto it = running.begin(); it != running.end(); ++it) {
        if (it->get() == done) {
          running.erase(it);
          break;
        }
      }
    }
    // A finished request frees a place: fill it before waiting on the others.
    if (!finishedAny && !running.empty()) curl.multi_poll(impl_->multi, nullptr, 0, 1000, nullptr);
  }
  return answers;
}

HttpAnswer HttpSession::performOne(const HttpRequest& request) {
  return std::move(perform({request}, nullptr)[0]);
}

}  // namespace carddav
