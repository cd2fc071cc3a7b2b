// The collection's URL cut into origin and path, and the hrefs of the answers judged
// against it (see hrefs.h).
#include "tav/carddav/hrefs.h"

#include <cstddef>

#include "tav/carddav/ascii_text.h"

namespace carddav {

namespace {

// Brings URLs and hrefs to one comparable form: a lower-case origin with an explicit port, and an
// unescaped path. parseUrl checks and cuts a URL but leaves its path escaped; unescape decodes it,
// and escapePath goes the other way when a request URL is built. judgeHref uses the same steps on
// an href, so two spellings of one path compare equal. Bad input is reported through a reason
// string, not an exception.
int defaultPort(const std::string& scheme) { return scheme == "https" ? 443 : 80; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "host", "host:port", "[v6]" or "[v6]:port" into the origin; false when it is none of them.
bool readAuthority(const std::string& authority, Origin& origin, std::string& why) {
  std::string host = authority;
  std::string port;
  // An IPv6 address has colons of its own, so the port is looked for only after the bracket:
  // "[::1]:8080" has its ] at 4, the host is "[::1]" and the port starts at 6.
  if (!host.empty() && host[0] == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string::npos) {
      why = "an IPv6 address without its closing ]";
      return false;
    }
    if (close + 1 < host.size()) {
      if (host[close + 1] != ':') {
        why = "text after the IPv6 address";
        return false;
      }
      port = host.substr(close + 2);
    }
    host = host.substr(0, close + 1);
  } else if (const std::size_t colon = host.rfind(':'); colon != std::string::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  if (host.empty() || host.find_first_of(" \t\r\n/\\?#%") != std::string::npos) {
    why = host.empty() ? "no host" : "a host that is no host name";
    return false;
  }
  origin.host = lowerAscii(host);
  origin.port = defaultPort(origin.scheme);
  if (!port.empty()) {
    // At most five digits, so stoi sees no more than 99999 and cannot overflow; the range test
    // below does the rest.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) {
      why = "a port that is no number";
      return false;
    }
    origin.port = std::stoi(port);
    if (origin.port < 1 || origin.port > 65535) {
      why = "a port out of range";
      return false;
    }
  }
  return true;
}

// Compares whole segments, so "..a" is allowed. The loop also takes the segment after the last
// slash: "/a/.." is read as "", "a", "..". It expects an unescaped path, so that "%2e%2e" is seen
// as "..".
bool hasDotSegment(const std::string& path) {
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(at, end - at);
    if (segment == "." || segment == "..") return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

std::string Origin::text() const {
  std::string out = scheme + "://" + host;
  // A default port is left out. The text has no slash at the end, because the paths appended to it
  // begin with one.
  if (port != defaultPort(scheme)) out += ":" + std::to_string(port);
  return out;
}

std::optional<ParsedUrl> parseUrl(const std::string& url, std::string& why) {
  const std::size_t sep = url.find("://");
  if (sep == std::string::npos) {
    why = "not a URL (no scheme://)";
    return std::nullopt;
  }
  ParsedUrl parsed;
  parsed.origin.scheme = lowerAscii(url.substr(0, sep));
  if (parsed.origin.scheme != "http" && parsed.origin.scheme != "https") {
    why = "a scheme other than http or https";
    return std::nullopt;
  }
  const std::size_t start = sep + 3;
  std::size_t slash = url.find('/', start);
  if (slash == std::string::npos) slash = url.size();
  const std::string authority = url.substr(start, slash - start);
  // Tested before the authority is split: "u:p@h" would otherwise be cut at its colon and reported
  // as a bad port.
  if (authority.find('@') != std::string::npos) {
    why = "a user in the URL (name it with --user; the password never goes on the command line)";
    return std::nullopt;
  }
  if (!readAuthority(authority, parsed.origin, why)) return std::nullopt;
  parsed.path = slash < url.size() ? url.substr(slash) : "/";
  if (parsed.path.find_first_of("?#") != std::string::npos) {
    why = "a query or fragment in the URL";
    return std::nullopt;
  }
  if (parsed.path.find_first_of(" \t\r\n") != std::string::npos) {
    why = "white space in the URL";
    return std::nullopt;
  }
  return parsed;
}

// Gives nullopt for a broken escape and for a NUL byte, whether raw or written as %00. Decoding is
// done once: "%2541" becomes "%41", not "A".
std::optional<std::string> unescape(const std::string& escaped) {
  std::string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    char c = escaped[i];
    if (c == '%') {
      // Both digits must be there: in "%4" i is 0 and the size 2, so it is refused, while "%41"
      // passes.
      if (i + 2 >= escaped.size()) return std::nullopt;
      const int hi = hexDigit(escaped[i + 1]);
      const int lo = hexDigit(escaped[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    if (c == '\0') return std::nullopt;
    out += c;
  }
  return out;
}

// Takes an unescaped path, so a percent sign is itself escaped: "a%b" becomes "a%25b", which
// unescape turns back into "a%b".
std::string escapePath(const std::string& path) {
  // RFC 3986's pchar without the percent sign: unreserved, sub-delims, ':' and '@', and '/'.
  static const std::string kKept = "-._~!$&'()*+,;=:@/";
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (const char c : path) {
    // A plain char may be negative above 127, and the shift below would then give a negative index
    // into kHex.
    const auto u = static_cast<unsigned char>(c);
    const bool alnum = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
    if (alnum || kKept.find(c) != std::string::npos) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// collectionPath must be unescaped and end in a slash, as openAddressBook makes it. A refusal
// returns with only why filled in.
HrefVerdict judgeHref(const std::string& href, const Origin& origin,
                      const std::string& collectionPath) {
  HrefVerdict verdict;
  std::string escaped = href;
  if (href.find("://") != std::string::npos) {
    std::string why;
    const auto parsed = parseUrl(href, why);
    if (!parsed) {
      verdict.why = "href \"" + href + "\" is " + why;
      return verdict;
    }
    if (!(parsed->origin == origin)) {
      verdict.why = "href \"" + href + "\" is of another origin than " + origin.text();
      return verdict;
    }
    escaped = parsed->path;
  }
  if (escaped.empty() || escaped[0] != '/') {
    verdict.why = "href \"" + href + "\" is not a path";
    return verdict;
  }
  const auto path = unescape(escaped);
  if (!path) {
    verdict.why = "href \"" + href + "\" is not escaped properly";
    return verdict;
  }
  // The collection may be named without its final slash: "/dav/book" counts as "/dav/book/".
  const std::string bare = collectionPath.substr(0, collectionPath.size() - 1);
  if (*path == collectionPath || *path == bare) {
    verdict.kind = HrefVerdict::Collection;
    verdict.path = collectionPath;
    return verdict;
  }
  // The slash ending collectionPath keeps "/dav/bookshop/a.vcf" out of "/dav/book/". The prefix
  // alone would let "/dav/book/../x" in, hence the dot segment test.
  if (path->compare(0, collectionPath.size(), collectionPath) != 0 || hasDotSegment(*path)) {
    verdict.why = "href \"" + href + "\" is outside the collection " + collectionPath;
    return verdict;
  }
  verdict.kind = HrefVerdict::Member;
  // The unescaped path is handed back, so fetch can spot duplicates by it and put can escape it
  // afresh.
  verdict.path = *path;
  return verdict;
}

}  // namespace carddav
