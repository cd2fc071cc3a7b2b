// The list program: its whole state in one ListProgram object and its commands as member
// functions, one file per command family:
//
//   start_up.cpp      run(): the error trap, start-up (colours, list name, the data file, the
//                     index, the printer codes, the title bar), the menu, the exit
//   main_menu.cpp     the main menu: which key runs which command, and what follows each
//   add_name.cpp      A: adding and editing a name (EDITNAME, SAVENAME, SHOWNAME)
//   browse.cpp        B and S: browsing and searching (BROWSE)
//   print_range.cpp   P: printing a range of names (PRINTRANGE)
//   utility.cpp       U: re-creating the index, the masks (UTILITY)
//   run_designer.cpp  R: starting the designer
//   leave.cpp         Q: the exit question and the exit
//   index_calls.cpp   the index engine's calls as the commands make them, and the walk
//                     that checks every entry's record at start-up
//   list_in_use.cpp   the list's lock: the in-use question, read-only use
//   cut_off_notices.cpp  the boxes for a change or an import a stopped program left
//   name_keys.cpp     SAVENAME's messages around the save (list/record_save.h)
//
// The list's files themselves (data file, record, index file, journal, lock, replacement,
// check, the repairs) are in list/; nothing there shows a screen.
//
// The menu table sends each key to its family's member function, so a new command means a
// member function in its family's file (and its state below), never a change to the menu.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "lib/prtline/prn_codes.h"
#include "platform/file_lock.h"
#include "tav/list/list_colours.h"
#include "tav/list/list_file.h"
#include "tav/list/list_index_file.h"
#include "tav/list/name_record.h"
#include "tav/list_trap.h"
#include "tav/mrgeform/form_run.h"
#include "tav/newbpt/engine.h"

namespace tav {

// How the list program starts the designer. start() returns only when it could not start
// it, with a DOS error number; a stand-in that returns 0 counts as started.
struct DesignerProgram {
  std::function<bool()> exists;
  std::function<int()> start;

  // The real one: "teb" in the directory of the running list program.
  static DesignerProgram besideThisProgram();
};

// The fields of the name last saved or cleared, for the duplicate keys: elements 1..13.
using PreviousName = std::array<std::string, kNameFieldCount + 1>;

class ListProgram {
 public:
  explicit ListProgram(std::vector<std::string> args,
                       DesignerProgram designer = DesignerProgram::besideThisProgram());
  ~ListProgram();
  ListProgram(const ListProgram&) = delete;
  ListProgram& operator=(const ListProgram&) = delete;

  // The whole program: installs the error trap, starts up, runs the main menu until the user
  // leaves, the designer takes over or the program is ended. The exit status.
  int run();

  // A text for the shell once the terminal is given back ("" for none): why the program
  // ended without its menu.
  const std::string& endMessage() const { return endMessage_; }

  // ---- the state, for the command families (and what a test may look at) ----
  std::vector<std::string> args;
  ListColours colours;
  ListSettings list;          // LISTNAME, NAMECOUNT, PHONEMASK, MAILMASK and the rest
  ListFile data;              // LISTNAME + ".Dat", open from start-up to the end
  IndexWrites indexWrites;    // the index file's undo of one save, and read-only use
  newbpt::Engine index{listIndexOpener(indexWrites)};  // LISTNAME + ".IDX", start-up to end
  std::string indexFile;      // the name the engine's calls pass
  NameFields NAMEFLD;         // the current name
  PreviousName PREVNAME;      // for F8 and F9 of the name editor
  std::string VALIDCHARS;     // blank to tilde: what a name field takes
  std::string DIGITS = "1234567890";
  prtline::PrinterCodes PRNCODES = prtline::blankPrinterCodes();
  bool nameFromCommandLine = false;
  char menuKey = 0;           // the menu key being carried out
  // Another TAV holds the list: browse, search, view and print only, nothing written.
  bool readOnly = false;
  // Read only because the list's files cannot be written here (a read-only mount).
  bool listNotWritable = false;
  // A leaf entry whose record cannot hold a name, found by a walk: what and where.
  std::string indexPointerDamage;
  // Whether the index is known sound for this run (walked at start without damage, or as the
  // last clean end left it) and no entry pointing where no name can be was met since: the
  // clean end then notes the files (list/clean_end.h).
  bool indexVouched = false;

  // ---- start_up.cpp ----
  void startUp();
  // The list name the command line gives: the first "/M" taken out, blanks at both ends
  // removed; "" when nothing is left (the list is then "Contacts").
  static std::string listNameFromArgs(const std::vector<std::string>& args);
  // Opens or creates the data file; false when the program is to end (a new list refused,
  // an old-format file), the reason shown.
  bool openList();
  // Opens the index file, or creates it with the start entries of the five indexes.
  void openIndex();
  void showTitleBar();
  // cleanEnd: the user's Quit, which notes the files for the next start when the index is
  // vouched for.
  void closeAllFiles(bool cleanEnd = false);
  // Every entry of the five indexes walked once: a record that cannot hold a name (below 7
  // other than the start entry's 0, beyond the data file) is damage.
  void checkIndexPointers();

  // ---- list_in_use.cpp ----
  // The exclusive lock on the data file for the whole run; in use: [R]ead only or [Q]uit.
  void lockList();
  // In read-only use: "read only" on the message line, a key, and true (the command is not
  // carried out).
  bool refusedReadOnly();
  // Read-only use: the list read again (the count, the masks, the index), so that what the
  // other program saved is seen.
  void rereadList();

  // ---- cut_off_notices.cpp ----
  // A change cut off by a stop (the intent file there): finished, the index made again, and
  // said in a box. A re-creation's left-over copy is removed.
  void repairCutOffChange();
  // An import cut off between its renames (list_replace.h): finished or undone before the
  // list is opened, and said in a box. Left to the program holding the list when it is in use.
  void finishCutOffImport();

  // ---- main_menu.cpp ----
  // Returns when the user has chosen to leave.
  void mainMenu();
  void addFromMenu();
  void browseFromMenu();
  void printFromMenu();
  void utilityFromMenu();
  void runDesignerFromMenu();
  void quitFromMenu();

  // ---- index_calls.cpp ----
  // One IDXCALL on index AIN (the engine's AIN is left there); the LOCATE it reports.
  int indexCall(const std::string& operation, int ain, std::string& key, int& record);
  // When the index is damaged (or a walk found an entry whose record cannot exist), its
  // notice (what, where, the fix) until a key, and true.
  bool reportIndexDamage();

  // ---- add_name.cpp ----
  // (SAVENAME and findReusableRecord in name_keys.cpp, SHOWNAME in name_screen.cpp)
  // A deleted name's record to reuse for a new name: true and its number, or false.
  bool findReusableRecord(int& record);
  void EDITNAME(int& record);
  // false when the disk was full: both files are as they were before and record unchanged.
  bool SAVENAME(int& record);
  void SHOWNAME();

  // ---- browse.cpp ----
  void BROWSE(const std::string& choice);
  // Shows one record as name number of total until N, B or Q, which it returns; E edits
  // the name, P prints it.
  char viewRecord(int record, const std::string& mode, int number, int total);
  // (search.cpp) The search question, the phrase and the scan: records[1..] the matches, or
  // false to go back to the menu (Q, F10, no match).
  bool searchRecords(std::vector<int>& records);
  // The phrase window; false for F10.
  bool readSearchPhrase(int length, std::string& phrase);

  // ---- print_range.cpp ----
  // records[1..]: the preselected records, or records[1] = 0 for none.
  void PRINTRANGE(std::vector<int>& records);
  // The range screen: the sort letter and the two range texts, then the scan; true with
  // records[1..] the names found, false for Esc or a range without names.
  bool chooseRange(std::vector<int>& records);
  // V: each name of records[1..] shown and edited in turn, C or Q between them.
  void viewRange(std::vector<int>& records);

  // ---- utility.cpp ----
  void UTILITY();
  // recreate_index.cpp: R of the utility menu, every name's four keys put into the index.
  void recreateIndex();
  // masks.cpp: F of the utility menu, the phone and mail-code masks edited and saved.
  void customiseMasks();

  // ---- run_designer.cpp ----
  void runDesigner();

  // ---- leave.cpp ----
  // The exit question, asked until Y or N; true for Y.
  bool askExit();
  // The exit: the screen cleared, the cursor on row 23, the files closed, the program ended.
  [[noreturn]] void leave();

  // Utilities: the utility menu's last choice, shown as its default.
  std::string utilityChoice;

  // Printing a range: the last "Print Where?" choice (its default) and what the form print
  // run keeps from one run to the next.
  std::string printChoice;
  FormRunSettings formRunSettings;

 private:
  bool quitChosen_ = false;
  std::string endMessage_;
  DesignerProgram designer_;
  ListTrap trap_;
  platform::FileLock listLock_;
};

// The list program's program: main() calls it on the terminal, tests on a headless machine.
// endMessage receives the program's message for the shell.
int runListProgram(const std::vector<std::string>& args, std::string& endMessage);

}  // namespace tav
