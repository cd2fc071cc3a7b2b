// The formula record and the formula table of a form. A formula is not in the form text: it
// names a result area and the areas its operands are read from, by line and columns. The
// table travels in the form file (form_file.h); recalculation is in formula_calc.h.
//
// Formula record, 48 bytes, the same in memory and in the form file (integers signed 16-bit,
// least significant byte first):
//
//   OFFSET  SIZE  FIELD          CONTENT
//   0       10    label          free text; "@" first marks an unused record
//   10      1     function       "A" add (column total), "S" subtract, "M" multiply, "D" divide
//   11      1     format         "F" fixed, "C" currency, "P" percentage
//   12      2     decimals       0-5
//   14      2     result line    line of the result area
//   16      2     result left    first column of the result area
//   18      2     result right   last column of the result area
//   20      8     -              not used (blanks)
//   28      2     first line     first operand's line; for "A" the first line added
//   30      2     first left     first operand's first column (for "A", of every line added)
//   32      2     first right    first operand's last column (for "A", of every line added)
//   34      2     second line    second operand's line; for "A" the last line added
//   36      2     second left    second operand's first column (not used by "A")
//   38      2     second right   second operand's last column (not used by "A")
//   40      8     -              not used (blanks)
//
// An unused record is "@" followed by 47 blanks. The table holds records 1..100 and the count
// of records in use (1..count); recalculation stops at the first record marked unused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace form {

inline constexpr int kMaxFormulas = 100;
inline constexpr std::size_t kFormulaRecordSize = 48;
inline constexpr std::size_t kFormulaLabelLength = 10;
inline constexpr std::size_t kFormulaSpareLength = 8;

struct Formula {
  std::string label = std::string(kFormulaLabelLength, ' ');  // always 10 bytes
  char function = ' ';
  char format = ' ';
  int decimals = 0;
  int resultLine = 0;
  int resultLeft = 0;
  int resultRight = 0;
  int firstLine = 0;
  int firstLeft = 0;
  int firstRight = 0;
  int secondLine = 0;
  int secondLeft = 0;
  int secondRight = 0;
  // The two unused areas, kept as read so that a record goes back to the file unchanged.
  std::string spareAfterResult = std::string(kFormulaSpareLength, ' ');
  std::string spareAfterOperands = std::string(kFormulaSpareLength, ' ');

  bool unused() const { return !label.empty() && label[0] == '@'; }
  bool operator==(const Formula&) const = default;
};

// "@" and 47 blanks, as every record of a new form's table starts.
Formula unusedFormula();

// The record's 48 bytes (the integers held to 16 bits, the texts padded or cut).
std::string encodeFormula(const Formula& f);
// The record held by 48 bytes.
Formula decodeFormula(std::span<const std::uint8_t, kFormulaRecordSize> bytes);

// Records 1..100 and the count in use. Every record number given is held to 1..100.
class FormulaTable {
 public:
  FormulaTable() { clear(); }

  // All 100 records unused, count 0 (a new form).
  void clear();
  // Records 1..n from records (at most 100), count n; the others unused.
  void load(std::span<const Formula> records);

  int count() const { return count_; }
  bool full() const { return count_ >= kMaxFormulas; }
  // Records 1..count, as they are saved and recalculated.
  std::span<const Formula> inUse() const {
    return std::span<const Formula>(records_).first(static_cast<std::size_t>(count_));
  }
  const Formula& record(int k) const { return records_[index(k)]; }
  Formula& record(int k) { return records_[index(k)]; }

  // Ctrl-F1: f becomes the new last record; false when the table is full.
  bool add(const Formula& f);
  // Alt-C of the table: a copy of record k (1..count) right after it, the records after it
  // one place on; false (the caller beeps) when the table is full or k is not in use.
  bool duplicate(int k);
  // Alt-D of the table: the records after k (1..count) one place back, the last record in
  // use marked unused (its label "@" and blanks, the rest as it was), the count one less.
  void remove(int k);

 private:
  static std::size_t index(int k);
  std::array<Formula, kMaxFormulas> records_;
  int count_ = 0;
};

}  // namespace form
