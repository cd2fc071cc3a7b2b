// A job's job-state in words, and whether it has ended: what the port shows while it follows
// a job and says when the job has ended. Pure.
#pragma once

#include <string>

namespace platform {

namespace ippjob {
constexpr int kPending = 3;
constexpr int kHeld = 4;
constexpr int kProcessing = 5;
constexpr int kStopped = 6;
constexpr int kCanceled = 7;
constexpr int kAborted = 8;
constexpr int kCompleted = 9;
}  // namespace ippjob

// What the printer said about a job at one look.
struct IppJobFacts {
  int state = ippjob::kPending;
  std::string message;  // job-state-message, "" when none
  int ahead = -1;       // number-of-intervening-jobs, -1 when not said
  int pages = -1;       // job-impressions-completed, -1 when not said

  bool operator==(const IppJobFacts&) const = default;
};

constexpr bool ippJobEnded(int state) {
  return state == ippjob::kCanceled || state == ippjob::kAborted || state == ippjob::kCompleted;
}

// "completed", "waiting, 2 jobs ahead", "printing, page 3", "stopped: Out of paper" ...
std::string ippJobWords(const IppJobFacts& job);

}  // namespace platform
