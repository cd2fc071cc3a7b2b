// The trap stack: retry through the current trap, the end of the program without one.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/error_trap.h"
#include "recording_trap.h"

namespace platform {
namespace {

TEST(ErrorTrap, RetryRunsTheOperationAgainAfterEachError) {
  TrapStack stack;
  // The handler returns without throwing, which lets retry() call the operation again. The scope
  // is declared after the trap, so it is destroyed first, while the trap still exists.
  RecordingTrap trap([](int) {});
  TrapScope scope(stack, trap);
  int calls = 0;
  stack.retry([&] {
    ++calls;
    // Calls 1 and 2 fail and call 3 returns 0, which ends the loop: three calls, two recorded
    // errors.
    return calls == 1 ? doserr::kDiskNotReady : calls == 2 ? doserr::kDeviceFault : 0;
  });
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(trap.errors, (std::vector<int>{doserr::kDiskNotReady, doserr::kDeviceFault}));
}

TEST(ErrorTrap, TheInnermostTrapAnswersAndLeavesWithItsScope) {
  TrapStack stack;
  RecordingTrap outer([](int) {});
  TrapScope outerScope(stack, outer);
  {
    RecordingTrap inner;  // ends the operation
    TrapScope innerScope(stack, inner);
    EXPECT_THROW(stack.retry([] { return doserr::kOutOfPaper; }), ProgramEnd);
    EXPECT_EQ(inner.errors, (std::vector<int>{doserr::kOutOfPaper}));
  }
  // With the inner scope closed, this error reaches the outer trap, whose handler returns, so
  // fail() returns too. The outer list holds this one error because kOutOfPaper went to the inner
  // trap alone.
  stack.fail(doserr::kDeviceIO);
  EXPECT_EQ(outer.errors, (std::vector<int>{doserr::kDeviceIO}));
}

TEST(ErrorTrap, WithoutATrapTheProgramEndsWithStatusOne) {
  TrapStack stack;
  try {
    stack.retry([] { return doserr::kPathNotFound; });
    FAIL() << "no ProgramEnd";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
  }
  EXPECT_EQ(stack.lastUntrappedError(), doserr::kPathNotFound);
}

TEST(ErrorTrap, ErrnoBecomesTheDosNumber) {
  const std::pair<int, int> cases[] = {
      {ENOENT, doserr::kFileNotFound},   {ENOTDIR, doserr::kPathNotFound},
      {EACCES, doserr::kPermissionDenied}, {ENOSPC, doserr::kDiskFull},
      {EMFILE, doserr::kTooManyFiles},   {EIO, doserr::kDeviceIO},
      {EPIPE, doserr::kDeviceFault},     {ENAMETOOLONG, doserr::kBadFileName},
  };
  // The fallback of -1 makes an errno without its own mapping show up as a mismatch.
  for (const auto& [err, dos] : cases) EXPECT_EQ(dosErrorFromErrno(err, -1), dos) << err;
  // ELOOP has no mapping, so the caller's fallback comes back.
  EXPECT_EQ(dosErrorFromErrno(ELOOP, doserr::kInternalError), doserr::kInternalError);
}

}  // namespace
}  // namespace platform
