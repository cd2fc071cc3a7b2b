// LPT1 as a PDF and as a command that does not read or does not end: a file ending in .pdf
// (any case) gets one whole document per run, written beside it and renamed over it; a
// failure goes through the trap and leaves no half-written PDF under the name, and continue
// after a full disk goes on in the same document with what the disk refused; pdf|command
// gets the finished document; a command that stalls times out into the trap.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "file_size_limit.h"
#include "platform/printer_port.h"
#include "platform/printer_report.h"
#include "recording_trap.h"
#include "support/pdf_probe.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;
using Clock = std::chrono::steady_clock;

// The closing form feed ends the page, so this job makes one page.
const std::string kTextJob = "First line\r\nSecond line\r\n\f";

// Gives each test its own folder and trap stack, and fixes the paper so that page counts do not
// depend on the caller's environment.
class PrinterPdf : public ::testing::Test {
 protected:
  PrinterPdf() : slot_(traps_) { ::setenv("ZOR_PAPER", "letter", 1); }
  ~PrinterPdf() override { ::unsetenv("ZOR_PAPER"); }
  // Without a fix the tests expect a failing call to throw ProgramEnd; with one they expect it to
  // return once the fix has run.
  RecordingTrap& trap(std::function<void(int)> fix = {}) { return slot_.install(std::move(fix)); }
  std::string at(const std::string& relative) const { return (tmp_.path() / relative).string(); }
  // The files in the folder (temporary ones are hidden dot files).
  std::vector<std::string> files(const std::string& folder = "") const {
    std::vector<std::string> names;
    // The iterator also lists dot files, so a temporary file left behind shows up in the
    // comparison. Its order is unspecified, hence the sort.
    for (const auto& e : fs::directory_iterator(tmp_.path() / folder)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir tmp_;
  // slot_ is built from traps_, so traps_ must be declared before it; it is then also destroyed
  // after it.
  TrapStack traps_;
  TrapSlot slot_;
};

TEST_F(PrinterPdf, EachRunIsOneWholePdfRenamedOverTheLast) {
  for (const std::string name : {"out.pdf", "OUT.PDF", "Out.Pdf"}) {
    SCOPED_TRACE(name);
    RecordingTrap& t = trap();
    PrinterPort port(at(name), traps_);
    EXPECT_EQ(port.kind(), PrinterKind::PdfFile);
    EXPECT_EQ(port.status(), prnstat::kReady);
    port.write("First line\r\n");
    EXPECT_FALSE(fs::exists(at(name))) << "nothing under the name until the run is complete";
    port.write("Second line\r\n\f");
    port.endJob();
    EXPECT_EQ(testsupport::pdfPages(at(name)), 1);
    EXPECT_NE(testsupport::pdfText(at(name)).find("Second line"), std::string::npos);
    // The second page has no form feed of its own; endJob still has to put it out, which makes the
    // count 2.
    port.write("Another run\r\n\fand its second page");
    port.endJob();
    EXPECT_EQ(testsupport::pdfPages(at(name)), 2) << "the new run replaced the old";
    EXPECT_EQ(testsupport::pdfText(at(name), 2).find("First"), std::string::npos);
    EXPECT_EQ(files(), std::vector<std::string>{name}) << "no temporary file left";
    EXPECT_TRUE(t.errors.empty());
    // The next name must start with an empty folder, since files() is compared with that one name.
    fs::remove(at(name));
  }
}

TEST_F(PrinterPdf, ARunOfSeveralJobsIsOneDocument) {
  PrinterPort port(at("run.pdf"), traps_);
  trap();
  // Between beginRun and endRun an endJob does not complete the document, so the three jobs become
  // its three pages and the file appears only at endRun.
  port.beginRun();
  for (const std::string name : {"Ann", "Bob", "Cy"}) {
    port.write("Dear " + name + "\r\n\f");
    port.endJob();
  }
  EXPECT_FALSE(fs::exists(at("run.pdf")));
  port.endRun();
  EXPECT_EQ(testsupport::pdfPages(at("run.pdf")), 3);
  EXPECT_NE(testsupport::pdfText(at("run.pdf"), 3).find("Dear Cy"), std::string::npos);
}

TEST_F(PrinterPdf, AStoppedRunIsStillAValidPdfOfWhatWasSent) {
  PrinterPort port(at("stopped.pdf"), traps_);
  trap();
  // The literal is split after \x1b because E is a hex digit and would be read as part of the
  // escape.
  port.write("\x1b" "E\x1b&l0O\x1b(8U\x1b(s0p10h12v0s0b3T\x1b&l2E\x1b&a0R\x1b&a0l"
             "\x1b&f0S\x1b&f1SHalf a form\r\n");
  port.endJob();  // no reset, no form feed: the page in the printer is ejected by the end
  EXPECT_EQ(testsupport::pdfPages(at("stopped.pdf")), 1);
  EXPECT_NE(testsupport::pdfText(at("stopped.pdf")).find("Half a form"), std::string::npos);
}

TEST_F(PrinterPdf, AFolderThatIsMissingOrReadOnlyIsTheTrapsDeviceError) {
  fs::create_directory(tmp_.path() / "locked");
  fs::permissions(tmp_.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  // Root may write to the folder in spite of its mode, so that case cannot fail there and is
  // skipped.
  const bool rootIgnoresModes = ::access(at("locked").c_str(), W_OK) == 0;
  for (const std::string& dest : {at("missing/out.pdf"), at("locked/out.pdf")}) {
    if (rootIgnoresModes && dest == at("locked/out.pdf")) continue;
    SCOPED_TRACE(dest);
    PrinterPort port(dest, traps_);
    EXPECT_EQ(port.status(), prnstat::kUnavailable);
    EXPECT_FALSE(port.problem().empty());
    RecordingTrap& t = trap();
    // The error comes from the first write already, without waiting for endJob.
    EXPECT_THROW(port.write(kTextJob), ProgramEnd);
    EXPECT_EQ(t.errors, (std::vector<int>{doserr::kDeviceUnavailable}));
    EXPECT_FALSE(fs::exists(dest));
  }
  // With write permission back the folder can be removed again; it must be empty, so no temporary
  // file was left in it either.
  fs::permissions(tmp_.path() / "locked", fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(tmp_.path() / "locked"));
}

TEST_F(PrinterPdf, AFullDiskLeavesNoHalfPdfAndContinueEndsTheSameDocumentWhole) {
  std::string job;
  for (int i = 0; i < 400; ++i) job += "A line of the form, number " + std::to_string(i) + "\r\n";
  PrinterPort port(at("full.pdf"), traps_);
  {
    FileSizeLimit limit(2000);
    RecordingTrap& quits = trap();
    EXPECT_THROW(
        {
          port.write(job);
          port.endJob();
        },
        ProgramEnd);
    EXPECT_EQ(quits.errors, (std::vector<int>{doserr::kDeviceIO}));
    EXPECT_EQ(files(), std::vector<std::string>{}) << "neither the PDF nor its temporary file";

    RecordingTrap& fixes = trap([&](int) { limit.lift(); });
    port.write(job);
    port.endJob();
    EXPECT_EQ(fixes.errors, (std::vector<int>{doserr::kDeviceIO}));
  }
  EXPECT_EQ(testsupport::pdfPages(at("full.pdf")), 7);
  EXPECT_EQ(files(), std::vector<std::string>{"full.pdf"});
}

// A run stopped by an end signal takes its half-written document with it; one killed
// outright (kill -9) leaves it, and the next print into the folder removes it once its
// process is gone and a minute has passed (a fresh one may be another machine's print).
TEST_F(PrinterPdf, AStoppedRunLeavesNoTemporaryAndTheNextPrintRemovesAKilledOnes) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PrinterPort port(at("stopped.pdf"), traps_);
      port.write("A page half sent\r\n");
      const ssize_t n = ::write(ready[1], "!", 1);
      (void)n;
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(files().size(), 1u) << "the document is being written under a hidden name";
    ::kill(child, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "it dies of its signal";
    EXPECT_EQ(files(), std::vector<std::string>{});
  }

  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string old = ".killed.pdf." + std::to_string(gone) + "-0.tmp";
  const std::string fresh = ".killed.pdf." + std::to_string(gone) + "-1.tmp";
  for (const std::string& name : {old, fresh}) std::ofstream(at(name)) << "%PDF-1.5 half";
  const timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, at(old).c_str(), twoMinutesAgo, 0), 0);
  trap();
  PrinterPort port(at("killed.pdf"), traps_);
  port.write(kTextJob);
  port.endJob();
  EXPECT_EQ(files(), (std::vector<std::string>{fresh, "killed.pdf"}));
}

TEST_F(PrinterPdf, PdfToACommandGetsTheFinishedDocument) {
  trap();
  PrinterPort port("pdf|cat > " + at("piped.pdf"), traps_);
  EXPECT_EQ(port.kind(), PrinterKind::PdfCommand);
  EXPECT_EQ(port.status(), prnstat::kReady);
  port.write(kTextJob);
  port.endJob();
  // The file is read straight after endJob, so endJob must not return before the command has
  // finished writing.
  EXPECT_EQ(testsupport::pdfPages(at("piped.pdf")), 1);
  EXPECT_NE(testsupport::pdfText(at("piped.pdf")).find("First line"), std::string::npos);

  PrinterPort failing("pdf|exit 3", traps_);
  RecordingTrap& t = trap();
  // The write succeeds, because the exit status is known only when the command has ended; the
  // error therefore belongs to endJob.
  failing.write(kTextJob);
  EXPECT_THROW(failing.endJob(), ProgramEnd);
  EXPECT_EQ(t.errors, (std::vector<int>{doserr::kDeviceFault}));
  EXPECT_EQ(failing.problem(), "the command failed (exit status 3)");
}

// A long document is handed to its command from the file it was printed into, and a command
// that failed gets it again from its first byte after "continue".
TEST_F(PrinterPdf, AFailedCommandGetsTheWholeDocumentAgainAfterContinue) {
  std::string job;
  for (int page = 0; page < 60; ++page) {
    for (int i = 0; i < 50; ++i) {
      job += "Page " + std::to_string(page) + ", line " + std::to_string(i) + "\r\n";
    }
    job += "\f";
  }
  const std::string flag = at("failed-once");
  PrinterPort port("pdf|if [ -e " + flag + " ]; then cat > " + at("piped.pdf") +
                       "; else head -c 100 >/dev/null; touch " + flag + "; exit 3; fi",
                   traps_);
  RecordingTrap& t = trap([](int) {});
  port.write(job);
  port.endJob();
  EXPECT_EQ(t.errors, (std::vector<int>{doserr::kDeviceFault}));
  EXPECT_EQ(testsupport::pdfPages(at("piped.pdf")), 60);
  EXPECT_NE(testsupport::pdfText(at("piped.pdf"), 60).find("Page 59, line 49"), std::string::npos);
}

// Commands that never read their input, or never end: the waits end in a time-out (shortened
// here from 30 s), and the command is left running, never waited for without end.
class StalledCommand : public PrinterPdf {
 protected:
  // The first value is the one the time-out message reports, as 300 ms.
  static constexpr PortTimeouts kShort{std::chrono::milliseconds(300), std::chrono::milliseconds(20)};
  ~StalledCommand() override {
    // A negative pid signals the whole process group, so the shell and the sleep it started go
    // together. This relies on each command leading a group of its own.
    for (int pid : left_) ::kill(-pid, SIGKILL);
  }
  // Copies the pids while the port still exists, since a test's local port is gone before the
  // fixture's destructor runs.
  void keep(const PrinterPort& port) {
    for (int pid : port.leftRunning()) left_.push_back(pid);
  }
  std::vector<int> left_;
};

TEST_F(StalledCommand, ACommandThatNeverEndsIsReportedAndLeftRunning) {
  // The first command never reads, yet the short job fits in the pipe; the second reads everything
  // and then hangs. Both therefore time out in endJob and not in write.
  for (const std::string dest : {"|sleep 1000", "|cat >/dev/null; sleep 1000"}) {
    SCOPED_TRACE(dest);
    PrinterPort port(dest, traps_, kShort);
    RecordingTrap& t = trap([](int) {});  // [C]ontinue
    port.write(kTextJob);
    const auto start = Clock::now();
    port.endJob();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(t.errors, (std::vector<int>{doserr::kDeviceTimeout}));
    EXPECT_FALSE(port.jobOpen());
    ASSERT_EQ(port.leftRunning().size(), 1u) << "going on leaves it running";
    // Signal 0 delivers nothing and only asks whether the process exists.
    EXPECT_EQ(::kill(port.leftRunning()[0], 0), 0);
    keep(port);
  }
}

TEST_F(StalledCommand, ACommandThatNeverReadsTimesOutWhileTheJobIsSent) {
  PrinterPort port("|sleep 1000", traps_, kShort);
  RecordingTrap& t = trap();  // [Q]uit at the first error
  // These 1048576 bytes fill the pipe, so here the time-out comes in write itself, unlike with the
  // short text job.
  const std::string big(1 << 20, 'x');  // more than a pipe holds
  EXPECT_THROW(port.write(big), ProgramEnd);
  EXPECT_EQ(t.errors, (std::vector<int>{doserr::kDeviceTimeout}));
  EXPECT_EQ(port.problem(), "the command took nothing for 300 ms");
  EXPECT_FALSE(port.jobOpen()) << "quitting gave the command up without waiting";
  keep(port);
}

TEST_F(StalledCommand, AnEndSignalEndsTheWaitAtOnce) {
  PrinterPort port("|sleep 1000", traps_, PortTimeouts{});  // the full 30 s
  int polls = 0;
  // The first three calls answer 0 and the fourth SIGTERM, so the signal appears after some
  // polling has taken place.
  port.setEndCheck([&polls] { return ++polls > 3 ? SIGTERM : 0; });
  trap();
  port.write(kTextJob);
  const auto start = Clock::now();
  // The exception is caught by hand because its status is checked too: 128 + 15 = 143 for SIGTERM.
  try {
    port.endJob();
    ADD_FAILURE() << "the wait did not end";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 128 + SIGTERM);
  }
  // Three seconds is far below the 30 s time-out, so passing means the signal ended the wait.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  keep(port);
}

TEST_F(PrinterPdf, TheReportNamesTheDestinationItsKindAndWhetherItIsReady) {
  fs::create_directory(tmp_.path() / "adir");
  struct Case {
    std::string destination;
    int status;
    std::string kind, ready;
  };
  const Case cases[] = {
      {at("nonexistent/dir/out.prn"), 1, "kind: file", "not ready: No such file or directory"},
      {at("adir"), 1, "kind: file", "not ready: Is a directory"},
      {at("out.prn"), 0, "kind: file", "ready"},
      {at("out.pdf"), 0, "kind: PDF file", "ready"},
      {"|cat > /dev/null", 0, "kind: command", "ready"},
      {"|no-such-printer-command -x", 1, "kind: command",
       "not ready: no-such-printer-command: command not found"},
      {"pdf|lp-that-is-not-there", 1, "kind: PDF piped", "not ready: lp-that-is-not-there"},
      {"|/nonexistent/lp -d office", 1, "kind: command",
       "not ready: /nonexistent/lp: command not found (it comes with the package cups-client)"},
      {"|FOO=1 lp-that-is-not-there", 0, "kind: command", "ready"},  // for the shell to judge
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(reportPrinter(c.destination, out), c.status) << c.destination;
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("LPT1 = " + c.destination + "\n", 0), 0u) << text;
    EXPECT_NE(text.find(c.kind), std::string::npos) << text;
    EXPECT_NE(text.find(c.ready), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace platform
