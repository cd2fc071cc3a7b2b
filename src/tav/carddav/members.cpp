// The members of a multistatus judged and read (see members.h).
#include "tav/carddav/members.h"

#include <set>

namespace carddav {

namespace {

bool isSuccess(int status) { return status >= 200 && status < 300; }

// The first successful propstat's etag, and whether any says the member is a collection.
struct Props {
  bool ok = false;
  std::string etag;
  bool collection = false;
  bool hasToken = false;
  std::string token;
  const PropStat* data = nullptr;
};

Props propsOf(const DavResponse& r) {
  Props p;
  for (const PropStat& ps : r.propstats) {
    if (!isSuccess(ps.status)) continue;
    p.ok = true;
    if (ps.hasEtag && p.etag.empty()) p.etag = ps.etag;
    if (ps.isCollection) p.collection = true;
    if (ps.hasSyncToken && !p.hasToken) {
      p.hasToken = true;
      p.token = ps.syncToken;
    }
    if (ps.hasAddressData && p.data == nullptr) p.data = &ps;
  }
  return p;
}

// Calls each(verdict, response, props) for every href of the answer, in order, until one is
// refused or each says why it stops: that reason, or "" when all went through.
template <class Each>
std::string forEachHref(const Multistatus& answer, const Scope& scope, Each each) {
  for (const DavResponse& r : answer.responses) {
    const Props props = propsOf(r);
    for (const std::string& href : r.hrefs) {
      const HrefVerdict verdict = judgeHref(href, scope.origin, scope.collectionPath);
      if (verdict.kind == HrefVerdict::Refused) return verdict.why;
      std::string stop = each(verdict, r, props);
      if (!stop.empty()) return stop;
    }
  }
  return "";
}

}  // namespace

MemberPage readMembers(const Multistatus& answer, const Scope& scope, bool removals) {
  MemberPage page;
  page.hasToken = answer.hasSyncToken;
  page.token = answer.syncToken;
  page.error = forEachHref(
      answer, scope, [&](const HrefVerdict& verdict, const DavResponse& r, const Props& props) {
        if (verdict.kind == HrefVerdict::Collection) {
          // The collection among its members (as some servers list it): not a card, but its
          // 507 says the answer was cut short, and a listing's token is its property.
          if (r.status == 507) page.truncated = true;
          if (props.hasToken && !page.hasToken) {
            page.hasToken = true;
            page.token = props.token;
          }
        } else if (r.status == 404) {
          if (removals) page.removed.push_back(verdict.path);
        } else if (!props.collection && verdict.path.back() != '/') {
          // Only a 404 marks a removal: any other word on a member is a change, and the card
          // itself, fetched next, says what it is.
          page.changed.push_back({verdict.path, props.etag});
        }
        return std::string();
      });
  return page;
}

void ChangeFold::add(const MemberPage& page) {
  auto note = [this](const std::string& href, bool removed, const std::string& etag) {
    if (!state_.count(href)) order_.push_back(href);
    state_[href] = {removed, etag};
  };
  for (const CardRef& c : page.changed) note(c.href, false, c.etag);
  for (const std::string& href : page.removed) note(href, true, "");
}

Changes ChangeFold::result() const {
  Changes out;
  for (const std::string& href : order_) {
    const auto& [removed, etag] = state_.at(href);
    if (removed) {
      out.removed.push_back(href);
    } else {
      out.changed.push_back({href, etag});
    }
  }
  return out;
}

CardPage readCards(const Multistatus& answer, const Scope& scope,
                   const std::vector<std::string>& asked, std::size_t maxCardBytes) {
  CardPage page;
  const std::set<std::string> wanted(asked.begin(), asked.end());
  page.error = forEachHref(
      answer, scope, [&](const HrefVerdict& verdict, const DavResponse& r, const Props& props) {
        if (verdict.kind == HrefVerdict::Collection || !wanted.count(verdict.path))
          return std::string();
        if (!props.ok) {
          const bool gone = r.status == 404 || (r.status == 0 && !r.propstats.empty() &&
                                                r.propstats.front().status == 404);
          if (gone) return std::string();  // removed since it was listed
          return "the server answered " + std::to_string(r.status) + " for " + verdict.path;
        }
        if (props.data == nullptr) return "no address data for " + verdict.path;
        if (props.data->addressData.size() > maxCardBytes) {
          return "the card " + verdict.path + " is larger than " + std::to_string(maxCardBytes) +
                 " bytes";
        }
        page.cards.push_back({verdict.path, props.etag, props.data->addressData});
        return std::string();
      });
  return page;
}

}  // namespace carddav
