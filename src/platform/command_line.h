// What the programs' command-line commands (--print, --check, --printer ...) share: they run
// without a screen, on a machine of their own whose terminal shows nothing and answers every
// key wait with Esc; their failures go through a trap that ends the command with an exit
// status instead of asking; their progress goes to standard error only when it is a terminal.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/error_trap.h"
#include "platform/machine.h"
#include "platform/terminal.h"

namespace platform {

// Whether the file descriptor is a terminal.
bool isTerminal(int fd);
// Whether a program may start its screen: standard input and output are both terminals.
bool screenCanStart();

// The terminal of a command: nothing is shown or sounded, no key is ever waiting, and a key
// wait (a question that a command should never reach) is answered with Esc, which cancels it.
class QuietTerminal final : public Terminal {
 public:
  void present(const Video&) override {}
  void presentCanvas(const Canvas&) override {}
  Key readKey() override { return Key::ascii(ctrl::kEsc); }
  std::optional<Key> pollKey() override { return std::nullopt; }
  void tone(int, double) override {}
  void beep() override {}
  void sleepTicks(double) override {}
  void restore() override {}
};

// A machine over a QuietTerminal whose LPT1 is printer, installed as the current machine
// while it lives. The machine that was current before (a test's, or the command's own when a
// command opens a second destination) lends its DOS drives and current directories and its
// clock, and is current again afterwards.
class CommandMachine {
 public:
  explicit CommandMachine(const std::string& printer);
  ~CommandMachine();
  CommandMachine(const CommandMachine&) = delete;
  CommandMachine& operator=(const CommandMachine&) = delete;

  Machine& machine() { return *machine_; }

 private:
  QuietTerminal terminal_;
  Machine* previous_ = nullptr;
  std::unique_ptr<Machine> machine_;
};

// The trap of a command: a failure is not asked about but ends the command, by throwing
// ProgramEnd with the status of what the command is doing (set with doing()); the error
// number and that description are kept for the command's message.
class CommandTrap final : public ErrorTrap {
 public:
  void doing(std::string what, int status) {
    what_ = std::move(what);
    status_ = status;
  }
  void onError(int errorNumber) override;

  int error() const { return error_; }
  const std::string& what() const { return what_; }
  // "DOS error 68 (device unavailable)"
  std::string errorText() const;

 private:
  std::string what_;
  int status_ = 2;
  int error_ = 0;
};

// A DOS error number in words: "device unavailable", "file not found" ...
std::string dosErrorName(int errorNumber);

// A bar on standard error, "[#######.............]  140 of 1000", redrawn in place as the
// count grows and wiped at the end; nothing at all when shown is false.
class ProgressBar {
 public:
  ProgressBar(std::ostream& out, int total, bool shown);
  ~ProgressBar();
  void update(int done);
  void finish();

 private:
  std::ostream& out_;
  int total_;
  bool shown_;
  int drawn_ = -1;  // the last width drawn
};

// Command-line texts are UTF-8; the programs' texts are code page 437. A valid UTF-8 text
// whose characters all have a code page 437 code becomes those codes; anything else is kept
// byte for byte.
std::string cp437FromArgument(const std::string& text);
// A code page 437 text for a message: the glyphs as UTF-8, controls as "?".
std::string utf8FromCp437(const std::string& text);

}  // namespace platform

namespace platform {

// A command line the program cannot take: "prog: problem", the usage and where the help is,
// on standard error. Returns the exit status 2.
int usageError(const std::string& program, const std::string& problem, const std::string& usage,
               std::ostream& err);

// The first argument that is an option the program does not know ("-" or "--" first, not one
// of known); "" when there is none. "/M" is no such option.
std::string unknownOption(int argc, char** argv, const std::vector<std::string>& known);

// Why the program must not start its screen, as its exit status (2) after the usage on
// standard error: an option it does not know, or standard input or output not a terminal
// (printCommand names the way to print without one). Nothing when the screen may start.
std::optional<int> screenRefusal(const std::string& program, int argc, char** argv,
                                 const std::string& usage, const std::string& printCommand);

// "prog --printer [DEST]": the destination (DEST, else ZOR_PRINTER), its kind and whether it
// is ready, on standard output. 0 ready, 1 not ready, 2 a bad command line.
int printerCommand(const std::string& program, int argc, char** argv);

}  // namespace platform
