// The screen writer's control sequences from terminfo, each made once.
#include "platform/curses/curses_codes.h"

#include <algorithm>
#include <cstdlib>

#include "platform/attribute_style.h"

#include <ncursesw/term.h>

namespace platform {

namespace {

// Where tputs and vid_puts hand their bytes.
std::string* sink = nullptr;
int toSink(int c) {
  sink->push_back(static_cast<char>(c));
  return c;
}

// A capability as the terminal takes it: padding worked out by tputs.
std::string expanded(const char* s) {
  std::string text;
  if (s == nullptr) return text;
  sink = &text;
  tputs(s, 1, toSink);
  return text;
}

std::string withParameters(const std::string& capability, int a, int b = 0) {
  if (capability.empty()) return {};
  return expanded(tiparm(capability.c_str(), a, b));
}

// A count of something done by one parameterised code, or by the single one repeated.
std::string counted(const std::string& many, const std::string& one, int n) {
  if (one.empty() || (n > 1 && !many.empty())) return withParameters(many, n);
  std::string s;
  for (int i = 0; i < n; ++i) s += one;
  return s;
}

int pairFor(bool sixteen, int fg, int bg) {
  const int index = sixteen ? bg * 16 + fg : bg * 8 + (fg & 7);
  // Pair 0 is the terminal's default pair, set to grey on black; black on black takes its
  // number instead.
  return index == 0 ? 7 : index == 7 ? 0 : index;
}

}  // namespace

std::string capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

int cursesPairFor(bool sixteen, int fg, int bg) { return pairFor(sixteen, fg, bg); }

CursesCodes::CursesCodes(bool colour, bool sixteen, bool asciiGlyphs, std::string shapeUnderline,
                         std::string shapeBlock)
    : colour_(colour),
      sixteen_(sixteen),
      asciiGlyphs_(asciiGlyphs),
      shapeUnderline_(std::move(shapeUnderline)),
      shapeBlock_(std::move(shapeBlock)) {
  cup_ = capability("cup");
  cuf_ = capability("cuf");
  cuf1_ = expanded(capability("cuf1").c_str());
  cr_ = expanded(capability("cr").c_str());
  setaf_ = capability("setaf");
  setab_ = capability("setab");
  csr_ = capability("csr");
  ind_ = expanded(capability("ind").c_str());
  ri_ = expanded(capability("ri").c_str());
  indn_ = capability("indn");
  rin_ = capability("rin");
  el_ = expanded(capability("el").c_str());
  dch_ = capability("dch");
  dch1_ = expanded(capability("dch1").c_str());
  ich_ = capability("ich");
  ich1_ = expanded(capability("ich1").c_str());
  sgr0_ = expanded(capability("sgr0").c_str());
  visibility_[0] = expanded(capability("civis").c_str());
  visibility_[1] = expanded(capability("cnorm").c_str());
  visibility_[2] = expanded(capability("cvvis").c_str());
  if (visibility_[2].empty()) visibility_[2] = visibility_[1];
  backColourErase_ = tigetflag("bce") > 0;
  autoMargin_ = tigetflag("am") > 0;
  delayedWrap_ = tigetflag("xenl") > 0;
  cupText_.assign(static_cast<std::size_t>(kScreenRows * kScreenCols), std::string());
}

TerminalTraits CursesCodes::traits(int rows, int cols) const {
  TerminalTraits t;
  t.rows = rows;
  t.cols = cols;
  t.eraseTakesBackground = colour_ && backColourErase_;
  t.lastCellScrolls = autoMargin_ && !delayedWrap_;
  t.glyphs = cp437Glyphs(asciiGlyphs_);
  for (int attr = 0; attr < 256; ++attr) t.hidden[static_cast<std::size_t>(attr)] = hidden(static_cast<std::uint8_t>(attr));
  return t;
}

bool CursesCodes::hidden(std::uint8_t attr) const {
  // A blank, not A_INVIS, which many terminals lack.
  return !colour_ && monochromeStyle(attr).invisible;
}

CursesStyle CursesCodes::style(std::uint8_t attr) const {
  CursesStyle s;
  if (colour_) {
    const AttributeStyle st = colourStyle(attr);
    s.pair = static_cast<short>(pairFor(sixteen_, st.fg, st.bg));
    if (st.bold && !sixteen_) s.attrs |= A_BOLD;
    if (st.blink) s.attrs |= A_BLINK;
  } else {
    const AttributeStyle st = monochromeStyle(attr);
    if (st.bold) s.attrs |= A_BOLD;
    if (st.reverse) s.attrs |= A_REVERSE;
    if (st.underline) s.attrs |= A_UNDERLINE;
    if (st.blink) s.attrs |= A_BLINK;
  }
  return s;
}

std::string CursesCodes::vidPuts(std::uint8_t attr) {
  const CursesStyle s = style(attr);
  std::string text;
  sink = &text;
  vid_puts(s.attrs, s.pair, nullptr, toSink);
  return text;
}

std::string CursesCodes::normalRendition() { return rendition(-1, 0x07); }

// Curses is told too, so that it sends the whole rendition of whatever comes next.
const std::string& CursesCodes::plainRendition() {
  vidPuts(0x07);
  return sgr0_;
}

const std::string& CursesCodes::moveTo(int row, int col) {
  if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) {
    scratch_ = withParameters(cup_, row, col);
    return scratch_;
  }
  std::string& s = cupText_[static_cast<std::size_t>(row * kScreenCols + col)];
  if (s.empty()) s = withParameters(cup_, row, col);
  return s;
}

const std::string& CursesCodes::moveRight(int n) {
  if (n <= 0 || n > kScreenCols) return none_;
  std::string& s = rights_[static_cast<std::size_t>(n)];
  if (s.empty()) s = counted(cuf_, cuf1_, n);
  return s;
}

namespace {

// The parameters of a colour code of the form CSI digits m ("\x1b[97m" gives "97"), or "".
std::string colourParameters(const std::string& code) {
  if (code.size() < 4 || code.compare(0, 2, "\x1b[") != 0 || code.back() != 'm') return {};
  std::string p = code.substr(2, code.size() - 3);
  return p.find_first_not_of("0123456789;") == std::string::npos ? p : std::string();
}

}  // namespace

// Curses turns every attribute off before a new colour pair, which costs a reset each time
// the colours change; between plain colours the changed ones alone do the same.
std::string CursesCodes::colourChange(std::uint8_t from, std::uint8_t to) const {
  if (!colour_) return {};
  const CursesStyle a = style(from), b = style(to);
  if (a.attrs != A_NORMAL || b.attrs != A_NORMAL || a.pair == 0 || b.pair == 0) return {};
  const AttributeStyle x = colourStyle(from), y = colourStyle(to);
  std::string params;
  const auto add = [&](const std::string& cap, int colour) {
    const std::string p = colourParameters(withParameters(cap, colour));
    if (p.empty()) return false;
    params += (params.empty() ? "" : ";") + p;
    return true;
  };
  if (x.fg != y.fg && !add(setaf_, y.fg)) return {};
  if (x.bg != y.bg && !add(setab_, y.bg)) return {};
  return params.empty() ? std::string() : "\x1b[" + params + "m";
}

// Renditions are asked of curses, which is first told what the terminal draws in; the
// terminal's state is the writer's, so curses' belief is only ever what it was last told.
const std::string& CursesCodes::rendition(int from, std::uint8_t to) {
  if (from < 0) {
    std::string& s = fromUnknown_[to];
    if (!fromUnknownMade_[to]) {
      // Curses is told the terminal has every attribute on and another colour, so that what
      // it sends sets everything.
      const CursesStyle target = style(to);
      const short other = colour_ ? static_cast<short>(target.pair == 1 ? 2 : 1) : 0;
      std::string discard;
      sink = &discard;
      vid_puts(A_STANDOUT | A_UNDERLINE | A_REVERSE | A_BLINK | A_DIM | A_BOLD, other, nullptr, toSink);
      s = vidPuts(to);
      fromUnknownMade_[to] = true;
    }
    return s;
  }
  const auto key = static_cast<std::uint16_t>((from & 0xFF) << 8 | to);
  if (const auto it = between_.find(key); it != between_.end()) return it->second;
  if (std::string change = colourChange(static_cast<std::uint8_t>(from), to); !change.empty()) {
    return between_.emplace(key, std::move(change)).first->second;
  }
  vidPuts(static_cast<std::uint8_t>(from));
  return between_.emplace(key, vidPuts(to)).first->second;
}

const std::string& CursesCodes::scrollRegion(int top, int bottom) {
  for (const Region& r : regions_) {
    if (r.top == top && r.bottom == bottom) return r.text;
  }
  Region& r = regions_[nextRegion_];
  nextRegion_ = (nextRegion_ + 1) % regions_.size();
  r.top = top;
  r.bottom = bottom;
  r.text = withParameters(csr_, top, bottom);
  return r.text;
}

const std::string& CursesCodes::scrollLines(int by) {
  const int n = std::abs(by);
  if (by == 0 || n > kScreenRows) return none_;
  std::string& s = scrolls_[static_cast<std::size_t>(by + kScreenRows)];
  if (s.empty()) s = by > 0 ? counted(indn_, ind_, n) : counted(rin_, ri_, n);
  return s;
}

const std::string& CursesCodes::shiftChars(int count) {
  const int n = std::abs(count);
  if (count == 0 || n > kScreenCols) return none_;
  std::string& s = shifts_[static_cast<std::size_t>(count + kScreenCols)];
  if (s.empty()) s = count > 0 ? counted(dch_, dch1_, n) : counted(ich_, ich1_, n);
  return s;
}

const std::string& CursesCodes::cursorVisibility(int state) {
  return visibility_[static_cast<std::size_t>(std::clamp(state, 0, 2))];
}

const std::string& CursesCodes::cursorShape(CursorShape shape) {
  return shape == CursorShape::Block ? shapeBlock_ : shapeUnderline_;
}

}  // namespace platform
