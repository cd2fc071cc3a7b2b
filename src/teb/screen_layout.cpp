// The designer's fixed screen lines: the title line (row 1) and the two status lines (rows 24
// and 25) under the form view.
#include "lib/screen/screen.h"
#include "teb/designer.h"

namespace teb {

namespace {

// The notice of origin at the right end of the title line: 30 characters ending in "│".
constexpr const char* kTitle = "\xB3Zor Form Design  (TEB    V 2.0)";
constexpr const char* kOrigin = "  Zor Software, Linux edition\xB3";
constexpr const char* kKeyLine =
    "\xB3" "F1=Help  F2=Save  F3=New Form  F4=Load  F5=Print  F7=Fonts  Alt-U=UnDo  [Q]uit ";

std::string fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

void Designer::showTitleLine() {
  screen::WRITEAT(1, 1, colours.reverse(), std::string(kTitle) + std::string(18, ' ') + kOrigin);
}

void Designer::showStatusLines() {
  screen::WRITEAT(24, 1, colours.reverse(), kKeyLine);
  const std::string styleAndShade = "\xB3" "F8=Run TAV  F9=Line (" +
                                    std::string(1, static_cast<char>(lineStyle.role(form::kTopLeft))) +
                                    ")  F10=Shade (" + std::string(1, static_cast<char>(shade)) +
                                    ")   ";
  screen::WRITEAT(25, 1, colours.reverse(), styleAndShade);
  const std::string where = "Row:" + std::to_string(view.line) + "\xB3" + std::to_string(doc.lines) +
                            " Col:" + std::to_string(view.column) + "\xB3" +
                            std::to_string(doc.columns);
  screen::WRITEAT(25, 42, colours.reverse(), fitted(where, 24));
  screen::WRITEAT(25, 66, doc.filledOut ? form::kPlainAttr : colours.reverse(),
                  fitted("Form: " + doc.name, 15));
}

}  // namespace teb
