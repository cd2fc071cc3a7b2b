// The import reads its file as a stream: the heap it holds while reading a file many times
// larger than a line, and the bytes it reads past the point where the file is refused, stay
// within the line and value limits whatever the file's size.
//
// The heap is counted by the sanitizers' allocation hooks, which see every malloc and
// operator new of the process (libcsv's buffers too) and count a block freed once it is
// freed, not once ASan's quarantine lets it go; in a build without sanitizers glibc's
// mallinfo2 gives the same figure at its high-water marks.
#include <gtest/gtest.h>
#include <malloc.h>

#include <fstream>

#include "../list_fixture.h"
#include "../names_on_disk.h"
#include "tav/commands/import_input.h"
#include "tav/commands/import_reading.h"
#include "import_run.h"

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                              void (*)(const volatile void*))
    __attribute__((weak));
std::size_t __sanitizer_get_allocated_size(const volatile void*) __attribute__((weak));
}

namespace tav {
namespace {

std::int64_t g_live = 0, g_peak = 0;
bool g_counting = false;

void onMalloc(const volatile void*, std::size_t size) {
  if (!g_counting) return;
  g_live += static_cast<std::int64_t>(size);
  g_peak = std::max(g_peak, g_live);
}

void onFree(const volatile void* p) {
  if (!g_counting || p == nullptr) return;
  g_live -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(p));
}

// The most heap held at once while run runs, above what was held when it began.
template <typename Run>
std::int64_t peakHeapOf(Run run) {
  if (__sanitizer_install_malloc_and_free_hooks != nullptr) {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    EXPECT_TRUE(installed);
    g_live = g_peak = 0;
    g_counting = true;
    run();
    g_counting = false;
    return g_peak;
  }
  // Without the hooks: the heap in use after the run is no peak; an upper bound of it is
  // the arena's size, which only grows.
  const std::size_t before = mallinfo2().arena + mallinfo2().hblkhd;
  run();
  return static_cast<std::int64_t>(mallinfo2().arena + mallinfo2().hblkhd - before);
}

int importArgs(std::vector<std::string> args) { return tavtest::runImport(std::move(args)).status; }

class ImportMemory : public testing::ListOnDisk {};

TEST_F(ImportMemory, AFileManyLinesLongIsImportedInTheHeapOfALine) {
  // 132 MiB of blank rows or stray lines (no names) around three names, in each format: more than the
  // whole-text reading of before could take at all (128 MiB).
  constexpr std::size_t kFile = std::size_t{132} << 20;
  constexpr std::int64_t kBound = 4 * interchange::kMaxLine;
  const std::string blankRows = std::string(1023, ',') + "\n";
  const std::string strayLines = "X-IGNORED:" + std::string(1013, 'x') + "\n";
  struct Case {
    const char* file;
    std::string head, filler, tail;
  };
  const Case cases[] = {
      {"big.csv", "First,Last,Company\nAnn,Smith,Acme\n", blankRows,
       "Bob,Jones,Beta\nCy,Cole,Gamma\n"},
      {"big.vcf", "BEGIN:VCARD\nN:Smith;Ann\nEND:VCARD\n", strayLines,
       "BEGIN:VCARD\nN:Jones;Bob\nEND:VCARD\nBEGIN:VCARD\nN:Cole;Cy\nEND:VCARD\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    {
      std::ofstream out(dir.path() / c.file, std::ios::binary);
      out << c.head;
      std::string block;
      while (block.size() < (std::size_t{1} << 20)) block += c.filler;
      for (std::size_t written = 0; written < kFile; written += block.size()) out << block;
      out << c.tail;
    }
    const std::string list = c.file[4] == 'c' ? "Csv" : "Vcf";
    int status = -1;
    const std::int64_t peak = peakHeapOf([&] { status = importArgs({c.file, list}); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nameCountFromLength(dir.read(list + ".Dat").size()), 3);
    EXPECT_LT(peak, kBound) << "bytes of heap at the peak";
    RecordProperty(std::string("peak_heap_bytes_") + c.file, std::to_string(peak));
    std::filesystem::remove(dir.path() / c.file);
  }
}

TEST_F(ImportMemory, ARefusedFileIsReadNoFurtherThanItsFault) {
  // Each file refused early, then 64 MiB more of lines: what is read past the fault stays
  // within a value or line and the decoder's two windows.
  constexpr std::uint64_t kWindows = 2 * interchange::TextDecoder::kWindow;
  struct Case {
    const char* what;
    std::string head;
    std::uint64_t past;  // bytes the readers may take beyond the head
  };
  const Case cases[] = {
      {"a header with no field of the list", "Colour,Size\n", 0},
      {"a quote that is never closed", "Last\n\"Smith\n", interchange::kMaxValue},
      {"a card inside a card", "BEGIN:VCARD\nN:A\nBEGIN:VCARD\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir.path() / "bad.txt";
    {
      std::ofstream out(path, std::ios::binary);
      out << c.head;
      const std::string lines = [] {
        std::string s;
        while (s.size() < (std::size_t{1} << 20)) s += "N:more text, more text, more text\n";
        return s;
      }();
      for (int i = 0; i < 64; ++i) out << lines;
    }
    const bool vcard = c.head.starts_with("BEGIN");
    ImportReading reading(vcard ? Format::Vcard : Format::Csv, {}, "", 100);
    const ImportText read =
        readImportStream(path.string(), [&](std::string_view t) { return reading.take(t); });
    const bool refused = !reading.fatal().text.empty() ||
                         (reading.choice() && !reading.choice()->refusal.empty());
    EXPECT_TRUE(refused) << reading.fatal().text;
    EXPECT_LE(read.bytesRead, c.head.size() + c.past + kWindows);
  }
}

}  // namespace
}  // namespace tav
