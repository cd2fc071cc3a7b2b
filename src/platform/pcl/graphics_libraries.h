// cairo and fontconfig, opened the first time a PDF is made.
//
// Linked, they and the twenty shared objects they pull in (X11, xcb, pixman, png, freetype,
// expat...) were loaded at every start of either program, though most runs never print to a
// PDF. The programs do not link them: the PDF job (pdf_job.h) and the font search
// (font_files.h) ask for them here. Each function called is a pointer of the header's own
// type, named as the function, so a call through it is checked as a direct call would be.
#pragma once

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>

namespace pcl {

struct GraphicsLibraries {
  // libcairo.so.2
  decltype(&::cairo_clip) cairo_clip;
  decltype(&::cairo_create) cairo_create;
  decltype(&::cairo_destroy) cairo_destroy;
  decltype(&::cairo_fill) cairo_fill;
  decltype(&::cairo_font_face_destroy) cairo_font_face_destroy;
  decltype(&::cairo_font_options_create) cairo_font_options_create;
  decltype(&::cairo_font_options_destroy) cairo_font_options_destroy;
  decltype(&::cairo_font_options_set_hint_metrics) cairo_font_options_set_hint_metrics;
  decltype(&::cairo_font_options_set_hint_style) cairo_font_options_set_hint_style;
  decltype(&::cairo_ft_font_face_create_for_pattern) cairo_ft_font_face_create_for_pattern;
  decltype(&::cairo_get_font_options) cairo_get_font_options;
  decltype(&::cairo_glyph_free) cairo_glyph_free;
  decltype(&::cairo_glyph_path) cairo_glyph_path;
  decltype(&::cairo_identity_matrix) cairo_identity_matrix;
  decltype(&::cairo_image_surface_create) cairo_image_surface_create;
  decltype(&::cairo_image_surface_get_data) cairo_image_surface_get_data;
  decltype(&::cairo_image_surface_get_stride) cairo_image_surface_get_stride;
  decltype(&::cairo_matrix_init_identity) cairo_matrix_init_identity;
  decltype(&::cairo_move_to) cairo_move_to;
  decltype(&::cairo_paint) cairo_paint;
  decltype(&::cairo_pdf_surface_create_for_stream) cairo_pdf_surface_create_for_stream;
  decltype(&::cairo_pdf_surface_set_metadata) cairo_pdf_surface_set_metadata;
  decltype(&::cairo_pdf_surface_set_size) cairo_pdf_surface_set_size;
  decltype(&::cairo_recording_surface_create) cairo_recording_surface_create;
  decltype(&::cairo_rectangle) cairo_rectangle;
  decltype(&::cairo_rel_line_to) cairo_rel_line_to;
  decltype(&::cairo_restore) cairo_restore;
  decltype(&::cairo_save) cairo_save;
  decltype(&::cairo_scale) cairo_scale;
  decltype(&::cairo_scaled_font_create) cairo_scaled_font_create;
  decltype(&::cairo_scaled_font_destroy) cairo_scaled_font_destroy;
  decltype(&::cairo_scaled_font_text_to_glyphs) cairo_scaled_font_text_to_glyphs;
  decltype(&::cairo_set_font_face) cairo_set_font_face;
  decltype(&::cairo_set_font_options) cairo_set_font_options;
  decltype(&::cairo_set_font_size) cairo_set_font_size;
  decltype(&::cairo_set_line_width) cairo_set_line_width;
  decltype(&::cairo_set_source_rgb) cairo_set_source_rgb;
  decltype(&::cairo_set_source_surface) cairo_set_source_surface;
  decltype(&::cairo_show_page) cairo_show_page;
  decltype(&::cairo_show_text_glyphs) cairo_show_text_glyphs;
  decltype(&::cairo_stroke) cairo_stroke;
  decltype(&::cairo_surface_destroy) cairo_surface_destroy;
  decltype(&::cairo_surface_finish) cairo_surface_finish;
  decltype(&::cairo_surface_flush) cairo_surface_flush;
  decltype(&::cairo_surface_status) cairo_surface_status;
  // libfontconfig.so.1
  decltype(&::FcFontList) FcFontList;
  decltype(&::FcFontSetDestroy) FcFontSetDestroy;
  decltype(&::FcInit) FcInit;
  decltype(&::FcObjectSetBuild) FcObjectSetBuild;
  decltype(&::FcObjectSetDestroy) FcObjectSetDestroy;
  decltype(&::FcPatternAddInteger) FcPatternAddInteger;
  decltype(&::FcPatternAddString) FcPatternAddString;
  decltype(&::FcPatternCreate) FcPatternCreate;
  decltype(&::FcPatternDestroy) FcPatternDestroy;
  decltype(&::FcPatternGetInteger) FcPatternGetInteger;
  decltype(&::FcPatternGetString) FcPatternGetString;
};

// Both libraries, opened and bound on the first call and kept for the run (later calls give
// the same libraries, or the same why): nullptr, with why set, when either cannot be.
const GraphicsLibraries* graphicsLibraries(std::string& why);

// The libraries of those sonames opened and bound now: nothing, with why ("libcairo.so.2:
// cannot open shared object file: No such file or directory (it comes with the package
// libcairo2)"), when one cannot be opened or lacks one of the functions.
std::optional<GraphicsLibraries> openGraphicsLibraries(const char* cairoSoname,
                                                       const char* fontconfigSoname,
                                                       std::string& why);

}  // namespace pcl
