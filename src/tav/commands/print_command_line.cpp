// "tav --print FORM [LIST] [options]": the command line of a print without the screen.
#include <iostream>

#include "platform/command_line.h"
#include "platform/command_parse.h"
#include "platform/paper_name.h"
#include "platform/ipp_destination.h"
#include "tav/commands/command_lines.h"
#include "tav/commands/print_request.h"

namespace tav {

namespace {

// Turns the arguments of a print without the screen into one PrintRequest and hands it to
// runPrintRequest, which reads the files and prints. The parser writes the plain options straight
// into the request; the rest land in locals that are checked and carried over once parsing is
// done. The order of those checks counts: the mode's case is settled before the label options are
// held against it, and the destination is tested before the form or the list is opened. A check
// that fails here gives status 1; otherwise the run's own status is returned.
constexpr const char* kUsage = "tav --print FORM [LIST] [options]";

// The statuses told here are kPrinted to kDestinationFailed in print_names.cpp, and the 1 that
// printCommand returns itself; they have to change together.
constexpr const char* kDescription =
    "Merge-prints the form FORM (FORM.ZRK) for the names of the list LIST (default Contacts)\n"
    "without the screen: for every name of the range, in index order, the form with the name\n"
    "merged, recalculated and printed, all as one print run. Merged values cut to fit are\n"
    "reported on standard error.\n"
    "Exit status: 0 printed, 1 nothing matched or bad arguments, 2 the form or the list could\n"
    "not be read, 3 the destination failed or the list is in use (held by another program for\n"
    "more than 10 s).";

// The table of sheets for the help, one to a line.
std::string sheetList() {
  std::string out;
  for (const prtline::NamedSheet& n : prtline::labelSheets()) {
    // Pads each name to 14 characters after two blanks, so every description starts in column 17:
    // a name of 5 gets 9 blanks. No name may be longer than 14, since the subtraction is unsigned
    // and would not go below zero.
    out += "  " + std::string(n.name) + std::string(14 - std::string(n.name).size(), ' ') +
           n.description + "\n";
  }
  return out;
}

// The options labels cannot go with: false, with why on err.
bool labelsFit(const PrintRequest& rq, std::ostream& err) {
  // Three outcomes share one pointer: null when the mode is not L, a text naming the option that
  // clashes, and an empty text when all is well. Only the first clash is told: --landscape
  // together with --split reports --landscape alone. The mode must be in capitals by now, or "l"
  // would be refused.
  const char* clash = rq.mode != "L"          ? nullptr
                      : rq.landscape          ? "--landscape (the sheets are portrait)"
                      : rq.linesPerPage > 0   ? "--lines (a label holds one form)"
                      : !rq.splitDirectory.empty() ? "--split (labels share their sheets)"
                                                   : "";
  if (clash == nullptr) {
    err << "tav --print: --labels places each label by the dot, which only the LaserJet mode "
           "does; the "
        << rq.mode << " mode cannot\n";
    return false;
  }
  if (*clash != '\0') {
    err << "tav --print: --labels cannot go with " << clash << "\n";
    return false;
  }
  return true;
}

}  // namespace

// Passing std::cerr itself matters: the other overload shows a progress bar only when its err is
// that very stream.
int printCommand(int argc, char** argv) { return printCommand(argc, argv, std::cout, std::cerr); }

int printCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{kDescription, "tav --print"};
  app.get_formatter()->column_width(30);
  // The parser holds references to rq and the locals below and fills them during parseCommand, so
  // they are read only after it.
  PrintRequest rq;
  std::string range, mode = "L";
  std::vector<std::string> where;
  std::string to;
  // Kept as typed: the run brings the name to code page 437 and decides about .ZRK, taking the
  // typed name when only that one exists.
  app.add_option("FORM", rq.form, "the form; .ZRK is added unless the name ends in it")
      ->type_name("")
      ->required();
  app.add_option("LIST", rq.list, "the list: LIST.Dat and LIST.IDX (default Contacts)")
      ->type_name("");
  app.add_option("--range", range, "the names of one index, in its order (see below)")
      ->type_name("KIND[:FROM..TO]");
  // TakeAll gathers the values of a repeated --where, so that every condition reaches
  // parseNameSelection.
  app.add_option("--where", where, "a condition on a name field (repeatable, all must hold)")
      ->type_name("FIELD~TEXT|FIELD=TEXT")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--mode", mode, "L LaserJet (default), O Other, T Translate")
      ->type_name("L|O|T")
      ->check(CLI::IsMember({"L", "O", "T"}, CLI::ignore_case).description(""));
  // In the O and T modes this only brings a note from the run, but with --labels it is refused.
  app.add_flag("--landscape", rq.landscape, "landscape pages (LaserJet mode)");
  app.add_option("--margin", rq.leftMargin, "left margin: N blanks before every line (0-9)")
      ->type_name("N")
      ->check(CLI::Range(0, 9).description(""));
  app.add_option("--lines", rq.linesPerPage,
                 "lines per page: a form feed after N lines (0-99; 0 only at the form's end)")
      ->type_name("N")
      ->check(CLI::Range(0, 99).description(""));
  app.add_option("--to", to, "where to print, as ZOR_PRINTER (default: ZOR_PRINTER)")
      ->type_name("DEST");
  app.add_flag("--skip-blank-lines", rq.skipBlankLines,
               "leave out lines that held merge markers and are blank after merging");
  app.add_option("--split", rq.splitDirectory, "one file per name in DIR (see below)")
      ->type_name("DIR");
  std::string labels;
  int startAt = 1;
  // Taken as plain text, because reading it also needs the printer's paper, which
  // parseLabelOptions is given after parsing.
  app.add_option("--labels", labels, "one name's form on each label of these sheets (see below)")
      ->type_name("SHEET");
  app.add_option("--start-at", startAt, "the first label to use on the first sheet (default 1)")
      ->type_name("N");
  app.add_flag("--dry-run", rq.dryRun,
               "list the names that would print and the values that would be cut; print nothing");
  // The footer is put together on every run, with or without a call for help, so sheetList runs
  // each time.
  app.footer(
      "--range KIND is last, company, zip or key; :FROM..TO takes the keys from FROM through TO,\n"
      "each compared over its own length and in capitals, as the range screen takes them;\n"
      "FROM.. and ..TO are open-ended, and a text without .. takes the keys beginning with it.\n"
      "Default: every name, by last name.\n"
      "--where FIELD~TEXT: FIELD holds TEXT; FIELD=TEXT: FIELD is TEXT; both case-blind, also\n"
      "for accented letters (last~MÜ finds Müller). Fields:\n"
      "first last title company street city state zip phone key message comment salutation\n"
      "(zip and phone as stored, without the masks' dashes and brackets).\n"
      "--split DIR: each name's print in a file of its own, named from its key or else its\n"
      "last name (its letters kept, accented ones in UTF-8, others _; -2, -3 ... added to\n"
      "make it unique, and said), ending in .prn,\n"
      "or in .pdf, a PDF of its own, when DEST is a PDF destination (x.pdf or pdf|COMMAND;\n"
      "nothing goes to DEST itself then); files of the same names in DIR are replaced.\n"
      "A PDF is put under its name only when it is whole: one whose print fails is not\n"
      "written, and the name keeps what it held.\n"
      "--labels SHEET: the forms laid on sheets of labels, across then down, a new sheet when\n"
      "one is full (LaserJet mode; a form larger than its label is refused). SHEET is one of\n"
      + sheetList() +
      "or COLSxROWS:WxH[@PXxPY][+LEFT,TOP]: the labels across and down, a label's size, the\n"
      "pitch from one label to the next (default: the size) and the first label's corner\n"
      "from the sheet's (default: the grid centred on ZOR_PAPER's paper), in inches, or in\n"
      "millimetres when it ends in mm (3x7:63.5x38.1+7.2,15.15mm). --start-at N begins at\n"
      "label N of the first sheet, counted across then down, to use a sheet begun before.\n"
      "A merged value cut to fit its room is reported on standard error (\"JOHNSON, K007:\n"
      "&COMPANY kept 14 of 22 characters\"); a progress bar shows there when it is a terminal.\n"
      "The merge markers (&NAME, &COMPANY, ...), their widths and how a value is laid over\n"
      "the text after its marker: see the README, \"Merge markers\".");

  // A value back is the exit status and ends the command here; the checks below run only without
  // one.
  if (const std::optional<int> done =
          platform::parseCommand(app, platform::commandArguments(argc, argv, true), "tav --print",
                                 kUsage, 1, out, err)) {
    return *done;
  }
  if (!parseNameSelection("tav --print", range, where, rq.range, rq.where, err)) return 1;
  // The option's check takes either case and leaves the text as typed, while labelsFit and the run
  // compare with a capital "L": "l" becomes "L" here. The check, or the default, also guarantees
  // that mode[0] is there.
  rq.mode = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(mode[0]))));
  // Left unset without --to, so that ZOR_PRINTER decides.
  if (app.count("--to") > 0) rq.to = to;
  // The default 1 looks the same as a typed 1, so whether --start-at was given is passed on by
  // itself.
  const std::optional<int> startAtGiven =
      app.count("--start-at") > 0 ? std::optional<int>(startAt) : std::nullopt;
  // labelsFit comes second because rq.labels is known only once the label options have been read;
  // without labels its limits do not apply.
  if (!parseLabelOptions("tav --print", labels, startAtGiven,
                         platform::printerPaperName(), rq, err) ||
      (rq.labels && !labelsFit(rq, err))) {
    return 1;
  }
  // The same choice PrintRun::run makes, made here early so that a mistaken destination stops the
  // command before any file is read. With --split the run takes from it only the ending, .pdf or
  // .prn, yet it is checked all the same.
  const std::string destination =
      rq.to ? *rq.to : platform::MachineSettings::fromEnvironment().printer;
  if (const std::string bad = platform::ippDestinationMistake(destination); !bad.empty()) {
    err << "tav --print: " << destination << ": " << bad << "\n";
    return 1;
  }
  // A note, not a refusal: the dry run goes on and returns before the directory of --split would
  // be made.
  if (rq.dryRun && !rq.splitDirectory.empty()) {
    err << "tav --print: --dry-run sends nothing, so --split has nothing to write\n";
  }
  // The bar needs both: err must be the program's own error stream, and descriptor 2 a terminal. A
  // caller with a stream of its own gets no bar, even at a terminal.
  rq.progress = &err == &std::cerr && platform::isTerminal(2);
  return runPrintRequest(rq, out, err);
}

}  // namespace tav
