// zor-pcl2pdf: a saved print file to a PDF, and its exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/pdf_probe.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The tool's exit status for arguments (its messages go to err).
int runTool(const std::string& args, const fs::path& err) {
  // With ZOR_TEST_BIN unset the tool is looked for in the current directory.
  const char* bin = std::getenv("ZOR_TEST_BIN");
  const std::string tool = std::string(bin != nullptr ? bin : ".") + "/zor-pcl2pdf";
  // The command goes through the shell, so args must arrive already quoted. The redirection
  // empties err first each time, so the file holds the messages of the last run only.
  const int status = std::system((tool + " " + args + " 2>" + testsupport::quoted(err)).c_str());
  // A shell ended by a signal, or one that could not be started, gives -1, which equals none of
  // the statuses the cases expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Pcl2Pdf, TurnsASavedPrintFileIntoAPdfAndSaysWhyWhenItCannot) {
  testsupport::TempDir dir;
  const fs::path golden = fs::path(__FILE__).parent_path() / "../../lib/prtline/golden";
  const fs::path err = dir.path() / "err.txt";
  struct Case {
    std::string args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {testsupport::quoted(golden / "sample_form.pcl") + " " + testsupport::quoted(dir.path() / "a.pdf"), 0, ""},
      {testsupport::quoted(golden / "sample_form_other.prn") + " " + testsupport::quoted(dir.path() / "b.pdf"), 0, ""},
      {testsupport::quoted(dir.path() / "none.pcl") + " " + testsupport::quoted(dir.path() / "c.pdf"), 1,
       "none.pcl: No such file or directory"},
      {testsupport::quoted(golden / "sample_form.pcl") + " " + testsupport::quoted(dir.path() / "no/dir/d.pdf"), 1,
       "d.pdf: No such file or directory"},
      {"only-one-argument", 2, "usage: zor-pcl2pdf IN.pcl OUT.pdf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runTool(c.args, err), c.status) << c.args;
    // An empty message is found at position 0 of whatever text there is, so the cases that succeed
    // are judged by their status alone.
    EXPECT_NE(dir.read("err.txt").find(c.message), std::string::npos) << dir.read("err.txt");
  }
  EXPECT_EQ(testsupport::pdfPages(dir.path() / "a.pdf"), 1);
  EXPECT_NE(testsupport::pdfText(dir.path() / "b.pdf").find("Thank you"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "c.pdf"));
  // The failing case must not create the missing parent folder either.
  EXPECT_FALSE(fs::exists(dir.path() / "no"));
  EXPECT_EQ(runTool("--help", err), 0);
}

}  // namespace
