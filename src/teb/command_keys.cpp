// The command key table: accepted keys, their commands and their rules.
#include "teb/command_keys.h"

#include <array>
#include <vector>

#include "platform/key.h"

namespace teb {

namespace {

namespace sc = platform::scan;
using D = Designer;
// Short names keep each table row to key, command and rule. U and S both take the undo copy, but
// only S keeps the form size with it, which a command that changes the row or column count needs.
constexpr KeyRule P = KeyRule::Plain, U = KeyRule::SavesUndo, S = KeyRule::SavesUndoAndSize,
                  O = KeyRule::OffersSave;

CommandKey alt(char letter) { return sc::altLetter(letter); }
// n runs from 1 to 10 and counts from the F1 code, so f(1) is kF1 itself and f(10) is kF1 + 9.
CommandKey f(int n) { return static_cast<CommandKey>(sc::kF1 + n - 1); }
CommandKey ctrlF(int n) { return static_cast<CommandKey>(sc::kCtrlF1 + n - 1); }

// The order of the rows matters, because commandExitKeys() lists the keys in the same order. Each
// key should appear once: with a duplicate, findCommand() would return the later row.
std::vector<CommandEntry> buildTable() {
  std::vector<CommandEntry> t = {
      {alt('A'), &D::addField, U},          {alt('B'), &D::drawBox, U},
      {alt('C'), &D::copyBlock, U},         {alt('D'), &D::deleteRowOrColumn, S},
      {alt('E'), &D::eraseBlock, U},        {alt('F'), &D::fillOut, O},
      {alt('G'), &D::doNothing, P},         {alt('H'), &D::drawHorizontalLine, U},
      {alt('I'), &D::insertRowOrColumn, S}, {alt('J'), &D::pickJoin, U},
      {alt('L'), &D::doNothing, P},         {alt('M'), &D::moveBlock, U},
      {alt('N'), &D::doNothing, P},         {alt('O'), &D::doNothing, P},
      {alt('P'), &D::preview, P},           {alt('Q'), &D::doNothing, P},
      {alt('R'), &D::doNothing, P},         {alt('S'), &D::shadeBlock, U},
      {alt('T'), &D::typeText, U},          {alt('U'), &D::undo, P},
      {alt('V'), &D::drawVerticalLine, U},  {alt('W'), &D::walkAbout, U},
      {alt('X'), &D::doNothing, P},         {alt('Y'), &D::doNothing, P},
      {alt('Z'), &D::putShadeMarker, U},
  };
  // Alt-1 ... Alt-0 and Alt-F1 ... Alt-F10: the font markers.
  for (int i = 0; i < 10; ++i) t.push_back({static_cast<CommandKey>(sc::kAlt1 + i), &D::putFontMarker, P});
  // i = 9 is Alt-F10. All ten keys share one command, which works out its marker from the key, so
  // these codes must stay within the ranges tested in cell_keys.cpp.
  for (int i = 0; i < 10; ++i) t.push_back({static_cast<CommandKey>(sc::kAltF1 + i), &D::putFontMarker, P});
  // Kept apart from the first list so that the font keys come between the two and Enter and Esc
  // stay last.
  const std::vector<CommandEntry> rest = {
      {sc::kHome, &D::lineStart, P},        {sc::kUp, &D::cursorUp, P},
      {sc::kPgUp, &D::pageUp, P},           {sc::kLeft, &D::cursorLeft, P},
      {sc::kRight, &D::cursorRight, P},     {sc::kEnd, &D::lineEnd, P},
      {sc::kDown, &D::cursorDown, P},       {sc::kPgDn, &D::pageDown, P},
      {sc::kIns, &D::insertBlank, P},       {sc::kDel, &D::deleteCharacter, P},
      {sc::kCtrlLeft, &D::cursorWordLeft, P}, {sc::kCtrlRight, &D::cursorWordRight, P},
      {f(1), &D::showHelp, P},              {f(2), &D::saveForm, P},
      {f(3), &D::newForm, O},               {f(4), &D::loadForm, O},
      {f(5), &D::printForm, P},             {f(6), &D::doNothing, P},
      {f(7), &D::showPrinterCodes, P},      {f(8), &D::runListProgram, O},
      {f(9), &D::nextLineStyle, P},         {f(10), &D::nextShade, P},
      {ctrlF(1), &D::addFormula, U},        {ctrlF(2), &D::editFormulas, U},
      {ctrlF(3), &D::doNothing, P},         {ctrlF(4), &D::doNothing, P},
      {ctrlF(5), &D::doNothing, P},         {ctrlF(6), &D::doNothing, P},
      {ctrlF(7), &D::doNothing, P},         {ctrlF(8), &D::doNothing, P},
      {ctrlF(9), &D::recalculate, U},       {ctrlF(10), &D::doNothing, P},
      {kEnterKey, &D::lineStart, P},        {kEscKey, &D::leave, O},
  };
  t.insert(t.end(), rest.begin(), rest.end());
  return t;
}

// Built on the first call and never changed afterwards. The span and the entry pointers handed out
// below point into this vector, so adding a row later could leave them dangling.
const std::vector<CommandEntry>& table() {
  static const std::vector<CommandEntry> t = buildTable();
  return t;
}

}  // namespace

std::span<const CommandEntry> commandTable() { return table(); }

const CommandEntry* findCommand(CommandKey key) {
  // One slot for each value of the 8-bit key, so the lookup needs no range check. Slots without a
  // row stay null, which is how an unaccepted key is reported.
  static const std::array<const CommandEntry*, 256> byKey = [] {
    std::array<const CommandEntry*, 256> a{};
    // The loop variable must be a reference: the address of a copy would be invalid after each
    // pass.
    for (const CommandEntry& e : table()) a[e.key] = &e;
    return a;
  }();
  return byKey[key];
}

const std::string& commandExitKeys() {
  static const std::string keys = [] {
    std::string s;
    for (const CommandEntry& e : table()) {
      // Enter and Esc are stored as 13 and 27, not as scan codes, so they have no place in a list
      // of extended keys. Keys bound to doNothing are included.
      if (e.key != kEnterKey && e.key != kEscKey) s += static_cast<char>(e.key);
    }
    return s;
  }();
  return keys;
}

}  // namespace teb
