// The test printer and the test CUPS: their configuration files, start, readiness and stop.
#include "support/ipp_servers.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Missing parent folders are made first, because an output stream does not create them. An
// existing file is replaced whole. The stream is a temporary, closed at the end of its statement,
// so the text is written out before the permissions are set (0755 for a script) and before a
// daemon started next reads it.
void writeText(const fs::path& path, const std::string& text, bool executable = false) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
  if (executable) fs::permissions(path, fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
}

// A file that is missing or cannot be opened gives "", so logs can be gathered before a server has
// written them.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes s one word for the shell. A quote inside closes the quoting, adds an escaped quote and
// opens it again: a'b becomes 'a'\''b', and an empty string becomes ''.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Waits (in steps of 50 ms, up to seconds) until check() holds.
template <typename Check>
bool waitUntil(Check check, int seconds) {
  // The steady clock keeps the limit right when the system time is changed. The limit is looked at
  // only between checks, so a slow check can run past it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (check()) return true;
    std::this_thread::sleep_for(50ms);
  }
  // One last look after the limit: a condition that came true during the final sleep still counts,
  // and check() runs at least once even with seconds at 0.
  return check();
}

// The D-Bus daemon's configuration: a system bus on a socket in the folder, open to all.
std::string busConfig(const fs::path& socket) {
  // The listen path is the socket that the printer's constructor waits for and then passes on as
  // DBUS_SYSTEM_BUS_ADDRESS.
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n  <type>system</type>\n  <listen>unix:path=" +
         socket.string() +
         "</listen>\n  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n    <allow user=\"*\"/>\n    <allow own=\"*\"/>\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n  </policy>\n</busconfig>\n";
}

// The command the printer runs on each job's file ($1).
std::string jobScript(TestPrinter::Jobs jobs, const fs::path& dir) {
  const std::string received = quoted((dir / "received").string());
  switch (jobs) {
    // The name is the number of files already there, so the first document is 000 and the second
    // 001. The leading zeros make the sort by name in received() the order of arrival, up to 999.
    case TestPrinter::Jobs::Keep:
      return "#!/bin/sh\nn=$(ls " + received + " | wc -l)\ncp \"$1\" " + received +
             "/$(printf %03d $n)\n";
    // The script copies nothing, so an aborted job adds no file to received/. The printer reads
    // the STATE and ERROR lines from the script's standard error, and the exit status 1 marks the
    // job as failed.
    case TestPrinter::Jobs::Abort:
      return "#!/bin/sh\necho 'STATE: +media-empty' >&2\necho 'ERROR: The tray is empty' >&2\n"
             "exit 1\n";
    // The script looks for the release file ten times a second. The file is not removed, so jobs
    // that come after a release pass at once. Each document is copied to the same name, so
    // received() shows one at most.
    case TestPrinter::Jobs::Hold:
      return "#!/bin/sh\nwhile [ ! -e " + quoted((dir / "release").string()) +
             " ]; do sleep 0.1; done\ncp \"$1\" " + received + "/held\n";
  }
  return "";
}

}  // namespace

int runBounded(const std::string& command, int seconds, const std::string& log) {
  // The command is quoted as a single word for an inner shell, so its pipes and redirections all
  // run under the time limit and what they leave unredirected goes to the log. A command that
  // ignores the first signal is killed one second later.
  const std::string bounded = "timeout -k 1 " + std::to_string(seconds) + " sh -c " +
                              quoted(command) + " >>" + quoted(log) + " 2>&1";
  const int raw = std::system(bounded.c_str());
  // Also covers system() itself failing: its -1 does not read as a normal exit.
  if (!WIFEXITED(raw)) return -1;
  const int status = WEXITSTATUS(raw);
  // 124 is the status timeout gives when the limit ran out, so a command that itself exits with
  // 124 is reported as -1 too.
  return status == 124 ? -1 : status;
}

TestPrinter::TestPrinter(const fs::path& dir, Options options)
    : dir_(dir / "printer"), options_(std::move(options)) {
  fs::create_directories(dir_ / "spool");
  fs::create_directories(dir_ / "received");
  const fs::path socket = dir_ / "bus";
  writeText(dir_ / "bus.conf", busConfig(socket));
  writeText(dir_ / "job.sh", jobScript(options_.jobs, dir_), true);
  bus_.start({"dbus-daemon", "--config-file=" + (dir_ / "bus.conf").string(), "--nofork"}, {},
             dir_ / "bus.log");
  // The socket file shows that the bus is there. The printer is given this address at its start,
  // so it must not be started earlier.
  waitUntil([&] { return fs::exists(socket); }, 5);
  // A port can be taken between the look and the start: a few tries.
  for (int attempt = 0; attempt < 3 && !started_; ++attempt) {
    port_ = freePort();
    // "-r off" keeps the printer from being advertised on the network, "-k" keeps the spooled
    // files, and "-c" names the script run for each job. The host name must match the one in
    // uri().
    printer_.start({"ippeveprinter", "-r", "off", "-n", "localhost", "-p", std::to_string(port_),
                    "-d", (dir_ / "spool").string(), "-k", "-f", options_.formats, "-c",
                    (dir_ / "job.sh").string(), options_.name},
                   {"DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + socket.string()}, dir_ / "printer.log");
    // Another test's printer may answer on a port this one could not take: only a printer
    // still running counts, and once it answers it holds the port.
    started_ = waitUntil(
        [&] {
          // The ipptool bound of 2 seconds is shorter than the whole wait, so one request that
          // hangs does not use up all of it.
          return printer_.alive() &&
                 runBounded("ipptool -q " + uri() + " get-printer-attributes.test", 2) == 0;
        },
        5) &&
               printer_.alive();
    if (!started_) printer_.stop();
  }
  // Read once, when the attempts are over: log() tells about the start and not about later jobs. A
  // failed start does not throw; the caller learns of it from started().
  logText_ = readText(dir_ / "bus.log") + readText(dir_ / "printer.log");
}

TestPrinter::~TestPrinter() {
  // Lets a script still waiting in Hold mode end by itself. The printer then stops before the bus
  // it uses.
  release();
  printer_.stop();
  bus_.stop();
}

std::string TestPrinter::uri() const {
  return "ipp://localhost:" + std::to_string(port_) + "/ipp/print";
}

std::vector<fs::path> TestPrinter::received() const {
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code a missing folder gives an empty list instead of an exception. The order of
  // a directory listing is unspecified, hence the sort.
  for (const auto& e : fs::directory_iterator(dir_ / "received", ec)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool TestPrinter::waitForDocuments(std::size_t count, int seconds) const {
  // count is the total since the printer was made, not the number of new documents, and more than
  // count also satisfies it.
  return waitUntil([&] { return received().size() >= count; }, seconds);
}

// Both trays: a tray the page is not told about is left empty.
void TestPrinter::emptyTray() const {
  // The address is in single quotes because the shell would take each & as the end of a command.
  runBounded("curl -sf 'http://localhost:" + std::to_string(port_) +
                 "/media?size1=na_letter_8.5x11in&type1=stationery&level1=0"
                 "&size3=na_letter_8.5x11in&type3=stationery&level3=0'",
             5);
}

void TestPrinter::fillTray() const {
  runBounded("curl -sf 'http://localhost:" + std::to_string(port_) +
                 "/media?size1=na_letter_8.5x11in&type1=stationery&level1=250"
                 "&size3=na_letter_8.5x11in&type3=stationery&level3=25'",
             5);
}

// Only the file's existence matters, so calling this again changes nothing.
void TestPrinter::release() const { writeText(dir_ / "release", ""); }

std::string TestPrinter::job(int jobId, const std::string& attribute) const {
  const fs::path test = dir_ / "job-state.test";
  // ipptool fills in the variables: $uri from its command line and $job_id from the -d option.
  writeText(test,
            "{\n  OPERATION Get-Job-Attributes\n  GROUP operation-attributes-tag\n"
            "  ATTR charset attributes-charset utf-8\n"
            "  ATTR naturalLanguage attributes-natural-language en\n"
            "  ATTR uri printer-uri $uri\n  ATTR integer job-id $job_id\n"
            "  ATTR name requesting-user-name $user\n"
            "  ATTR keyword requested-attributes all\n  STATUS successful-ok\n}\n");
  const fs::path out = dir_ / ("job-" + std::to_string(jobId) + ".txt");
  // The inner redirection starts the job's file afresh on each call, so an answer from an earlier
  // call is not read again.
  runBounded("ipptool -tv -d job_id=" + std::to_string(jobId) + " " + uri() + " " +
                 quoted(test.string()) + " > " + quoted(out.string()),
             5);
  const std::string text = readText(out);
  // "        job-state (enum) = canceled"
  const std::size_t at = text.find(" " + attribute + " (");
  // The space before the name and the " (" after it make the match exact: job-state does not find
  // job-state-reasons.
  if (at == std::string::npos) return "";
  const std::size_t value = text.find(" = ", at);
  const std::size_t end = text.find('\n', at);
  // The value must be on the attribute's own line; an " = " found further down belongs to another
  // attribute.
  if (value == std::string::npos || value > end) return "";
  // Skips the three characters of " = ", so "job-state (enum) = canceled" gives "canceled". On a
  // last line without a newline the length is huge, and substr stops at the end of the text.
  return text.substr(value + 3, end - value - 3);
}

TestCups::TestCups(const fs::path& dir) : dir_(dir / "cups") {
  for (const char* sub : {"cache", "state", "spool", "tmp", "log", "ppd", "ssl"}) {
    fs::create_directories(dir_ / sub);
  }
  // The filters run as lp: they must reach the spool and the temporary folder.
  for (fs::path p = dir_; p != p.root_path() && p.has_parent_path(); p = p.parent_path()) {
    ::chmod(p.c_str(), 0755);
    // For /tmp/t1/cups with /tmp as the temporary folder, cups and t1 are changed and /tmp itself
    // is left alone.
    if (p.parent_path() == fs::temp_directory_path()) break;
  }
  ::chmod((dir_ / "tmp").c_str(), 01777);
  for (int attempt = 0; attempt < 3 && !started_; ++attempt) {
    port_ = freePort();
    // Written anew on each attempt because the port changes. The clients use the socket; with no
    // authentication and everything allowed, lpadmin and the others need no password.
    writeText(dir_ / "cupsd.conf",
              "Listen 127.0.0.1:" + std::to_string(port_) + "\nListen " + socket() +
                  "\nLogLevel warn\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                  "MaxJobs 0\nPreserveJobHistory Yes\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
                  "  </Limit>\n</Policy>\n");
    const std::string d = dir_.string();
    // What the daemon writes stays in the test's folder, while its data files and its filters and
    // backends come from the installed CUPS.
    writeText(dir_ / "cups-files.conf",
              "ServerRoot " + d + "\nCacheDir " + d + "/cache\nStateDir " + d + "/state\n" +
                  "RequestRoot " + d + "/spool\nTempDir " + d + "/tmp\nAccessLog " + d +
                  "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d +
                  "/log/page_log\nServerKeychain " + d + "/ssl\nDataDir /usr/share/cups\n" +
                  "ServerBin /usr/lib/cups\nFileDevice No\nSandboxing Relaxed\n");
    std::error_code ec;
    // cupsListens() searches this log, so a bind error left by an earlier attempt would make every
    // later one count as failed.
    fs::remove(dir_ / "log" / "error_log", ec);
    daemon_.start({"cupsd", "-f", "-c", (dir_ / "cupsd.conf").string(), "-s",
                   (dir_ / "cups-files.conf").string()},
                  {}, dir_ / "cupsd.log");
    // lpstat goes through the socket and can succeed without the TCP port, so the error log is
    // looked at last, once the daemon has answered.
    started_ = waitUntil([&] { return daemon_.alive() && client("lpstat -r") == 0; }, 5) &&
               daemon_.alive() && cupsListens();
    if (!started_) daemon_.stop();
  }
}

TestCups::~TestCups() { daemon_.stop(); }

// A daemon that could not take its TCP port goes on with its socket alone, and the port may
// be another test's daemon: its error log says so.
bool TestCups::cupsListens() const {
  return readText(dir_ / "log" / "error_log").find("Unable to bind") == std::string::npos;
}

int TestCups::client(const std::string& command) const {
  // The variable is set for the first program of a pipeline only, which is enough when lpstat is
  // piped into grep. The status is then that of grep.
  return runBounded("CUPS_SERVER=" + quoted(socket()) + " " + command, 20,
                    (dir_ / "client.log").string());
}

std::string TestCups::log() const {
  return readText(dir_ / "cupsd.log") + readText(dir_ / "log" / "error_log") +
         readText(dir_ / "client.log");
}

// The driverless set-up asks the printer for its attributes, which a machine under load may
// answer too late for it: a few tries.
int TestCups::addQueue(const std::string& queue, const std::string& printerUri) const {
  int status = -1;
  for (int attempt = 0; attempt < 3 && status != 0; ++attempt) {
    // "-E" after "-p" enables the queue and lets it accept jobs. The status returned is that of
    // the last try.
    status = client("lpadmin -p " + quoted(queue) + " -E -v " + quoted(printerUri) +
                    " -m everywhere");
  }
  return status;
}

int TestCups::setDefault(const std::string& queue) const {
  return client("lpadmin -d " + quoted(queue));
}

// Each change is asked for until the server says it back (lpstat): under the load of the
// whole suite a change has been seen not to stick at the first request.
bool TestCups::changeUntil(const std::string& change, const std::string& confirm) const {
  for (int attempt = 0; attempt < 5; ++attempt) {
    // A refused request goes straight to the next attempt; an accepted one gets 2 seconds to show
    // before it is sent again. The change must therefore be one that can be repeated without harm.
    if (client(change) != 0) continue;
    if (waitUntil([&] { return client(confirm) == 0; }, 2)) return true;
  }
  return false;
}

int TestCups::stopQueue(const std::string& queue, const std::string& reason) const {
  // grep turns the state lpstat prints into an exit status. A stopped queue still takes new jobs
  // and keeps them waiting, unlike one set by rejectJobs().
  return changeUntil("cupsdisable -r " + quoted(reason) + " " + quoted(queue),
                     "lpstat -p " + quoted(queue) + " | grep -q disabled")
             ? 0
             : 1;
}

int TestCups::rejectJobs(const std::string& queue) const {
  // New jobs are refused while the queue goes on printing those it already has.
  return changeUntil("cupsreject " + quoted(queue),
                     "lpstat -a " + quoted(queue) + " | grep -q 'not accepting'")
             ? 0
             : 1;
}

}  // namespace testsupport
