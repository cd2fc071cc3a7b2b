// LPT1 as an IPP printer: the reasons a printer gives read as the status and words of the
// ready checks, the destinations' text, and against a real printer on loopback the run that
// arrives as one document (a PDF, or the LaserJet bytes themselves), the job the printer
// aborts, the job canceled by Esc, the job that does not move, the printer that goes away
// under its job, one busy with another job, and the printers that do not answer, answer
// garbage or hang up.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/ipp_destination.h"
#include "platform/ipp_reasons.h"
#include "platform/printer_port.h"
#include "recording_trap.h"
#include "support/ipp_servers.h"
#include "support/pdf_probe.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testsupport::TempDir;
using testsupport::TestPrinter;

// The words and the two status bits are judged together for each row, so a condition that has
// words but leaves the printer looking ready fails, and so does the reverse.
TEST(IppReasons, StateAndReasonsGiveTheStatusAndTheWords) {
  struct Case {
    int state;
    std::vector<std::string> reasons;
    bool accepting;
    std::string message;
    std::string words;  // "" = ready
    bool paperOut;
  };
  // The ending -report, -warning or -error is cut from a reason before it becomes words, and two
  // reasons for one condition give its words once: media-empty-warning with media-needed-warning
  // is a single "out of paper". A reason with no words of its own counts when it ends in -error,
  // as fuser-over-temp-error gives "fuser-over-temp". A stopped state leads the words, followed by
  // the reasons after a comma or the printer's message in brackets.
  const std::vector<Case> cases = {
      {ippstate::kIdle, {"none"}, true, "", "", false},
      {ippstate::kProcessing, {}, true, "", "", false},  // busy with a job: still takes ours
      {ippstate::kIdle, {"media-empty-report"}, true, "", "out of paper", true},
      {ippstate::kProcessing, {"media-empty-warning", "media-needed-warning"}, true, "",
       "out of paper", true},
      {ippstate::kStopped, {"media-jam-error"}, true, "", "stopped, paper jam", false},
      {ippstate::kIdle, {"door-open-warning", "cover-open"}, true, "", "door or cover open",
       false},
      {ippstate::kIdle, {"toner-empty-error", "marker-supply-empty-warning"}, true, "",
       "toner empty", false},
      {ippstate::kIdle, {"offline-report"}, true, "", "offline", false},
      {ippstate::kStopped, {"paused"}, true, "under repair", "stopped (under repair)", false},
      {ippstate::kIdle, {"none"}, false, "", "not accepting jobs", false},
      // What a printer says in passing is no condition; an error it names is.
      {ippstate::kIdle, {"cups-waiting-for-job-completed", "toner-low-warning"}, true, "", "",
       false},
      {ippstate::kIdle, {"fuser-over-temp-error"}, true, "", "fuser-over-temp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    // The braces fill the argument by position, and the order here is not that of Case: the
    // message comes before the accepting flag.
    const IppCondition got = ippCondition({c.state, c.reasons, c.message, c.accepting});
    EXPECT_EQ(got.words, c.words);
    // Ready takes both bits: a status with kNotBusy set still does not count while kOutOfPaper is
    // set with it.
    const bool ready = (got.status & prnstat::kNotBusy) != 0 && (got.status & prnstat::kOutOfPaper) == 0;
    EXPECT_EQ(ready, c.words.empty());
    EXPECT_EQ((got.status & prnstat::kOutOfPaper) != 0, c.paperOut);
  }
  EXPECT_EQ(ippUnreachable("").status, prnstat::kUnavailable);
}

TEST(IppDestinationText, NamesThePrinterOrSaysWhyNot) {
  struct Case {
    std::string text;
    std::string host;  // "" with why for a refusal; "cups" for a CUPS queue
    int port;
    std::string resource;
    std::string why;
  };
  // The accepted rows fix the defaults: no port gives 631, no path gives "/", the scheme may be in
  // capitals, the brackets of an IPv6 host are dropped and so is a user name before the @. A colon
  // with no number after it is refused, not read as 631, and 99999 is refused as beyond the
  // largest port, 65535.
  const std::vector<Case> cases = {
      {"ipp://printer.local/ipp/print", "printer.local", 631, "/ipp/print", ""},
      {"IPPS://10.0.0.5:8631/ipp/print", "10.0.0.5", 8631, "/ipp/print", ""},
      {"ipp://[::1]:8000/x", "::1", 8000, "/x", ""},
      {"ipp://anna@host", "host", 631, "/", ""},
      {"cups:office", "cups", 0, "/printers/office", ""},
      {"cups:", "cups", 0, "/", ""},
      {"ipp:///ipp/print", "", 0, "", "no host in the address"},
      {"ipp://host:99999/x", "", 0, "", "not a port number: \"99999\""},
      {"ipp://host:/x", "", 0, "", "not a port number: \"\""},
      {"cups:a/b", "", 0, "", "not a queue name: \"a/b\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // True for the malformed rows too, so a mistyped address is still taken for a printer and
    // refused with its reason instead of passing for a file name.
    EXPECT_TRUE(isIppDestination(c.text));
    std::string why;
    const auto a = parseIppDestination(c.text, why);
    // A value must come back exactly when the row has no reason. A mismatch ends the test here, so
    // an empty result below is a refusal the row expects.
    ASSERT_EQ(a.has_value(), c.why.empty()) << why;
    if (!a) {
      EXPECT_EQ(why, c.why);
      continue;
    }
    EXPECT_EQ(a->cups ? "cups" : a->host, c.host);
    // A CUPS queue has no port of its own to compare; the 0 in its rows is a filler.
    if (!a->cups) {
      EXPECT_EQ(a->port, c.port);
    }
    EXPECT_EQ(a->resource, c.resource);
  }
  EXPECT_FALSE(isIppDestination("out.pdf"));
  EXPECT_EQ(printerKind("cups:office"), PrinterKind::Ipp);
}

// Binary mode keeps the bytes as they are for the comparison with the LaserJet data. A file that
// cannot be opened reads as "".
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A form of LaserJet text: a reset, a line, a form feed.
std::string page(const std::string& line) { return std::string("\x1b" "E") + line + "\r\n\f"; }
const std::vector<std::string> kNames = {"Ann Baker", "Bob Carter", "Cy Adams"};
// The same bytes as three separate writes of page(), so it serves both as a job sent in one write
// and as the expected content of a run written form by form.
std::string threePages() { return page(kNames[0]) + page(kNames[1]) + page(kNames[2]); }

// The slot is built on the trap stack, so traps_ has to stay declared before slot_; members are
// destroyed in reverse, which takes the slot away first.
class IppPortTest : public ::testing::Test {
 protected:
  IppPortTest() : slot_(traps_) {}
  // What the fix does decides how the port goes on: if it returns, the port continues with the
  // job, and if it throws ProgramEnd, the exception leaves through endJob(). With no fix the tests
  // expect ProgramEnd as well, so a plain trap() also guards the tests that should see no error at
  // all.
  RecordingTrap& trap(std::function<void(int)> fix = {}) { return slot_.install(std::move(fix)); }

  TempDir tmp_;
  TrapStack traps_;
  TrapSlot slot_;
};

TEST_F(IppPortTest, ARunArrivesAsOneDocumentPdfOrTheLaserJetBytes) {
  TestPrinter printer(tmp_.path());
  ASSERT_TRUE(printer.started()) << printer.log();
  struct Case {
    bool laserJet;  // the modes noted
    std::string format;  // ZOR_IPP_FORMAT
    bool asPcl;
  };
  // With the variable unset, the mode noted for the forms picks the format. When set, it wins over
  // the mode both ways: a LaserJet run goes out as PDF in the third row, and a plain one as PCL in
  // the fourth.
  const std::vector<Case> cases = {{false, "", false}, {true, "", true}, {true, "pdf", false},
                                   {false, "pcl", true}};
  // One printer serves all the rows, so its job numbers and received files run on from row to row;
  // this count gives the number the next job will have.
  std::size_t documents = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.laserJet) + c.format);
    if (c.format.empty()) {
      ::unsetenv("ZOR_IPP_FORMAT");
    } else {
      ::setenv("ZOR_IPP_FORMAT", c.format.c_str(), 1);
    }
    trap();
    PrinterPort port(printer.uri(), traps_);
    EXPECT_EQ(port.status(), prnstat::kReady) << port.problem();
    port.setJobName("LETTER.ZRK, list CLIENTS, 3 names");
    port.beginRun();
    for (int form = 0; form < 3; ++form) {
      port.noteJobMode(c.laserJet);
      port.write(page(kNames[static_cast<std::size_t>(form)]));
      port.endJob();  // inside the run: nothing goes yet
    }
    // Still the count from the rows before, which shows that the three endJob() calls inside the
    // run sent nothing.
    EXPECT_TRUE(printer.received().size() == documents);
    port.endRun();
    ++documents;
    // Checked straight after endRun(), which therefore has to follow the job to its end before it
    // returns. In the third row the text is "job 3 on office-laser: completed", one job for three
    // forms.
    EXPECT_EQ(port.lastJobSummary(),
              "job " + std::to_string(documents) + " on office-laser: completed");
    // Ends the test if the file does not come, since back() on an empty list would be undefined.
    ASSERT_TRUE(printer.waitForDocuments(documents, 10));
    const auto file = printer.received().back();
    if (c.asPcl) {
      // Equality of the whole content shows that the forms were joined with nothing added, dropped
      // or converted.
      EXPECT_EQ(readAll(file), threePages());
    } else {
      EXPECT_EQ(testsupport::pdfPages(file), 3);
      EXPECT_NE(testsupport::pdfText(file, 2).find("Bob Carter"), std::string::npos);
    }
  }
  ::unsetenv("ZOR_IPP_FORMAT");
  // A printer that does not take PCL gets the PDF of a LaserJet run.
  TempDir other;
  TestPrinter pdfOnly(other.path(), {.formats = "application/pdf"});
  ASSERT_TRUE(pdfOnly.started()) << pdfOnly.log();
  trap();
  PrinterPort port(pdfOnly.uri(), traps_);
  // On the first printer this mode, with the variable unset, gave PCL; here the formats the
  // printer lists turn the choice to PDF.
  port.noteJobMode(true);
  port.write(threePages());
  // No run is open, so this call sends the job itself.
  port.endJob();
  ASSERT_TRUE(pdfOnly.waitForDocuments(1, 10));
  EXPECT_EQ(testsupport::pdfPages(pdfOnly.received().front()), 3);
}

TEST_F(IppPortTest, AnEmptyTrayIsOutOfPaperUntilItIsFilled) {
  TestPrinter printer(tmp_.path());
  ASSERT_TRUE(printer.started()) << printer.log();
  PrinterPort port(printer.uri(), traps_);
  printer.emptyTray();
  // The same port is asked before and after the tray is filled, so status() has to get a new
  // answer from the printer each time. The words are read after the status they belong to.
  EXPECT_NE(port.status() & prnstat::kOutOfPaper, 0);
  EXPECT_EQ(port.problem(), "out of paper");
  printer.fillTray();
  EXPECT_EQ(port.status(), prnstat::kReady);
  EXPECT_EQ(port.problem(), "");
}

TEST_F(IppPortTest, AnAbortedJobIsADeviceFaultWithThePrintersWords) {
  TestPrinter printer(tmp_.path(), {.jobs = TestPrinter::Jobs::Abort});
  ASSERT_TRUE(printer.started()) << printer.log();
  std::string problem;
  PrinterPort port(printer.uri(), traps_);
  // The words are copied while the trap is active because a later status() replaces them: here
  // they name the aborted job, and at the end of the test they are "out of paper".
  RecordingTrap& t = trap([&](int) {
    problem = port.problem();
    throw ProgramEnd{3};  // the trap's Q
  });
  port.write(threePages());
  EXPECT_THROW(port.endJob(), ProgramEnd);
  // A single entry: the fault is reported once, and the throw out of the trap ends the job without
  // another try.
  EXPECT_EQ(t.errors, std::vector<int>{doserr::kDeviceFault});
  EXPECT_EQ(problem, "job 1 on office-laser: aborted: The tray is empty");
  EXPECT_EQ(port.lastJobSummary(), "");
  EXPECT_EQ(printer.jobState(1), "aborted");
  // What the printer said as it gave up stays with it.
  EXPECT_EQ(port.status() & prnstat::kOutOfPaper, prnstat::kOutOfPaper);
  EXPECT_EQ(port.problem(), "out of paper");
}

TEST_F(IppPortTest, EscWhileTheJobPrintsCancelsItOnThePrinter) {
  // Hold keeps the job printing until release(), which gives Esc a job to act on for as long as
  // the test needs.
  TestPrinter printer(tmp_.path(), {.jobs = TestPrinter::Jobs::Hold});
  ASSERT_TRUE(printer.started()) << printer.log();
  trap();
  PrinterPort port(printer.uri(), traps_);
  std::vector<std::string> shown;
  IppJobWatch watch;
  watch.show = [&](const std::string& words) {
    shown.push_back(words);
    // The test printer stops printing only when its job's command ends.
    if (words.find("canceling") != std::string::npos) printer.release();
  };
  // Esc once the job is seen printing.
  watch.cancelled = [&] {
    // Both callbacks share the list of words, so Esc cannot come before the job was shown
    // printing. The empty() test protects back() while nothing has been shown yet.
    return !shown.empty() && shown.back().find("printing") != std::string::npos;
  };
  port.setJobWatch(watch);
  port.write(threePages());
  // Returns normally: a cancel asked for by the user is no device error. The trap has no fix, so
  // an error here would throw and fail the test.
  port.endJob();
  EXPECT_EQ(port.lastJobSummary(), "job 1 on office-laser: canceled");
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.back(), "");  // the words go when the follow ends
  EXPECT_EQ(printer.jobState(1), "canceled");
}

TEST_F(IppPortTest, AJobWithoutChangeTimesOutAndContinueFollowsTheSameJob) {
  TestPrinter printer(tmp_.path(), {.jobs = TestPrinter::Jobs::Hold});
  ASSERT_TRUE(printer.started()) << printer.log();
  std::string problem;
  // The command time is how long a job may stay without change, and the poll time is the pause
  // between questions. The 1500 ms show up in the words as "no change for 1 s", cut to whole
  // seconds.
  PrinterPort port(printer.uri(), traps_, PortTimeouts{.command = 1500ms, .poll = 50ms});
  // This fix returns, which is the trap's Continue. It releases the printer first, so the job that
  // stood still can finish when the port takes up following it again.
  RecordingTrap& t = trap([&](int) {
    problem = port.problem();
    printer.release();
  });
  port.write(threePages());
  port.endJob();
  EXPECT_EQ(t.errors, std::vector<int>{doserr::kDeviceTimeout});
  EXPECT_EQ(problem, "job 1 on office-laser: printing; no change for 1 s");
  EXPECT_EQ(port.lastJobSummary(), "job 1 on office-laser: completed");
  // One document after the time-out and the Continue: the port went on with job 1 and did not send
  // the data a second time.
  EXPECT_EQ(printer.received().size(), 1u);
  // The trap's Q after a time-out cancels the job still on the printer.
  RecordingTrap& quit = trap([](int) { throw ProgramEnd{3}; });
  ::unlink((tmp_.path() / "printer" / "release").c_str());
  // The release file was removed just above, so the second job is held as the first one was;
  // otherwise it would finish before the time-out.
  port.write(threePages());
  EXPECT_THROW(port.endJob(), ProgramEnd);
  EXPECT_EQ(quit.errors, std::vector<int>{doserr::kDeviceTimeout});
  // The test printer gives up a job only when the job's command ends, so it has to be let go
  // before the state can change. The loop then waits up to 50 x 100 ms, 5 seconds. Ending as
  // canceled and not completed shows that the cancel had reached the printer.
  printer.release();
  for (int i = 0; i < 50 && printer.jobState(2) == "processing"; ++i) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(printer.jobState(2), "canceled");
}

TEST_F(IppPortTest, APrinterThatGoesAwayWhileTheJobPrintsIsAFaultNamingIt) {
  TestPrinter printer(tmp_.path(), {.jobs = TestPrinter::Jobs::Hold});
  ASSERT_TRUE(printer.started()) << printer.log();
  std::string problem;
  PrinterPort port(printer.uri(), traps_);
  IppJobWatch watch;
  // Stopping the printer from inside the callback puts the loss in the middle of the follow, after
  // the job was accepted and seen printing.
  watch.show = [&](const std::string& words) {
    if (words.find("printing") != std::string::npos) printer.stop();
  };
  port.setJobWatch(watch);
  RecordingTrap& t = trap([&](int) {
    problem = port.problem();
    throw ProgramEnd{3};
  });
  port.write(threePages());
  EXPECT_THROW(port.endJob(), ProgramEnd);
  // A fault, whereas a silent printer that never took the job gives kDeviceUnavailable in the test
  // of the bad peers below.
  EXPECT_EQ(t.errors, std::vector<int>{doserr::kDeviceFault});
  EXPECT_EQ(problem, "job 1 on office-laser: unreachable: nothing answers at localhost:" +
                         std::to_string(printer.port()));
  EXPECT_EQ(port.lastJobSummary(), "");
}

// A peer on loopback that takes connections and does what it is told with each.
class Peer {
 public:
  enum class Does { Nothing, Garbage, HangUp };
  explicit Peer(Does does) : does_(does) {
    fd_ = testsupport::listenOnLoopback(port_, 8);
    // For Nothing no thread runs and accept() is never called. The system still completes the
    // connection from the listen queue, so the client connects and then waits for an answer that
    // does not come.
    if (does_ != Does::Nothing) thread_ = std::thread([this] { serve(); });
  }
  // The order matters: shutdown() wakes an accept() that is blocking the thread, join() waits for
  // it to leave, and the descriptor is closed last so that its number cannot be reused while the
  // thread still holds it.
  ~Peer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::string uri() const { return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print"; }

 private:
  void serve() {
    while (!stop_) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buffer[4096];
      const ssize_t n = ::read(c, buffer, sizeof buffer);
      // HangUp skips this and goes straight to the close, after reading some of the request and
      // answering nothing.
      if (does_ == Does::Garbage && n > 0) {
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 12\r\n\r\n"
            "\x02\x00\x00\x00\x00\x00\x00\x01\x01\x47\xff\xff";
        [[maybe_unused]] const ssize_t w = ::write(c, answer.data(), answer.size());
      }
      ::close(c);
    }
  }
  Does does_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_F(IppPortTest, PrintersThatDoNotAnswerWellAreNamedWithTheReason) {
  struct Case {
    Peer::Does does;
    std::string words;  // the start of the status's words
    int error;          // what sending a job gives the trap
  };
  const std::vector<Case> cases = {
      {Peer::Does::Nothing, "unreachable: no answer within 5 s", doserr::kDeviceUnavailable},
      {Peer::Does::Garbage, "no answer that could be read", doserr::kDeviceFault},
      {Peer::Does::HangUp, "no answer that could be read", doserr::kDeviceFault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    // Declared before the port, so the port is gone before its peer shuts down.
    const Peer peer(c.does);
    PrinterPort port(peer.uri(), traps_);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.status() & prnstat::kNotBusy, 0);
    // One second over the 5 s named in the words, so a status that waited through two time limits
    // would fail.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 6s);
    // rfind from position 0 tests for a prefix; the words may go on with details after it.
    EXPECT_EQ(port.problem().rfind(c.words, 0), 0u) << port.problem();
    RecordingTrap& t = trap();
    port.write(threePages());
    EXPECT_THROW(port.endJob(), ProgramEnd);
    EXPECT_EQ(t.errors, std::vector<int>{c.error});
    EXPECT_EQ(port.lastJobSummary(), "");
  }
  // Nobody at the port at all.
  const int closed = testsupport::freePort();
  // Nobody listens on this port, so the connection is refused at once. The words differ from those
  // for the silent peer: "nothing answers at" the address, not "no answer within 5 s".
  PrinterPort port("ipp://127.0.0.1:" + std::to_string(closed) + "/ipp/print", traps_);
  EXPECT_EQ(port.status(), prnstat::kUnavailable);
  EXPECT_EQ(port.problem(), "unreachable: nothing answers at 127.0.0.1:" + std::to_string(closed))
      << port.problem();
}

// A printer on loopback, made with libcups's own encoder, that answers Print-Job with
// server-error-busy the first `busy` times and then takes the job, which is done at once.
class BusyPrinter {
 public:
  explicit BusyPrinter(int busy) : busyLeft_(busy) {
    // Listening starts before the thread does, so port_ is set by the time uri() is used and an
    // early connection waits in the queue.
    fd_ = testsupport::listenOnLoopback(port_, 8);
    thread_ = std::thread([this] { serve(); });
  }
  ~BusyPrinter() {
    ::shutdown(fd_, SHUT_RDWR);
    // While a connection is open the thread sits in read(), not accept(), and shutdown() of the
    // listening socket does not reach it there. The client has to close first, which is why the
    // tests declare the port after the printer.
    thread_.join();
    ::close(fd_);
  }
  std::string uri() const { return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print"; }
  int printJobs() const { return printJobs_; }

 private:
  struct Bytes {
    std::string data;
    std::size_t at = 0;
  };
  // Hands libcups the body piece by piece: of 10 bytes, asking for 8 twice gives 8 and then 2, and
  // after that 0 marks the end.
  static ssize_t readBytes(void* context, ipp_uchar_t* buffer, std::size_t n) {
    auto* b = static_cast<Bytes*>(context);
    const std::size_t take = std::min(n, b->data.size() - b->at);
    std::memcpy(buffer, b->data.data() + b->at, take);
    b->at += take;
    return static_cast<ssize_t>(take);
  }
  static ssize_t writeBytes(void* context, ipp_uchar_t* buffer, std::size_t n) {
    static_cast<std::string*>(context)->append(reinterpret_cast<char*>(buffer), n);
    return static_cast<ssize_t>(n);
  }

  void serve() {
    for (;;) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string in;
      char buffer[65536];
      for (;;) {  // one request after another on the connection
        // Looks in what is left from the previous read first, as the start of the next request may
        // have come along with the last body.
        std::size_t end = in.find("\r\n\r\n");
        while (end == std::string::npos) {
          const ssize_t n = ::read(c, buffer, sizeof buffer);
          if (n <= 0) break;
          in.append(buffer, static_cast<std::size_t>(n));
          end = in.find("\r\n\r\n");
        }
        // Reached without a blank line when the client closed or the read failed; the connection
        // is given up and the next one accepted.
        if (end == std::string::npos) break;
        std::string head = in.substr(0, end);
        // Header names may come in any case. Just the copy of the head is changed, so the binary
        // body in the buffer stays intact.
        std::transform(head.begin(), head.end(), head.begin(), ::tolower);
        // 15 is the length of "content-length:"; stoul skips the space after it and stops at the
        // line's end, so "content-length: 312" gives 312. Without the header the body counts as
        // empty.
        const std::size_t length = head.find("content-length:") == std::string::npos
                                       ? 0
                                       : std::stoul(head.substr(head.find("content-length:") + 15));
        // A client that sends this expectation may hold the body back until it gets the interim
        // answer, so it has to go out before the body is read.
        if (head.find("100-continue") != std::string::npos) send(c, "HTTP/1.1 100 Continue\r\n\r\n");
        in.erase(0, end + 4);
        while (in.size() < length) {
          const ssize_t n = ::read(c, buffer, sizeof buffer);
          if (n <= 0) break;
          in.append(buffer, static_cast<std::size_t>(n));
        }
        Bytes body{in.substr(0, length)};
        in.erase(0, std::min(length, in.size()));
        ipp_t* request = ippNew();
        ippReadIO(&body, readBytes, 1, nullptr, request);
        ipp_t* response = answer(request);
        std::string out;
        // Encoded into memory first, because the HTTP head in front of it needs the size.
        ippWriteIO(&out, writeBytes, 1, nullptr, response);
        ippDelete(request);
        ippDelete(response);
        send(c, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                    std::to_string(out.size()) + "\r\n\r\n" + out);
      }
      ::close(c);
    }
  }
  static void send(int c, const std::string& bytes) {
    [[maybe_unused]] const ssize_t n = ::write(c, bytes.data(), bytes.size());
  }
  // The caller owns the response and deletes it. ippNewResponse() carries the request's id over,
  // so the client can match the two, and the status is success unless a case below changes it.
  ipp_t* answer(ipp_t* request) {
    ipp_t* r = ippNewResponse(request);
    switch (ippGetOperation(request)) {
      case IPP_OP_GET_PRINTER_ATTRIBUTES:
        // Processing at all times, even between jobs. That state alone does not keep the port from
        // sending; the refusal comes from Print-Job.
        ippAddInteger(r, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", ippstate::kProcessing);
        ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, "busy-laser");
        break;
      case IPP_OP_PRINT_JOB:
        // Counts the refused tries as well, so the tests can tell how often the port asked.
        ++printJobs_;
        if (busyLeft_ > 0) {
          --busyLeft_;
          ippSetStatusCode(r, IPP_STATUS_ERROR_BUSY);
          break;
        }
        ippAddInteger(r, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 5);
        // Pending, not completed, so the port has to ask for the job's state to learn that it is
        // done.
        ippAddInteger(r, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_PENDING);
        break;
      case IPP_OP_GET_JOB_ATTRIBUTES:
        ippAddInteger(r, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_COMPLETED);
        break;
      default: ippSetStatusCode(r, IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED); break;
    }
    return r;
  }

  // Set before the thread starts and used by that thread alone afterwards, so it needs no atomic;
  // the counter below is read by the test while the thread runs.
  int busyLeft_;
  std::atomic<int> printJobs_{0};
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(IppPortTest, APrinterBusyWithAnotherJobIsAskedAgainForTheTimeOut) {
  {
    BusyPrinter printer(2);
    std::vector<std::string> shown;
    IppJobWatch watch;
    watch.show = [&](const std::string& words) { shown.push_back(words); };
    PrinterPort port(printer.uri(), traps_, PortTimeouts{.command = 10000ms, .poll = 50ms});
    port.setJobWatch(watch);
    trap();
    port.write(threePages());
    port.endJob();
    // Two refusals and then the try that is accepted, all within one endJob() call and without the
    // trap.
    EXPECT_EQ(printer.printJobs(), 3);
    EXPECT_EQ(port.lastJobSummary(), "job 5 on busy-laser: completed");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "busy-laser: busy with another job; asking again"),
              shown.end());
  }
  // Far more refusals than fit in the 1500 ms given below, so the port has to give up while the
  // printer is still busy.
  BusyPrinter printer(1000);
  std::string problem;
  PrinterPort port(printer.uri(), traps_, PortTimeouts{.command = 1500ms, .poll = 50ms});
  RecordingTrap& t = trap([&](int) {
    problem = port.problem();
    throw ProgramEnd{3};
  });
  port.write(threePages());
  EXPECT_THROW(port.endJob(), ProgramEnd);
  // Busy to the end counts as a time-out, not as a fault of the device, and it is reported once,
  // not for each refusal.
  EXPECT_EQ(t.errors, std::vector<int>{doserr::kDeviceTimeout});
  EXPECT_EQ(problem, "busy-laser: busy with another job");
  EXPECT_GE(printer.printJobs(), 2);  // at once, then a second later and so on
}

}  // namespace
}  // namespace platform
