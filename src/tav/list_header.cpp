// The header record in memory, field by field as PUTHDR writes it.
#include "tav/list_header.h"

#include <algorithm>

namespace tav {

namespace {

// Gives a new list its starting settings and lays settings over a header record in memory, without
// opening a file. The record passed in must already be filled, since bytes outside the written
// fields, and the colours when keepColours is set, stay as they are. The offsets must agree with
// those settingsFromHeader reads.
constexpr int kFormatNumber = 2;

// The resize cuts as well as pads, so a long text cannot spill into the next field.
void put(NameRecord& r, int offset, int width, const std::string& text) {
  std::string padded = text;
  padded.resize(static_cast<std::size_t>(width), ' ');
  std::copy(padded.begin(), padded.end(), r.begin() + offset);
}

std::string numberText(int n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

}  // namespace

ListSettings newListSettings(const std::string& listName) {
  ListSettings list;
  list.LISTNAME = listName;
  list.PHONEMASK = defaultPhoneMask();
  list.MAILMASK = defaultMailMask();
  list.modemInit = "ATE0 S7=60 S11=55 V1 X1 S0=255";
  list.dialPrefix = "ATDT";
  list.hangUp = "ATH0";
  list.reserved1 = " ";
  list.reserved2 = " ";
  list.NAMECOUNT = 0;
  return list;
}

void putHeaderSettings(NameRecord& h, const ListSettings& list, bool keepColours) {
  put(h, 0, 8, "CT\\" + numberText(kFormatNumber) + '\x1a');
  put(h, 8, 1, list.reserved1);
  put(h, 9, 1, list.reserved2);
  put(h, 10, 8, numberText(list.NAMECOUNT));
  if (!keepColours) {
    put(h, 18, 2, std::to_string(list.foreground));
    put(h, 20, 2, std::to_string(list.background));
    put(h, 22, 2, std::to_string(list.highlight));
  }
  put(h, 24, 15, list.PHONEMASK);
  put(h, 39, 11, list.MAILMASK);
  put(h, 70, 40, list.modemInit);
  put(h, 110, 40, list.dialPrefix);
  put(h, 150, 20, list.hangUp);
}

}  // namespace tav
