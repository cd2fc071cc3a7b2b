// FMTNUM: a number text formatted into a numeric picture, right to left, with rounding by a
// carry, thousands separators, "$" and "*" fill, and "%" when the field overflows.
#include "lib/screen/fmt_num.h"

#include <algorithm>
#include <cctype>

namespace screen {

namespace {

// Exponents beyond this cannot change the outcome for a picture of any sane width (the field
// overflows or rounds to zero long before); the bound keeps the digit strings small.
constexpr long kMaxExponent = 4000;

struct Picture {
  bool plus = false;        // "+": the sign is always shown
  bool dollar = false;      // "$$", or "$" after "**"
  bool stars = false;       // "**": fill with "*"
  bool point = false;       // the picture has a "."
  bool separators = false;  // exactly one ","
  int integers = 0;         // integer positions (I)
  int decimals = 0;         // "#" after the first "." (A)
};

bool readPicture(const std::string& pic, Picture& p) {
  if (pic.empty()) return false;
  std::size_t i = 0;
  if (pic[i] == '+') {
    p.plus = true;
    ++i;
  }
  if (pic.compare(i, 2, "$$") == 0) {
    p.dollar = true;
    p.integers += 1;
    i += 2;
  } else if (pic.compare(i, 2, "**") == 0) {
    p.stars = true;
    p.integers += 2;
    i += 2;
    if (i < pic.size() && pic[i] == '$') {
      p.dollar = true;
      ++i;
    }
  }
  int commas = 0;
  for (; i < pic.size(); ++i) {
    switch (pic[i]) {
      case '#':
        if (p.point) {
          ++p.decimals;
        } else {
          ++p.integers;
        }
        break;
      case '.':
        p.point = true;  // a further "." adds nothing
        break;
      case ',':
        if (i + 1 < pic.size() && pic[i + 1] != '#' && pic[i + 1] != '.') return false;
        ++commas;
        ++p.integers;
        break;
      default: return false;
    }
  }
  p.separators = commas == 1;
  return true;
}

// The number as plain decimal digits: the integer digits and the decimals, the exponent
// already applied by moving the point. Formatting this with the rules for a number without
// exponent gives exactly the rules for a large number (the zeros after the digits) and a
// small one (the zeros between the point and the first digit, rounding at decimal A + 1).
struct Decimal {
  bool negative = false;
  std::string integer;   // D digits
  std::string fraction;  // F digits
};

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

Decimal readNumber(const std::string& t) {
  Decimal n;
  std::size_t i = 0;
  if (!t.empty() && !isDigit(t[0]) && t[0] != '.') {
    n.negative = t[0] == '-';
    i = 1;  // the sign position
  }
  for (; i < t.size() && isDigit(t[i]); ++i) n.integer += t[i];
  if (i < t.size() && t[i] == '.') {
    for (++i; i < t.size() && isDigit(t[i]); ++i) n.fraction += t[i];
  }
  long exponent = 0;
  if (i < t.size() && std::string_view("DEde").find(t[i]) != std::string_view::npos) {
    std::size_t j = i + 1;
    bool negative = false;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) negative = t[j++] == '-';
    for (; j < t.size() && isDigit(t[j]); ++j) {
      exponent = std::min(exponent * 10 + (t[j] - '0'), kMaxExponent);
    }
    if (negative) exponent = -exponent;
  }
  if (exponent > 0) {
    const auto shift = static_cast<std::size_t>(exponent);
    std::string moved = n.fraction.substr(0, std::min(shift, n.fraction.size()));
    moved.resize(shift, '0');
    n.integer += moved;
    n.fraction.erase(0, std::min(shift, n.fraction.size()));
  } else if (exponent < 0) {
    const auto shift = static_cast<std::size_t>(-exponent);
    if (shift >= n.integer.size()) {
      n.fraction = std::string(shift - n.integer.size(), '0') + n.integer + n.fraction;
      n.integer.clear();
    } else {
      n.fraction = n.integer.substr(n.integer.size() - shift) + n.fraction;
      n.integer.erase(n.integer.size() - shift);
    }
  }
  return n;
}

// The output field: characters go in from the right end. A character that finds the field
// full marks its first position with "%" and ends the writing.
class Field {
 public:
  explicit Field(std::string& pic) : pic_(pic), next_(static_cast<long>(pic.size()) - 1) {}

  void put(char c) {
    if (full_) return;
    if (next_ < 0) {
      pic_[0] = '%';
      full_ = true;
      return;
    }
    pic_[static_cast<std::size_t>(next_--)] = c;
  }
  // A digit through the carry: the carry makes it its successor (9 gives 0 and goes on).
  void digit(char d) {
    if (carry_) {
      if (d == '9') {
        d = '0';
      } else {
        ++d;
        carry_ = false;
      }
    }
    put(d);
  }
  void zeros(long count) {
    for (; count > 0 && !full_; --count) digit('0');
  }
  void fill(char c) {
    if (full_) return;
    for (; next_ >= 0; --next_) pic_[static_cast<std::size_t>(next_)] = c;
  }
  void setCarry() { carry_ = true; }
  bool carry() const { return carry_; }
  bool full() const { return full_; }

 private:
  std::string& pic_;
  long next_;
  bool carry_ = false;
  bool full_ = false;
};

}  // namespace

void FMTNUM(const std::string& numberText, std::string& picture) {
  Picture p;
  if (!readPicture(picture, p)) return;
  const Decimal n = readNumber(numberText);
  Field out(picture);

  const auto places = static_cast<std::size_t>(p.decimals);
  if (n.fraction.size() <= places) {
    out.zeros(static_cast<long>(places - n.fraction.size()));
    for (auto it = n.fraction.rbegin(); it != n.fraction.rend() && !out.full(); ++it) {
      out.digit(*it);
    }
  } else {
    if (n.fraction[places] >= '5') out.setCarry();
    for (std::size_t k = places; k > 0 && !out.full(); --k) out.digit(n.fraction[k - 1]);
  }
  if (p.point) out.put('.');
  if (!n.integer.empty()) {
    int sinceSeparator = 0;
    for (auto it = n.integer.rbegin(); it != n.integer.rend() && !out.full(); ++it) {
      if (p.separators && sinceSeparator == 3) {
        out.put(',');
        sinceSeparator = 0;
      }
      out.digit(*it);
      ++sinceSeparator;
    }
  } else if (p.integers > 0) {
    out.digit('0');
  }
  if (out.carry()) out.put('1');
  if (p.dollar) out.put('$');
  if (n.negative) {
    out.put('-');
  } else if (p.plus) {
    out.put('+');
  }
  out.fill(p.stars ? '*' : ' ');
}

}  // namespace screen
