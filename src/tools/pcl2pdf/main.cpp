// zor-pcl2pdf: a saved print file (LPT1.PRN, or any PCL or plain text job) turned into a PDF
// by the same emulated printer that the PDF destinations of LPT1 print through.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/pcl/pdf_job.h"
#include <zor_version.h>  // made in the build tree (cmake/version.cmake)

namespace {

// These are the statuses the usage text promises to scripts, so the numbers here and the text
// there must change together.
constexpr int kDone = 0, kFileFailed = 1, kUsage = 2, kNoFont = 3;

void usage(std::ostream& out) {
  out << "usage: zor-pcl2pdf IN.pcl OUT.pdf\n"
         "       zor-pcl2pdf --help | --version\n\n"
         "Prints IN (a print file the programs wrote: PCL from the LaserJet mode, or the text\n"
         "of the Other and Translate modes) on an emulated LaserJet into the PDF file OUT.\n"
         "IN may be - for standard input. OUT is written beside itself and renamed into place.\n"
         "Paper: ZOR_PAPER=a4 or letter, else /etc/papersize or LC_PAPER, else Letter.\n"
         "Exit status: 0 written, 1 a file could not be read or written, 2 bad arguments,\n"
         "3 no Courier-metric font installed.\n";
}

// The error number is passed in, not read from errno here, because cleanup calls made before the
// report can overwrite errno.
int fail(const std::string& file, int err) {
  std::cerr << "zor-pcl2pdf: " << file << ": " << std::strerror(err) << "\n";
  return kFileFailed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << "zor-pcl2pdf - a saved print file turned into a PDF\n\n";
    usage(std::cout);
    return kDone;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "zor-pcl2pdf " << platform::kVersionText << "\n";
    return kDone;
  }
  if (argc != 3) {
    usage(std::cerr);
    return kUsage;
  }
  const std::string in = argv[1];
  const std::string out = argv[2];
  const int inFd = in == "-" ? STDIN_FILENO : ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
  if (inFd < 0) return fail(in, errno);

  // The temporary file lies in the same directory as OUT, since rename cannot cross file systems.
  // mkostemp replaces the six X characters in place, so temp then holds the real name for the
  // later unlink and rename.
  std::string temp = out + ".XXXXXX";
  const int outFd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (outFd < 0) return fail(out, errno);
  std::string why;
  std::unique_ptr<pcl::PdfJob> job = pcl::PdfJob::start(outFd, pcl::systemPaper(), why);
  if (!job) {
    ::close(outFd);
    ::unlink(temp.c_str());
    std::cerr << "zor-pcl2pdf: " << why << "\n";
    return kNoFont;
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(inFd, buffer, sizeof buffer);
    // A read interrupted by a signal has delivered nothing, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(outFd);
      ::unlink(temp.c_str());
      return fail(in, err);
    }
    if (n == 0) break;
    job->feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  // The fsync runs only if finish succeeded, and it comes before the rename so that OUT never
  // names data still waiting to be written.
  const bool written = job->finish() && ::fsync(outFd) == 0;
  // The job's own write error is preferred; errno serves when it has none, as after a failed
  // fsync. It is taken before close can change it.
  const int err = job->writeError() != 0 ? job->writeError() : errno;
  // The order matters: close comes first and so runs on success and failure alike, and rename is
  // reached only when everything before it succeeded. Until then an existing OUT is untouched.
  if (::close(outFd) != 0 || !written || ::rename(temp.c_str(), out.c_str()) != 0) {
    const int e = written ? errno : err;
    ::unlink(temp.c_str());
    return fail(out, e);
  }
  return kDone;
}
