// tav --import FILE [LIST]: names from a CSV or vCard file added to a list, all or nothing.
// The file is read and every name fitted to the record first; the new list is then built in
// memory by saving's own rules and replaces the old one in one step (list_replace.h), so the
// list is the old one or has every imported name and every key, whatever happens.
#include <cstdio>
#include <iostream>

#include "platform/command_line.h"
#include "platform/text/ascii_case.h"
#include "tav/commands/command_support.h"
#include "tav/commands/interchange_commands.h"
#include "tav/commands/name_import.h"
#include "tav/interchange/code_page.h"
#include "tav/interchange/csv_names.h"
#include "tav/interchange/vcard_names.h"
#include "tav/list/list_host.h"
#include "tav/list/list_image.h"
#include "tav/list/list_lock.h"
#include "tav/list/list_replace.h"

namespace tav {

namespace {

constexpr int kLastRecord = 32767;
constexpr int kMaxNode = 32767;

constexpr const char* kImportFooter = R"(Exit status: 0 done, 1 refused (bad arguments, a header that matches no field, the list's
capacity, an old-format or damaged list), 2 a file could not be read or written, 3 the
list in use (held by another program for more than 10 s).

The list is created when missing. The import is all or nothing: the list keeps its old
names and gains every name of the file, or stays as it was. Values longer than their field
are cut, each cut named on stderr with its line (or card), field and what was kept.

CSV (the delimiter , ; or tab is taken from the header line):
  First Name,Last Name,Company,Street,City,State,Zip,Phone
  Ann,Smith,"Acme, Inc.",1 Main St,Springfield,IL,62704,(217) 555-0100

vCard (2.1, 3.0, 4.0; several cards in one file):
  BEGIN:VCARD
  VERSION:3.0
  N:Smith;Ann;;;
  ORG:Acme\, Inc.
  ADR;TYPE=WORK:;;1 Main St;Springfield;IL;62704;
  TEL;TYPE=WORK,VOICE:(217) 555-0100
  END:VCARD
)";

std::string where(const std::string& file, int line, const char* unit) {
  return line > 0 ? file + " " + unit + " " + std::to_string(line) : file;
}

void report(const std::string& file, const interchange::Problems& problems, const char* unit) {
  for (const interchange::Problem& p : problems) {
    std::cerr << where(file, p.line, unit) << ": " << p.text << '\n';
  }
}

// What reading the file found: a fatal problem told (true: nothing can be imported), or else
// the problems it read past.
template <typename Read>
bool toldFatal(const std::string& file, const Read& read) {
  if (!read.fatal.text.empty()) {
    std::cerr << where(file, read.fatal.line, "line") << ": " << read.fatal.text << '\n';
    return true;
  }
  report(file, read.problems, "line");
  return false;
}

struct Options : CommandFiles {
  std::string keyFrom;
  std::vector<std::string> maps;
  bool dryRun = false;
};

// The names of the file; 0, or the exit status with the message given.
int readNames(const Options& o, const std::string& bytes, std::vector<interchange::SourceName>& names,
              const char*& unit) {
  const Format format = formatOf(o);
  if (format == Format::Unknown) return 1;
  if (format == Format::Vcard) {
    unit = "card at line";
    const interchange::VcardFile f = interchange::readVcards(bytes);
    if (toldFatal(o.file, f)) return 2;
    if (f.cards.empty()) {
      std::cerr << o.file << ": no card (BEGIN:VCARD) in the file\n";
      return 1;
    }
    names = interchange::vcardNames(f, platform::upperAscii(o.keyFrom));
    return 0;
  }
  unit = "line";
  const interchange::CsvTable t = interchange::readCsv(bytes);
  if (toldFatal(o.file, t)) return 2;
  if (t.headerLine == 0) {
    std::cerr << o.file << ": empty: no header line\n";
    return 1;
  }
  std::vector<std::pair<int, std::string>> maps;
  for (const std::string& m : o.maps) {
    const std::size_t eq = m.find('=');
    const int field = eq == std::string::npos ? 0 : interchange::fieldNamed(m.substr(0, eq));
    if (field == 0) {
      std::cerr << "tav --import: --map " << m << ": not FIELD=COLUMN with a field of the list:\n"
                << interchange::understoodNames();
      return 1;
    }
    maps.emplace_back(field, m.substr(eq + 1));
  }
  const interchange::ColumnChoice c = interchange::chooseColumns(t.header, maps);
  if (!c.refusal.empty()) {
    std::cerr << where(o.file, t.headerLine, "line") << ": " << c.refusal << '\n';
    return 1;
  }
  report(o.file, c.notes, "line");
  if (t.rows.empty()) {
    std::cerr << where(o.file, t.headerLine, "line") << ": a header and no names\n";
    return 1;
  }
  names = interchange::csvNames(t, c);
  return 0;
}

int run(const Options& o) {
  const std::string listName = commandListName(o.list);
  // Taken before anything is looked at: finishing a half-done replacement renames files.
  const ListCommandLock lock = lockListForCommand(listName, platform::LockKind::Exclusive, std::cerr);
  if (lock.status != 0) return lock.status;
  if (!putListRight(listName)) return 2;

  std::string bytes, why;
  if (!readHostFile(o.file, bytes, why)) {
    std::cerr << o.file << ": cannot be read (" << why << ")\n";
    return 2;
  }
  std::vector<interchange::SourceName> names;
  const char* unit = "line";
  if (const int status = readNames(o, bytes, names, unit); status != 0) return status;

  ListImage image;
  bool missing = false;
  if (const int status = loadList(listName, true, image, missing, why); status != 0) {
    std::cerr << why << '\n';
    return status;
  }
  const long records = image.nameCount() + 6L + static_cast<long>(names.size());
  if (records > kLastRecord) {
    std::cerr << listName << ".Dat: " << image.nameCount() << " names and " << names.size()
              << " more would need record " << records << "; a list ends at record "
              << kLastRecord << " (" << kLastRecord - 6 << " names). Nothing imported.\n";
    return 1;
  }
  Progress progress(names.size(), "names");
  std::size_t cutCount = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::vector<FieldCut> cuts;
    const NameFields fitted = fitName(names[i], image.settings(), cuts);
    for (const FieldCut& cut : cuts) {
      std::cerr << where(o.file, names[i].line, unit) << ": "
                << interchange::kFieldTitles[static_cast<std::size_t>(cut.field)] << " cut from "
                << cut.from << " to " << cut.kept.size() << " characters, kept \""
                << interchange::cp437ToUtf8(cut.kept) << "\"\n";
    }
    cutCount += cuts.size();
    if (isBlankName(fitted)) {
      std::cerr << where(o.file, names[i].line, unit) << ": nothing left in any field; left out\n";
      continue;
    }
    if (image.add(fitted) == 0) {
      progress.finish();
      if (image.indexStatus() == 6) {
        std::cerr << listName << ".IDX: the index would need more than " << kMaxNode
                  << " nodes (" << image.nodesUsed() << " in use at name " << i + 1 << " of "
                  << names.size() << "). Nothing imported.\n";
      } else {
        std::cerr << listName << ".IDX: the index is damaged; re-create it (Utility, R). "
                  << "Nothing imported.\n";
      }
      return 1;
    }
    progress.step(i + 1);
  }
  progress.finish();
  const std::string summary = o.file + ": " + std::to_string(names.size()) + " names, " +
                              std::to_string(cutCount) + " values cut; ";
  if (o.dryRun) {
    std::cerr << summary << "a dry run: nothing written to " << listName << "\n";
    return 0;
  }
  ListPaths paths;
  listPaths(listName, paths, why);
  if (replaceList(paths, image.dataBytes(), image.indexBytes(), *hostDisk(), why) != 0) {
    std::cerr << "tav: " << why << '\n';
    return 2;
  }
  std::cerr << summary << (missing ? "new list " : "list ") << listName << " now holds "
            << image.nameCount() << " names\n";
  return 0;
}

}  // namespace

int importCommand(int argc, char** argv) {
  CLI::App app{"Adds the names of a CSV or vCard file to LIST (default Contacts).",
               "tav --import"};
  Options o;
  addCommandFiles(app, o, "the CSV (.csv) or vCard (.vcf) file");
  app.add_option("--map", o.maps, "FIELD=COLUMN[,...]: the CSV column of a field")
      ->delimiter(',');
  app.add_option("--key-from", o.keyFrom, "the vCard property that gives the key (NOTE, UID, X-...)");
  app.add_flag("--dry-run", o.dryRun, "read and report, change nothing");
  app.footer(kImportFooter);
  if (const int status = parseCommand(app, argc, argv); status >= 0) return status;
  // A machine for the DOS names and the clock; nothing is shown or printed.
  const platform::CommandMachine machine("");
  return run(o);
}

}  // namespace tav
