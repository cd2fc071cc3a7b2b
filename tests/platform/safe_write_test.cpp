// The whole-file replacement's rough edges: a folder that takes no new file while the file
// itself may be written (written in place), the temporary files a killed save left, and
// links planted at the names a save or the recovery file writes.
#include "platform/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A process id that belonged to a process which has ended.
pid_t endedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

void age(const fs::path& p, int seconds) {
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  const utimbuf times{st.st_atime - seconds, st.st_mtime - seconds};
  ASSERT_EQ(::utime(p.c_str(), &times), 0);
}

TEST(SafeWrite, TheNextSaveRemovesTemporariesOfEndedProcessesOnly) {
  testsupport::TempDir dir;
  const std::string dead = std::to_string(endedProcess());
  struct Case {
    std::string name;
    int ageSeconds;
    bool removed;
  };
  const Case cases[] = {
      {".FORM.ZRK." + dead + "-0.tmp", 600, true},
      {".OTHER.ZRK." + dead + "-12.tmp", 600, true},
      {".FORM.ZRK." + dead + "-1.tmp", 0, false},   // just written: maybe another machine's
      {".FORM.ZRK.1-0.tmp", 600, false},            // its process is alive
      {"FORM.ZRK." + dead + "-0.tmp", 600, false},  // not a name of ours
      {".FORM.ZRK." + dead + "-x.tmp", 600, false},
      {".FORM.ZRK." + dead + ".tmp", 600, false},
  };
  for (const Case& c : cases) age(dir.write(c.name, "half a form"), c.ageSeconds);
  ASSERT_EQ(replaceHostFile((dir.path() / "NEW.ZRK").string(), "form"), 0);
  for (const Case& c : cases) EXPECT_EQ(!fs::exists(dir.path() / c.name), c.removed) << c.name;
  EXPECT_EQ(dir.read("NEW.ZRK"), "form");
}

// A link planted at a name the form save or the recovery file writes (the save's first
// temporaries, the recovery file itself), dangling or to a file elsewhere, never leads the
// write out of the folder: the file elsewhere is as it was, and the name written is a file.
TEST(SafeWrite, ALinkAtANameASaveWritesNeverLeadsTheWriteOutOfTheFolder) {
  const std::string pid = std::to_string(::getpid());
  struct Case {
    const char* what;
    std::vector<std::string> linked;  // names planted as links
    std::string written;              // the name the write makes
    bool fresh;                       // the last words' fresh file, else the safe replacement
  };
  const Case cases[] = {
      {"form save", {".INV.ZRK." + pid + "-0.tmp", ".INV.ZRK." + pid + "-1.tmp"}, "INV.ZRK", false},
      {"recovery file", {".INV.ZRK.recovery"}, ".INV.ZRK.recovery", false},
      {"last words", {".INV.ZRK.recovery"}, ".INV.ZRK.recovery", true},
  };
  for (const Case& c : cases) {
    for (const bool dangling : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (dangling ? ", dangling" : ", to a file"));
      testsupport::TempDir dir, elsewhere;
      const fs::path target = elsewhere.path() / "target";
      if (!dangling) elsewhere.write("target", "kept");
      for (const std::string& name : c.linked) fs::create_symlink(target, dir.path() / name);
      const std::string path = (dir.path() / c.written).string();
      ASSERT_EQ(c.fresh ? writeFreshHostFile(path, "form") : replaceHostFile(path, "form"), 0);
      EXPECT_EQ(fs::exists(target), !dangling);
      if (!dangling) {
        EXPECT_EQ(elsewhere.read("target"), "kept");
      }
      EXPECT_FALSE(fs::is_symlink(path));
      EXPECT_EQ(dir.read(c.written), "form");
    }
  }
}

TEST(SafeWrite, AFolderThatTakesNoNewFileGetsTheFileWrittenInPlace) {
  testsupport::TempDir dir;
  const fs::path file = dir.write("FORM.ZRK", "the old form, longer than the new one");
  // An immutable folder refuses new names to root too, while its files stay writable.
  const std::string lock = "chattr +i '" + dir.str() + "' 2>/dev/null";
  const std::string unlock = "chattr -i '" + dir.str() + "' 2>/dev/null";
  if (std::system(lock.c_str()) != 0) {
    GTEST_SKIP() << "chattr +i is not possible here (not root, or the file system has no "
                    "immutable flag): the in-place fallback is not tested";
  }
  const int shorter = replaceHostFile(file.string(), "new form");
  const int longer = replaceHostFile(file.string(), std::string(5000, 'x'));
  const int fresh = replaceHostFile((dir.path() / "NEW.ZRK").string(), "x");
  ASSERT_EQ(std::system(unlock.c_str()), 0);
  EXPECT_EQ(shorter, 0);
  EXPECT_EQ(longer, 0);
  EXPECT_EQ(dir.read("FORM.ZRK"), std::string(5000, 'x'));
  EXPECT_NE(fresh, 0);  // a new file still needs the folder
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) entries += e.exists() ? 1 : 0;
  EXPECT_EQ(entries, 1u);
}

}  // namespace
}  // namespace platform
