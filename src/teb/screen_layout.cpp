// The designer's fixed screen lines: the title line (row 1) and the two status lines (rows 24
// and 25) under the form view.
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "lib/screen/screen.h"
#include "teb/designer.h"

namespace teb {

namespace {

// The notice of origin at the right end of the title line: 30 characters ending in "│".
constexpr const char* kTitle = "\xB3Zor Form Design  (TEB    V 2.0)";
constexpr const char* kOrigin = "  Zor Software, Linux edition\xB3";
constexpr const char* kKeyLine =
    "\xB3" "F1=Help  F2=Save  F3=New Form  F4=Load  F5=Print  F7=Fonts  Alt-U=UnDo  [Q]uit ";

// A text of exactly Width characters built in place: what is added beyond the width is cut
// off, and the rest is filled with blanks. The status lines are built on every key, so they
// are put together without allocating.
template <std::size_t Width>
class Fitted {
 public:
  Fitted& operator<<(std::string_view text) {
    const std::size_t n = std::min(text.size(), Width - size_);
    std::memcpy(chars_.data() + size_, text.data(), n);
    size_ += n;
    return *this;
  }
  Fitted& operator<<(char c) { return *this << std::string_view(&c, 1); }
  Fitted& operator<<(int number) {
    std::array<char, 12> digits;  // the sign and ten digits of any int
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    return *this << std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
  }
  std::string_view text() {
    std::memset(chars_.data() + size_, ' ', Width - size_);
    return {chars_.data(), Width};
  }

 private:
  std::array<char, Width> chars_;
  std::size_t size_ = 0;
};

}  // namespace

void Designer::showTitleLine() {
  screen::WRITEAT(1, 1, colours.reverse(), std::string(kTitle) + std::string(18, ' ') + kOrigin);
}

void Designer::showStatusLines() {
  const int reverse = colours.reverse();
  screen::WRITEAT(24, 1, reverse, kKeyLine);
  Fitted<42> styleAndShade;  // the pieces make 42 characters
  styleAndShade << "\xB3" "F8=Run TAV  F9=Line ("
                << static_cast<char>(lineStyle.role(form::kTopLeft)) << ")  F10=Shade ("
                << static_cast<char>(shade) << ")   ";
  screen::WRITEAT(25, 1, reverse, styleAndShade.text());
  Fitted<24> where;
  where << "Row:" << view.line << '\xB3' << doc.lines << " Col:" << view.column << '\xB3'
        << doc.columns;
  screen::WRITEAT(25, 42, reverse, where.text());
  Fitted<15> name;
  name << "Form: " << doc.name;
  screen::WRITEAT(25, 66, doc.filledOut ? form::kPlainAttr : reverse, name.text());
}

}  // namespace teb
