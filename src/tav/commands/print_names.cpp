// The print command's run: the form and the list read (nothing written to either), the names
// of the range taken from the index in its order and kept when they meet the conditions, then
// for each name the form merged, recalculated and sent as the print run at the desk sends it
// (form_output.h), to one destination as one job or to one file per name, or laid on label
// sheets (label_output.h). A run that printed ends with one line saying what the destination
// made of it; one that failed says how far it got, and a command destination is never said to
// have printed what it was only handed.
//
// The form is prepared once (form_copies.h): each name's copy changes only the lines a name
// can change. Each name's form is made as one piece of bytes in a buffer the run reuses and
// written to LPT1 at once, so a print file takes one write for every name and a PDF one feed,
// and a failure is met under the command's trap with the names before it whole.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "lib/form/form_file.h"
#include "lib/form/form_name.h"
#include "lib/form/formula_calc.h"
#include "lib/prtline/code_file.h"
#include "lib/prtline/prn_codes.h"
#include "lib/screen/files.h"
#include "platform/command_line.h"
#include "platform/ipp_job_lines.h"
#include "platform/machine.h"
#include "platform/printer_pipe.h"
#include "platform/printer_port.h"
#include "tav/commands/command_support.h"
#include "tav/commands/print_request.h"
#include "tav/list/list_file.h"
#include "tav/list/list_host.h"
#include "tav/list/list_lock.h"
#include "tav/mrgeform/form_copies.h"
#include "tav/mrgeform/form_output.h"
#include "tav/mrgeform/label_output.h"
#include "tav/mrgeform/list_form.h"
#include "tav/newbpt/block_file.h"
#include "tav/newbpt/engine.h"
#include "tav/newbpt/index_check.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

namespace fs = std::filesystem;

constexpr int kPrinted = 0, kNothingMatched = 1, kUnreadable = 2, kDestinationFailed = 3;

std::string shown(const std::string& cp437) { return platform::utf8FromCp437(cp437); }

std::string withoutBars(std::string m) {
  if (!m.empty() && m.front() == '\xB3') m.erase(0, 1);
  if (!m.empty() && m.back() == '\xB3') m.pop_back();
  const std::size_t first = m.find_first_not_of(' ');
  return first == std::string::npos ? "" : m.substr(first);
}

// The form file the command names: the list program's rule (".ZRK" added unless the name
// ends in it), or the name as it stands when only that names a file ("invoice.zrk").
std::string formFileFor(const std::string& typed) {
  const std::string path = form::listFormPath(typed);
  if (screen::FEXISTS(path) == 0 && screen::FEXISTS(typed) != 0) return typed;
  return path;
}

// One print command, from the files to the last byte.
class PrintRun {
 public:
  PrintRun(const PrintRequest& request, std::ostream& out, std::ostream& err)
      : rq_(request), out_(out), err_(err) {}

  int run();

 private:
  bool readForm();
  bool openList();
  bool collectNames();
  int printNames();
  // The name's form merged and recalculated, its cut values and misfits reported: the run's
  // one copy, changed by the next call.
  ListForm& formFor(int record);
  void sendOne(const ListForm& form);
  // The port's reason for a failure, kept for the report: the port the failure came from may
  // be gone by the time the report is written (a split print's own).
  void notePortProblem() { portProblem_ = platform::machine().printer().problem(); }
  // Runs a step that writes to LPT1, keeping the port's reason when it fails.
  template <typename Step>
  void throughPort(Step step) {
    try {
      step();
    } catch (const platform::ProgramEnd&) {
      notePortProblem();
      throw;
    }
  }
  // The status check the run at the desk makes before each form ([R]eady); false, with the
  // report of a failed destination, when LPT1 is busy, out of paper or cannot be opened.
  bool destinationReady(const std::string& shownDestination);
  void reportFailure(const std::string& why);
  // The line that ends a run that printed: the names and what the destination made of them.
  void reportDone(const std::string& where);
  // "INVOICE.ZRK, list CONTACTS, 3 names": what an IPP job is called.
  std::string jobName() const {
    return shown(formFile_) + ", list " + shown(list_.LISTNAME) + ", " +
           std::to_string(names_.size()) + (names_.size() == 1 ? " name" : " names");
  }
  int failed(const std::string& what, const std::string& why, int status) {
    err_ << "tav: " << what << ": " << why << "\n";
    return status;
  }

  const PrintRequest& rq_;
  std::ostream& out_;
  std::ostream& err_;
  std::string destination_;
  platform::CommandTrap trap_;
  form::LoadedForm form_;
  std::optional<FormCopies> copies_;
  std::optional<FixedRows> fixedRows_;  // the rows no name changes, their bytes made once
  std::string page_;  // the bytes of one name's form, the buffer kept from name to name
  std::string formFile_;
  ListSettings list_;
  ListCommandLock lock_;
  ListFile data_;
  newbpt::MemoryDisk indexDisk_;
  std::unique_ptr<newbpt::Engine> index_;
  std::string indexFile_;
  NameFields NAMEFLD_;
  prtline::PrinterCodes codes_ = prtline::blankPrinterCodes();
  std::vector<int> names_;
  int pageLineCount_ = 0;
  int printed_ = 0;
  std::string printing_;  // the label of the name being printed
  std::string failedPdf_;  // a PDF file whose print failed: nothing was written under its name
  std::string portProblem_;
  std::optional<platform::ProgressBar> bar_;  // while the names print
  std::optional<LabelRun> labels_;            // --labels: the forms on label sheets
};

int PrintRun::run() {
  destination_ = rq_.to ? *rq_.to : platform::MachineSettings::fromEnvironment().printer;
  int status = kPrinted;
  {
    platform::CommandMachine machine(rq_.splitDirectory.empty() ? destination_ : "");
    machine.machine().printer().setJobWatch(platform::streamJobWatch(err_, "tav: "));
    const platform::TrapScope scope(machine.machine().traps(), trap_);
    try {
      if (!readForm() || !openList()) {
        status = lock_.status != 0 ? lock_.status : kUnreadable;
      } else if (!collectNames()) {
        status = names_.empty() && index_->damaged() ? kUnreadable : kNothingMatched;
      } else {
        status = printNames();
      }
    } catch (const platform::ProgramEnd& end) {
      status = end.status;
      if (status == kDestinationFailed) {
        reportFailure(trap_.errorText());
      } else {
        if (bar_) bar_->finish();
        err_ << "tav: " << trap_.what() << ": " << trap_.errorText() << "\n";
      }
    }
    data_.close();
  }
  return status;
}

bool PrintRun::readForm() {
  formFile_ = formFileFor(platform::cp437FromArgument(rq_.form));
  if (screen::FEXISTS(formFile_) == 0) {
    failed(shown(formFile_), "not found", kUnreadable);
    return false;
  }
  trap_.doing("reading " + shown(formFile_), kUnreadable);
  form_ = form::readFormFile(formFile_, form::FormReader::ListProgram);
  if (!form_.loaded()) {
    failed(shown(formFile_), form_.refused, kUnreadable);
    return false;
  }
  for (const std::string& note : form_.notes) err_ << "tav: " << shown(formFile_) << ": " << note << "\n";
  if (form_.empty) err_ << "tav: " << shown(formFile_) << ": the form file is empty\n";
  prtline::loadPrinterCodes(prtline::kCodeFileName, codes_, prtline::Program::List);
  copies_.emplace(form_);
  fixedRows_.emplace(copies_->fixedLines());
  return true;
}

bool PrintRun::openList() {
  list_.LISTNAME = commandListName(platform::cp437FromArgument(rq_.list));
  const std::string dataFile = ListFile::dataFileName(list_.LISTNAME);
  // Never created here: a list that is not there is an answer.
  if (!ListFile::exists(list_.LISTNAME)) {
    failed(shown(dataFile), "not found", kUnreadable);
    return false;
  }
  // Read under a shared lock, so that no list program or import changes it meanwhile.
  lock_ = lockListForCommand(list_.LISTNAME, platform::LockKind::Shared, err_);
  if (lock_.status != 0) return false;
  trap_.doing("reading " + shown(dataFile), kUnreadable);
  if (data_.open(list_) == ListFile::Opened::OldFormat) {
    failed(shown(dataFile), withoutBars(oldFormatMessage(list_.LISTNAME)), kUnreadable);
    return false;
  }
  // The index is read whole and worked on in memory: opening it writes the time of opening
  // into its header, and a print must leave the list as it found it.
  indexFile_ = newbpt::prepareIndexName(list_.LISTNAME);
  if (screen::FEXISTS(indexFile_) == 0) {
    failed(indexFile_, "not found; make it again with tav: [U]tility, [R]ecreate", kUnreadable);
    return false;
  }
  trap_.doing("reading " + shown(indexFile_), kUnreadable);
  // Through the machine's trap, which ends the command on a failure.
  indexDisk_.bytes(indexFile_) = readListFile(indexFile_);
  {
    newbpt::MemoryBlockFile check(indexDisk_.bytes(indexFile_));
    if (!newbpt::checkIndex(check).isIndex) {
      failed(indexFile_, "not an index file; make it again with tav: [U]tility, [R]ecreate",
             kUnreadable);
      return false;
    }
  }
  index_ = std::make_unique<newbpt::Engine>(indexDisk_.opener());
  index_->MULTKEY = 1;
  index_->AIN = 1;
  std::string operation = "O", key, ikey, nkey;
  int locate = 0, status = 0, record = 0;
  index_->IDXCALL(indexFile_, operation, locate, status, key, record, ikey, nkey);
  if (index_->damaged()) {
    failed(indexFile_, index_->damageMessage(), kUnreadable);
    return false;
  }
  return true;
}

bool PrintRun::collectNames() {
  const NameRange& r = rq_.range;
  if (list_.NAMECOUNT < 1) {
    failed(shown(ListFile::dataFileName(list_.LISTNAME)), "the list holds no names",
           kNothingMatched);
    return false;
  }
  std::vector<int> records{0};
  int found = 0;
  SCANNAMES(*index_, indexFile_, 0, 7, kRangeMode, r.letter, r.from, r.through, list_.NAMECOUNT,
            records, found);
  if (index_->damaged()) {
    failed(indexFile_, index_->damageMessage(), kUnreadable);
    return false;
  }
  for (int i = 1; i <= found; ++i) {
    int record = records[static_cast<std::size_t>(i)];
    READNAME(data_, NAMEFLD_, record);
    if (nameMatches(NAMEFLD_, rq_.where)) names_.push_back(record);
  }
  if (names_.empty()) {
    err_ << "tav: no names matched" << (found > 0 ? " the conditions" : " the range") << "\n";
    return false;
  }
  return true;
}

ListForm& PrintRun::formFor(int record) {
  trap_.doing("reading " + shown(ListFile::dataFileName(list_.LISTNAME)), kUnreadable);
  READNAME(data_, NAMEFLD_, record);
  ListForm& form = copies_->forName(mergeValues(NAMEFLD_, list_, platform::machine().clock()));
  const std::string label = shown(nameLabel(NAMEFLD_, record));
  // A message takes the line of the progress bar, which is drawn again after it.
  if (bar_ && !form.cuts.empty()) bar_->finish();
  for (const MergeCut& cut : form.cuts) {
    err_ << label << ": " << cut.marker << " kept " << cut.kept << " of " << cut.length
         << " characters\n";
  }
  // As Y to the recalculation question.
  for (const form::StarredResult& s : form::recalculate(form.text, form.lines, form.formulas)) {
    if (bar_) bar_->finish();
    std::string name = form.formulas[static_cast<std::size_t>(s.formula - 1)].label;
    name.erase(name.find_last_not_of(' ') + 1);
    err_ << label << ": the result of formula " << s.formula << " (" << shown(name) << ") "
         << (s.operandStarred ? "reads a result that did not fit" : "does not fit its place")
         << " and shows as *\n";
  }
  printing_ = nameLabel(NAMEFLD_, record);
  return form;
}

void PrintRun::sendOne(const ListForm& form) {
  platform::machine().printer().noteJobMode(rq_.mode == "L");
  const FormOutputOptions options{rq_.mode, rq_.leftMargin, rq_.linesPerPage, rq_.skipBlankLines};
  if (labels_) {
    // Printed all the same, as a value cut to fit is: the label below or beside takes what
    // runs over, and the report says whose it was.
    const std::string misfit = labelMisfit(form, *rq_.labels, rq_.leftMargin);
    if (!misfit.empty()) {
      if (bar_) bar_->finish();
      err_ << shown(printing_) << ": runs past its label: " << misfit << "\n";
    }
    labels_->send(form, options, codes_);
    return;
  }
  page_.clear();
  appendFormBytes(page_, form, options, codes_, pageLineCount_, rq_.landscape, &*fixedRows_);
  platform::machine().printer().write(page_);
}

void PrintRun::reportDone(const std::string& where) {
  err_ << "tav: " << printed_ << (printed_ == 1 ? " name" : " names");
  if (labels_) {
    const int sheets = labels_->sheetsStarted();
    err_ << " on " << sheets << (sheets == 1 ? " sheet" : " sheets") << " of labels";
  }
  if (!where.empty()) err_ << (where.rfind("to ", 0) == 0 ? " " : ", ") << where;
  err_ << "\n";
}

void PrintRun::reportFailure(const std::string& why) {
  if (bar_) bar_->finish();
  err_ << "tav: " << trap_.what() << ": " << why;
  if (!portProblem_.empty()) err_ << ": " << portProblem_;
  const int total = static_cast<int>(names_.size());
  const platform::PrinterKind kind = platform::printerKind(destination_);
  const bool command = rq_.splitDirectory.empty() && (kind == platform::PrinterKind::Command ||
                                                      kind == platform::PrinterKind::PdfCommand);
  if (command && trap_.error() == platform::doserr::kDeviceUnavailable) {
    // The command never ran: nobody took the names.
    err_ << "; nothing was printed";
  } else if (command) {
    // What a command was handed is not what it printed: only its ending well says that.
    err_ << "; the command was given " << printed_ << " of " << total << " names";
    err_ << (printed_ < total ? " before it failed, at " + shown(printing_)
                              : std::string(" and did not end well"));
  } else {
    err_ << "; " << printed_ << " of " << total << " names were sent before it failed";
    if (printed_ < total) err_ << ", at " << shown(printing_);
  }
  // A PDF is only put under its name once it is whole, so a failed one leaves the name as it
  // was: say so, or the file there could be taken for this print.
  if (!failedPdf_.empty()) err_ << "; " << failedPdf_ << " was not written";
  err_ << "\n";
}

bool PrintRun::destinationReady(const std::string& shownDestination) {
  trap_.doing("LPT1 = " + shownDestination, kDestinationFailed);
  // A command the shell cannot find is reported before any name is merged.
  const std::string command = platform::machine().printer().command();
  if (!command.empty()) {
    if (const std::string missing = platform::commandNotFound(command); !missing.empty()) {
      portProblem_ = missing;
      trap_.onError(platform::doserr::kDeviceUnavailable);  // ends the run, as a failed write
      return false;
    }
  }
  const std::uint8_t status = platform::machine().printer().status();
  if ((status & platform::prnstat::kNotBusy) != 0 &&
      (status & platform::prnstat::kOutOfPaper) == 0) {
    return true;
  }
  notePortProblem();
  reportFailure((status & platform::prnstat::kOutOfPaper) != 0 ? "out of paper"
                : status == platform::prnstat::kUnavailable ? "cannot be opened"
                                                           : "busy");
  return false;
}

int PrintRun::printNames() {
  if (rq_.labels) {
    const std::string misfit = labelMisfit(form_, *rq_.labels, rq_.leftMargin);
    if (!misfit.empty()) {
      return failed(shown(formFile_), "does not fit a " + rq_.labels->name + " label: " + misfit,
                    kNothingMatched);
    }
    labels_.emplace(*rq_.labels, rq_.startAt);
  }
  if (rq_.dryRun) {
    for (const int record : names_) {
      formFor(record);
      out_ << shown(nameLabel(NAMEFLD_, record)) << "\n";
    }
    err_ << "tav: " << names_.size() << (names_.size() == 1 ? " name" : " names")
         << " would print";
    if (rq_.labels) {
      const int sheets =
          prtline::sheetsFor(*rq_.labels, static_cast<int>(names_.size()), rq_.startAt);
      err_ << " on " << sheets << (sheets == 1 ? " sheet" : " sheets") << " of "
           << rq_.labels->name << " labels";
    }
    err_ << "; nothing was sent (--dry-run)\n";
    return kPrinted;
  }
  if (rq_.landscape && rq_.mode != "L") {
    err_ << "tav: --landscape is for the LaserJet mode; the " << rq_.mode
         << " mode prints as it is\n";
  } else if (!rq_.landscape && rq_.mode == "L" && form_.columns > platform::kScreenCols) {
    err_ << "tav: " << shown(formFile_) << " is wider than 80 columns and prints portrait "
         << "(--landscape turns the page)\n";
  }
  bar_.emplace(err_, static_cast<int>(names_.size()), rq_.progress);
  const bool split = !rq_.splitDirectory.empty();
  if (split) {
    std::error_code ec;
    fs::create_directories(rq_.splitDirectory, ec);
    if (ec || !fs::is_directory(rq_.splitDirectory)) {
      return failed(rq_.splitDirectory, ec ? ec.message() : "not a directory", kDestinationFailed);
    }
  }
  SplitFileNames fileNames(platform::printsPdf(platform::printerKind(destination_)) ? ".pdf" : ".prn");
  const std::string whole = platform::printerFileOf(destination_);
  const auto pdfFile = [](const std::string& path) {
    return platform::printerKind(path) == platform::PrinterKind::PdfFile ? path : "";
  };
  for (const int record : names_) {
    const ListForm& form = formFor(record);
    if (split) {
      // A file of its own for every name. One of the same name from an earlier print is
      // replaced: a print file is removed first, since the printer port adds to it; a PDF is
      // renamed over it by the port once it is whole.
      const std::string path =
          (fs::path(rq_.splitDirectory) / fileNames.next(NAMEFLD_, record)).string();
      if (!fileNames.lastTaken().empty()) {
        // Two names that make the same file name: the later one's file is renamed, and
        // said, so that nobody looks for it under the name it would have had.
        if (bar_) bar_->finish();
        err_ << shown(printing_) << ": " << fileNames.lastTaken()
             << " is an earlier name's file; written as " << fs::path(path).filename().string()
             << "\n";
      }
      const bool pdf = !pdfFile(path).empty();
      std::error_code ec;
      if (!pdf) fs::remove(path, ec);
      platform::CommandMachine job(path);
      const platform::TrapScope scope(job.machine().traps(), trap_);
      if (!destinationReady(path)) return kDestinationFailed;
      failedPdf_ = pdfFile(path);
      throughPort([&] {
        sendOne(form);
        job.machine().printer().endJob();
      });
      failedPdf_.clear();
    } else {
      if (printed_ == 0) {
        if (!destinationReady(whole)) return kDestinationFailed;
        platform::machine().printer().setJobName(jobName());
        failedPdf_ = pdfFile(whole);
      }
      trap_.doing("LPT1 = " + whole, kDestinationFailed);
      throughPort([&] { sendOne(form); });
    }
    ++printed_;
    bar_->update(printed_);
  }
  if (!split) {
    trap_.doing("LPT1 = " + whole, kDestinationFailed);
    throughPort([this] {
      if (labels_) labels_->finish();
      platform::machine().printer().endJob();
    });
  }
  bar_->finish();
  reportDone(split ? std::to_string(printed_) + (printed_ == 1 ? " file in " : " files in ") +
                         rq_.splitDirectory
                   : platform::machine().printer().lastJobSummary());
  return kPrinted;
}

}  // namespace

int runPrintRequest(const PrintRequest& request, std::ostream& out, std::ostream& err) {
  return PrintRun(request, out, err).run();
}

}  // namespace tav
