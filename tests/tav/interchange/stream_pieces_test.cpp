// The CSV and vCard readers fed their text in pieces give what they give fed it whole,
// wherever the pieces are cut: inside a quoted value, a folded line, a quoted-printable soft
// break or a multi-byte character.
#include <gtest/gtest.h>

#include "tav/interchange/csv_reader.h"
#include "tav/interchange/vcard_reader.h"

namespace interchange {
namespace {

// Each text is read whole once and flattened into a string that serves as the expected result. The
// test then feeds the same text to a stream in pieces, collects finished rows or cards after each
// piece and again after finish, and flattens those the same way. One string comparison thus covers
// values, line numbers, problems and the fatal text.
const std::string kCsv =
    "First;Last;Note\n\n\"Ann\";\"Smi;th\";\"two\nlines\"\nB\xC3\xBC" "b;Jones;\"say \"\"hi\"\"\"\n"
    ";;\nCy;Cole;last";
const std::string kVcard =
    "BEGIN:VCARD\nVERSION:2.1\nN:Sm\n ith;Ann\nNOTE;ENCODING=QUOTED-PRINTABLE:M=FC=\nller\n"
    "X-STRAY\nEND:VCARD\nBEGIN:VCARD\nN:J\xC3\xB6nes;Bob\nADR;TYPE=WORK:;;1 Main\n\tSt;Town\n"
    "END:VCARD\nBEGIN:VCARD\nN:Cole;Cy\n";

// The rows are a separate argument because a stream hands them out through takeRows, while the
// whole read leaves them in the table.
std::string csvText(const CsvTable& t, const std::vector<CsvRow>& rows) {
  std::string s = std::string(1, t.delimiter) + std::to_string(t.headerLine) + t.fatal.text;
  for (const std::string& h : t.header) s += "|" + h;
  for (const CsvRow& r : rows) {
    s += "\n" + std::to_string(r.line);
    for (const std::string& c : r.cells) s += "|" + c;
  }
  for (const Problem& p : t.problems) s += "\n!" + std::to_string(p.line) + p.text;
  return s;
}

std::string vcardText(const VcardFile& f, const std::vector<Vcard>& cards) {
  std::string s = f.fatal.text;
  for (const Vcard& c : cards) {
    s += "\n" + std::to_string(c.line) + c.version;
    for (const VcardProperty& p : c.properties) s += "|" + std::to_string(p.line) + p.name + "=" + p.value;
  }
  for (const Problem& p : f.problems) s += "\n!" + std::to_string(p.line) + p.text;
  return s;
}

TEST(StreamPieces, EveryCutGivesWhatTheWholeTextGives) {
  const CsvTable whole = readCsvText(kCsv);
  const VcardFile wholeCards = readVcardText(kVcard);
  // The blank line and the ";;" line give no row, which leaves 3. The counts also keep two equally
  // empty results from passing as a match.
  ASSERT_EQ(whole.rows.size(), 3u);
  ASSERT_EQ(wholeCards.cards.size(), 3u);
  const std::string csvWant = csvText(whole, whole.rows), vcardWant = vcardText(wholeCards, wholeCards.cards);
  for (const std::size_t piece : {1u, 2u, 3u, 7u, 16u}) {
    // Pieces of 3 cut at 3, 6, 9 from offset 0, at 1, 4, 7 from 1 and at 2, 5, 8 from 2, so
    // together they reach every position. Offset 0 also feeds an empty first piece.
    for (std::size_t offset = 0; offset < piece; ++offset) {
      SCOPED_TRACE("pieces of " + std::to_string(piece) + " from " + std::to_string(offset));
      CsvStream csv;
      VcardStream vcard;
      std::vector<CsvRow> rows;
      std::vector<Vcard> cards;
      const auto feedAll = [&](const std::string& text, auto&& feed) {
        feed(std::string_view(text).substr(0, offset));
        for (std::size_t at = offset; at < text.size(); at += piece) {
          feed(std::string_view(text).substr(at, piece));
        }
      };
      feedAll(kCsv, [&](std::string_view p) {
        csv.feed(p);
        for (CsvRow& r : csv.takeRows()) rows.push_back(std::move(r));
      });
      // The last row has no line end, so only finish can complete it; the rows must be taken once
      // more afterwards.
      csv.finish();
      for (CsvRow& r : csv.takeRows()) rows.push_back(std::move(r));
      feedAll(kVcard, [&](std::string_view p) {
        vcard.feed(p);
        for (Vcard& c : vcard.takeCards()) cards.push_back(std::move(c));
      });
      // The third card has no END:VCARD and is likewise completed by finish.
      vcard.finish();
      for (Vcard& c : vcard.takeCards()) cards.push_back(std::move(c));
      EXPECT_EQ(csvText(csv.table(), rows), csvWant);
      EXPECT_EQ(vcardText(vcard.file(), cards), vcardWant);
    }
  }
}

}  // namespace
}  // namespace interchange
