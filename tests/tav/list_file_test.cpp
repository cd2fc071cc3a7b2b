// The data file: a new list byte for byte, loading settings, NAMECOUNT, the old format, and
// PUTHDR keeping the reserved bytes.
#include <gtest/gtest.h>

#include "list_fixture.h"

namespace tav {
namespace {

using testing::ListOnDisk;

// Compares the 400-byte header of the data file, and the five reserved records behind it, with the
// settings that ListFile reads from and writes to them. A test lets open create the list or writes
// its own bytes first, then looks at the loaded settings or reads the file back. Header fields are
// found by position alone, so the tests build them at fixed widths and compare slices by offset.
// Byte 250, kDot, marks an input position in the phone and mail masks.
const char kDot = static_cast<char>(250);

// resize cuts as well as fills, so a text that is too long loses its end and the fields after it
// keep their offsets.
std::string padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

class ListFileTest : public ListOnDisk {};

TEST_F(ListFileTest, NewListByteForByte) {
  ListSettings s;
  ListFile f;
  EXPECT_EQ(f.open(s), ListFile::Opened::Created);
  f.close();
  const std::string bytes = readFile("Contacts.Dat");
  ASSERT_EQ(bytes.size(), 2400u);
  const std::string phone = "(" + std::string(3, kDot) + ") " + std::string(3, kDot) + "-" +
                            std::string(4, kDot);
  const std::string mail = std::string(5, kDot) + "-" + std::string(4, kDot);
  // The widths add up to 400: the count starts at byte 10, the three two-byte colours at 18, the
  // masks at 24 and 39, 20 reserved bytes at 50, the modem texts at 70, 110 and 150, and the
  // reserved rest at 170.
  const std::string header = padded("CT\\ 2\x1a", 8) + "  " + padded(" 0", 8) + "151 11" +
                             padded(phone, 15) + padded(mail, 11) + std::string(20, ' ') +
                             padded("ATE0 S7=60 S11=55 V1 X1 S0=255", 40) + padded("ATDT", 40) +
                             padded("ATH0", 20) + std::string(230, ' ');
  EXPECT_EQ(bytes.substr(0, 400), header);
  EXPECT_EQ(bytes.substr(400), std::string(2000, ' ')) << "reserved records 2-6";

  EXPECT_EQ(s.NAMECOUNT, 0);
  EXPECT_EQ(s.PHONEMASK, phone);
  EXPECT_EQ(s.MAILMASK, mail);
  EXPECT_EQ(s.dialPrefix, "ATDT");
  EXPECT_EQ(s.reserved1, " ");

  // Opened again, the same settings come back.
  ListSettings again;
  EXPECT_EQ(f.open(again), ListFile::Opened::Existing);
  EXPECT_EQ(again.PHONEMASK, phone);
  EXPECT_EQ(again.MAILMASK, mail);
  EXPECT_EQ(again.modemInit, "ATE0 S7=60 S11=55 V1 X1 S0=255");
  EXPECT_EQ(again.hangUp, "ATH0");
  // The new list held one blank here, and loading takes a blank as empty, so this setting does not
  // come back as it was.
  EXPECT_EQ(again.reserved1, "");
  EXPECT_EQ(again.NAMECOUNT, 0);
}

TEST_F(ListFileTest, SettingsAreLoadedByTheOpenRules) {
  struct Case {
    std::string phoneField;
    std::string mailField;
    std::string phone;
    std::string mail;
  };
  const std::string bar3 = std::string(3, kDot);
  // A field without any byte 250 gives the default mask, whether it holds blanks, bars or NULs.
  // Otherwise control characters are dropped and the padding is cut off: six dots in the 11-byte
  // mail field load as six.
  const Case cases[] = {
      {std::string(15, ' '), std::string(11, ' '), defaultPhoneMask(), defaultMailMask()},
      {"(|||) |||-||||", "|||||-||||", defaultPhoneMask(), defaultMailMask()},  // no 250
      {std::string(15, '\0'), std::string(11, '\0'), defaultPhoneMask(), defaultMailMask()},
      {bar3 + "\x07-" + bar3, "\x01" + bar3 + "-" + bar3, bar3 + "-" + bar3, bar3 + "-" + bar3},
      {std::string(15, kDot), std::string(6, kDot), std::string(15, kDot), std::string(6, kDot)},
  };
  for (const Case& c : cases) {
    std::string header = padded("CT\\ 2\x1a", 8) + "X\x05" + std::string(14, ' ') +
                         padded(c.phoneField, 15) + padded(c.mailField, 11) +
                         std::string(20, ' ') + padded("  ATZ  ", 40) + std::string(40, ' ') +
                         padded(" ATH", 20) + std::string(230, ' ');
    writeFile("Contacts.Dat", header + std::string(400 * 7, ' '));
    ListSettings s;
    ListFile f;
    ASSERT_EQ(f.open(s), ListFile::Opened::Existing);
    EXPECT_EQ(s.PHONEMASK, c.phone);
    EXPECT_EQ(s.MAILMASK, c.mail);
    EXPECT_EQ(s.reserved1, "X");
    EXPECT_EQ(s.reserved2, "") << "a control character counts as empty";
    EXPECT_EQ(s.modemInit, "ATZ");
    EXPECT_EQ(s.dialPrefix, "");
    EXPECT_EQ(s.hangUp, "ATH");
    // The count field in this header is blank; the number comes from the file length, eight
    // records less the six before the names.
    EXPECT_EQ(s.NAMECOUNT, 2);
  }
}

TEST(NameCount, FromTheFileLengthRounded) {
  struct Case {
    std::uint64_t length;
    int names;
  };
  // The length is divided by 400 and rounded before the six leading records are taken off, with
  // halves going to the even number: 2600 is 6.5 records and gives 0 names, 3000 is 7.5 and gives
  // 2. Files shorter than six records give 0, not a negative count.
  for (const Case c : {Case{0, 0}, Case{1000, 0}, Case{2400, 0}, Case{2800, 1}, Case{2799, 1},
                       Case{2600, 0}, Case{3000, 2}, Case{2400 + 400 * 32000, 32000}}) {
    EXPECT_EQ(nameCountFromLength(c.length), c.names) << c.length;
  }
}

TEST_F(ListFileTest, OldFormatIsRefusedUntouched) {
  const std::string old = "TAV  D  " + std::string(392, ' ') + std::string(2400, 'n');
  for (const char* mark : {"D", "d"}) {
    // The mark counts in either case, and the bytes are read back after open to show that the
    // refusal changed nothing.
    std::string bytes = old;
    bytes[5] = mark[0];
    writeFile("Contacts.Dat", bytes);
    ListSettings s;
    ListFile f;
    EXPECT_EQ(f.open(s), ListFile::Opened::OldFormat);
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(readFile("Contacts.Dat"), bytes);
  }
  const std::string bar(1, static_cast<char>(179));
  EXPECT_EQ(oldFormatMessage("Shop"),
            bar + "Shop.Dat  in Ver. 1.x Format. Rename Shop.Dat then run TAV.  Press a key." + bar);
}

TEST_F(ListFileTest, PutHdrKeepsTheReservedBytesAndIsOnDiskAtOnce) {
  ListSettings s;
  ListFile f;
  f.open(s);
  f.close();
  std::string bytes = readFile("Contacts.Dat");
  // Patterns that change from byte to byte fill the areas PUTHDR must leave alone, so a blanked or
  // shifted write would show in the comparison at the end.
  for (int i = 50; i < 70; ++i) bytes[i] = static_cast<char>('a' + i % 26);
  for (int i = 170; i < 400; ++i) bytes[i] = static_cast<char>(i % 256);
  for (int i = 400; i < 2400; ++i) bytes[i] = static_cast<char>('0' + i % 10);
  writeFile("Contacts.Dat", bytes);

  ListSettings loaded;
  f.open(loaded);
  // The file still holds no names, so the 12 found in the header below can only come from the
  // settings.
  loaded.NAMECOUNT = 12;
  loaded.MAILMASK = std::string(3, kDot) + "-" + std::string(3, kDot);
  loaded.foreground = 7;
  loaded.background = 0;
  loaded.highlight = 15;
  loaded.hangUp = "ATH0 AND A LONGER TEXT THAN FITS";
  f.PUTHDR(loaded);
  const std::string after = readFile("Contacts.Dat");  // the file is still open
  EXPECT_EQ(after.substr(10, 14), padded(" 12", 8) + "7 0 15");
  EXPECT_EQ(after.substr(39, 11), padded(loaded.MAILMASK, 11));
  // The hang-up field is 20 bytes wide, so the text is cut there and does not run into the
  // reserved bytes at 170.
  EXPECT_EQ(after.substr(150, 20), "ATH0 AND A LONGER TE");
  EXPECT_EQ(after.substr(50, 20), bytes.substr(50, 20));
  EXPECT_EQ(after.substr(170), bytes.substr(170));
}

}  // namespace
}  // namespace tav
