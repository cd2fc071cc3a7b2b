// The PCL pieces that both the job framing and the line renderer send. All PCL units are dots
// of 1/300 inch; every command is sent preceded by one ESC.
#pragma once

namespace prtline {

// Printer reset (ESC E, written with an octal escape: "\x1bE" would read as one hex escape).
inline constexpr const char* kReset = "\033E";
// Roman-8 symbol set; fixed-pitch Courier, 10 characters per inch, 12 point, upright, medium.
// In this font a blank is one 30-dot cell, the unit the renderer draws in.
inline constexpr const char* kBaseFont = "\x1b(8U\x1b(s0p10h12v0s0b3T";
// Push and pop the cursor position on the printer's own stack.
inline constexpr const char* kPushPosition = "\x1b&f0S";
inline constexpr const char* kPopPosition = "\x1b&f1S";
inline constexpr const char* kLineEnd = "\r\n";

}  // namespace prtline
