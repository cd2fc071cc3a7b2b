// tav --export FILE [LIST]: every name that is not deleted (or those of a range and meeting
// conditions, as --print takes them), in the order of an index, as CSV (a header of the
// list's field names) or vCard 4.0, in UTF-8. The file is written beside and renamed into
// place, so it is the old file or the whole new one; "-" is standard output. The list is
// read as it goes (list_build.h: the index in memory, each record read when its turn
// comes) and the text kept in an unnamed scratch file until it replaces the file, so that
// neither the list nor the text is held whole on the heap.
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "platform/command_line.h"
#include "platform/safe_write.h"
#include "tav/commands/command_support.h"
#include "tav/commands/interchange_commands.h"
#include "tav/commands/print_request.h"
#include "tav/interchange/code_page.h"
#include "tav/interchange/writers.h"
#include "tav/list/index_entries.h"
#include "tav/list/list_build.h"
#include "tav/list/list_replace.h"
#include "tav/list/list_lock.h"
#include "tav/list/name_record.h"
#include "tav/list/name_save.h"
#include "tav/mrgeform/merge_fields.h"

namespace tav {

namespace {

constexpr const char* kExportFooter = R"(Exit status: 0 done, 1 refused (bad arguments, an old-format or damaged list), 2 a file
could not be read or written, 3 the list in use (held by another program for more than 10 s).

Names go out in the order of --order (last name by default), phones and zip codes as the
list's masks show them, code page 437 turned into UTF-8. FILE is replaced whole; FILE - writes
to standard output (give --format). --range and --where choose names as tav --print does:
--range KIND[:FROM..TO] (last, company, zip or key; the range's index is the order) and
--where FIELD~TEXT or FIELD=TEXT (repeatable, all must hold).

CSV:
  First & MI,Last,Title,Company,Street,City,State,Zip Code,Phone,Key,Message,Comment,Salutation
  Ann,Smith,,"Acme, Inc.",1 Main St,Springfield,IL,62704,(217) 555-0100,A1,,,

vCard 4.0 (the key, message, comment and salutation as X-ZOR-KEY, X-ZOR-MESSAGE,
X-ZOR-COMMENT and X-ZOR-SALUTATION; import with --key-from X-ZOR-KEY to take the key back):
  BEGIN:VCARD
  VERSION:4.0
  FN:Ann Smith
  N:Smith;Ann;;;
  ORG:Acme\, Inc.
  ADR;TYPE=work:;;1 Main St;Springfield;IL;62704;
  TEL;VALUE=text;TYPE=work,voice:(217) 555-0100
  X-ZOR-KEY:A1
  END:VCARD
)";

// A field of the list as UTF-8: control characters (which no field should hold) left out.
std::string outside(std::string text) {
  std::erase_if(text, [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
  });
  return interchange::cp437ToUtf8(text);
}

}  // namespace

std::array<std::string, 14> exportFields(const NameFields& name, const ListSettings& list) {
  std::array<std::string, 14> f;
  for (int i = 1; i <= kNameFieldCount; ++i) {
    f[static_cast<std::size_t>(i)] = outside(name[static_cast<std::size_t>(i)]);
  }
  std::string zip;
  FMTZIP(name, list.MAILMASK, zip);
  f[8] = outside(zip);
  f[9] = name[9].empty() ? "" : outside(withoutEndBlanks(mergePhone(name, list.PHONEMASK)));
  return f;
}

namespace {

struct Options : CommandFiles {
  std::string order = "last";
  NameRange range;
  bool ranged = false;
  std::vector<WhereCondition> where;
};

constexpr const char* kStandardOutput = "-";

int indexOfOrder(const std::string& order) {
  return order == "company" ? 2 : order == "zip" ? 3 : order == "key" ? 4 : 1;
}

// The names to write, in the order of index ain: every one, or those whose key lies in the
// range and that meet every condition.
std::vector<int> chosenNames(ListBuild& image, int ain, const Options& o) {
  std::vector<int> out;
  for (const int r : image.namesInOrder(ain)) {
    const NameRecord bytes = image.record(r);
    if (o.ranged &&
        !keyInRange(recordIndexKeys(bytes)[static_cast<std::size_t>(ain)], o.range.from,
                    o.range.through)) {
      continue;
    }
    if (!o.where.empty()) {
      NameFields name;
      namesFromRecord(bytes, name);
      if (!nameMatches(name, o.where)) continue;
    }
    out.push_back(r);
  }
  return out;
}

// Where the text goes as it is made: standard output at once, or a scratch file that
// replaces FILE at the end.
class ExportText {
 public:
  explicit ExportText(bool toStandardOutput) : out_(toStandardOutput) {
    if (!out_) spool_ = std::tmpfile();
  }
  ~ExportText() {
    if (spool_ != nullptr) std::fclose(spool_);
  }
  ExportText(const ExportText&) = delete;
  ExportText& operator=(const ExportText&) = delete;

  void add(const std::string& text) {
    if (out_) {
      std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    } else if (spool_ == nullptr || std::fwrite(text.data(), 1, text.size(), spool_) != text.size()) {
      failed_ = true;
    }
  }

  // 0, or 2 with the reason told.
  int end(const std::string& file) {
    if (out_) {
      std::cout.flush();
      if (!std::cout) {
        std::cerr << "tav --export: standard output cannot be written\n";
        return 2;
      }
      return 0;
    }
    if (failed_ || spool_ == nullptr || std::fflush(spool_) != 0) {
      std::cerr << file << ": cannot be written (the text's scratch file: " << std::strerror(errno) << ")\n";
      return 2;
    }
    const long size = std::ftell(spool_);
    // The scratch file seen whole through a mapping: its pages come from the file as the
    // replacement writes them, none copied to the heap.
    void* text = size > 0 ? ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED,
                                   ::fileno(spool_), 0)
                          : nullptr;
    if (size < 0 || text == MAP_FAILED) {
      std::cerr << file << ": cannot be written (the text's scratch file: " << std::strerror(errno) << ")\n";
      return 2;
    }
    const std::string_view bytes(static_cast<const char*>(text), static_cast<std::size_t>(size));
    const int err = platform::replaceHostFile(file, bytes);
    if (text != nullptr) ::munmap(text, static_cast<std::size_t>(size));
    if (err != 0) {
      std::cerr << file << ": cannot be written (DOS error " << err << ")\n";
      return 2;
    }
    return 0;
  }

 private:
  bool out_;
  std::FILE* spool_ = nullptr;
  bool failed_ = false;
};

int run(const Options& o) {
  const std::string listName = commandListName(o.list);
  // Taken before anything is looked at: finishing a half-done replacement renames files.
  const ListCommandLock lock = lockListForCommand(listName, platform::LockKind::Shared, std::cerr);
  if (lock.status != 0) return lock.status;
  if (!putListRight(listName, platform::LockKind::Shared)) return 2;

  const Format format = formatOf(o);
  if (format == Format::Unknown) return 1;
  ListPaths paths;
  std::string why;
  if (!listPaths(listName, paths, why)) {
    std::cerr << why << '\n';
    return 2;
  }
  auto list = std::make_unique<ListBuild>();
  ListBuild& image = *list;
  bool missing = false;
  if (const int status = image.open(listName, paths, false, missing, why); status != 0) {
    std::cerr << why << '\n';
    return status;
  }
  const int ain = indexOfOrder(o.order);
  const std::vector<int> records = chosenNames(image, ain, o);
  const bool toStandardOutput = o.file == kStandardOutput;
  ExportText out(toStandardOutput);
  if (format == Format::Csv) {
    out.add(interchange::csvLine(std::vector<std::string>(interchange::kFieldTitles.begin() + 1,
                                                          interchange::kFieldTitles.end())));
  }
  Progress progress(records.size(), "names");
  for (std::size_t i = 0; i < records.size(); ++i) {
    NameFields name;
    namesFromRecord(image.record(records[i]), name);
    const std::array<std::string, 14> f = exportFields(name, image.settings());
    if (format == Format::Csv) {
      out.add(interchange::csvLine(std::vector<std::string>(f.begin() + 1, f.end())));
    } else {
      out.add(interchange::vcardCard(f));
    }
    progress.step(i + 1);
  }
  progress.finish();
  list.reset();  // the index's memory given back before the text's pages are read
  if (const int status = out.end(o.file); status != 0) return status;
  std::cerr << (toStandardOutput ? "standard output" : o.file) << ": " << records.size()
            << " names of " << listName << " in " << o.order << " order\n";
  return 0;
}

}  // namespace

int exportCommand(int argc, char** argv) {
  CLI::App app{"Writes the names of LIST (default Contacts) as CSV or vCard 4.0.", "tav --export"};
  Options o;
  addCommandFiles(app, o, "the CSV (.csv) or vCard (.vcf) file to write");
  app.add_option("--order", o.order, "last, company, zip or key (default last)")
      ->check(CLI::IsMember({"last", "company", "zip", "key"}));
  std::string range;
  std::vector<std::string> where;
  app.add_option("--range", range, "the names of one index, in its order (as tav --print)")
      ->type_name("KIND[:FROM..TO]");
  app.add_option("--where", where, "a condition on a name field (repeatable, all must hold)")
      ->type_name("FIELD~TEXT|FIELD=TEXT")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.footer(kExportFooter);
  if (const int status = parseCommand(app, argc, argv); status >= 0) return status;
  if (!parseNameSelection("tav --export", range, where, o.range, o.where, std::cerr)) return 1;
  if (!range.empty()) {
    const std::string rangeOrder = o.range.letter == "C"   ? "company"
                                   : o.range.letter == "Z" ? "zip"
                                   : o.range.letter == "K" ? "key"
                                                           : "last";
    if (app.count("--order") > 0 && o.order != rangeOrder) {
      std::cerr << "tav --export: --order " << o.order << " and --range " << range
                << " name two indexes; the range's index is the order\n";
      return 1;
    }
    o.order = rangeOrder;
    o.ranged = true;
  }
  // A machine for the DOS names and the clock; nothing is shown or printed.
  const platform::CommandMachine machine("");
  return run(o);
}

}  // namespace tav
