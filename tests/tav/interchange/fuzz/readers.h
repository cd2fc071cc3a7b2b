// The interchange readers' whole path from bytes, shared by the libFuzzer targets and the
// mutation test of the normal run: read, choose the columns (with and without a --map),
// take the names, and write them out again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tav/interchange/code_page.h"
#include "tav/interchange/csv_names.h"
#include "tav/interchange/vcard_names.h"
#include "tav/interchange/writers.h"

namespace interchange::fuzz {

inline void touch(const SourceName& n) {
  std::array<std::string, kFieldCount + 1> f;
  for (std::size_t i = 1; i <= kFieldCount; ++i) f[i] = cp437ToUtf8(utf8To437(n.fields[i]));
  (void)vcardCard(f);
  (void)csvLine(std::vector<std::string>(f.begin() + 1, f.end()), ';');
}

inline void exerciseCsv(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CsvTable t = readCsv(bytes);
  if (!t.fatal.text.empty() || t.headerLine == 0) return;
  for (const auto& maps : {std::vector<std::pair<int, std::string>>{},
                           std::vector<std::pair<int, std::string>>{{2, t.header[0]}}}) {
    const ColumnChoice c = chooseColumns(t.header, maps);
    if (!c.refusal.empty()) continue;
    for (const SourceName& n : csvNames(t, c)) touch(n);
  }
}

inline void exerciseVcard(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const VcardFile f = readVcards(bytes);
  if (!f.fatal.text.empty()) return;
  for (const char* key : {"", "NOTE", "UID"}) {
    for (const SourceName& n : vcardNames(f, key)) touch(n);
  }
}

}  // namespace interchange::fuzz
