// The IPP destinations ZOR_PRINTER and --to name, read into where the requests go:
//   ipp://HOST[:PORT]/PATH, ipps://...   a printer on the network (port 631 unless given);
//   cups:QUEUE                           a queue of this machine's CUPS (CUPS_SERVER, or the
//                                        system's socket);
//   cups:                                the default destination of this machine's CUPS.
// Pure: the text in, the parts (or why it names nothing) out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct IppAddress {
  bool cups = false;    // a queue of the machine's CUPS
  std::string queue;    // cups:QUEUE's queue; "" for the default destination
  bool encrypted = false;  // ipps://
  std::string host;     // ipp:// and ipps:// only
  int port = 631;
  std::string resource;  // "/ipp/print"
};

// Whether the destination is one of the IPP kinds (the prefix alone decides, any case).
bool isIppDestination(std::string_view destination);

// The parts, or nothing with why set ("no host in the address" ...).
std::optional<IppAddress> parseIppDestination(const std::string& destination, std::string& why);

// Why an IPP destination names no printer (a bad argument to the commands); "" when it
// names one, or is not an IPP destination at all.
std::string ippDestinationMistake(const std::string& destination);

}  // namespace platform
