// cairo and fontconfig opened at the first PDF: a library that is not there, or lacks a
// function, is named with the package that brings it, the words a PDF port shows as its reason
// for being unavailable.
#include "platform/pcl/graphics_libraries.h"

#include <gtest/gtest.h>

namespace pcl {
namespace {

TEST(GraphicsLibraries, ALibraryThatCannotServeIsNamedWithItsPackage) {
  struct Case {
    const char* cairo;
    const char* fontconfig;
    std::string said;
    const char* package;
  };
  const Case cases[] = {
      {"libzor-no-cairo.so.2", "libfontconfig.so.1",
       "libzor-no-cairo.so.2: cannot open shared object file", "libcairo2"},
      {"libm.so.6", "libfontconfig.so.1", "libm.so.6: has no cairo_clip", "libcairo2"},
      {"libcairo.so.2", "libzor-no-fontconfig.so.1",
       "libzor-no-fontconfig.so.1: cannot open shared object file", "libfontconfig1"},
      {"libcairo.so.2", "libm.so.6", "libm.so.6: has no FcFontList", "libfontconfig1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cairo) + " " + c.fontconfig);
    std::string why;
    EXPECT_FALSE(openGraphicsLibraries(c.cairo, c.fontconfig, why));
    EXPECT_EQ(why.rfind(c.said, 0), 0u) << why;
    EXPECT_TRUE(why.ends_with(std::string(" (it comes with the package ") + c.package + ")"))
        << why;
  }
  std::string why;
  const GraphicsLibraries* g = graphicsLibraries(why);
  ASSERT_NE(g, nullptr) << why;
  EXPECT_EQ(graphicsLibraries(why), g);
  EXPECT_GT(g->FcInit(), 0);
}

}  // namespace
}  // namespace pcl
