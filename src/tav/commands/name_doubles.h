// Which names of a list an imported name doubles: the same key where both have one, else
// the same first name, last name, company and street, compared without regard to the case
// of code page 437's letters (ü and Ü) and without any blank. The import's --duplicates
// rule works on what this finds.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tav/list/name_record.h"

namespace tav {

class NameDoubles {
 public:
  // A name of the list at record; order: its place in index order (earlier first).
  void add(int record, const NameFields& name, int order);
  // The records the name doubles, earliest in index order first; each once.
  std::vector<int> of(const NameFields& name) const;

 private:
  struct Entry {
    int record;
    int order;
    bool keyed;
  };
  std::map<std::string, std::vector<Entry>> byKey_, byFields_;
};

// A text as doubles are compared: 437 letters in upper case, blanks (32, 255, tab) out.
std::string comparedText(const std::string& cp437);

}  // namespace tav
