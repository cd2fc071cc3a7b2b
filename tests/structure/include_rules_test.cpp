// The floors of the source tree, checked on every build: each `#include "…"` under src/ must
// point to the include's own floor or to one the matrix below lets it use, and no two files
// (a header with its .cpp counting as one) may need each other.
//
// Arrows only point down: the platform is the PC, lib the routines both programs share, the
// programs on top. Inside the list program, its storage (tav/list: the record, the data file,
// the index file, the journal, the lock) sits below its dialogs, the dialogs below the form
// merge and the screens, and the command-line commands (tav/commands) use
// them all. Only a program's main picks the real terminal. teb and tav never include each
// other. A cycle is two units that include each other, a unit being a header with its .cpp
// (and the private header of a class whose parts are spread over several files).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// THE MATRIX: each floor and the floors its files may include besides their own. "lib/*" is
// every floor of lib; "tav+" is tav and whatever tav may include. A floor is a folder ("tools/*":
// any folder of tools), or one of the two mains below.
struct Row {
  const char* floor;
  const char* mayInclude;
};
constexpr Row kMatrix[] = {
    {"platform/text",   ""},  // UTF-8, code page 437, caseless ASCII: under everything
    {"platform/loader", ""},  // dlopen: the libraries a feature opens at its first need
    {"platform",        "platform/loader platform/pcl platform/text"},
    {"platform/pcl",    "platform/loader platform/text"},  // the printer emulation is fed bytes
    {"platform/curses", "platform platform/text"},
    {"lib/screen",      "platform platform/text"},
    {"lib/minput",      "lib/screen platform platform/text"},
    {"lib/direct",      "lib/minput lib/screen platform platform/text"},
    {"lib/form",        "lib/screen platform platform/text"},
    {"lib/prtline",     "lib/form lib/screen platform platform/text"},
    {"tav/newbpt",      "platform platform/text"},
    {"tav/interchange", "platform platform/text"},
    {"tav/carddav",     "platform platform/loader platform/text"},  // the CardDAV client: HTTP, TLS, XML, no screen
    {"tav/list",        "lib/* platform platform/text tav/newbpt"},
    {"tav/tavsubs",     "lib/* platform platform/text tav/newbpt tav/list"},
    {"tav/mrgeform",    "lib/* platform platform/text tav/list tav/tavsubs"},
    {"tav",             "lib/* platform platform/text tav/newbpt tav/list tav/tavsubs "
                        "tav/mrgeform"},
    {"tav/commands",    "lib/* platform platform/text tav/newbpt tav/interchange tav/list "
                        "tav/tavsubs tav/mrgeform"},
    {"tav/sync",        "platform platform/text tav/newbpt tav/interchange tav/list tav/carddav "
                        "tav/commands"},
    {"tav/main",        "tav+ tav/commands platform/curses"},
    {"teb",             "lib/* platform platform/text"},
    {"teb/main",        "teb+ platform/curses"},
    {"tools/*",         "lib/* platform platform/pcl platform/text"},
};

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
    const std::size_t end = text.find(' ', at);
    out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

// Floor → the floors its files may include besides their own, the shorthands spelt out.
const std::map<std::string, std::vector<std::string>>& matrix() {
  static const std::map<std::string, std::vector<std::string>> m = [] {
    std::map<std::string, std::vector<std::string>> out;
    for (const Row& row : kMatrix) {
      std::vector<std::string>& may = out[row.floor];
      for (const std::string& w : words(row.mayInclude)) {
        if (w == "lib/*") {
          for (const Row& r : kMatrix) {
            if (std::string(r.floor).rfind("lib/", 0) == 0) may.push_back(r.floor);
          }
        } else if (w.back() == '+') {
          const std::string floor = w.substr(0, w.size() - 1);
          may.push_back(floor);
          const auto& theirs = out.at(floor);  // rows come after the floors they build on
          may.insert(may.end(), theirs.begin(), theirs.end());
        } else {
          may.push_back(w);
        }
      }
    }
    return out;
  }();
  return m;
}

// The two programs' mains are floors of their own, named by file: only they pick the real
// terminal.
const std::set<std::string> kMainFiles = {"tav/main", "teb/main"};

// Edges that break the rules today and are on their way out; each must still occur, so an
// entry cannot outlive its reason.
const std::set<std::pair<std::string, std::string>> kKnownUpwardIncludes = {};
const std::set<std::set<std::string>> kKnownCycles = {};

// Private headers of one class spread over several files: they are part of that class's unit.
const std::map<std::string, std::string> kPrivateHeaders = {
    {"platform/curses/curses_state", "platform/curses/curses_terminal"},
    {"tav/mrgeform/form_run_steps", "tav/mrgeform/form_run"},
};

struct Include {
  std::string from;  // relative to src/
  std::string to;
  int line;
};

fs::path sourceDir() { return fs::path(ZOR_SOURCE_DIR); }

std::string stem(const std::string& path) { return path.substr(0, path.rfind('.')); }

std::string unitOf(const std::string& path) {
  const std::string s = stem(path);
  const auto owner = kPrivateHeaders.find(s);
  return owner == kPrivateHeaders.end() ? s : owner->second;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The floor of a file, or nullopt when the matrix has none for it.
std::optional<std::string> floorOf(const std::string& path) {
  if (kMainFiles.count(stem(path))) return stem(path);
  const std::string folder = folderOf(path);
  if (matrix().count(folder)) return folder;
  const std::string wildcard = folderOf(folder) + "/*";
  if (matrix().count(wildcard)) return wildcard;
  return std::nullopt;
}

bool allowed(const std::string& fromFloor, const std::string& toFloor) {
  if (fromFloor == toFloor) return true;
  const auto& may = matrix().at(fromFloor);
  return std::find(may.begin(), may.end(), toFloor) != may.end();
}

std::vector<Include> readIncludesOnce(const fs::path& root) {
  static const std::regex kQuoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string from = fs::relative(entry.path(), root).generic_string();
    std::ifstream in(entry.path());
    std::string text;
    int line = 0;
    std::smatch m;
    while (std::getline(in, text)) {
      ++line;
      if (std::regex_search(text, m, kQuoted)) out.push_back({from, m[1].str(), line});
    }
  }
  std::sort(out.begin(), out.end(), [](const Include& a, const Include& b) {
    return a.from < b.from || (a.from == b.from && a.line < b.line);
  });
  return out;
}

const std::vector<Include>& readIncludes(const fs::path& root) {
  static const std::vector<Include> all = readIncludesOnce(root);
  return all;
}

// Every quoted include that resolves under src/ and breaks the matrix, as one line each.
std::vector<std::string> upwardIncludes(const fs::path& root, const std::vector<Include>& all,
                                        std::set<std::pair<std::string, std::string>>& seenKnown) {
  std::vector<std::string> problems;
  for (const Include& inc : all) {
    const std::string where = "src/" + inc.from + ":" + std::to_string(inc.line) + ": ";
    if (!fs::is_regular_file(root / inc.to)) {
      problems.push_back(where + "\"" + inc.to + "\" is not a file under src/");
      continue;
    }
    const auto from = floorOf(inc.from), to = floorOf(inc.to);
    if (!from || !to) {
      problems.push_back(where + "no floor in the matrix for " + (from ? inc.to : inc.from));
      continue;
    }
    if (allowed(*from, *to)) continue;
    if (kKnownUpwardIncludes.count({inc.from, inc.to})) {
      seenKnown.insert({inc.from, inc.to});
      continue;
    }
    problems.push_back(where + "includes \"" + inc.to + "\": floor " + *from +
                       " may not include floor " + *to);
  }
  return problems;
}

// Strongly connected groups of more than one unit (a header and its .cpp are one unit).
std::vector<std::set<std::string>> unitCycles(const std::vector<Include>& all) {
  std::map<std::string, std::set<std::string>> edges;
  for (const Include& inc : all) {
    const std::string a = unitOf(inc.from), b = unitOf(inc.to);
    edges[b];
    if (a != b) edges[a].insert(b);
  }
  // Tarjan's algorithm, recursive: the include graph is a few hundred files deep at most.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::set<std::string>> groups;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    for (const std::string& w : edges[v]) {
      if (!index.count(w)) {
        visit(w);
        low[v] = std::min(low[v], low[w]);
      } else if (onStack.count(w)) {
        low[v] = std::min(low[v], index[w]);
      }
    }
    if (low[v] != index[v]) return;
    std::set<std::string> group;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      group.insert(w);
    } while (w != v);
    if (group.size() > 1) groups.push_back(group);
  };
  for (const auto& [v, ignored] : edges) {
    if (!index.count(v)) visit(v);
  }
  return groups;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

std::string joined(const std::set<std::string>& group) {
  std::string out;
  for (const std::string& u : group) out += (out.empty() ? "" : " <-> ") + u;
  return out;
}

TEST(IncludeRules, EveryIncludePointsDownTheMatrix) {
  const fs::path root = sourceDir();
  const auto& all = readIncludes(root);
  ASSERT_GT(all.size(), 100u) << "no sources found under " << root;
  std::set<std::pair<std::string, std::string>> seenKnown;
  const auto problems = upwardIncludes(root, all, seenKnown);
  EXPECT_TRUE(problems.empty()) << joined(problems);
  for (const auto& known : kKnownUpwardIncludes) {
    EXPECT_TRUE(seenKnown.count(known))
        << known.first << " no longer includes " << known.second << ": drop it from the list";
  }
}

TEST(IncludeRules, NoTwoFilesNeedEachOther) {
  std::vector<std::string> problems;
  std::set<std::set<std::string>> seenKnown;
  for (const auto& group : unitCycles(readIncludes(sourceDir()))) {
    if (kKnownCycles.count(group)) {
      seenKnown.insert(group);
    } else {
      problems.push_back("include cycle: " + joined(group));
    }
  }
  EXPECT_TRUE(problems.empty()) << joined(problems);
  for (const auto& known : kKnownCycles) {
    EXPECT_TRUE(seenKnown.count(known)) << joined(known) << " is no cycle now: drop it";
  }
}

// The check itself: a storage file planted with an include of a screen file is caught, and
// the same include from a screen file is not.
TEST(IncludeRules, APlantedIncludeFromStorageIntoAScreenFails) {
  const fs::path root = fs::temp_directory_path() /
                        ("zor_include_rules_" + std::to_string(::testing::UnitTest::GetInstance()
                                                                   ->random_seed()));
  fs::remove_all(root);
  fs::create_directories(root / "tav/list");
  std::ofstream(root / "tav/list_program.h") << "#pragma once\n";
  std::ofstream(root / "tav/list/list_file.cpp") << "#include \"tav/list_program.h\"\n";
  std::ofstream(root / "tav/browse.cpp") << "#include \"tav/list_program.h\"\n"
                                         << "#include \"tav/list/list_file.h\"\n";
  std::ofstream(root / "tav/list/list_file.h") << "#pragma once\n";
  std::set<std::pair<std::string, std::string>> seenKnown;
  const auto problems = upwardIncludes(root, readIncludesOnce(root), seenKnown);
  fs::remove_all(root);
  ASSERT_EQ(problems.size(), 1u) << joined(problems);
  EXPECT_EQ(problems[0],
            "src/tav/list/list_file.cpp:1: includes \"tav/list_program.h\": floor tav/list may "
            "not include floor tav");
}

// A floor that may include one that may include it back would make the matrix itself a cycle.
TEST(IncludeRules, TheMatrixPointsOneWay) {
  std::vector<std::string> problems;
  std::function<bool(const std::string&, const std::string&, std::set<std::string>&)> reaches =
      [&](const std::string& from, const std::string& target, std::set<std::string>& seen) {
        if (!seen.insert(from).second || !matrix().count(from)) return false;
        for (const std::string& next : matrix().at(from)) {
          if (next == target || reaches(next, target, seen)) return true;
        }
        return false;
      };
  for (const auto& [floor, ignored] : matrix()) {
    std::set<std::string> seen;
    if (reaches(floor, floor, seen)) problems.push_back(floor + " can reach itself");
  }
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(IncludeRules, TheProgramsNeverIncludeEachOther) {
  for (const std::string a : {"teb", "teb/main"}) {
    for (const auto& [floor, ignored] : matrix()) {
      if (floor.rfind("tav", 0) == 0) {
        EXPECT_FALSE(allowed(a, floor)) << a << " -> " << floor;
        EXPECT_FALSE(allowed(floor, a)) << floor << " -> " << a;
      }
    }
  }
}

}  // namespace
