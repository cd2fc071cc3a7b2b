// The emulated LaserJet: it reads a print job's bytes (pcl_parser.h) and builds its pages
// (page.h), handing each to a sink as the printer would eject it. What it knows:
//
//   ESC E               reset: the page so far ejected, every setting back to its default
//   ESC & l # O         orientation (0 portrait, 1 landscape; 2 and 3 as 0 and 1)
//   ESC & l # P/E/F     page length, top margin, text length, in lines
//   ESC & l # D/C       lines per inch, line spacing in 1/48 inch
//   ESC & l # L         perforation skip on or off;  ESC & l # A  paper size (2, 3, 26)
//   ESC & a # L/M, ESC 9  left and right margin in columns, and both cleared
//   ESC & a # C/R/H/V   the cursor in columns, rows, and decipoints (signed: relative)
//   ESC * p # X/Y       the cursor in dots (signed: relative)
//   ESC & f # S         push (0) and pop (1) the cursor position, at most 20 deep
//   ESC * c # A/B/H/V   rectangle width and height in dots or decipoints
//   ESC * c # G, # P    pattern id, and fill: 0 solid, 1 erase, 2 shading, 3 cross-hatch
//   ESC ( #U / #N       symbol set (PC-8 10U, Roman-8 8U, Latin-1 0N, ASCII 0U)
//   ESC ( s # P/H/V/S/B/T  spacing, pitch, height, style, stroke weight, typeface
//   ESC & k # H/S/G     horizontal spacing, pitch mode, line termination;  ESC =  half line
//   CR LF FF BS HT, and text.
// Every other escape is read and skipped by the grammar. The defaults are a LaserJet's:
// Courier 10 pitch, 6 lines per inch, top margin 1/2 inch and a text length of the page less
// an inch (60 lines on Letter), so a plain text job prints as the printer prints it.
//
// Where this printer departs from a real one, on purpose:
//   - text beyond the right margin is kept, not dropped, and the cursor may go past the sheet
//     (up to kMaxExtent): a form too big for the paper is then scaled down as a whole by the
//     renderer instead of being cut;
//   - a text length set with ESC & l # F survives a later top margin while it still fits the
//     page (a real printer resets it): the programs set a tall form's page and text length
//     before its top margin and mean them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/pcl/page.h"
#include "platform/pcl/paper.h"
#include "platform/pcl/pcl_parser.h"
#include "platform/pcl/symbol_sets.h"

namespace pcl {

inline constexpr double kDotsPerInch = 300;
inline constexpr std::size_t kStackDepth = 20;

class Interpreter final : private ParserHandler {
 public:
  Interpreter(Paper paper, PageSink& sink);

  void feed(std::string_view bytes);
  // The end of the job: an open escape is dropped and a page with anything on it ejected.
  void finish();

  int pagesEjected() const { return pages_; }

  // Where the next character prints, in dots from the sheet's corner (for the tests).
  double cursorX() const { return offset() + x_; }
  double cursorY() const { return y_; }
  std::size_t stackDepth() const { return stack_.size(); }

 private:
  void byte(std::uint8_t b) override;
  void twoCharacter(char c) override;
  void command(const Command& c) override;
  void transparent(std::uint8_t b) override;

  void reset();
  void newGeometry();  // after orientation, page size or length: margins and cursor anew
  void eject(bool evenBlank);
  void home();
  double firstBaseline() const;
  void lineFeed();
  void print(std::uint8_t b);
  void fillRect(double pattern);
  void setPitch(double pitch);
  void fontCommand(const Command& c);
  void pageCommand(const Command& c);
  void cursorCommand(const Command& c);
  std::uint8_t fontIndex();

  double sheetWidth() const { return landscape_ ? paper_.height : paper_.width; }
  double sheetHeight() const { return landscape_ ? paper_.width : paper_.height; }
  double offset() const { return landscape_ ? paper_.landscapeOffset : paper_.portraitOffset; }
  double logicalWidth() const { return sheetWidth() - 2 * offset(); }
  void setX(double x);
  void setY(double y);

  Parser parser_;
  PageSink& sink_;
  Paper jobPaper_;
  Paper paper_;
  Page page_;
  int pages_ = 0;

  bool landscape_ = false;
  double pageLength_ = 0, top_ = 0, textLength_ = 0;
  bool textLengthSet_ = false;
  bool perforationSkip_ = true;
  double left_ = 0, right_ = 0;
  double vmi_ = 50, hmi_ = 30;
  double pitch_ = 10;
  int style_ = 0, weight_ = 0;
  int lineTermination_ = 0;
  SymbolSet symbols_ = kDefaultSymbolSet;
  double x_ = 0, y_ = 0;  // x from the logical page's left edge, y from the sheet's top
  std::vector<std::pair<double, double>> stack_;
  double rectWidth_ = 0, rectHeight_ = 0;
  double pattern_ = 0;
  FontSpec fontSpec_;
  int fontIndex_ = -1;  // fontSpec_'s index in page_.fonts, -1 until used on this page
};

}  // namespace pcl
