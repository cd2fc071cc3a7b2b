/*
 * Checks that a spool gives back exactly the bytes appended to it, on repeated reads, after a
 * clear and after a failed append.
 */
#include "platform/job_spool.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/file_size_limit.h"

namespace platform {
namespace {

// EXPECT rather than ASSERT, since gtest's fatal macros need a void function.
std::string readBack(const JobSpool& spool) {
  std::string all;
  EXPECT_EQ(spool.forEachChunk([&](std::string_view chunk) {
    all.append(chunk);
    return true;
  }),
            0);
  return all;
}

TEST(JobSpool, KeepsEveryByteInOrderAcrossChunks) {
  JobSpool spool;
  EXPECT_TRUE(spool.empty());
  EXPECT_EQ(spool.fd(), -1);
  std::string job;
  for (int i = 0; i < 20000; ++i) job += "line " + std::to_string(i) + "\r\n";  // several chunks
  // The 228890 bytes go in as 229 pieces; substr shortens the last to 890.
  for (std::size_t at = 0; at < job.size(); at += 1000) {
    ASSERT_EQ(spool.append(std::string_view(job).substr(at, 1000)), 0);
  }
  EXPECT_EQ(spool.size(), job.size());
  EXPECT_EQ(readBack(spool), job);
  EXPECT_EQ(readBack(spool), job) << "read again for a second try of the job";
  spool.clear();
  EXPECT_TRUE(spool.empty());
  EXPECT_EQ(readBack(spool), "");
}

TEST(JobSpool, AnAppendThatCannotBeWrittenLeavesTheSpoolAsItWas) {
  JobSpool spool;
  ASSERT_EQ(spool.append("kept"), 0);
  {
    // Scoped so that the limit is gone before the append below, which must succeed.
    FileSizeLimit limit(1000);
    EXPECT_EQ(spool.append(std::string(5000, 'x')), EFBIG);
  }
  // Any 'x' left behind by the failed append would show up here.
  EXPECT_EQ(readBack(spool), "kept");
  ASSERT_EQ(spool.append(" and more"), 0);
  EXPECT_EQ(readBack(spool), "kept and more");
}

}  // namespace
}  // namespace platform
