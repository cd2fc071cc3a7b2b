// The page invariants of platform/pcl/page.h, checked on every page a job ejects, and one
// entry point that runs a whole job through the interpreter with the check: shared by the
// fuzz target and the deterministic mutation test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pcl/interpreter.h"

namespace pcl::fuzz {

// "" when the page keeps the invariants, else the first one it breaks.
inline std::string pageProblem(const Page& p) {
  if (p.rects.size() > kMaxRects) return "3: too many rectangles";
  if (p.glyphs.size() > kMaxGlyphs) return "3: too many glyphs";
  for (const Rect& r : p.rects) {
    if (!(r.width > 0 && r.height > 0)) return "1: an empty rectangle";
    if (r.x < 0 || r.y < 0 || r.x + r.width > kMaxExtent || r.y + r.height > kMaxExtent) {
      return "1: a rectangle off the bounds";
    }
    if (r.x + r.width > p.right + 0.01f || r.y + r.height > p.bottom + 0.01f) {
      return "4: a rectangle beyond the extent";
    }
  }
  for (const Glyph& g : p.glyphs) {
    if (g.x < 0 || g.y < 0 || g.x > kMaxExtent || g.y > kMaxExtent) return "2: a glyph off the bounds";
    if (g.font >= p.fonts.size()) return "2: a glyph without its font";
    const FontSpec& f = p.fonts[g.font];
    if (g.x + 0.6f * f.size > kMaxExtent || g.y + f.size / 4 > kMaxExtent) {
      return "2: a glyph reaching off the bounds";
    }
  }
  if (!(p.right >= 0 && p.right <= kMaxExtent && p.bottom >= 0 && p.bottom <= kMaxExtent)) {
    return "4: the extent off the bounds";
  }
  return "";
}

class CheckingSink final : public PageSink {
 public:
  void page(const Page& p) override {
    ++pages;
    if (problem.empty()) problem = pageProblem(p);
  }
  int pages = 0;
  std::string problem;
};

// Runs the bytes as one job, in two pieces (an escape cut in the middle must read alike).
inline bool exercisePrintJob(const std::uint8_t* data, std::size_t size) {
  CheckingSink sink;
  Interpreter printer(kLetter, sink);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  printer.feed(bytes.substr(0, size / 2));
  printer.feed(bytes.substr(size / 2));
  printer.finish();
  return sink.problem.empty() && printer.stackDepth() <= kStackDepth;
}

}  // namespace pcl::fuzz
