// The framing of a print run around its lines. In LaserJet mode a run is framed by PCL:
//
//   start      ESC E (reset); the designer also ESC &l0O (portrait); for more than 60 printed
//              lines n: ESC &l <n+3> p <n> F (page length n + 3 lines, text length n lines)
//   landscape  ESC &l1O, when the user asks for it (the runs ask between start and set-up)
//   set-up     the base font ESC (8U ESC (s0p10h12v0s0b3T, then ESC &l2E ESC &a0R (top
//              margin 2 lines, cursor to row 0), then ESC &a0l (left margin column 0)
//   end        ESC E
// In the Other and Translate modes a run sends nothing before its lines and a form feed after
// them. A run stopped with Esc sends no end. Numbers are plain digits.
//
// The send functions write to LPT1 through whatever error trap the run has installed; the
// run's job on the printer port (one print run, one job) closes at endPrintJob or
// cancelPrintJob.
#pragma once

#include <string>

#include "lib/prtline/program.h"
#include "lib/prtline/prterr.h"

namespace prtline {

inline constexpr const char* kLandscape = "\x1b&l1O";
inline constexpr int kPageLengthFrom = 61;  // printed lines that need a page length set

// The bytes of the LaserJet start for a run of printLength lines.
std::string laserJobStart(Program program, int printLength);
// The bytes of the LaserJet set-up.
std::string laserJobSetup();
// The bytes that end a run in mode: ESC E for "L", a form feed otherwise.
std::string jobEnd(const std::string& mode);

void sendLaserJobStart(Program program, int printLength);
void sendLandscape();
void sendLaserJobSetup();
// Sends the end of the run and closes the job.
void endPrintJob(const std::string& mode);
// Closes the job without sending anything more (a run stopped with Esc).
void cancelPrintJob();

// One print run for a scope, however many jobs it sends (the list program ends a job after
// each name's form): on a PDF destination the jobs make one document, completed when the
// scope ends; and the run's traps show LPT1's destination and the system's reason under their
// device-error prompt. Left through an exception, the run is given up and nothing completed;
// left normally, completing the document may go through the trap (so the destructor may throw
// what the trap throws, platform::ProgramEnd).
class PrintRun {
 public:
  PrintRun();
  ~PrintRun() noexcept(false);
  PrintRun(const PrintRun&) = delete;
  PrintRun& operator=(const PrintRun&) = delete;

 private:
  int exceptions_;
  PrinterProblemTrap trap_;
  platform::TrapScope scope_;
};

}  // namespace prtline
