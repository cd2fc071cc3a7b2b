// Names with accented letters merged into a form and printed by "tav --print" in every mode,
// to a print file and through the printer emulation to a PDF: the page shows each name as the
// list holds it, a merged letter never becomes a font marker's printer code, a rule or a
// field, and --where finds the names whatever the case of their letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "list_fixture.h"
#include "print_command_run.h"
#include "platform/command_line.h"
#include "support/pdf_probe.h"
#include "tav/commands/command_lines.h"

namespace {

namespace fs = std::filesystem;
using platform::cp437FromArgument;
using platform::utf8FromCp437;

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class MergedLetters : public tav::testing::ListOnDisk {
 protected:
  // The names as a list holds them after an import: code page 437, the letters it lacks
  // transliterated ("Łukasz Żółć" is kept as "Lukasz Zólc").
  void SetUp() override {
    tav::NameFields mueller = name(cp("Jürgen"), cp("Müller"), cp("Müller & Söhne GmbH"), "", "K1");
    mueller[5] = cp("Leopoldstraße 5");
    makeList({mueller, name(cp("José"), cp("García Muñoz"), "", "", "K2"),
              name("", cp("Ångström"), "", "", "K3"), name("Lukasz", cp("Zólc"), "", "", "K4")});
    // A box around the address, and a font marker of the form's own (ô, code 1) whose code
    // shows on the page, so that a code sent for a merged letter would show too.
    const std::string rule(40, '\xC4');
    writeFile("ADDRESS.ZRK", "\xDA" + rule + "\xBF\r\n"
                             "\xB3&NAME" + std::string(35, ' ') + "\xB3\r\n"
                             "\xB3&COMPANY" + std::string(32, ' ') + "\xB3\r\n"
                             "\xB3&STREET" + std::string(33, ' ') + "\xB3\r\n"
                             "\xC0" + rule + "\xD9\r\n"
                             "\x93" "Bold\r\n");
    std::string codes;
    for (int i = 0; i < 20; ++i) codes += "header\r\n";
    for (int k = 1; k <= 20; ++k) codes += "[K" + std::to_string(k) + "],code\r\n";
    writeFile("ZRK.CFG", codes + ",\r\n");
  }

  static std::string cp(const std::string& utf8) { return cp437FromArgument(utf8); }

  int command(const std::vector<std::string>& args) {
    const tavtest::PrintCommandRun run = tavtest::runPrintCommand(args);
    err_ = run.err;
    return run.status;
  }

  std::string err_;
};

// Each name's lines as the page shows them (UTF-8), the full name first.
const std::vector<std::vector<std::string>> kPrintedNames = {
    {"Jürgen Müller", "Müller & Söhne GmbH", "Leopoldstraße 5"},
    {"José García Muñoz"},
    {"Ångström"},
    {"Lukasz Zólc"},
};

TEST_F(MergedLetters, EveryModePrintsTheNamesAsTheListHoldsThem) {
  for (const std::string mode : {"L", "O", "T"}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(command({"ADDRESS", "--mode", mode, "--to", "OUT.PRN"}), 0) << err_;
    const std::string bytes = readFile("OUT.PRN");
    fs::remove(dir.path() / "OUT.PRN");
    EXPECT_EQ(count(bytes, "[K"), 4u) << "the form's own marker, once per name, and no other";
    if (mode != "L") {
      for (const auto& lines : kPrintedNames) {
        for (const std::string& line : lines) {
          EXPECT_NE(bytes.find(cp(line)), std::string::npos) << line << " as code page 437";
        }
      }
    }

    ASSERT_EQ(command({"ADDRESS", "--mode", mode, "--to", "OUT.pdf"}), 0) << err_;
    const fs::path pdf = dir.path() / "OUT.pdf";
    ASSERT_EQ(testsupport::pdfPages(pdf), 4);
    std::vector<bool> found(kPrintedNames.size(), false);
    for (int page = 1; page <= 4; ++page) {
      const std::string text = testsupport::pdfText(pdf, page);
      EXPECT_EQ(count(text, "[K"), 1u) << text;
      EXPECT_NE(text.find("[K1] Bold"), std::string::npos) << text;
      if (mode == "T") {
        EXPECT_NE(text.find("+-----"), std::string::npos) << text;
      } else if (mode == "O") {
        EXPECT_NE(text.find("┌─────"), std::string::npos) << text;
      }
      const auto name = std::find_if(kPrintedNames.begin(), kPrintedNames.end(),
                                     [&text](const auto& l) { return text.find(l[0]) != std::string::npos; });
      ASSERT_NE(name, kPrintedNames.end()) << text;
      found[static_cast<std::size_t>(name - kPrintedNames.begin())] = true;
      for (const std::string& line : *name) EXPECT_NE(text.find(line), std::string::npos) << text;
    }
    EXPECT_EQ(std::count(found.begin(), found.end(), true), 4) << "each name on a page of its own";
    fs::remove(pdf);
  }
}

TEST_F(MergedLetters, WhereMatchesAccentedLettersWhateverTheirCase) {
  writeFile("LAST.ZRK", "&NAME\r\n");
  struct Case {
    std::string where;
    std::string names;  // the first lines printed, in order
  };
  const std::vector<Case> cases = {
      {"last~MÜ", "Jürgen Müller"},
      {"last~mü", "Jürgen Müller"},
      {"company~SÖHNE", "Jürgen Müller"},
      {"first=JOSÉ", "José García Muñoz"},
      {"last~ÅNG", " Ångström"},
      {"last~zó", "Lukasz Zólc"},  // ó has no capital in code page 437
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ASSERT_EQ(command({"LAST", "--mode", "O", "--where", c.where, "--to", "OUT.PRN"}), 0) << err_;
    EXPECT_EQ(readFile("OUT.PRN"), cp(c.names) + "\r\n\f");
    fs::remove(dir.path() / "OUT.PRN");
  }
}

}  // namespace
