// How the program is asked to end, and what it leaves behind if it cannot end well.
//
// A signal that asks the program to end (SIGHUP, SIGTERM, SIGINT, SIGQUIT) is only noted here;
// the program sees it at its next wait and unwinds as usual, so it can save what must be kept.
// Code that blocks outside those waits (a write to a printer command that does not read, a
// wait for a command to end) checks endSignal() when its call is interrupted and gives up.
//
// The last-words file: a program that holds unsaved work keeps it here as the bytes of a file
// and the host path they belong in, brought up to date as the work changes. When the program
// dies where it cannot unwind (a crash signal, std::terminate, an end signal that the program
// did not act on within a second) writeLastWords() puts the bytes there with plain open and
// write calls, which are safe in a signal handler. Two slots are kept so that a crash during
// an update finds the previous bytes whole.
#pragma once

#include <string>

namespace platform {

// Async-signal-safe: notes an end signal (the first one counts).
void noteEndSignal(int sig);
// The signal that asked the program to end, 0 when none did.
int endSignal();
// Forgets the end signal and the lost terminal (for tests).
void clearEndSignal();
// The terminal went away (end of input, or an error reading it): nothing more can be asked.
void noteTerminalLost();
bool terminalLost();

// The file to write if the program dies; an empty path forgets it.
void setLastWords(const std::string& hostPath, std::string bytes);
void clearLastWords();
// Async-signal-safe: writes the last-words file, once. True when there was one and it was
// written whole.
bool writeLastWords();

}  // namespace platform
