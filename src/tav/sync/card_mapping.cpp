// Cards read as the import reads them, written as the export writes them, and edited line by
// line so that the server keeps what the list does not hold.
#include "tav/sync/card_mapping.h"

#include <string_view>
#include <vector>

#include "platform/text/ascii_case.h"
#include "tav/commands/interchange_commands.h"
#include "tav/interchange/contact_name.h"
#include "tav/interchange/vcard_names.h"
#include "tav/interchange/vcard_reader.h"
#include "tav/interchange/writers.h"

namespace tav::sync {

namespace {

using interchange::vcardContentLine;
using interchange::vcardEscaped;

// One property of the card as the server wrote it: its physical lines (folds and line ends
// kept) and its name, upper case, without a group.
struct Line {
  std::string raw;
  std::string name;
};

std::string unfolded(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r') continue;
    if (raw[i] == '\n') {
      if (i + 1 < raw.size() && (raw[i + 1] == ' ' || raw[i + 1] == '\t')) ++i;
      continue;
    }
    out += raw[i];
  }
  return out;
}

// Where the value begins: after the first colon outside a quoted parameter value.
std::size_t valueColon(const std::string& line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return std::string::npos;
}

std::string nameOf(const std::string& line) {
  std::size_t end = line.find_first_of(";:");
  if (end == std::string::npos) end = line.size();
  std::string name = line.substr(0, end);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(0, dot + 1);
  return platform::upperAscii(name);
}

std::vector<Line> logicalLines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string_view piece(text.data() + at, end - at);
    const bool continued = (piece[0] == ' ' || piece[0] == '\t') && !lines.empty();
    // A quoted-printable value of vCard 2.1 goes on after a line that ends in "=".
    const bool softBreak = !lines.empty() && [&] {
      const std::string u = platform::upperAscii(unfolded(lines.back().raw));
      return u.find("QUOTED-PRINTABLE") != std::string::npos && !u.empty() && u.back() == '=';
    }();
    if (continued || softBreak) {
      lines.back().raw += piece;
    } else {
      lines.push_back({std::string(piece), ""});
    }
    at = end;
  }
  for (Line& l : lines) l.name = nameOf(unfolded(l.raw));
  return lines;
}

std::string headOf(const Line& line) {
  const std::string u = unfolded(line.raw);
  const std::size_t colon = valueColon(u);
  return colon == std::string::npos ? u : u.substr(0, colon);
}

std::string valueOf(const Line& line) {
  const std::string u = unfolded(line.raw);
  const std::size_t colon = valueColon(u);
  return colon == std::string::npos ? "" : u.substr(colon + 1);
}

Line made(const std::string& head, const std::string& value) {
  return {vcardContentLine(head + ":" + value), nameOf(head)};
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? ";" : "") + vcardEscaped(parts[i]);
  return out;
}

std::vector<std::string> componentsOf(const Line* line, std::size_t count) {
  std::vector<std::string> parts =
      line ? interchange::vcardComponents(valueOf(*line)) : std::vector<std::string>{};
  if (parts.size() < count) parts.resize(count);
  return parts;
}

// The card being edited: its lines, new properties going in before END:VCARD.
class CardLines {
 public:
  explicit CardLines(const std::string& text) : lines_(logicalLines(text)) {}

  // The n-th line of a property (0 the first), or -1.
  int find(std::string_view name, std::size_t nth = 0) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].name == name && nth-- == 0) return static_cast<int>(i);
    }
    return -1;
  }
  const Line* at(int i) const { return i < 0 ? nullptr : &lines_[static_cast<std::size_t>(i)]; }
  void set(int i, Line line) {
    if (i >= 0) {
      lines_[static_cast<std::size_t>(i)] = std::move(line);
      return;
    }
    int end = find("END");
    if (end < 0) end = static_cast<int>(lines_.size());
    lines_.insert(lines_.begin() + end, std::move(line));
  }
  void drop(int i) {
    if (i >= 0) lines_.erase(lines_.begin() + i);
  }
  // A single text property: written, or removed when the value is empty.
  void text(std::string_view name, const std::string& value) {
    const int i = find(name);
    if (value.empty()) {
      drop(i);
    } else {
      set(i, made(i >= 0 ? headOf(lines_[static_cast<std::size_t>(i)]) : std::string(name),
                  vcardEscaped(value)));
    }
  }
  std::string text() const {
    std::string out;
    for (const Line& l : lines_) out += l.raw;
    return out;
  }

 private:
  std::vector<Line> lines_;
};

template <typename Item>
std::size_t indexIn(const std::vector<Item>& items, const Item* item) {
  return static_cast<std::size_t>(item - items.data());
}

}  // namespace

CardName cardName(const std::string& text, const ListSettings& list) {
  CardName out;
  const interchange::VcardFile file = interchange::readVcards(text);
  if (!file.fatal.text.empty()) {
    out.problem = file.fatal.text;
    return out;
  }
  if (file.cards.empty()) {
    out.problem = "no card (BEGIN:VCARD ... END:VCARD)";
    return out;
  }
  const interchange::Contact contact =
      interchange::vcardContact(file.cards.front(), interchange::kKeyProperty);
  out.uid = contact.uid;
  out.record = recordOfContact(contact, list);
  return out;
}

std::string newCardText(const NameFields& name, const ListSettings& list, const std::string& uid) {
  std::string card = interchange::vcardCard(exportFields(name, list));
  const std::string version = "VERSION:4.0\r\n";
  const std::size_t at = card.find(version);
  card.insert(at == std::string::npos ? 0 : at + version.size(),
              vcardContentLine("UID:" + vcardEscaped(uid)));
  return card;
}

std::string editedCardText(const std::string& serverText, const NameFields& name,
                           const ChangedFields& changed, const ListSettings& list) {
  const std::array<std::string, 14> f = exportFields(name, list);
  const interchange::VcardFile file = interchange::readVcards(serverText);
  if (file.cards.empty()) return newCardText(name, list, "");
  const interchange::Contact contact =
      interchange::vcardContact(file.cards.front(), interchange::kKeyProperty);
  const bool version4 = file.cards.front().version.rfind('4', 0) == 0;
  CardLines card(serverText);

  if (changed[1] || changed[2]) {
    const int n = card.find("N");
    std::vector<std::string> parts = componentsOf(card.at(n), 5);
    if (changed[2]) parts[0] = f[2];
    if (changed[1]) {
      parts[1] = f[1];  // the field holds the middle initial too
      parts[2].clear();
    }
    if (!contact.organisation) {
      card.set(n, made(n >= 0 ? headOf(*card.at(n)) : "N", joined(parts)));
      // The formatted name from the card's own texts where the list changed none.
      std::string full = parts[1];
      if (!parts[2].empty()) full += (full.empty() ? "" : " ") + parts[2];
      if (!parts[0].empty()) full += (full.empty() ? "" : " ") + parts[0];
      card.text("FN", full);
    }
  }
  if (changed[3]) card.text("TITLE", f[3]);
  if (changed[4]) {
    const int org = card.find("ORG");
    if (f[4].empty()) {
      card.drop(org);
    } else {
      std::vector<std::string> units = componentsOf(card.at(org), 1);
      units[0] = f[4];
      card.set(org, made(org >= 0 ? headOf(*card.at(org)) : "ORG", joined(units)));
    }
  }
  if (changed[5] || changed[6] || changed[7] || changed[8]) {
    const interchange::ContactAddress* kept = interchange::keptAddress(contact);
    const int adr = kept ? card.find("ADR", indexIn(contact.addresses, kept)) : -1;
    if (f[5].empty() && f[6].empty() && f[7].empty() && f[8].empty()) {
      card.drop(adr);
    } else {
      std::vector<std::string> parts = componentsOf(card.at(adr), 7);
      if (changed[5]) {
        parts[1].clear();  // the field holds the extended address and the street as one
        parts[2] = f[5];
      }
      if (changed[6]) parts[3] = f[6];
      if (changed[7]) parts[4] = f[7];
      if (changed[8]) parts[5] = f[8];
      card.set(adr, made(adr >= 0 ? headOf(*card.at(adr)) : "ADR;TYPE=work", joined(parts)));
    }
  }
  if (changed[9]) {
    const interchange::ContactPhone* kept = interchange::keptPhone(contact);
    const int tel = kept ? card.find("TEL", indexIn(contact.phones, kept)) : -1;
    if (f[9].empty()) {
      card.drop(tel);
    } else if (tel >= 0) {
      const bool uri = valueOf(*card.at(tel)).rfind("tel:", 0) == 0;
      card.set(tel, made(headOf(*card.at(tel)), (uri ? "tel:" : "") + vcardEscaped(f[9])));
    } else {
      card.set(-1, made(version4 ? "TEL;VALUE=text;TYPE=work,voice" : "TEL;TYPE=WORK,VOICE",
                        vcardEscaped(f[9])));
    }
  }
  if (changed[10]) card.text(interchange::kKeyProperty, f[10]);
  if (changed[11]) card.text(interchange::kMessageProperty, f[11]);
  if (changed[12]) card.text(interchange::kCommentProperty, f[12]);
  if (changed[13]) card.text(interchange::kSalutationProperty, f[13]);
  // A salutation the card does not name is made from its honorific and last name: once the
  // last name changes, the list's salutation is named so that it reads back as the list has it.
  if (!changed[13] && !f[13].empty() && card.find(interchange::kSalutationProperty) < 0) {
    const CardName back = cardName(card.text(), list);
    if (back.problem.empty() && back.record.fields[13] != name[13]) {
      card.text(interchange::kSalutationProperty, f[13]);
    }
  }
  return card.text();
}

}  // namespace tav::sync
