// Gives the terminal back on every way out: signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT end the
// program at its next wait; a crash signal restores the tty at once and dies) and
// std::terminate. An end signal gives the program a deadline of 0.75 s to unwind: when it has
// not ended by then (a wait it never comes back from), the program's last-words file
// (platform/ending.h) is written, the tty restored and the program dies of the signal. A
// repeated end signal changes nothing: a closed terminal's hang-up comes twice (from the
// terminal program and from the kernel) and must not cut the unwinding short. The restore in
// a signal handler uses only async-signal-safe calls: the saved termios and a prepared byte
// string.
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
// The terminal went away: the program has a second to end by itself (as after an end
// signal), then it ends with status 1.
void armEndDeadline();

}  // namespace platform
