// The merge of a name into a form line: the markers' values and laying them over the line.
#include "tav/mrgeform/merge_fields.h"

#include "platform/text/ascii_case.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "lib/form/auto_fields.h"
#include "lib/minput/minput.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

constexpr std::size_t kLineCells = form::kGridColumns;
// The first code that ends a value's room: "~" and every line, block, shade and marker.
constexpr unsigned char kRoomEnd = 126;

std::size_t trimmedLength(const std::string& s) {
  const std::size_t last = s.find_last_not_of(' ');
  return last == std::string::npos ? 0 : last + 1;
}

// Where the first kind of kMergeMarkers that occurs in the line's first 200 cells (in any
// case) first stands: its kind and place, or false when none does. Every marker begins with
// "&", so only the places of "&" are compared, and the line is never copied.
bool firstMarker(const std::string& line, std::size_t& kind, std::size_t& at) {
  const std::string_view cells = std::string_view(line).substr(0, kLineCells);
  std::array<std::size_t, kLineCells> places;
  std::size_t count = 0;
  for (std::size_t p = cells.find('&'); p != std::string_view::npos; p = cells.find('&', p + 1)) {
    places[count++] = p;
  }
  for (kind = 0; kind < kMergeMarkers.size(); ++kind) {
    const std::string_view marker = kMergeMarkers[kind];
    for (std::size_t i = 0; i < count; ++i) {
      if (platform::equalsIgnoringCase(cells.substr(places[i], marker.size()), marker)) {
        at = places[i];
        return true;
      }
    }
  }
  return false;
}

// The cells from at onwards, up to column 200, before the first of the form's own codes of
// 126 or above: a letter an earlier value laid there is text, whatever its code.
std::size_t roomAt(const std::string& line, const form::NameCells& fromName, std::size_t at) {
  std::size_t room = 0;
  while (at + room < kLineCells && (static_cast<unsigned char>(line[at + room]) < kRoomEnd ||
                                    fromName[at + room])) {
    ++room;
  }
  return room;
}

// Lays one marker's value over the line at its place (at, marker length); a value longer
// than its room is noted in cuts.
void layValue(std::string& line, form::NameCells& fromName, std::size_t at,
              std::size_t markerLength, std::string value, std::string_view marker,
              std::vector<MergeCut>* cuts) {
  if (!value.empty() && value.front() == '@') value.assign(markerLength, ' ');
  const std::size_t wanted = trimmedLength(value);
  const std::size_t room = roomAt(line, fromName, at);
  if (cuts != nullptr && wanted > room) {
    cuts->push_back(MergeCut{std::string(marker), static_cast<int>(room),
                             static_cast<int>(wanted)});
  }
  std::size_t n = std::min(wanted, room);
  if (n < markerLength) {
    value.resize(markerLength, ' ');
    n = markerLength;
  }
  line.replace(at, n, value, 0, n);
  for (std::size_t c = at; c < at + n; ++c) fromName.set(c);
}

}  // namespace

std::string mergePhone(const NameFields& NAMEFLD, const std::string& PHONEMASK) {
  std::string phone;
  FMTPHONE(phone, NAMEFLD[9], PHONEMASK);
  std::string mask = PHONEMASK;
  minput::MASKFMT(phone, mask);
  for (char& c : phone) {
    if (static_cast<unsigned char>(c) >= kFirstUnfilled) c = ' ';
  }
  return phone;
}

std::string mergeCity(const NameFields& NAMEFLD, const std::string& MAILMASK) {
  const std::string& city = NAMEFLD[6];
  if (city.empty()) return "";
  std::string text = city;
  const std::string& state = NAMEFLD[7];
  if (state.find_first_not_of(' ') != std::string::npos) text += ", " + state;
  std::string zip;
  FMTZIP(NAMEFLD, MAILMASK, zip);
  return text + "  " + zip;
}

MergeValues mergeValues(const NameFields& NAMEFLD, const ListSettings& list,
                        const platform::Clock& clock) {
  return {
      form::dateText(clock),
      NAMEFLD[1] + " " + NAMEFLD[2],
      NAMEFLD[3],
      NAMEFLD[4],
      NAMEFLD[5],
      mergeCity(NAMEFLD, list.MAILMASK),
      NAMEFLD[11],
      NAMEFLD[12],
      NAMEFLD[13],
      mergePhone(NAMEFLD, list.PHONEMASK),
  };
}

bool holdsMergeMarker(const std::string& line) {
  std::size_t kind = 0, at = 0;
  return firstMarker(line, kind, at);
}

void mergeLine(std::string& line, const MergeValues& values, std::vector<MergeCut>* cuts) {
  form::NameCells fromName;
  mergeLine(line, fromName, values, cuts);
}

void mergeLine(std::string& line, form::NameCells& fromName, const MergeValues& values,
               std::vector<MergeCut>* cuts) {
  if (std::string_view(line).substr(0, kLineCells).find('&') == std::string_view::npos) return;
  if (line.size() < kLineCells) line.resize(kLineCells, ' ');
  for (int pass = 0; pass < kMaxMergePasses; ++pass) {
    std::size_t kind = 0, at = 0;
    if (!firstMarker(line, kind, at)) return;
    layValue(line, fromName, at, kMergeMarkers[kind].size(), values[kind], kMergeMarkers[kind],
             cuts);
  }
}

void mergeLine(form::FormGrid& text, int line, const MergeValues& values,
               std::vector<MergeCut>* cuts) {
  std::string row = text.row(line);
  form::NameCells fromName = text.nameCells(line);
  mergeLine(row, fromName, values, cuts);
  text.assignRow(line, row);
  text.markFromName(line, fromName);
}

}  // namespace tav
