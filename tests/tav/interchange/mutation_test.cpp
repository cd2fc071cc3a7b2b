// Thousands of mutated CSV and vCard files through the readers' whole path and the fitting
// of names to the record: nothing crashes, nothing reads out of bounds (the test build runs
// with the sanitizers), every name fits its record.
#include <gtest/gtest.h>

#include <random>

#include "fuzz/readers.h"
#include "tav/commands/name_import.h"

namespace {

// A seed with one random change: bytes flipped, a character the grammar cares about put in,
// a piece cut out or doubled, or the end cut off.
std::string mutate(std::string s, std::mt19937& rng) {
  static const std::string kSpecial("\"\r\n,;\t:=\\ \xC3\xFF\0", 13);
  const auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
  const int changes = 1 + static_cast<int>(rng() % 4);
  for (int k = 0; k < changes && !s.empty(); ++k) {
    const std::size_t at = pick(s.size());
    switch (rng() % 5) {
      case 0: s[at] = static_cast<char>(rng()); break;
      case 1: s.insert(at, 1, kSpecial[pick(kSpecial.size())]); break;
      case 2: s.erase(at, pick(16)); break;
      case 3: s.insert(at, s.substr(pick(s.size()), pick(40))); break;
      default: s.resize(at); break;
    }
  }
  return s;
}

void run(const std::vector<std::string>& seeds, void (*exercise)(const std::uint8_t*, std::size_t),
         const tav::ListSettings& list, bool csv) {
  std::mt19937 rng(4437);
  for (int i = 0; i < 3000; ++i) {
    const std::string input = mutate(seeds[static_cast<std::size_t>(i) % seeds.size()], rng);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    exercise(bytes, input.size());
    // The names as the import fits them: every field within its width.
    std::vector<interchange::SourceName> names;
    if (csv) {
      const interchange::CsvTable t = interchange::readCsv(input);
      const interchange::ColumnChoice c = interchange::chooseColumns(t.header, {});
      if (t.fatal.text.empty() && c.refusal.empty()) names = interchange::csvNames(t, c);
    } else {
      names = interchange::vcardNames(interchange::readVcards(input), "NOTE");
    }
    for (const interchange::SourceName& n : names) {
      std::vector<tav::FieldCut> cuts;
      const tav::NameFields f = tav::fitName(n, list, cuts);
      for (int k = 1; k <= tav::kNameFieldCount; ++k) {
        ASSERT_LE(f[static_cast<std::size_t>(k)].size(),
                  static_cast<std::size_t>(tav::kNameFieldSpans[static_cast<std::size_t>(k)].width));
      }
    }
  }
}

TEST(Mutations, CsvFilesNeverUpsetTheReader) {
  run({"\xEF\xBB\xBFLast;First;Company;Zip;Phone\r\nSmith;Ann;\"Acme; \"\"Inc\"\"\";12345;555\r\n",
       "First Name,Last Name,Work Phone,Work ZipCode\nJos\xC3\xA9,M\xFCller,\"1\n2\",9\n",
       "Key\tLast\tCity\nk1\tA\tB\n\"k2\"\tC\t\"D\"\"\"\n"},
      interchange::fuzz::exerciseCsv, tav::newListSettings("Contacts"), true);
}

TEST(Mutations, VcardFilesNeverUpsetTheReader) {
  run({"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ann;Q;;\r\nORG:Acme\\, Inc.\r\nADR;TYPE=WORK,PREF:;;1 Ma\r\n in;City;ST;12345;\r\n"
       "TEL;TYPE=WORK:555\r\nNOTE:k1\r\nEND:VCARD\r\n",
       "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;Jo=\ns=E9\n"
       "TEL;PREF:1\nEND:VCARD\nBEGIN:VCARD\nFN:A B\n",
       "BEGIN:VCARD\nVERSION:4.0\nFN:\xC5\x81ukasz\nitem1.TEL;VALUE=uri:tel:+48\nEND:VCARD\n"},
      interchange::fuzz::exerciseVcard, tav::newListSettings("Contacts"), false);
}

}  // namespace
