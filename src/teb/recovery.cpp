// Keeping a form that the program could not offer to save, and offering it back at the next
// start (the file is described in recovery.h).
//
// Three ways keep it, from the most to the least orderly:
//   - every end that unwinds (the trap's quit, an end signal seen at the next wait, a lost
//     terminal) writes the form through the safe replacement, after the program's own end;
//   - after every command the edit loop hands the platform's last-words file the bytes of
//     the form as they are now, so a crash or a program that never reaches a wait again
//     still leaves the form as it was before the command that went wrong.
// Leaving through Esc or Q, or starting the list program, keeps nothing: the user was asked.
#include "teb/recovery.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

#include "lib/form/form_file.h"
#include "lib/form/form_name.h"
#include "lib/screen/screen.h"
#include "platform/ending.h"
#include "platform/host_files.h"
#include "platform/machine.h"
#include "platform/safe_write.h"
#include "teb/designer.h"
#include "teb/message_box.h"

namespace teb {

namespace {

constexpr int kNameRow = 11;
constexpr int kBoxColumn = 22;
// Far more than any form file; a longer file is damaged.
constexpr std::size_t kMostBytes = 1 << 20;
constexpr const char* kNoName = "(no name)";

// A form that was changed and could still be saved (a filled-out one cannot).
bool hasFormToKeep(const Designer& d) { return d.doc.modified && !d.doc.filledOut; }

std::string recoveryBytes(const Designer& d) {
  return form::formFileBytes(d.doc.text, d.doc.lines, d.doc.columns, d.formulas.inUse(), true);
}

// The host path of directory + file name, or "" when the directory cannot be reached.
std::string hostPathOf(const std::string& directory, const std::string& fileName) {
  std::string host;
  if (platform::machine().files().resolve(directory + fileName, host) != 0) return "";
  return host;
}

// A recovery file whole; one that cannot be read (or is longer than any form) gives nothing,
// which the loader calls damaged.
std::vector<std::uint8_t> readRecoveryFile(const std::filesystem::path& path) {
  std::string bytes;
  platform::readWholeHostFile(path.string(), kMostBytes, bytes);
  return {bytes.begin(), bytes.end()};
}

// The recovery files of the current folder, in name order.
std::vector<std::filesystem::path> recoveryFilesHere() {
  std::vector<std::filesystem::path> found;
  const std::string probe = hostPathOf("", recoveryFileName(""));
  if (probe.empty()) return found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(probe).parent_path(), ec)) {
    if (entry.is_regular_file(ec) && formNameOfRecovery(entry.path().filename().string())) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

enum class Answer { Recover, Delete };

Answer askRecoverOrDelete(const form::DisplayColours& colours, const std::string& name) {
  showMessageBox(colours, "A form was not saved when the program",
                 " [R]ecover or [D]elete?  -->  ", "");
  screen::WRITEAT(kNameRow, kBoxColumn, colours.reverse(),
                  "last ended: " + (name.empty() ? std::string(kNoName) : name) + ".");
  for (;;) {
    const platform::Key k = platform::machine().getKey();
    if (k.ch == 'R' || k.ch == 'r') return Answer::Recover;
    if (k.ch == 'D' || k.ch == 'd') return Answer::Delete;
  }
}

}  // namespace

std::string recoveryFileName(const std::string& formName) {
  return (formName.empty() ? "" : "." + formName) + kRecoverySuffix;
}

std::optional<std::string> formNameOfRecovery(const std::string& hostName) {
  const std::string suffix = kRecoverySuffix;
  if (hostName == suffix) return std::string();
  if (hostName.size() <= suffix.size() + 1 || hostName[0] != '.' ||
      hostName.compare(hostName.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return std::nullopt;
  }
  std::string name = hostName.substr(1, hostName.size() - suffix.size() - 1);
  if (name.size() > form::kFormNameLength || form::formNameOf(name) != name) return std::nullopt;
  return name;
}

void Designer::offerRecovery() {
  if (!keepsRecovery) return;
  for (const std::filesystem::path& file : recoveryFilesHere()) {
    redraw();  // the box stands over the form view, as in the edit loop
    const std::string name = *formNameOfRecovery(file.filename().string());
    if (askRecoverOrDelete(colours, name) == Answer::Recover) {
      const std::vector<std::uint8_t> bytes = readRecoveryFile(file);
      form::LoadedForm loaded = form::parseFormFile(bytes, form::FormReader::Designer);
      if (loaded.loaded() && (loaded.empty || !loaded.hasHeader)) {
        loaded.refused = "Damaged form file: no header";
      }
      if (loaded.loaded()) {
        createForm(form::FormSize{loaded.lines, loaded.columns});
        doc.name = name;
        formulas.load(loaded.formulas);
        form::copyRowsInto(loaded, doc.text);
        form::copyRowsInto(loaded, doc.undo);
        doc.modified = true;
        std::error_code ec;
        std::filesystem::remove(file, ec);
        keepRecoveryReady();
        return;
      }
      // The loader's own words for the damage, then the file may go.
      showNotice(colours, loaded.refused);
      if (!askYesNo(colours, "Delete this recovery file?")) continue;
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
}

std::string Designer::recoveryPath() {
  const std::string wanted = doc.directory + '\n' + doc.name;
  if (wanted != recoveryKey_) {
    recoveryKey_ = wanted;
    recoveryPath_ = hostPathOf(doc.directory, recoveryFileName(doc.name));
  }
  return recoveryPath_;
}

void Designer::keepRecoveryReady() {
  if (!keepsRecovery) return;
  if (!hasFormToKeep(*this)) {
    platform::clearLastWords();
    return;
  }
  platform::setLastWords(recoveryPath(), recoveryBytes(*this));
}

void Designer::writeRecovery() {
  if (!keepsRecovery || !hasFormToKeep(*this)) return;
  const std::string bytes = recoveryBytes(*this);
  // Beside the form; when its folder cannot take the file, in the current one.
  for (const std::string& path : {recoveryPath(), hostPathOf("", recoveryFileName(doc.name))}) {
    if (!path.empty() && platform::replaceHostFile(path, bytes) == 0) {
      platform::clearLastWords();
      return;
    }
  }
}

}  // namespace teb
