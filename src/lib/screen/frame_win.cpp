// FRAMEWIN: framed windows in five frame styles, with an optional title, drop shadow and the
// exploding animation that grows the window from its centre.
#include <algorithm>

#include "lib/screen/screen.h"
#include "platform/machine.h"

namespace screen {

namespace {

// Draws a framed window around an interior rectangle, either at once or as a series of growing
// frames. The coordinates passed in are those of the interior: the frame lies one cell outside it,
// and the shadow falls further left and below. FRAMEWIN works out the colours and the frame
// characters once, then hands them to drawWindow for each size, with stepToward moving the edges
// between drawings.
struct FrameChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

FrameChars frameChars(int style) {
  switch (style) {
    case 1: return {218, 191, 192, 217, 196, 179};
    case 2: return {201, 187, 200, 188, 205, 186};
    case 3: return {214, 183, 211, 189, 196, 186};
    default: break;
  }
  // Any style above 4 looks like 4, while 0 and negative styles get a frame of blanks that still
  // takes the window's colour.
  if (style >= 4) return {213, 184, 212, 190, 205, 179};
  return {' ', ' ', ' ', ' ', ' ', ' '};
}

struct Rect {
  int left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};

// One frame row: a first character, width copies of a middle character and a last one.
void putRow(platform::Video& video, int row, int col, std::uint8_t first, std::uint8_t middle,
            std::uint8_t last, int width, std::uint8_t attr) {
  video.put(row, col, {first, attr});
  for (int i = 1; i <= width; ++i) video.put(row, col + i, {middle, attr});
  video.put(row, col + width + 1, {last, attr});
}

void putBlanks(platform::Video& video, int row, int col, int count, std::uint8_t attr) {
  for (int i = 0; i < count; ++i) video.put(row, col + i, {' ', attr});
}

void drawWindow(const Rect& r, const std::string& title, const FrameChars& fc, bool shadow,
                std::uint8_t attr, std::uint8_t shadowAttr) {
  platform::Video& video = platform::machine().video();
  // Both edges belong to the interior: left 10 and right 29 give 20 columns. The lower bound of 0
  // covers a right edge left of the left one.
  const int width = std::max(0, r.right - r.left + 1);
  const int col = r.left - 1;

  putRow(video, r.top - 1, col, fc.topLeft, fc.horizontal, fc.topRight, width, attr);
  // The brackets need two cells and at least one frame character must remain, so a width of 20
  // takes titles up to 17 characters; a longer one is left out, not cut.
  if (!title.empty() && static_cast<long>(title.size()) + 2 < width) {
    video.put(r.top - 1, col + 1, {'[', attr});
    for (std::size_t i = 0; i < title.size(); ++i) {
      video.put(r.top - 1, col + 2 + static_cast<int>(i),
                {static_cast<std::uint8_t>(title[i]), attr});
    }
    video.put(r.top - 1, col + 2 + static_cast<int>(title.size()), {']', attr});
  }
  for (int row = r.top; row <= r.bottom; ++row) {
    // Starts at the first interior row, one below the frame's top, which makes the shadow look
    // offset.
    if (shadow) putBlanks(video, row, r.left - 3, 2, shadowAttr);
    putRow(video, row, col, fc.vertical, ' ', fc.vertical, width, attr);
  }
  if (shadow) putBlanks(video, r.bottom + 1, r.left - 3, 2, shadowAttr);
  putRow(video, r.bottom + 1, col, fc.bottomLeft, fc.horizontal, fc.bottomRight, width, attr);
  // With left 10 and right 29 this covers columns 7 to 28, while the frame spans 9 to 30.
  if (shadow) putBlanks(video, r.bottom + 2, r.left - 3, width + 2, shadowAttr);
}

// Moves cur towards goal by at most step; never past it, so the animation always ends.
int stepToward(int cur, int goal, int step) {
  if (cur > goal) return std::max(cur - step, goal);
  if (cur < goal) return std::min(cur + step, goal);
  return cur;
}

}  // namespace

void FRAMEWIN(int left, int top, int right, int bottom, const std::string& title, int style,
              int mode, int fg, int bg, int /*page*/) {
  // Bit 4 of fg becomes the blink bit: fg 30 on bg 1 gives 16 + 128 + 14 = 158.
  const auto attr = static_cast<std::uint8_t>((bg & 7) * 16 + ((fg & 16) ? 128 : 0) + (fg & 15));
  const auto shadowAttr = static_cast<std::uint8_t>(fg & 15);
  const FrameChars fc = frameChars(style);
  // Bit 0 of mode selects the animation, so 2 is a shadow alone and 3 is both.
  const bool shadow = mode >= 2;
  const Rect goal{left, top, right, bottom};

  if ((mode & 1) == 0) {
    drawWindow(goal, title, fc, shadow, attr, shadowAttr);
    return;
  }
  // Halving the same distance from both sides leaves one or two cells: 10 to 29 starts as 19 to
  // 20.
  Rect cur{left + (right - left) / 2, top + (bottom - top) / 2, right - (right - left) / 2,
           bottom - (bottom - top) / 2};
  platform::Machine& m = platform::machine();
  // The edges move before each drawing, so the last one drawn is the full window, even when the
  // start already equals the goal.
  do {
    // Columns move 3 at a time and rows 1; an edge that arrives early waits there for the others.
    cur.left = stepToward(cur.left, goal.left, 3);
    cur.right = stepToward(cur.right, goal.right, 3);
    cur.top = stepToward(cur.top, goal.top, 1);
    cur.bottom = stepToward(cur.bottom, goal.bottom, 1);
    drawWindow(cur, title, fc, shadow, attr, shadowAttr);
    m.sleepTicks(kExplodeFrameTicks);  // shows the frame, then lets it be seen
  } while (!(cur == goal));
}

}  // namespace screen
