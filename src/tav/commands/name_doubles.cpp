// Doubles found through two maps, so that an import of thousands of names into a list of
// thousands compares each name with its few equals only.
#include "tav/commands/name_doubles.h"

#include <algorithm>
#include <set>

#include "platform/text/cp437_case.h"

namespace tav {

namespace {

std::string fieldsText(const NameFields& n) {
  // A separator no field holds keeps "AB"+"C" apart from "A"+"BC".
  return comparedText(n[1]) + '\x01' + comparedText(n[2]) + '\x01' + comparedText(n[4]) +
         '\x01' + comparedText(n[5]);
}

}  // namespace

std::string comparedText(const std::string& cp437) {
  std::string out;
  for (const char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ' || c == 255 || c == '\t') continue;
    out += platform::upperCp437(ch);
  }
  return out;
}

void NameDoubles::add(int record, const NameFields& name, int order) {
  const std::string key = comparedText(name[kKeyField]);
  const Entry e{record, order, !key.empty()};
  if (!key.empty()) byKey_[key].push_back(e);
  byFields_[fieldsText(name)].push_back(e);
}

std::vector<int> NameDoubles::of(const NameFields& name) const {
  const std::string key = comparedText(name[kKeyField]);
  std::vector<Entry> found;
  if (!key.empty()) {
    if (const auto it = byKey_.find(key); it != byKey_.end()) found = it->second;
  }
  if (const auto it = byFields_.find(fieldsText(name)); it != byFields_.end()) {
    for (const Entry& e : it->second) {
      if (key.empty() || !e.keyed) found.push_back(e);
    }
  }
  std::sort(found.begin(), found.end(),
            [](const Entry& a, const Entry& b) { return a.order < b.order; });
  std::vector<int> records;
  std::set<int> seen;
  for (const Entry& e : found) {
    if (seen.insert(e.record).second) records.push_back(e.record);
  }
  return records;
}

}  // namespace tav
