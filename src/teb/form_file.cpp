// F2 and F4: saving the form to its form file and loading one (the format is the form
// library's, lib/form/form_file.h). Both ask for the name in the name box, where F2 opens the
// file picker; the save asks whether to keep the formulas and whether to replace a file that
// exists. The offer to save before Esc, Q, Alt-F, F3, F4 and F8 runs the same save.
#include "lib/form/form_file.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lib/direct/direct.h"
#include "lib/form/form_name.h"
#include "lib/form/typing_sets.h"
#include "lib/minput/minput.h"
#include "lib/screen/files.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "platform/safe_write.h"
#include "teb/designer.h"
#include "teb/letter_box.h"
#include "teb/message_box.h"

namespace teb {

namespace {

constexpr int kNameAttr = 15;
constexpr int kNameLength = static_cast<int>(form::kFormNameLength);
constexpr int kDirectoryRow = 11;
constexpr int kNameRow = 12;
constexpr int kBoxColumn = 22;
constexpr std::size_t kDirectoryWidth = 37;
// The picker draws over rows 15-24 and its messages reach row 25.
constexpr int kPickerTop = 15;
constexpr int kPickerBottom = 25;
constexpr int kPickerSpare = 22;

// The directory and the form name the name box gives; the file is directory + name + ".ZRK".
struct FileChoice {
  std::string directory;
  std::string name;

  std::string path() const { return form::formFilePath(directory, name); }
};

std::string fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The drive, directory and file picker over the lower rows, which are given back afterwards:
// it lists the form files and gives the directory and the name picked ("" after Esc).
void pickFormFile(const Designer& d, FileChoice& choice) {
  const int rows = kPickerBottom - kPickerTop + 1;
  std::vector<std::int16_t> saved(static_cast<std::size_t>(rows * platform::kScreenCols));
  screen::SAVESCRN(kPickerTop, 1, kPickerBottom, platform::kScreenCols, saved);
  choice.directory.clear();
  choice.name = "*" + std::string(form::kFormExtension);
  int mode = 0;
  int spare = kPickerSpare;
  int colour = d.colours.normal();
  direct::PICKFILE(mode, spare, colour, choice.directory, choice.name);
  screen::RESTSCRN(kPickerTop, 1, kPickerBottom, platform::kScreenCols, saved);
}

// The name box for "Load" or "Save", starting from choice; false after Esc. Otherwise choice
// holds the directory and the form name (capitals, blanks trimmed, no ".ZRK").
bool askFileName(const Designer& d, const std::string& verb, FileChoice& choice) {
  showMessageBox(d.colours, verb + " what file name--[ ? .ZRK]?", "        .ZRK",
                 "Esc] = Cancel.  [F2]=Directory.");
  if (choice.name == Designer::kFilledOutName) choice.name.clear();
  platform::Cursor& cursor = platform::machine().video().cursor();
  for (;;) {
    screen::WRITEAT(kDirectoryRow, kBoxColumn, d.colours.reverse(),
                    fitted(choice.directory, kDirectoryWidth));
    cursor.row = kNameRow;
    cursor.col = kBoxColumn;
    constexpr std::uint8_t kF2 = platform::scan::kF1 + 1;  // the picker
    const minput::FieldResult typed =
        minput::editField({.value = choice.name,
                           .allowed = form::fileNameTypingSet(),
                           .exitKeys = std::string(1, static_cast<char>(kF2)),
                           .length = kNameLength,
                           .capitals = true,
                           .colour = kNameAttr});
    choice.name = typed.value;
    if (typed.escaped()) return false;
    if (typed.exitedBy(kF2)) pickFormFile(d, choice);
    choice.name = form::formNameOf(choice.name);
    if (!choice.name.empty()) return true;
  }
}

// The replace box, or in its place the changed box when another program wrote the file since:
// true for Y, false for N; any other key shows the box again.
bool askReplace(const form::DisplayColours& colours, const std::string& name, bool changed) {
  const std::string file = name + std::string(form::kFormExtension);
  for (;;) {
    if (changed) {
      showMessageBox(colours, file + " was changed on disk!", " Replace it?  [Y]es or [N]o  -->  ",
                     "Y]es will write over the changes!");
    } else {
      showMessageBox(colours, file + " exists.  Replace it?", kYesNoPrompt,
                     "Y]es will write over the file!");
    }
    const platform::Key k = platform::machine().getKey();
    if (k.ch == 'Y' || k.ch == 'y') return true;
    if (k.ch == 'N' || k.ch == 'n') return false;
  }
}

bool exists(const FileChoice& choice) { return screen::FEXISTS(choice.path()) != 0; }

// The file was written by someone else since this form was loaded from it or saved to it.
bool changedOnDisk(const FormDocument& doc, const FileChoice& choice) {
  if (!doc.fileOnDisk) return false;
  const std::optional<platform::FileStamp> now = platform::fileStamp(choice.path());
  return now && now->hostPath == doc.fileOnDisk->hostPath && *now != *doc.fileOnDisk;
}

}  // namespace

void Designer::saveForm() {
  if (doc.filledOut) {
    showMessageBox(colours, "Sorry, you pressed Alt-F (Fill Out).",
                   "You can't save forms you filled out. ", kAnyKeyPrompt);
    platform::machine().getKey();
    return;
  }
  FileChoice choice{doc.directory, doc.name};
  bool withFormulas = false;
  for (;;) {
    withFormulas = false;
    if (formulas.count() > 0) {
      const std::optional<char> answer = askLetter(colours, "SAVE FORMULAS along with form?",
                                                   kYesNoPrompt, kCancelHint, "YN", 'Y');
      if (!answer) return;
      withFormulas = *answer == 'Y';
    }
    if (!askFileName(*this, "Save", choice)) return;
    if (!exists(choice)) break;
    if (askReplace(colours, choice.name, changedOnDisk(doc, choice))) break;
    // N: the whole save again, from the formulas question, with an empty name.
    choice.name.clear();
  }
  // A disk error reaches the designer's trap, whose [C]ontinue writes the file again.
  form::writeFormFile(choice.path(), doc.text, doc.lines, doc.columns,
                      withFormulas ? formulas.inUse() : std::span<const form::Formula>());
  doc.name = choice.name;
  doc.directory = choice.directory;
  doc.modified = false;
  doc.fileOnDisk = platform::fileStamp(choice.path());
}

void Designer::loadForm() {
  FileChoice choice{doc.directory, doc.name};
  for (;;) {
    if (!askFileName(*this, "Load", choice)) return;
    if (exists(choice)) break;
    showMessageBox(colours, choice.name + std::string(form::kFormExtension) + " not found on path.",
                   kAnyKeyPrompt, "");
    screen::WRITEAT(kDirectoryRow, kBoxColumn, colours.reverse(),
                    choice.directory.substr(0, kDirectoryWidth));
    platform::machine().getKey();
  }
  // Taken before the read, so that a write during it counts as a change.
  const std::optional<platform::FileStamp> stamp = platform::fileStamp(choice.path());
  const form::LoadedForm loaded = form::readFormFile(choice.path(), form::FormReader::Designer);
  if (!loaded.loaded()) {
    // A damaged file is refused whole: the form on screen stays as it was.
    showNotice(colours, loaded.refused);
    return;
  }
  // An empty file gives a blank form of 80 columns that keeps the number of lines.
  createForm(form::FormSize{loaded.empty ? doc.lines : loaded.lines, loaded.columns});
  doc.name = choice.name;
  doc.directory = choice.directory;
  doc.fileOnDisk = stamp;
  formulas.load(loaded.formulas);
  if (loaded.empty) {
    platform::machine().beep();
    return;
  }
  form::copyRowsInto(loaded, doc.text);
  form::copyRowsInto(loaded, doc.undo);
}

}  // namespace teb
