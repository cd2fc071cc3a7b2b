// The name record NAMEREC of a list's data file (records 7 and up; the file, and reading and
// writing a name in it, are in list_file.h) and the current name NAMEFLD: the fields of a
// record and the record of the fields, the index key of a field, and the display form of the
// zip code (FMTZIP).
//
// NAMEREC, 400 bytes, every field text, left-aligned and blank-padded:
//
//   OFFSET  SIZE  FIELD                                   NAMEFLD  INDEX KEY
//   0       20    first name and middle initial           1
//   20      22    last name                               2        index 1
//   42      42    title                                   3
//   84      42    company                                 4        index 2
//   126     42    street                                  5
//   168     40    city                                    6
//   208     2     state                                   7
//   210     13    zip (mail) code, input positions only   8        index 3
//   223     13    phone, input positions only             9
//   236     8     key (the user's short code)             10       index 4
//   244     42    message (printed on forms)              11
//   286     30    comment                                 12
//   316     19    salutation                              13
//   335     65    not used (written as blanks)
//
// A deleted name keeps its record: every field blank but the key, which holds "Deleted".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

constexpr int kNameRecordSize = 400;
using NameRecord = std::array<std::uint8_t, kNameRecordSize>;

// NAMEFLD: elements 1..13 hold the fields (in the order above), the others are unused.
using NameFields = std::array<std::string, 26>;
constexpr int kNameFieldCount = 13;

struct FieldSpan {
  int offset;
  int width;
};
// The place of NAMEFLD element i (1..13) in the record.
constexpr std::array<FieldSpan, kNameFieldCount + 1> kNameFieldSpans = {{
    {0, 0},     {0, 20},   {20, 22},  {42, 42},  {84, 42},  {126, 42}, {168, 40},
    {208, 2},   {210, 13}, {223, 13}, {236, 8},  {244, 42}, {286, 30}, {316, 19},
}};
// The NAMEFLD element each index (1..4) is keyed on.
constexpr std::array<int, 5> kIndexKeyField = {0, 2, 4, 8, 10};
constexpr int kZipField = 8;
constexpr int kPhoneField = 9;
constexpr int kKeyField = 10;
constexpr std::string_view kDeletedKey = "Deleted";

void clearName(NameFields& NAMEFLD);

// READNAME's reading of the fields: each without trailing blanks, then every character 0
// removed (a field never written reads as empty).
void namesFromRecord(const NameRecord& record, NameFields& NAMEFLD);
// The record for saving: each field padded with blanks and cut to its width.
NameRecord recordFromName(const NameFields& NAMEFLD);

// A field as an index key: upper-cased, without trailing blanks.
std::string indexKeyText(const std::string& field);

// A text without its trailing blanks.
std::string withoutTrailingBlanks(std::string text);
// A text without the blanks at its ends, as fields, header settings and typed names are
// compared and shown (only blanks: other white space is part of the text).
std::string withoutEndBlanks(std::string_view text);

// FMTZIP: the display form of the zip code in NAMEFLD element 8 laid into MAILMASK, without
// the unfilled positions and a dangling dash ("12345" or "12345-6789" with the default mask).
void FMTZIP(const NameFields& NAMEFLD, const std::string& MAILMASK, std::string& text);

}  // namespace tav
