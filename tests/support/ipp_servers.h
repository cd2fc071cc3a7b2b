// Real printing servers on loopback for the tests, each in a folder of the test's and each
// stopped (its whole process group) on every path by its destructor:
//   TestPrinter  an IPP Everywhere printer (ippeveprinter) with a D-Bus daemon of its own,
//                which it needs; every job's document is kept in the folder "received", or
//                the job is aborted, or held until released, as the test chooses;
//   TestCups     a CUPS daemon whose every folder is in the test's folder, reached through a
//                socket there (CUPS_SERVER), with queues added, stopped or rejecting jobs.
// Both pick free ports and wait until they answer; a server that does not start fails the
// test that made it with what it said.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/server_process.h"

namespace testsupport {

// Runs a shell command with a bound: its exit status, or -1 when it took longer than seconds.
// Its output is added to log.
int runBounded(const std::string& command, int seconds, const std::string& log = "/dev/null");

class TestPrinter {
 public:
  enum class Jobs {
    Keep,   // each document copied into received/
    Abort,  // each job aborted by the printer, out of paper
    Hold,   // each job processing until the file "release" appears in the folder
  };
  struct Options {
    Jobs jobs = Jobs::Keep;
    std::string formats = "application/pdf,application/vnd.hp-pcl";
    std::string name = "office-laser";
  };

  TestPrinter(const std::filesystem::path& dir, Options options);
  explicit TestPrinter(const std::filesystem::path& dir) : TestPrinter(dir, Options{}) {}
  ~TestPrinter();
  TestPrinter(const TestPrinter&) = delete;
  TestPrinter& operator=(const TestPrinter&) = delete;

  bool started() const { return started_; }
  const std::string& log() const { return logText_; }
  int port() const { return port_; }
  std::string uri() const;  // ipp://localhost:PORT/ipp/print
  const std::string& name() const { return options_.name; }

  // The documents received, oldest first.
  std::vector<std::filesystem::path> received() const;
  // Waits (up to seconds) until count documents have been received.
  bool waitForDocuments(std::size_t count, int seconds) const;
  // The trays emptied or filled through the printer's web page.
  void emptyTray() const;
  void fillTray() const;
  // Lets held jobs end.
  void release() const;
  // Stops the printer as a power cut would (its D-Bus stays).
  void stop() { printer_.stop(); }
  // An attribute of a job as ipptool reads it (job-state: "canceled", "processing" ...; ""
  // on failure).
  std::string job(int jobId, const std::string& attribute) const;
  std::string jobState(int jobId) const { return job(jobId, "job-state"); }

 private:
  std::filesystem::path dir_;
  Options options_;
  int port_ = 0;
  bool started_ = false;
  std::string logText_;
  ServerProcess bus_;
  ServerProcess printer_;
};

class TestCups {
 public:
  explicit TestCups(const std::filesystem::path& dir);
  ~TestCups();
  TestCups(const TestCups&) = delete;
  TestCups& operator=(const TestCups&) = delete;

  bool started() const { return started_; }
  // What the daemon and the client programs said.
  std::string log() const;
  // The socket, for CUPS_SERVER.
  std::string socket() const { return (dir_ / "cups.sock").string(); }

  // lpadmin, cupsdisable, cupsreject, cupsaccept run against this server: 0 when they did.
  int addQueue(const std::string& queue, const std::string& printerUri) const;
  int setDefault(const std::string& queue) const;
  int stopQueue(const std::string& queue, const std::string& reason) const;
  int rejectJobs(const std::string& queue) const;
  // A command of the CUPS client programs with CUPS_SERVER set: its exit status.
  int client(const std::string& command) const;

 private:
  bool cupsListens() const;
  bool changeUntil(const std::string& change, const std::string& confirm) const;

  std::filesystem::path dir_;
  int port_ = 0;
  bool started_ = false;
  ServerProcess daemon_;
};

}  // namespace testsupport
