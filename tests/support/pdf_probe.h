// Looking into a PDF with poppler's tools, as a reader of the document would: its page count
// (pdfinfo), its text and the boxes of its words (pdftotext), and a page as a grey bitmap
// (pdftoppm).
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::string runCommand(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

inline int pdfPages(const std::filesystem::path& pdf) {
  const std::string info = runCommand("pdfinfo " + quoted(pdf) + " 2>/dev/null");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The text of one page (1-based; 0 for all), laid out as on the page.
inline std::string pdfText(const std::filesystem::path& pdf, int page = 0) {
  std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return runCommand("pdftotext -layout" + range + " " + quoted(pdf) + " - 2>/dev/null");
}

struct PdfWord {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points from the page's top-left corner
  std::string text;
};

inline std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf, int page = 1) {
  const std::string html = runCommand("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                      std::to_string(page) + " " + quoted(pdf) + " - 2>/dev/null");
  std::vector<PdfWord> words;
  std::size_t at = 0;
  while ((at = html.find("<word ", at)) != std::string::npos) {
    PdfWord w;
    const auto attribute = [&](const std::string& name) {
      const auto a = html.find(name + "=\"", at);
      return std::stod(html.substr(a + name.size() + 2));
    };
    w.xMin = attribute("xMin");
    w.yMin = attribute("yMin");
    w.xMax = attribute("xMax");
    w.yMax = attribute("yMax");
    const auto open = html.find('>', at) + 1;
    w.text = html.substr(open, html.find("</word>", open) - open);
    words.push_back(w);
    at = open;
  }
  return words;
}

// A page in grey levels 0 (black) to 255 (white).
struct GreyBitmap {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Page page rendered at dpi (300: one pixel per printer dot). Anti-aliased as a reader shows
// it: a shape's edge on a whole dot is crisp, give or take a faint fringe of rounding.
inline GreyBitmap pdfBitmap(const std::filesystem::path& pdf, int page, int dpi,
                            const std::filesystem::path& work) {
  const std::filesystem::path out = work / "page";
  runCommand("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -f " +
             std::to_string(page) + " -l " + std::to_string(page) + " " + quoted(pdf) + " " +
             quoted(out) + " 2>/dev/null");
  std::ifstream in(out.string() + ".pgm", std::ios::binary);
  GreyBitmap b;
  std::string magic;
  int maxValue = 0;
  in >> magic >> b.width >> b.height >> maxValue;
  in.get();
  if (magic != "P5" || b.width <= 0 || b.height <= 0) return GreyBitmap{};
  b.pixels.resize(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height));
  in.read(reinterpret_cast<char*>(b.pixels.data()), static_cast<std::streamsize>(b.pixels.size()));
  return b;
}

}  // namespace testsupport
