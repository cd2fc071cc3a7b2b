// The printer status byte the programs read for LPT1 (the BIOS's bits), on its own so that
// the destinations that work it out (printer_port.h, ipp_reasons.h) share it.
#pragma once

#include <cstdint>

namespace platform {

// Status bits as the PC BIOS reports them.
namespace prnstat {
constexpr std::uint8_t kTimeout = 0x01;
constexpr std::uint8_t kIoError = 0x08;
constexpr std::uint8_t kSelected = 0x10;
constexpr std::uint8_t kOutOfPaper = 0x20;
constexpr std::uint8_t kAcknowledge = 0x40;
constexpr std::uint8_t kNotBusy = 0x80;

// A destination that takes bytes: a file or a pipe, always.
constexpr std::uint8_t kReady = kNotBusy | kSelected;
// A destination that cannot be opened: no "not busy", so the ready checks report it.
constexpr std::uint8_t kUnavailable = kTimeout | kIoError;
}  // namespace prnstat

}  // namespace platform
