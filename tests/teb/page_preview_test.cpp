// ZOR_PREVIEW=page: Alt-P shows the page the form prints on, and its picture file is that
// page as the PDF destination prints it, read back at the same resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "designer_run.h"
#include "support/pdf_probe.h"
#include "support/temp_dir.h"
#include "teb/page_preview.h"
#include "teb/print_run.h"

namespace tebtest {
namespace {

// The grey pixels of a PNG as the platform's writer makes it (8-bit grey, stored blocks);
// empty for anything else.
testsupport::GreyBitmap readStoredPng(const std::string& png) {
  testsupport::GreyBitmap b;
  const auto be32 = [&png](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4 && at + i < png.size(); ++i) {
      v = (v << 8) | static_cast<unsigned char>(png[at + i]);
    }
    return v;
  };
  std::string idat;
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = be32(at);
    const std::string type = png.substr(at + 4, 4);
    if (at + 12 + length > png.size()) return {};
    if (type == "IHDR") {
      b.width = static_cast<int>(be32(at + 8));
      b.height = static_cast<int>(be32(at + 12));
    }
    if (type == "IDAT") idat += png.substr(at + 8, length);
    at += 12 + length;
  }
  std::string raw;
  for (std::size_t at = 2; at + 5 <= idat.size();) {  // past the zlib header
    const std::size_t n = static_cast<unsigned char>(idat[at + 1]) |
                          static_cast<std::size_t>(static_cast<unsigned char>(idat[at + 2])) << 8;
    raw += idat.substr(at + 5, n);
    if ((idat[at] & 1) != 0) break;
    at += 5 + n;
  }
  const auto w = static_cast<std::size_t>(b.width);
  if (b.width <= 0 || raw.size() < (w + 1) * static_cast<std::size_t>(b.height)) return {};
  for (int y = 0; y < b.height; ++y) {
    const std::string row = raw.substr(static_cast<std::size_t>(y) * (w + 1) + 1, w);
    b.pixels.insert(b.pixels.end(), row.begin(), row.end());
  }
  return b;
}

// A form with a box, text inside it and a shaded span.
void drawForm(teb::Designer& d) {
  d.createForm({20, 60});
  form::FormGrid& g = d.doc.text;
  g.replace(2, 3, "\xDA" + std::string(40, '\xC4') + "\xBF");
  for (int line = 3; line <= 6; ++line) {
    g.setCell(line, 3, 0xB3);
    g.setCell(line, 44, 0xB3);
  }
  g.replace(7, 3, "\xC0" + std::string(40, '\xC4') + "\xD9");
  g.replace(4, 6, "Invoice 27  Total $1,500.00");
  g.replace(9, 3, std::string(30, '\xB1'));
}

// The designer on the form until the keys run out, on a terminal that does or does not draw
// sixel.
void runWithForm(testsupport::HeadlessMachine& hm, teb::Designer& designer, bool sixel) {
  hm.terminal().setDrawsSixel(sixel);
  hm.run([&] {
    designer.startUp();
    drawForm(designer);
    designer.editLoop();
  });
}

// The picture against the PDF's page as a reader rasterises it at the same resolution. The
// two rasterisers place a character's outline differently by up to a quarter pixel across (the
// reader sets glyphs on quarter pixels), which moves a black edge's share of a pixel by at most
// 64 grey levels, and the reader adds a faint fringe to the edges of rules: so no pixel may
// differ by more than that and a few levels of rounding, and on average hardly at all. A shift
// of a whole pixel, or a rule drawn at another scale, differs by far more at every edge.
void expectTheReadersPage(const testsupport::GreyBitmap& picture, const std::filesystem::path& pdf,
                          int dpi, const std::filesystem::path& work) {
  const testsupport::GreyBitmap reader = testsupport::pdfBitmap(pdf, 1, dpi, work);
  ASSERT_EQ(reader.width, picture.width) << dpi;
  ASSERT_EQ(reader.height, picture.height) << dpi;
  int dark = 0, marked = 0, worst = 0;
  long total = 0;
  for (int y = 0; y < reader.height; ++y) {
    for (int x = 0; x < reader.width; ++x) {
      const int a = reader.at(x, y), b = picture.at(x, y);
      dark += a < 96 ? 1 : 0;
      if (a == 255 && b == 255) continue;
      ++marked;
      total += std::abs(a - b);
      worst = std::max(worst, std::abs(a - b));
    }
  }
  EXPECT_GT(dark, 1000) << "the box, the text and the shade are on the page";
  EXPECT_LE(worst, 72) << dpi << " dpi";
  EXPECT_LE(static_cast<double>(total) / std::max(1, marked), 6.0) << dpi << " dpi";
}

class PagePreview : public ::testing::Test {
 protected:
  PagePreview() {
    ::setenv("ZOR_PREVIEW", "page", 1);
    ::setenv("ZOR_PAPER", "letter", 1);
    ::setenv("ZOR_PREVIEW_PNG", (dir.path() / "page.png").c_str(), 1);
  }
  ~PagePreview() override {
    ::unsetenv("ZOR_PREVIEW");
    ::unsetenv("ZOR_PAPER");
    ::unsetenv("ZOR_PREVIEW_PNG");
  }
  testsupport::TempDir dir;
};

TEST_F(PagePreview, ThePictureIsThePrintedPageAtTheSameResolution) {
  testsupport::HeadlessMachine hm("Enter Alt-P 'a'");
  teb::Designer designer{{}, RunOptions::missingListProgram()};
  runWithForm(hm, designer, true);
  const platform::HeadlessTerminal& t = hm.terminal();
  ASSERT_TRUE(t.canvas().has_value());
  EXPECT_EQ(t.canvas()->width(), 640);
  EXPECT_EQ(t.canvas()->height(), 400) << "the sixel screen: 200 rows shown twice";
  EXPECT_TRUE(t.tones().empty());
  EXPECT_EQ(t.frames().back().cells, t.frames()[1].cells) << "the text screen given back";

  // The same form printed to a PDF.
  platform::MachineSettings toPdf;
  toPdf.printer = (dir.path() / "page.pdf").string();
  testsupport::HeadlessMachine printing("", toPdf);
  printing.run([&] {
    const teb::PrintRunSteps steps{[](bool asks) { return std::optional<bool>(asks); }, [] {},
                                   [](int, int) {}, [] { return true; }};
    teb::sendDocument(designer.doc, designer.printerCodes, "L", steps);
  });
  const testsupport::GreyBitmap file = readStoredPng(dir.read("page.png"));
  ASSERT_EQ(file.width, 850);
  ASSERT_EQ(file.height, 1100);
  expectTheReadersPage(file, dir.path() / "page.pdf", 100, dir.path());
}

TEST_F(PagePreview, WithoutSixelTheLayoutPreviewWithANote) {
  testsupport::HeadlessMachine hm("Enter Alt-P 'a' 'b'");
  teb::Designer designer{{}, RunOptions::missingListProgram()};
  runWithForm(hm, designer, false);
  const platform::HeadlessTerminal& t = hm.terminal();
  bool note = false;
  for (const platform::Frame& f : t.frames()) {
    for (int row = 1; row <= 25; ++row) {
      note = note || f.rowUtf8(row, 1, 80).find("needs sixel graphics") != std::string::npos;
    }
  }
  EXPECT_TRUE(note);
  ASSERT_TRUE(t.canvas().has_value());
  EXPECT_EQ(t.canvas()->height(), 200) << "the layout preview";
}

}  // namespace
}  // namespace tebtest
