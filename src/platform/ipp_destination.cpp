// Reading an IPP destination's text.
#include "platform/ipp_destination.h"

#include <charconv>

#include "platform/text/ascii_case.h"

namespace platform {

namespace {

constexpr std::string_view kCups = "cups:";
constexpr std::string_view kIpp = "ipp://";
constexpr std::string_view kIpps = "ipps://";

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equalsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

// An empty name passes, which is how a bare "cups:" gets through as the default destination. Bytes
// from 0x80 up pass too, so a UTF-8 name is taken.
bool isQueueName(std::string_view name) {
  // CUPS takes any printable character but space, slash, # and the quote marks.
  for (const char c : name) {
    // Where char is signed, a byte such as 0xC3 is negative and would be refused as if it were
    // below the space.
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7f || c == '/' || c == '#' || c == '\'' || c == '"' || c == '\\') {
      return false;
    }
  }
  return true;
}

}  // namespace

bool isIppDestination(std::string_view destination) {
  return startsWith(destination, kCups) || startsWith(destination, kIpp) ||
         startsWith(destination, kIpps);
}

std::optional<IppAddress> parseIppDestination(const std::string& destination, std::string& why) {
  IppAddress a;
  const std::string_view d = destination;
  if (startsWith(d, kCups)) {
    a.cups = true;
    a.queue = std::string(d.substr(kCups.size()));
    if (!isQueueName(a.queue)) {
      why = "not a queue name: \"" + a.queue + "\"";
      return std::nullopt;
    }
    // "cups:office" gives "/printers/office"; host stays empty here, so callers must look at cups
    // before using it.
    a.resource = a.queue.empty() ? "/" : "/printers/" + a.queue;
    return a;
  }
  a.encrypted = startsWith(d, kIpps);
  if (!a.encrypted && !startsWith(d, kIpp)) {
    why = "not an ipp://, ipps:// or cups: destination";
    return std::nullopt;
  }
  std::string_view rest = d.substr(a.encrypted ? kIpps.size() : kIpp.size());
  const std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  a.resource = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);  // a user name is the printer's business, not ours
  }
  std::string_view portText;
  bool hasPort = false;
  if (!authority.empty() && authority.front() == '[') {  // [::1]:8631
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) {
      why = "no ] after the IPv6 address";
      return std::nullopt;
    }
    // For "[::1]:8631" close is 4, so the host is the three characters "::1" and ":8631" remains
    // for the port.
    a.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') {
        why = "text after the IPv6 address";
        return std::nullopt;
      }
      portText = after.substr(1);
      hasPort = true;
    }
  } else {
    // The first colon ends the host, so an IPv6 address needs its brackets: a bare "fe80::1"
    // becomes host "fe80" and is refused for the port ":1".
    const std::size_t colon = authority.find(':');
    a.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      hasPort = true;
    }
  }
  if (a.host.empty()) {
    why = "no host in the address";
    return std::nullopt;
  }
  if (hasPort) {
    int port = 0;
    const auto [end, err] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // A colon with nothing after it is an error, not the default 631. The end check refuses
    // "631x", and a number too large for int comes back in err.
    if (err != std::errc() || end != portText.data() + portText.size() || port < 1 ||
        port > 65535) {
      why = "not a port number: \"" + std::string(portText) + "\"";
      return std::nullopt;
    }
    a.port = port;
  }
  return a;
}

std::string ippDestinationMistake(const std::string& destination) {
  std::string why;
  // The prefix test comes first because the parser also fails, with a reason, on text of another
  // kind; that must give "" here.
  if (!isIppDestination(destination) || parseIppDestination(destination, why)) return "";
  return why;
}

}  // namespace platform
