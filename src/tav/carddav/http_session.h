// The HTTP side of the conversation through libcurl: one multi handle whose connections are
// kept alive from request to request, at most four requests in flight, no redirect followed,
// TLS verified against the system's authorities (and the caller's CA file), every answer
// bounded in size. The password goes as Basic, sent at once; a server that asks for Digest
// alone gets Digest from then on. A request's failure comes back in its answer, never half an
// answer.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace carddav {

struct HttpRequest {
  std::string method;                // "PROPFIND", "REPORT", "PUT", "DELETE"
  std::string url;                   // escaped
  std::vector<std::string> headers;  // "Depth: 1", "If-Match: \"x\""
  std::string body;
};

struct HttpAnswer {
  bool sent = false;  // false when an earlier failure stopped the batch before this one
  int status = 0;     // 0 on a transfer error
  std::string error;  // the transfer error ("" when an HTTP status came back)
  bool tooLarge = false;
  std::string body;
  std::string contentType;
  std::string etag;
  std::string location;
  std::string challenges;  // the schemes of WWW-Authenticate, lower case: "digest basic "
};

struct HttpOptions {
  std::string user;
  std::string password;
  std::string caFile;
  std::size_t maxAnswerBytes = 32u << 20;  // a larger answer is refused, not held
  std::size_t inFlight = 4;
};

class HttpSession {
 public:
  explicit HttpSession(HttpOptions options);
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // Runs the requests, at most inFlight at once (options.inFlight when 0), and returns one
  // answer each in their order. When keepGoing says no to an answer, no further request is
  // started (those in flight are finished); the ones never started come back with sent false.
  std::vector<HttpAnswer> perform(const std::vector<HttpRequest>& requests,
                                  const std::function<bool(const HttpAnswer&)>& keepGoing,
                                  std::size_t inFlight = 0);
  HttpAnswer performOne(const HttpRequest& request);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace carddav
