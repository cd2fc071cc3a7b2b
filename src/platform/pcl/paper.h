// The paper the emulated printer prints on: Letter (the LaserJet's own default) or A4, chosen
// by ZOR_PAPER, else by the system's paper setting (/etc/papersize, then the LC_PAPER locale),
// else Letter. Sizes are in dots of 1/300 inch, portrait.
#pragma once

#include <string>
#include <string_view>

namespace pcl {

struct Paper {
  const char* name = "letter";
  int width = 2550;
  int height = 3300;
  // The logical page starts this far in from the sheet's left edge (PCL's unprintable
  // margin): 1/4 inch on Letter portrait, so column 1 is at 0.25 inch.
  int portraitOffset = 75;
  int landscapeOffset = 60;
  bool operator==(const Paper& o) const { return std::string_view(name) == o.name; }
};

inline constexpr Paper kLetter{"letter", 2550, 3300, 75, 60};
inline constexpr Paper kA4{"a4", 2480, 3508, 71, 59};
inline constexpr Paper kLegal{"legal", 2550, 4200, 75, 60};

// A paper name ("a4", "letter", "legal", any case, blanks around ignored); nullptr for
// another.
const Paper* paperNamed(std::string_view name);

// The choice among the three sources: the ZOR_PAPER value, the contents of /etc/papersize
// (its first line that is not a comment), and the paper height in millimetres that the
// LC_PAPER locale gives (0 when unknown). The first that names a known paper wins.
Paper choosePaper(std::string_view setting, std::string_view papersizeFile, int localeHeightMm);

// The same, read from this system.
Paper systemPaper();

}  // namespace pcl
