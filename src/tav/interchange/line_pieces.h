// Text that arrives in pieces of any size, cut into whole lines for a reader that takes one
// line at a time: a line goes on as soon as its end has come, so what is held between pieces
// is one unfinished line, bounded by the limit whatever the length of the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace interchange {

class LinePieces {
 public:
  explicit LinePieces(std::size_t limit) : limit_(limit) {}

  // Hands each line that ends in text to line(view): with its "\n" when keepEnd, else
  // without. false when line refused one (returned false), or when an unfinished line
  // passed the limit (tooLong() then says so).
  template <typename Line>
  bool feed(std::string_view text, bool keepEnd, Line line) {
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      if (end == std::string_view::npos) {
        if (partial_.size() + text.size() > limit_) {
          tooLong_ = true;
          return false;
        }
        partial_.append(text);
        return true;
      }
      const std::size_t take = keepEnd ? end + 1 : end;
      bool taken;
      if (partial_.empty()) {
        taken = line(text.substr(0, take));
      } else {
        partial_.append(text.substr(0, take));
        taken = line(std::string_view(partial_));
        partial_.clear();
      }
      if (!taken) return false;
      text.remove_prefix(end + 1);
    }
    return true;
  }

  // The last line, which no line end followed ("" when there is none).
  std::string takeRest() {
    std::string rest = std::move(partial_);
    partial_.clear();
    return rest;
  }
  bool tooLong() const { return tooLong_; }

 private:
  std::string partial_;  // a line not yet ended
  std::size_t limit_;
  bool tooLong_ = false;
};

}  // namespace interchange
