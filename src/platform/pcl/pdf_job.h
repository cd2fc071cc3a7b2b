// One print job turned into one PDF document written to a file descriptor: the interpreter
// and the renderer joined. The printer port feeds it the job's bytes as the programs send
// them; zor-pcl2pdf feeds it a saved print file. Each page is drawn and written as the bytes
// that complete it arrive, so nothing of the job is kept but the page being built.
//
// A write the file refuses (a full disk) does not fail the document: what the file did not
// take is held, in order, and the drawing goes on into the same hold, so that the document
// can still be whole once the disk takes bytes again. writeError() tells that bytes are
// held; flush() (or finish() again) tries them again. The hold grows only while the disk
// refuses, and by no more than the pages printed meanwhile.
#pragma once

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "platform/pcl/font_files.h"
#include "platform/pcl/interpreter.h"
#include "platform/pcl/paper.h"
#include "platform/pcl/pdf_renderer.h"

namespace pcl {

class PdfJob {
 public:
  // A job writing to fd (left open; the caller closes it). Nothing, with why set, when no
  // Courier-metric font is installed.
  static std::unique_ptr<PdfJob> start(int fd, const Paper& paper, std::string& why);
  PdfJob(const FontFiles& fonts, int fd, const Paper& paper);

  void feed(std::string_view bytes) { interpreter_.feed(bytes); }
  // Writes what is held; true when nothing is held any more.
  bool flush();
  // Ends the last page and the document (the first time) and writes what is held; true when
  // all of the document is written. After false, finish() again tries what is left.
  bool finish();
  // The errno of the write that failed (ENOSPC for a full disk) while its bytes are held,
  // EIO for a document the renderer could not make; 0 while every byte made is written.
  int writeError() const { return broken_ ? EIO : writeErrno_; }
  // The bytes made and not yet written.
  std::size_t held() const { return held_.size(); }
  int pages() const { return renderer_.pages(); }

 private:
  // The renderer's write: never a failure; what the file does not take is held.
  bool take(const unsigned char* data, std::size_t size);
  // Writes size bytes from data; the number written (all of them, or fewer with the errno).
  std::size_t writeSome(const char* data, std::size_t size);

  int fd_;
  int writeErrno_ = 0;
  bool finished_ = false;
  bool broken_ = false;  // the renderer failed of itself (cairo), not for a write
  std::string held_;
  PdfRenderer renderer_;
  Interpreter interpreter_;
};

}  // namespace pcl
