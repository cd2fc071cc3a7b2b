// The names of the import's file as its text streams in (import_input.h): the CSV or vCard
// reader fed each piece, each row or card made a name (contact_name.h) as soon as it ends,
// and the name written to an unnamed scratch file at once, so that what is held is one line
// and one row or card whatever the file's length. The names (at most a list's capacity of
// them; past that they are counted only, as nothing can take them) are then read back from
// the scratch file one at a time, as often as the import needs to go through them. Knows
// nothing of the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tav/commands/command_support.h"
#include "tav/interchange/csv_names.h"
#include "tav/interchange/source_name.h"
#include "tav/interchange/vcard_reader.h"

namespace tav {

class ImportReading {
 public:
  // format: Unknown for a stream whose text tells it (a vCard begins with its BEGIN line);
  // maps: --map's fields and columns; keyFrom: the vCard property of the key (upper case);
  // keep: the names kept at most.
  ImportReading(Format format, std::vector<std::pair<int, std::string>> maps, std::string keyFrom,
                std::size_t keep);
  ~ImportReading();
  ImportReading(const ImportReading&) = delete;
  ImportReading& operator=(const ImportReading&) = delete;

  // More text (import_input.h's TakeText); false: nothing more is wanted (refused).
  bool take(std::string_view utf8);
  // The end of the text.
  void finish();

  Format format() const { return format_; }
  // The reader's problems and fatal (a CSV's table or a vCard file, without rows or cards).
  const interchange::Problems& problems() const;
  const interchange::Problem& fatal() const;
  // CSV: the header's line (0: none yet), its columns and their refusal.
  int headerLine() const;
  const std::optional<interchange::ColumnChoice>& choice() const { return choice_; }
  // Names read in all; the first `keep` of them kept.
  std::size_t count() const { return count_; }
  std::size_t kept() const { return kept_; }
  // The scratch file could not be made or written (why); nothing can be imported.
  const std::string& spoolFault() const { return spoolFault_; }
  // The kept names in the file's order: rewind, then next until it gives false (at the end,
  // or a scratch file that does not read back as written: spoolFault says so).
  bool rewind();
  bool next(interchange::SourceName& name);

 private:
  bool decide(std::string_view utf8, bool atEnd);
  bool takeRows();
  void takeCards();
  void keep(interchange::SourceName name);
  bool readBack(char* out, std::size_t size);
  bool readWord(std::uint32_t& v);

  Format format_;
  std::vector<std::pair<int, std::string>> maps_;
  std::string keyFrom_;
  std::size_t keep_;
  std::string undecided_;  // a stream's first blank text, before its format is known
  std::unique_ptr<interchange::CsvStream> csv_;
  std::unique_ptr<interchange::VcardStream> vcard_;
  std::optional<interchange::ColumnChoice> choice_;
  std::unique_ptr<interchange::CsvContacts> contacts_;
  std::FILE* spool_ = nullptr;
  std::string spoolFault_;
  std::string back_;  // read back from the scratch file, from backAt_ on
  std::size_t backAt_ = 0;
  std::size_t kept_ = 0;
  std::size_t count_ = 0;
  bool stopped_ = false;
};

}  // namespace tav
