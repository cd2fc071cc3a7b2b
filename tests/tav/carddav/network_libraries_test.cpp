// The network libraries opened at the first sync: each binds every function it is asked for,
// and one that is not installed is refused with the library and the package to install named,
// which is what tav --sync prints.
#include <gtest/gtest.h>

#include <string>

#include "tav/carddav/curl_library.h"
#include "tav/carddav/xml_library.h"

namespace {

TEST(NetworkLibraries, BindEveryFunctionOrNameThePackageThatIsMissing) {
  struct Case {
    std::string (*load)(const char* soname);
    const char* soname;
    const char* package;
  };
  const Case cases[] = {
      {[](const char* s) {
         carddav::CurlLibrary l;
         std::string why = carddav::loadCurlLibrary(s, l);
         if (why.empty() && (l.easy_setopt == nullptr || l.slist_free_all == nullptr)) {
           why = "unbound";
         }
         return why;
       },
       "libcurl.so.4", "libcurl4"},
      {[](const char* s) {
         carddav::XmlLibrary l;
         std::string why = carddav::loadXmlLibrary(s, l);
         if (why.empty() && (l.free == nullptr || l.nodeGetContent == nullptr)) why = "unbound";
         return why;
       },
       "libxml2.so.2", "libxml2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.load(c.soname), "") << c.soname;
    const std::string absent = std::string("libzor-absent-") + c.soname;
    const std::string why = c.load(absent.c_str());
    EXPECT_NE(why.find(absent + ": cannot open shared object file"), std::string::npos) << why;
    EXPECT_NE(why.find(std::string("(it comes with the package ") + c.package + ")"),
              std::string::npos)
        << why;
  }
}

}  // namespace
