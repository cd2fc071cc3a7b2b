// tav --import FILE [LIST]: names from a CSV or vCard file added to a list, all or nothing.
// The file is read through first (its names kept in a scratch file, import_reading.h), so
// that its faults and the list's capacity are told before anything is built; the names are
// then fitted to the record one at a time and streamed into the list's new files by saving's
// own rules (list_build.h), which replace the old ones in one step (list_replace.h), so the
// list is the old one or has every imported name and every key, whatever happens. An import
// that only updates names already in the list (--duplicates update, nothing added) writes
// those records as one change of the list's journal instead (records_change.h): the same
// all or nothing, without rewriting the whole list.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/command_line.h"
#include "platform/text/ascii_case.h"
#include "tav/commands/command_support.h"
#include "tav/commands/contact_record.h"
#include "tav/commands/import_input.h"
#include "tav/commands/import_reading.h"
#include "tav/commands/interchange_commands.h"
#include "tav/commands/name_doubles.h"
#include "tav/commands/name_import.h"
#include "tav/interchange/code_page.h"
#include "tav/list/list_host.h"
#include "tav/list/list_build.h"
#include "tav/list/list_lock.h"
#include "tav/list/list_replace.h"
#include "tav/list/records_change.h"
#include "tav/newbpt/index_layout.h"

namespace tav {

namespace {

constexpr const char* kImportFooter = R"(Exit status: 0 done, 1 refused (bad arguments, a header that matches no field, the list's
capacity, an old-format or damaged list), 2 a file could not be read or written, 3 the
list in use (held by another program for more than 10 s).

The list is created when missing. The import is all or nothing: the list keeps its old
names and gains every name of the file, or stays as it was. Values longer than their field
are cut, each cut named on stderr with its line (or card), field and what was kept; so are
characters code page 437 cannot hold and numbers that do not fit the list's masks. FILE may
be - (standard input) or a pipe. The encoding (UTF-8, UTF-16 with a byte-order mark, else
Windows-1252) is decided from the byte-order mark and the first 64 KiB. A name already in
the list (same key, else same first and last name, company and street) is skipped by
default (--duplicates). Phones and zips lose their punctuation and a US +1 before they meet
the masks; a new list gets plain masks when the file's numbers need them (--masks).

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
bool toldFatal(const std::string& file, const ImportReading& read) {
  if (!read.fatal().text.empty()) {
    std::cerr << where(file, read.fatal().line, "line") << ": " << read.fatal().text << '\n';
    return true;
  }
  report(file, read.problems(), "line");
  return false;
}

struct Options : CommandFiles {
  std::string keyFrom;
  std::vector<std::string> maps;
  bool dryRun = false;
  std::string masks;       // auto (""), us, plain
  std::string duplicates = "skip";
};

// --map's fields and columns; a field 0 for one that names no field.
std::vector<std::pair<int, std::string>> mapsOf(const Options& o) {
  std::vector<std::pair<int, std::string>> maps;
  for (const std::string& m : o.maps) {
    const std::size_t eq = m.find('=');
    const int field = eq == std::string::npos ? 0 : interchange::fieldNamed(m.substr(0, eq));
    maps.emplace_back(field, eq == std::string::npos ? m : m.substr(eq + 1));
  }
  return maps;
}

// Standard input or a pipe given as /dev/fd/N: no name to tell the format by.
bool isStream(const Options& o) { return o.file == "-" || o.file.starts_with("/dev/fd/"); }

// A stream's format is told by its text (ImportReading) unless --format names it.
Format formatOfFile(const Options& o) {
  if (!o.format.empty() || !isStream(o)) return formatOf(o);
  return Format::Unknown;
}

// What reading the file found, told in the order of the file's faults: 0, or the exit
// status with the message given.
int toldReading(const Options& o, ImportReading& r, const char*& unit) {
  if (r.format() == Format::Vcard) {
    unit = "card at line";
    if (toldFatal(o.file, r)) return 2;
    if (r.count() == 0) {
      std::cerr << o.file << ": no card (BEGIN:VCARD) in the file\n";
      return 1;
    }
    return 0;
  }
  unit = "line";
  if (toldFatal(o.file, r)) return 2;
  if (r.headerLine() == 0) {
    std::cerr << o.file << ": empty: no header line\n";
    return 1;
  }
  const std::vector<std::pair<int, std::string>> maps = mapsOf(o);
  for (std::size_t i = 0; i < maps.size(); ++i) {
    if (maps[i].first == 0) {
      std::cerr << "tav --import: --map " << o.maps[i] << ": not FIELD=COLUMN with a field of the list:\n"
                << interchange::understoodNames();
      return 1;
    }
  }
  const interchange::ColumnChoice& c = *r.choice();
  if (!c.refusal.empty()) {
    std::cerr << where(o.file, r.headerLine(), "line") << ": " << c.refusal << '\n';
    return 1;
  }
  report(o.file, c.notes, "line");
  if (r.count() == 0) {
    std::cerr << where(o.file, r.headerLine(), "line") << ": a header and no names\n";
    return 1;
  }
  return 0;
}

struct Counts {
  std::size_t cut = 0, unheld = 0, unfit = 0, nameless = 0, skipped = 0, updated = 0, added = 0;
};

std::string shown(const std::string& cp437) { return interchange::cp437ToUtf8(cp437); }

void tellNotes(const std::string& at, const std::vector<FieldCut>& cuts, Counts& count) {
  bool unheld = false, unfit = false;
  for (const FieldCut& cut : cuts) {
    const char* title = interchange::kFieldTitles[static_cast<std::size_t>(cut.field)];
    switch (cut.kind) {
      case FieldNoteKind::Cut:
        std::cerr << at << ": " << title << " cut from " << cut.from << " to " << cut.kept.size()
                  << " characters, kept \"" << shown(cut.kept) << "\" of \"" << cut.original << "\"\n";
        ++count.cut;
        break;
      case FieldNoteKind::Unheld:
        std::cerr << at << ": " << title << " \"" << cut.original << "\" has " << cut.from
                  << " characters a list cannot hold (code page 437), kept \"" << shown(cut.kept) << "\"\n";
        unheld = true;
        break;
      case FieldNoteKind::Unfit:
        std::cerr << at << ": " << title << " \"" << cut.original
                  << "\" does not fit the list's mask, kept \"" << shown(cut.kept) << "\"\n";
        unfit = true;
        break;
      case FieldNoteKind::SalutationUnmade:
        std::cerr << at << ": " << title << " \"" << cut.original << "\" (made from the honorific) is "
                  << "longer than the field: left empty\n";
        break;
    }
  }
  count.unheld += unheld ? 1 : 0;
  count.unfit += unfit ? 1 : 0;
}

// Keys cut to the field's 8 characters can meet: say so where they do. Each kept key is
// held as its code (at most 8 characters, so the code is the text) with the line and the
// file's own key of the first name that had it, the file's keys kept end to end in one text.
class EqualKeys {
 public:
  void tell(const std::string& at, const interchange::SourceName& source, const NameFields& fitted) {
    const std::string kept = comparedText(fitted[kKeyField]);
    if (kept.empty()) return;
    const std::string& file = source.fields[kKeyField];
    std::vector<std::uint32_t> seen;
    firstOf_.find(shortCodeOf(kept), seen);
    if (seen.empty()) {
      firstOf_.insert(shortCodeOf(kept), static_cast<std::uint32_t>(first_.size()));
      first_.push_back({texts_.size(), static_cast<std::uint32_t>(file.size()), source.line});
      texts_ += file;
      return;
    }
    const First& it = first_[seen.front()];
    const std::string_view earlier(texts_.data() + it.at, it.size);
    if (earlier != file) {
      std::cerr << at << ": Key \"" << file << "\" kept as \"" << shown(fitted[kKeyField])
                << "\", the same as the key kept of \"" << earlier << "\" (at " << it.line
                << ")\n";
    }
  }

 private:
  struct First {
    std::size_t at;
    std::uint32_t size;
    int line;
  };
  CodeTable firstOf_;  // kept key -> its first name's number in first_
  std::vector<First> first_;
  std::string texts_;
};

std::string described(ListBuild& image, int record) {
  NameFields n;
  namesFromRecord(image.record(record), n);
  return "\"" + shown(n[2]) + ", " + shown(n[1]) + "\"";
}

int refuseIndex(ListBuild& image, const std::string& listName, std::size_t i, std::size_t total) {
  if (image.indexStatus() == 6) {
    std::cerr << listName << ".IDX: the index would need more than " << newbpt::kMaxNode << " nodes ("
              << image.nodesUsed() << " in use at name " << i + 1 << " of " << total
              << "). Nothing imported.\n";
  } else {
    std::cerr << listName << ".IDX: the index is damaged; re-create it (Utility, R). "
              << "Nothing imported.\n";
  }
  return 1;
}

// A new list's masks: --masks us or plain, or (auto) the US masks unless a number of the
// file does not fit them, in which case that mask is plain and the import says so.
void chooseMasks(const Options& o, ImportReading& names, ListBuild& image) {
  std::string phone = image.settings().PHONEMASK, mail = image.settings().MAILMASK;
  if (o.masks == "plain") {
    image.setMasks(plainPhoneMask(), plainMailMask());
    return;
  }
  if (o.masks == "us") return;
  std::optional<interchange::SourceName> phoneUnfit, zipUnfit;
  interchange::SourceName n;
  names.rewind();
  while ((!phoneUnfit || !zipUnfit) && names.next(n)) {
    if (!phoneUnfit && !phoneFitsMask(n.fields[kPhoneField], phone)) phoneUnfit = n;
    if (!zipUnfit && !zipFitsMask(n.fields[kZipField], mail)) zipUnfit = n;
  }
  if (phoneUnfit) {
    std::cerr << o.file << ": the phone \"" << phoneUnfit->fields[kPhoneField] << "\" (at " << phoneUnfit->line
              << ") does not fit the US mask: the new list's phone mask is plain (13 characters)\n";
    phone = plainPhoneMask();
  }
  if (zipUnfit) {
    std::cerr << o.file << ": the zip \"" << zipUnfit->fields[kZipField] << "\" (at " << zipUnfit->line
              << ") does not fit the US mask: the new list's mail-code mask is plain (11 characters)\n";
    mail = plainMailMask();
  }
  image.setMasks(phone, mail);
}

int run(const Options& o) {
  const std::string listName = commandListName(o.list);
  // Taken before anything is looked at: finishing a half-done replacement renames files.
  const ListCommandLock lock = lockListForCommand(listName, platform::LockKind::Exclusive, std::cerr);
  if (lock.status != 0) return lock.status;
  if (!putListRight(listName)) return 2;

  const Format format = formatOfFile(o);
  if (format == Format::Unknown && !isStream(o)) return 1;
  // Names past the most any list holds are counted, not kept: no list can take them.
  ImportReading reading(format, mapsOf(o), platform::upperAscii(o.keyFrom), kLastRecord - 6);
  const ImportText input =
      readImportStream(o.file, [&reading](std::string_view text) { return reading.take(text); });
  if (!input.unreadable.empty()) {
    std::cerr << o.file << ": cannot be read (" << input.unreadable << ")\n";
    return 2;
  }
  if (!input.fatal.text.empty()) {
    std::cerr << where(o.file, input.fatal.line, "line") << ": " << input.fatal.text << '\n';
    return 2;
  }
  reading.finish();
  report(o.file, input.problems, "line");
  std::string why;
  const char* unit = "line";
  if (const int status = toldReading(o, reading, unit); status != 0) return status;
  if (!reading.spoolFault().empty()) {
    std::cerr << o.file << ": cannot be read (" << reading.spoolFault() << ")\n";
    return 2;
  }

  ListPaths paths;
  if (!listPaths(listName, paths, why)) {
    std::cerr << why << '\n';
    return 2;
  }
  auto build = std::make_unique<ListBuild>();
  ListBuild& image = *build;
  bool missing = false;
  if (const int status = image.open(listName, paths, true, missing, why); status != 0) {
    std::cerr << why << '\n';
    return status;
  }
  const long records = image.nameCount() + 6L + static_cast<long>(reading.count());
  if (records > kLastRecord) {
    std::cerr << listName << ".Dat: " << image.nameCount() << " names and " << reading.count()
              << " more would need record " << records << "; a list ends at record "
              << kLastRecord << " (" << kLastRecord - 6 << " names). Nothing imported.\n";
    return 1;
  }
  if (missing) {
    chooseMasks(o, reading, image);
  } else if (!o.masks.empty()) {
    std::cerr << listName << ": --masks is for a list the import creates; the list keeps its masks\n";
  }
  if (const int err = image.begin(o.dryRun); err != 0) {
    std::cerr << "tav: writing beside " << paths.data << ": " << std::strerror(err) << '\n';
    return 2;
  }
  // Where a double rule finds its names: the list's in index order, then the file's as added.
  NameDoubles doubles;
  int order = 0;
  for (const int r : image.namesInOrder(1)) {
    NameFields n;
    namesFromRecord(image.record(r), n);
    doubles.add(r, n, ++order);
  }
  const std::size_t total = reading.kept();
  Progress progress(total, "names");
  Counts count;
  std::vector<bool> updated(static_cast<std::size_t>(kLastRecord) + 1, false);  // by record
  EqualKeys keys;
  interchange::SourceName source;
  reading.rewind();
  for (std::size_t i = 0; i < total; ++i) {
    if (!reading.next(source)) {
      std::cerr << o.file << ": cannot be read (" << reading.spoolFault() << ")\n";
      return 2;
    }
    progress.step(i + 1);
    const std::string at = where(o.file, source.line, unit);
    const ContactRecord record = recordOfName(std::move(source), image.settings());
    const NameFields& fitted = record.fields;
    tellNotes(at, record.notes, count);
    if (record.skipped) {
      ++count.nameless;
      continue;
    }
    keys.tell(at, record.source, fitted);
    const NameDoubles::Codes codes = NameDoubles::codesOf(fitted);
    const std::vector<int> same = o.duplicates == "add" ? std::vector<int>{} : doubles.of(codes);
    if (!same.empty() && o.duplicates == "skip") {
      ++count.skipped;
      continue;
    }
    if (!same.empty()) {
      NameFields merged;
      namesFromRecord(image.record(same[0]), merged);
      for (int f = 1; f <= kNameFieldCount; ++f) {
        const auto fi = static_cast<std::size_t>(f);
        if (!fitted[fi].empty()) merged[fi] = fitted[fi];
      }
      if (same.size() > 1) {
        std::cerr << at << ": the same name as " << same.size() << " names of the list; the first in "
                  << "index order (" << described(image, same[0]) << ") is updated, not";
        for (std::size_t k = 1; k < same.size(); ++k) std::cerr << (k > 1 ? ";" : "") << " " << described(image, same[k]);
        std::cerr << '\n';
      }
      if (!image.replace(same[0], merged)) return refuseIndex(image, listName, i, total);
      updated[static_cast<std::size_t>(same[0])] = true;
      doubles.add(same[0], merged, order);
      ++count.updated;
      continue;
    }
    const int number = image.add(fitted);
    if (number == 0) return refuseIndex(image, listName, i, total);
    doubles.add(number, codes, ++order);
    ++count.added;
  }
  progress.finish();
  std::string summary = o.file + ": " + std::to_string(total) + " names, " +
                        std::to_string(count.cut) + " values cut; ";
  if (count.unheld > 0) summary += std::to_string(count.unheld) + " names with characters the list cannot hold; ";
  if (count.unfit > 0) summary += std::to_string(count.unfit) + " numbers that do not fit the masks; ";
  if (count.nameless > 0) summary += std::to_string(count.nameless) + " without a name or company skipped; ";
  if (count.skipped > 0) summary += std::to_string(count.skipped) + " already in the list skipped; ";
  if (count.updated > 0) summary += std::to_string(count.updated) + " already in the list updated; ";
  if (o.dryRun) {
    std::cerr << summary << "a dry run: nothing written to " << listName << "\n";
    return 0;
  }
  const int names = image.nameCount();
  if (count.added == 0 && count.updated > 0 && !missing) {
    // Only names changed: those records as one change of the list's journal, all or nothing.
    std::vector<RecordWrite> writes;
    for (int r = kFirstNameRecord; r <= kLastRecord; ++r) {
      if (updated[static_cast<std::size_t>(r)]) writes.push_back({r, image.record(r)});
    }
    const NameRecord header = image.record(1);
    build.reset();  // its new files go: the change is written in place
    if (const int status = writeRecordsAsOneChange(listName, header, writes, why); status != 0) {
      std::cerr << "tav: " << why << '\n';
      return status;
    }
    std::cerr << summary << "list " << listName << " now holds " << names << " names\n";
    return 0;
  }
  if (image.finish(why) != 0 || image.commit(why) != 0) {
    std::cerr << "tav: " << why << '\n';
    return 2;
  }
  std::cerr << summary << (missing ? "new list " : "list ") << listName << " now holds "
            << names << " names\n";
  return 0;
}

}  // namespace

int importCommand(int argc, char** argv) {
  CLI::App app{"Adds the names of a CSV or vCard file to LIST (default Contacts).",
               "tav --import"};
  Options o;
  addCommandFiles(app, o, "the CSV (.csv) or vCard (.vcf) file, or - for standard input");
  app.add_option("--map", o.maps, "FIELD=COLUMN[,...]: the CSV column of a field")
      ->delimiter(',');
  app.add_option("--key-from", o.keyFrom, "the vCard property that gives the key (NOTE, UID, X-...)");
  app.add_flag("--dry-run", o.dryRun, "read and report, change nothing");
  app.add_option("--masks", o.masks,
                 "auto|us|plain: a new list's phone and zip masks (auto: the US masks unless the "
                 "file's numbers do not fit them)")
      ->check(CLI::IsMember({"auto", "us", "plain"}));
  app.add_option("--duplicates", o.duplicates,
                 "skip|update|add: a name already in the list (default skip)")
      ->check(CLI::IsMember({"skip", "update", "add"}));
  app.footer(kImportFooter);
  if (const int status = parseCommand(app, argc, argv); status >= 0) return status;
  // A machine for the DOS names and the clock; nothing is shown or printed.
  const platform::CommandMachine machine("");
  return run(o);
}

}  // namespace tav
