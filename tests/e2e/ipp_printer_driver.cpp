// e2e_ipp_printer DIR [hold|abort]: the tests' IPP printer (support/ipp_servers.h) for the
// end-to-end scripts. Prints its address, then answers one command a line on standard input
// until it ends: "empty" and "fill" the tray, "release" held jobs, "state N" prints job N's
// state, "count" the documents received. The printer stops when standard input ends, so a
// script that dies takes it with it.
#include <iostream>
#include <string>

#include "support/ipp_servers.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: e2e_ipp_printer DIR [hold|abort]\n";
    return 2;
  }
  testsupport::TestPrinter::Options options;
  const std::string jobs = argc > 2 ? argv[2] : "";
  if (jobs == "hold") options.jobs = testsupport::TestPrinter::Jobs::Hold;
  if (jobs == "abort") options.jobs = testsupport::TestPrinter::Jobs::Abort;
  testsupport::TestPrinter printer(argv[1], options);
  if (!printer.started()) {
    std::cerr << printer.log();
    return 1;
  }
  std::cout << printer.uri() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "empty") printer.emptyTray();
    if (line == "fill") printer.fillTray();
    if (line == "release") printer.release();
    if (line.rfind("state ", 0) == 0) std::cout << printer.jobState(std::stoi(line.substr(6)));
    if (line == "count") std::cout << printer.received().size();
    std::cout << std::endl;
  }
  return 0;
}
