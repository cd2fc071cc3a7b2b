// FLDINPUT under random keys and random arguments: whatever arrives from the keyboard, the
// editor keeps to its field, keeps the cursor on it and returns a value that fits the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "field_run.h"
#include "lib/minput/minput.h"

namespace minput::testing {
namespace {

// Keys the editor acts on, drawn more often than the rest of the 512 possible keys.
const std::vector<std::string> kEditingKeys = {
    "Home", "End", "Left", "Right", "Ins", "Del", "Ctrl-Left", "Ctrl-Right", "Ctrl-End",
    "Ctrl-Home", "Alt-U", "BackSpace", "Tab", "Up", "Down", "F1", "'a'", "'1'", "'-'", "' '"};

// The draws form one sequence fixed by the seed, so a failing seed can be run again. Adding,
// removing or moving a draw shifts every later value for that seed.
class Dice {
 public:
  explicit Dice(unsigned seed) : gen_(seed) {}
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen_); }
  bool chance(int percent) { return between(1, 100) <= percent; }
  char byte() { return static_cast<char>(between(0, 255)); }
  // The length may be 0, and a byte may be any of the 256 values, null included.
  std::string bytes(int maxLength) {
    std::string s(static_cast<std::size_t>(between(0, maxLength)), ' ');
    for (char& c : s) c = byte();
    return s;
  }

 private:
  std::mt19937 gen_;
};

// About one mask in ten may be up to 90 long, past the 79 that are kept. The index 0 to 12 matches
// the thirteen characters of pieces, so the two must change together.
std::string randomMask(Dice& dice) {
  const std::string pieces = std::string("||||-() /A.") + kMaskDot + kMaskDot;
  std::string mask(static_cast<std::size_t>(dice.between(1, dice.chance(10) ? 90 : 79)), ' ');
  for (char& c : mask) c = dice.chance(10) ? dice.byte() : pieces[dice.between(0, 12)];
  // An input position is forced among the first 79 characters, so it survives the cut and the
  // editor does not give up for want of one.
  mask[static_cast<std::size_t>(dice.between(0, std::min(78, static_cast<int>(mask.size()) - 1)))] = '|';
  return mask;
}

std::string randomScript(Dice& dice) {
  std::string script;
  const int keys = dice.between(0, 60);
  for (int i = 0; i < keys; ++i) {
    if (dice.chance(50)) {
      script += kEditingKeys[static_cast<std::size_t>(dice.between(0, static_cast<int>(kEditingKeys.size()) - 1))];
    } else if (dice.chance(50)) {
      script += "#" + std::to_string(dice.between(1, 255));
    } else {
      script += "0," + std::to_string(dice.between(0, 255));
    }
    script += ' ';
  }
  // The remaining scripts have no closing key, so the keys can run out before FLDINPUT returns.
  if (dice.chance(70)) script += dice.chance(50) ? "Enter" : "Esc";
  return script;
}

TEST(FieldInputFuzz, RandomKeysAndArgumentsStayInTheField) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    Dice dice(seed);
    FieldArgs args;
    const bool masked = dice.chance(40);
    args.mask = masked ? randomMask(dice) : "";
    args.value = dice.chance(10) ? std::string(1, '\0') : dice.bytes(100);
    args.allowed = dice.chance(30) ? dice.bytes(255) : kTyping;
    args.exitKeys = dice.bytes(3);
    std::erase(args.exitKeys, '\0');
    args.length = dice.between(-5, 100);
    const int keys[] = {32, -32, 46, -46, 0, 300, dice.between(-100000, 100000)};
    args.key = keys[dice.between(0, 6)];
    args.colour = dice.between(-3, 300);
    const int row = dice.between(1, 25);
    const int col = dice.between(1, 80);
    const std::string script = randomScript(dice);

    // The field's width as FLDINPUT will take it.
    const bool keyOnly = !masked && args.value.find_last_not_of(' ') == 0 && args.value[0] == '\0';
    // Key-only input draws no cell, hence width 0. Otherwise a length of -5 counts as 1, and a
    // mask overrides the length altogether.
    int width = keyOnly ? 0 : std::clamp(args.length, 1, kMaxField);
    if (masked) width = static_cast<int>(std::min(args.mask.size(), kMaxMask));
    const bool message = masked && args.mask.size() > kMaxMask;

    FieldRun run(args, script, row, col);
    SCOPED_TRACE(script);
    // This and the cursor check hold even when the keys ran out. Only the long-mask message may
    // touch row 25, from column 7.
    EXPECT_TRUE(run.outsideUntouched(width, message ? 7 : platform::kScreenCols + 1));
    for (const platform::Frame& f : run.frames()) {
      EXPECT_EQ(f.cursor.row, row);
      EXPECT_GE(f.cursor.col, col);
      EXPECT_LE(f.cursor.col, std::min(platform::kScreenCols, col + std::max(width, 1) - 1));
    }
    // A key of 0 or below means a typed character ended the input, so the checks below do not
    // apply.
    if (!run.returned || run.args.key <= 0) continue;
    const std::string& value = run.args.value;
    if (masked) {
      EXPECT_EQ(value.find(kMaskDot), std::string::npos);
      EXPECT_LE(value.size(), run.args.mask.size());
    } else if (!keyOnly) {
      EXPECT_LE(static_cast<int>(value.size()), width);
      // Key -46 gives the fill character 46, while 0 and 300 lie outside 32 to 255 and give a
      // blank. The returned value must not end in that character.
      const long long magnitude = std::llabs(static_cast<long long>(args.key));
      const char fill = magnitude >= 32 && magnitude <= 255 ? static_cast<char>(magnitude) : ' ';
      if (!value.empty()) {
        EXPECT_NE(value.back(), fill);
      }
    }
    // Beyond 13 and 27, the key is a place in the list passed in. FieldRun works on a copy, so
    // args still holds that list.
    EXPECT_TRUE(run.args.key == 13 || run.args.key == 27 ||
                run.args.key <= static_cast<int>(args.exitKeys.size()));
    EXPECT_EQ(run.args.exitKeys.size(), 1u);
  }
}

}  // namespace
}  // namespace minput::testing
