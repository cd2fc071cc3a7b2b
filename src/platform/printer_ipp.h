// LPT1 as an IPP printer or a CUPS queue (ipp_destination.h names them): a print run is one
// job, sent through libcups when the run ends and followed until the printer says it has
// ended. libcups is opened when the printer is first asked anything (cups_library.h); where
// it cannot be, the printer is unavailable with the loader's words.
//
// The job's document is the run printed on the emulated LaserJet into a PDF (printer_pdf.h),
// or the run's bytes themselves when every form of it was printed in LaserJet mode and the
// printer lists application/vnd.hp-pcl among its document formats; ZOR_IPP_FORMAT=pdf or pcl
// decides instead. The job is named after what the programs say they print (setJobName).
//
// Every exchange with the printer has a bound: a connection and an answer within 5 s (then
// the printer is unreachable), a document within the port's command time-out. A printer busy
// with another job (server-error-busy) is asked again for up to that time-out. Once the job
// is on the printer its state is looked at four times a second and shown through the watch
// (ipp_job_watch.h) whenever it changes; the job ends the wait when it is completed, aborted
// or canceled, and only the time-out without any change of state or progress ends it early.
// Every wait looks at the port's end check (a closed terminal ends it at once) and between
// looks at the watch's cancel (Esc), which cancels the job on the printer (Cancel-Job).
//
// What finish() gives the port's trap:
//   the printer unreachable, no such queue, no default queue,
//     libcups not there                                                68 device unavailable
//   the job aborted or canceled at the printer, refused, an answer
//     that cannot be read, the connection lost while the job was followed  25 device fault
//   no change for the time-out; the printer still busy after it         24 device time-out
// "continue" after a time-out follows the same job again; after the others it sends the
// run's job again (the printer printed nothing of it).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ipp_destination.h"
#include "platform/ipp_job_state.h"
#include "platform/ipp_job_watch.h"
#include "platform/job_spool.h"
#include "platform/ipp_reasons.h"
#include "platform/printer_pipe.h"

// libcups's connection and message, declared as its headers declare them.
struct _http_s;
struct _ipp_s;

namespace platform {

struct CupsLibrary;
// How a destination comes by libcups: the library, or nullptr with why set.
using CupsOpener = const CupsLibrary* (*)(std::string& why);

class IppDestination {
 public:
  // openCups: nullptr for libcups.so.2 (cupsLibrary), another for a test of a library that
  // is not there.
  IppDestination(std::string destination, const PortTimeouts& timeouts, const EndCheck& endCheck,
                 const IppJobWatch& watch, CupsOpener openCups = nullptr);
  ~IppDestination();
  IppDestination(const IppDestination&) = delete;
  IppDestination& operator=(const IppDestination&) = delete;

  // The printer's state and reasons now, as the status byte and its words.
  IppCondition condition();
  // What the last condition() read (nothing when the printer did not answer), and the
  // printer's name (its printer-name, the queue, or the host until it answered).
  const std::optional<IppPrinterFacts>& lastFacts() const { return facts_; }
  const std::string& printerName() const { return printerName_; }

  // Keeps bytes of the run's job, on disk until the run ends: 0 or a DOS error number.
  int keep(std::string_view bytes);
  void setJobName(std::string name) { jobName_ = std::move(name); }
  // The mode of a form of the run: the run's bytes go as PCL only when every form was L.
  void noteMode(bool laserJet) { allLaser_ = allLaser_.value_or(true) && laserJet; }
  // Bytes kept, or a job on the printer not yet followed to its end.
  bool hasJob() const { return !job_.empty() || jobId_ > 0; }

  // Sends the run's job (unless it is on the printer already) and follows it to its end:
  // 0, or a DOS error number with problem() saying why.
  int finish();
  // Gives the run up: a job on the printer is canceled (within the 5 s of an answer), the
  // bytes forgotten. Never throws.
  void abandon();

  const std::string& problem() const { return problem_; }
  // What the last job became ("job 42 on office-laser: completed"); "" when none was sent.
  const std::string& summary() const { return summary_; }

  // The bound wait of a request: the port's end check and an end time. Public for libcups's
  // callback.
  struct Wait {
    const EndCheck* end = nullptr;
    std::chrono::steady_clock::time_point until;
    int signal = 0;
    bool expired = false;
  };

 private:
  struct Answer;
  // Opens libcups when it is not open yet: 0, or device unavailable with why.
  int useCups();
  int connect();
  void disconnect();
  // The request's answer (the request freed); throws ProgramEnd when the program is to end.
  Answer exchange(_ipp_s* request, std::chrono::milliseconds limit, int documentFd = -1,
                  bool mayEnd = true);
  _ipp_s* newRequest(int operation) const;
  int resolveQueue();
  int readPrinter(IppPrinterFacts* facts);
  int submit();
  int follow();
  int lookAtJob(IppJobFacts& facts);
  void cancelOnPrinter();
  bool pcl() const;
  // Waits for span in steps of the poll, ending the program when asked to.
  void pause(std::chrono::milliseconds span);
  void checkEnd() const;
  void show(const std::string& words);
  std::string label() const;
  int fail(int dos, const std::string& why);

  std::string destination_;
  const PortTimeouts& timeouts_;
  const EndCheck& endCheck_;
  const IppJobWatch& watch_;
  CupsOpener openCups_;
  const CupsLibrary* cups_ = nullptr;  // until the printer is first asked anything
  std::optional<IppAddress> address_;
  std::string addressProblem_;
  std::string formatSetting_;  // ZOR_IPP_FORMAT
  std::string printerUri_;
  std::string resource_;
  std::string printerName_;
  std::vector<std::string> formats_;  // document-format-supported
  std::optional<IppPrinterFacts> facts_;
  _http_s* http_ = nullptr;
  Wait wait_;
  JobSpool job_;
  std::string jobName_;
  std::optional<bool> allLaser_;
  int jobId_ = 0;
  bool shown_ = false;
  bool unreachable_ = false;  // the last connect found nobody
  std::string problem_;
  std::string summary_;
};

}  // namespace platform
