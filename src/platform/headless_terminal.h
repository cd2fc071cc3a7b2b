// The terminal of the tests: keys come from a script, a frame (cells and cursor) is recorded
// every time the program waits for a key, and tones are recorded. When the script runs out
// the read throws ScriptEnded, which unwinds the program cleanly: a test never hangs.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/terminal.h"

namespace platform {

// Not derived from std::exception, so no program's internal-error handler swallows it.
struct ScriptEnded {};

struct Frame {
  std::array<Cell, kScreenRows * kScreenCols> cells{};
  Cursor cursor{};

  Cell at(int row, int col) const { return cells[(row - 1) * kScreenCols + (col - 1)]; }
  std::uint8_t ch(int row, int col) const { return at(row, col).ch; }
  std::uint8_t attr(int row, int col) const { return at(row, col).attr; }
  // Row text as code page 437 bytes, columns from..to (inclusive).
  std::string row(int r, int from = 1, int to = kScreenCols) const;
  // Row text as UTF-8 through the glyph table, for readable expectations.
  std::string rowUtf8(int r, int from = 1, int to = kScreenCols) const;
  // The whole screen as 25 UTF-8 lines joined with '\n'.
  std::string text() const;
};

struct ToneRecord {
  int hz;        // 0 for a beep
  double ticks;
  bool operator==(const ToneRecord&) const = default;
};

class HeadlessTerminal final : public Terminal {
 public:
  HeadlessTerminal() = default;
  explicit HeadlessTerminal(std::vector<ScriptItem> script);
  // Throws std::invalid_argument on a bad script.
  explicit HeadlessTerminal(const std::string& script);

  void addKeys(const std::string& script);

  void present(const Video& video) override;
  void presentCanvas(const Canvas& canvas) override {
    canvas_ = canvas;
    ++canvasPresents_;
  }
  std::optional<bool> drawsSixel() override { return drawsSixel_; }
  void setDrawsSixel(std::optional<bool> sixel) { drawsSixel_ = sixel; }
  Key readKey() override;
  InputEvent readEvent() override;
  std::optional<Key> pollKey() override;
  void tone(int hz, double ticks) override { tones_.push_back({hz, ticks}); }
  void beep() override { tones_.push_back({0, 0}); }
  void sleepTicks(double ticks) override { sleptTicks_ += ticks; }
  void restore() override { ++restores_; }

  const std::vector<Frame>& frames() const { return frames_; }
  // How many keys of the script had been taken (waited for or polled) when frame i was
  // recorded: the frame after the n-th key is the first with n or more.
  std::size_t keysBefore(std::size_t frame) const { return keysBefore_.at(frame); }
  const Frame& lastFrame() const;     // the last frame recorded at a key wait
  const Frame& screen() const { return shown_; }  // what was last presented
  const std::vector<ToneRecord>& tones() const { return tones_; }
  double sleptTicks() const { return sleptTicks_; }
  int restores() const { return restores_; }
  std::size_t keysLeft() const { return script_.size(); }
  int presents() const { return presents_; }
  // The graphics screen last shown, and how often it was shown.
  const std::optional<Canvas>& canvas() const { return canvas_; }
  int canvasPresents() const { return canvasPresents_; }

 private:
  std::deque<ScriptItem> script_;
  std::vector<Frame> frames_;
  std::vector<std::size_t> keysBefore_;
  std::size_t keysTaken_ = 0;
  Frame shown_{};
  std::vector<ToneRecord> tones_;
  double sleptTicks_ = 0;
  int restores_ = 0;
  int presents_ = 0;
  std::optional<Canvas> canvas_;
  int canvasPresents_ = 0;
  std::optional<bool> drawsSixel_;
};

}  // namespace platform
