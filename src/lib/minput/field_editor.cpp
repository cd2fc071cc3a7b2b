// The editing keys of a field on its edit buffer.
#include "lib/minput/field_editor.h"

#include <algorithm>
#include <string_view>

#include "lib/minput/minput.h"

namespace minput {

namespace {

// The word separators of Ctrl-Left and Ctrl-Right: the double quote and 29 more, blank first.
constexpr std::string_view kSeparators = "\" !#$%&'`[]{}()*^+,-./\\:;<=>?@";

bool isSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }

}  // namespace

FieldEditor::FieldEditor(std::string content, char fill)
    : content_(std::move(content)), length_(static_cast<int>(content_.size())), fill_(fill) {}

FieldEditor::FieldEditor(std::string display, std::string mask, int length, char fill)
    : content_(std::move(display)), mask_(std::move(mask)), length_(length), fill_(fill) {
  content_.resize(mask_.size(), kMaskDot);
  settle();
}

bool FieldEditor::isInput(int pos) const {
  return mask_[static_cast<std::size_t>(pos - 1)] == kMaskDot;
}

char FieldEditor::emptyAt(int pos) const {
  return masked() ? mask_[static_cast<std::size_t>(pos - 1)] : fill_;
}

void FieldEditor::type(const std::string& text) {
  const int len = static_cast<int>(text.size());
  if (insert_ && pos_ + len <= length_) {
    content_.insert(static_cast<std::size_t>(pos_ - 1), text);
    content_.resize(static_cast<std::size_t>(length_));
  } else if (pos_ + len <= size() + 1) {
    // A masked field keeps its fixed characters: a longer text lands on input positions only.
    for (int i = 0; i < len; ++i) {
      if (!masked() || isInput(pos_ + i)) at(pos_ + i) = text[static_cast<std::size_t>(i)];
    }
  } else {
    return;
  }
  pos_ += len;
}

void FieldEditor::removeAt(int pos) {
  if (masked()) {
    at(pos) = emptyAt(pos);  // nothing moves in a mask
  } else {
    content_.erase(static_cast<std::size_t>(pos - 1), 1);
    content_ += fill_;
  }
}

void FieldEditor::backSpace() {
  if (pos_ <= 1) return;
  --pos_;
  removeAt(pos_);
}

void FieldEditor::deleteAtCursor() {
  if (length_ == 1) return;  // a one-character field keeps its character
  removeAt(pos_);
}

void FieldEditor::clearToEnd() {
  for (int p = pos_; p <= size(); ++p) at(p) = emptyAt(p);
}

void FieldEditor::clearAll() {
  pos_ = 1;
  for (int p = 1; p <= size(); ++p) at(p) = emptyAt(p);
}

void FieldEditor::end(bool again) {
  if (again) {
    pos_ = length_;
    return;
  }
  const std::size_t last = content_.find_last_not_of(fill_);
  pos_ = last == std::string::npos ? 1 : std::min(static_cast<int>(last) + 2, length_);
}

void FieldEditor::left() {
  if (pos_ <= 1) return;
  --pos_;
  if (!masked()) return;
  while (pos_ > 1 && !isInput(pos_)) --pos_;
  // Nothing to take input on the left: the cursor stays on the first input position.
  while (pos_ < size() && !isInput(pos_)) ++pos_;
}

void FieldEditor::right() {
  if (pos_ < length_ && pos_ < kMaxField) ++pos_;
}

void FieldEditor::wordLeft() {
  for (;;) {
    while (pos_ > 1 && isSeparator(at(pos_ - 1))) --pos_;
    while (pos_ > 1 && !isSeparator(at(pos_ - 1))) --pos_;
    if (!masked() || pos_ == 1 || isInput(pos_)) return;
    --pos_;
  }
}

void FieldEditor::wordRight() {
  while (pos_ < size() && !isSeparator(at(pos_))) ++pos_;
  while (pos_ < size() && isSeparator(at(pos_))) ++pos_;
}

bool FieldEditor::toggleInsert() {
  if (masked()) return false;
  insert_ = !insert_;
  return true;
}

void FieldEditor::settle() {
  pos_ = std::clamp(pos_, 1, std::min(kMaxField, length_));
  if (!masked()) return;
  while (pos_ < size() && !isInput(pos_)) ++pos_;
  while (pos_ > 1 && !isInput(pos_)) --pos_;
}

}  // namespace minput
