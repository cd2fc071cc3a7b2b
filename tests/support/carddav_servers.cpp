// The servers of carddav_servers.h: started by fork and exec in a process group of their own,
// so that stopping the group also ends whatever the server started.
#include "support/carddav_servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(20);
constexpr int kStartAttempts = 4;

// A file that cannot be opened reads as an empty string, so a log the child has not created yet
// just holds no match.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs argv, its output into out (at most a few megabytes), and returns its exit status.
int runCapturing(const std::vector<std::string>& argv, std::string* out) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(pipeFds[1], 1);
    dup2(devnull, 2);
    close(pipeFds[0]);
    execvp(args[0], args.data());
    _exit(127);
  }
  // The parent must give up its copy of the write end, or read() would never see the end of the
  // output.
  close(pipeFds[1]);
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Beyond 64 MiB the output is still read but dropped: were reading to stop, the child could
    // block on a full pipe and waitpid never return.
    if (text.size() < (64u << 20)) text.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (out) *out = std::move(text);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void run(const std::vector<std::string>& argv) {
  std::string out;
  if (runCapturing(argv, &out) != 0) throw std::runtime_error(argv[0] + " failed: " + out);
}

bool connects(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

}  // namespace

// Binding to port 0 lets the kernel choose, and getsockname tells which port it chose. The socket
// is closed before the return, so another process may take the port first; the server constructors
// therefore retry.
int freePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(fd);
    throw std::runtime_error("no free port");
  }
  close(fd);
  return ntohs(address.sin_port);
}

ServerProcess::~ServerProcess() { stop(); }

// Ends any server started earlier, then forks and returns without waiting for the exec. A program
// that cannot be run is noticed only later, when alive() reaps its exit status 127.
void ServerProcess::start(const std::vector<std::string>& argv, const fs::path& log) {
  stop();
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::string logPath = log.string();
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setpgid(0, 0);
    // A test that dies without its destructors (an abort, a sanitizer's report) takes its
    // server with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect no signal will come, but the child then has a
    // new parent id. Linux ties the signal to the thread that forked, so start() belongs on a
    // thread that outlives the server.
    if (getppid() != parent) _exit(127);
    const int devnull = open("/dev/null", O_RDONLY);
    const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(devnull, 0);
    dup2(out, 1);
    dup2(out, 2);
    execvp(args[0], args.data());
    _exit(127);
  }
  setpgid(pid, pid);  // also here: whichever runs first, the group exists before a kill
  pid_ = pid;
}

// Also reaps: once the process has ended, waitpid hands over its status a single time, so pid_
// turns to -1 and a later stop() or kill() does nothing.
bool ServerProcess::alive() {
  if (pid_ < 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    ::kill(-pid_, SIGKILL);  // whatever it left behind in its group
    pid_ = -1;
    return false;
  }
  return true;
}

// Asks the group to end with SIGTERM and polls every 10 ms for up to 5 seconds; after that kill()
// forces it. If the first process ends in time, the group still gets SIGKILL, since its helpers
// may have ignored the request.
void ServerProcess::stop() {
  if (pid_ < 0) return;
  ::kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ::kill(-pid_, SIGKILL);
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill();
}

void ServerProcess::kill() {
  if (pid_ < 0) return;
  ::kill(-pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

// Curl writes the body, a newline and the status code, so the last newline parts them even when
// the body has newlines: two lines followed by 200 give both lines in body and return 200. Without
// an answer curl writes 000, which returns 0, as does a curl that could not run.
int curlStatus(const std::vector<std::string>& arguments, std::string* body) {
  std::vector<std::string> argv = {"curl", "-s", "-w", "\n%{http_code}"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::string out;
  runCapturing(argv, &out);
  const std::size_t last = out.rfind('\n');
  if (last == std::string::npos) return 0;
  if (body) *body = out.substr(0, last);
  return std::atoi(out.c_str() + last + 1);
}

std::string CardDavServer::origin() const {
  return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> CardDavServer::curlAuth() const {
  std::vector<std::string> a;
  if (!user.empty()) a = {"-u", user + ":" + password};
  if (!caFile.empty()) a.insert(a.end(), {"--cacert", caFile});
  return a;
}

// With an empty ifMatch the card is only created: If-None-Match: * makes the server refuse a name
// already in use. Otherwise ifMatch is the ETag the stored card must still have for the PUT to
// replace it.
int CardDavServer::putCard(const std::string& name, const std::string& vcard,
                           const std::string& ifMatch) const {
  std::vector<std::string> a = curlAuth();
  a.insert(a.end(), {"-X", "PUT", "-H", "Content-Type: text/vcard; charset=utf-8", "-H",
                     ifMatch.empty() ? "If-None-Match: *" : "If-Match: " + ifMatch, "--data-binary",
                     "@-", bookUrl() + name});
  // The card goes through a file: curl reads @FILE as it is, bytes and all.
  const fs::path file = fs::temp_directory_path() /
                        ("zor-card-" + std::to_string(getpid()) + "-" + std::to_string(port_));
  std::ofstream(file, std::ios::binary) << vcard;
  // The URL is the last argument and the placeholder @- the one before it, so size() - 2 is the
  // placeholder; an argument added after them would break this.
  a[a.size() - 2] = "@" + file.string();
  const int status = curlStatus(a);
  fs::remove(file);
  return status;
}

int CardDavServer::getCard(const std::string& name, std::string& text) const {
  std::vector<std::string> a = curlAuth();
  a.push_back(bookUrl() + name);
  return curlStatus(a, &text);
}

int CardDavServer::deleteCard(const std::string& name) const {
  std::vector<std::string> a = curlAuth();
  a.insert(a.end(), {"-X", "DELETE", bookUrl() + name});
  return curlStatus(a);
}

// Ready when the log says it listens on our port and the port takes a connection: the log
// first, so that another test's server on a port we both picked is never mistaken for ours.
void CardDavServer::waitUntilAnswering(const fs::path& log) {
  const std::string mark = ":" + std::to_string(port_);
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!process_.alive()) throw std::runtime_error("the server ended: " + readFile(log));
    const std::string text = readFile(log);
    const std::size_t listening = text.rfind("Listening on");
    if (listening != std::string::npos && text.find(mark, listening) != std::string::npos &&
        connects(port_)) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  process_.stop();
  throw std::runtime_error("the server did not answer in time: " + readFile(log));
}

RadicaleServer::RadicaleServer(const fs::path& folder, Options options) : folder_(folder) {
  user = "test";
  password = "testpw";
  https_ = options.https;
  fs::create_directories(folder_);
  // The -m format has to match htpasswd_encryption = md5 in the config launch() writes.
  run({"htpasswd", "-m", "-b", "-c", (folder_ / "users").string(), user, password});
  if (https_) {
    caFile = (folder_ / "cert.pem").string();
    // Self-signed, so the same file is the server's certificate and the authority curl checks it
    // against; the IP in subjectAltName has to match the host in origin().
    run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", (folder_ / "key.pem").string(), "-out", caFile, "-days", "2", "-subj",
         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
  }
  std::string lastError;
  for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
    port_ = freePort();
    try {
      launch();
      // An empty lastError is what marks success below, so the message of an earlier failed
      // attempt must go.
      lastError.clear();
      break;
    } catch (const std::exception& e) {
      lastError = e.what();  // most likely the port was taken in between: another one
    }
  }
  if (!lastError.empty()) throw std::runtime_error("Radicale did not start: " + lastError);
  const int made = curlStatus([&] {
    std::vector<std::string> a = curlAuth();
    a.insert(a.end(), {"-X", "MKCOL", "-H", "Content-Type: application/xml", "--data",
                       "<?xml version=\"1.0\"?><d:mkcol xmlns:d=\"DAV:\" "
                       "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:set><d:prop>"
                       "<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>"
                       "</d:prop></d:set></d:mkcol>",
                       bookUrl()});
    return a;
  }());
  // 201 means created; a folder whose storage already holds the book gets another status, so each
  // server needs a fresh folder.
  if (made != 201) throw std::runtime_error("MKCOL answered " + std::to_string(made));
}

// Writes the config anew each time, because port_ may have changed since the last attempt. The
// users and storage stay in the folder, which lets restart() come back with the same cards.
void RadicaleServer::launch() {
  const fs::path config = folder_ / "config";
  std::ofstream(config) << "[server]\nhosts = 127.0.0.1:" << port_ << "\n"
                        << (https_ ? "ssl = True\ncertificate = " + caFile +
                                         "\nkey = " + (folder_ / "key.pem").string() + "\n"
                                   : "")
                        << "[auth]\ntype = htpasswd\nhtpasswd_filename = "
                        << (folder_ / "users").string() << "\nhtpasswd_encryption = md5\n"
                        << "[storage]\nfilesystem_folder = " << (folder_ / "storage").string()
                        << "\n[rights]\ntype = owner_only\n[logging]\nlevel = info\n";
  const fs::path log = folder_ / "radicale.log";
  // An old log would still hold a "Listening on" line, which waitUntilAnswering() would take for
  // the new run's, and killAtRequest() would count its requests too.
  fs::remove(log);
  process_.start({"radicale", "--config", config.string()}, log);
  waitUntilAnswering(log);
}

RadicaleServer::~RadicaleServer() { stopWatching(); }

void RadicaleServer::stopWatching() {
  watching_ = false;
  if (watcher_.joinable()) watcher_.join();
}

// Kills the server once its log shows nth requests of this method. The count runs from the last
// launch, not from this call: with nth 2 and one PUT already logged, the next PUT triggers it. The
// log is polled, so the server may have got further with that request before the signal lands.
void RadicaleServer::killAtRequest(const std::string& method, int nth) {
  stopWatching();
  killed_ = false;
  watching_ = true;
  const fs::path log = folder_ / "radicale.log";
  const std::string mark = "] " + method + " request for ";
  const pid_t group = process_.id();
  // An id of 0 or below must not reach kill(): minus 0 would signal the test's own process group,
  // and minus -1 is process 1.
  if (group <= 0) throw std::runtime_error("killAtRequest: the server is not running");
  watcher_ = std::thread([this, log, mark, nth, group] {
    while (watching_) {
      const std::string text = readFile(log);
      int seen = 0;
      for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos; ++at) ++seen;
      if (seen >= nth) {
        // Only the signal here: the process is reaped by the thread that owns it, in
        // restart() or the destructor.
        ::kill(-group, SIGKILL);
        killed_ = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
}

// The watcher goes first, so it cannot signal a process id that has been reaped and given to
// another process. The port is kept, so URLs handed out before stay valid.
void RadicaleServer::restart() {
  stopWatching();
  process_.stop();
  // The port was ours a moment ago; a connection of the last run in TIME_WAIT may hold it
  // for a little while.
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  for (;;) {
    try {
      launch();
      return;
    } catch (const std::exception&) {
      if (std::chrono::steady_clock::now() > deadline) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
}

// Makes no address book request of its own: --defaults has xandikos create an initial calendar and
// address book.
XandikosServer::XandikosServer(const fs::path& folder) : folder_(folder) {
  fs::create_directories(folder_ / "data");
  std::string lastError;
  for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
    port_ = freePort();
    const fs::path log = folder_ / "xandikos.log";
    fs::remove(log);
    try {
      process_.start({"xandikos", "-d", (folder_ / "data").string(), "--defaults", "-l",
                      "127.0.0.1", "-p", std::to_string(port_)},
                     log);
      waitUntilAnswering(log);
      return;
    } catch (const std::exception& e) {
      lastError = e.what();
    }
  }
  throw std::runtime_error("xandikos did not start: " + lastError);
}

}  // namespace testsupport
