// OFD locks: two opens of one file conflict as two programs would, shared locks share, a
// released lock frees the file, a bounded wait gives up, and errno outcomes.
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

#include "support/temp_dir.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

TEST(FileLock, OpensOfOneFileConflictAsProgramsWould) {
  testsupport::TempDir dir;
  const std::string file = dir.write("Contacts.Dat", "x").string();
  FileLock a, b, c;
  ASSERT_EQ(a.tryLock(file, LockKind::Exclusive), LockResult::Held);
  EXPECT_EQ(b.tryLock(file, LockKind::Shared), LockResult::InUse);
  EXPECT_EQ(b.tryLock(file, LockKind::Exclusive), LockResult::InUse);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(b.lockWithin(file, LockKind::Shared, milliseconds(150), milliseconds(20)),
            LockResult::InUse);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, milliseconds(150));
  a.release();
  ASSERT_EQ(b.tryLock(file, LockKind::Shared), LockResult::Held);
  EXPECT_EQ(c.tryLock(file, LockKind::Shared), LockResult::Held) << "shared locks share";
  EXPECT_EQ(a.tryLock(file, LockKind::Exclusive), LockResult::InUse);
  // Moving a lock keeps it; its end frees the file.
  { FileLock moved = std::move(b); }
  c.release();
  EXPECT_EQ(a.tryLock(file, LockKind::Exclusive), LockResult::Held);
}

TEST(FileLock, AMissingFileAndRefusedLocksMeanGoOnWithout) {
  testsupport::TempDir dir;
  FileLock l;
  EXPECT_EQ(l.tryLock((dir.path() / "none").string(), LockKind::Shared), LockResult::NotSupported);
  EXPECT_EQ(l.lastError(), ENOENT);
  EXPECT_FALSE(l.held());
  struct Case {
    int err;
    LockResult result;
  };
  for (const Case c : {Case{EAGAIN, LockResult::InUse}, Case{EACCES, LockResult::InUse},
                       Case{EROFS, LockResult::NotSupported}, Case{ENOLCK, LockResult::NotSupported},
                       Case{EOPNOTSUPP, LockResult::NotSupported},
                       Case{EINVAL, LockResult::NotSupported}}) {
    EXPECT_EQ(lockResultFromErrno(c.err), c.result) << c.err;
  }
}

}  // namespace
}  // namespace platform
