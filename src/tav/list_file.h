// A name list's data file (list name + ".Dat"): opening or creating it, the list settings of
// its header, PUTHDR, and reading and writing 400-byte records. The names themselves are in
// name_record.h, the index file in newbpt/.
//
// Records of 400 bytes, numbered from 1: record 1 the header, records 2-6 reserved (400
// blanks when the list is created, never touched again), records 7 and up one name each
// (name n is record n + 6). NAMECOUNT is the file length / 400 - 6, rounded; the header's
// own count is written for other readers and never read back.
//
// Record 1, the header; texts left-aligned and blank-padded:
//
//   OFFSET  SIZE  DESCRIPTION
//   0       8     "CT\" + number text + character 26 (written by every PUTHDR, never read)
//   8       1     first reserved setting (a blank or control character counts as empty)
//   9       1     second reserved setting
//   10      8     NAMECOUNT as number text (written, not read)
//   18      2     text foreground colour as digits (written, not read)
//   20      2     background colour (written, not read)
//   22      2     highlight foreground colour (written, not read)
//   24      15    PHONEMASK, input positions as character 250
//   39      11    MAILMASK, the same
//   50      20    reserved, kept as read
//   70      40    modem initialisation command
//   110     40    dial command prefix
//   150     20    hang-up command
//   170     230   reserved, kept as read
//
// A file whose first 8 bytes hold a "D" (either case) is of the old format and is not used.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "tav/name_record.h"

namespace platform {
class DosFile;
}

namespace tav {

constexpr int kDataRecordSize = 400;
constexpr int kFirstNameRecord = 7;

// "(···) ···-····" and "·····-····", the dots being character 250.
std::string defaultPhoneMask();
std::string defaultMailMask();

// The list settings in memory: loaded by the open, written back by PUTHDR.
struct ListSettings {
  std::string LISTNAME = "Contacts";
  int NAMECOUNT = 0;
  std::string PHONEMASK;
  std::string MAILMASK;
  std::string reserved1;  // one character, or empty
  std::string reserved2;
  std::string modemInit;
  std::string dialPrefix;
  std::string hangUp;
  // The colours in effect, written into the header.
  int foreground = 15;
  int background = 1;
  int highlight = 11;
};

// NAMECOUNT of a data file of this length: length / 400 - 6 to the nearest whole number
// (halves to the even one), at least 0.
int nameCountFromLength(std::uint64_t length);

// The message for a data file of the old format (written at row 12, column 1 by start-up).
std::string oldFormatMessage(const std::string& listName);

// Loads the settings of a header record (the rules of the open: masks without an input
// position give the defaults, modem commands lose outer blanks).
void settingsFromHeader(const NameRecord& header, ListSettings& list);
// Whether a header record is of the old format.
bool isOldFormat(const NameRecord& header);

class ListFile {
 public:
  enum class Opened { Existing, Created, OldFormat };

  ListFile();
  ~ListFile();
  ListFile(const ListFile&) = delete;
  ListFile& operator=(const ListFile&) = delete;

  static std::string dataFileName(const std::string& listName) { return listName + ".Dat"; }
  static bool exists(const std::string& listName);

  // Opens list.LISTNAME + ".Dat" and loads the settings, or creates the file (records 1-6,
  // the default settings, PUTHDR) when there is none; the question whether to create a list
  // named on the command line is the caller's. An old-format file is closed again untouched.
  Opened open(ListSettings& list);

  // Writes the settings into the header, keeping the reserved bytes, and closes and re-opens
  // the file so that everything is on disk.
  void PUTHDR(const ListSettings& list);

  // Record numbers from 1; bytes beyond the end of the file read as zeros.
  void readRecord(int record, NameRecord& out);
  void writeRecord(int record, const NameRecord& in);

  // Close (flushed and synced) and open again: everything written so far is on disk.
  void reopen();
  void close();
  bool isOpen() const { return file_ != nullptr; }
  std::uint64_t length() const;

 private:
  std::unique_ptr<platform::DosFile> file_;
  std::string name_;
};

}  // namespace tav
