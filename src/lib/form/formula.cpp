// The formula record's bytes and the operations of the formula table.
#include "lib/form/formula.h"

#include <algorithm>

#include "platform/le_bytes.h"

namespace form {

using platform::getInt16;
using platform::appendInt16;

namespace {

// Cuts and pads, so a text of any length fills exactly its field and the fields behind it keep
// their offsets.
std::string fitted(std::string_view text, std::size_t length) {
  std::string s(text.substr(0, length));
  s.resize(length, ' ');
  return s;
}

std::string textAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length) {
  return std::string(reinterpret_cast<const char*>(bytes.data() + at), length);
}

}  // namespace

// Made by decoding blanks, so the numbers are not 0: two blanks are hex 2020, and each integer
// reads as 8224. Encoding the record gives the 47 blanks back.
Formula unusedFormula() {
  const std::string bytes = "@" + std::string(kFormulaRecordSize - 1, ' ');
  return decodeFormula(
      std::span<const std::uint8_t, kFormulaRecordSize>(
          reinterpret_cast<const std::uint8_t*>(bytes.data()), kFormulaRecordSize));
}

// The order of the appends is the file layout: 10 + 1 + 1 + 4 x 2 + 8 + 6 x 2 + 8 = 48 bytes. It
// must match the offsets in decodeFormula.
std::string encodeFormula(const Formula& f) {
  std::string out = fitted(f.label, kFormulaLabelLength);
  out += f.function;
  out += f.format;
  for (int v : {f.decimals, f.resultLine, f.resultLeft, f.resultRight}) appendInt16(out, v);
  out += fitted(f.spareAfterResult, kFormulaSpareLength);
  for (int v : {f.firstLine, f.firstLeft, f.firstRight, f.secondLine, f.secondLeft,
                f.secondRight}) {
    appendInt16(out, v);
  }
  out += fitted(f.spareAfterOperands, kFormulaSpareLength);
  return out;
}

Formula decodeFormula(std::span<const std::uint8_t, kFormulaRecordSize> bytes) {
  Formula f;
  f.label = textAt(bytes, 0, kFormulaLabelLength);
  f.function = static_cast<char>(bytes[10]);
  f.format = static_cast<char>(bytes[11]);
  f.decimals = getInt16(bytes, 12);
  f.resultLine = getInt16(bytes, 14);
  f.resultLeft = getInt16(bytes, 16);
  f.resultRight = getInt16(bytes, 18);
  f.spareAfterResult = textAt(bytes, 20, kFormulaSpareLength);
  f.firstLine = getInt16(bytes, 28);
  f.firstLeft = getInt16(bytes, 30);
  f.firstRight = getInt16(bytes, 32);
  f.secondLine = getInt16(bytes, 34);
  f.secondLeft = getInt16(bytes, 36);
  f.secondRight = getInt16(bytes, 38);
  f.spareAfterOperands = textAt(bytes, 40, kFormulaSpareLength);
  return f;
}

std::size_t FormulaTable::index(int k) {
  // Record 0 gives index 0 and record 101 gives index 99, so record() always refers to an existing
  // entry.
  return static_cast<std::size_t>(std::clamp(k, 1, kMaxFormulas) - 1);
}

void FormulaTable::clear() {
  records_.fill(unusedFormula());
  count_ = 0;
}

void FormulaTable::load(std::span<const Formula> records) {
  // Clears before copying, so records must not be a view of this same table, such as inUse()
  // gives.
  clear();
  const std::size_t n = std::min(records.size(), records_.size());
  std::copy_n(records.begin(), n, records_.begin());
  count_ = static_cast<int>(n);
}

bool FormulaTable::add(const Formula& f) {
  if (full()) return false;
  // Records count from 1 and the array from 0, so count_ is the index of the first free entry.
  records_[static_cast<std::size_t>(count_)] = f;
  ++count_;
  return true;
}

bool FormulaTable::duplicate(int k) {
  // The test for a full table also guarantees the entry that the last record moves into.
  if (full() || k < 1 || k > count_) return false;
  const auto at = static_cast<std::ptrdiff_t>(k);
  // Records k+1..count move to k+2..count+1; the copy takes k+1.
  std::copy_backward(records_.begin() + at, records_.begin() + count_,
                     records_.begin() + count_ + 1);
  // With k = 2 and 4 in use, indexes 2 and 3 have moved to 3 and 4, and index 1 is copied to index
  // 2.
  records_[static_cast<std::size_t>(k)] = records_[static_cast<std::size_t>(k - 1)];
  ++count_;
  return true;
}

void FormulaTable::remove(int k) {
  if (k < 1 || k > count_) return;
  // A forward copy suits a move towards the front. With k = 2 and 4 in use, indexes 2 and 3 go to
  // 1 and 2, and index 3 is then marked unused.
  std::copy(records_.begin() + k, records_.begin() + count_, records_.begin() + (k - 1));
  records_[static_cast<std::size_t>(count_ - 1)].label =
      "@" + std::string(kFormulaLabelLength - 1, ' ');
  --count_;
}

}  // namespace form
