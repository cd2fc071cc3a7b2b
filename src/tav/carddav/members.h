// What a multistatus says about the collection's members: the sync answer's changes and
// removals, a listing's etags, a multiget's cards, each href judged against the collection
// (its own entry skipped, one outside refused). Pure: a read multistatus in, values out; a
// refused answer comes back as the reason, never half read.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "tav/carddav/address_book.h"
#include "tav/carddav/dav_xml.h"
#include "tav/carddav/hrefs.h"

namespace carddav {

struct Scope {
  Origin origin;
  std::string collectionPath;  // unescaped, ending in '/'
};

// One page of a sync answer or a listing.
struct MemberPage {
  std::vector<CardRef> changed;
  std::vector<std::string> removed;  // a 404 in a sync answer
  bool truncated = false;            // the collection answered 507 (RFC 6578 section 3.6)
  std::string token;                 // the multistatus's sync-token, or the collection's
  bool hasToken = false;
  std::string error;  // "" when the page was read
};

// removals: whether a 404 marks a removal (a sync answer) or is passed over (a listing).
MemberPage readMembers(const Multistatus& answer, const Scope& scope, bool removals);

// The pages of one sync folded into one answer: a later word on an href wins.
class ChangeFold {
 public:
  void add(const MemberPage& page);
  Changes result() const;

 private:
  std::vector<std::string> order_;
  std::map<std::string, std::pair<bool, std::string>> state_;  // href → removed, etag
};

struct CardPage {
  std::vector<Card> cards;
  std::string error;
};

// The cards of a multiget answer whose hrefs were asked for; a 404 is left out, a card over
// maxCardBytes refused.
CardPage readCards(const Multistatus& answer, const Scope& scope,
                   const std::vector<std::string>& asked, std::size_t maxCardBytes);

}  // namespace carddav
