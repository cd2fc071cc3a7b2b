// LPT1 as a PDF: the job's bytes printed on the emulated LaserJet (platform/pcl) into a PDF
// document. For a file destination ("out.pdf", any case) the document is written beside the
// file under a hidden temporary name and renamed over it when it is complete, so the name
// only ever holds a whole PDF; for "pdf|command" it is written to an unnamed temporary file,
// which is handed to the command when complete (handOver), never read into memory.
//
// The job is printed as it comes: print() draws the pages the bytes kept so far complete and
// writes them, and forgets those bytes, so a run of any length holds one page at a time. A
// write the disk refuses (a full disk) is the device I/O error, and nothing is lost by it:
// the document keeps what it could not write (pcl::PdfJob's hold) and "continue" writes that
// and goes on in the same document. Every step of complete() can be tried again the same way.
// Only discard() (the run given up) removes the half-written document.
#pragma once

#include <cstdint>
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

  // Adds bytes to the job; print() prints them.
  void keep(std::string_view bytes) { unprinted_.append(bytes); }
  // Prints what was kept and not yet printed, opening the document first when none is open,
  // and writes what an earlier failure held: 0 or a DOS error number (problem() says why).
  int print();
  // Completes the document: renamed into place (a file), or its bytes in pdf (a command).
  // 0 or a DOS error number; after a failure the document is kept as it is, for "continue".
  int complete(std::string* pdf);
  // Completes a document that goes to a command and hands its unnamed temporary file over:
  // fd (the caller's to read from offset 0 and to close) and its length. The document is not
  // read into memory, so a long run's PDF costs no more to hand on than a short one's. 0 or a
  // DOS error number; the document is kept after a failure, for "continue".
  int handOver(int& fd, std::uint64_t& length);
  // Removes the temporary file and forgets the job.
  void discard();

  // Whether bytes were kept since the last complete() or discard().
  bool hasJob() const { return fd_ >= 0 || !unprinted_.empty(); }
  // The pages of the document complete() completed last.
  int pages() const { return pages_; }
  const std::string& problem() const { return problem_; }

 private:
  int openDocument();
  int openFailed(int err);  // problem() says why; the DOS error number of the open
  int failed(int err);      // problem() says why; the DOS error number of a failed write
  void closeDocument();

  std::string finalPath_;
  std::string tempPath_;
  int held_ = -1;  // tempPath_'s slot among the files an end signal removes
  std::string unprinted_;  // kept and not yet fed to the document
  int fd_ = -1;
  bool synced_ = false;  // complete() has made the finished document durable
  std::unique_ptr<pcl::PdfJob> pdf_;
  int pages_ = 0;
  std::string problem_;
};

}  // namespace platform
