// The scripted terminal.
#include "platform/headless_terminal.h"

#include <stdexcept>

#include "platform/text/cp437.h"

namespace platform {

// Rows and columns count from 1, and a range with from past to gives an empty string.
std::string Frame::row(int r, int from, int to) const {
  std::string s;
  for (int c = from; c <= to; ++c) s += static_cast<char>(ch(r, c));
  return s;
}

std::string Frame::rowUtf8(int r, int from, int to) const {
  std::string s;
  for (int c = from; c <= to; ++c) appendUtf8(s, cp437ToUnicode(ch(r, c)));
  return s;
}

std::string Frame::text() const {
  std::string s;
  for (int r = 1; r <= kScreenRows; ++r) {
    // The break goes before each row but the first, so 25 rows hold 24 breaks and none ends the
    // text.
    if (r > 1) s += '\n';
    s += rowUtf8(r);
  }
  return s;
}

HeadlessTerminal::HeadlessTerminal(std::vector<ScriptItem> script)
    : script_(script.begin(), script.end()) {}

HeadlessTerminal::HeadlessTerminal(const std::string& script) { addKeys(script); }

void HeadlessTerminal::addKeys(const std::string& script) {
  std::vector<ScriptItem> items;
  std::string error;
  // The script is parsed into a local list first, so a bad one throws with the queue unchanged.
  if (!parseKeyScript(script, items, error)) throw std::invalid_argument(error);
  script_.insert(script_.end(), items.begin(), items.end());
}

void HeadlessTerminal::present(const Video& video) {
  shown_.cells = video.cells();
  shown_.cursor = video.cursor();
  ++presents_;
}

// A mouse event counts as a key of the script taken, whether a reader wanted it or not.
Key HeadlessTerminal::readKey() {
  for (;;) {
    const InputEvent event = readEvent();
    // Each pass through readEvent() records a frame, so a mouse event dropped here still leaves
    // one.
    if (const Key* key = std::get_if<Key>(&event)) return *key;
  }
}

InputEvent HeadlessTerminal::readEvent() {
  // Recorded before the script is looked at, so the last screen is kept even when ScriptEnded is
  // thrown. Both vectors grow together: keys A and B, then the end, give three frames with counts
  // 0, 1 and 2.
  frames_.push_back(shown_);
  keysBefore_.push_back(keysTaken_);
  while (!script_.empty() && !script_.front().key && !script_.front().mouse) script_.pop_front();
  if (script_.empty()) throw ScriptEnded{};
  const ScriptItem item = script_.front();
  script_.pop_front();
  ++keysTaken_;
  if (item.mouse) return *item.mouse;
  return *item.key;
}

// The non-waiting check sees keys only: a mouse event in its way is passed over.
std::optional<Key> HeadlessTerminal::pollKey() {
  while (!script_.empty() && script_.front().mouse) {
    script_.pop_front();
    ++keysTaken_;
  }
  if (script_.empty()) return std::nullopt;
  const ScriptItem item = script_.front();
  script_.pop_front();
  // An item with neither key nor mouse is used up by this one poll and answers "no key";
  // readEvent() skips such items instead.
  if (item.key) ++keysTaken_;
  return item.key;
}

const Frame& HeadlessTerminal::lastFrame() const {
  if (frames_.empty()) throw std::logic_error("no frame was recorded");
  return frames_.back();
}

}  // namespace platform
