// DOS drives, names and directory search on temporary directories.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "platform/error_trap.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testsupport::ScopedCwd;
using testsupport::TempDir;

// Drive D on a temporary directory:
//   Forms/Invoice.zrk  Forms/Letter.ZRK  Forms/notes.txt  Forms/.hidden.zrk
//   Forms/LongerName.zrk  Forms/Sub/  readme  A.DAT  AB.DAT  ABC.DAT
class DosFilesTest : public ::testing::Test {
 protected:
  // The working directory is the root of drive D, so a name without drive or leading separator
  // starts there.
  DosFilesTest() : cwd_(tmp_.path()) {
    tmp_.write("Forms/Invoice.zrk", "invoice");
    tmp_.write("Forms/Letter.ZRK", "letter");
    tmp_.write("Forms/notes.txt", "");
    tmp_.write("Forms/.hidden.zrk", "");
    tmp_.write("Forms/LongerName.zrk", "");
    std::filesystem::create_directory(tmp_.path() / "Forms/Sub");
    tmp_.write("readme", "");
    for (const char* name : {"A.DAT", "AB.DAT", "ABC.DAT"}) tmp_.write(name, "");
  }

  // The empty case is separate because appending an empty path would add a trailing separator,
  // which resolve does not give for "D:\".
  std::string host(const std::string& relative) const {
    return relative.empty() ? tmp_.str() : (tmp_.path() / relative).string();
  }
  // Each call makes a new file system that has read nothing from earlier ones; it takes its
  // current drive from the working directory.
  DosFileSystem makeFs() const { return DosFileSystem({{'D', tmp_.str()}}); }

  // Keeps the order of find, which the tests of "." and ".." and of repeatable order rely on.
  static std::vector<std::string> names(const std::vector<DirEntry>& entries) {
    std::vector<std::string> out;
    for (const DirEntry& e : entries) out.push_back(e.name);
    return out;
  }
  static std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  TempDir tmp_;
  ScopedCwd cwd_;
};

TEST_F(DosFilesTest, ResolvesDosPathsCaseBlindWithBothSeparators) {
  const DosFileSystem fs = makeFs();
  struct Case {
    const char* dos;
    int err;
    const char* host;  // relative to the drive's directory
  };
  // The last component may be missing, as for a file about to be created, but those before it must
  // be existing directories. "README." means a name with an empty extension and finds "readme".
  // The string "A\x01" "B" is in two pieces because B is a hex digit and would otherwise join the
  // escape.
  const Case cases[] = {
      {"D:\\FORMS\\INVOICE.ZRK", 0, "Forms/Invoice.zrk"},
      {"d:/forms/invoice.zrk", 0, "Forms/Invoice.zrk"},
      {"Forms/Invoice.zrk", 0, "Forms/Invoice.zrk"},
      {"D:FORMS\\SUB", 0, "Forms/Sub"},
      {"\\FORMS\\.\\LETTER.zrk", 0, "Forms/Letter.ZRK"},
      {"FORMS\\\\NEW.ZRK", 0, "Forms/NEW.ZRK"},  // a new file keeps the program's spelling
      {"D:\\FORMS\\..\\..\\..\\A.DAT", 0, "A.DAT"},  // ".." stays at the drive's root
      {"..\\..\\Forms\\..\\..\\ab.dat", 0, "AB.DAT"},
      {"README.", 0, "readme"},
      {"D:\\", 0, ""},
      {"D:", 0, ""},
      {"D:\\FORMS\\", 0, "Forms"},
      {"D:\\NOPE\\X.ZRK", doserr::kPathNotFound, nullptr},
      {"D:\\FORMS\\INVOICE.ZRK\\X", doserr::kPathNotFound, nullptr},  // a file is no directory
      {"D:\\FORMS\\*.ZRK", doserr::kBadFileName, nullptr},
      {"D:\\FO?MS\\X", doserr::kBadFileName, nullptr},
      {"D:\\NOPE\\BAD*", doserr::kBadFileName, nullptr},  // the bad name is reported first
      {"A\x01" "B", doserr::kBadFileName, nullptr},
      {"A<B", doserr::kBadFileName, nullptr},
      {"...", doserr::kBadFileName, nullptr},
      {"", doserr::kBadFileName, nullptr},
      {"1:X", doserr::kBadFileName, nullptr},
      {"Q:\\X", doserr::kDiskNotReady, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos);
    std::string got;
    ASSERT_EQ(fs.resolve(c.dos, got), c.err);
    // The failing cases have a null host, which must not be turned into a string.
    if (c.err == 0) {
      EXPECT_EQ(got, host(c.host));
    }
  }
  std::string root;
  // Drive C was not mapped by the test; it stands for the host's root directory.
  ASSERT_EQ(fs.resolve("C:\\", root), 0);
  EXPECT_EQ(root, "/");
}

TEST_F(DosFilesTest, ExactSpellingWinsOverOtherCases) {
  // Two names that differ only in case need a host file system that tells them apart.
  tmp_.write("Data.txt", "1");
  tmp_.write("DATA.TXT", "2");
  const DosFileSystem fs = makeFs();
  std::string got;
  ASSERT_EQ(fs.resolve("Data.txt", got), 0);
  EXPECT_EQ(got, host("Data.txt"));
  // "data.TXT" equals neither name exactly. "DATA.TXT" comes first because its second byte 'A'
  // (0x41) is below 'a' (0x61).
  ASSERT_EQ(fs.resolve("data.TXT", got), 0);
  EXPECT_EQ(got, host("DATA.TXT"));  // no exact match: the first by byte order, every time
}

TEST_F(DosFilesTest, CodePageNamesMatchUtf8HostNames) {
  tmp_.write("Müller.dat", "");
  tmp_.write("Über.DAT", "");
  tmp_.write("Жук.dat", "");  // no code page 437 code for these letters: not listed
  const DosFileSystem fs = makeFs();
  // Names come back in code page 437, where 0x81 is ü and 0x9A is Ü, not in the host's UTF-8.
  // "\x9A" stands apart from "ber" because b and e are hex digits.
  EXPECT_EQ(sorted(names(fs.find("*.DAT", 0))),
            sorted({"A.DAT", "AB.DAT", "ABC.DAT", "M\x81ller.dat", "\x9A" "ber.DAT"}));
  std::string got;
  // The way back: the code page name finds the UTF-8 file, with the ASCII letters matched in
  // either case.
  ASSERT_EQ(fs.resolve("M\x81LLER.DAT", got), 0);
  EXPECT_EQ(got, host("Müller.dat"));
  ASSERT_EQ(fs.resolve("\x9A" "BER.DAT", got), 0);
  EXPECT_EQ(got, host("Über.DAT"));
}

TEST_F(DosFilesTest, ChangeDirMovesTheCurrentDirectoryAndTheWorkingDirectoryWithIt) {
  DosFileSystem fs = makeFs();
  EXPECT_EQ(fs.currentDrive(), 'D');
  // Drive 0 means the current drive. C is at its root although the working directory also lies
  // below "/".
  EXPECT_EQ(fs.currentDir(0), "\\");
  EXPECT_EQ(fs.currentDir('C'), "\\");

  ASSERT_EQ(fs.changeDir("forms"), 0);
  EXPECT_EQ(fs.currentDir('d'), "\\Forms");  // the host's spelling
  // The process moves too, so plain host calls with relative names agree with the DOS paths.
  EXPECT_EQ(std::filesystem::current_path(), tmp_.path() / "Forms");
  std::string got;
  ASSERT_EQ(fs.resolve("INVOICE.ZRK", got), 0);
  EXPECT_EQ(got, host("Forms/Invoice.zrk"));
  ASSERT_EQ(fs.resolve("..\\A.DAT", got), 0);
  EXPECT_EQ(got, host("A.DAT"));
  // Without a separator after the colon the path starts in D's current directory, so "D:SUB" is
  // Forms/Sub here and not a Sub at the root.
  ASSERT_EQ(fs.resolve("D:SUB", got), 0);
  EXPECT_EQ(got, host("Forms/Sub"));

  ASSERT_EQ(fs.changeDir("SUB\\"), 0);
  EXPECT_EQ(fs.currentDir(0), "\\Forms\\Sub");
  EXPECT_EQ(fs.changeDir("\\NOPE"), doserr::kPathNotFound);
  // From Forms\Sub the ".." leads to Forms, where INVOICE.ZRK exists but is a file.
  EXPECT_EQ(fs.changeDir("..\\INVOICE.ZRK"), doserr::kPathNotFound);
  // A failed change leaves both the DOS directory and the process's directory as they were.
  EXPECT_EQ(fs.currentDir(0), "\\Forms\\Sub");
  EXPECT_EQ(std::filesystem::current_path(), tmp_.path() / "Forms/Sub");

  EXPECT_EQ(fs.changeDrive('q'), doserr::kDiskNotReady);
  EXPECT_EQ(fs.currentDrive(), 'D');
  ASSERT_EQ(fs.changeDrive('c'), 0);
  EXPECT_EQ(fs.currentDrive(), 'C');
  // Changing the drive also moves the process, to the current directory of the new drive.
  EXPECT_EQ(std::filesystem::current_path(), "/");
  EXPECT_EQ(fs.currentDir('D'), "\\Forms\\Sub");  // each drive keeps its own
  ASSERT_EQ(fs.changeDrive('d'), 0);
  // Coming back to D restores the directory it was left in.
  EXPECT_EQ(std::filesystem::current_path(), tmp_.path() / "Forms/Sub");
  // Two levels down, four ".." are two too many; the extra ones stay at the root and are no error.
  ASSERT_EQ(fs.changeDir("..\\..\\..\\.."), 0);
  EXPECT_EQ(fs.currentDir(0), "\\");
}

TEST_F(DosFilesTest, TheCurrentDirectoryIsTheWorkingDirectoryUnderTheCurrentDrive) {
  const DosFileSystem fs = makeFs();
  tmp_.write("My Forms/Tax.zrk", "");
  {
    // The file system takes the working directory as it is at each question, so a move made behind
    // its back counts at once. It need not be told through changeDir.
    ScopedCwd moved(tmp_.path() / "My Forms");  // after the file system was made
    EXPECT_EQ(fs.currentDir(0), "\\My Forms");
    std::string got;
    ASSERT_EQ(fs.resolve("NEW.ZRK", got), 0);
    EXPECT_EQ(got, host("My Forms/NEW.ZRK"));
    // The file picker lists "drive:" + current directory + "\" + pattern.
    EXPECT_EQ(names(fs.find("D:" + fs.currentDir(0) + "\\*.ZRK", 0)),
              (std::vector<std::string>{"Tax.zrk"}));
  }
  {
    // D cannot express "/" as a path, so it falls back to the directory it holds itself, the root,
    // as changeDir was not called here.
    ScopedCwd outside("/");  // outside the current drive: its own current directory
    EXPECT_EQ(fs.currentDir(0), "\\");
  }

  // Stays in force to the end of the test, so the three file systems below all start in Forms/Sub.
  ScopedCwd inSub(tmp_.path() / "Forms/Sub");
  const DosFileSystem started = makeFs();
  EXPECT_EQ(started.currentDrive(), 'D');
  EXPECT_EQ(started.currentDir(0), "\\Forms\\Sub");
  // The drive whose directory is the longest prefix of the working directory.
  const DosFileSystem nested({{'D', tmp_.str()}, {'e', host("Forms")}});
  // D and E both contain the working directory. E's is the longer, so Forms/Sub becomes "\Sub" on
  // it; the lower-case 'e' given above names drive E.
  EXPECT_EQ(nested.currentDrive(), 'E');
  EXPECT_EQ(nested.currentDir(0), "\\Sub");
  // "/tmp/x" is no prefix of "/tmp/xy".
  const DosFileSystem sibling({{'D', host("Form")}, {'C', host("Forms/Sub/none")}});
  // "Form" matches the beginning of "Forms/Sub" as text but not as a whole component, and C's
  // directory lies below the working directory. Neither contains it, so the choice falls to C at
  // its root.
  EXPECT_EQ(sibling.currentDrive(), 'C');
  EXPECT_EQ(sibling.currentDir(0), "\\");
}

TEST_F(DosFilesTest, DrivesComeFromTheEnvironmentAndMissingOnesAreNotReady) {
  ::setenv("ZOR_DRIVE_E", tmp_.str().c_str(), 1);
  ::setenv("ZOR_DRIVE_f", tmp_.str().c_str(), 1);  // only upper-case letters name drives
  ::setenv("ZOR_DRIVE_G", (tmp_.str() + "/gone").c_str(), 1);
  // The variables are read when the object is made. They are unset right after, before the checks,
  // so the mapping has to be held by the object and other tests do not see them.
  const DosFileSystem fs;
  ::unsetenv("ZOR_DRIVE_E");
  ::unsetenv("ZOR_DRIVE_f");
  ::unsetenv("ZOR_DRIVE_G");
  EXPECT_TRUE(fs.driveReady('E'));
  EXPECT_TRUE(fs.driveReady('c'));
  EXPECT_FALSE(fs.driveReady('F'));
  EXPECT_FALSE(fs.driveReady('G'));  // mapped, but its directory is not there
  std::string got;
  EXPECT_EQ(fs.resolve("E:\\FORMS\\INVOICE.ZRK", got), 0);
  EXPECT_EQ(got, host("Forms/Invoice.zrk"));
  // A drive whose directory is gone and one that was not mapped give the same error.
  EXPECT_EQ(fs.resolve("G:\\X", got), doserr::kDiskNotReady);
  EXPECT_EQ(fs.resolve("F:X", got), doserr::kDiskNotReady);
}

TEST_F(DosFilesTest, FindListsMatchingEightThreeNamesByTheDosRules) {
  const DosFileSystem fs = makeFs();
  using namespace dosattr;
  struct Case {
    const char* pattern;
    std::uint8_t mask;
    std::vector<std::string> expected;
  };
  // The mask adds hidden files or directories to the plain files; it does not leave the plain ones
  // out. With wildcards LongerName.zrk is skipped, since its ten letters do not fit the eight of a
  // DOS name. A bad pattern, a missing directory or an unknown drive gives an empty list.
  const std::vector<Case> cases = {
      {"D:\\FORMS\\*.ZRK", 0, {"Invoice.zrk", "Letter.ZRK"}},
      {"forms/*.zrk", kHidden, {".hidden.zrk", "Invoice.zrk", "Letter.ZRK"}},
      {"D:\\FORMS\\*.*", 0, {"Invoice.zrk", "Letter.ZRK", "notes.txt"}},
      {"D:\\FORMS\\*.*", kDirectory, {".", "..", "Invoice.zrk", "Letter.ZRK", "Sub", "notes.txt"}},
      {"D:\\*.*", kDirectory, {"A.DAT", "AB.DAT", "ABC.DAT", "Forms", "readme"}},  // no . at root
      {"D:\\*", kDirectory, {"Forms", "readme"}},  // "*" alone: names without extension
      {"D:\\A?.DAT", 0, {"A.DAT", "AB.DAT"}},       // "?" matches the padding too
      {"D:\\a*.dat", 0, {"A.DAT", "AB.DAT", "ABC.DAT"}},
      {"D:\\A*B.DAT", 0, {"A.DAT", "AB.DAT", "ABC.DAT"}},  // after "*" the field is ignored
      {"D:\\???.DAT", 0, {"A.DAT", "AB.DAT", "ABC.DAT"}},
      {"D:\\??.DAT", 0, {"A.DAT", "AB.DAT"}},
      {"D:\\FORMS\\invoice.zrk", 0, {"Invoice.zrk"}},
      {"D:\\FORMS\\LONGERNAME.ZRK", 0, {"LongerName.zrk"}},  // a name, not a pattern: as opened
      {"D:\\FORMS\\SUB", 0, {}},
      {"D:\\FORMS\\SUB", kDirectory, {"Sub"}},
      {"D:\\FORMS\\", kDirectory, {}},
      {"D:\\FORMS\\A.B.*", 0, {}},
      {"D:\\FORMS\\A+*", 0, {}},
      {"D:\\NOPE\\*.*", 0, {}},
      {"Q:\\*.*", 0, {}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const std::vector<std::string> got = names(fs.find(c.pattern, c.mask));
    // Both sides are sorted, as the order of the entries is the host directory's.
    EXPECT_EQ(sorted(got), sorted(c.expected));
    // Sorting hides where the dot entries stood, so their place at the front is checked on the
    // unsorted list.
    if (c.expected.size() > 1 && c.expected[0] == ".") {
      ASSERT_GE(got.size(), 2u);
      EXPECT_EQ(got[0], ".");
      EXPECT_EQ(got[1], "..");
    }
  }
}

TEST_F(DosFilesTest, FindReportsAttributesAndSizes) {
  tmp_.write("Forms/Locked.zrk", "12345");
  ::chmod(host("Forms/Locked.zrk").c_str(), 0444);
  const DosFileSystem fs = makeFs();
  const auto entries = fs.find("D:\\FORMS\\*.*", dosattr::kDirectory | dosattr::kHidden);
  // A missing name fails the test and gives an empty entry, so the end iterator is not
  // dereferenced and the other checks still run.
  const auto of = [&](const std::string& name) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const DirEntry& e) { return e.name == name; });
    EXPECT_NE(it, entries.end()) << name;
    return it == entries.end() ? DirEntry{} : *it;
  };
  // Compared for equality, so an extra attribute bit fails as well as a missing one.
  EXPECT_EQ(of("Invoice.zrk").attr, dosattr::kArchive);
  EXPECT_EQ(of("Invoice.zrk").size, 7u);
  EXPECT_EQ(of(".hidden.zrk").attr, dosattr::kArchive | dosattr::kHidden);
  EXPECT_EQ(of("Sub").attr, dosattr::kDirectory);
  EXPECT_EQ(of("..").attr, dosattr::kDirectory);
  if (::geteuid() != 0) {  // permission bits do not stop root
    EXPECT_EQ(of("Locked.zrk").attr, dosattr::kArchive | dosattr::kReadOnly);
  }
  // The same order every time: the directory's own.
  EXPECT_EQ(names(fs.find("D:\\FORMS\\*.*", dosattr::kDirectory)),
            names(fs.find("D:\\FORMS\\*.*", dosattr::kDirectory)));
}

TEST(DosNames, PatternsMatchLikeDos) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // Name and extension are matched as separate fields. "*" alone leaves the extension empty and so
  // refuses "A.B", while "*.*" also takes a name without one. A field that is too long is cut:
  // "ABCDEFGHIJ" counts as "ABCDEFGH".
  const Case cases[] = {
      {"*.*", "README", true},   {"*.*", "A.B", true},       {"*", "README", true},
      {"*", "A.B", false},       {"*.ZRK", "x.zrk", true},   {"*.ZRK", "X.ZRKA", false},
      {"A?.DAT", "A.DAT", true}, {"A?.DAT", "AB.DAT", true}, {"A?.DAT", "ABC.DAT", false},
      {"?.*", "AB", false},      {"ABCDEFGHIJ.DAT", "ABCDEFGH.DAT", true},
      {"*.Z*", "F.ZRK", true},   {"*.", "README", true},      {"*.", "A.B", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
    const auto p = dosnames::parsePattern(c.pattern);
    // Asserted because the pattern is dereferenced next.
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(dosnames::matches(*p, c.name), c.match);
  }
  // A rejected pattern is told apart from one that matches nothing: there is no value at all.
  for (const char* bad : {"", "A.B.C", "A B", "A+B", "A[1]", "A\x01"}) {
    EXPECT_FALSE(dosnames::parsePattern(bad).has_value()) << bad;
  }
}

TEST(DosNames, EightThreeNamesAndComponents) {
  for (const char* ok : {"A", "ABCDEFGH.ABC", "x_1.$$$", "{A}~!.@#", "M\x81LLER.DAT"}) {
    EXPECT_TRUE(dosnames::is83(ok)) << ok;
  }
  // Stricter than opening a file: "NAME." is refused here, while resolve takes "README." for
  // "readme".
  for (const char* bad : {"", ".", "ABCDEFGHI", "A.ABCD", "A.B.C", "A B", "A+B", "NAME.", ".X"}) {
    EXPECT_FALSE(dosnames::is83(bad)) << bad;
  }
  // A component is one step of a path and may be a host name that is not 8.3: long, with spaces,
  // or starting with a dot.
  for (const char* ok : {"My Lists", "LongerName.zrk", ".", "..", "a+b", ".profile"}) {
    EXPECT_TRUE(dosnames::isComponent(ok)) << ok;
  }
  // Wildcards, the colon and control characters are refused, and so is "...", though "." and ".."
  // pass.
  for (const char* bad : {"", "...", "A*", "A?", "A:B", "A|B", "A\"B", "A\x7f"}) {
    EXPECT_FALSE(dosnames::isComponent(bad)) << bad;
  }
}

}  // namespace
}  // namespace platform
