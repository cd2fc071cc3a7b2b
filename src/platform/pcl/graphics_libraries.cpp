// cairo and fontconfig opened at the first PDF and their functions bound by name.
#include "platform/pcl/graphics_libraries.h"

#include "platform/loader/shared_library.h"

namespace pcl {

// Opens cairo and then fontconfig at run time and fills a table of function pointers, which
// graphicsLibraries() builds once and shares with its callers. The result is all or nothing: a
// table is returned only when both libraries open and each listed function binds. The
// SharedLibrary objects end with this call while the pointers live on, so the libraries have to
// stay loaded.
std::optional<GraphicsLibraries> openGraphicsLibraries(const char* cairoSoname,
                                                       const char* fontconfigSoname,
                                                       std::string& why) {
  // Never closed: fontconfig keeps its configuration, and cairo its fonts' caches, for the run.
  platform::SharedLibrary cairo(cairoSoname, "libcairo2");
  platform::SharedLibrary fontconfig(fontconfigSoname, "libfontconfig1");
  // The braces set all pointers to null before any is bound. A field added to the struct needs its
  // own ZOR_BIND line below, or it stays null and a call through it crashes.
  GraphicsLibraries g{};
  // Each field is bound to the function of its own name, so no two can be swapped.
#define ZOR_BIND(library, f) library.bind(g.f, #f, why)
  // The chain stops at the first step that fails, so no later step runs after the one that failed.
  // open() has to come first, as the functions are looked up in the opened library.
  const bool cairoBound =
      cairo.open(why) && ZOR_BIND(cairo, cairo_clip) && ZOR_BIND(cairo, cairo_create) &&
      ZOR_BIND(cairo, cairo_destroy) && ZOR_BIND(cairo, cairo_fill) &&
      ZOR_BIND(cairo, cairo_font_face_destroy) && ZOR_BIND(cairo, cairo_font_options_create) &&
      ZOR_BIND(cairo, cairo_font_options_destroy) &&
      ZOR_BIND(cairo, cairo_font_options_set_hint_metrics) &&
      ZOR_BIND(cairo, cairo_font_options_set_hint_style) &&
      ZOR_BIND(cairo, cairo_ft_font_face_create_for_pattern) &&
      ZOR_BIND(cairo, cairo_get_font_options) && ZOR_BIND(cairo, cairo_glyph_free) &&
      ZOR_BIND(cairo, cairo_glyph_path) && ZOR_BIND(cairo, cairo_identity_matrix) &&
      ZOR_BIND(cairo, cairo_image_surface_create) &&
      ZOR_BIND(cairo, cairo_image_surface_get_data) &&
      ZOR_BIND(cairo, cairo_image_surface_get_stride) &&
      ZOR_BIND(cairo, cairo_matrix_init_identity) && ZOR_BIND(cairo, cairo_move_to) &&
      ZOR_BIND(cairo, cairo_paint) && ZOR_BIND(cairo, cairo_pdf_surface_create_for_stream) &&
      ZOR_BIND(cairo, cairo_pdf_surface_set_metadata) &&
      ZOR_BIND(cairo, cairo_pdf_surface_set_size) &&
      ZOR_BIND(cairo, cairo_recording_surface_create) && ZOR_BIND(cairo, cairo_rectangle) &&
      ZOR_BIND(cairo, cairo_rel_line_to) && ZOR_BIND(cairo, cairo_restore) &&
      ZOR_BIND(cairo, cairo_save) && ZOR_BIND(cairo, cairo_scale) &&
      ZOR_BIND(cairo, cairo_scaled_font_create) && ZOR_BIND(cairo, cairo_scaled_font_destroy) &&
      ZOR_BIND(cairo, cairo_scaled_font_text_to_glyphs) && ZOR_BIND(cairo, cairo_set_font_face) &&
      ZOR_BIND(cairo, cairo_set_font_options) && ZOR_BIND(cairo, cairo_set_font_size) &&
      ZOR_BIND(cairo, cairo_set_line_width) && ZOR_BIND(cairo, cairo_set_source_rgb) &&
      ZOR_BIND(cairo, cairo_set_source_surface) && ZOR_BIND(cairo, cairo_show_page) &&
      ZOR_BIND(cairo, cairo_show_text_glyphs) && ZOR_BIND(cairo, cairo_stroke) &&
      ZOR_BIND(cairo, cairo_surface_destroy) && ZOR_BIND(cairo, cairo_surface_finish) &&
      ZOR_BIND(cairo, cairo_surface_flush) && ZOR_BIND(cairo, cairo_surface_status);
  // Fontconfig is not even opened when cairo fails.
  if (!cairoBound) return std::nullopt;
  const bool fontconfigBound =
      fontconfig.open(why) && ZOR_BIND(fontconfig, FcFontList) &&
      ZOR_BIND(fontconfig, FcFontSetDestroy) && ZOR_BIND(fontconfig, FcInit) &&
      ZOR_BIND(fontconfig, FcObjectSetBuild) && ZOR_BIND(fontconfig, FcObjectSetDestroy) &&
      ZOR_BIND(fontconfig, FcPatternAddInteger) && ZOR_BIND(fontconfig, FcPatternAddString) &&
      ZOR_BIND(fontconfig, FcPatternCreate) && ZOR_BIND(fontconfig, FcPatternDestroy) &&
      ZOR_BIND(fontconfig, FcPatternGetInteger) && ZOR_BIND(fontconfig, FcPatternGetString);
#undef ZOR_BIND
  if (!fontconfigBound) return std::nullopt;
  return g;
}

const GraphicsLibraries* graphicsLibraries(std::string& why) {
  // Declared before libraries because that initialiser writes the reason into it. Being static, it
  // still holds the reason when later calls ask.
  static std::string whyNot;
  // Initialised once, on the first call, even if several threads arrive together. A failure is
  // kept as well: installing the library during the run changes nothing until the program is
  // started again.
  static const std::optional<GraphicsLibraries> libraries =
      openGraphicsLibraries("libcairo.so.2", "libfontconfig.so.1", whyNot);
  if (!libraries) {
    // The caller's string is written only on failure; on success it keeps what it had.
    why = whyNot;
    return nullptr;
  }
  // Points into the static object, so it stays valid for the run and the caller must not free it.
  return &*libraries;
}

}  // namespace pcl
