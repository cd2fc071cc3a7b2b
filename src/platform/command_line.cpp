// The shared parts of the command-line commands.
#include "platform/command_line.h"

#include <unistd.h>

#include <algorithm>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace platform {

// isatty gives 0 on failure too, so a closed descriptor counts as no terminal.
bool isTerminal(int fd) { return ::isatty(fd) == 1; }

bool screenCanStart() { return isTerminal(STDIN_FILENO) && isTerminal(STDOUT_FILENO); }

namespace {

// Borrows the clock of the machine that was current when the command began.
class BorrowedClock final : public Clock {
 public:
  explicit BorrowedClock(const Clock& clock) : clock_(clock) {}
  DateTime now() const override { return clock_.now(); }

 private:
  // Only a reference is kept, so the machine that lends the clock must outlive the one that
  // borrows it.
  const Clock& clock_;
};

}  // namespace

CommandMachine::CommandMachine(const std::string& printer) {
  MachineSettings settings = MachineSettings::fromEnvironment();
  settings.printer = printer;
  settings.sound = false;
  // Without a current machine previous_ stays null, and the destructor then installs null again.
  if (hasMachine()) {
    previous_ = &platform::machine();
    machine_ = std::make_unique<Machine>(terminal_, settings, previous_->files(),
                                         std::make_unique<BorrowedClock>(previous_->clock()));
  } else {
    machine_ = std::make_unique<Machine>(terminal_, settings);
  }
  // Installed last, so the new machine becomes current only once it is complete, and previous_ was
  // read while the old one still was.
  installMachine(machine_.get());
}

CommandMachine::~CommandMachine() {
  // The previous machine is made current before this one is destroyed, so the current machine is
  // never a destroyed one.
  installMachine(previous_);
  machine_.reset();
}

void CommandTrap::onError(int errorNumber) {
  // Stored before the throw, so that whoever catches ProgramEnd can still ask for error() and
  // errorText().
  error_ = errorNumber;
  throw ProgramEnd{status_};
}

std::string CommandTrap::errorText() const {
  return "DOS error " + std::to_string(error_) + " (" + dosErrorName(error_) + ")";
}

std::string dosErrorName(int errorNumber) {
  switch (errorNumber) {
    case doserr::kDeviceTimeout: return "device time-out";
    case doserr::kDeviceFault: return "device fault";
    case doserr::kOutOfPaper: return "out of paper";
    case doserr::kInternalError: return "internal error";
    case doserr::kBadFileMode: return "bad file mode";
    case doserr::kFileNotFound: return "file not found";
    case doserr::kFileAlreadyOpen: return "file already open";
    case doserr::kDeviceIO: return "device I/O error";
    case doserr::kFileAlreadyExists: return "file already exists";
    case doserr::kDiskFull: return "disk full";
    case doserr::kInputPastEnd: return "input past end of file";
    case doserr::kBadRecordNumber: return "bad record number";
    case doserr::kBadFileName: return "bad file name";
    case doserr::kTooManyFiles: return "too many files";
    case doserr::kDeviceUnavailable: return "device unavailable";
    case doserr::kPermissionDenied: return "permission denied";
    case doserr::kDiskNotReady: return "disk not ready";
    case doserr::kDiskMedia: return "disk-media error";
    case doserr::kRename: return "rename across disks";
    case doserr::kPathFileAccess: return "path/file access error";
    case doserr::kPathNotFound: return "path not found";
    // errorText still gives the number beside this word.
    default: return "error";
  }
}

namespace {
constexpr int kBarWidth = 30;
}  // namespace

// A total of 0 or less becomes 1, which keeps the division in update from dividing by zero.
ProgressBar::ProgressBar(std::ostream& out, int total, bool shown)
    : out_(out), total_(std::max(total, 1)), shown_(shown) {}

// Harmless after an explicit finish, which leaves drawn_ at -1 so that the second call writes
// nothing.
ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(int done) {
  if (!shown_) return;
  // Only the bar's width is clamped; the count is printed as given. 140 of 1000 gives 140 * 30 /
  // 1000 = 4 marks. The product is formed in long long because a large count times 30 can exceed
  // an int.
  const int width = static_cast<int>(static_cast<long long>(std::clamp(done, 0, total_)) *
                                     kBarWidth / total_);
  // Redrawn when the bar grows, and for every count while the count is small.
  if (width == drawn_ && total_ > kBarWidth) return;
  drawn_ = width;
  out_ << '\r' << '[' << std::string(static_cast<std::size_t>(width), '#')
       << std::string(static_cast<std::size_t>(kBarWidth - width), '.') << "]  " << done
       << " of " << total_ << std::flush;
}

void ProgressBar::finish() {
  if (!shown_ || drawn_ < 0) return;
  // The 60 blanks cover the bar with its brackets and two spaces (34) and leave 26 for the count.
  // The cursor ends at the start of the line, ready for other output.
  out_ << '\r' << std::string(kBarWidth + 30, ' ') << '\r' << std::flush;
  drawn_ = -1;
}


std::string cp437FromArgument(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t ch = 0;
    // nextUtf8 moves i past the character it reads; the loop has no step of its own. One bad
    // sequence, or one character without a code, returns the whole text unchanged, never a
    // half-converted one.
    if (!nextUtf8(text, i, ch)) return text;
    if (ch < 0x80) {
      out += static_cast<char>(ch);
      continue;
    }
    const int code = unicodeToCp437(ch);
    if (code < 0) return text;
    out += static_cast<char>(code);
  }
  return out;
}

std::string utf8FromCp437(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, a byte such as 0x82 would be negative and be taken for a control
    // below.
    const auto code = static_cast<unsigned char>(c);
    // Tabs and line ends are replaced too, so the result stays on one line.
    if (code < 32 || code == 127) {
      out += '?';
    } else if (code < 128) {
      out += c;
    } else {
      appendUtf8(out, cp437ToUnicode(code));
    }
  }
  return out;
}

}  // namespace platform
