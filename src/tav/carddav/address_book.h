// An address-book collection on a CardDAV server, as the sync sees it: which cards changed
// since a sync token, the cards themselves, and the writes that put a card or remove one,
// each guarded by its etag. Everything HTTP, TLS and XML stays behind this header.
//
// Hrefs here are paths, unescaped ("/test/book/Müller.vcf"): the server's answers are
// unescaped as they are read (a full URL of the collection's origin is cut to its path; one
// of any other origin is refused) and hrefs are escaped again as they are sent. Nothing is
// ever asked outside the collection's origin, and a redirect is not followed.
//
// A failure of the server or the network throws DavError naming the URL and the reason (the
// HTTP status, or the transfer error); no call leaves half an answer behind.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace carddav {

// Where the collection is and who asks. The password is held only in memory.
struct Connection {
  std::string url;       // the collection, "https://host/dav/user/book/"
  std::string user;      // "" for none
  std::string password;  // never logged, printed or written
  std::string caFile;    // "" for the system's certificate authorities
};

class DavError : public std::runtime_error {
 public:
  // status: the HTTP status, or 0 for a transfer error (refused, reset, TLS, time-out).
  DavError(int status, const std::string& what) : std::runtime_error(what), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// A member of the collection: its href and its etag (quotes kept, as the server gave it).
struct CardRef {
  std::string href;
  std::string etag;
};

struct Card {
  std::string href;
  std::string etag;
  std::string text;  // the vCard as the server holds it (UTF-8)
};

// What changed since a token. After a full listing (no token, a refused token, a server
// without sync-collection) `full` is set and `changed` holds every member: a card not in
// it is gone. Otherwise `changed` holds the new and changed members and `removed` the
// hrefs the server answered 404 for.
struct Changes {
  std::vector<CardRef> changed;
  std::vector<std::string> removed;
  std::string token;  // the token to ask from next time ("" when the server gives none)
  bool full = false;
};

// A card to put: with ifMatch "" it is a new card (If-None-Match: *), else its etag.
struct Upload {
  std::string href;
  std::string text;
  std::string ifMatch;
};

enum class WriteOutcome {
  Done,                // stored (etag set when the server sent one) or removed
  PreconditionFailed,  // 412: the card changed on the server, or a new one already exists
  Gone,                // 404 on a delete or an If-Match put: the card is not there
};

struct WriteResult {
  WriteOutcome outcome = WriteOutcome::Done;
  std::string etag;  // the card's new etag after a put, "" when the server gave none
};

// A card to remove, guarded by its etag.
struct Removal {
  std::string href;
  std::string ifMatch;
};

class AddressBook {
 public:
  virtual ~AddressBook() = default;

  // The collection's path ("/test/book/"), unescaped.
  virtual const std::string& path() const = 0;
  // The changes since token ("" for a full listing). A truncated answer (507) is followed by
  // asking again from the token that came with it until the answer is whole.
  virtual Changes changesSince(const std::string& token) = 0;
  // The cards of these hrefs (addressbook-multiget, in batches); an href the server no
  // longer has is left out. Cards larger than the limit are refused with DavError.
  virtual std::vector<Card> fetch(const std::vector<std::string>& hrefs) = 0;
  // The writes, at most four in flight; one result each, in the order given. A status
  // other than those of WriteOutcome throws.
  virtual std::vector<WriteResult> put(const std::vector<Upload>& uploads) = 0;
  virtual std::vector<WriteResult> remove(const std::vector<Removal>& removals) = 0;
};

// Opens the collection (checks that it answers as an address book): DavError otherwise.
std::unique_ptr<AddressBook> openAddressBook(const Connection& connection);

// The largest card fetch() accepts.
constexpr std::size_t kMaxCardBytes = 8 << 20;

}  // namespace carddav
