// Starting the other program: the designer starts the list program ("tav") and the list
// program the designer ("teb"), in place of the running one (exec), with nothing passed.
//
// The other program is looked up in the directory of the running executable only, never in
// the current directory or on PATH: a folder of forms or lists that someone sent must not be
// able to plant a program that runs when the user presses the key. (The DOS programs looked
// for "TAV.Exe" / "TEB.Exe" in the current directory; this is the deliberately safer rule.)
#pragma once

#include <string>

namespace platform {

class Terminal;

// The directory holding the running executable (from /proc/self/exe), "" when unknown.
std::string ownDirectory();

// The path of an executable ordinary file named name in dir, or "" when there is none.
std::string siblingPathIn(const std::string& dir, const std::string& name);

// Whether the other program exists next to the running one.
bool siblingExists(const std::string& name);

// Gives the terminal back to the shell and runs the other program in place of this one. It
// returns only when that failed, with a DOS error number: 53 file not found when there is
// no such program (the terminal is then left as it was), else the error of the exec (the
// terminal has been restored; showing a message brings it back).
int startSibling(const std::string& name, Terminal& terminal);

}  // namespace platform
