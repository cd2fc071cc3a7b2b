// What the import and export commands share: their files and --format, the format a file
// name gives, the progress bar on a terminal, and the list's two files read into memory.
#pragma once

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_lock.h"

namespace tav {

class ListImage;

// What both commands take: FILE, LIST and --format.
struct CommandFiles {
  std::string file, list, format;
};
void addCommandFiles(CLI::App& app, CommandFiles& files, const char* fileHelp);

// Parses the arguments after the command word (argv[1]); -1 to go on, or the exit status
// (0 after --help, 1 for bad arguments, the reason shown).
int parseCommand(CLI::App& app, int argc, char** argv);

// Before a command looks at a list: a half-done replacement finished or undone, and, for a
// command that holds the list's lock exclusively (it changes the list), a save a stopped list
// program left half done finished as that program's start would (list/list_repair.h); what
// was done told on stderr. false when the list could not be put right. A command that only
// reads (a shared lock) leaves a cut-off save alone: others may read at the same time, and
// only one may make the index again.
bool putListRight(const std::string& listName,
                  platform::LockKind held = platform::LockKind::Exclusive);

enum class Format { Unknown, Csv, Vcard };

// From --format ("csv", "vcard") or else the file name's extension (.csv, .vcf, .vcard);
// Unknown is told on stderr.
Format formatOf(const CommandFiles& files);

// The list's files into an image. 0; 1 refused (old format, damaged index: why says it);
// 2 unreadable. missing: true when the data file does not exist (the image is then a new
// list only when create is true; otherwise 2).
int loadList(const std::string& listName, bool create, ListImage& image, bool& missing,
             std::string& why);

// The list name as the commands take it: as at start-up, "Contacts" when none is given.
std::string commandListName(const std::string& given);

// "names, names per second, time left" on stderr, redrawn at most ten times a second, and only
// when stderr is a terminal.
class Progress {
 public:
  Progress(std::size_t total, const char* what);
  ~Progress();
  void step(std::size_t done);
  void finish();

 private:
  std::size_t total_;
  const char* what_;
  bool shown_;
  std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace tav
