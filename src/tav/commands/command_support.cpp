// The commands' shared pieces.
#include "tav/commands/command_support.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "platform/command_line.h"
#include "platform/machine.h"
#include "tav/list/list_file.h"
#include "tav/list/list_host.h"
#include "tav/list/list_journal.h"
#include "tav/list/list_repair.h"
#include "tav/list/list_image.h"
#include "tav/list/list_replace.h"
#include "tav/list/name_record.h"
#include "tav/newbpt/engine.h"

namespace tav {

// Holds the steps a command goes through around its own work: declaring and parsing arguments,
// settling the list name and the format, putting right what an interrupted run left, loading the
// list into memory and showing progress. Failures are returned as a status or false; loadList
// hands its reason back in why, while putListRight and formatOf write theirs to stderr.
// putListRight has to come before the list's files are read, since it may change them.
void addCommandFiles(CLI::App& app, CommandFiles& files, const char* fileHelp) {
  app.add_option("FILE", files.file, fileHelp)->required();
  app.add_option("LIST", files.list, "the list, as at start-up (default Contacts)");
  app.add_option("--format", files.format, "csv or vcard (default: from FILE's extension)")
      ->check(CLI::IsMember({"csv", "vcard"}));
}

int parseCommand(CLI::App& app, int argc, char** argv) {
  try {
    // Dropping argv[0] puts the command word where CLI11 expects the program's name, so parsing
    // starts at argv[2].
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help, with exit code 0. Its various error codes are folded into 1,
    // because the commands give 2 and 3 meanings of their own.
    return app.exit(e) == 0 ? 0 : 1;
  }
  return -1;
}

namespace {

// A save the list program was making when it stopped (a journal of one or many records): its
// record written again and the index made afresh, as the list program's start does. Left
// undone, a command that changes the list would have its work undone by that start's replay.
bool finishCutOffSave(const std::string& listName) {
  // Without a list there is no change to finish, and that counts as success.
  if (!ListFile::exists(listName)) return true;
  platform::CommandTrap trap;
  trap.doing("finishing the list's cut-off change", 2);
  const platform::TrapScope scope(platform::machine().traps(), trap);
  try {
    ListSettings list = newListSettings(listName);
    ListFile data;
    // An old-format list is left untouched and is not a failure here; loading it later is what
    // refuses it.
    if (data.open(list) == ListFile::Opened::OldFormat) return true;
    if (finishCutOffChange(data, list)) {
      std::cerr << "tav: " << journalFileName(listName)
                << ": the list's last change was cut off; it is finished now ("
                << newbpt::prepareIndexName(listName) << " made again from the names)\n";
    }
    data.close();
  } catch (const platform::ProgramEnd&) {
    std::cerr << "tav: " << journalFileName(listName) << ": " << trap.what() << ": "
              << trap.errorText() << '\n';
    return false;
  }
  return true;
}

}  // namespace

bool putListRight(const std::string& listName, platform::LockKind held) {
  std::string message;
  // This comes first because it may rename the list's files, which finishCutOffSave then opens by
  // name.
  const bool sound = finishInterruptedReplace(listName, message);
  if (!message.empty()) std::cerr << "tav: " << message << '\n';
  if (!sound) return false;
  return held != platform::LockKind::Exclusive || finishCutOffSave(listName);
}

Format formatOf(const CommandFiles& files) {
  if (files.format == "csv") return Format::Csv;
  if (files.format == "vcard") return Format::Vcard;
  std::string ext = std::filesystem::path(files.file).extension().string();
  // Lowers ASCII letters only, whatever the locale, so NAMES.VCF gives ".vcf".
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ext == ".csv") return Format::Csv;
  if (ext == ".vcf" || ext == ".vcard") return Format::Vcard;
  std::cerr << files.file << ": cannot tell the format: name it .csv or .vcf, or give --format\n";
  return Format::Unknown;
}

std::string commandListName(const std::string& given) {
  const std::string name = withoutEndBlanks(given);
  return name.empty() ? std::string("Contacts") : name;
}

int loadList(const std::string& listName, bool create, ListImage& image, bool& missing,
             std::string& why) {
  ListPaths paths;
  if (!listPaths(listName, paths, why)) return 2;
  std::error_code ec;
  // With ec the call does not throw; an error while looking yields false, so the list counts as
  // missing.
  missing = !std::filesystem::exists(paths.data, ec);
  if (missing) {
    if (!create) {
      why = paths.data + ": cannot be read (no such list)";
      return 2;
    }
    image.create(listName);
    return 0;
  }
  std::string data, index, reason;
  if (!readHostFile(paths.data, data, reason, kLongestListFile)) {
    why = paths.data + ": cannot be read (" + reason + ")";
    return 2;
  }
  // An absent index is no read failure: index stays empty and image.load judges it.
  if (std::filesystem::exists(paths.index, ec) && !readHostFile(paths.index, index, reason, kLongestListFile)) {
    why = paths.index + ": cannot be read (" + reason + ")";
    return 2;
  }
  if (!image.load(listName, std::vector<std::uint8_t>(data.begin(), data.end()),
                  std::vector<std::uint8_t>(index.begin(), index.end()), reason)) {
    why = paths.data + ": " + reason;
    return 1;
  }
  return 0;
}

Progress::Progress(std::size_t total, const char* what)
    : total_(total), what_(what), shown_(isatty(STDERR_FILENO) == 1) {
  // Starting last_ at now holds back the first drawing for 100 ms, unless the work is finished
  // sooner.
  start_ = last_ = std::chrono::steady_clock::now();
}

Progress::~Progress() { finish(); }

void Progress::step(std::size_t done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // The last step skips the time limit, so the bar ends full.
  if (done < total_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  // done must not exceed total_, or the unsigned subtraction wraps. With 500 of 2000 done in 2 s,
  // the rate is 250, 6 s are left and 7 of the 30 marks are filled.
  const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
  constexpr std::size_t kWidth = 30;
  const std::size_t filled = total_ ? done * kWidth / total_ : kWidth;
  std::fprintf(stderr, "\r[%s%s] %zu/%zu %s  %.0f %s/s  %d:%02d left ",
               std::string(filled, '#').c_str(), std::string(kWidth - filled, '.').c_str(), done,
               total_, what_, rate, what_, static_cast<int>(left) / 60, static_cast<int>(left) % 60);
}

void Progress::finish() {
  if (!shown_) return;
  step(total_);
  std::fputs("\n", stderr);
  // Makes a second call do nothing, so the destructor adds no line after an explicit finish.
  shown_ = false;
}

}  // namespace tav
