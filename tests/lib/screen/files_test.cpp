// FEXISTS, DIRCOUNT, DIRLIST, SORTSTR, CURDRIVE and CURDIR on a temporary drive D.
#include "lib/screen/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/machine.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace screen {
namespace {

using testsupport::HeadlessMachine;
using testsupport::TempDir;

// Drive D: three ordinary .ZRK files in three spellings, a hidden one, a directory whose name
// matches the pattern, a host name no 8.3 search lists, other extensions and subdirectories.
class DriveD : public ::testing::Test {
 protected:
  // The members are built before this body runs, so drive D is already mapped when the files
  // appear; the searches find them all the same.
  DriveD() {
    for (const char* f :
         {"Invoice.zrk", "LETTER.ZRK", "memo.Zrk", ".secret.zrk", "notes.txt", "LongFileName.zrk",
          "FORMS.ZRK/INNER.ZRK", "Sub/Deep.zrk", "HID/.only.zrk"}) {
      dir_.write(f, "x");
    }
  }
  // Element 0 carries the pattern in, and the names come back from element 1 on. The other
  // elements start as 12 blanks, so the tests can see which ones were written.
  std::vector<std::string> list(const std::string& pattern, std::size_t elements = 8) {
    std::vector<std::string> names(elements, std::string(12, ' '));
    names[0] = pattern;
    DIRLIST(names);
    return names;
  }

  TempDir dir_;
  // Needs the path of dir_, which must therefore stay declared before it.
  HeadlessMachine hm_{"", {}, {{'D', dir_.str()}}};
};

TEST_F(DriveD, DirCountCountsOrdinaryFilesOnly) {
  struct Case {
    const char* pattern;
    int count;
  };
  // Case does not matter, and either slash will do. "*.*" gives 4: the three .ZRK files and
  // notes.txt, without the hidden file, the long name and the directories.
  const std::vector<Case> cases = {
      {"D:\\*.ZRK", 3},       {"d:/*.zrk", 3},       {"D:\\*.*", 4},   {"D:\\M*.ZRK", 1},
      {"D:\\SUB\\*.ZRK", 1},  {"D:\\HID\\*.ZRK", 0}, {"D:\\*.DAT", 0}, {"D:\\NOWHERE\\*.*", 0},
      {"D:\\invoice.ZRK", 1}, {"Q:\\*.*", 0},        {"", 0},          {"D:\\*.*.*", 0},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that a call which leaves the count unset cannot pass for a count of 0.
    int count = -1;
    DIRCOUNT(c.pattern, count);
    EXPECT_EQ(count, c.count) << c.pattern;
  }
}

TEST_F(DriveD, DirListWritesPaddedNamesAndEndsWithCharacterZero) {
  std::vector<std::string> names = list("D:\\*.ZRK");
  ASSERT_EQ(names.size(), 8u);
  std::vector<std::string> found(names.begin() + 1, names.begin() + 4);
  // The order in which a directory is listed is not fixed, so a copy is sorted before comparing.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"Invoice.zrk ", "LETTER.ZRK  ", "memo.Zrk    "}));
  // The end mark replaces only the first character of the element after the last name; its blanks
  // stay.
  EXPECT_EQ(names[4], std::string(1, '\0') + std::string(11, ' '));
  EXPECT_EQ(names[5], std::string(12, ' '));
  EXPECT_EQ(names[0], "D:\\*.ZRK");

  // Sorted as the file picker sorts them: from element 1, by character codes.
  SORTSTR(std::span(names).subspan(1), 2);
  EXPECT_EQ(names[1], "Invoice.zrk ");
  EXPECT_EQ(names[2], "LETTER.ZRK  ");
  EXPECT_EQ(names[3], "memo.Zrk    ");
}

TEST_F(DriveD, DirListGrowsAnArrayThatIsTooShort) {
  const std::vector<std::string> names = list("D:\\*.ZRK", 1);
  // The pattern, three names and the end mark make 5. An added element has no blanks to keep, so
  // the mark is a single character.
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[4], std::string(1, '\0'));
}

TEST_F(DriveD, NothingFoundIsAnEmptyList) {
  for (const char* pattern : {"Q:\\*.*", "", "D:\\*.DAT", "D:\\NOWHERE\\*.*"}) {
    const std::vector<std::string> names = list(pattern);
    EXPECT_EQ(names[1][0], '\0') << pattern;
    EXPECT_EQ(names[2], std::string(12, ' ')) << pattern;
  }
}

TEST_F(DriveD, FexistsFindsHiddenFilesButNoDirectories) {
  struct Case {
    const char* name;
    int exists;
  };
  // -1 means found and 0 not found. Unlike DIRCOUNT, the search in HID finds the hidden file.
  // FORMS.ZRK matches by name but is a directory, though the file inside it is found.
  const std::vector<Case> cases = {
      {"D:\\*.ZRK", -1},
      {"D:\\invoice.ZRK", -1},
      {"D:\\MEMO.ZRK", -1},
      {"D:\\HID\\*.ZRK", -1},
      {"D:\\NONE.ZRK", 0},
      {"D:\\FORMS.ZRK", 0},
      {"D:\\SUB", 0},
      {"Q:\\INVOICE.ZRK", 0},
      {"", 0},
      {"D:\\FORMS.ZRK\\INNER.ZRK", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FEXISTS(c.name), c.exists) << c.name;
}

TEST_F(DriveD, NamesLongerThanSixtyFourCharactersFindNothing) {
  // A file that exists, under a path of 65 characters.
  const std::string dirs = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GG";
  dir_.write(dirs + "/X.ZRK", "x");
  std::string dos = "D:\\" + dirs + "\\X.ZRK";
  std::replace(dos.begin(), dos.end(), '/', '\\');
  // "D:\" is 3 characters, six names of 8 with their separators 54, "GG" 2 and "\X.ZRK" 6,
  // together 65. The file exists, so only the length can explain that it is not found.
  ASSERT_EQ(dos.size(), 65u);
  EXPECT_EQ(FEXISTS(dos), 0);
  int count = -1;
  DIRCOUNT(dos, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list(dos)[1][0], '\0');

  // A file at 64 characters is found.
  dir_.write("AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/G/X.ZRK", "x");
  const std::string longest =
      "D:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\G\\X.ZRK";
  ASSERT_EQ(longest.size(), 64u);
  EXPECT_EQ(FEXISTS(longest), -1);
}

TEST(CurDir, CurrentDriveAndDirectoryOfAMappedDrive) {
  TempDir dir;
  dir.write("Sub/Deeper/x.txt", "x");
  {
    // The directory is changed before the machine is built, and changed back only after the
    // machine is gone.
    testsupport::ScopedCwd cwd(dir.path());
    HeadlessMachine hm("", {}, {{'D', dir.str()}});
    EXPECT_EQ(CURDRIVE(), 'D');
    // An empty argument means the current drive; a drive letter works in either case, with or
    // without its colon.
    EXPECT_EQ(CURDIR(""), "\\");
    EXPECT_EQ(CURDIR("D"), "\\");
    EXPECT_EQ(CURDIR("d:"), "\\");
  }
  {
    testsupport::ScopedCwd cwd(dir.path() / "Sub" / "Deeper");
    HeadlessMachine hm("", {}, {{'D', dir.str()}});
    EXPECT_EQ(CURDRIVE(), 'D');
    EXPECT_EQ(CURDIR("D"), "\\Sub\\Deeper");
    // Changing the directory through the machine's file system is seen by the next CURDIR, without
    // a new machine.
    ASSERT_EQ(hm.machine().files().changeDir("D:\\"), 0);
    EXPECT_EQ(CURDIR("d"), "\\");
  }
}

TEST(SortStr, OrdersByUnsignedCodesWithPrefixesFirst) {
  struct Case {
    std::vector<std::string> in;
    int last;
    std::vector<std::string> out;
  };
  // last is the index of the final element to sort, not a count: 1 sorts two elements, 0 or less
  // changes nothing, and 99 is cut to the end of the array. "\xE9" is 233 as an unsigned code, so
  // it comes after "z".
  const std::vector<Case> cases = {
      {{"B.ZRK       ", "A.ZRK       ", "AB.ZRK      "},
       2,
       {"A.ZRK       ", "AB.ZRK      ", "B.ZRK       "}},  // "." sorts before the letters
      {{"\xE9", "z", "Z"}, 2, {"Z", "z", "\xE9"}},
      {{"AB", "A", ""}, 2, {"", "A", "AB"}},
      {{"B", "A"}, 1, {"A", "B"}},
      {{"B", "A"}, 0, {"B", "A"}},
      {{"B", "A"}, -1, {"B", "A"}},
      {{"C", "B", "A"}, 1, {"B", "C", "A"}},   // only elements 0..last
      {{"C", "B", "A"}, 99, {"A", "B", "C"}},  // cut to the array
      {{}, 3, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> v = c.in;
    SORTSTR(v, c.last);
    EXPECT_EQ(v, c.out) << c.last;
  }
}

TEST(SortStr, ShellSortAgreesWithAByteOrderSort) {
  std::mt19937 rng(42);
  for (int n : {2, 3, 7, 8, 50, 301}) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) {
      // Lengths of 0 to 4 over four letters give many duplicates, prefixes and empty strings, the
      // cases where a comparison most easily goes wrong.
      std::string s(std::uniform_int_distribution<int>(0, 4)(rng), ' ');
      // Every third name has the top bit set in all its characters, so 0x41 becomes 0xC1.
      const int high = i % 3 ? 0 : 0x80;  // some names with codes above 127
      for (char& ch : s) {
        ch = static_cast<char>(std::uniform_int_distribution<int>(0x41, 0x44)(rng) | high);
      }
      v.push_back(s);
    }
    std::vector<std::string> want = v;
    std::sort(want.begin(), want.end(), [](const std::string& a, const std::string& b) {
      return std::lexicographical_compare(
          a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // char may be signed, and then 0xC1 would sort before 'A'; the cast gives the byte
            // order on any platform.
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
          });
    });
    SORTSTR(v, n - 1);
    // Equal strings cannot be told apart, so the result is the same whether or not the sort is
    // stable.
    EXPECT_EQ(v, want) << n;
  }
}

}  // namespace
}  // namespace screen
