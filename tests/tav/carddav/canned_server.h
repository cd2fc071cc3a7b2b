// A small HTTP server on a real loopback socket that answers each request with bytes the test
// writes: for what no real server does on demand (a truncated sync, a refused token, HTML, bad
// XML, hrefs elsewhere, a card too large, a redirect). Each connection gets a thread of its
// own, so the test can see how many requests the client has in flight at once; every request
// is kept for the test to look at.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace carddavtest {

struct SeenRequest {
  std::string method;
  std::string target;   // as sent: "/book/a%20b.vcf"
  std::string headers;  // the header lines as sent
  std::string body;
  bool hasHeader(const std::string& line) const;  // "If-None-Match: *", case as sent
};

// A whole HTTP/1.1 answer, closing the connection after it.
std::string httpAnswer(int status, const std::string& contentType, const std::string& body,
                       const std::vector<std::string>& headers = {});
std::string multistatus(const std::string& inner);  // a 207 of DAV:multistatus, prefix "d"

class CannedServer {
 public:
  using Answer = std::function<std::string(const SeenRequest&)>;
  explicit CannedServer(Answer answer, int delayMs = 0);
  ~CannedServer();
  CannedServer(const CannedServer&) = delete;
  CannedServer& operator=(const CannedServer&) = delete;

  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<SeenRequest> requests() const;
  int mostInFlight() const { return mostInFlight_; }

 private:
  void acceptLoop();
  void serve(int fd);

  Answer answer_;
  int delayMs_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> inFlight_{0};
  std::atomic<int> mostInFlight_{0};
  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
  std::vector<std::thread> handlers_;
  std::thread acceptor_;
};

}  // namespace carddavtest
