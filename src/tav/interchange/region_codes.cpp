// The states, the district and the territories of the USA, and Canada's provinces and
// territories, by name.
#include "tav/interchange/region_codes.h"

#include <array>
#include <utility>

#include "tav/interchange/source_name.h"

namespace interchange {

namespace {

// Names as normalName gives them (letters in lower case, blanks out).
constexpr std::array<std::pair<std::string_view, std::string_view>, 69> kRegions = {{
    {"alabama", "AL"}, {"alaska", "AK"}, {"arizona", "AZ"}, {"arkansas", "AR"},
    {"california", "CA"}, {"colorado", "CO"}, {"connecticut", "CT"}, {"delaware", "DE"},
    {"districtofcolumbia", "DC"}, {"florida", "FL"}, {"georgia", "GA"}, {"hawaii", "HI"},
    {"idaho", "ID"}, {"illinois", "IL"}, {"indiana", "IN"}, {"iowa", "IA"}, {"kansas", "KS"},
    {"kentucky", "KY"}, {"louisiana", "LA"}, {"maine", "ME"}, {"maryland", "MD"},
    {"massachusetts", "MA"}, {"michigan", "MI"}, {"minnesota", "MN"}, {"mississippi", "MS"},
    {"missouri", "MO"}, {"montana", "MT"}, {"nebraska", "NE"}, {"nevada", "NV"},
    {"newhampshire", "NH"}, {"newjersey", "NJ"}, {"newmexico", "NM"}, {"newyork", "NY"},
    {"northcarolina", "NC"}, {"northdakota", "ND"}, {"ohio", "OH"}, {"oklahoma", "OK"},
    {"oregon", "OR"}, {"pennsylvania", "PA"}, {"rhodeisland", "RI"}, {"southcarolina", "SC"},
    {"southdakota", "SD"}, {"tennessee", "TN"}, {"texas", "TX"}, {"utah", "UT"},
    {"vermont", "VT"}, {"virginia", "VA"}, {"washington", "WA"}, {"westvirginia", "WV"},
    {"wisconsin", "WI"}, {"wyoming", "WY"}, {"puertorico", "PR"}, {"guam", "GU"},
    {"alberta", "AB"}, {"britishcolumbia", "BC"}, {"manitoba", "MB"}, {"newbrunswick", "NB"},
    {"newfoundlandandlabrador", "NL"}, {"newfoundland", "NL"}, {"novascotia", "NS"},
    {"ontario", "ON"}, {"princeedwardisland", "PE"}, {"quebec", "QC"}, {"qu\xC3\xA9" "bec", "QC"},
    {"saskatchewan", "SK"}, {"northwestterritories", "NT"}, {"nunavut", "NU"}, {"yukon", "YT"},
    {"americansamoa", "AS"},
}};

}  // namespace

// Gives the two-letter code for a full name, or an empty string when the name is not in the table.
// A code is not itself a key: "NY" finds nothing, so a caller has to treat an empty result as "not
// a known full name" and not as "no region".
std::string regionCode(std::string_view name) {
  const std::string n = normalName(name);
  // The keys are all different, so the order of the table does not matter. Several keys may share
  // a code, as "newfoundland" and "newfoundlandandlabrador" both give "NL".
  for (const auto& [full, code] : kRegions) {
    // The whole name has to match: "West Virginia" is compared as "westvirginia" and is not taken
    // for "virginia".
    if (n == full) return std::string(code);
  }
  // An empty name ends here too, since the table has no empty key.
  return {};
}

}  // namespace interchange
