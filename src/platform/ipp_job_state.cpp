// A job's state in words.
#include "platform/ipp_job_state.h"

namespace platform {

std::string ippJobWords(const IppJobFacts& job) {
  std::string words;
  switch (job.state) {
    case ippjob::kPending:
      words = "waiting";
      if (job.ahead > 0) {
        words += ", " + std::to_string(job.ahead) + (job.ahead == 1 ? " job ahead" : " jobs ahead");
      }
      break;
    case ippjob::kHeld: words = "held"; break;
    case ippjob::kProcessing:
      words = "printing";
      if (job.pages > 0) words += ", page " + std::to_string(job.pages) + " done";
      break;
    case ippjob::kStopped: words = "stopped"; break;
    case ippjob::kCanceled: words = "canceled"; break;
    case ippjob::kAborted: words = "aborted"; break;
    case ippjob::kCompleted: words = "completed"; break;
    default: words = "in state " + std::to_string(job.state); break;
  }
  // While a job waits or prints, and once it is done, the message is the printer's chatter
  // ("Job printing."); a job held, stopped or ended early has it say why.
  const bool says = job.state == ippjob::kHeld || job.state == ippjob::kStopped ||
                    job.state == ippjob::kCanceled || job.state == ippjob::kAborted;
  if (!job.message.empty() && says) words += ": " + job.message;
  return words;
}

}  // namespace platform
