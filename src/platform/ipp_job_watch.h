// How a program watches an IPP job the printer port follows to its end: where the job's state
// is shown while it waits, and whether the user asked to cancel it. Either may be left empty.
// The screen's and the command line's watches are in ipp_job_lines.h.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct IppJobWatch {
  // The job's state in words ("job 42 on office: waiting, 2 jobs ahead"); "" when the
  // follow ends and the words are to go.
  std::function<void(const std::string&)> show;
  // Whether the job is to be canceled, asked between looks at the job.
  std::function<bool()> cancelled;
};

}  // namespace platform
