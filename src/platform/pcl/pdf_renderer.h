// The PDF back end of the emulated printer: each page the interpreter ejects becomes one PDF
// page drawn with cairo. Rules and fills are rectangles at their exact dot geometry (300 dots
// per inch), a shading is the grey of its percentage, the cross-hatch patterns are lines, and
// the text is set in the Courier-metric font (font_files.h), embedded, each character at the
// position the printer gave it.
//
// Drawing order follows the printer's transparent patterns, under which a shading never
// whitens what is already black: shadings first (lighter ones under darker ones), then
// cross-hatching, then rules and erasures in the order sent, then the text.
//
// A page whose marks would fall off the sheet (a landscape form wider than the paper, a text
// length longer than the page) is scaled down uniformly, from the sheet's top-left corner,
// until it fits inside the sheet less the printer's unprintable edge. Marks inside the sheet
// but within that edge are drawn where they fall and leave the page's scale alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/pcl/font_files.h"
#include "platform/pcl/page.h"

namespace pcl {

class PdfRenderer final : public PageSink {
 public:
  // write gets the PDF's bytes as they are made; it returns false when they could not be
  // written, which fails the document.
  using Write = std::function<bool(const unsigned char* data, std::size_t size)>;

  PdfRenderer(const FontFiles& fonts, Write write);
  ~PdfRenderer() override;
  PdfRenderer(const PdfRenderer&) = delete;
  PdfRenderer& operator=(const PdfRenderer&) = delete;

  void page(const Page& p) override;
  // Ends the document (a document without pages gets one blank page, so that it is a valid
  // PDF). true when every byte was written.
  bool finish();
  bool failed() const;
  int pages() const { return pages_; }

  // The page drawn as the PDF draws it (fitted the same way) at dpi dots an inch (1..300), in
  // grey: width x height bytes, row after row, 0 black to 255 white. The print preview shows
  // a job's page this way; the document is not touched.
  struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> grey;
  };
  Picture picture(const Page& p, int dpi);

  // The factor a page is drawn at: 1, or less for marks that would fall off the sheet
  // (those within the unprintable edge but on the sheet do not count).
  static double fitScale(const Page& p, int edge);

 struct Impl;  // cairo's state (pdf_renderer.cpp)

 private:
  std::unique_ptr<Impl> impl_;
  int pages_ = 0;
};

}  // namespace pcl
