// The canned server of canned_server.h: poll-driven so that it stops promptly, and every read
// bounded in time and size.
#include "canned_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "support/server_process.h"

namespace carddavtest {

namespace {

// 64 shifted left by 20 is 67108864 bytes, or 64 MiB. serve compares this before each read, so a
// request can pass the limit by at most one buffer of 65536 bytes.
constexpr std::size_t kMaxRequestBytes = 64u << 20;

// poll gives 0 on a timeout and -1 on an error, and both count as not readable. A hang-up does
// count as readable, so the caller's next recv runs and reports it.
bool readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

void sendAll(int fd, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    // send may take only part of the bytes, hence the loop from at. MSG_NOSIGNAL turns a closed
    // connection into an error result; without it SIGPIPE would end the whole test process.
    const ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return;  // the client hung up, as it does on an answer too large
    at += static_cast<std::size_t>(n);
  }
}

std::string lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold for bytes above 127, so
  // each one passes through unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool SeenRequest::hasHeader(const std::string& line) const {
  // The line breaks on both sides make this match a whole line, not a part of one. It relies on
  // serve keeping a break before the first header and after the last.
  return headers.find("\r\n" + line + "\r\n") != std::string::npos;
}

std::string httpAnswer(int status, const std::string& contentType, const std::string& body,
                       const std::vector<std::string>& headers) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " Canned\r\n";
  if (!contentType.empty()) out += "Content-Type: " + contentType + "\r\n";
  // Each extra header comes without its line break, which is added here.
  for (const std::string& h : headers) out += h + "\r\n";
  out += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  return out + body;
}

// inner may use the prefixes d and card without declaring them, since the root element binds both.
std::string multistatus(const std::string& inner) {
  return httpAnswer(207, "application/xml; charset=utf-8",
                    "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                    "xmlns:card=\"urn:ietf:params:xml:ns:carddav\">" +
                        inner + "</d:multistatus>");
}

CannedServer::CannedServer(Answer answer, int delayMs)
    : answer_(std::move(answer)), delayMs_(delayMs) {
  listenFd_ = testsupport::listenOnLoopback(port_);
  // The thread starts last because acceptLoop polls listenFd_ at once.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

CannedServer::~CannedServer() {
  stopping_ = true;
  // The acceptor is joined first because it alone adds to handlers_; only then is the vector
  // stable enough to walk. The listening socket closes after the last thread that polls it has
  // ended.
  acceptor_.join();
  for (std::thread& t : handlers_) t.join();
  close(listenFd_);
}

std::vector<SeenRequest> CannedServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

void CannedServer::acceptLoop() {
  while (!stopping_) {
    if (!readable(listenFd_, 20)) continue;
    const int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    // fd is captured by value because it is a local of this loop turn. Closing it here covers
    // every early return of serve. Finished threads stay in handlers_ until the destructor joins
    // them.
    handlers_.emplace_back([this, fd] {
      serve(fd);
      close(fd);
    });
  }
}

void CannedServer::serve(int fd) {
  std::string bytes;
  char buffer[65536];
  std::size_t headEnd = std::string::npos;
  std::size_t wanted = 0;
  // One deadline covers the whole request, so a client that sends a byte now and then cannot
  // stretch it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline && bytes.size() < kMaxRequestBytes) {
    // Complete means head, the four bytes of the blank line, and the announced body: with headEnd
    // 100 and wanted 20, that is 124 bytes. Without a Content-Length wanted stays 0 and the head
    // alone is enough.
    if (headEnd != std::string::npos && bytes.size() >= headEnd + 4 + wanted) break;
    if (stopping_ || !readable(fd, 20)) continue;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (headEnd == std::string::npos && (headEnd = bytes.find("\r\n\r\n")) != std::string::npos) {
      const std::string head = lower(bytes.substr(0, headEnd));
      // The search text is 17 characters long, which is the offset used below to reach the number;
      // strtoul skips the space before it.
      const std::size_t length = head.find("\r\ncontent-length:");
      if (length != std::string::npos)
        wanted = std::strtoul(head.c_str() + length + 17, nullptr, 10);
    }
  }
  if (headEnd == std::string::npos) return;
  SeenRequest r;
  const std::size_t lineEnd = bytes.find("\r\n");
  const std::string line = bytes.substr(0, lineEnd);
  r.method = line.substr(0, line.find(' '));
  // For "GET /b/a.vcf HTTP/1.1" the method has 3 characters and the last space is at 12, so this
  // takes 8 characters from position 4: "/b/a.vcf".
  r.target = line.substr(r.method.size() + 1, line.rfind(' ') - r.method.size() - 1);
  // The slice starts at the break that ends the request line and, with the + 2, keeps the one
  // after the last header, as hasHeader needs.
  r.headers = bytes.substr(lineEnd, headEnd - lineEnd + 2);
  r.body = bytes.substr(headEnd + 4);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Stored before the answer goes out, so a client that has its answer can already find the
    // request in requests().
    seen_.push_back(r);
  }
  const int now = ++inFlight_;
  // A failed exchange reloads most, so the loop ends once this count is stored or another thread
  // has stored one at least as high.
  for (int most = mostInFlight_; now > most && !mostInFlight_.compare_exchange_weak(most, now);) {
  }
  if (delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
  // Handler threads can be here at the same time, so the answer function must bear concurrent
  // calls. mutex_ is not held, so it may call requests().
  const std::string answer = answer_(r);
  // Counted down before sending: a client that sends its next request on receiving this answer
  // must not appear to have two in flight.
  --inFlight_;
  sendAll(fd, answer);
}

}  // namespace carddavtest
