// Doubles found through two open tables of codes, so that an import of thousands of names
// into a list of thousands compares each name with its few equals only, in little memory.
#include "tav/commands/name_doubles.h"

#include <algorithm>
#include <cstring>
#include <functional>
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

std::uint64_t shortCodeOf(const std::string& text) {
  if (text.size() > 8) return std::hash<std::string>{}(text);
  std::uint64_t code = 0;
  std::memcpy(&code, text.data(), text.size());
  return code;
}

std::size_t CodeTable::home(std::uint64_t code) const {
  const std::uint64_t mixed = (code ^ (code >> 29)) * 0xBF58476D1CE4E5B9ull;
  return static_cast<std::size_t>(mixed >> 20) & (slots_.size() - 1);
}

void CodeTable::place(std::uint32_t entry) {
  std::size_t i = home(codes_[entry]);
  while (slots_[i] != 0) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = entry + 1;
}

void CodeTable::insert(std::uint64_t code, std::uint32_t value) {
  codes_.push_back(code);
  values_.push_back(value);
  // Kept at most three quarters full, grown by doubling.
  if (codes_.size() * 4 > slots_.size() * 3) {
    slots_.assign(slots_.empty() ? 1024 : slots_.size() * 2, 0);
    for (std::uint32_t e = 0; e < codes_.size(); ++e) place(e);
  } else {
    place(static_cast<std::uint32_t>(codes_.size() - 1));
  }
}

void CodeTable::find(std::uint64_t code, std::vector<std::uint32_t>& out) const {
  if (slots_.empty()) return;
  // The entries found go to out first, put into the order of adding, then become values.
  const std::size_t from = out.size();
  for (std::size_t i = home(code); slots_[i] != 0; i = (i + 1) & (slots_.size() - 1)) {
    if (codes_[slots_[i] - 1] == code) out.push_back(slots_[i] - 1);
  }
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
  for (std::size_t k = from; k < out.size(); ++k) out[k] = values_[out[k]];
}

NameDoubles::Codes NameDoubles::codesOf(const NameFields& name) {
  const std::string key = comparedText(name[kKeyField]);
  return {!key.empty(), key.empty() ? 0 : shortCodeOf(key), shortCodeOf(fieldsText(name))};
}

void NameDoubles::add(int record, const Codes& name, int order) {
  entries_.push_back({record, order, name.keyed});
  const auto number = static_cast<std::uint32_t>(entries_.size() - 1);
  if (name.keyed) byKey_.insert(name.key, number);
  byFields_.insert(name.fields, number);
}

std::vector<int> NameDoubles::of(const Codes& name) const {
  std::vector<std::uint32_t> keyed, fielded;
  if (name.keyed) byKey_.find(name.key, keyed);
  byFields_.find(name.fields, fielded);
  // The key's equals first, then the fields' (those without a key, for a keyed name), each
  // in the order they were added: then the earliest in index order.
  std::vector<Entry> found;
  for (const std::uint32_t e : keyed) found.push_back(entries_[e]);
  for (const std::uint32_t e : fielded) {
    if (!name.keyed || !entries_[e].keyed) found.push_back(entries_[e]);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
  std::vector<int> records;
  std::set<int> seen;
  for (const Entry& e : found) {
    if (seen.insert(e.record).second) records.push_back(e.record);
  }
  return records;
}

}  // namespace tav
