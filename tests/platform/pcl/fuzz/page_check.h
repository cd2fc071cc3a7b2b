// The page invariants of platform/pcl/page.h, checked on every page a job ejects, and one
// entry point that runs a whole job through the interpreter with the check, whole and in
// pieces, and through the PDF renderer: shared by the fuzz target and the normal run's tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pcl/font_files.h"
#include "platform/pcl/interpreter.h"
#include "platform/pcl/pdf_renderer.h"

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

// The pages a job gave, checked as they come.
class CheckingSink final : public PageSink {
 public:
  void page(const Page& p) override {
    if (problem.empty()) problem = pageProblem(p);
    pages.push_back(p);
  }
  std::vector<Page> pages;
  std::string problem;
};

inline bool samePage(const Page& a, const Page& b) {
  const auto sameRect = [](const Rect& r, const Rect& s) {
    return r.x == s.x && r.y == s.y && r.width == s.width && r.height == s.height &&
           r.fill == s.fill && r.level == s.level;
  };
  const auto sameGlyph = [](const Glyph& g, const Glyph& h) {
    return g.x == h.x && g.y == h.y && g.ch == h.ch && g.font == h.font;
  };
  return a.width == b.width && a.height == b.height && a.edge == b.edge && a.fonts == b.fonts &&
         a.right == b.right && a.bottom == b.bottom && a.dropped == b.dropped &&
         std::equal(a.rects.begin(), a.rects.end(), b.rects.begin(), b.rects.end(), sameRect) &&
         std::equal(a.glyphs.begin(), a.glyphs.end(), b.glyphs.begin(), b.glyphs.end(), sameGlyph);
}

inline std::vector<Page> printed(std::string_view job, std::size_t cut, std::string& problem) {
  CheckingSink sink;
  Interpreter printer(kLetter, sink);
  printer.feed(job.substr(0, cut));
  printer.feed(job.substr(cut));
  printer.finish();
  if (problem.empty()) problem = sink.problem;
  if (problem.empty() && printer.stackDepth() > kStackDepth) problem = "the stack beyond its depth";
  return std::move(sink.pages);
}

// Runs the bytes as one job, whole and cut in two where the first byte says (an escape cut
// in the middle must read alike, as the port hands the job over in pieces): every page keeps
// the invariants and the two give the same pages. With fonts, the pages are drawn too, at a
// scale that fits them on the sheet.
inline bool exercisePrintJob(const std::uint8_t* data, std::size_t size, const FontFiles* fonts) {
  const std::string_view job(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const std::vector<Page> whole = printed(job, size, problem);
  const std::size_t cut = size == 0 ? 0 : data[0] % size;
  const std::vector<Page> pieces = printed(job, cut, problem);
  if (!problem.empty()) return false;
  if (!std::equal(whole.begin(), whole.end(), pieces.begin(), pieces.end(), samePage)) return false;
  if (fonts == nullptr) return true;
  PdfRenderer renderer(*fonts, [](const unsigned char*, std::size_t) { return true; });
  for (const Page& p : whole) {
    const double scale = PdfRenderer::fitScale(p, p.edge);
    if (!(scale > 0 && scale <= 1)) return false;
    renderer.page(p);
  }
  return renderer.finish() && renderer.pages() >= static_cast<int>(whole.size());
}

inline bool exercisePrintJob(const std::uint8_t* data, std::size_t size) {
  return exercisePrintJob(data, size, nullptr);
}

}  // namespace pcl::fuzz
