// Real CardDAV servers for the tests, on loopback in a folder of the test's: Radicale 3 (with
// a user and a password, over HTTP or over HTTPS with a certificate the test makes) and
// xandikos (no user). Each is started on a free port, waited for until it answers, and stopped
// with its whole process group by the destructor, on every path out of the test. Radicale
// can be killed and started again on the same port and folder, as a sync cut off by a dying
// server needs. curl stands in for a phone writing to the server.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A port on 127.0.0.1 that nothing listens on at the moment of asking.
int freePort();

// A child process in a process group of its own, its output in a log file.
class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  void start(const std::vector<std::string>& argv, const std::filesystem::path& log);
  // Whether the process is still there (reaps it when it has ended).
  bool alive();
  // SIGTERM to the group, SIGKILL after a few seconds; kill() is SIGKILL at once.
  void stop();
  void kill();
  pid_t id() const { return pid_; }  // -1 when none runs

 private:
  pid_t pid_ = -1;
};

// Runs curl (as a phone would) and returns the HTTP status it got, 0 when it got none.
// extra: further arguments, each one word ("-H", "If-Match: \"x\"").
int curlStatus(const std::vector<std::string>& arguments, std::string* body = nullptr);

// One server of either kind: where its address book is and who may use it.
class CardDavServer {
 public:
  virtual ~CardDavServer() = default;
  std::string origin() const;  // "http://127.0.0.1:PORT"
  std::string bookUrl() const { return origin() + bookPath(); }
  virtual std::string bookPath() const = 0;  // "/test/book/"
  int port() const { return port_; }
  std::string user;
  std::string password;
  std::string caFile;  // the certificate to trust, "" over HTTP

  // A card put by curl at bookUrl() + name, with If-Match when ifMatch is given; the status.
  int putCard(const std::string& name, const std::string& vcard,
              const std::string& ifMatch = "") const;
  int deleteCard(const std::string& name) const;
  // The card at bookUrl() + name as curl gets it (the status; the card in text).
  int getCard(const std::string& name, std::string& text) const;

 protected:
  std::vector<std::string> curlAuth() const;
  void waitUntilAnswering(const std::filesystem::path& log);
  bool https_ = false;
  int port_ = 0;
  ServerProcess process_;
};

class RadicaleServer : public CardDavServer {
 public:
  struct Options {
    bool https = false;
  };
  // Starts Radicale in folder (its users, configuration, storage and log go there) and
  // creates the address book /test/book/ of user test, password testpw.
  explicit RadicaleServer(const std::filesystem::path& folder)
      : RadicaleServer(folder, Options{}) {}
  RadicaleServer(const std::filesystem::path& folder, Options options);
  std::string bookPath() const override { return "/test/book/"; }

  // The server gone at once (SIGKILL), as a crash or a pulled cable leaves it.
  void kill() { process_.kill(); }
  // Kills the server (SIGKILL to its group) the moment its log shows the nth request of
  // method received, so that request is cut off unanswered, as a crash in the middle of a
  // sync leaves it. Watched from a thread of its own until then; killed() says whether it
  // came to that. restart() afterwards starts it again.
  void killAtRequest(const std::string& method, int nth);
  bool killed() const { return killed_; }
  // Started again on the same port and storage, waited for.
  void restart();
  ~RadicaleServer() override;

 private:
  void launch();
  void stopWatching();
  std::filesystem::path folder_;
  std::thread watcher_;
  std::atomic<bool> watching_{false};
  std::atomic<bool> killed_{false};
};

class XandikosServer : public CardDavServer {
 public:
  explicit XandikosServer(const std::filesystem::path& folder);
  std::string bookPath() const override { return "/user/contacts/addressbook/"; }

 private:
  std::filesystem::path folder_;
};

}  // namespace testsupport
