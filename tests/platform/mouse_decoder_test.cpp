// The mouse reports and 8-bit meta in the key decoder, as tables: the bytes a terminal sends,
// the keys and mouse events in the order they came; the mode answer of the start; the mouse
// tokens of the key scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/key_script.h"
#include "platform/terminal_modes.h"

namespace platform {
namespace {

constexpr std::int64_t kStart = 100000;

// Keys and events by name, in order: "Press@3,5 'x'".
std::string decodeAll(std::string_view bytes, bool metaHigh = false) {
  KeyDecoder d;
  d.setMetaHighBytes(metaHigh);
  d.feed(bytes, kStart);
  d.tick(kStart + 1000);
  std::string out;
  while (const auto event = d.nextEvent()) {
    if (!out.empty()) out += ' ';
    if (const Key* key = std::get_if<Key>(&*event)) {
      out += keyName(*key);
    } else {
      out += mouseName(std::get<MouseEvent>(*event));
    }
  }
  return out;
}

struct Case {
  std::string bytes;
  const char* events;
};

TEST(MouseDecoder, SgrReportsBecomeMouseEventsBesideTheKeys) {
  const std::vector<Case> cases = {
      {"\x1b[<0;10;5M", "Press@5,10"},
      {"\x1b[<0;10;5m", "Release@5,10"},
      {"\x1b[<2;80;25M", "Right-Press@25,80"},
      {"\x1b[<1;1;1M", "Middle-Press@1,1"},
      {"\x1b[<32;12;6M", "Drag@6,12"},
      {"\x1b[<64;3;4M", "WheelUp@4,3"},
      {"\x1b[<65;3;4M", "WheelDown@4,3"},
      // modifiers (Shift 4, Meta 8, Ctrl 16) change nothing on the PC's mouse
      {"\x1b[<16;10;5M", "Press@5,10"}, {"\x1b[<4;10;5M", "Press@5,10"},
      // in order with the keys around them
      {"a\x1b[<0;2;3Mb", "'a' Press@3,2 'b'"},
      {"\x1b[<0;2;3M\x1b[<0;2;3m\x1b[A", "Press@3,2 Release@3,2 Up"},
      // swallowed whole: sideways wheels, motion without a button, cells 0, a wheel release
      {"\x1b[<66;3;4Mx", "'x'"}, {"\x1b[<35;3;4Mx", "'x'"}, {"\x1b[<0;0;4Mx", "'x'"},
      {"\x1b[<64;3;4mx", "'x'"},
      // broken or unfinished: never typed
      {"\x1b[<0;10xy", "'y'"}, {"\x1b[<0;1\r", "Enter"}, {"\x1b[<0;10;5", ""}, {"\x1b[<;;M", ""}, {"\x1b[<0;1;2;3Mx", "'x'"},
      {"\x1b[<99999999999;1;1Mx", "'x'"},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.events) << c.bytes.substr(1);
}

TEST(MouseDecoder, ReadersOfKeysNeverSeeTheMouse) {
  KeyDecoder d;
  d.feed("\x1b[<0;2;3Mq\x1b[<0;2;3m", kStart);
  ASSERT_EQ(d.next(), Key::ascii('q'));
  EXPECT_EQ(d.next(), std::nullopt);
  EXPECT_EQ(d.nextEvent(), std::nullopt);
}

TEST(MouseDecoder, ReportsArrivingInPiecesWaitForTheirEnd) {
  KeyDecoder d;
  d.feed("\x1b[<0;1", kStart);
  EXPECT_TRUE(d.waiting());
  d.feed("0;5M", kStart + 5);
  ASSERT_FALSE(d.waiting());
  const auto event = d.nextEvent();
  ASSERT_TRUE(event && std::holds_alternative<MouseEvent>(*event));
  EXPECT_EQ(mouseName(std::get<MouseEvent>(*event)), "Press@5,10");
}

TEST(MetaHighBytes, HighBytesAreAltOnlyWhenTheBackendSaysSo) {
  const std::vector<Case> metaCases = {
      {"\xe2", "Alt-B"}, {"\xc2", "Alt-B"}, {"\xb1", "Alt-1"}, {"\xed", "Alt-M"},
      {"\xe6\xf1", "Alt-F Alt-Q"}, {"\xad", "Alt-Minus"}, {"\xbd", "Alt-Equals"},
      {"\xae", ""},  // Alt-. has no code
      {"\x1b" "b\xe2", "Alt-B Alt-B"},
  };
  for (const Case& c : metaCases) EXPECT_EQ(decodeAll(c.bytes, true), c.events);
  // Otherwise the same bytes are UTF-8 (a UTF-8 locale's letters): c3 a2 is "â".
  EXPECT_EQ(decodeAll("\xc3\xa2"), "#131");
  EXPECT_EQ(decodeAll("\xe2"), "");
}

TEST(TerminalModes, TheMetaModeAnswerAndWhatIsPutBack) {
  struct Answer {
    std::string bytes;
    std::optional<ModeReport> report;
  };
  const std::vector<Answer> answers = {
      {"\x1b[?1036;2$y", ModeReport{0, 11, 1036, 2}},
      {"ab\x1b[?1036;1$y\x1b[?62;4c", ModeReport{2, 13, 1036, 1}},
      {"\x1b[?62;4c\x1b[?1036;0$y", ModeReport{8, 19, 1036, 0}},  // the DA answer is no mode
      {"\x1b[?1036;2$", std::nullopt},  // still arriving
      {"\x1b[?1036;2", std::nullopt},
      {"\x1b[?1036$y", std::nullopt},
      {"\x1b[?62;4c", std::nullopt},
  };
  for (const Answer& a : answers) EXPECT_EQ(findModeReport(a.bytes), a.report) << a.bytes.substr(1);

  EXPECT_EQ(metaModeBytes(2).atStart, "\x1b[?1036h");
  EXPECT_EQ(metaModeBytes(2).atEnd, "\x1b[?1036l");
  EXPECT_EQ(metaModeBytes(1).atEnd, "\x1b[?1036h");
  for (const std::optional<int> untouched : {std::optional<int>{}, std::optional<int>{0},
                                             std::optional<int>{3}, std::optional<int>{4}}) {
    EXPECT_TRUE(metaModeBytes(untouched).atStart.empty());
    EXPECT_TRUE(metaModeBytes(untouched).atEnd.empty());
  }
}

TEST(KeyScript, MouseTokens) {
  std::vector<ScriptItem> items;
  std::string error;
  ASSERT_TRUE(parseKeyScript("Click@3,7 Drag@4,9 WheelDown@2,2 Right-Press@1,80 F2", items, error))
      << error;
  std::vector<std::string> names;
  for (const ScriptItem& item : items) {
    names.push_back(item.mouse ? mouseName(*item.mouse) : keyName(*item.key));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Press@3,7", "Release@3,7", "Drag@4,9",
                                             "WheelDown@2,2", "Right-Press@1,80", "F2"}));
  for (const char* bad : {"Click@3", "Press@0,1", "Press@a,1", "Hover@1,1", "Press@1,1,1"}) {
    items.clear();
    EXPECT_FALSE(parseKeyScript(bad, items, error)) << bad;
  }
}

}  // namespace
}  // namespace platform
