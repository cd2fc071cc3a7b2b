// One print job turned into one PDF document written to a file descriptor: the interpreter
// and the renderer joined. The printer port feeds it the job's bytes as the programs send
// them; zor-pcl2pdf feeds it a saved print file.
#pragma once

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
  // Ends the last page and the document; true when all of it was written.
  bool finish();
  // The errno of the write that failed (ENOSPC for a full disk), 0 while none did.
  int writeError() const { return writeErrno_; }
  int pages() const { return renderer_.pages(); }

 private:
  bool writeAll(const unsigned char* data, std::size_t size);

  int fd_;
  int writeErrno_ = 0;
  PdfRenderer renderer_;
  Interpreter interpreter_;
};

}  // namespace pcl
