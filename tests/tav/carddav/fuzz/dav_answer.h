// A server's answer read as the address book reads it: the XML, then its members judged
// against the collection /book/ of http://127.0.0.1:5232 as a sync answer, as a listing and
// as a multiget's cards. The rules: nothing the reading hands on lies outside the collection
// or is the collection itself, and no card is over the limit. True when every rule held; the
// sanitizers watch for the rest. Shared by the deterministic fuzz test and the libFuzzer entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tav/carddav/dav_xml.h"
#include "tav/carddav/members.h"

namespace carddav::fuzz {

inline bool insideTheBook(const std::string& path) {
  if (path.rfind("/book/", 0) != 0 || path == "/book/") return false;
  for (const char* dots : {"/../", "/./"}) {
    if (path.find(dots) != std::string::npos) return false;
  }
  return path.size() < 3 || path.compare(path.size() - 3, 3, "/..") != 0;
}

inline bool exerciseDavAnswer(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kLimit = 256;
  std::string why;
  const auto answer = readDavAnswer(std::string(reinterpret_cast<const char*>(data), size), why);
  if (!answer) return !why.empty();
  if (!answer->multistatus) return true;
  Scope scope;
  scope.origin = {"http", "127.0.0.1", 5232};
  scope.collectionPath = "/book/";
  std::vector<std::string> asked;
  for (const bool removals : {true, false}) {
    const MemberPage page = readMembers(*answer->multistatus, scope, removals);
    for (const CardRef& ref : page.changed) {
      if (!insideTheBook(ref.href)) return false;
      asked.push_back(ref.href);
    }
    for (const std::string& href : page.removed) {
      if (!removals || !insideTheBook(href)) return false;
    }
  }
  const CardPage cards = readCards(*answer->multistatus, scope, asked, kLimit);
  for (const Card& card : cards.cards) {
    if (!insideTheBook(card.href) || card.text.size() > kLimit) return false;
  }
  return true;
}

}  // namespace carddav::fuzz
