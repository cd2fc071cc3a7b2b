// What the designer's F7 window shows: one line per entry of ZRK.CFG as the file is now, next
// to the key that places the entry's marker. The window, the texts' places and the key wait
// are the designer's; these are its lines and texts.
//
// Entry i (1-20) is shown at row i + 3, column 2 of the window, 78 characters:
//   "Alt - i (m) " description (34) "  " code (30)       i 1-9, m the marker 146 + i
//   "Alt - 0 (m) " ...                                    i 10
//   "Alt -Fd (m) " ...                                    i 11-19, d = i - 10
//   "Alt-F10 (m) " ...                                    i 20
// The description and the code are left-aligned, padded with blanks or cut.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace prtline {

inline constexpr const char* kCodeListTitle =
    "ZRK.Cfg's Printer Control Codes.  Press a key . . .";
// At row 25, column 2, above the list.
inline constexpr const char* kCodeListHeading =
    "[We print:  Description (34 characters)   Printer Code (30 characters) ]";
// At row 13, column 10, with a beep, when the file is missing.
inline constexpr const char* kCodeListNotFound =
    "ZRK.Cfg not found on this drive/directory.  Press a key. . .";

// The line of entry i (1-20).
std::string codeListLine(int i, const std::string& description, const std::string& code);

// The lines of the file dosName, read now; nothing when the file does not exist.
std::optional<std::vector<std::string>> codeListLines(const std::string& dosName);

}  // namespace prtline
