// Reading the servers' XML answers through libxml2 and writing our request bodies (see
// dav_xml.h). The answers are walked along the fixed shape of a multistatus only, so a deep or
// odd document costs nothing beyond libxml2's own limits. libxml2 is called through the
// functions bound at the first answer (xml_library.h), never linked.
#include "tav/carddav/dav_xml.h"

#include <climits>
#include <cstring>
#include <memory>

#include "tav/carddav/ascii_text.h"
#include "tav/carddav/xml_library.h"

namespace carddav {

namespace {

// Turns the bytes of an answer into plain structs and builds the XML of the requests.
// readDavAnswer parses the bytes into a tree, refuses what it will not read, and chooses by the
// root element; for a multistatus, readMultistatus goes through the responses and hands each
// propstat to readPropStat. Texts are copied out of the tree on the way, so the result holds no
// pointer into it and the tree can be freed on return. The bodies are joined from fixed strings,
// and values from outside pass through xmlEscape first.
constexpr const char* kDav = "DAV:";
constexpr const char* kCardDav = "urn:ietf:params:xml:ns:carddav";

// Matches on the namespace's URI, not the prefix. An element without a namespace never matches,
// and the null tests must come first because strcmp cannot take a null pointer.
bool isElement(const xmlNode* node, const char* ns, const char* name) {
  return node->type == XML_ELEMENT_NODE && node->ns != nullptr && node->ns->href != nullptr &&
         std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0 &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The element children of node in namespace ns named name.
std::vector<const xmlNode*> children(const xmlNode* node, const char* ns, const char* name) {
  std::vector<const xmlNode*> out;
  for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
    if (isElement(c, ns, name)) out.push_back(c);
  }
  return out;
}

// Looks one level down and returns the first match, so a repeated element after it is ignored.
const xmlNode* child(const xmlNode* node, const char* ns, const char* name) {
  for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
    if (isElement(c, ns, name)) return c;
  }
  return nullptr;
}

// The text of a node (its text and CDATA below it), as libxml2 gives it in UTF-8.
std::string textOf(const xmlNode* node) {
  const XmlLibrary& xml = xmlLibrary();
  // libxml2 allocates this string and the caller owns it: it is copied into out before being given
  // back through the library's own free.
  xmlChar* content = xml.nodeGetContent(node);
  if (content == nullptr) return "";
  std::string out(reinterpret_cast<const char*>(content));
  xml.free(content);
  return out;
}

// A missing status element and an unreadable line both give 0, so callers cannot tell the two
// apart.
int statusIn(const xmlNode* node) {
  const xmlNode* status = child(node, kDav, "status");
  return status == nullptr ? 0 : statusOfLine(trimmed(textOf(status)));
}

// All prop elements of one propstat fill the same PropStat, a later value replacing an earlier
// one. The has flags keep an empty property apart from an absent one: an empty getetag gives
// hasEtag true with etag "".
PropStat readPropStat(const xmlNode* propstat) {
  PropStat out;
  out.status = statusIn(propstat);
  for (const xmlNode* prop : children(propstat, kDav, "prop")) {
    if (const xmlNode* etag = child(prop, kDav, "getetag")) {
      out.hasEtag = true;
      out.etag = trimmed(textOf(etag));
    }
    if (const xmlNode* type = child(prop, kDav, "resourcetype")) {
      out.isCollection = child(type, kDav, "collection") != nullptr;
      out.isAddressBook = child(type, kCardDav, "addressbook") != nullptr;
    }
    if (const xmlNode* data = child(prop, kCardDav, "address-data")) {
      out.hasAddressData = true;
      // Not trimmed, unlike the etag and the tokens: white space here is part of the card, line
      // ends included.
      out.addressData = textOf(data);
    }
    if (const xmlNode* token = child(prop, kDav, "sync-token")) {
      out.hasSyncToken = true;
      out.syncToken = trimmed(textOf(token));
    }
    if (const xmlNode* reports = child(prop, kDav, "supported-report-set")) {
      // Set even when no report matches below. open() turns syncing off only for a set that lacks
      // sync-collection; a server that sends no set at all is still tried.
      out.hasReportSet = true;
      // RFC 3253 wraps each report in DAV:report; some servers leave the wrapper out.
      for (const xmlNode* supported : children(reports, kDav, "supported-report")) {
        if (child(supported, kDav, "sync-collection") != nullptr) out.supportsSync = true;
        for (const xmlNode* report : children(supported, kDav, "report")) {
          if (child(report, kDav, "sync-collection") != nullptr) out.supportsSync = true;
        }
      }
    }
  }
  return out;
}

Multistatus readMultistatus(const xmlNode* root) {
  Multistatus out;
  for (const xmlNode* response : children(root, kDav, "response")) {
    DavResponse r;
    for (const xmlNode* href : children(response, kDav, "href")) {
      r.hrefs.push_back(trimmed(textOf(href)));
    }
    // Reads only a status directly under the response, so those inside its propstats do not count
    // here. A sync-collection answer reports a removed member this way, with a 404 and no
    // propstat.
    r.status = statusIn(response);
    for (const xmlNode* propstat : children(response, kDav, "propstat")) {
      r.propstats.push_back(readPropStat(propstat));
    }
    out.responses.push_back(std::move(r));
  }
  // Only a token directly under the root counts here; one sent as a property of the collection
  // ends up in its PropStat instead.
  if (const xmlNode* token = child(root, kDav, "sync-token")) {
    out.hasSyncToken = true;
    out.syncToken = trimmed(textOf(token));
  }
  return out;
}

// The deleters go through the bound function table too, so that unique_ptr releases libxml2's
// objects without linking to it.
struct DocFree {
  void operator()(xmlDoc* doc) const { xmlLibrary().freeDoc(doc); }
};
struct CtxtFree {
  void operator()(xmlParserCtxt* ctxt) const { xmlLibrary().freeParserCtxt(ctxt); }
};

}  // namespace

int statusOfLine(const std::string& line) {
  // "HTTP/1.1 207 Multi-Status": the three digits after the first space.
  if (line.compare(0, 5, "HTTP/") != 0) return 0;
  const std::size_t space = line.find(' ');
  // Three characters must follow the space. In "HTTP/1.1 207" the space is at 8 and the size is
  // 12, so 8 + 4 just fits; the loop then reads 9 to 11, giving 2, 20, 207.
  if (space == std::string::npos || space + 4 > line.size()) return 0;
  int status = 0;
  for (std::size_t i = space + 1; i < space + 4; ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
    status = status * 10 + (line[i] - '0');
  }
  // The digits must end the line or be followed by a space, so "HTTP/1.1 2070" gives 0 rather than
  // 207.
  if (space + 4 < line.size() && line[space + 4] != ' ') return 0;
  return status;
}

std::optional<DavAnswer> readDavAnswer(const std::string& bytes, std::string& why) {
  const XmlLibrary& xml = xmlLibrary();
  // The parser takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    why = "an answer too large to read";
    return std::nullopt;
  }
  // Declared before doc, so it is destroyed after it. It must also outlive the error read below,
  // which belongs to the context.
  std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xml.newParserCtxt());
  if (!ctxt) {
    why = "out of memory reading the answer";
    return std::nullopt;
  }
  // No network, no messages of libxml2's own on stderr: the error comes back to the caller.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  std::unique_ptr<xmlDoc, DocFree> doc(xml.ctxtReadMemory(
      ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options));
  if (!doc) {
    const xmlError* error = xml.ctxtGetLastError(ctxt.get());
    // The message is copied while the context is alive, and trimmed because libxml2 ends its
    // messages with a newline.
    std::string message = error && error->message ? trimmed(error->message) : "not XML";
    if (error) message += " (line " + std::to_string(error->line) + ")";
    why = "malformed XML: " + message;
    return std::nullopt;
  }
  // A DAV answer never declares a DTD; one that does may be after entity expansion tricks.
  if (doc->intSubset != nullptr || doc->extSubset != nullptr) {
    why = "an XML document with a DTD";
    return std::nullopt;
  }
  const xmlNode* root = xml.docGetRootElement(doc.get());
  if (root == nullptr) {
    why = "an empty document";
    return std::nullopt;
  }
  DavAnswer answer;
  if (isElement(root, kDav, "multistatus")) {
    answer.multistatus = readMultistatus(root);
    return answer;
  }
  if (isElement(root, kDav, "error")) {
    answer.isError = true;
    // Local names are taken from any namespace, so a CardDAV precondition is listed beside a DAV
    // one. refusesSync searches this list for "valid-sync-token".
    for (const xmlNode* c = root->children; c != nullptr; c = c->next) {
      if (c->type == XML_ELEMENT_NODE)
        answer.preconditions.push_back(reinterpret_cast<const char*>(c->name));
    }
    return answer;
  }
  why = std::string("the document is a <") + reinterpret_cast<const char*>(root->name) + ">";
  return std::nullopt;
}

// Works byte by byte: the five characters are ASCII, so the bytes of a longer UTF-8 character pass
// through unchanged. The text must not be escaped already, or "&amp;" would become "&amp;amp;".
std::string xmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {
constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
}

// The opening is sent at depth 0 and asks about the collection itself; the other form goes out at
// depth 1 for a full listing, which needs the etag of each member.
std::string propfindBody(bool forOpening) {
  std::string body = std::string(kHead) + "<d:propfind xmlns:d=\"DAV:\"><d:prop>";
  body += forOpening ? "<d:resourcetype/><d:supported-report-set/><d:sync-token/>"
                     : "<d:getetag/><d:resourcetype/><d:sync-token/>";
  return body + "</d:prop></d:propfind>\n";
}

// An empty token still sends an empty sync-token element, which asks for the initial sync.
// changesSince passes the token of a truncated page back in here to get the next one.
std::string syncCollectionBody(const std::string& token) {
  std::string body = std::string(kHead) + "<d:sync-collection xmlns:d=\"DAV:\">";
  body +=
      token.empty() ? "<d:sync-token/>" : "<d:sync-token>" + xmlEscape(token) + "</d:sync-token>";
  return body + "<d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>\n";
}

std::string multigetBody(const std::vector<std::string>& escapedHrefs) {
  std::string body = std::string(kHead) +
                     "<c:addressbook-multiget xmlns:d=\"DAV:\" "
                     "xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
                     "<d:prop><d:getetag/><c:address-data/></d:prop>";
  // The hrefs come percent-escaped, yet still need XML escaping because escapePath keeps '&' and
  // the apostrophe: "/a&b.vcf" is written as "/a&amp;b.vcf".
  for (const std::string& href : escapedHrefs) body += "<d:href>" + xmlEscape(href) + "</d:href>";
  return body + "</c:addressbook-multiget>\n";
}

}  // namespace carddav
