// Pages to PDF through cairo's PDF surface and its FreeType font faces.
#include "platform/pcl/pdf_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/pcl/graphics_libraries.h"
#include "platform/text/utf8.h"

namespace pcl {

namespace {

// Draws pages onto one cairo PDF surface in the page's own dots, under a scale that turns dots
// into points and shrinks an oversized form. page() paints the rectangles first, through a
// recording shared by pages with equal rectangles, then the text in black on top. The PDF bytes
// leave through writeToSink(), which latches a failure in writeFailed; from then on page() draws
// nothing and finish() returns false.
constexpr double kPointsPerDot = 72.0 / 300.0;
constexpr double kHatchSpacing = 18;  // dots between the lines of a cross-hatch pattern
constexpr double kHatchLine = 2;

cairo_status_t writeToSink(void* closure, const unsigned char* data, unsigned int length);

}  // namespace

struct PdfRenderer::Impl {
  const GraphicsLibraries* g = nullptr;  // nullptr: cairo or fontconfig could not be opened
  Write write;
  bool writeFailed = false;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  // The arrays of four share one index: 1 for bold plus 2 for italic, so 3 is bold italic.
  std::array<cairo_font_face_t*, 4> faces{};
  std::array<cairo_scaled_font_t*, 4> lookup{};  // at 1 unit, to find glyph indexes
  std::array<std::unordered_map<char32_t, unsigned long>, 4> glyphIndex;
  // The rules and fills of recent pages, drawn once each: a run of one form for many names
  // repeats them page after page, and the document then holds them once.
  struct Drawing {
    std::vector<Rect> rects;
    cairo_surface_t* surface = nullptr;
  };
  std::vector<Drawing> drawings;  // the most recent last
  static constexpr std::size_t kDrawingsKept = 8;

  cairo_surface_t* drawingOf(const Page& p) {
    const auto same = [&p](const Drawing& d) {
      return d.rects.size() == p.rects.size() &&
             std::equal(d.rects.begin(), d.rects.end(), p.rects.begin(), [](const Rect& a, const Rect& b) {
               return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
                      a.fill == b.fill && a.level == b.level;
             });
    };
    for (auto it = drawings.begin(); it != drawings.end(); ++it) {
      if (same(*it)) {
        std::rotate(it, it + 1, drawings.end());
        return drawings.back().surface;
      }
    }
    if (drawings.size() == kDrawingsKept) {
      g->cairo_surface_destroy(drawings.front().surface);
      drawings.erase(drawings.begin());
    }
    cairo_surface_t* recording =
        g->cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* to = g->cairo_create(recording);
    shades(to, p);
    rules(to, p);
    g->cairo_destroy(to);
    drawings.push_back(Drawing{p.rects, recording});
    return recording;
  }

  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string utf8;

  unsigned long indexOf(int face, char32_t ch) {
    auto& cache = glyphIndex[face];
    if (const auto found = cache.find(ch); found != cache.end()) return found->second;
    std::string text;
    platform::appendUtf8(text, ch);
    cairo_glyph_t* out = nullptr;
    int count = 0;
    unsigned long index = 0;
    if (g->cairo_scaled_font_text_to_glyphs(lookup[face], 0, 0, text.data(),
                                            static_cast<int>(text.size()), &out, &count,
                                            nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1) {
      index = out[0].index;
    }
    g->cairo_glyph_free(out);
    cache.emplace(ch, index);
    return index;
  }

  void shades(cairo_t* to, const Page& p) {
    std::vector<const Rect*> list;
    for (const Rect& r : p.rects) {
      if (r.fill == Fill::Shade) list.push_back(&r);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Rect* a, const Rect* b) { return a->level < b->level; });
    for (std::size_t i = 0; i < list.size();) {
      const int level = list[i]->level;
      for (; i < list.size() && list[i]->level == level; ++i) {
        g->cairo_rectangle(to, list[i]->x, list[i]->y, list[i]->width, list[i]->height);
      }
      const double grey = 1.0 - level / 100.0;
      g->cairo_set_source_rgb(to, grey, grey, grey);
      g->cairo_fill(to);
    }
  }

  void hatch(cairo_t* to, const Rect& r) {
    g->cairo_save(to);
    g->cairo_rectangle(to, r.x, r.y, r.width, r.height);
    g->cairo_clip(to);
    g->cairo_set_source_rgb(to, 0, 0, 0);
    g->cairo_set_line_width(to, kHatchLine);
    const double span = r.width + r.height;
    const bool across = r.level == 1 || r.level == 5;
    const bool down = r.level == 2 || r.level == 5;
    const bool rising = r.level == 3 || r.level == 6;
    const bool falling = r.level == 4 || r.level == 6;
    for (double d = 0; d <= span; d += kHatchSpacing) {
      if (across && d <= r.height) {
        g->cairo_move_to(to, r.x, r.y + d);
        g->cairo_rel_line_to(to, r.width, 0);
      }
      if (down && d <= r.width) {
        g->cairo_move_to(to, r.x + d, r.y);
        g->cairo_rel_line_to(to, 0, r.height);
      }
      if (rising) {
        g->cairo_move_to(to, r.x + d, r.y);
        g->cairo_rel_line_to(to, -span, span);
      }
      if (falling) {
        g->cairo_move_to(to, r.x + r.width - d, r.y);
        g->cairo_rel_line_to(to, span, span);
      }
    }
    g->cairo_stroke(to);
    g->cairo_restore(to);
  }

  void rules(cairo_t* to, const Page& p) {
    for (std::size_t i = 0; i < p.rects.size();) {
      const Fill fill = p.rects[i].fill;
      if (fill == Fill::Shade) {
        ++i;
        continue;
      }
      if (fill == Fill::Hatch) {
        hatch(to, p.rects[i++]);
        continue;
      }
      for (; i < p.rects.size() && p.rects[i].fill == fill; ++i) {
        const Rect& r = p.rects[i];
        g->cairo_rectangle(to, r.x, r.y, r.width, r.height);
      }
      const double v = fill == Fill::White ? 1 : 0;
      g->cairo_set_source_rgb(to, v, v, v);
      g->cairo_fill(to);
    }
  }

  // pixelsPerDot is 0 for the document. For a picture it is the pixels a dot covers, and the
  // text is placed as a PDF reader rasterises the document's: each baseline on the pixel row
  // it falls in, each character's outline filled at its own column (the reader takes the
  // nearest quarter pixel or so). Cairo's image surface would round every glyph to the nearer
  // whole pixel, half a pixel off either way: a line of text one row lower than the reader
  // shows it, and uneven spacing at a screen's resolution.
  void text(const Page& p, double pixelsPerDot = 0) {
    g->cairo_set_source_rgb(cr, 0, 0, 0);
    for (std::size_t i = 0; i < p.glyphs.size();) {
      const Glyph& first = p.glyphs[i];
      const FontSpec style = first.font < p.fonts.size() ? p.fonts[first.font] : FontSpec{};
      const int face = (style.bold ? 1 : 0) + (style.italic ? 2 : 0);
      glyphs.clear();
      clusters.clear();
      utf8.clear();
      for (; i < p.glyphs.size() && p.glyphs[i].font == first.font && p.glyphs[i].y == first.y;
           ++i) {
        const Glyph& mark = p.glyphs[i];
        const std::size_t before = utf8.size();
        platform::appendUtf8(utf8, mark.ch);
        const double y =
            pixelsPerDot > 0 ? std::floor(mark.y * pixelsPerDot) / pixelsPerDot : mark.y;
        glyphs.push_back(cairo_glyph_t{indexOf(face, mark.ch), mark.x, y});
        clusters.push_back(cairo_text_cluster_t{static_cast<int>(utf8.size() - before), 1});
      }
      g->cairo_set_font_face(cr, faces[face]);
      g->cairo_set_font_size(cr, style.size);
      if (pixelsPerDot > 0) {
        g->cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        g->cairo_fill(cr);
        continue;
      }
      g->cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                                static_cast<int>(glyphs.size()), clusters.data(),
                                static_cast<int>(clusters.size()),
                                static_cast<cairo_text_cluster_flags_t>(0));
    }
  }
};

namespace {

// After one failure the sink is not called again, so no later bytes can follow a gap in the
// document.
cairo_status_t writeToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* impl = static_cast<PdfRenderer::Impl*>(closure);
  if (impl->writeFailed || !impl->write(data, length)) {
    impl->writeFailed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

cairo_font_face_t* faceForFile(const GraphicsLibraries* g, const std::string& file) {
  FcPattern* pattern = g->FcPatternCreate();
  g->FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
  g->FcPatternAddInteger(pattern, FC_INDEX, 0);
  cairo_font_face_t* face = g->cairo_ft_font_face_create_for_pattern(pattern);
  g->FcPatternDestroy(pattern);
  return face;
}

}  // namespace

PdfRenderer::PdfRenderer(const FontFiles& fonts, Write write) : impl_(std::make_unique<Impl>()) {
  impl_->write = std::move(write);
  std::string why;  // PdfJob::start has said it already
  const GraphicsLibraries* g = impl_->g = graphicsLibraries(why);
  if (g == nullptr) return;
  impl_->surface = g->cairo_pdf_surface_create_for_stream(
      writeToSink, impl_.get(), 2550 * kPointsPerDot, 3300 * kPointsPerDot);
  g->cairo_pdf_surface_set_metadata(impl_->surface, CAIRO_PDF_METADATA_CREATOR, "zor printer");
  impl_->cr = g->cairo_create(impl_->surface);
  cairo_font_options_t* options = g->cairo_font_options_create();
  g->cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  g->cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  g->cairo_set_font_options(impl_->cr, options);
  cairo_matrix_t unit;
  g->cairo_matrix_init_identity(&unit);
  for (int f = 0; f < 4; ++f) {
    impl_->faces[f] = faceForFile(g, fonts.file((f & 1) != 0, (f & 2) != 0));
    impl_->lookup[f] = g->cairo_scaled_font_create(impl_->faces[f], &unit, &unit, options);
  }
  g->cairo_font_options_destroy(options);
}

PdfRenderer::~PdfRenderer() {
  impl_->writeFailed = true;  // a document given up is not written out on the way
  const GraphicsLibraries* g = impl_->g;
  if (g == nullptr) return;
  g->cairo_destroy(impl_->cr);
  g->cairo_surface_destroy(impl_->surface);
  for (const Impl::Drawing& d : impl_->drawings) g->cairo_surface_destroy(d.surface);
  for (int f = 0; f < 4; ++f) {
    g->cairo_scaled_font_destroy(impl_->lookup[f]);
    g->cairo_font_face_destroy(impl_->faces[f]);
  }
}

double PdfRenderer::fitScale(const Page& p, int edge) {
  // Only marks off the sheet make a page smaller. A mark that reaches into the printer's
  // unprintable edge but stays on the sheet (the shade of a span in a form's last column
  // overhangs its cell by half a cell) is drawn where it falls, not clipped at the edge as a
  // LaserJet would: the PDF goes on to another printer or a screen with margins of its own,
  // which clip what they cannot print, while scaling would move every rule of a form meant
  // for pre-printed stationery. A page that must shrink is fitted inside the edge, as the
  // printer's own text would be.
  if (p.right <= static_cast<double>(p.width) && p.bottom <= static_cast<double>(p.height)) {
    return 1;
  }
  const double width = p.width - edge;
  const double height = p.height - edge;
  double scale = 1;
  if (p.right > width) scale = std::min(scale, width / p.right);
  if (p.bottom > height) scale = std::min(scale, height / p.bottom);
  return scale;
}

void PdfRenderer::page(const Page& p) {
  if (failed()) return;
  const GraphicsLibraries* g = impl_->g;
  cairo_t* cr = impl_->cr;
  g->cairo_pdf_surface_set_size(impl_->surface, p.width * kPointsPerDot,
                                p.height * kPointsPerDot);
  g->cairo_identity_matrix(cr);
  const double scale = fitScale(p, p.edge) * kPointsPerDot;
  g->cairo_scale(cr, scale, scale);
  if (!p.rects.empty()) {
    g->cairo_set_source_surface(cr, impl_->drawingOf(p), 0, 0);
    g->cairo_paint(cr);
  }
  impl_->text(p);
  g->cairo_show_page(cr);
  ++pages_;
}

PdfRenderer::Picture PdfRenderer::picture(const Page& p, int dpi) {
  dpi = std::clamp(dpi, 1, 300);
  Picture out;
  const GraphicsLibraries* g = impl_->g;
  if (g == nullptr) return out;
  out.width = std::max(1, p.width * dpi / 300);
  out.height = std::max(1, p.height * dpi / 300);
  cairo_surface_t* image =
      g->cairo_image_surface_create(CAIRO_FORMAT_RGB24, out.width, out.height);
  cairo_t* saved = impl_->cr;
  impl_->cr = g->cairo_create(image);
  cairo_font_options_t* options = g->cairo_font_options_create();
  g->cairo_get_font_options(saved, options);
  g->cairo_set_font_options(impl_->cr, options);
  g->cairo_font_options_destroy(options);
  g->cairo_set_source_rgb(impl_->cr, 1, 1, 1);
  g->cairo_paint(impl_->cr);
  const double scale = fitScale(p, p.edge) * dpi / 300.0;
  g->cairo_scale(impl_->cr, scale, scale);
  // Drawn afresh, not painted from the recording the document keeps: an image surface replays a
  // recording through an image of rounded extents, which draws the rules a little smaller.
  impl_->shades(impl_->cr, p);
  impl_->rules(impl_->cr, p);
  impl_->text(p, scale);
  g->cairo_destroy(impl_->cr);
  impl_->cr = saved;
  g->cairo_surface_flush(image);
  const unsigned char* data = g->cairo_image_surface_get_data(image);
  const int stride = g->cairo_image_surface_get_stride(image);
  out.grey.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height && data != nullptr; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // RGB24 keeps each pixel in 32 bits of native order; green stands for the grey.
      std::uint32_t px = 0;
      std::memcpy(&px, data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                           static_cast<std::size_t>(x) * 4, 4);
      out.grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
               static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((px >> 8) & 0xFF);
    }
  }
  g->cairo_surface_destroy(image);
  return out;
}

bool PdfRenderer::finish() {
  if (pages_ == 0) page(Page{});
  const GraphicsLibraries* g = impl_->g;
  if (g == nullptr) return false;
  g->cairo_surface_finish(impl_->surface);
  return !failed();
}

bool PdfRenderer::failed() const {
  const GraphicsLibraries* g = impl_->g;
  return g == nullptr || impl_->writeFailed ||
         g->cairo_surface_status(impl_->surface) != CAIRO_STATUS_SUCCESS;
}

}  // namespace pcl
