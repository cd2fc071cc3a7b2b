// The name screen that adding, editing and viewing a name share: where each of the thirteen
// fields sits, how many characters it takes and shows, and the whole-screen copy kept under
// a question box or a print run. SHOWNAME itself is a ListProgram member (name_screen.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/video.h"
#include "tav/list/list_colours.h"
#include "tav/list/name_record.h"

namespace tav {

struct NameFieldPlace {
  int row;
  int col;
  int length;  // what the input takes (0: the mask decides)
  int shown;   // what SHOWNAME writes
};

// By NAMEFLD element, 1..13.
inline constexpr std::array<NameFieldPlace, kNameFieldCount + 1> kNameFieldPlaces = {{
    {0, 0, 0, 0},
    {9, 30, 20, 20},   // first name and initial
    {9, 56, 22, 22},   // last name
    {11, 30, 42, 42},  // title
    {13, 30, 42, 42},  // company
    {15, 30, 42, 42},  // street
    {17, 30, 40, 40},  // city
    {17, 77, 2, 2},    // state
    {19, 30, 0, 11},   // zip code, through MAILMASK
    {19, 48, 0, 15},   // phone, through PHONEMASK
    {19, 71, 8, 8},    // key
    {21, 30, 42, 42},  // message
    {23, 30, 30, 30},  // comment
    {23, 61, 19, 19},  // salutation
}};

// The count line at the top of the name screen ("┤7 Existing Names" at row 2, column 58), as
// SHOWNAME writes it; the editor writes it again after a save has added a name.
void showNameCount(int count, const ListColours& colours);

// SAYAT with values, for the fixed places of the name screen.
void sayAt(int row, int col, int attr, const std::string& text);

// MSGBOX asked again until the answer is one of the allowed keys (Esc and F10 ask again).
std::string askUntilAnswered(const ListColours& colours, const std::string& allowed,
                             const std::string& first, const std::string& second,
                             const std::string& third = "");

// The whole screen (rows 1-25), saved when made and put back by restore().
class SavedScreen {
 public:
  SavedScreen();
  void restore() const;

 private:
  std::array<std::int16_t, platform::kScreenRows * platform::kScreenCols> cells_{};
};

}  // namespace tav
