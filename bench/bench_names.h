// What the index benches share: 32,000 names of a deterministic mix (the same in every run
// and for every engine), a temporary directory as the current directory with a headless
// machine for DOS files, and the index of those names built as the list program builds it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_terminal.h"
#include "scratch_dir.h"
#include "platform/machine.h"
#include "tav/newbpt/engine.h"

namespace bench {

constexpr int kNames = 32000;

struct Name {
  std::string last, company, zip, key;
  int record = 0;
};

// A small deterministic generator, so that every run and both engines see the same names.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : s_(seed) {}
  std::uint32_t next() {
    s_ = s_ * 1664525u + 1013904223u;
    return s_ >> 8;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t s_;
};

inline std::string word(Lcg& g, int syllables) {
  static const char* const kParts[] = {"AN", "BER", "CO", "DAL", "ER", "FI", "GAN", "HOL",
                                       "IN", "JO", "KEL", "LI", "MAR", "NO", "OS", "PER",
                                       "QUI", "RO", "SAN", "TER", "UL", "VAN", "WIL", "YO"};
  std::string w;
  for (int i = 0; i < syllables; ++i) w += kParts[g.below(24)];
  return w;
}

inline const std::vector<Name>& names() {
  static const std::vector<Name> all = [] {
    Lcg g(1989);
    std::vector<Name> v;
    for (int i = 0; i < kNames; ++i) {
      Name n;
      n.last = word(g, 2 + g.below(3));
      n.company = word(g, 2 + g.below(3)) + " " + word(g, 1 + g.below(3)) + " INC";
      n.zip = std::to_string(10000 + g.below(90000));
      if (g.below(3) == 0) n.zip += "-" + std::to_string(1000 + g.below(9000));
      n.key = word(g, 1 + g.below(2)).substr(0, 8);
      n.record = i + 7;
      v.push_back(std::move(n));
    }
    return v;
  }();
  return all;
}

// A temporary directory as the current directory, and a headless machine for DOS files.
class Workspace {
 public:
  Workspace() {
    machine_ = std::make_unique<platform::Machine>(terminal_, platform::MachineSettings{});
    platform::installMachine(machine_.get());
  }
  ~Workspace() { platform::installMachine(nullptr); }
  const std::filesystem::path& dir() const { return scratch_.dir(); }

 private:
  ScratchDir scratch_;
  platform::HeadlessTerminal terminal_{""};
  std::unique_ptr<platform::Machine> machine_;
};

inline Workspace& workspace() {
  static Workspace w;
  return w;
}

// The engine called as the name list calls it, on the index file of a name.
struct Index {
  newbpt::Engine engine;
  std::string file;
  int locate = 0, status = 0, record = 0;
  std::string key;
  explicit Index(std::string name) : file(std::move(name)) { engine.MULTKEY = 1; }
  void call(const char* op, int index, const std::string& k = "", int rec = 0) {
    std::string operation = op, ikey = k, nkey = k;
    engine.AIN = index;
    record = rec;
    engine.IDXCALL(file, operation, locate, status, key, record, ikey, nkey);
  }
};

// The index as start-up makes it, then every name's four keys, as re-creating it does.
inline void buildIndex(const std::string& name) {
  std::filesystem::remove(workspace().dir() / (name + ".IDX"));
  Index idx(name);
  idx.call("O", 1);
  for (int i = 1; i <= 5; ++i) idx.call("I", i, "--999", 0);
  for (const Name& n : names()) {
    idx.call("I", 1, n.last, n.record);
    idx.call("I", 2, n.company, n.record);
    idx.call("I", 3, n.zip, n.record);
    idx.call("I", 4, n.key, n.record);
  }
  idx.call("C", 1);
}

}  // namespace bench
