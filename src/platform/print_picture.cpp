// The first page of a job through the interpreter and the PDF renderer's own drawing.
#include "platform/print_picture.h"

#include <algorithm>

#include "platform/pcl/font_files.h"
#include "platform/pcl/interpreter.h"
#include "platform/pcl/paper.h"
#include "platform/pcl/pdf_renderer.h"

namespace platform {

namespace {

// Keeps the first page the job ejects; the others are not wanted.
class FirstPage final : public pcl::PageSink {
 public:
  void page(const pcl::Page& p) override {
    if (!first) first = p;
  }
  std::optional<pcl::Page> first;
};

}  // namespace

std::optional<PagePicture> printJobPicture(std::string_view job, int dpi, std::string& why) {
  const std::optional<pcl::FontFiles> fonts = pcl::findFontFiles();
  if (!fonts) {
    why = pcl::kNoFontMessage;
    return std::nullopt;
  }
  const pcl::Paper paper = pcl::systemPaper();
  FirstPage sink;
  pcl::Interpreter printer(paper, sink);
  printer.feed(job);
  printer.finish();
  pcl::Page page = sink.first.value_or(pcl::Page{});
  if (!sink.first) {
    page.width = paper.width;
    page.height = paper.height;
  }
  // The document is never written: the renderer is only asked for its drawing.
  pcl::PdfRenderer renderer(*fonts, [](const unsigned char*, std::size_t) { return true; });
  pcl::PdfRenderer::Picture drawn = renderer.picture(page, std::clamp(dpi, 1, 300));
  return PagePicture{drawn.width, drawn.height, std::clamp(dpi, 1, 300), std::move(drawn.grey)};
}

double paperHeightInches() { return pcl::systemPaper().height / 300.0; }

}  // namespace platform
