// A model terminal for the tests of what the backend sends: what an xterm shows after the
// bytes it was sent.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "platform/video.h"

namespace platform {

// A small VT terminal (25 x 80 characters unless told): what an xterm shows after the bytes it was sent,
// each cell's character and background colour (-1 the terminal's own); blanks that come in
// take the current background, as on xterm. It knows the sequences curses sends for
// xterm-256color; any other is a failure, so a new one is noticed rather than shown wrongly.
class VtScreen {
 public:
  // eagerWrap: writing the last column of the last row scrolls at once, as on a terminal
  // with automatic margins and no delayed wrap.
  explicit VtScreen(int rows = 25, int cols = 80, bool eagerWrap = false)
      : rows_(rows), cols_(cols), eagerWrap_(eagerWrap),
        cells_(static_cast<std::size_t>(rows * cols)), bgs_(static_cast<std::size_t>(rows * cols)) {
    bottom_ = rows_ - 1;
    blankRows(0, rows_ - 1);
  }

  void feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = escape(bytes, i + 1);
      } else if (b < 0x20) {
        control(b);
        ++i;
      } else {
        char32_t cp = b;
        int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (more > 0) cp = b & (0x3F >> more);
        ++i;
        for (; more > 0 && i < bytes.size(); --more, ++i) {
          cp = (cp << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
        }
        print(cp);
      }
    }
  }
  char32_t at(int r, int c) const { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }
  int background(int r, int c) const { return bgs_[static_cast<std::size_t>(r * cols_ + c)]; }
  int row() const { return row_; }
  int col() const { return std::min(col_, cols_ - 1); }

 private:
    struct Ref {  // a cell: its character and its background, set and copied together
    VtScreen& s;
    std::size_t i;
    Ref& operator=(char32_t ch) {
      s.cells_[i] = ch;
      s.bgs_[i] = s.bg_;
      return *this;
    }
    Ref& operator=(const Ref& o) {
      s.cells_[i] = o.s.cells_[o.i];
      s.bgs_[i] = o.s.bgs_[o.i];
      return *this;
    }
  };
  Ref cell(int r, int c) { return Ref{*this, static_cast<std::size_t>(r * cols_ + c)}; }
  void blankRows(int from, int to) {
    for (int r = from; r <= to; ++r)
      for (int c = 0; c < cols_; ++c) cell(r, c) = U' ';
  }
  void rendition(const std::vector<int>& p) {
    for (std::size_t k = 0; k < p.size(); ++k) {
      const int v = p[k];
      if (v <= 0 || v == 49) bg_ = -1;
      else if (v >= 40 && v <= 47) bg_ = v - 40;
      else if (v >= 100 && v <= 107) bg_ = v - 100 + 8;
      else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        if (v == 48) bg_ = p[k + 2];
        k += 2;
      }
    }
  }
  // Rows top..bottom move up by n (down when negative), blanks coming in.
  void scroll(int top, int bottom, int n) {
    for (int k = 0; k < std::abs(n); ++k) {
      if (n > 0) {
        for (int r = top; r < bottom; ++r)
          for (int c = 0; c < cols_; ++c) cell(r, c) = cell(r + 1, c);
        blankRows(bottom, bottom);
      } else {
        for (int r = bottom; r > top; --r)
          for (int c = 0; c < cols_; ++c) cell(r, c) = cell(r - 1, c);
        blankRows(top, top);
      }
    }
  }
  void lineFeed() {
    if (row_ == bottom_) {
      scroll(top_, bottom_, 1);
    } else if (row_ < rows_ - 1) {
      ++row_;
    }
  }
  void print(char32_t cp) {
    if (col_ >= cols_) {  // the pending wrap of the last column
      col_ = 0;
      lineFeed();
    }
    cell(row_, col_) = cp;
    last_ = cp;
    ++col_;
    if (eagerWrap_ && col_ >= cols_) {
      col_ = 0;
      lineFeed();
    }
  }
  void control(unsigned char b) {
    switch (b) {
      case '\r': col_ = 0; break;
      case '\n': lineFeed(); break;
      case '\b': col_ = std::max(0, std::min(col_, cols_ - 1) - 1); break;
      case '\t': col_ = std::min(cols_ - 1, (col_ / 8 + 1) * 8); break;
      case 0x07: case 0x0E: case 0x0F: break;
      default: ADD_FAILURE() << "control byte " << int(b);
    }
  }
  std::size_t escape(const std::string& s, std::size_t i) {
    if (i >= s.size()) return i;
    const char c = s[i];
    if (c == '[') return csi(s, i + 1);
    if (c == '(' || c == ')') return i + 2;
    if (c == '7') { savedRow_ = row_; savedCol_ = col_; }
    else if (c == '8') { row_ = savedRow_; col_ = savedCol_; }
    else if (c == 'M') { if (row_ == top_) scroll(top_, bottom_, -1); else if (row_ > 0) --row_; }
    else if (c == 'D') lineFeed();
    else if (c != '=' && c != '>') ADD_FAILURE() << "ESC " << c;
    return i + 1;
  }
  std::size_t csi(const std::string& s, std::size_t i) {
    std::vector<int> p;
    bool priv = false;
    int v = -1;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (c == '?' || c == '>') { priv = true; continue; }
      if (c >= '0' && c <= '9') { v = (v < 0 ? 0 : v * 10) + (c - '0'); continue; }
      if (c == ';') { p.push_back(v); v = -1; continue; }
      p.push_back(v);
      if (c == ' ') { ++i; return i + 1; }  // the cursor shape: shows nothing
      if (!priv) command(c, p);
      return i + 1;
    }
    return i;
  }
  void command(char f, const std::vector<int>& p) {
    const auto n = [&](std::size_t k, int d) { return k < p.size() && p[k] > 0 ? p[k] : d; };
    const int cl = std::min(col_, cols_ - 1);
    switch (f) {
      case 'H': case 'f': row_ = n(0, 1) - 1; col_ = n(1, 1) - 1; break;
      case 'd': row_ = n(0, 1) - 1; break;
      case 'G': case '`': col_ = n(0, 1) - 1; break;
      case 'A': row_ = std::max(0, row_ - n(0, 1)); break;
      case 'B': row_ = std::min(rows_ - 1, row_ + n(0, 1)); break;
      case 'C': col_ = std::min(cols_ - 1, cl + n(0, 1)); break;
      case 'D': col_ = std::max(0, cl - n(0, 1)); break;
      case 'K': {
        const int mode = p.empty() || p[0] < 0 ? 0 : p[0];
        const int from = mode == 0 ? cl : 0, to = mode == 1 ? cl : cols_ - 1;
        for (int c = from; c <= to; ++c) cell(row_, c) = U' ';
        break;
      }
      case 'J': {
        const int mode = p.empty() || p[0] < 0 ? 0 : p[0];
        if (mode == 2) blankRows(0, rows_ - 1);
        else if (mode == 0) { command('K', {0}); blankRows(row_ + 1, rows_ - 1); }
        else { blankRows(0, row_ - 1); command('K', {1}); }
        break;
      }
      case 'r': top_ = n(0, 1) - 1; bottom_ = n(1, rows_) - 1; row_ = 0; col_ = 0; break;
      case 'S': scroll(top_, bottom_, n(0, 1)); break;
      case 'T': scroll(top_, bottom_, -n(0, 1)); break;
      case 'L': if (row_ >= top_ && row_ <= bottom_) scroll(row_, bottom_, -n(0, 1)); break;
      case 'M': if (row_ >= top_ && row_ <= bottom_) scroll(row_, bottom_, n(0, 1)); break;
      case 'P': {
        const int k = std::min(n(0, 1), cols_ - cl);
        for (int c = cl; c < cols_; ++c) {
          if (c + k < cols_) cell(row_, c) = cell(row_, c + k);
          else cell(row_, c) = U' ';
        }
        break;
      }
      case '@': {
        const int k = std::min(n(0, 1), cols_ - cl);
        for (int c = cols_ - 1; c >= cl; --c) {
          if (c - k >= cl) cell(row_, c) = cell(row_, c - k);
          else cell(row_, c) = U' ';
        }
        break;
      }
      case 'X':
        for (int c = cl; c < std::min(cols_, cl + n(0, 1)); ++c) cell(row_, c) = U' ';
        break;
      case 'b': for (int k = 0; k < n(0, 1); ++k) print(last_); break;
      case 'm': rendition(p); break;
      case 'h': case 'l': break;
      default: ADD_FAILURE() << "CSI final " << f;
    }
  }
  int rows_, cols_;
  bool eagerWrap_;
  std::vector<char32_t> cells_;
  std::vector<int> bgs_;
  int bg_ = -1;
  int row_ = 0, col_ = 0, top_ = 0, bottom_ = 0, savedRow_ = 0, savedCol_ = 0;
  char32_t last_ = U' ';
};

// The cells of the video that the terminal does not show as they are: "" when it shows all.
// A background is right when every cell of an attribute shows the one the first showed.
inline std::string mismatches(const VtScreen& vt, const Video& v) {
  std::string out;
  std::array<int, 256> backgroundOf;
  backgroundOf.fill(-2);
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      const Cell cell = v.at(r, c);
      int& bg = backgroundOf[cell.attr];
      if (bg == -2) bg = vt.background(r - 1, c - 1);
      if ((vt.at(r - 1, c - 1) != cp437ToUnicode(cell.ch) || vt.background(r - 1, c - 1) != bg) &&
          out.size() < 200) {
        out += "(" + std::to_string(r) + "," + std::to_string(c) + ") ";
      }
    }
  }
  return out;
}

}  // namespace platform
