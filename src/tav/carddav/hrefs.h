// Where a request may go and what an href of an answer names: the collection's URL cut into
// its origin and path, hrefs unescaped as they are read and escaped as they are sent, and the
// check that an href of an answer lies inside the collection. Pure: strings in, strings out.
#pragma once

#include <optional>
#include <string>

namespace carddav {

// scheme://host[:port] and the path after it. The scheme and host are lower case and the
// port spelt out ("http", "example.org", 80), so that two spellings of one origin compare equal.
struct Origin {
  std::string scheme;
  std::string host;  // an IPv6 literal keeps its brackets: "[::1]"
  int port = 0;

  bool operator==(const Origin&) const = default;
  // "https://example.org" or "http://127.0.0.1:5232": the default port left out.
  std::string text() const;
};

struct ParsedUrl {
  Origin origin;
  std::string path;  // as written, still escaped, never empty ("/" at least)
};

// An http or https URL without user, query or fragment; nullopt and the reason otherwise.
std::optional<ParsedUrl> parseUrl(const std::string& url, std::string& why);

// %XX decoded; nullopt for a % not followed by two hex digits, or a decoded NUL.
std::optional<std::string> unescape(const std::string& escaped);
// Every byte that may not stand in a path segment as it is (space, %, ?, #, controls,
// non-ASCII, quotes and the like) as %XX; '/' and the path's other characters kept.
std::string escapePath(const std::string& path);

// What an href of an answer names, decided against the collection.
struct HrefVerdict {
  enum Kind { Member, Collection, Refused } kind = Refused;
  std::string path;  // unescaped, for Member and Collection
  std::string why;   // for Refused
};

// collectionPath unescaped and ending in '/'. An href is a path or a full URL of origin's; a
// member lies below the collection without "." or ".." segments; the collection itself is
// recognised with or without its final '/'.
HrefVerdict judgeHref(const std::string& href, const Origin& origin,
                      const std::string& collectionPath);

}  // namespace carddav
