// The list program's run: the error trap over everything, the start-up (colours, the list
// name, the data file, the index, the printer codes, the title bar), the main menu, the exit.
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "lib/form/display_colours.h"
#include "lib/minput/minput.h"
#include "lib/screen/devices.h"
#include "lib/screen/files.h"
#include "lib/screen/screen.h"
#include "platform/dos_file.h"
#include "platform/le_bytes.h"
#include "platform/machine.h"
#include "platform/sibling.h"
#include "tav/list/clean_end.h"
#include "tav/list/index_entries.h"
#include "tav/list/list_host.h"
#include "tav/list/name_record.h"
#include "tav/list_program.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

constexpr const char* kDesignerFile = "teb";
constexpr const char* kDefaultList = "Contacts";

std::string printableCharacters() {
  std::string s;
  for (int c = 32; c <= 126; ++c) s += static_cast<char>(c);
  return s;
}

// The old-format message without its bars, for the shell.
std::string plainOldFormatMessage(const std::string& listName) {
  std::string m = oldFormatMessage(listName);
  if (!m.empty() && m.front() == '\xB3') m.erase(0, 1);
  if (!m.empty() && m.back() == '\xB3') m.pop_back();
  return m;
}

// Whether an existing file holds the index's identification words (a missing file is no
// question: it is created as an index).
bool indexFileIsIndex(const std::string& dosName) {
  if (screen::FEXISTS(dosName) == 0) return true;
  const std::unique_ptr<platform::DosFile> file =
      platform::DosFile::open(dosName, platform::DosFile::Mode::Input);
  newbpt::Record header{};
  if (file) file->readAt(0, header);
  for (std::size_t i = 0; i < newbpt::header::kIdentification.size(); ++i) {
    const std::size_t at = newbpt::header::kIdWords + 2 * i;
    if (static_cast<std::uint16_t>(platform::getInt16(header, at)) !=
        newbpt::header::kIdentification[i]) {
      return false;
    }
  }
  return true;
}

bool listWritable(const std::string& dosName) {
  std::string host;
  return hostPathOf(dosName, host) != 0 || ::access(host.c_str(), W_OK) == 0;
}

}  // namespace

DesignerProgram DesignerProgram::besideThisProgram() {
  return DesignerProgram{
      [] { return platform::siblingExists(kDesignerFile); },
      [] { return platform::startSibling(kDesignerFile, platform::machine().terminal()); },
  };
}

ListProgram::ListProgram(std::vector<std::string> arguments, DesignerProgram designer)
    : args(std::move(arguments)),
      designer_(std::move(designer)),
      trap_(colours, [this] { closeAllFiles(); }) {}

ListProgram::~ListProgram() = default;

int ListProgram::run() {
  const platform::TrapScope scope(platform::machine().traps(), trap_);
  // However the run ends, the list is free for the next program.
  struct ReleaseLock {
    platform::FileLock& lock;
    ~ReleaseLock() { lock.release(); }
  } releaseLock{listLock_};
  int status = 1;
  try {
    try {
      startUp();
      mainMenu();
      leave();
    } catch (const std::exception&) {
      // A fault of the program itself reaches the trap like any run-time error; the trap
      // ends the program for it.
      trap_.onError(platform::doserr::kInternalError);
    }
  } catch (const platform::ProgramEnd& end) {
    status = end.status;
  }
  closeAllFiles();
  return status;
}

void ListProgram::startUp() {
  // The index engine's settings: record numbers in every key; what its guards show before
  // they end the program.
  index.MULTKEY = 1;
  index.AIN = 1;
  index.setCantContinue([](const std::string& message) {
    platform::Machine& machine = platform::machine();
    screen::WRITEAT(25, 1, kMessageAttr, std::string(79, ' '));
    screen::WRITEAT(25, 1, kMessageAttr, message.substr(0, platform::kScreenCols));
    machine.video().cursor() = platform::Cursor{25, 1, true};
    machine.tone(50, 3);
    machine.getKey();
  });
  clearName(NAMEFLD);
  PREVNAME = {};

  VALIDCHARS = printableCharacters();
  DIGITS = "1234567890";
  platform::machine().video().clear(form::kPlainAttr);
  // The printer port sends every byte as it is and never breaks a line of itself: the
  // printer width of 255 is how things are.

  colours = ListColours::choose(screen::VIDTYPE(), form::asksMonochrome(args));
  list = ListSettings{};
  list.LISTNAME = listNameFromArgs(args);
  nameFromCommandLine = !list.LISTNAME.empty();
  if (!nameFromCommandLine) list.LISTNAME = kDefaultList;
  list.foreground = colours.foreground;
  list.background = colours.background;
  list.highlight = colours.highlight;

  finishCutOffImport();
  if (!openList()) throw platform::ProgramEnd{0};
  lockList();
  if (!readOnly) repairCutOffChange();
  // Taken before the index's open, which writes its header: as the last clean end left them,
  // the files need no walk (list/clean_end.h).
  const bool asLeft = filesAsLeftAtCleanEnd(list.LISTNAME);
  const bool wasNoIndex = !indexFileIsIndex(list.LISTNAME + ".IDX");
  openIndex();
  prtline::loadPrinterCodes(prtline::kCodeFileName, PRNCODES, prtline::Program::List);
  showTitleBar();
  if (wasNoIndex) showNotAnIndex(index.fileName());
  if (!index.damaged() && !asLeft) checkIndexPointers();
  indexVouched = !reportIndexDamage();
}

std::string ListProgram::listNameFromArgs(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& a : arguments) {
    if (!line.empty()) line += ' ';
    line += a;
  }
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] == '/' && (line[i + 1] == 'M' || line[i + 1] == 'm')) {
      line.replace(i, 2, "  ");
      break;
    }
  }
  return withoutEndBlanks(line);
}

bool ListProgram::openList() {
  platform::Machine& machine = platform::machine();
  if (nameFromCommandLine && !ListFile::exists(list.LISTNAME)) {
    int row = 13, col = 5, attr = form::kPlainAttr;
    SAYAT(row, col, attr,
          ListFile::dataFileName(list.LISTNAME) + " doesn't exist.  Create it?  (Y/N) ");
    machine.tone(400, 2);
    if (minput::askOneOf("YN", kMessageAttr) == 'N') {
      const std::string ending = "    Ending.  Please restart Zor Form Master.";
      row = 14;
      col = 1;
      SAYAT(row, col, attr, ending);
      endMessage_ = ending.substr(4);
      return false;
    }
  }
  // A list on a medium that cannot be written (a read-only mount, files without write
  // permission) is opened read only rather than refused.
  if (ListFile::exists(list.LISTNAME) && !listWritable(ListFile::dataFileName(list.LISTNAME))) {
    readOnly = true;
    listNotWritable = true;
    indexWrites.readOnly = true;
    data.setReadOnly(true);
  }
  if (data.open(list) == ListFile::Opened::OldFormat) {
    // Printed text: what does not fit on row 12 goes on at the start of the next row.
    const std::string message = oldFormatMessage(list.LISTNAME);
    for (std::size_t at = 0, row = 12; at < message.size() && row <= 25;
         at += platform::kScreenCols, ++row) {
      screen::WRITEAT(static_cast<int>(row), 1, kMessageAttr,
                      message.substr(at, platform::kScreenCols));
    }
    machine.beep();
    machine.getKey();
    endMessage_ = plainOldFormatMessage(list.LISTNAME);
    return false;
  }
  return true;
}

void ListProgram::openIndex() {
  indexFile = list.LISTNAME + ".IDX";
  if (screen::FEXISTS(indexFile) != 0) {
    int code = newbpt::kLocateOpen, status = 0;
    index.IDXOPEN(indexFile, code, status);
    return;
  }
  std::string key;
  int record = 0;
  indexCall("O", 1, key, record);
  insertStartEntries(std::bind_front(&ListProgram::indexCall, this));
  index.AIN = 1;
}

void ListProgram::showTitleBar() {
  const std::string title = "\xB3Zor Form Master  (TAV    V 2.0)";
  std::string bar = title + std::string(platform::kScreenCols - 1 - title.size(), ' ') + "\xB3";
  if (readOnly) {
    const std::string mark = "Read Only ";
    bar.replace(bar.size() - 1 - mark.size(), mark.size(), mark);
  }
  screen::WRITEAT(1, 1, kMessageAttr, bar);
}

void ListProgram::closeAllFiles(bool cleanEnd) {
  const bool wereOpen = index.isOpen() && data.isOpen();
  if (index.isOpen()) {
    std::string key;
    int record = 0;
    indexCall("C", index.AIN, key, record);
  }
  data.close();
  // Both files closed and so on disk, the lock still held: nobody has written them since.
  if (cleanEnd && wereOpen && !readOnly && indexVouched && index.damageFound() == 0) {
    noteCleanEnd(list.LISTNAME);
  }
  listLock_.release();
}

int runListProgram(const std::vector<std::string>& args, std::string& endMessage) {
  ListProgram program(args);
  const int status = program.run();
  endMessage = program.endMessage();
  return status;
}

}  // namespace tav
