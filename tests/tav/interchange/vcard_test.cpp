// The vCard reader and its names: folding, escapes, 2.1's quoted-printable Latin-1, several
// cards, a card without END, a nested BEGIN, which TEL and ADR are taken, and the key.
#include <gtest/gtest.h>

#include "tav/interchange/code_page.h"
#include "tav/interchange/vcard_names.h"
#include "tav/interchange/vcard_reader.h"

namespace interchange {
namespace {

// Small vCards written inline are read and turned into name fields, which the tests compare by
// field number. This helper does both steps for input that must hold exactly one card, passing on
// the property that supplies the key. It uses EXPECT because ASSERT cannot be used in a function
// that returns a value, and so gives back an empty name when there is no card. Tests of several
// cards or fatal errors call the reader directly, and the code page conversion is tested on its
// own at the end.
SourceName only(const std::string& bytes, const std::string& keyFrom = "") {
  const VcardFile f = readVcards(bytes);
  EXPECT_EQ(f.fatal.text, "");
  EXPECT_EQ(f.cards.size(), 1u);
  return f.cards.empty() ? SourceName{} : vcardName(f.cards[0], keyFrom);
}

TEST(Vcard, FoldedLinesAndEscapes) {
  const SourceName n = only(
      "BEGIN:VCARD\r\nVERSION:3.0\r\n"
      "N:Smith;Ann;Quinn;;\r\n"
      "ORG:Acme\\, Inc.\\; Widgets;Sales\r\n"
      "ADR;TYPE=HOME:;;9 Home Rd;Elsewhere;NY;10001;\r\n"
      "ADR;TYPE=WORK,PREF:;Suite 2;1 Main\r\n"
      "  St;Spring\r\n\tfield;IL;62704;USA\r\n"
      "NOTE:k-17\r\n"
      "END:VCARD\r\n",
      "NOTE");
  EXPECT_EQ(n.line, 1);
  // The middle name Quinn is cut to an initial and joined to the first name.
  EXPECT_EQ(n.fields[1], "Ann Q.");
  EXPECT_EQ(n.fields[2], "Smith");
  // An escaped semicolon is text, a bare one separates: the value ends before "Sales", the second
  // component.
  EXPECT_EQ(n.fields[4], "Acme, Inc.; Widgets");
  // The work address wins although the home one comes first. Two blanks follow the fold and one
  // survives, giving "1 Main St"; the city's fold has a single tab, so nothing is left between
  // "Spring" and "field".
  EXPECT_EQ(n.fields[5], "Suite 2, 1 Main St") << "a fold takes away the line break and one blank";
  EXPECT_EQ(n.fields[6], "Springfield");
  EXPECT_EQ(n.fields[7], "IL");
  EXPECT_EQ(n.fields[8], "62704");
  EXPECT_EQ(n.fields[10], "k-17");
}

TEST(Vcard, QuotedPrintableLatin1Of21) {
  const SourceName n = only(
      "BEGIN:VCARD\nVERSION:2.1\n"
      "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;Jos=E9\n"
      "ADR;WORK;CHARSET=ISO-8859-1;QUOTED-PRINTABLE:;;Stra=DFe 1=\n"
      "0;K=F6ln;;50667\n"
      "TEL;HOME:0221 1\n"
      "TEL;WORK;VOICE:0221 2\n"
      "TEL;PREF;FAX:0221 3\n"
      "END:VCARD\n");
  EXPECT_EQ(n.fields[2], "M\xC3\xBCller");
  EXPECT_EQ(n.fields[1], "Jos\xC3\xA9");
  // The literal is split after \x9F because the following "e" would otherwise be read as another
  // hex digit.
  EXPECT_EQ(n.fields[5], "Stra\xC3\x9F" "e 10") << "a soft line break joins the lines";
  EXPECT_EQ(n.fields[6], "K\xC3\xB6ln");
  EXPECT_EQ(n.fields[9], "0221 2") << "a work voice number before a home one; a fax never";
}

TEST(Vcard, PhonesAndNamesWithoutN) {
  struct Case {
    std::string tels;
    const char* phone;
  };
  // In turn: a preferred cell number beats home, work beats home, a number without a type beats a
  // fax, and the "tel:" of a URI is dropped.
  const Case cases[] = {
      {"TEL;TYPE=home:1\nTEL;TYPE=cell;PREF=1:2\n", "2"},
      {"TEL;TYPE=home:1\nTEL;TYPE=work:2\n", "2"},
      {"TEL;TYPE=fax:1\nTEL:2\n", "2"},
      {"TEL;VALUE=uri:tel:+1-555-0100\n", "+1-555-0100"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(only("BEGIN:VCARD\nVERSION:4.0\nFN:Ann Marie Smith\n" + c.tels + "END:VCARD\n")
                  .fields[9],
              c.phone)
        << c.tels;
  }
  // Without N, the last word of FN becomes the last name and the words before it the first name.
  const SourceName n = only("BEGIN:VCARD\nFN:Ann Marie Smith\nEND:VCARD\n");
  EXPECT_EQ(n.fields[1], "Ann Marie");
  EXPECT_EQ(n.fields[2], "Smith");
}

TEST(Vcard, SeveralCardsAMissingEndAndANestedBegin) {
  const VcardFile f = readVcards(
      "junk before\nBEGIN:VCARD\nN:One;;;;\nEND:VCARD\nBEGIN:vcard\nN:Two;;;;\nPHOTO;ENCODING=b:AAAA\n");
  ASSERT_EQ(f.fatal.text, "");
  ASSERT_EQ(f.cards.size(), 2u);
  EXPECT_EQ(vcardName(f.cards[1], "").fields[2], "Two");
  EXPECT_EQ(f.cards[1].line, 5);
  ASSERT_EQ(f.problems.size(), 2u);
  EXPECT_EQ(f.problems[1].line, 5);
  EXPECT_EQ(f.problems[1].text, "the card has no END:VCARD: read to the end of the file");

  const VcardFile nested =
      readVcards("BEGIN:VCARD\nN:One;;;;\nBEGIN:VCARD\nN:Two;;;;\nEND:VCARD\nEND:VCARD\n");
  EXPECT_EQ(nested.fatal.line, 3);
  EXPECT_EQ(nested.fatal.text, "BEGIN:VCARD inside the card begun at line 1");
  // The length 13 takes in the NUL after the 12 characters of text; without it the string would
  // stop before the NUL.
  EXPECT_NE(readVcards(std::string("BEGIN:VCARD\n\0", 13)).fatal.text, "");
}

TEST(CodePage, AccentsToTheirCodesAndOthersTransliterated) {
  struct Case {
    const char* utf8;
    const char* cp437;
  };
  // A valid character with no equivalent gives one "?", while the surrogate's three bytes give one
  // each. After a broken lead byte the "(" is kept.
  const Case cases[] = {
      {"\xC3\xA9", "\x82"},            // é
      {"\xC3\xBC", "\x81"},            // ü
      {"\xC3\xB1", "\xA4"},            // ñ
      {"\xC5\x82", "l"},               // ł
      {"\xE2\x82\xAC", "EUR"},         // €
      {"\xE6\x97\xA5", "?"},           // 日
      {"a\xC3(b", "a?(b"},             // a broken sequence
      {"\xED\xA0\x80", "???"},         // a surrogate: not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(utf8To437(c.utf8), c.cp437) << c.utf8;
  // The round trip over the upper half would fail if two codes shared one UTF-8 form.
  for (int code = 128; code < 256; ++code) {
    const std::string byte(1, static_cast<char>(code));
    EXPECT_EQ(utf8To437(cp437ToUtf8(byte)), byte) << code;
  }
  // These two bytes would decode to 0x2F, "/", which must be written as one byte.
  EXPECT_FALSE(isUtf8("\xC0\xAF"));  // overlong
  EXPECT_TRUE(isUtf8("Z\xC3\xBCrich"));
}

}  // namespace
}  // namespace interchange
