// Finding the other program: next to the running executable, never in the current directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/error_trap.h"
#include "platform/headless_terminal.h"
#include "platform/sibling.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testsupport::ScopedCwd;
using testsupport::TempDir;
namespace fs = std::filesystem;

// Sets the permissions explicitly after writing, replacing whatever mode the new file got, so the
// execute bit is exactly what the caller asked for.
fs::path writeProgram(const TempDir& dir, const std::string& name, fs::perms perms) {
  const fs::path p = dir.write(name, "#!/bin/sh\nexit 0\n");
  fs::permissions(p, perms);
  return p;
}

TEST(Sibling, AnExecutableFileInTheGivenDirectoryIsFound) {
  TempDir dir;
  writeProgram(dir, "tav", fs::perms::owner_all);
  writeProgram(dir, "notes", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory(dir.path() / "teb");
  EXPECT_EQ(siblingPathIn(dir.str(), "tav"), (dir.path() / "tav").string());
  EXPECT_EQ(siblingPathIn(dir.str(), "notes"), "");  // not executable
  EXPECT_EQ(siblingPathIn(dir.str(), "teb"), "");    // a directory
  EXPECT_EQ(siblingPathIn(dir.str(), "missing"), "");
  // This path leads back to the same executable found above, so the empty result must come from
  // refusing a name with a path in it, not from a file that is absent.
  EXPECT_EQ(siblingPathIn(dir.str(), "../" + dir.path().filename().string() + "/tav"), "");
  EXPECT_EQ(siblingPathIn("", "tav"), "");
}

TEST(Sibling, TheRunningExecutablesDirectoryIsSearchedNotTheCurrentOne) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(ownDirectory(), self.parent_path().string());
  // The test binary is the one program sure to be in that directory, which proves that the search
  // can succeed before the misses below are checked.
  EXPECT_TRUE(siblingExists(self.filename().string()));

  TempDir cwd;
  // The planted file is executable, so only its location can be the reason it is not found.
  writeProgram(cwd, "zor-planted", fs::perms::owner_all);
  ScopedCwd in(cwd.path());
  EXPECT_FALSE(siblingExists("zor-planted"));
  HeadlessTerminal terminal;
  EXPECT_EQ(startSibling("zor-planted", terminal), doserr::kFileNotFound);
  EXPECT_EQ(terminal.restores(), 0);  // nothing to run: the screen stays as it is
}

}  // namespace
}  // namespace platform
