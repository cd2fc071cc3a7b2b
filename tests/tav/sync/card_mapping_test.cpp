// The card mapping both ways: a server's card as the import reads it, a new card as the
// export writes it (with its UID), and a server's card edited so that only the changed
// fields' properties change and everything else stays byte for byte.
#include <gtest/gtest.h>

#include "tav/sync/card_mapping.h"

namespace tav::sync {
namespace {

ListSettings settings() { return newListSettings("Contacts"); }

const std::string kPhoneCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:p1\r\nFN:Łukasz Nowak\r\nN:Nowak;Łukasz;;Dr.;\r\n"
    "item1.TEL;TYPE=HOME:+48 22 555 0000\r\nTEL;TYPE=WORK:(217) 555-0199\r\n"
    "ADR;TYPE=HOME:;;ul. Długa 1;Kraków;;30-001;Poland\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkS\r\n"
    " Ew8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/\r\n"
    "NOTE:met at the fair\r\nX-PHONE-OWN:kept\r\nEND:VCARD\r\n";

TEST(CardMapping, AServersCardReadsAsTheImportReadsIt) {
  const CardName c = cardName(kPhoneCard, settings());
  ASSERT_EQ(c.problem, "");
  EXPECT_EQ(c.uid, "p1");
  EXPECT_EQ(c.record.fields[1], "Lukasz");  // transliterated by the fitting
  EXPECT_EQ(c.record.fields[2], "Nowak");
  EXPECT_EQ(c.record.fields[9], "2175550199");  // the work number is the one kept
  EXPECT_EQ(c.record.fields[13], "Dr. Nowak");
  EXPECT_NE(cardName("<html>not a card</html>", settings()).problem, "");
}

TEST(CardMapping, AnEditWritesOnlyTheChangedFieldsProperties) {
  NameFields n = cardName(kPhoneCard, settings()).record.fields;
  struct Case {
    const char* what;
    int field;
    std::string text;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      {"a comment added", 12, "call mornings", {"X-ZOR-COMMENT:call mornings\r\nEND:VCARD"}, {}},
      {"the kept phone changed", 9, "2175550100",
       {"TEL;TYPE=WORK:(217) 555-0100\r\n", "item1.TEL;TYPE=HOME:+48 22 555 0000\r\n"},
       {"555-0199"}},
      {"the last name changed", 2, "Nowak-Kowalska",
       {"N:Nowak-Kowalska;Łukasz;;Dr.;\r\n", "FN:Łukasz Nowak-Kowalska\r\n",
        "X-ZOR-SALUTATION:Dr. Nowak\r\n"},  // as the list holds it, not made afresh
       {"Lukasz"}},
      {"the city changed", 6, "Warszawa", {"ADR;TYPE=HOME:;;ul. Długa 1;Warszawa;;30-001;Poland\r\n"}, {}},
      {"a key given", 10, "NOW1", {"X-ZOR-KEY:NOW1\r\n"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NameFields edited = n;
    edited[static_cast<std::size_t>(c.field)] = c.text;
    ChangedFields changed{};
    changed[static_cast<std::size_t>(c.field)] = true;
    const std::string card = editedCardText(kPhoneCard, edited, changed, settings());
    for (const std::string& p : c.present) EXPECT_NE(card.find(p), std::string::npos) << p << "\n" << card;
    for (const std::string& p : c.absent) EXPECT_EQ(card.find(p), std::string::npos) << p << "\n" << card;
    // What the list does not hold, or holds only transliterated, is as the server gave it.
    for (const char* kept : {"PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkS\r\n"
                             " Ew8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/\r\n",
                             "NOTE:met at the fair\r\n", "X-PHONE-OWN:kept\r\n", "UID:p1\r\n"}) {
      EXPECT_NE(card.find(kept), std::string::npos) << kept;
    }
    if (c.field != 2) {
      EXPECT_NE(card.find("N:Nowak;Łukasz;;Dr.;\r\n"), std::string::npos);
    }
    // Read back, the card is the edited name.
    EXPECT_EQ(cardName(card, settings()).record.fields, edited);
  }
}

TEST(CardMapping, ANewCardIsTheExportsWithAUid) {
  NameFields n{};
  n[1] = "Ann";
  n[2] = "Smith";
  n[4] = "Acme, Inc.";
  n[9] = "2175550100";
  n[10] = "A1";
  const std::string card = newCardText(n, settings(), "u-1");
  EXPECT_EQ(card.rfind("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u-1\r\nFN:Ann Smith\r\n", 0), 0u) << card;
  EXPECT_NE(card.find("X-ZOR-KEY:A1\r\n"), std::string::npos);
  const CardName back = cardName(card, settings());
  EXPECT_EQ(back.uid, "u-1");
  EXPECT_EQ(back.record.fields, n);
}

}  // namespace
}  // namespace tav::sync
