// Ctrl-F2: the formula table window. It lists twenty records at a time; the user scans with
// the cursor keys, copies (Alt-C) and deletes (Alt-D) records and edits one (Alt-E) field by
// field, each value checked before it is stored (lib/form/formula_fields.h).
#include <algorithm>
#include <string>

#include "lib/form/display_colours.h"
#include "lib/form/formula.h"
#include "lib/form/formula_fields.h"
#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "teb/designer.h"

namespace teb {

namespace {

namespace sc = platform::scan;

constexpr int kFirstRow = 5;
constexpr int kLastRow = 24;
constexpr int kShown = kLastRow - kFirstRow + 1;  // 20 records at a time
constexpr int kLeft = 2, kRight = 79;
constexpr int kKeyColumn = 17;
constexpr int kCountColumn = 68;
constexpr int kHintColumn = 3;
using platform::ctrl::kEnter, platform::ctrl::kEsc;
constexpr unsigned char kRule = 196;
constexpr double kRefusalTicks = 3;
constexpr int kRefusalHz = 50;

constexpr const char* kScanHint =
    "Up/Dn/PgUp/PgDn/Home/End = Scan  Alt-C=Copy Alt-D=Delete Alt-E=Edit Esc=Exit";
constexpr const char* kEditHint =
    "   Press <cr> to move from field to field.   Press Esc when you're done.    ";

// The record the keys act on and the first one the list shows (both 1.. when the table has
// records; the current one always among the twenty shown).
struct Scan {
  int current = 1;
  int first = 1;

  int row() const { return kFirstRow + current - first; }
};

// A number as the table's counter prints it: a blank before and after.
std::string printed(int n) { return " " + std::to_string(n) + " "; }

void showHeadings() {
  screen::WRITEAT(3, kLeft, form::kMessageAttr,
                  std::string(16, ' ') +
                      "\xDA\xC4\xC4\xC4\xC4\xC4\xC4 Formula   Itself \xC4\xC4\xC4\xC4\xC4\xC4\xBF  "
                      "\xDAStart / 1st\xBF  \xDA\xC4"
                      "End / 2nd\xC4\xBF");
  screen::WRITEAT(4, kLeft, form::kMessageAttr,
                  "  # Label       Funct Fmt Decimal Row Left Right  Row  Left Rht  Row  Left Rht");
}

void showList(const Designer& d, const Scan& s) {
  const int count = d.formulas.count();
  screen::FILLBOX(kFirstRow, kLeft, kLastRow, kRight, form::kPlainAttr, ' ');
  for (int k = s.first; k <= count && k < s.first + kShown; ++k) {
    screen::WRITEAT(kFirstRow + k - s.first, kLeft, d.colours.normal(),
                    form::formulaRow(k, d.formulas.record(k)));
  }
  screen::WRITEAT(25, kHintColumn, form::kMessageAttr, kScanHint);
  // The counter stands on the window's top line, which is put back under it first.
  screen::WRITEAT(2, kCountColumn, d.colours.normal(),
                  std::string(kRight - kCountColumn + 1, static_cast<char>(kRule)));
  screen::WRITEAT(2, kCountColumn, d.colours.normal(),
                  printed(count == 0 ? 0 : s.current) + "of" + printed(count) + "\xC4");
}

// Up, Down, PgUp, PgDn, Home and End over count records.
void scan(Scan& s, int count, unsigned char key) {
  const int lastFirst = std::max(1, count - kShown + 1);
  switch (key) {
    case sc::kUp:
      if (s.current > 1) --s.current;
      s.first = std::min(s.first, s.current);
      break;
    case sc::kDown:
      if (s.current < count) ++s.current;
      if (s.current >= s.first + kShown) ++s.first;
      break;
    case sc::kPgUp:
      if (s.current - kShown < 1) {
        s = Scan{};
      } else {
        s.current -= kShown;
        s.first = std::max(1, s.first - kShown);
      }
      break;
    case sc::kPgDn:
      if (s.current + kShown > count) {
        s.current = std::max(1, count);
        s.first = lastFirst;
      } else {
        s.current += kShown;
        s.first = std::min(s.first + kShown, lastFirst);
      }
      break;
    case sc::kHome:
      s = Scan{};
      break;
    case sc::kEnd:
      s.current = std::max(1, count);
      s.first = lastFirst;
      break;
    default:
      break;
  }
}

// Alt-E: the thirteen fields of record k, one after the other; Enter goes on (after the last
// back to the first), Esc ends after storing the field. An invalid value is refused with the
// low tone and the hint line, and the same field is edited again.
void editRecord(Designer& d, int k, int row) {
  form::Formula& f = d.formulas.record(k);
  screen::WRITEAT(25, kHintColumn, form::kMessageAttr, kEditHint);
  platform::Cursor& cursor = platform::machine().video().cursor();
  int field = form::kLabelField;
  for (;;) {
    const form::FormulaFieldLayout& layout = form::formulaFieldLayout(field);
    cursor.row = row;
    cursor.col = layout.column;
    const minput::FieldResult typed = minput::editField({.value = form::formulaFieldText(f, field),
                                                         .allowed = std::string(layout.allowed),
                                                         .length = layout.length,
                                                         .capitals = true,
                                                         .colour = form::kMessageAttr});
    if (!form::storeFormulaField(f, field, typed.value, d.doc.lines, d.doc.columns)) {
      screen::PAINTBOX(row, layout.column, row, layout.column + layout.length - 1,
                       d.colours.normal());
      platform::machine().tone(kRefusalHz, kRefusalTicks);
      screen::WRITEAT(25, kHintColumn, form::kMessageAttr,
                      form::formulaFieldHint(d.doc.lines, d.doc.columns));
      continue;
    }
    // The value as it was stored (a number rounded and right-aligned).
    screen::WRITEAT(row, layout.column, d.colours.normal(), form::formulaFieldText(f, field));
    if (typed.escaped()) return;
    if (typed.entered()) field = field == form::kFormulaFieldCount ? form::kLabelField : field + 1;
  }
}

}  // namespace

void Designer::editFormulas() {
  screen::FRAMEWIN(kLeft, 3, kRight, kLastRow, "", 1, 0, 15, colours.background, 0);
  if (formulas.count() == 0) {
    screen::WRITEAT(13, 20, colours.normal(), "No formulas to edit.     Press a key . . .");
    platform::machine().getKey();
    return;
  }
  showHeadings();
  Scan s;
  const std::string keys{
      static_cast<char>(sc::altLetter('D')), static_cast<char>(sc::altLetter('C')),
      static_cast<char>(sc::altLetter('E')), static_cast<char>(sc::kHome),
      static_cast<char>(sc::kEnd),           static_cast<char>(sc::kUp),
      static_cast<char>(sc::kDown),          static_cast<char>(sc::kPgUp),
      static_cast<char>(sc::kPgDn)};
  platform::Cursor& cursor = platform::machine().video().cursor();
  for (;;) {
    showList(*this, s);
    cursor.row = s.row();
    cursor.col = kKeyColumn;
    cursor.visible = true;
    const std::uint8_t pressed = minput::askKey("", "", keys, colours.reverse()).exitKey;
    if (pressed == 0) continue;
    const int count = formulas.count();
    if (pressed == kEsc) return;
    if (pressed == sc::altLetter('C')) {
      if (!formulas.duplicate(s.current)) platform::machine().beep();
    } else if (pressed == sc::altLetter('D')) {
      formulas.remove(s.current);
      s.current = std::max(1, std::min(s.current, formulas.count()));
      s.first = std::min(s.first, s.current);
    } else if (pressed == sc::altLetter('E')) {
      if (count > 0) editRecord(*this, s.current, s.row());
    } else if (pressed != kEnter) {
      scan(s, count, pressed);
    }
  }
}

}  // namespace teb
