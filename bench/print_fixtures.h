// What the print benches share: the list "Contacts" of n names and its index (as saving them
// in the list program makes them), and the forms they print: the one-page invoice (boxes, a
// shaded band, merge markers, fields, two formulas), a 16-line letter (merge markers and
// text) and a dense page (every kind of line the LaserJet draws, 60 of them); and the Release
// tav beside the bench, for a print measured in a process of its own.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/form/form_file.h"
#include "platform/command_line.h"
#include "tav/list/list_file.h"
#include "tav/list/name_record.h"
#include "tav/newbpt/engine.h"

namespace bench {

inline std::string repeat(const std::string& piece, std::size_t width) {
  std::string s;
  while (s.size() < width) s += piece;
  s.resize(width);
  return s;
}

// The list "Contacts" of n names in the working folder, and its index.
inline void makePrintList(int n) {
  platform::CommandMachine machine("");
  tav::ListSettings s;
  tav::ListFile data;
  data.open(s);
  newbpt::Engine index;
  index.MULTKEY = 1;
  auto call = [&index](const std::string& op, int ain, const std::string& key, int record) {
    std::string file = "Contacts", operation = op, found, ikey = key, nkey = key;
    int locate = 0, status = 0;
    index.AIN = ain;
    index.IDXCALL(file, operation, locate, status, found, record, ikey, nkey);
  };
  call("O", 1, "", 0);
  for (int i = 1; i <= 5; ++i) call("I", i, "--999", 0);
  for (int k = 0; k < n; ++k) {
    tav::NameFields name;
    name[1] = "Pat";
    name[2] = "Name" + std::to_string((static_cast<long>(k) * 7919) % n);
    name[4] = k % 3 == 0 ? "" : "Company " + std::to_string(k);
    name[5] = std::to_string(k) + " Main Street";
    name[6] = "Springfield";
    name[7] = "IL";
    name[8] = std::to_string(62700 + k % 100);
    name[10] = "K" + std::to_string(k);
    name[13] = "Dear Pat";
    ++s.NAMECOUNT;
    const int record = s.NAMECOUNT + 6;
    tav::writeName(data, name, record);
    for (int i = 1; i <= 4; ++i) {
      call("I", i, tav::indexKeyText(name[tav::kIndexKeyField[static_cast<std::size_t>(i)]]),
           record);
    }
  }
  data.PUTHDR(s);
  call("C", 1, "", 0);
  data.close();
}

inline void writeForm(const std::string& file, const form::FormGrid& text, int lines,
                      const std::vector<form::Formula>& formulas = {}) {
  std::ofstream(file, std::ios::binary) << form::formFileBytes(text, lines, 80, formulas);
}

// INVOICE.ZRK: a one-page invoice of 60 lines and 80 columns.
inline void writeInvoice() {
  form::FormGrid text;
  text.assignRow(1, "\xC9" + repeat("\xCD", 78) + "\xBB");
  text.assignRow(2, "\xBA INVOICE" + repeat(" ", 50) + "&DATE" + repeat(" ", 14) + "\xBA");
  text.assignRow(3, "\xCC" + repeat("\xCD", 78) + "\xB9");
  const char* address[] = {"&NAME", "&COMPANY", "&STREET", "&CITY"};
  for (int i = 0; i < 4; ++i) {
    text.assignRow(4 + i, "\xBA " + std::string(address[i]) + repeat(" ", 40) + "\xBA");
  }
  text.assignRow(9, "\xC7" + repeat("\xC4", 78) + "\xB6");
  for (int line = 10; line <= 50; ++line) {
    text.assignRow(line, "\xBA Item " + std::to_string(line) + "   Qty 2   Price 12.50  \xB3 " +
                             "\xFAN\xFA\xFA\xFA\xFA\xFA  \xB3" + repeat(" ", 20) + "\xBA");
  }
  text.assignRow(51, "\xBA" + repeat("\xB1", 78) + "\xBA");
  text.assignRow(52, "\xBA Subtotal" + repeat(" ", 69) + "\xBA");
  text.assignRow(53, "\xBA Tax" + repeat(" ", 74) + "\xBA");
  text.assignRow(60, "\xC8" + repeat("\xCD", 78) + "\xBC");
  // Subtotal = quantity x price of the first item; tax = subtotal x quantity.
  const auto formula = [](int resultLine, int firstLine, int firstLeft, int firstRight,
                          int secondLeft, int secondRight) {
    form::Formula f;
    f.function = 'M';
    f.format = 'C';
    f.decimals = 2;
    f.resultLine = resultLine;
    f.resultLeft = 60;
    f.resultRight = 75;
    f.firstLine = firstLine;
    f.firstLeft = firstLeft;
    f.firstRight = firstRight;
    f.secondLine = 10;
    f.secondLeft = secondLeft;
    f.secondRight = secondRight;
    return f;
  };
  writeForm("INVOICE.ZRK", text, 60,
            {formula(52, 10, 16, 18, 26, 31), formula(53, 52, 60, 75, 16, 18)});
}

// LETTER.ZRK: a letter of 16 lines, the address block merged and the rest text.
inline void writeLetter() {
  const std::vector<std::string> rows = {
      "                                                  &DATE",
      "",
      "&NAME",
      "&COMPANY",
      "&STREET",
      "&CITY",
      "",
      "&SALUTATION,",
      "",
      "Thank you for your order of last month. The parts you asked for are now in",
      "stock and will leave our warehouse this week; the invoice follows by mail.",
      "Should anything be missing or damaged, call us and we will put it right.",
      "",
      "Yours sincerely,",
      "",
      "The Order Desk",
  };
  form::FormGrid text;
  for (std::size_t i = 0; i < rows.size(); ++i) text.assignRow(static_cast<int>(i) + 1, rows[i]);
  writeForm("LETTER.ZRK", text, static_cast<int>(rows.size()));
}

// The densest kinds of line, 80 columns wide: boxes, shaded bands, continuous-shade spans,
// tees, font markers and text.
inline std::vector<std::string> denseLineKinds() {
  const std::size_t w = 80;
  return {
      "\xC9" + repeat("\xCD", w - 2) + "\xBB",
      repeat("\xB3 Name: Ada Lovelace ", w),
      "\xBA" + repeat("\xB1", w - 2) + "\xBA",
      "\xBA\xF0\xB0" + repeat("Total due 1,234.56 ", w - 5) + "\xF0\xBA",
      repeat("\xC5\xC4\xC2\xC1", w),
      repeat("\x93" "Bold\x94 plain ", w),
      repeat("The quick brown fox jumps over the lazy dog. ", w),
  };
}

// DENSE.ZRK: a page of 60 dense lines (denseLineKinds), with the name merged into the first.
inline void writeDensePage() {
  const std::vector<std::string> kinds = denseLineKinds();
  form::FormGrid text;
  text.assignRow(1, "&NAME");
  for (int line = 2; line <= 60; ++line) {
    text.assignRow(line, kinds[static_cast<std::size_t>(line) % kinds.size()]);
  }
  writeForm("DENSE.ZRK", text, 60);
}

// The Release tav of this build (bin/tav beside bench/), for a print in a child process.
inline std::string tavProgram() {
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  return (self.parent_path().parent_path() / "bin" / "tav").string();
}

}  // namespace bench
