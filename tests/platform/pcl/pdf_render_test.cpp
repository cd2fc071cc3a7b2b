// The golden LaserJet print file of the print-line renderer on the emulated printer, read
// back as a reader sees it: rule edges at the pixels the dot geometry puts them (a bitmap at
// 300 dpi, one pixel a dot), words on the character grid (pdftotext -bbox), and random damage
// to the file printed without a crash or a broken page.
#include "platform/pcl/pdf_job.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "fuzz/page_check.h"
#include "platform/file_size_limit.h"
#include "support/pdf_probe.h"
#include "support/temp_dir.h"

namespace pcl {
namespace {

namespace fs = std::filesystem;

std::string golden() {
  const fs::path p = fs::path(__FILE__).parent_path() / "../../lib/prtline/golden/sample_form.pcl";
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Prints job into the PDF file at path; the number of pages.
int printPdf(const std::string& job, const fs::path& path, const Paper& paper = kLetter) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::string why;
  std::unique_ptr<PdfJob> pdf = PdfJob::start(fd, paper, why);
  EXPECT_TRUE(pdf) << why;
  if (!pdf) return -1;
  pdf->feed(job);
  EXPECT_TRUE(pdf->finish());
  ::close(fd);
  return pdf->pages();
}

// The sample's geometry on Letter portrait: column c (from 1) starts at 75 + 30 (c - 1) dots,
// row r (from 0) has its baseline at 137 + 50 r (the 2-line top margin, 3/4 of a line down).
constexpr int col(int c) { return 75 + 30 * (c - 1); }
constexpr int baseline(int r) { return 137 + 50 * r; }

class GoldenPdf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testsupport::TempDir;
    pdf_ = dir_->path() / "sample.pdf";
    pages_ = printPdf(golden(), pdf_);
    page_ = testsupport::pdfBitmap(pdf_, 1, 300, dir_->path());
  }
  static void TearDownTestSuite() { delete dir_; }

  static bool dark(int x, int y) { return page_.at(x, y) >= 0 && page_.at(x, y) < 64; }
  static bool white(int x, int y) { return page_.at(x, y) > 200; }
  static int grey(int x, int y) { return page_.at(x, y); }

  static testsupport::TempDir* dir_;
  static fs::path pdf_;
  static int pages_;
  static testsupport::GreyBitmap page_;
};

testsupport::TempDir* GoldenPdf::dir_ = nullptr;
fs::path GoldenPdf::pdf_;
int GoldenPdf::pages_ = 0;
testsupport::GreyBitmap GoldenPdf::page_;

TEST_F(GoldenPdf, OnePageTheSizeOfTheSheet) {
  EXPECT_EQ(pages_, 1);
  EXPECT_EQ(testsupport::pdfPages(pdf_), 1);
  ASSERT_EQ(page_.width, 2550);
  ASSERT_EQ(page_.height, 3300);
}

TEST_F(GoldenPdf, RuleEdgesLieOnTheirDots) {
  ASSERT_EQ(page_.width, 2550);
  // The corner ┌ of the first box: its arm 3 dots high from 16 above the baseline, its leg 3
  // dots wide from 14 dots into the cell, down to the cell's bottom.
  const int x = col(1) + 14, y = baseline(0) - 16;
  EXPECT_TRUE(white(x + 5, y - 1));
  EXPECT_TRUE(dark(x + 5, y));
  EXPECT_TRUE(dark(x + 5, y + 2));
  EXPECT_TRUE(white(x + 5, y + 3));
  EXPECT_TRUE(white(x - 1, y + 10));
  EXPECT_TRUE(dark(x, y + 10));
  EXPECT_TRUE(dark(x + 2, y + 10));
  EXPECT_TRUE(white(x + 3, y + 10));
  EXPECT_TRUE(dark(x + 1, baseline(0) + 13));
  EXPECT_TRUE(white(x - 2, y)) << "nothing left of the corner";

  // The tee ├ on row 2: the arm reaches right from the leg, 16 above the baseline.
  const int teeY = baseline(2) - 16;
  EXPECT_TRUE(white(col(1) + 20, teeY - 1));
  EXPECT_TRUE(dark(col(1) + 20, teeY));
  EXPECT_TRUE(dark(col(1) + 29, teeY + 2));
  EXPECT_TRUE(white(col(1) + 20, teeY + 3));
  EXPECT_TRUE(dark(col(1) + 15, baseline(2) - 36));
  EXPECT_TRUE(dark(col(1) + 15, baseline(2) + 13));

  // The double line ═ of the second box: two strokes, 21 and 11 dots above the baseline.
  const int dx = col(12) + 5, b = baseline(0);
  for (int yy : {b - 22, b - 18, b - 17, b - 12, b - 8}) EXPECT_TRUE(white(dx, yy)) << yy;
  for (int yy : {b - 21, b - 19, b - 11, b - 9}) EXPECT_TRUE(dark(dx, yy)) << yy;
}

TEST_F(GoldenPdf, ShadesSpanTheirComputedAreasInTheirGreys) {
  ASSERT_EQ(page_.width, 2550);
  // Row 6: fourteen ░ from column 2, 8 %: from the middle of column 1 to the middle of
  // column 16, from 63 dots above the baseline to 37 below.
  const int top = baseline(6) - 63, bottom = baseline(6) + 37;
  EXPECT_EQ(grey(300, top - 1), 255);
  EXPECT_NEAR(grey(300, top), 235, 4);
  EXPECT_NEAR(grey(300, bottom - 1), 235, 4);
  EXPECT_NEAR(grey(300, bottom), 191, 4) << "where row 8's 25 % span begins";
  EXPECT_EQ(grey(col(2) - 16, baseline(6)), 255);
  EXPECT_NEAR(grey(col(2) - 15, baseline(6)), 235, 4);
  // ▓ at 40 % is darker, yet text over it would stay legible.
  EXPECT_NEAR(grey(col(20), baseline(6)), 153, 8);
  // Row 8: the continuous-shade span from the marker in column 2 to the one in column 18,
  // at the 25 % of its first shade character: 30 x 17 + 30 dots wide from the middle of the
  // cell before the opening marker.
  const int spanEnd = col(2) - 15 + 30 * 17 + 30;
  EXPECT_NEAR(grey(col(2) - 15, baseline(8) - 40), 191, 4);
  EXPECT_NEAR(grey(spanEnd - 1, baseline(8) - 40), 191, 4);
  EXPECT_EQ(grey(spanEnd, baseline(8) - 40), 255);
  // The solid block's ▀ top edge: █ cells are black from 36 above the baseline.
  EXPECT_TRUE(dark(col(37) + 15, baseline(0) - 36));
  EXPECT_TRUE(white(col(37) + 15, baseline(0) - 37));
}

TEST_F(GoldenPdf, WordsSitOnTheCharacterGrid) {
  const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(pdf_);
  const auto find = [&](const std::string& text) {
    for (const auto& w : words) {
      if (w.text == text) return w;
    }
    ADD_FAILURE() << text << " not found";
    return testsupport::PdfWord{};
  };
  constexpr double kPointsPerDot = 72.0 / 300.0;
  struct Case {
    std::string word;
    int column, row;
  };
  const Case cases[] = {{"Single", 2, 1}, {"Double", 11, 1}, {"Solid", 38, 1},
                        {"Total:", 5, 8}, {"Thank", 22, 8}};
  const testsupport::PdfWord single = find("Single");
  for (const Case& c : cases) {
    const testsupport::PdfWord w = find(c.word);
    // 0.25 inch + (c - 1) x 0.1 inch, in points.
    EXPECT_NEAR(w.xMin, 18 + (c.column - 1) * 7.2, 0.3) << c.word;
    EXPECT_NEAR(w.xMax - w.xMin, static_cast<double>(c.word.size()) * 7.2, 0.3) << c.word << ": 10 characters an inch";
    EXPECT_NEAR(w.yMin - single.yMin, (c.row - 1) * 50 * kPointsPerDot, 0.3) << c.word;
  }
  EXPECT_LT(single.yMin, baseline(1) * kPointsPerDot);
  EXPECT_GT(single.yMax, baseline(1) * kPointsPerDot);
}

TEST(PdfJob, DamagedPrintFilesPrintWithoutACrashOrABrokenPage) {
  const std::string sound = golden();
  std::mt19937 random(20261224);
  testsupport::TempDir dir;
  for (int run = 0; run < 400; ++run) {
    std::string job = sound;
    const int damage = 1 + static_cast<int>(random() % 12);
    for (int d = 0; d < damage; ++d) {
      const std::size_t at = random() % job.size();
      switch (random() % 4) {
        case 0: job[at] = static_cast<char>(random()); break;
        case 1: job.erase(at, random() % 40); break;
        case 2: job.insert(at, std::string(1 + random() % 8, static_cast<char>("\x1b*&(0123456789+-.aPWXY"[random() % 22]))); break;
        default: job.insert(at, job.substr(random() % job.size(), random() % 200)); break;
      }
    }
    ASSERT_TRUE(fuzz::exercisePrintJob(reinterpret_cast<const std::uint8_t*>(job.data()), job.size()))
        << "run " << run;
    if (run % 40 == 0) {
      const fs::path out = dir.path() / ("damaged" + std::to_string(run) + ".pdf");
      ASSERT_GE(printPdf(job, out), 1) << "run " << run;
      ASSERT_GE(testsupport::pdfPages(out), 1) << "run " << run << ": a valid PDF";
    }
  }
}

// A page is in the file once the bytes that end it are fed, not at the end of the job; a write
// the file refuses is held, the drawing going on into the hold, and written when the file
// takes bytes again, so that the same document ends whole.
TEST(PdfJob, EachPageIsWrittenAsItCompletesAndWhatAFullDiskRefusesIsHeld) {
  testsupport::TempDir dir;
  const fs::path path = dir.path() / "run.pdf";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::string why;
  std::unique_ptr<PdfJob> pdf = PdfJob::start(fd, kLetter, why);
  ASSERT_TRUE(pdf) << why;
  const auto page = [](int n) { return "Page " + std::to_string(n) + " of the run\r\n\f"; };
  pdf->feed(page(1));
  const auto first = fs::file_size(path);
  pdf->feed(page(2));
  EXPECT_GT(fs::file_size(path), first) << "the second page is written as it completes";
  {
    platform::FileSizeLimit full(fs::file_size(path) + 100);
    for (int n = 3; n <= 6; ++n) pdf->feed(page(n));
    EXPECT_EQ(pdf->writeError(), EFBIG);
    EXPECT_GT(pdf->held(), 0u);
    EXPECT_FALSE(pdf->flush());
    EXPECT_FALSE(pdf->finish()) << "the end of the document is held too";
    full.lift();
    EXPECT_TRUE(pdf->flush());
    EXPECT_EQ(pdf->writeError(), 0);
    EXPECT_EQ(pdf->held(), 0u);
  }
  EXPECT_TRUE(pdf->finish());
  ::close(fd);
  EXPECT_EQ(testsupport::pdfPages(path), 6);
  EXPECT_NE(testsupport::pdfText(path, 6).find("Page 6 of the run"), std::string::npos);
}

TEST(PdfJob, WithoutTheFontItSaysWhichPackagesToInstall) {
  EXPECT_FALSE(findFontFiles({"No Such Family Anywhere"}));
  const std::string message = kNoFontMessage;
  EXPECT_NE(message.find("fonts-urw-base35"), std::string::npos);
  EXPECT_NE(message.find("fonts-liberation"), std::string::npos);
  const std::optional<FontFiles> found = findFontFiles();
  ASSERT_TRUE(found) << "the test machine has the font";
  EXPECT_EQ(found->family, "Nimbus Mono PS");
}

TEST(PdfJob, OnlyAPageWhoseMarksFallOffThePaperIsScaledDownWhole) {
  // A4 portrait, its unprintable edge 71 dots: the factor for marks reaching right and bottom.
  struct Case {
    const char* what;
    float right, bottom;
    double scale;
  } cases[] = {
      {"inside the printable area", 1000, 3000, 1},
      {"80 columns: into the edge, on the sheet", 71 + 80 * 30, 3000, 1},
      {"to the very edge of the sheet", 2480, 3508, 1},
      {"81 columns: off the sheet", 71 + 81 * 30, 3000, (2480.0 - 71) / (71 + 81 * 30)},
      {"a text length longer than the page", 1000, 5000, (3508.0 - 71) / 5000},
  };
  for (const Case& c : cases) {
    Page p;
    p.width = 2480;
    p.height = 3508;
    p.right = c.right;
    p.bottom = c.bottom;
    EXPECT_NEAR(PdfRenderer::fitScale(p, 71), c.scale, 1e-9) << c.what;
  }
}

}  // namespace
}  // namespace pcl
