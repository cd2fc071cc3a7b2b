// Open DOS files through the headless machine: modes, text lines, records, the trap's retry,
// and the whole-file replacement.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "file_size_limit.h"
#include "platform/dos_file.h"
#include "platform/safe_write.h"
#include "recording_trap.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testsupport::HeadlessMachine;
using testsupport::ScopedCwd;
using testsupport::TempDir;
using Mode = DosFile::Mode;

// Drive C on a temporary directory, which is also the current directory.
class DosFileTest : public ::testing::Test {
 protected:
  // Drive C and the working directory are the same temporary directory, so "C:\OUT.TXT" and
  // "out.txt" lead to one file.
  DosFileTest()
      : cwd_(tmp_.path()), machine_("", {}, {{'C', tmp_.str()}}), slot_(machine_.machine().traps()) {}

  // Installs a trap for the rest of the test.
  RecordingTrap& trap(std::function<void(int)> fix = {}) { return slot_.install(std::move(fix)); }

  // Byte i is 'a' + i % 26, so byte 26 is 'a' again. A byte lost or written twice shifts
  // everything after it, which a comparison with the expected text shows.
  static std::string pattern(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
  }

  // The order of these members matters: the directory must exist before cwd_ enters it and
  // machine_ maps it, and slot_ takes the traps of machine_. They are destroyed in reverse, so the
  // directory goes last.
  TempDir tmp_;
  ScopedCwd cwd_;
  HeadlessMachine machine_;
  TrapSlot slot_;
};

TEST_F(DosFileTest, ReadLineSplitsDosAndUnixLinesAndStopsAtControlZ) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A CR is dropped before an LF or at the end of the file but kept inside a line. Control-Z ends
  // the text, though what stands before it still counts as a line. In the long case the CR is byte
  // 4095 and the LF byte 4096, so a reader working in blocks of 4096 sees them apart.
  const std::vector<Case> cases = {
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\r\nb\x1a" "after\r\n", {"a", "b"}},
      {"\x1a", {}},
      {"", {}},
      {"last\r", {"last"}},
      {"in\rside\n", {"in\rside"}},
      {std::string(4095, 'x') + "\r\n" + "y", {std::string(4095, 'x'), "y"}},  // CR | LF
  };
  for (const Case& c : cases) {
    tmp_.write("LINES.TXT", c.bytes);
    auto f = DosFile::open("lines.txt", Mode::Input);
    std::vector<std::string> got;
    std::string line;
    while (f->readLine(line)) got.push_back(line);
    // The message shows 20 bytes at most, as one case is over 4000 bytes long.
    EXPECT_EQ(got, c.lines) << c.bytes.substr(0, 20);
    // Reading on after the end must keep failing; in the control-Z case this also shows that
    // "after" stays out of reach.
    EXPECT_FALSE(f->readLine(line));
  }
}

TEST_F(DosFileTest, OutputAppendAndRandomModes) {
  {
    auto f = DosFile::open("C:\\OUT.TXT", Mode::Output);
    f->write("first\r\n");
    EXPECT_EQ(f->length(), 7u);  // the buffered bytes count
    f->close();
  }
  {
    // The other spelling must find OUT.TXT; on a case-sensitive host a second file would otherwise
    // appear and the read below would miss "second".
    auto f = DosFile::open("out.txt", Mode::Append);
    f->write("second\r\n");
    f->close();
  }
  EXPECT_EQ(tmp_.read("OUT.TXT"), "first\r\nsecond\r\n");
  // Opening for output empties the file even when nothing is written.
  DosFile::open("Out.Txt", Mode::Output)->close();
  EXPECT_EQ(tmp_.read("OUT.TXT"), "");

  auto r = DosFile::open("RECORDS.DAT", Mode::Random);  // created when missing
  const std::string rec = "0123456789";
  // The file is empty, so this leaves a gap of 400 bytes before the record: 400 + 10 gives the
  // length 410.
  r->writeAt(400, std::span(reinterpret_cast<const std::uint8_t*>(rec.data()), rec.size()));
  EXPECT_EQ(r->length(), 410u);
  std::uint8_t buf[20];
  // Filled with 0xFF so that the zeros checked below can only come from readAt.
  std::fill(std::begin(buf), std::end(buf), 0xFF);
  r->readAt(405, buf);  // five bytes of the record, then zeros beyond the end
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 5), "56789");
  for (std::size_t i = 5; i < 20; ++i) EXPECT_EQ(buf[i], 0) << i;
  // Bytes in the gap that was skipped by the write read as zero.
  r->readAt(0, std::span(buf, 4));
  EXPECT_EQ(buf[0], 0);
  r->close();
  EXPECT_EQ(std::filesystem::file_size(tmp_.path() / "RECORDS.DAT"), 410u);
}

TEST_F(DosFileTest, FailuresGoThroughTheTrapAndContinueRetries) {
  // The trap's function repairs the cause and the failed open is then tried again, so the caller
  // gets an open file and sees no error.
  RecordingTrap& t = trap([&](int err) {
    if (err == doserr::kFileNotFound) tmp_.write("LATE.DAT", "here\n");
  });
  auto f = DosFile::open("LATE.DAT", Mode::Input);
  std::string line;
  ASSERT_TRUE(f->readLine(line));
  EXPECT_EQ(line, "here");
  // One entry means that the first retry succeeded.
  EXPECT_EQ(t.errors, (std::vector<int>{doserr::kFileNotFound}));
}

TEST_F(DosFileTest, DirectoriesAndMissingPathsAreReported) {
  std::filesystem::create_directory(tmp_.path() / "FORMS");
  std::unique_ptr<DosFile> f;
  for (const Mode m : {Mode::Input, Mode::Output, Mode::Append, Mode::Random}) {
    // openHost takes a host path and returns the error code, so no trap is needed here, unlike
    // DosFile::open below.
    EXPECT_EQ(DosFile::openHost((tmp_.path() / "FORMS").string(), m, f), doserr::kPathFileAccess);
  }
  struct Case {
    const char* name;
    int err;
  };
  const Case cases[] = {{"forms", doserr::kPathFileAccess},
                        {"NOPE\\X.DAT", doserr::kPathNotFound},
                        {"A*.DAT", doserr::kBadFileName},
                        {"Q:X.DAT", doserr::kDiskNotReady}};
  for (const Case& c : cases) {
    // A new trap for each case, so its list holds the errors of that case alone.
    RecordingTrap& t = trap();  // ends the operation at the first error
    EXPECT_THROW(DosFile::open(c.name, Mode::Output), ProgramEnd) << c.name;
    EXPECT_EQ(t.errors, (std::vector<int>{c.err})) << c.name;
  }
  // Opening a directory for output must not remove or replace it.
  EXPECT_TRUE(std::filesystem::is_directory(tmp_.path() / "FORMS"));
}

TEST_F(DosFileTest, WritesCutShortContinueWithoutRepeatingBytes) {
  const std::string text = pattern(3000);
  const std::string rec = pattern(1000);
  // Both files are opened before the limit is set, so only the writes can meet it.
  auto seq = DosFile::open("SEQ.TXT", Mode::Output);
  auto rnd = DosFile::open("RND.DAT", Mode::Random);
  seq->write(text);  // buffered
  FileSizeLimit limit(1000);
  RecordingTrap& t = trap([&](int) { limit.lift(); });
  seq->close();  // the buffer goes out: 1000 bytes, then the error, then the rest
  EXPECT_EQ(t.errors, (std::vector<int>{doserr::kDiskFull}));
  // A retry from the first byte would leave 4000 bytes, with 'a' at byte 1000 where the pattern
  // has 'm' (1000 % 26 is 12).
  EXPECT_EQ(tmp_.read("SEQ.TXT"), text);

  FileSizeLimit again(1000);
  RecordingTrap& t2 = trap([&](int) { again.lift(); });
  // The record covers bytes 500 to 1499, so its first half fits under the limit and the retry has
  // to go on at byte 1000 of the file, which is byte 500 of the record.
  rnd->writeAt(500, std::span(reinterpret_cast<const std::uint8_t*>(rec.data()), rec.size()));
  rnd->close();
  EXPECT_EQ(t2.errors, (std::vector<int>{doserr::kDiskFull}));
  EXPECT_EQ(tmp_.read("RND.DAT"), std::string(500, '\0') + rec);
}

// A mapped random file: writes inside the file are on it at once (another reader sees them
// before any sync), writes that extend it go through the trap as before.
TEST_F(DosFileTest, MappedWritesReachTheFileAtOnceAndExtendingWritesStillTrap) {
  // The span only borrows the string's bytes. A temporary passed to it lives to the end of the
  // full statement, long enough for the call but not for a span kept in a variable.
  auto bytesOf = [](const std::string& s) {
    return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  auto f = DosFile::open("IDX.DAT", Mode::Random);
  f->writeAt(0, bytesOf(std::string(600, '.')));
  // The mapping is asked for with more room than the 600 bytes the file has, so the file can grow
  // to 610 and stay within it.
  f->mapForWriting(1024);
  f->writeAt(100, bytesOf("inside"));
  // The file is read by its name while f is still open, so the bytes must have left f. Two dots on
  // either side show that the neighbours are untouched.
  EXPECT_EQ(tmp_.read("IDX.DAT").substr(98, 10), "..inside..");
  f->writeAt(590, bytesOf(pattern(20)));  // reaches beyond the end: extends the file
  EXPECT_EQ(f->length(), 610u);
  f->writeAt(605, bytesOf("ZZ"));  // inside the grown file
  FileSizeLimit limit(700);
  RecordingTrap& t = trap([&](int) { limit.lift(); });
  f->writeAt(1000, bytesOf(pattern(100)));  // beyond the limit and the mapping
  EXPECT_EQ(t.errors, (std::vector<int>{doserr::kDiskFull}));
  std::uint8_t back[8];
  // Bytes 602 to 609 hold pattern bytes 12 to 19, "mnopqrst", with "pq" at 605 overwritten by
  // "ZZ".
  f->readAt(602, back);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back), 8), "mnoZZrst");
  f->close();
  const std::string all = tmp_.read("IDX.DAT");
  // Asserted, because substr throws when its start lies beyond the end of a shorter file.
  ASSERT_EQ(all.size(), 1100u);
  EXPECT_EQ(all.substr(100, 6), "inside");
  EXPECT_EQ(all.substr(590, 20), pattern(15) + "ZZ" + pattern(20).substr(17));
  EXPECT_EQ(all.substr(1000), pattern(100));
}

TEST_F(DosFileTest, ReplaceFileSwapsTheWholeContentOrNothing) {
  tmp_.write("FORM.ZRK", "old content");
  ::chmod((tmp_.path() / "FORM.ZRK").c_str(), 0640);
  replaceFile("form.zrk", "new content");
  EXPECT_EQ(tmp_.read("FORM.ZRK"), "new content");
  struct stat st {};
  ASSERT_EQ(::stat((tmp_.path() / "FORM.ZRK").c_str(), &st), 0);
  // The mask drops the file type bits. The new content must keep the mode 0640 that the old file
  // had.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  {
    // Only 4 of the 22 bytes fit, so the write fails partway; the old content must still be there
    // afterwards.
    FileSizeLimit limit(4);
    EXPECT_EQ(replaceHostFile((tmp_.path() / "FORM.ZRK").string(), "too long for the limit"),
              doserr::kDiskFull);
  }
  EXPECT_EQ(tmp_.read("FORM.ZRK"), "new content");
  std::filesystem::create_directory(tmp_.path() / "ADIR");
  EXPECT_EQ(replaceHostFile((tmp_.path() / "ADIR").string(), "x"), doserr::kPathFileAccess);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(tmp_.path())) {
    left.push_back(e.path().filename().string());
  }
  // A directory iterator gives its entries in no set order.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"ADIR", "FORM.ZRK"}));  // no temporary file left

  // The missing directory is made by the trap, and the replacement is then tried again as a whole.
  RecordingTrap& t = trap([&](int) { std::filesystem::create_directory(tmp_.path() / "NEW"); });
  replaceFile("NEW\\A.ZRK", "made");
  EXPECT_EQ(t.errors, (std::vector<int>{doserr::kPathNotFound}));
  EXPECT_EQ(tmp_.read("NEW/A.ZRK"), "made");
}

}  // namespace
}  // namespace platform
