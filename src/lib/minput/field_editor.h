// The edit buffer of one field and what the editing keys do to it, without the screen:
// FLDINPUT reads the keys, asks the editor to act and shows the result.
//
// Positions count from 1. The buffer of an unmasked field is exactly the field's length,
// empty positions holding the fill character. The buffer of a masked field is the display
// text of its mask (as long as the mask), empty input positions holding 250; its field length
// is the mask's, or 1 when the mask has a single input position.
#pragma once

#include <string>

namespace minput {

class FieldEditor {
 public:
  // An unmasked field; content is already padded to the field's length (1-80).
  FieldEditor(std::string content, char fill);
  // A masked field: the display text and the formatted mask (same length, at least one 250).
  FieldEditor(std::string display, std::string mask, int length, char fill);

  const std::string& content() const { return content_; }
  void restore(const std::string& content) { content_ = content; }
  int cursor() const { return pos_; }
  int length() const { return length_; }
  bool masked() const { return !mask_.empty(); }
  bool insertMode() const { return insert_; }

  // A typed text (one character, or the five blanks of a Tab) at the cursor: inserted when
  // insert mode is on and it fits before the end, else written over when it fits up to the
  // end, else dropped. The cursor moves past a written text.
  void type(const std::string& text);
  void backSpace();
  void deleteAtCursor();
  void clearToEnd();  // Ctrl-End
  void clearAll();    // Ctrl-Home

  void home() { pos_ = 1; }
  // End: after the last character that is not the fill character; again: the last position.
  void end(bool again);
  void left();
  void right();
  void wordLeft();
  void wordRight();
  // Insert mode on or off (unmasked fields only); false when the field has no insert mode.
  bool toggleInsert();

  // The cursor rules after every key: into 1..80 and the field's length, and in a masked
  // field onto an input position.
  void settle();

 private:
  int size() const { return static_cast<int>(content_.size()); }
  bool isInput(int pos) const;
  char& at(int pos) { return content_[static_cast<std::size_t>(pos - 1)]; }
  char emptyAt(int pos) const;  // what an emptied position holds
  // Empties a position: unmasked, the rest closes up and a fill character enters at the end.
  void removeAt(int pos);

  std::string content_;
  std::string mask_;  // "" for an unmasked field
  int length_;
  char fill_;
  int pos_ = 1;
  bool insert_ = false;
};

}  // namespace minput
