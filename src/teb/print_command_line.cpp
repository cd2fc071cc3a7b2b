// "teb --print FORM [options]": the designer's F5 without the screen. The form is loaded as
// F4 loads it and printed by the same run as F5 (print_run.h), with the answers given on the
// command line: the mode, and landscape or not.
#include <iostream>

#include "lib/form/form_file.h"
#include "lib/form/form_name.h"
#include "lib/prtline/prterr.h"
#include "lib/screen/files.h"
#include "platform/command_line.h"
#include "platform/command_parse.h"
#include "platform/ipp_destination.h"
#include "platform/ipp_job_lines.h"
#include "platform/machine.h"
#include "platform/printer_port.h"
#include "teb/command_lines.h"
#include "teb/designer.h"
#include "teb/print_run.h"
#include "teb/print_setup.h"

namespace teb {

namespace {

constexpr const char* kUsage = "teb --print FORM [--mode L|O|T] [--landscape] [--to DEST]";

constexpr int kPrinted = 0, kBadArguments = 1, kUnreadable = 2, kDestinationFailed = 3;

// The form file the command names: the designer's rule (the name in capitals with ".ZRK",
// in the directory given with it), or the name as it stands when only that names a file.
std::string formFileFor(const std::string& typed) {
  const std::size_t slash = typed.find_last_of("/\\");
  const std::string directory = slash == std::string::npos ? "" : typed.substr(0, slash + 1);
  const std::string path = form::formFilePath(
      directory, form::formNameOf(slash == std::string::npos ? typed : typed.substr(slash + 1)));
  if (screen::FEXISTS(path) == 0 && screen::FEXISTS(typed) != 0) return typed;
  return path;
}

int printForm(const std::string& typed, const std::string& mode, bool landscape,
              const std::string& destination, std::ostream& err) {
  platform::CommandMachine machine(destination);
  machine.machine().printer().setJobWatch(platform::streamJobWatch(err, "teb: "));
  platform::CommandTrap trap;
  const platform::TrapScope scope(machine.machine().traps(), trap);
  const std::string file = formFileFor(platform::cp437FromArgument(typed));
  const std::string shownFile = platform::utf8FromCp437(file);
  try {
    if (screen::FEXISTS(file) == 0) {
      err << "teb: " << shownFile << ": not found\n";
      return kUnreadable;
    }
    trap.doing("reading " + shownFile, kUnreadable);
    const form::LoadedForm loaded = form::readFormFile(file, form::FormReader::Designer);
    if (!loaded.loaded()) {
      err << "teb: " << shownFile << ": " << loaded.refused << "\n";
      return kUnreadable;
    }
    for (const std::string& note : loaded.notes) err << "teb: " << shownFile << ": " << note << "\n";
    // The designer as F4 leaves it after loading the form: its size, its rows, the codes.
    Designer designer({}, ListProgram{[] { return false; }, [] { return 0; }});
    designer.createForm(form::FormSize{loaded.empty ? designer.doc.lines : loaded.lines,
                                       loaded.columns});
    if (!loaded.empty) form::copyRowsInto(loaded, designer.doc.text);
    designer.loadPrinterCodes();
    if (landscape && mode != "L") {
      err << "teb: --landscape is for the LaserJet mode; the " << mode << " mode prints as it is\n";
    } else if (!landscape && mode == "L" &&
               asksLandscape(designer.doc.sizeChoice, designer.doc.columns)) {
      err << "teb: " << shownFile << " is wider than 80 columns and prints portrait "
          << "(--landscape turns the page)\n";
    }
    trap.doing(prtline::printerDestinationLine(), kDestinationFailed);
    machine.machine().printer().setJobName(shownFile);
    machine.machine().printer().noteJobMode(mode == "L");
    const PrintRunSteps steps{
        [landscape](bool) { return std::optional<bool>(landscape); },
        [] {},
        [](int, int) {},
        [] { return true; },
    };
    sendDocument(designer.doc, designer.printerCodes, mode, steps);
    // What the destination made of it, as the last line.
    const std::string& where = machine.machine().printer().lastJobSummary();
    if (!where.empty()) {
      err << "teb: " << shownFile << (where.rfind("to ", 0) == 0 ? " " : ", ") << where << "\n";
    }
    return kPrinted;
  } catch (const platform::ProgramEnd& end) {
    err << "teb: " << trap.what() << ": " << trap.errorText();
    if (end.status == kDestinationFailed) {
      const platform::PrinterPort& port = machine.machine().printer();
      if (!port.problem().empty()) err << ": " << port.problem();
      // A PDF is only put under its name once it is whole: the name is as it was.
      if (port.kind() == platform::PrinterKind::PdfFile) {
        err << "; " << port.destination() << " was not written";
      }
    }
    err << "\n";
    return end.status;
  }
}

}  // namespace

int printCommand(int argc, char** argv) { return printCommand(argc, argv, std::cout, std::cerr); }

int printCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Prints the form FORM (FORM.ZRK) as F5 in the designer prints it, without the "
               "screen: the same page set-up, lines and end of page.\nExit status: 0 printed, "
               "1 bad arguments, 2 the form could not be read, 3 the destination failed.",
               "teb --print"};
  std::string form, mode = "L", to;
  bool landscape = false;
  app.add_option("FORM", form, "the form; .ZRK is added as the designer adds it")
      ->type_name("")
      ->required();
  app.add_option("--mode", mode, "L LaserJet (default), O Other, T Translate")
      ->type_name("L|O|T")
      ->check(CLI::IsMember({"L", "O", "T"}, CLI::ignore_case).description(""));
  app.add_flag("--landscape", landscape, "landscape page (LaserJet mode)");
  app.add_option("--to", to, "where to print, as ZOR_PRINTER (default: ZOR_PRINTER)")
      ->type_name("DEST");
  if (const std::optional<int> done =
          platform::parseCommand(app, platform::commandArguments(argc, argv, true), "teb --print",
                                 kUsage, kBadArguments, out, err)) {
    return *done;
  }
  const std::string destination =
      app.count("--to") > 0 ? to : platform::MachineSettings::fromEnvironment().printer;
  if (const std::string bad = platform::ippDestinationMistake(destination); !bad.empty()) {
    err << "teb --print: " << destination << ": " << bad << "\n";
    return kBadArguments;
  }
  const std::string upper(1, static_cast<char>(std::toupper(static_cast<unsigned char>(mode[0]))));
  return printForm(form, upper, landscape, destination, err);
}

}  // namespace teb
