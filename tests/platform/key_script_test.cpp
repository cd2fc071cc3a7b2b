/*
 * Follows a key from its name to a recorded screen. Names turn into key codes and back, a script
 * turns into a list of keys and idle checks, and a headless machine plays such a script to code
 * that draws and reads keys. The machine tests then look at the frames and tones its terminal
 * kept.
 */
#include <gtest/gtest.h>

#include "platform/headless_terminal.h"
#include "platform/key_script.h"
#include "support/headless.h"

namespace platform {
namespace {

TEST(KeyNames, NameAndCodeGoBothWays) {
  struct Case {
    const char* name;
    Key key;
  };
  const Case cases[] = {
      {"F1", Key::extended(59)},         {"F10", Key::extended(68)},
      {"Shift-F1", Key::extended(84)},   {"Ctrl-F1", Key::extended(94)},
      {"Ctrl-F10", Key::extended(103)},  {"Alt-F1", Key::extended(104)},
      {"Alt-F10", Key::extended(113)},   {"Alt-A", Key::extended(30)},
      {"Alt-Q", Key::extended(16)},      {"Alt-M", Key::extended(50)},
      {"Alt-1", Key::extended(120)},     {"Alt-0", Key::extended(129)},
      {"Home", Key::extended(71)},       {"Up", Key::extended(72)},
      {"PgUp", Key::extended(73)},       {"Left", Key::extended(75)},
      {"Right", Key::extended(77)},      {"End", Key::extended(79)},
      {"Down", Key::extended(80)},       {"PgDn", Key::extended(81)},
      {"Ins", Key::extended(82)},        {"Del", Key::extended(83)},
      {"Ctrl-Left", Key::extended(115)}, {"Ctrl-Right", Key::extended(116)},
      {"Ctrl-End", Key::extended(117)},  {"Ctrl-Home", Key::extended(119)},
      {"Enter", Key::ascii(13)},         {"Esc", Key::ascii(27)},
      {"Tab", Key::ascii(9)},            {"BackSpace", Key::ascii(8)},
      {"Ctrl-A", Key::ascii(1)},         {"'a'", Key::ascii('a')},
      {"#250", Key::ascii(250)},         {"0,200", Key::extended(200)},
  };
  for (const Case& c : cases) {
    Key parsed;
    ASSERT_TRUE(keyFromName(c.name, parsed)) << c.name;
    EXPECT_EQ(parsed, c.key) << c.name;
    // The table holds the exact spelling keyName gives, not just one that keyFromName accepts.
    EXPECT_EQ(keyName(c.key), c.name);
  }
  Key k;
  EXPECT_FALSE(keyFromName("Hyper-X", k));
  EXPECT_FALSE(keyFromName("F11x", k));
  EXPECT_FALSE(keyFromName("#256", k));
  // An extended key's text is a zero byte, then the scan code: 59 is ';'. The length 2 keeps
  // std::string from stopping at the zero.
  EXPECT_EQ(Key::extended(59).text(), std::string("\0;", 2));
}

TEST(KeyScript, ParsesNamesRepeatsTextsAndIdle) {
  std::vector<ScriptItem> items;
  std::string error;
  // A repeat becomes separate items, quoted text gives one item per character, and Idle is an item
  // without a key: 1 + 3 + 1 + 4 + 1 + 1 + 2 = 13.
  ASSERT_TRUE(parseKeyScript("Alt-B Down*3 Enter \"A \\\"b\" q Idle 'x'*2", items, error)) << error;
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.key ? keyName(*item.key) : "Idle");
  const std::vector<std::string> expected = {"Alt-B", "Down", "Down", "Down", "Enter", "'A'",
                                             "' '", "'\"'", "'b'", "'q'", "Idle", "'x'", "'x'"};
  EXPECT_EQ(names, expected);
  EXPECT_FALSE(parseKeyScript("Alt-B \"open", items, error));
  EXPECT_FALSE(parseKeyScript("Bogus", items, error));
  EXPECT_EQ(error, "unknown key: Bogus");
}

TEST(HeadlessTerminal, RecordsAFrameAtEveryKeyWaitAndEndsWhenTheScriptRunsOut) {
  testsupport::HeadlessMachine hm("'a' Idle 'b'");
  std::vector<Key> got;
  const bool finished = hm.run([&] {
    for (int i = 0;; ++i) {
      hm.video().put(1, 1, Cell{static_cast<std::uint8_t>('0' + i), 7});
      got.push_back(hm.machine().getKey());
    }
  });
  // The third getKey finds the script used up and ends the endless loop, so two keys arrive but
  // three frames exist. The waiting read passes over Idle without a frame of its own.
  EXPECT_FALSE(finished);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], Key::ascii('b'));
  ASSERT_EQ(hm.terminal().frames().size(), 3u);
  EXPECT_EQ(hm.terminal().frames()[0].ch(1, 1), '0');
  EXPECT_EQ(hm.terminal().frames()[2].ch(1, 1), '2');
}

TEST(HeadlessTerminal, NonWaitingCheckSeesIdleAsNoKeyAndRecordsTones) {
  testsupport::HeadlessMachine hm("Idle Esc");
  // Unlike getKey, inkey uses up the Idle item and answers with no key; Esc comes on the next
  // call.
  EXPECT_FALSE(hm.machine().inkey().has_value());
  EXPECT_EQ(hm.machine().inkey(), Key::ascii(27));
  EXPECT_FALSE(hm.machine().inkey().has_value());  // nothing left: no hang
  hm.machine().tone(1500, 0.1);
  hm.machine().beep();
  const std::vector<ToneRecord> expected = {{1500, 0.1}, {0, 0}};
  EXPECT_EQ(hm.terminal().tones(), expected);
}

TEST(HeadlessTerminal, FrameTextShowsGlyphs) {
  testsupport::HeadlessMachine hm;
  Video& v = hm.video();
  // Codes 27 and 1 are control codes as keys, but in a cell they are glyphs, an arrow and a face.
  const std::uint8_t box[] = {218, 196, 191, 27, 1};
  for (int i = 0; i < 5; ++i) v.put(2, 1 + i, Cell{box[i], 0x70});
  const Frame f = hm.screen();
  EXPECT_EQ(f.rowUtf8(2, 1, 5), "┌─┐←☺");
  EXPECT_EQ(f.attr(2, 3), 0x70);
  EXPECT_EQ(f.row(2, 1, 3), "\xDA\xC4\xBF");
}

}  // namespace
}  // namespace platform
