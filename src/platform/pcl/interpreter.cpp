// The emulated printer's state and what each command does to it.
#include "platform/pcl/interpreter.h"

#include <algorithm>
#include <cmath>

namespace pcl {

namespace {

// Turns a stream of printer bytes into pages of glyphs and rectangles. feed() passes bytes to the
// parser, which works back on this object through byte(), transparent(), command() and
// twoCharacter(). Those move a cursor held in dots, change margins and font, or add marks to
// page_; eject() hands the page to the sink and empties it. The cursor's x counts from the logical
// page's left edge, and offset() is added to get a place on the sheet. finish() must come last, or
// a partly filled page is not delivered.
constexpr double kHalfInch = kDotsPerInch / 2;
// There are 720 decipoints to the inch, so dividing by this gives dots.
constexpr double kDecipointsPerDot = 720.0 / kDotsPerInch;
constexpr double kFirstLine = 0.75;  // the first baseline lies 3/4 of a line below the top margin
constexpr double kCourierWidth = 0.6;  // a Courier character is 0.6 em wide
constexpr double kMaxLines = 200;
constexpr double kMaxHmi = 336 * kDotsPerInch / 120;  // the printer's widest cell, in dots
constexpr std::uint8_t kCR = 13, kLF = 10, kFF = 12, kBS = 8, kHT = 9, kSpace = 32;

double clampTo(double v, double lo, double hi) {
  if (!(v >= lo)) return lo;  // NaN too
  return v > hi ? hi : v;
}

}  // namespace

Interpreter::Interpreter(Paper paper, PageSink& sink)
    : parser_(*this), sink_(sink), jobPaper_(paper), paper_(paper) {
  reset();
}

void Interpreter::feed(std::string_view bytes) { parser_.feed(bytes); }

void Interpreter::finish() {
  parser_.finish();
  eject(false);
}

void Interpreter::reset() {
  // Marks already made go out first, while the old paper and orientation still hold, because
  // eject() takes the sheet size from them.
  eject(false);
  paper_ = jobPaper_;
  landscape_ = false;
  vmi_ = kDotsPerInch / 6;
  pitch_ = 10;
  hmi_ = kDotsPerInch / pitch_;
  style_ = 0;
  weight_ = 0;
  lineTermination_ = 0;
  perforationSkip_ = true;
  symbols_ = kDefaultSymbolSet;
  stack_.clear();
  rectWidth_ = rectHeight_ = 0;
  pattern_ = 0;
  fontSpec_ = FontSpec{};
  fontIndex_ = -1;
  newGeometry();
}

// Puts margins, text area and cursor back to their defaults for the current sheet. Callers eject
// first and set the paper or orientation before calling.
void Interpreter::newGeometry() {
  pageLength_ = sheetHeight();
  top_ = kHalfInch;
  textLength_ = pageLength_ - top_ - kHalfInch;
  textLengthSet_ = false;
  left_ = 0;
  right_ = logicalWidth();
  page_.width = static_cast<int>(sheetWidth());
  page_.height = static_cast<int>(sheetHeight());
  home();
  x_ = left_;
}

// On whole dots, as the printer's own pixels put it: the cells of the programs' rules then
// meet exactly.
double Interpreter::firstBaseline() const { return std::floor(top_ + kFirstLine * vmi_); }

// Moves only down the page; the column is kept, so a form feed alone does not return to the left
// margin.
void Interpreter::home() { setY(firstBaseline()); }

// Form feeds and line feeds past the bottom pass true, so deliberately empty sheets count. Resets,
// paper changes and the end of the job pass false and add no empty sheet.
void Interpreter::eject(bool evenBlank) {
  if (page_.blank() && !evenBlank) return;
  page_.width = static_cast<int>(sheetWidth());
  page_.height = static_cast<int>(sheetHeight());
  page_.edge = static_cast<int>(offset());
  sink_.page(page_);
  ++pages_;
  page_.rects.clear();
  page_.glyphs.clear();
  page_.fonts.clear();
  page_.right = page_.bottom = 0;
  page_.dropped = 0;
  // The font list was just emptied, so a remembered index would point at nothing.
  fontIndex_ = -1;
}

// Once offset() is added, the limits are 0 and kMaxExtent on the sheet, so x_ itself may be
// negative.
void Interpreter::setX(double x) { x_ = clampTo(x, -offset(), kMaxExtent - offset()); }
void Interpreter::setY(double y) { y_ = clampTo(y, 0, kMaxExtent); }

void Interpreter::lineFeed() {
  setY(y_ + vmi_);
  // With 11 inch paper, half-inch margins and 6 lines to the inch, the bottom is at 10.5 inches.
  // Baselines start near 0.625, so the 60th is near 10.46 and fits, while the 61st, near 10.63,
  // starts a new page.
  const double bottom = perforationSkip_ ? top_ + textLength_ : pageLength_;
  if (y_ > bottom + 0.01) {
    eject(true);
    home();
  }
}

void Interpreter::byte(std::uint8_t b) {
  switch (b) {
    case kCR:
      x_ = left_;
      // Modes 1 and 3 add a line feed to a carriage return; modes 2 and 3 add a carriage return to
      // line and form feeds.
      if (lineTermination_ == 1 || lineTermination_ == 3) lineFeed();
      return;
    case kLF:
      if (lineTermination_ >= 2) x_ = left_;
      lineFeed();
      return;
    case kFF:
      if (lineTermination_ >= 2) x_ = left_;
      eject(true);
      home();
      return;
    case kBS: x_ = std::max(left_, x_ - hmi_); return;
    case kHT: {
      const double tab = 8 * hmi_;
      // Stops lie every 8 cells from the left margin: cell 3 goes to 8, and 8 goes to 16. The tiny
      // addition keeps a position rounded just below a stop from landing on that same stop again.
      setX(left_ + (std::floor((x_ - left_) / tab + 1e-9) + 1) * tab);
      return;
    }
    default: break;
  }
  // A set's control codes print nothing and take no room.
  if (isControlCode(b, symbols_)) return;
  print(b);
}

void Interpreter::transparent(std::uint8_t b) { print(b); }

// Gives the current font's place in the page's list, adding it at first use. The answer is kept in
// fontIndex_ until a font change or a new page sets it to -1.
std::uint8_t Interpreter::fontIndex() {
  if (fontIndex_ >= 0) return static_cast<std::uint8_t>(fontIndex_);
  const auto found = std::find(page_.fonts.begin(), page_.fonts.end(), fontSpec_);
  if (found != page_.fonts.end()) {
    fontIndex_ = static_cast<int>(found - page_.fonts.begin());
  } else if (page_.fonts.size() < 255) {
    page_.fonts.push_back(fontSpec_);
    fontIndex_ = static_cast<int>(page_.fonts.size() - 1);
  } else {
    fontIndex_ = 254;  // a page of more than 255 fonts prints the rest in the last one
  }
  return static_cast<std::uint8_t>(fontIndex_);
}

void Interpreter::print(std::uint8_t b) {
  const char32_t ch = toUnicode(b, symbols_);
  const double x = offset() + x_;
  // The wider of cell and character, so a glyph wider than a narrow cell must still fit whole on
  // the sheet.
  const double ink = std::max(hmi_, kCourierWidth * fontSpec_.size);
  if (ch != 0 && ch != kSpace && ch != 0xA0 && x >= 0 && x + ink <= kMaxExtent &&
      y_ + fontSpec_.size / 4 <= kMaxExtent) {
    if (page_.glyphs.size() < kMaxGlyphs) {
      Glyph g;
      g.x = static_cast<float>(x);
      g.y = static_cast<float>(y_);
      g.ch = ch;
      g.font = fontIndex();
      page_.glyphs.push_back(g);
      page_.right = std::max(page_.right, static_cast<float>(x + hmi_));
      page_.bottom = std::max(page_.bottom, static_cast<float>(y_ + fontSpec_.size / 4));
    } else {
      ++page_.dropped;
    }
  }
  // The cursor advances even when nothing was stored, so blanks and characters off the sheet keep
  // the columns aligned.
  setX(x_ + hmi_);
}

// Draws from the cursor without moving it. The pattern number is a percentage for shading and a
// hatch number from 1 to 6 for hatching.
void Interpreter::fillRect(double fill) {
  Rect r;
  const int kind = static_cast<int>(fill);
  const int level = static_cast<int>(clampTo(pattern_, 0, 100));
  switch (kind) {
    case 0: r.fill = Fill::Black; break;
    case 1: r.fill = Fill::White; break;
    case 2:
      if (level == 0) return;  // 0 % shading puts nothing on the page
      r.fill = Fill::Shade;
      r.level = static_cast<std::uint8_t>(level);
      break;
    case 3:
      if (level < 1 || level > 6) return;
      r.fill = Fill::Hatch;
      r.level = static_cast<std::uint8_t>(level);
      break;
    default: return;  // user patterns: this printer has none
  }
  // Both corners are clamped separately, so a rectangle crossing the sheet limit is cut there and
  // one wholly outside ends up with no size.
  const double x0 = clampTo(offset() + x_, 0, kMaxExtent);
  const double y0 = clampTo(y_, 0, kMaxExtent);
  const double x1 = clampTo(offset() + x_ + rectWidth_, 0, kMaxExtent);
  const double y1 = clampTo(y_ + rectHeight_, 0, kMaxExtent);
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return;
  if (page_.rects.size() >= kMaxRects) {
    ++page_.dropped;
    return;
  }
  r.x = static_cast<float>(x0);
  r.y = static_cast<float>(y0);
  r.width = static_cast<float>(x1 - x0);
  r.height = static_cast<float>(y1 - y0);
  page_.rects.push_back(r);
  page_.right = std::max(page_.right, static_cast<float>(x1));
  page_.bottom = std::max(page_.bottom, static_cast<float>(y1));
}

void Interpreter::setPitch(double pitch) {
  if (!(pitch > 0)) return;
  pitch_ = clampTo(pitch, kDotsPerInch / kMaxHmi, 100.0);
  hmi_ = kDotsPerInch / pitch_;
  // Size follows from the cell width: 10 pitch gives 1/10 inch, divided by 0.6 is 1/6 inch, or 12
  // points.
  fontSpec_.size = static_cast<float>(hmi_ / kCourierWidth);
  fontIndex_ = -1;
}

void Interpreter::fontCommand(const Command& c) {
  switch (c.letter) {
    case 'H': setPitch(c.value); return;
    case 'S':
      style_ = static_cast<int>(c.value);
      // Only the remainder counts: 0 and 4 are upright, 1 and 5 italic.
      fontSpec_.italic = style_ % 4 != 0;
      break;
    case 'B':
      weight_ = static_cast<int>(c.value);
      fontSpec_.bold = weight_ > 0;
      break;
    default: return;  // spacing, height and typeface: every font here is the Courier
  }
  fontIndex_ = -1;
}

void Interpreter::pageCommand(const Command& c) {
  const double v = c.value;
  switch (c.letter) {
    case 'O':
      if (v < 0 || v > 3 || v != std::floor(v)) return;
      // Must precede the change, or the finished page would be sent with the new sheet's size.
      eject(false);
      landscape_ = v == 1 || v == 3;
      newGeometry();
      return;
    case 'A': {
      const Paper* p = v == 2 ? &kLetter : v == 26 ? &kA4 : v == 3 ? &kLegal : nullptr;
      if (p == nullptr) return;
      eject(false);
      paper_ = *p;
      newGeometry();
      return;
    }
    case 'P':
      if (!(v >= 1) || v > kMaxLines) return;
      eject(false);
      // 66 lines at 6 to the inch make 11 inches. On a very short form the top margin shrinks so
      // that one line still fits: a single line gets a top of 0 and one line of text.
      pageLength_ = std::min<double>(kMaxExtent, v * vmi_);
      top_ = clampTo(pageLength_ - vmi_, 0, kHalfInch);
      textLength_ = std::max(vmi_, pageLength_ - top_ - kHalfInch);
      textLengthSet_ = false;
      home();
      return;
    case 'E':
      if (!(v >= 0) || v * vmi_ >= pageLength_) return;
      top_ = v * vmi_;
      // A text length set by command survives a new top margin only if it still fits above the
      // page's end. The cursor does not move here.
      if (!textLengthSet_ || top_ + textLength_ > pageLength_) {
        textLength_ = std::max(vmi_, pageLength_ - top_ - kHalfInch);
        textLengthSet_ = false;
      }
      return;
    case 'F':
      if (!(v >= 1) || top_ + v * vmi_ > pageLength_ + 0.01) return;
      textLength_ = v * vmi_;
      textLengthSet_ = true;
      return;
    case 'D':
      if (v > 0 && v <= 48) vmi_ = kDotsPerInch / v;
      return;
    case 'C':
      // Counted in 1/48 inch, so 8 also gives 6 lines to the inch.
      if (v >= 0 && v <= 48 * kMaxLines) vmi_ = v * kDotsPerInch / 48;
      return;
    case 'L': perforationSkip_ = v != 0; return;
    default: return;
  }
}

void Interpreter::cursorCommand(const Command& c) {
  const double v = c.value;
  // A signed number moves from the cursor, an unsigned one from the page's origin: "+3" columns is
  // three cells on, "3" is three cells from the left edge.
  const bool rel = c.signedValue;
  if (c.parameter == '*') {  // ESC * p: dots
    if (c.letter == 'X') setX(rel ? x_ + v : v);
    if (c.letter == 'Y') setY(rel ? y_ + v : top_ + v);
    return;
  }
  switch (c.letter) {  // ESC & a
    case 'C': setX(rel ? x_ + v * hmi_ : v * hmi_); return;
    // Row 0 is the first line's baseline, whereas dot and decipoint positions count from the top
    // margin itself.
    case 'R': setY(rel ? y_ + v * vmi_ : firstBaseline() + v * vmi_); return;
    case 'H': setX(rel ? x_ + v / kDecipointsPerDot : v / kDecipointsPerDot); return;
    case 'V': setY(rel ? y_ + v / kDecipointsPerDot : top_ + v / kDecipointsPerDot); return;
    case 'L':
      if (v >= 0 && v * hmi_ < right_) left_ = v * hmi_;
      return;
    case 'M':
      // The margin lies after the named column: column 79 at 10 pitch puts it at 80 cells, 8
      // inches.
      if (v >= 0 && (v + 1) * hmi_ > left_) right_ = std::min<double>(kMaxExtent, (v + 1) * hmi_);
      return;
    default: return;
  }
}

void Interpreter::command(const Command& c) {
  const double v = c.value;
  if (c.parameter == '&' && c.group == 'l') return pageCommand(c);
  if ((c.parameter == '&' && c.group == 'a') || (c.parameter == '*' && c.group == 'p')) {
    return cursorCommand(c);
  }
  if (c.parameter == '(' && c.group == 's') return fontCommand(c);
  if (c.parameter == '(' && c.group == 0) {
    symbols_ = symbolSetFor(v, c.letter);
    return;
  }
  if (c.parameter == '&' && c.group == 'f' && c.letter == 'S') {
    // A push on a full stack and a pop from an empty one are ignored, leaving the cursor where it
    // is.
    if (v == 0 && stack_.size() < kStackDepth) stack_.emplace_back(x_, y_);
    if (v == 1 && !stack_.empty()) {
      x_ = stack_.back().first;
      y_ = stack_.back().second;
      stack_.pop_back();
    }
    return;
  }
  if (c.parameter == '*' && c.group == 'c') {
    switch (c.letter) {
      case 'A': rectWidth_ = clampTo(v, 0, kMaxExtent); return;
      case 'B': rectHeight_ = clampTo(v, 0, kMaxExtent); return;
      case 'H': rectWidth_ = clampTo(v / kDecipointsPerDot, 0, kMaxExtent); return;
      case 'V': rectHeight_ = clampTo(v / kDecipointsPerDot, 0, kMaxExtent); return;
      case 'G': pattern_ = v; return;
      case 'P': fillRect(v); return;
      default: return;
    }
  }
  if (c.parameter == '&' && c.group == 'k') {
    if (c.letter == 'H' && v > 0) {
      // Changes the spacing only and leaves the character size alone, unlike setPitch().
      hmi_ = std::min(kMaxHmi, v * kDotsPerInch / 120);
    } else if (c.letter == 'S') {
      setPitch(v == 2 ? 16.67 : v == 4 ? 12 : 10);
    } else if (c.letter == 'G' && v >= 0 && v <= 3) {
      lineTermination_ = static_cast<int>(v);
    }
  }
}

void Interpreter::twoCharacter(char c) {
  switch (c) {
    case 'E': reset(); return;
    case '9':
      left_ = 0;
      right_ = logicalWidth();
      return;
    // Half a line down, without the bottom check lineFeed() makes, so it never ejects a page.
    case '=': setY(y_ + vmi_ / 2); return;
    default: return;
  }
}

}  // namespace pcl
