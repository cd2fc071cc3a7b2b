// The road of a data file's bytes through the list program: the open (header, old format,
// masks), every name record read, shown on the name screen (zip and phone through the stored
// masks) and merged into a form line, then the header written back and read again. True when
// every rule on what a read list may hold was kept; the sanitizers watch for the rest. Shared
// by the deterministic fuzz test and the libFuzzer entry.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/headless.h"
#include "support/temp_dir.h"
#include "tav/list/list_file.h"
#include "tav/list/name_record.h"
#include "tav/list_program.h"
#include "tav/mrgeform/merge_fields.h"

namespace tav::fuzz {

inline bool maskIsUsable(const std::string& mask, std::size_t width) {
  return !mask.empty() && mask.size() <= width && mask.find('\xFA') != std::string::npos &&
         std::none_of(mask.begin(), mask.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 32; });
}

inline bool nameIsWellRead(const NameFields& name) {
  for (int i = 1; i <= kNameFieldCount; ++i) {
    const std::string& f = name[static_cast<std::size_t>(i)];
    if (f.size() > static_cast<std::size_t>(kNameFieldSpans[static_cast<std::size_t>(i)].width) ||
        f.find('\0') != std::string::npos) {
      return false;
    }
  }
  return true;
}

// The masks are compared without trailing blanks: a field that ends in zero bytes keeps the
// blanks before them when read (blanks go first, then the control characters), and the
// written mask is blank-padded.
inline bool sameSettings(const ListSettings& a, const ListSettings& b) {
  auto bare = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
  return bare(a.PHONEMASK) == bare(b.PHONEMASK) && bare(a.MAILMASK) == bare(b.MAILMASK) &&
         a.reserved1 == b.reserved1 &&
         a.reserved2 == b.reserved2 && a.modemInit == b.modemInit &&
         a.dialPrefix == b.dialPrefix && a.hangUp == b.hangUp;
}

inline bool exerciseDataFile(const std::uint8_t* data, std::size_t size) {
  static const testsupport::TempDir dir;
  const std::string original(reinterpret_cast<const char*>(data), size);
  dir.write("Contacts.Dat", original);
  const testsupport::ScopedCwd cwd(dir.path());
  testsupport::HeadlessMachine hm;
  ListProgram program({}, DesignerProgram{[] { return false; }, [] { return 53; }});
  bool ok = true;
  const bool ended = hm.run([&] {
    if (!program.openList()) return;
    const ListSettings& list = program.list;
    if (!maskIsUsable(list.PHONEMASK, 15) || !maskIsUsable(list.MAILMASK, 11)) {
      ok = false;
      return;
    }
    // Every form line that merges a name: its markers laid over 200 cells.
    const std::string formLine = "&NAME &TITLE &COMPANY &STREET &CITY &PHONE &MESSAGE &DATE";
    for (int record = kFirstNameRecord; record <= list.NAMECOUNT + 6; ++record) {
      int r = record;
      READNAME(program.data, program.NAMEFLD, r);
      if (!nameIsWellRead(program.NAMEFLD)) ok = false;
      program.SHOWNAME();
      std::string zip;
      FMTZIP(program.NAMEFLD, list.MAILMASK, zip);
      if (zip.size() > list.MAILMASK.size()) ok = false;
      if (mergePhone(program.NAMEFLD, list.PHONEMASK).size() != list.PHONEMASK.size()) ok = false;
      std::string line = formLine;
      mergeLine(line, mergeValues(program.NAMEFLD, list, hm.clock()));
      if (line.size() != 200) ok = false;
    }
    // The header written back keeps every setting and every byte it does not own.
    const ListSettings before = list;
    program.data.PUTHDR(program.list);
    NameRecord header;
    program.data.readRecord(1, header);
    ListSettings again;
    settingsFromHeader(header, again);
    if (!sameSettings(before, again)) ok = false;
    program.data.close();
    const std::string after = dir.read("Contacts.Dat");
    auto keptRange = [&](std::size_t from, std::size_t to) {
      for (std::size_t i = from; i < to && i < original.size(); ++i) {
        if (after[i] != original[i]) return false;
      }
      return true;
    };
    if (after.size() < std::min<std::size_t>(original.size(), kDataRecordSize) ||
        after.size() != std::max<std::size_t>(original.size(), kDataRecordSize) ||
        !keptRange(50, 70) || !keptRange(170, after.size())) {
      ok = false;
    }
  });
  // The only key the road waits for is the one after the old-format message.
  return ok && (ended || isOldFormat([&] {
                  NameRecord h{};
                  std::copy_n(original.begin(), std::min(original.size(), h.size()), h.begin());
                  return h;
                }()));
}

}  // namespace tav::fuzz
