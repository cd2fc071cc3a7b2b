// The merge markers of a form ("&NAME", "&CITY", ...) and how a name's fields are laid over
// them while the list program loads a form for that name.
//
// A marker is recognised in any mixture of capitals and small letters and wherever its text
// stands, also with letters right after it. Its value is laid over the line in place: it
// covers the marker wholly (blanks when the value is shorter or empty) and runs on over the
// cells after it up to the first line, block, shade or marker character (any code of 126 or
// above) or column 200, whichever comes first. Nothing else on the line moves or changes.
//
// The cells a value is laid over are marked as having come from the name (form::NameCells):
// they print as the letters they are in every mode, so a merged "ö" or "·" never becomes a
// font marker's printer code or a fill-in field, and a later value's room runs on over them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lib/form/form_grid.h"
#include "platform/clock.h"
#include "tav/list/list_file.h"
#include "tav/list/name_record.h"

namespace tav {

// The markers in the order a line is searched for them: the first kind that occurs is
// replaced first, wherever it stands, so markers of different kinds are not replaced left to
// right.
inline constexpr std::array<std::string_view, 10> kMergeMarkers = {
    "&DATE",   "&NAME",    "&TITLE",   "&COMPANY",    "&STREET",
    "&CITY",   "&MESSAGE", "&COMMENT", "&SALUTATION", "&PHONE",
};

// The value of each marker of kMergeMarkers, by the same index.
using MergeValues = std::array<std::string, kMergeMarkers.size()>;

// The phone for "&PHONE": element 9 right-aligned in the phone mask's input positions, laid
// into the mask, and every code of 224 or above (the unfilled positions) made a blank.
std::string mergePhone(const NameFields& NAMEFLD, const std::string& PHONEMASK);
// Codes from here on are left unfilled in a formatted phone (the mask's 250 among them).
inline constexpr unsigned char kFirstUnfilled = 224;
// The address line for "&CITY": empty without a city, else the city, ", " and the state when
// it holds anything but blanks, two blanks and the zip code's display form (FMTZIP).
std::string mergeCity(const NameFields& NAMEFLD, const std::string& MAILMASK);

// The values of every marker for the current name, with today's date from the clock
// ("March 7, 1989"). Taken once for each form loaded for the name.
MergeValues mergeValues(const NameFields& NAMEFLD, const ListSettings& list,
                        const platform::Clock& clock);

// Whether a line holds any of the markers (in any case), before it is merged.
bool holdsMergeMarker(const std::string& line);

// Merges one form line: while a marker is found, the first kind of kMergeMarkers that occurs
// is replaced at its first place; a value that begins with "@" is never printed and counts
// as blanks. A value may bring in a marker of its own (a message holding "&DATE" prints the
// date); a line stops being merged after kMaxMergePasses replacements, so values that bring
// their own markers back cannot keep the load from ending.
// A line shorter than 200 cells (the form file keeps no trailing blanks) is first padded with
// blanks to 200 when it holds "&"; only columns 1..200 are ever read or written.
//
// A value longer than its room (without its trailing blanks) is cut at the room's end; when
// cuts is given, each such cut is added to it.
struct MergeCut {
  std::string marker;  // "&COMPANY"
  int kept = 0;        // the room: characters written
  int length = 0;      // the value's length without trailing blanks
  bool operator==(const MergeCut&) const = default;
};
inline constexpr int kMaxMergePasses = form::kGridColumns;
void mergeLine(std::string& line, const MergeValues& values,
               std::vector<MergeCut>* cuts = nullptr);
// The same, marking in fromName the cells the values were laid over.
void mergeLine(std::string& line, form::NameCells& fromName, const MergeValues& values,
               std::vector<MergeCut>* cuts = nullptr);
// The same on a line of the form text, whose cells keep the marks.
void mergeLine(form::FormGrid& text, int line, const MergeValues& values,
               std::vector<MergeCut>* cuts = nullptr);

}  // namespace tav
