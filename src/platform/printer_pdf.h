// LPT1 as a PDF: the job's bytes printed on the emulated LaserJet (platform/pcl) into a PDF
// document. For a file destination ("out.pdf", any case) the document is written beside the
// file under a hidden temporary name and renamed over it when it is complete, so the name
// only ever holds a whole PDF; for "pdf|command" it is written to an unnamed temporary file
// and its bytes are handed to the command when complete.
//
// The job's bytes are kept until the document is complete: a write that fails (a full disk)
// removes the temporary file, and "continue" prints the whole job again into a new one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/pcl/pdf_job.h"

namespace platform {

class PdfDestination {
 public:
  // finalPath: the file to write, or "" for a document that goes to a command.
  explicit PdfDestination(std::string finalPath) : finalPath_(std::move(finalPath)) {}
  ~PdfDestination() { discard(); }
  PdfDestination(const PdfDestination&) = delete;
  PdfDestination& operator=(const PdfDestination&) = delete;

  // Adds bytes to the job; print() renders them.
  void keep(std::string_view bytes) { job_.append(bytes); }
  // Prints what was kept and not yet printed, opening the document first (and printing the
  // whole job into it) when none is open: 0 or a DOS error number (problem() says why).
  int print();
  // Completes the document: renamed into place (a file), or its bytes in pdf (a command).
  // 0 or a DOS error number; the job is kept after a failure, for "continue".
  int complete(std::string* pdf);
  // Removes the temporary file and forgets the job.
  void discard();

  bool hasJob() const { return !job_.empty(); }
  // The pages of the document complete() completed last.
  int pages() const { return pages_; }
  const std::string& problem() const { return problem_; }

 private:
  int openDocument();
  int openFailed(int err);  // problem() says why; the DOS error number of the open
  int fail(int err);  // removes the document; the DOS error number for a failed write
  void closeDocument();

  std::string finalPath_;
  std::string tempPath_;
  int held_ = -1;  // tempPath_'s slot among the files an end signal removes
  std::string job_;
  std::size_t printed_ = 0;
  int fd_ = -1;
  std::unique_ptr<pcl::PdfJob> pdf_;
  int pages_ = 0;
  std::string problem_;
};

}  // namespace platform
