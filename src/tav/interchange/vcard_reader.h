// The vCard reader: bytes in, cards of properties (UTF-8) out, for vCard 2.1, 3.0 and 4.0.
// Folded lines are unfolded (a line beginning with a blank or tab goes on the one before);
// 2.1's quoted-printable values are decoded, soft line breaks ("=" at the end) included, and
// a CHARSET parameter is honoured for them; the file's encoding is the text
// decoder's (text_decoder.h). Values keep their backslash escapes: a structured value (N, ADR) is split
// with vcardComponents, a text one unescaped with vcardText. Knows nothing of files or of
// the list's fields.
//
// A BEGIN:VCARD inside a card makes the file unreadable; a card without END:VCARD at the end
// of the file is kept, and said so.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tav/interchange/line_pieces.h"
#include "tav/interchange/problem.h"

namespace interchange {

struct VcardProperty {
  int line = 0;
  std::string name;  // upper case, without its group ("item1.TEL" is TEL)
  // Parameters in order: upper-case name and value; a bare 2.1 parameter ("WORK") has the
  // name TYPE. A list value ("WORK,VOICE") stays one value.
  std::vector<std::pair<std::string, std::string>> params;
  std::string value;  // UTF-8, still escaped

  // Whether a TYPE parameter holds this type (case-blind), or for "PREF" a PREF parameter.
  bool hasType(std::string_view type) const;
};

struct Vcard {
  int line = 0;  // the BEGIN line
  std::string version;
  std::vector<VcardProperty> properties;

  // The first property of a name (upper case), or nullptr.
  const VcardProperty* find(std::string_view name) const;
};

struct VcardFile {
  std::vector<Vcard> cards;
  Problems problems;
  Problem fatal;  // text not empty: the file is not read
};

// The reader fed text as the decoder gives it, any piece at a time: a card is given out
// once its END:VCARD has come, so what is held is one line, one unfolded property and one
// card at most (kMaxLine, kMaxProperty, kMaxCard), whatever the length of the file. A
// property unfolded past kMaxProperty is left out and said so (a picture's is left out
// anyway). The file's problems and fatal fill in as the text comes; its cards are the ones
// not yet taken.
inline constexpr std::size_t kMaxProperty = 4 * kMaxLine;
inline constexpr std::size_t kMaxCard = 4 * kMaxLine;

class VcardStream {
 public:
  bool feed(std::string_view utf8);
  bool finish();
  const VcardFile& file() const { return file_; }
  std::vector<Vcard> takeCards();
  // Cards begun so far (taken or not).
  std::size_t cardsBegun() const { return begun_; }

 private:
  bool physicalLine(std::string_view line);
  bool logicalLine();
  VcardFile file_;
  LinePieces pieces_{kMaxLine};  // the line not yet ended
  std::string logical_;  // the property being unfolded
  int logicalLine_ = 0;
  bool overlong_ = false;  // logical_ passed kMaxProperty: the rest was not kept
  bool softBreak_ = false;
  int number_ = 0;  // physical lines so far
  bool inCard_ = false;
  bool strayWarned_ = false;
  Vcard card_;
  std::size_t cardBytes_ = 0;
  std::size_t begun_ = 0;
};

// Bytes of any encoding the text decoder takes (text_decoder.h).
VcardFile readVcards(std::string_view bytes);
// Text the decoder gave: UTF-8, every line ended by "\n" (a VcardStream fed it whole).
VcardFile readVcardText(std::string_view utf8);

// A structured value's components, split at unescaped ";", each unescaped.
std::vector<std::string> vcardComponents(std::string_view value);
// A text value unescaped: "\," "\;" "\\" and "\n" (or "\N", a line break, kept as a blank).
std::string vcardText(std::string_view value);

}  // namespace interchange
