// libcups opened when an IPP printer is first used: a library that is not there, or lacks a
// function, is named with the package that brings it, and a destination without it is
// unavailable with those words even though its printer answers, sending nothing.
#include "platform/cups_library.h"

#include <gtest/gtest.h>

#include "platform/error_trap.h"
#include "platform/printer_ipp.h"
#include "platform/printer_status.h"
#include "support/ipp_servers.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

constexpr const char* kMissing = "libzor-no-cups.so.2";

const CupsLibrary* noCups(std::string& why) {
  static std::optional<CupsLibrary> library;
  library = openCupsLibrary(kMissing, why);
  return library ? &*library : nullptr;
}

TEST(CupsLibrary, ALibraryThatCannotServeIsNamedWithItsPackage) {
  struct Case {
    const char* soname;
    std::string said;
  };
  const Case cases[] = {
      {kMissing, std::string(kMissing) + ": cannot open shared object file"},
      {"libm.so.6", "libm.so.6: has no cupsDoIORequest"},  // as a libcups too old would be
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soname);
    std::string why;
    EXPECT_FALSE(openCupsLibrary(c.soname, why));
    EXPECT_NE(why.find(c.said), std::string::npos) << why;
    EXPECT_TRUE(why.ends_with(" (it comes with the package libcups2)")) << why;
  }
  std::string why;
  const CupsLibrary* cups = cupsLibrary(why);
  ASSERT_NE(cups, nullptr) << why;
  EXPECT_EQ(cupsLibrary(why), cups);
  EXPECT_GT(cups->ippPort(), 0);
}

TEST(CupsLibrary, APrinterWithoutTheLibraryIsUnavailableAndGetsNothing) {
  testsupport::TempDir tmp;
  testsupport::TestPrinter printer(tmp.path());
  ASSERT_TRUE(printer.started()) << printer.log();
  const PortTimeouts timeouts;
  const EndCheck noEnd;
  const IppJobWatch noWatch;
  IppDestination destination(printer.uri(), timeouts, noEnd, noWatch, noCups);

  const IppCondition now = destination.condition();
  EXPECT_EQ(now.status, prnstat::kUnavailable);
  EXPECT_EQ(now.words.rfind(std::string(kMissing) + ": cannot open shared object file", 0), 0u)
      << now.words;
  EXPECT_NE(now.words.find("(it comes with the package libcups2)"), std::string::npos);
  EXPECT_FALSE(destination.lastFacts());

  destination.keep("\x1b" "EAnn Baker\r\n\f");
  EXPECT_EQ(destination.finish(), doserr::kDeviceUnavailable);
  EXPECT_EQ(destination.problem(), now.words);
  EXPECT_TRUE(destination.hasJob());  // kept for a "retry"
  EXPECT_TRUE(printer.received().empty());
}

}  // namespace
}  // namespace platform
