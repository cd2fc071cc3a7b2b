// The programs' common start: information options, the terminal, the machine, the way out.
#include "platform/curses/run_program.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/command_line.h"
#include "platform/curses/curses_terminal.h"
#include "platform/curses/key_viewer.h"
#include "platform/curses/terminal_guard.h"
#include "platform/ending.h"
#include "platform/held_temporaries.h"
#include "platform/ipp_job_lines.h"
#include "platform/machine.h"
#include <zor_version.h>  // made in the build tree (cmake/version.cmake)

namespace platform {

namespace {

// The usage text's list of settings, the same for both programs.
const char* settingsHelp() {
  return "Settings (environment, all optional):\n"
         "  ZOR_PRINTER    where printing goes: a file (appended), a device such as\n"
         "                 /dev/usb/lp0, or |command, e.g. \"|lp -o raw\" (default: LPT1.PRN)\n"
         "                 or ipp://HOST[:PORT]/PATH, ipps://..., cups:QUEUE, cups: (an IPP\n"
         "                 printer or a CUPS queue: one job a print run)\n"
         "  ZOR_IPP_FORMAT pdf or pcl: what an IPP printer is sent (default: PCL for a\n"
         "                 LaserJet run when the printer takes it, else PDF)\n"
         "  ZOR_DRIVE_<L>  host directory for DOS drive L (C is / unless set)\n"
         "  ZOR_VIDTYPE    display kind 1-7 reported to the program (default 7, or 6\n"
         "                 on a terminal without colours)\n"
         "  ZOR_SOUND      off: no tones or beeps\n"
         "  ZOR_GLYPHS     ascii: plain characters for terminals without the PC glyphs\n"
         "                 (default: ascii only when the locale is not UTF-8)\n"
         "  ZOR_GRAPHICS   sixel, braille or blocks: how the preview's graphics screen\n"
         "                 is shown (default: sixel when the terminal has it, else braille)\n"
         "                 (an unknown value of ZOR_GLYPHS or ZOR_GRAPHICS gives the default)\n"
         "  ZOR_PREVIEW_PNG\n"
         "                 a file each preview is also written to, as a PNG picture\n"
         "  ZOR_MOUSE      off: no mouse, the terminal's own selection as usual\n"
         "  NO_COLOR       monochrome rendering\n"
         "  ESCDELAY       milliseconds that tell the Esc key from an Alt prefix (25)\n";
}

}  // namespace

// The screen's exit statuses, the same for both programs.
constexpr const char* kScreenStatuses =
    "Exit statuses:\n"
    "  the screen  0 after Quit; 1 ended by an error or because its terminal went away;\n"
    "              2 an unknown option, or standard input or output not a terminal (the\n"
    "              screen needs one), or a terminal that cannot be used; 3 an internal\n"
    "              error no trap took; 128 + the signal when ended by SIGHUP, SIGTERM, SIGINT\n";

bool answerInfoOptions(const ProgramInfo& info, int argc, char** argv, int& status) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s %s\n", info.name.c_str(), kVersionText);
      status = 0;
      return true;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s - %s\n\nUsage: %s %s\n       %s --keys      show what the terminal sends, "
                  "as DOS key codes\n       %s --help | --version\n\n%s%s\n\n%s",
                  info.name.c_str(), info.title.c_str(), info.name.c_str(), info.usage.c_str(),
                  info.name.c_str(), info.name.c_str(), kScreenStatuses,
                  info.commandStatuses.c_str(), settingsHelp());
      status = 0;
      return true;
    }
    if (std::strcmp(argv[i], "--keys") == 0) {
      if (!screenCanStart()) {
        std::fprintf(stderr, "%s: --keys needs a terminal on standard input and output\n",
                     info.name.c_str());
        status = 2;
        return true;
      }
      status = runOnTerminal([](Machine& m, CursesTerminal& t) {
        runKeyViewer(m, t, "Key viewer");
        return 0;
      });
      return true;
    }
  }
  return false;
}

int runOnTerminal(const std::function<int(Machine&, CursesTerminal&)>& body) {
  std::unique_ptr<CursesTerminal> terminal;
  try {
    terminal = std::make_unique<CursesTerminal>(CursesTerminal::optionsFromEnvironment());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot use this terminal: %s\n", e.what());
    return 2;
  }
  MachineSettings settings = MachineSettings::fromEnvironment();
  settings.terminalHasColour = terminal->hasColour();
  int status = 0;
  std::string message;
  {
    Machine machine(*terminal, settings);
    installMachine(&machine);
    // A print command's waits give up when the program is told to end or loses its terminal.
    machine.printer().setEndCheck([] { return pendingEndSignal() != 0 ? pendingEndSignal()
                                              : terminalLost()        ? SIGHUP
                                                                      : 0; });
    // An IPP job's state on the bottom line while the run waits for it; Esc cancels it.
    machine.printer().setJobWatch(screenJobWatch(machine));
    try {
      status = body(machine, *terminal);
    } catch (const ProgramEnd& end) {
      status = end.status;
      if (const int err = machine.traps().lastUntrappedError()) {
        message = "Error " + std::to_string(err);
      }
    } catch (const std::exception& e) {
      message = std::string("internal error: ") + e.what();
      status = 3;
    }
    terminal->restore();
    installMachine(nullptr);
  }
  terminal.reset();
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  leaveAfterLostTerminal(status);
  return status;
}

void leaveAfterLostTerminal(int status) {
  const int sig = pendingEndSignal();
  if (sig == 0 && !terminalLost()) return;
  // Everything the program keeps is written and the terminal given back. What would still
  // run at exit has nothing to do for a program whose terminal is gone, and some of it (the
  // leak checker of a test build stops the process with ptrace) never finishes when the
  // hang-up's SIGCONT arrives meanwhile. So the program leaves here: by its signal, as Unix
  // programs do, so that the shell sees 128 + the signal, or with its status.
  clearLastWords();
  removeHeldTemporaries();
  std::fflush(nullptr);
  if (sig == SIGHUP || sig == SIGTERM || sig == SIGINT) {
    signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
  }
  _exit(status);
}

}  // namespace platform
