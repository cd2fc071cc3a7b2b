// Gives the terminal back on every way out: signals (SIGINT, SIGTERM, SIGHUP end the program
// at its next wait; a second one, or a crash signal, restores the tty at once and dies) and
// std::terminate. The restore in a signal handler uses only async-signal-safe calls: the saved
// termios and a prepared byte string.
#pragma once

#include <string>
#include <termios.h>

namespace platform {

// Remembers how to put the tty back. restoreBytes leave the alternate screen, show the
// cursor and reset attributes.
void armTerminalGuard(int ttyFd, const termios& original, std::string restoreBytes,
                      bool installHandlers);
void disarmTerminalGuard();
// The signal that asked the program to end (0 = none yet).
int pendingEndSignal();
// A window size change happened since the last call.
bool takeResizeFlag();

}  // namespace platform
