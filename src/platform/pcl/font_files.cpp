// Asking fontconfig for the files of a family's four styles.
#include "platform/pcl/font_files.h"

#include <string_view>

#include "platform/pcl/graphics_libraries.h"

namespace pcl {

namespace {

// Outline formats cairo embeds as compact font programs rank first.
int formatRank(const std::string& file) {
  const auto ends = [&file](std::string_view e) {
    // The length test comes first because the unsigned subtraction would wrap for a name shorter
    // than the ending. Case counts: ".TTF" gets rank 2.
    return file.size() >= e.size() && file.compare(file.size() - e.size(), e.size(), e) == 0;
  };
  if (ends(".otf") || ends(".ttf")) return 0;
  if (ends(".t1") || ends(".pfb")) return 1;
  return 2;
}

// The starting rank is worse than any formatRank() gives, so the first file found for a style is
// taken.
struct Candidate {
  std::string file;
  int rank = 99;
};

}  // namespace

std::optional<FontFiles> findFontFiles(const std::vector<std::string>& families) {
  std::string why;  // the PDF job and the port ask for the libraries themselves, to say why
  const GraphicsLibraries* g = graphicsLibraries(why);
  if (g == nullptr || !g->FcInit()) return std::nullopt;
  for (const std::string& family : families) {
    FcPattern* pattern = g->FcPatternCreate();
    g->FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = g->FcObjectSetBuild(FC_FILE, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = g->FcFontList(nullptr, pattern, objects);
    // Both are released before the null test, so the early continue leaks neither.
    g->FcObjectSetDestroy(objects);
    g->FcPatternDestroy(pattern);
    if (set == nullptr) continue;
    Candidate styles[4];  // regular, bold, italic, bold italic
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      // These defaults stand when the font gives no single integer for the property.
      int weight = FC_WEIGHT_REGULAR;
      int slant = FC_SLANT_ROMAN;
      if (g->FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      g->FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
      g->FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
      // Weight adds 1 and slant 2, giving the index into styles: a bold italic font is 1 + 2 = 3.
      // Weights below bold count as regular.
      const int style = (weight >= FC_WEIGHT_BOLD ? 1 : 0) + (slant != FC_SLANT_ROMAN ? 2 : 0);
      // Copied because the string belongs to the font set, which is destroyed below.
      const std::string path = reinterpret_cast<const char*>(file);
      // Strictly less, so among files of equal rank the first listed stays.
      if (formatRank(path) < styles[style].rank) styles[style] = {path, formatRank(path)};
    }
    g->FcFontSetDestroy(set);
    // A family without a regular file is passed over, as the regular one stands in for missing
    // styles.
    if (styles[0].file.empty()) continue;
    FontFiles f;
    f.family = family;
    f.regular = styles[0].file;
    f.bold = styles[1].file.empty() ? f.regular : styles[1].file;
    f.italic = styles[2].file.empty() ? f.regular : styles[2].file;
    // Falls back to bold, which may itself already be the regular file.
    f.boldItalic = styles[3].file.empty() ? f.bold : styles[3].file;
    return f;
  }
  return std::nullopt;
}

}  // namespace pcl
