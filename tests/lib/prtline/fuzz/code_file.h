// The road of a control-code file's bytes: loaded into the code table by both programs'
// header rules, listed for the designer's F7 window, and every marker's text taken. True when
// every rule on what a loaded table and the list may hold was kept; the sanitizers watch for
// the rest. Shared by the deterministic fuzz test and the libFuzzer entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/prtline/code_file.h"
#include "lib/prtline/code_list.h"
#include "lib/prtline/prn_codes.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace prtline::fuzz {

inline bool exerciseCodeFile(const std::uint8_t* data, std::size_t size) {
  static const testsupport::TempDir dir;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  dir.write(kCodeFileName, bytes);
  const testsupport::ScopedCwd cwd(dir.path());
  testsupport::HeadlessMachine hm;

  std::size_t loaded[2] = {0, 0};
  for (const Program program : {Program::Designer, Program::List}) {
    PrinterCodes codes;
    if (!loadPrinterCodes(kCodeFileName, codes, program)) return false;
    std::size_t used = 0;
    for (int k = 1; k <= kCodeCount; ++k) {
      const std::string& code = codes[static_cast<std::size_t>(k)];
      if (code.size() != kCodeLength) return false;
      if (code != std::string(kCodeLength, ' ')) used = static_cast<std::size_t>(k);
      const std::string sent = markerText(codes, k);
      if (sent.empty() || sent.size() > kCodeLength + 1 || sent.back() != ' ') return false;
    }
    const std::vector<CodeEntry> entries = readCodeFile(kCodeFileName, program);
    if (entries.size() > static_cast<std::size_t>(kCodeCount) || used > entries.size()) {
      return false;
    }
    for (const CodeEntry& e : entries) {
      if (e.code.empty() || e.code.size() > kMaxLine || e.description.size() > kMaxLine) {
        return false;
      }
    }
    loaded[program == Program::List] = entries.size();
  }
  const auto lines = codeListLines(kCodeFileName);
  if (!lines || lines->size() != loaded[0]) return false;
  for (const std::string& line : *lines) {
    if (line.size() != 78) return false;
  }
  return true;
}

}  // namespace prtline::fuzz
