// Where the password of a collection comes from, in this order: the environment
// (ZOR_CARDDAV_PASSWORD), the user's ~/.netrc (the entry of the URL's host and the user), or a
// question on the terminal (/dev/tty) with the echo off. Never from the command line; the
// password is never printed and never written anywhere.
#pragma once

#include <optional>
#include <string>

namespace carddav {

// The login and password a netrc text gives for host: the entry of that machine and login
// (any login when login is "", any entry without a login), else the default entry. Pure: a damaged
// text is read as far as it goes.
struct NetrcEntry {
  std::string login;
  std::string password;
};
std::optional<NetrcEntry> netrcEntry(const std::string& text, const std::string& host,
                                     const std::string& login);

// Asks on the terminal fd with the echo off and reads one line (at most a few thousand
// bytes); the terminal's modes come back on every path, a signal's too (the signal then
// goes on as it came). nullopt when fd is no terminal or the input ends before a line.
std::optional<std::string> askWithoutEcho(int fd, const std::string& question);

// The password for user at url's host: the environment, ~/.netrc, else the terminal. Throws
// std::runtime_error naming the three places when none gives one.
std::string passwordFor(const std::string& url, const std::string& user);

}  // namespace carddav
