// The normal test run's side of a fuzz target: every seed of the target's corpus in
// tests/fuzz_seeds/<target>, then deterministic mutations of them, each through the same
// entry as the libFuzzer program. An input that breaks a rule is printed in hex, ready to
// be kept as a test of its own (and written to <target>-failed.bin).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/mutator.h"

namespace fuzzsupport {

inline std::vector<std::string> readSeeds(const std::string& target) {
  const std::filesystem::path dir = std::filesystem::path(ZOR_FUZZ_SEEDS) / target;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> seeds;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    seeds.push_back(s.str());
  }
  return seeds;
}

inline std::string hex(const std::string& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  std::string out;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

using Entry = std::function<bool(const std::uint8_t*, std::size_t)>;

inline bool fed(const Entry& entry, const std::string& input) {
  return entry(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// The seeds of target, then runs mutations of them (inputs kept under maxSize bytes).
inline void feedSeedsAndMutations(const std::string& target, int runs, std::size_t maxSize,
                                  const Entry& entry) {
  const std::vector<std::string> seeds = readSeeds(target);
  ASSERT_FALSE(seeds.empty()) << "no seeds for " << target;
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    ASSERT_TRUE(fed(entry, seeds[i])) << target << " seed " << i;
  }
  std::uint64_t seed = 1469598103934665603ULL;  // FNV-1a of the name: the same run every time
  for (const char c : target) seed = (seed ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  Mutator m(seed);
  for (int run = 0; run < runs; ++run) {
    std::string input = seeds[m.below(seeds.size())];
    m.mutate(input, seeds, maxSize);
    if (!fed(entry, input)) {
      // Also as a file in the test's directory, to feed the libFuzzer program or a debugger.
      std::ofstream(target + "-failed.bin", std::ios::binary) << input;
      FAIL() << target << " run " << run << " (" << target << "-failed.bin): \"" << hex(input)
             << "\"";
    }
  }
}

}  // namespace fuzzsupport
