// What "tav --print" is asked to do, and the pure rules of its options: the range of one
// index (as the range screen takes it), the conditions on the name fields, the label sheet,
// how a name is named in messages and in the file names of a split print.
#pragma once

#include <iosfwd>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lib/prtline/label_sheet.h"
#include "tav/list/index_entries.h"  // rangeTextLength
#include "tav/list/name_record.h"

namespace tav {

// A range of one index, as the range screen gives it to SCANNAMES: the index letter (L, C,
// Z, K) and the two range texts, upper case and without trailing blanks. An empty text is an
// open end (SCANNAMES compares each bound over its own length, so "" bounds nothing).
struct NameRange {
  std::string letter = "L";
  std::string from;
  std::string through;
};

// "last", "company", "zip" or "key" (or the letter, any case), then optionally ":FROM..TO";
// "FROM.." and "..TO" leave one end open, and a text without ".." is both ends (every key
// that begins with it). The texts are code page 437 (see platform::cp437FromArgument). false
// and why for an unknown kind, a text longer than the range screen takes (20 characters, 9
// for zip, 8 for key) or FROM after TO.
bool parseRange(const std::string& text, NameRange& range, std::string& why);

// One condition of --where: FIELD~TEXT (the field holds TEXT anywhere) or FIELD=TEXT (the
// field is TEXT), both blind to the case of the letters of code page 437 (ü and Ü, é and É).
struct WhereCondition {
  int field = 0;  // NAMEFLD element 1..13
  bool equal = false;
  std::string text;  // raised to capitals (platform::upperCp437)
};

// The field names --where takes: first, last, title, company, street, city, state, zip,
// phone, key, message, comment, salutation (any case).
const std::vector<std::string>& whereFieldNames();
bool parseWhere(const std::string& text, WhereCondition& condition, std::string& why);
// Whether the name meets every condition.
bool nameMatches(const NameFields& NAMEFLD, const std::vector<WhereCondition>& conditions);

// The --range and --where of a command line (arguments as the shell gave them) into range and
// conditions; false with the reason on err, as "COMMAND: --range TEXT: why".
bool parseNameSelection(const std::string& command, const std::string& rangeText,
                        const std::vector<std::string>& whereTexts, NameRange& range,
                        std::vector<WhereCondition>& conditions, std::ostream& err);

// How messages name a name: the last name in capitals and the key, "JOHNSON, K007" (the
// first name when there is no last name, the record when there is neither).
std::string nameLabel(const NameFields& NAMEFLD, int record);

// The file names of a split print: the key, else the last name, else "name" and the record,
// made safe for a file name (letters, digits, "-", "_" and "." kept, the letters of code page
// 437 as their UTF-8 ("Müller"), anything else "_", no leading dot, at most 64 characters)
// and unique among those given before (blind to case, accented letters included: "-2", "-3"
// ... added), with the extension.
class SplitFileNames {
 public:
  explicit SplitFileNames(std::string extension) : extension_(std::move(extension)) {}
  std::string next(const NameFields& NAMEFLD, int record);
  // When the last name's file would have been one an earlier name has (blind to case): that
  // earlier file's name; "" when it got its own.
  const std::string& lastTaken() const { return lastTaken_; }

 private:
  std::string extension_;
  std::map<std::string, std::string> taken_;  // in capitals of code page 437: the file
  std::string lastTaken_;
};

// Everything one print command does.
struct PrintRequest {
  std::string form;                    // as typed: ".ZRK" added as the list program adds it
  std::string list;                    // "" for Contacts
  NameRange range;                     // default: every name by last name
  std::vector<WhereCondition> where;   // all must hold
  std::string mode = "L";              // "L", "O" or "T"
  bool landscape = false;              // LaserJet mode only
  int leftMargin = 0;                  // 0-9
  int linesPerPage = 0;                // 0-99
  std::optional<std::string> to;       // the destination; else ZOR_PRINTER
  bool skipBlankLines = false;
  std::string splitDirectory;          // "" for one output
  bool dryRun = false;
  bool progress = false;               // the bar on standard error
  std::optional<prtline::LabelSheet> labels;  // one form to a label of these sheets
  int startAt = 1;                     // the first label used on the first sheet
};

// The --labels and --start-at of a command line: the sheet (paperName: the printer's paper,
// for a sheet given by its measures) and the first label; false with the reason on err, as
// "COMMAND: --labels TEXT: why". labelsText "" is no labels (and then no --start-at).
bool parseLabelOptions(const std::string& command, const std::string& labelsText,
                       std::optional<int> startAt, const std::string& paperName,
                       PrintRequest& request, std::ostream& err);

// Runs the print: 0 printed (or listed, for a dry run), 1 nothing matched, 2 the form or the
// list could not be read, 3 the destination failed. Names of a dry run go to out; cut values,
// notes and failures to err.
int runPrintRequest(const PrintRequest& request, std::ostream& out, std::ostream& err);

}  // namespace tav
