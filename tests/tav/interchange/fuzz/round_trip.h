// The import proper from bytes, shared by the libFuzzer target and the normal run: the bytes
// as a file given to "tav --import" (a vCard file when they start "BEGIN", else CSV; a first
// line "#map VALUE" is taken off and given as --map VALUE) into a new list, through the
// name fitting, the list image and the replace. A refused file (status 1 or 2) makes no
// list; a list it made passes the check, and, when it holds names, export -> import ->
// export gives the same file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/headless.h"
#include "support/temp_dir.h"
#include "tav/commands/interchange_commands.h"
#include "tav/list/list_check.h"

namespace interchange::fuzz {

// A command's exit status, its messages kept off the terminal (a sanitizer's report still
// goes to the descriptor).
inline int runCommand(int (*fn)(int, char**), std::vector<std::string> args) {
  args.insert(args.begin(), "tav");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream told;
  std::streambuf* old = std::cerr.rdbuf(told.rdbuf());
  const int status = fn(static_cast<int>(argv.size()), argv.data());
  std::cerr.rdbuf(old);
  return status;
}

inline bool exerciseImportRoundTrip(const std::uint8_t* data, std::size_t size) {
  static const testsupport::TempDir dir;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    std::filesystem::remove(e.path(), ignored);
  }
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> options;
  if (bytes.starts_with("#map ")) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    options = {"--map", std::string(bytes.substr(5, end - 5))};
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
  const std::string ext = bytes.starts_with("BEGIN") ? ".vcf" : ".csv";
  dir.write("in" + ext, std::string(bytes));
  const testsupport::ScopedCwd cwd(dir.path());
  testsupport::HeadlessMachine hm;

  std::vector<std::string> first = {"--import", "in" + ext, "First"};
  first.insert(first.end(), options.begin(), options.end());
  const int imported = runCommand(tav::importCommand, first);
  if (imported != 0) return (imported == 1 || imported == 2) && !dir.has("First.Dat");
  std::ostringstream report;
  if (tav::checkList("First", report) != 0) return false;
  if (runCommand(tav::exportCommand, {"--export", "a" + ext, "First"}) != 0) return false;
  // A list without names exports a file the import refuses ("a header and no names").
  const std::string exported = dir.read("a" + ext);
  if (ext == ".csv" ? std::count(exported.begin(), exported.end(), '\n') <= 1
                    : exported.find("BEGIN:VCARD") == std::string::npos) {
    return true;
  }
  if (runCommand(tav::importCommand, {"--import", "a" + ext, "Second"}) != 0) return false;
  if (runCommand(tav::exportCommand, {"--export", "b" + ext, "Second"}) != 0) return false;
  return dir.read("a" + ext) == dir.read("b" + ext);
}

}  // namespace interchange::fuzz
