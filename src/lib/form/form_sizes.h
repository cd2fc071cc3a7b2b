// The form sizes the designer's size menu offers. The page size in inches is only the menu's
// label; what counts is the number of lines and columns.
#pragma once

#include <optional>

namespace form {

struct FormSize {
  int lines = 60;
  int columns = 80;
  bool operator==(const FormSize&) const = default;
};

// Choice 1 (portrait 8.5 x 11), the size of a new form at start-up.
inline constexpr FormSize kDefaultFormSize{60, 80};
// Choice 6 asks for the lines and columns.
inline constexpr int kOwnSizeChoice = 6;

// The size of menu choice 1-5: portrait 8.5 x 11 (80 x 60), 8.5 x 14 (80 x 80), 15 x 11
// (132 x 60), landscape 11 x 8.5 (106 x 48), 14 x 8.5 (136 x 48); nothing for other choices.
constexpr std::optional<FormSize> offeredFormSize(int choice) {
  switch (choice) {
    case 1: return FormSize{60, 80};
    case 2: return FormSize{80, 80};
    case 3: return FormSize{60, 132};
    case 4: return FormSize{48, 106};
    case 5: return FormSize{48, 136};
    default: return std::nullopt;
  }
}

}  // namespace form
