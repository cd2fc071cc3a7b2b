/*
 * Opens a shared library at run time and binds a function of it by name, checking that each
 * refusal returns false and leaves its reason in the string passed in.
 */
#include "platform/loader/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SharedLibrary, BindsAFunctionOfALibraryOpenedOnFirstNeed) {
  platform::SharedLibrary maths("libm.so.6");
  std::string why;
  decltype(&::cos) cosine = nullptr;
  // Binding does not open the library by itself: before open() it fails, and says so.
  EXPECT_FALSE(maths.bind(cosine, "cos", why));
  EXPECT_EQ(why, "libm.so.6: not loaded");
  ASSERT_TRUE(maths.open(why)) << why;
  ASSERT_TRUE(maths.bind(cosine, "cos", why)) << why;
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_FALSE(maths.bind(cosine, "no_such_function", why));
  EXPECT_EQ(why, "libm.so.6: has no no_such_function");
}

TEST(SharedLibrary, ALibraryThatIsNotThereIsNamed) {
  platform::SharedLibrary missing("libzor-not-there.so.9", "zor-test-package");
  std::string why;
  EXPECT_FALSE(missing.open(why));
  EXPECT_NE(why.find("libzor-not-there.so.9"), std::string::npos) << why;
  EXPECT_NE(why.find(" (it comes with the package zor-test-package)"), std::string::npos) << why;
}

}  // namespace
