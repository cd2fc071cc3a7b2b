// Which names of a list an imported name doubles: the same key where both have one, else
// the same first name, last name, company and street, compared without regard to the case
// of code page 437's letters (ü and Ü) and without any blank. The import's --duplicates
// rule works on what this finds.
//
// Held compactly, as an import of a full list adds tens of thousands of names: each name is
// one entry of its record and place, found through two open tables of 8-byte codes. A key
// compared is at most the key field's 8 characters (never a character 0), so its code is
// the text itself; the four fields compared are coded by a 64-bit hash, which two different
// names of an import of a full list share about once in 10^10 imports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tav/list/name_record.h"

namespace tav {

// A text as an 8-byte code: the text itself up to 8 bytes, else its hash.
std::uint64_t shortCodeOf(const std::string& text);

// Numbers by code, any number of them under one code: an open table of 4-byte slots over
// the codes kept end to end, so that each holds 12 bytes and a little room.
class CodeTable {
 public:
  void insert(std::uint64_t code, std::uint32_t value);
  // The values under code, in the order they were inserted, appended to out.
  void find(std::uint64_t code, std::vector<std::uint32_t>& out) const;

 private:
  std::size_t home(std::uint64_t code) const;
  void place(std::uint32_t entry);
  std::vector<std::uint64_t> codes_;
  std::vector<std::uint32_t> values_;
  std::vector<std::uint32_t> slots_;  // an entry's number plus one; 0 is empty
};

class NameDoubles {
 public:
  // What a name is compared by, made once for a name that is looked up and then added.
  struct Codes {
    bool keyed = false;
    std::uint64_t key = 0, fields = 0;
  };
  static Codes codesOf(const NameFields& name);

  // A name of the list at record; order: its place in index order (earlier first).
  void add(int record, const NameFields& name, int order) { add(record, codesOf(name), order); }
  void add(int record, const Codes& name, int order);
  // The records the name doubles, earliest in index order first; each once.
  std::vector<int> of(const NameFields& name) const { return of(codesOf(name)); }
  std::vector<int> of(const Codes& name) const;

 private:
  struct Entry {
    int record;
    int order;
    bool keyed;
  };
  std::vector<Entry> entries_;
  CodeTable byKey_, byFields_;  // entry numbers
};

// A text as doubles are compared: 437 letters in upper case, blanks (32, 255, tab) out.
std::string comparedText(const std::string& cp437);

}  // namespace tav
