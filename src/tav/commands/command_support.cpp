// The commands' shared pieces.
#include "tav/commands/command_support.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "tav/list/list_host.h"
#include "tav/list/list_image.h"
#include "tav/list/list_replace.h"
#include "tav/list/name_record.h"

namespace tav {

void addCommandFiles(CLI::App& app, CommandFiles& files, const char* fileHelp) {
  app.add_option("FILE", files.file, fileHelp)->required();
  app.add_option("LIST", files.list, "the list, as at start-up (default Contacts)");
  app.add_option("--format", files.format, "csv or vcard (default: from FILE's extension)")
      ->check(CLI::IsMember({"csv", "vcard"}));
}

int parseCommand(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 1;
  }
  return -1;
}

bool putListRight(const std::string& listName) {
  std::string message;
  const bool sound = finishInterruptedReplace(listName, message);
  if (!message.empty()) std::cerr << "tav: " << message << '\n';
  return sound;
}

Format formatOf(const CommandFiles& files) {
  if (files.format == "csv") return Format::Csv;
  if (files.format == "vcard") return Format::Vcard;
  std::string ext = std::filesystem::path(files.file).extension().string();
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
  start_ = last_ = std::chrono::steady_clock::now();
}

Progress::~Progress() { finish(); }

void Progress::step(std::size_t done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (done < total_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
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
  shown_ = false;
}

}  // namespace tav
