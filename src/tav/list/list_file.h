// A name list's data file (list name + ".Dat"): opening or creating it, the list settings of
// its header, PUTHDR, and reading and writing 400-byte records and the names in them
// (READNAME). The name record's layout is in name_record.h, the index file in newbpt/.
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
//
// Crash safety: the data file and the index stay in step however the program stops.
//
// A change of a name touches three places: the header (a new name's count), the name's
// record, and up to eight index nodes plus the index header (splits). No order of those
// writes is safe by itself: a program stopped between them leaves keys of a record that
// does not hold them, a record without its keys, or a tree half split. So a change goes in
// this order, each step on disk (fsync) before the next:
//
//   1. the journal LIST.Jnl (list_journal.h): the record number and the record's new
//      bytes, written in place and forced to disk with its directory; one cut short fails
//      its checksum and counts as no change begun;
//   2. the header (new names), the old keys deleted from the index, the record, the new keys
//      inserted, none of them forced on its own; the index closed and the data file
//      re-opened (both synced);
//   3. LIST.Jnl removed, its folder not forced: a removal a stop loses leaves a whole journal
//      of a change already on disk, which the next start finishes again to the same bytes.
//
// Four syncs in all (the journal, its folder, the index, the data file): the journal's name
// must be on disk before either file changes, and both files before the journal may go.
//
// What a stop can leave: before 1 completes, nothing changed (no journal, or one cut short). Between 1 and 3, any prefix of step 2, including a record cut short at the
// end of the file (length not a whole number of records) or a tree whose split is half
// written. The next start that holds the list's lock finds LIST.Jnl and finishes the change:
// it writes the record again from the journal (the whole 400 bytes at its place, which
// also mends a cut-short record), then makes a new index from the data file beside the old
// one (LIST~.IDX) and renames it over, removes LIST.Jnl and says so. Finishing rather than
// undoing keeps what the user asked to save. The old index is never trusted after a stop:
// rebuilding it from the data file is the one repair that is right for every prefix.
//
// Re-creating the index (the utility) works on a copy beside (LIST~.IDX) renamed over the
// index at the end, so a stop leaves the old index whole; the left-over copy is removed at
// the next start. A re-creation is one rename, so it needs no journal. A command that
// replaces both files (an import) writes a journal of the whole list (list_replace.h); one
// that writes several records as one change one of many records (records_change.h).
//
// A full disk in step 2 is no stop: the save puts back the old bytes of every record it
// wrote (the index through list_index_file.h, the data file's record and header here), cuts
// both files to their old lengths, removes LIST.Jnl and only then reports the disk full,
// keeping the name on the screen for another try.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dos_file.h"
#include "tav/list/name_record.h"


namespace tav {

constexpr int kDataRecordSize = 400;
constexpr int kFirstNameRecord = 7;
// The last record a list can have: record numbers are 16-bit in the index.
constexpr int kLastRecord = 0x7FFF;

// The record of the last name of a list of nameCount names (name n is record n + 6).
constexpr int lastNameRecord(int nameCount) { return nameCount + kFirstNameRecord - 1; }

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

// The settings of a list the open creates: the default masks and modem commands, one blank
// for each reserved setting, no names (the colours as the caller has them).
void setNewListDefaults(ListSettings& list);
ListSettings newListSettings(const std::string& listName);

// Writes the settings into a header record as PUTHDR does, for the commands that build a
// whole list in memory (the import); with keepColours the colour fields keep what the record
// holds (a command has no colours in effect).
void putHeaderSettings(NameRecord& header, const ListSettings& list, bool keepColours);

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

  // A list on a medium that cannot be written (a read-only mount): opened for input only.
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

  // Writes the settings into the header, keeping the reserved bytes, and closes and re-opens
  // the file so that everything is on disk.
  void PUTHDR(const ListSettings& list);

  // Record numbers from 1; bytes beyond the end of the file read as zeros.
  void readRecord(int record, NameRecord& out);
  void writeRecord(int record, const NameRecord& in);

  // Close (flushed and synced) and open again: everything written so far is on disk.
  void reopen();
  // Cuts the file back to length bytes (an unfinished new record taken away), and re-opens.
  void cutTo(std::uint64_t length);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  std::uint64_t length() const;

 private:
  std::unique_ptr<platform::DosFile> file_;
  std::string name_;
  bool readOnly_ = false;
  platform::DosFile::Mode mode() const;
};

// READNAME: clears NAMEFLD and reads the name of a record; a number below 7 is first raised
// to 7 (in the caller's variable).
void READNAME(ListFile& list, NameFields& NAMEFLD, int& record);
// Writes NAMEFLD as the given record.
void writeName(ListFile& list, const NameFields& NAMEFLD, int record);

}  // namespace tav
