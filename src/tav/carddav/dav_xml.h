// The XML of the DAV conversation: the request bodies (PROPFIND, sync-collection,
// addressbook-multiget) and the reading of the answers (a multistatus, or an error naming a
// precondition), namespace-aware so that any prefix a server picks reads the same. Pure:
// bytes in, values out; a document with a DTD, or one that is not well formed, is no answer.
// The reading opens libxml2 the first time (DavError when it cannot be loaded).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace carddav {

// One propstat of a response: its status and the properties we ask for.
struct PropStat {
  int status = 0;  // 0 when the status line is missing or unreadable
  bool hasEtag = false;
  std::string etag;
  bool isCollection = false;
  bool isAddressBook = false;
  bool hasAddressData = false;
  std::string addressData;
  bool hasSyncToken = false;
  std::string syncToken;
  // Set when DAV:supported-report-set was answered: whether it names sync-collection.
  bool hasReportSet = false;
  bool supportsSync = false;
};

struct DavResponse {
  std::vector<std::string> hrefs;  // as written, still escaped
  int status = 0;                  // the response's own status, 0 when it has none
  std::vector<PropStat> propstats;
};

struct Multistatus {
  std::vector<DavResponse> responses;
  bool hasSyncToken = false;
  std::string syncToken;  // the multistatus's own DAV:sync-token (a sync-collection answer)
};

// What a body is: a multistatus, an error document (its preconditions' local names), or
// neither (the reason in why).
struct DavAnswer {
  std::optional<Multistatus> multistatus;
  std::vector<std::string> preconditions;  // "valid-sync-token", ...
  bool isError = false;
};

// nullopt and the reason ("malformed XML: ..." or "the document is a <html>") otherwise.
std::optional<DavAnswer> readDavAnswer(const std::string& bytes, std::string& why);

// "HTTP/1.1 404 Not Found" → 404; 0 for anything else.
int statusOfLine(const std::string& line);

// The request bodies.
std::string propfindBody(bool forOpening);  // opening: resourcetype, report set, sync-token
std::string syncCollectionBody(const std::string& token);
std::string multigetBody(const std::vector<std::string>& escapedHrefs);

// &, <, > and quotes as entities.
std::string xmlEscape(const std::string& text);

}  // namespace carddav
