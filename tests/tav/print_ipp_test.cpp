// "tav --print" and "tav --printer" with an IPP printer or a CUPS queue, both real and on
// loopback: a run is one job whose document is one PDF page per name, or the LaserJet bytes
// the print file would hold; the printer's troubles (an empty tray, an aborted job, a queue
// stopped or not accepting jobs, a queue nobody knows, a printer nobody answers for) are said
// in words, with exit 1 from --printer and 3 from --print; a destination without a host is a
// bad argument.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "list_fixture.h"
#include "support/ipp_servers.h"
#include "support/pdf_probe.h"
#include "support/program_run.h"
#include "tav/commands/command_lines.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TestCups;
using testsupport::TestPrinter;

class IppPrint : public tav::testing::ListOnDisk {
 protected:
  void SetUp() override {
    makeList({name("Ann", "Baker", "Acme", "62750", "K1"), name("Bob", "Carter", "", "62701", ""),
              name("Cy", "Adams", "Adams & Sons", "62799", "K3")});
    writeFile("DEAR.ZRK", "Dear &NAME\r\n&COMPANY\r\n");
  }
  void TearDown() override { ::unsetenv("ZOR_PRINTER"); }

  int command(const std::vector<std::string>& args) {
    std::vector<std::string> words = {"tav", "--print", "DEAR"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    std::ostringstream out, err;
    const int status = tav::printCommand(static_cast<int>(argv.size()), argv.data(), out, err);
    err_ = err.str();
    return status;
  }

  // "tav --printer" as a shell runs it, with ZOR_PRINTER set to destination.
  testsupport::ProgramRun printerReport(const std::string& destination) {
    ::setenv("ZOR_PRINTER", destination.c_str(), 1);
    testsupport::ProgramRun run = testsupport::runProgram(dir, "tav", "--printer");
    ::unsetenv("ZOR_PRINTER");
    return run;
  }

  std::string err_;
};

TEST_F(IppPrint, ARunIsOneJobOfAPdfPagePerNameOrTheBytesOfThePrintFile) {
  TestPrinter printer(dir.path());
  ASSERT_TRUE(printer.started()) << printer.log();
  ASSERT_EQ(command({"--mode", "O", "--to", printer.uri()}), 0) << err_;
  ASSERT_TRUE(printer.waitForDocuments(1, 10));
  const fs::path pdf = printer.received().back();
  ASSERT_EQ(testsupport::pdfPages(pdf), 3);
  EXPECT_NE(testsupport::pdfText(pdf, 1).find("Dear Cy Adams"), std::string::npos);
  EXPECT_NE(testsupport::pdfText(pdf, 3).find("Dear Bob Carter"), std::string::npos);
  EXPECT_EQ(printer.job(1, "job-name"), "DEAR.ZRK, list Contacts, 3 names");
  // In LaserJet mode the printer, which takes PCL, gets what the print file gets.
  ASSERT_EQ(command({"--mode", "L", "--to", "out.prn"}), 0) << err_;
  ASSERT_EQ(command({"--mode", "L", "--to", printer.uri()}), 0) << err_;
  ASSERT_TRUE(printer.waitForDocuments(2, 10));
  EXPECT_EQ(dir.read(fs::relative(printer.received().back(), dir.path()).string()),
            readFile("out.prn"));
}

TEST_F(IppPrint, AJobThatWaitsHasItsStateOnStandardError) {
  TestPrinter printer(dir.path(), {.jobs = TestPrinter::Jobs::Hold});
  ASSERT_TRUE(printer.started()) << printer.log();
  // Released a second after the printer has it printing: the run looks four times a second.
  std::thread later([&] {
    for (int i = 0; i < 200 && printer.jobState(1) != "processing"; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    printer.release();
  });
  const int status = command({"--to", printer.uri()});
  later.join();
  EXPECT_EQ(status, 0) << err_;
  EXPECT_NE(err_.find("tav: job 1 on office-laser: printing\n"), std::string::npos) << err_;
  EXPECT_EQ(printer.jobState(1), "completed");
}

TEST_F(IppPrint, ThePrintersTroublesAreSaidInWords) {
  TestPrinter printer(dir.path());
  ASSERT_TRUE(printer.started()) << printer.log();
  testsupport::ProgramRun run = printerReport(printer.uri());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "LPT1 = " + printer.uri() +
                         "\nkind: IPP printer or CUPS queue (one job per print run)\n"
                         "printer: office-laser\nstate: idle (Idle.)\nreasons: none\nready\n");
  printer.emptyTray();
  run = printerReport(printer.uri());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("\nnot ready: out of paper\n"), std::string::npos) << run.out;
  // The command line checks before it sends, as the desk does.
  EXPECT_EQ(command({"--to", printer.uri()}), 3);
  EXPECT_NE(err_.find("out of paper"), std::string::npos) << err_;
  EXPECT_TRUE(printer.received().empty());
  // Nobody at the address: said at once.
  const std::string nobody = "ipp://127.0.0.1:" + std::to_string(testsupport::freePort()) + "/ipp/print";
  run = printerReport(nobody);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("\nnot ready: unreachable: nothing answers at 127.0.0.1:"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(command({"--to", nobody}), 3);
  EXPECT_NE(err_.find("unreachable"), std::string::npos) << err_;
  // No host is no destination at all.
  EXPECT_EQ(command({"--to", "ipp:///ipp/print"}), 1);
  EXPECT_EQ(err_, "tav --print: ipp:///ipp/print: no host in the address\n");
}

TEST_F(IppPrint, AJobThePrinterAbortsIsAFailureWithItsMessage) {
  TestPrinter printer(dir.path(), {.jobs = TestPrinter::Jobs::Abort});
  ASSERT_TRUE(printer.started()) << printer.log();
  EXPECT_EQ(command({"--to", printer.uri()}), 3);
  EXPECT_NE(err_.find("DOS error 25 (device fault): job 1 on office-laser: aborted: The tray is "
                      "empty"),
            std::string::npos)
      << err_;
  EXPECT_EQ(err_.find("completed"), std::string::npos) << err_;
  EXPECT_EQ(printer.jobState(1), "aborted");
  const testsupport::ProgramRun run = printerReport(printer.uri());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("\nnot ready: out of paper\n"), std::string::npos) << run.out;
}

TEST_F(IppPrint, CupsQueuesPrintAndTellTheirState) {
  TestPrinter printer(dir.path());
  ASSERT_TRUE(printer.started()) << printer.log();
  TestCups cups(dir.path());
  ASSERT_TRUE(cups.started()) << cups.log();
  ASSERT_EQ(cups.addQueue("front", printer.uri()), 0) << cups.log();
  ASSERT_EQ(cups.setDefault("front"), 0);
  ::setenv("CUPS_SERVER", cups.socket().c_str(), 1);
  // The default destination and a named one; CUPS hands the printer a PDF of its own.
  for (const std::string to : {"cups:", "cups:front"}) {
    SCOPED_TRACE(to);
    const std::size_t before = printer.received().size();
    ASSERT_EQ(command({"--mode", "O", "--to", to}), 0) << err_;
    ASSERT_TRUE(printer.waitForDocuments(before + 1, 20));
    EXPECT_EQ(testsupport::pdfPages(printer.received().back()), 3);
  }
  struct Case {
    std::string to;
    std::string words;  // --printer's verdict
  };
  ASSERT_EQ(cups.stopQueue("front", "toner being changed"), 0);
  std::vector<Case> cases = {{"cups:front", "not ready: stopped (toner being changed)"},
                             {"cups:nobody", "not ready: no such printer or queue"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const testsupport::ProgramRun run = printerReport(c.to);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\n" + c.words), std::string::npos) << run.out;
    EXPECT_EQ(command({"--to", c.to}), 3);
    EXPECT_NE(err_.find(c.words.substr(11)), std::string::npos) << err_;
  }
  ASSERT_EQ(cups.client("cupsenable front"), 0);
  ASSERT_EQ(cups.rejectJobs("front"), 0);
  const testsupport::ProgramRun run = printerReport("cups:front");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("\nnot ready: not accepting jobs\n"), std::string::npos) << run.out;
  EXPECT_EQ(command({"--to", "cups:front"}), 3);
  EXPECT_NE(err_.find("not accepting jobs"), std::string::npos) << err_;
  ::unsetenv("CUPS_SERVER");
}

}  // namespace
