// The requests through one libcurl multi handle (see http_session.h). The multi handle owns
// the connection cache, so a fresh easy handle for each request still reuses the connection
// the last one left open.
#include "tav/carddav/http_session.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "tav/carddav/ascii_text.h"

namespace carddav {

namespace {

// A request that sends nothing for this long, or an answer that stalls this long, is a
// transfer error rather than a wait without end.
constexpr long kConnectSeconds = 30;
constexpr long kStallSeconds = 60;
// The part of a header line we keep: an etag or a location longer than this is no real one.
constexpr std::size_t kMaxHeaderValue = 8192;

void initialiseCurl() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw std::runtime_error("libcurl could not be initialised");
    }
  });
}

struct Transfer {
  const HttpRequest* request = nullptr;
  std::size_t index = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::size_t limit = 0;
  HttpAnswer answer;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    curl_slist_free_all(headers);
    if (easy != nullptr) curl_easy_cleanup(easy);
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
  return n;
}

std::string transferError(CURLcode code, const Transfer& t, const HttpOptions& options) {
  const std::string detail = t.errorBuffer[0] != '\0' ? t.errorBuffer : curl_easy_strerror(code);
  switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return "the server's certificate does not verify against " +
             (options.caFile.empty() ? std::string("the system's certificate authorities")
                                     : "the CA file " + options.caFile) +
             " (" + detail + ")";
    case CURLE_FILESIZE_EXCEEDED:
      return "the answer is larger than " + std::to_string(t.limit) + " bytes";
    default:
      return detail;
  }
}

}  // namespace

struct HttpSession::Impl {
  HttpOptions options;
  CURLM* multi = nullptr;

  void prepare(Transfer& t) {
    const HttpRequest& r = *t.request;
    t.easy = curl_easy_init();
    if (t.easy == nullptr) throw std::runtime_error("libcurl: out of memory");
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "tav-carddav");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
    if (!options.user.empty()) {
      curl_easy_setopt(e, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(e, CURLOPT_USERNAME, options.user.c_str());
      curl_easy_setopt(e, CURLOPT_PASSWORD, options.password.c_str());
    }
    t.limit = options.maxAnswerBytes;
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limit));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (!r.body.empty() || r.method == "PUT") {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    }
    // An empty Expect: a server of HTTP/1.0 never answers 100-continue, and waiting for it
    // costs a second on every request with a body.
    t.headers = curl_slist_append(t.headers, "Expect:");
    for (const std::string& h : r.headers) t.headers = curl_slist_append(t.headers, h.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  }

  void finish(Transfer& t, CURLcode code) {
    t.answer.sent = true;
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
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
  initialiseCurl();
  impl_->options = std::move(options);
  if (impl_->options.inFlight == 0) impl_->options.inFlight = 1;
  impl_->multi = curl_multi_init();
  if (impl_->multi == nullptr) throw std::runtime_error("libcurl: out of memory");
  curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS,
                    static_cast<long>(impl_->options.inFlight));
}

HttpSession::~HttpSession() { curl_multi_cleanup(impl_->multi); }

std::vector<HttpAnswer> HttpSession::perform(
    const std::vector<HttpRequest>& requests,
    const std::function<bool(const HttpAnswer&)>& keepGoing) {
  std::vector<HttpAnswer> answers(requests.size());
  std::vector<std::unique_ptr<Transfer>> running;
  std::size_t next = 0;
  bool stopped = false;
  for (;;) {
    while (!stopped && next < requests.size() && running.size() < impl_->options.inFlight) {
      auto t = std::make_unique<Transfer>();
      t->request = &requests[next];
      t->index = next++;
      impl_->prepare(*t);
      curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
      if (curl_multi_add_handle(impl_->multi, t->easy) != CURLM_OK) {
        throw std::runtime_error("libcurl: could not start a request");
      }
      running.push_back(std::move(t));
    }
    if (running.empty()) break;
    int active = 0;
    curl_multi_perform(impl_->multi, &active);
    int queued = 0;
    bool finishedAny = false;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* done = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &done);
      const CURLcode code = msg->data.result;
      impl_->finish(*done, code);
      finishedAny = true;
      curl_multi_remove_handle(impl_->multi, done->easy);
      answers[done->index] = std::move(done->answer);
      if (keepGoing && !keepGoing(answers[done->index])) stopped = true;
      for (auto it = running.begin(); it != running.end(); ++it) {
        if (it->get() == done) {
          running.erase(it);
          break;
        }
      }
    }
    // A finished request frees a place: fill it before waiting on the others.
    if (!finishedAny && !running.empty()) curl_multi_poll(impl_->multi, nullptr, 0, 1000, nullptr);
  }
  return answers;
}

HttpAnswer HttpSession::performOne(const HttpRequest& request) {
  return std::move(perform({request}, nullptr)[0]);
}

}  // namespace carddav
