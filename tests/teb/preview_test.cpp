// Alt-P in the edit loop: the message box on a display without graphics, the form's drawing on
// the graphics screen until any key, the text screen given back exactly, and the PNG copy that
// ZOR_PREVIEW_PNG asks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "designer_run.h"
#include "lib/form/preview_draw.h"
#include "platform/canvas_view.h"
#include "support/temp_dir.h"

namespace tebtest {
namespace {

// Sets or clears the picture setting for a scope, and clears it afterwards.
class PictureSetting {
 public:
  explicit PictureSetting(const std::optional<std::string>& path) {
    if (path) {
      ::setenv("ZOR_PREVIEW_PNG", path->c_str(), 1);
    } else {
      ::unsetenv("ZOR_PREVIEW_PNG");
    }
  }
  ~PictureSetting() { ::unsetenv("ZOR_PREVIEW_PNG"); }
  PictureSetting(const PictureSetting&) = delete;
  PictureSetting& operator=(const PictureSetting&) = delete;
};

// A small form of 12 lines by 40 columns with something of every drawing class: a box, a
// shade run, two continuous-shade markers, text, and a shade character in the last column.
void drawSampleForm(teb::Designer& d) {
  d.createForm({12, 40});
  form::FormGrid& g = d.doc.text;
  g.replace(2, 3, "\xDA" + std::string(16, '\xC4') + "\xBF");
  for (int line = 3; line <= 5; ++line) {
    g.setCell(line, 3, 0xB3);
    g.setCell(line, 20, 0xB3);
  }
  g.replace(6, 3, "\xC0" + std::string(16, '\xC4') + "\xD9");
  g.replace(4, 5, "Total");
  g.replace(8, 5, std::string(6, '\xB1'));
  g.setCell(10, 2, 240);
  g.setCell(10, 12, 240);
  g.setCell(11, 40, 0xB2);
}

// The designer on a headless machine: the start-up pause answered, the sample form put in
// place, then the edit loop on the keys (until they run out).
struct PreviewRun {
  PreviewRun(const std::string& keys, int vidType) : hm("Enter " + keys, settings(vidType)) {
    hm.run([this] {
      designer.startUp();
      drawSampleForm(designer);
      designer.editLoop();
    });
  }
  static platform::MachineSettings settings(int vidType) {
    platform::MachineSettings s;
    s.vidType = vidType;
    return s;
  }
  platform::Canvas expected(int kind) const {
    const teb::FormDocument& doc = designer.doc;
    return form::drawPreview(doc.text.rowsFrom(1), doc.lines, doc.columns, kind);
  }

  testsupport::HeadlessMachine hm;
  teb::Designer designer{{}, RunOptions::missingListProgram()};
};

TEST(Preview, WithoutGraphicsTheMessageBoxAndTheScreenBack) {
  DesignerRun run("Alt-P 'x'", RunOptions::display(1, {}));
  const auto& frames = run.frames();
  // The waits: the pause, Alt-P, the box, then the edit screen again.
  ASSERT_EQ(frames.size(), 4u);
  const platform::Frame& box = run.afterKey(1);
  const std::vector<std::string> rows = {
      "┌" + times("─", 39) + "┐ ",
      "│ Error. Sorry, this requires graphics. │░",
      "│" + times("─", 39) + "│░",
      "│" + std::string(39, ' ') + "│░",
      "│ Must have graphics Adapter & Monitor. │░",
      "│" + std::string(39, ' ') + "│░",
      "└─[Press any key to continue. . . ]" + times("─", 5) + "┘░",
      " " + times("░", 41),
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rowText(box, 8 + static_cast<int>(i), 20, 61), rows[i]) << "row " << 8 + i;
  }
  const form::DisplayColours& colours = run.designer.colours;
  EXPECT_EQ(colours.background, 0);  // kind 1 is monochrome
  EXPECT_EQ(box.attr(8, 20), colours.reverse());
  EXPECT_EQ(box.attr(9, 22), colours.reverse());
  EXPECT_EQ(box.attr(14, 23), colours.reverse());
  EXPECT_EQ(box.attr(12, 22), colours.normal());
  EXPECT_EQ(box.attr(15, 30), 7);
  EXPECT_EQ(box.cursor.row, 12);
  EXPECT_EQ(box.cursor.col, 59);
  EXPECT_TRUE(box.cursor.visible);
  const std::vector<platform::ToneRecord> chime = {{1500, 0.1}, {1850, 0.1}, {2200, 0.1}};
  EXPECT_EQ(run.hm.terminal().tones(), chime);

  EXPECT_EQ(run.hm.terminal().canvasPresents(), 0);
  EXPECT_FALSE(run.hm.machine().inGraphicsMode());
  EXPECT_EQ(run.afterKey(2).cells, run.afterKey(0).cells);
  EXPECT_EQ(run.afterKey(2).cursor, run.afterKey(0).cursor);
  EXPECT_EQ(run.hm.terminal().keysLeft(), 0u);
}

TEST(Preview, ShowsTheFormsDrawingUntilAnyKey) {
  const PictureSetting none(std::nullopt);
  // Esc in the preview is only the key that ends it: the loop does not leave for it.
  for (const int kind : {2, 3, 7}) {
    PreviewRun run("Alt-P Esc", kind);
    const platform::HeadlessTerminal& t = run.hm.terminal();
    const auto& frames = t.frames();
    // The waits: the pause, Alt-P, the preview, the edit screen again.
    ASSERT_EQ(frames.size(), 4u) << kind;
    ASSERT_TRUE(t.canvas().has_value()) << kind;
    EXPECT_EQ(t.canvasPresents(), 1) << kind;
    const platform::Canvas expected = run.expected(kind);
    EXPECT_EQ(t.canvas()->width(), kind == 2 ? 720 : 640) << kind;
    EXPECT_EQ(t.canvas()->height(), kind == 2 ? 348 : 200) << kind;
    EXPECT_EQ(t.canvas()->bits(), expected.bits()) << kind;
    // Something of the form is there: the box's top-left corner, line 2, column 3.
    EXPECT_EQ(t.canvas()->at(46, 12), platform::Pixel::Black) << kind;

    EXPECT_FALSE(run.hm.machine().inGraphicsMode()) << kind;
    EXPECT_EQ(frames[3].cells, frames[1].cells) << kind;
    EXPECT_EQ(frames[3].cursor, frames[1].cursor) << kind;
    EXPECT_EQ(run.hm.screen().cells, frames[1].cells) << kind;
    EXPECT_TRUE(t.tones().empty()) << kind;
    EXPECT_EQ(t.keysLeft(), 0u) << kind;
  }
}

TEST(Preview, TheSettingWritesEveryPreviewAsAPicture) {
  testsupport::TempDir dir;
  const std::string path = (dir.path() / "preview.png").string();
  dir.write("preview.png", "an older picture");
  const PictureSetting setting(path);
  PreviewRun run("Alt-P 'a' Down Alt-P 'b'", 7);
  const platform::Canvas expected = run.expected(7);
  EXPECT_EQ(dir.read("preview.png"), platform::canvasPng(expected, 2));
  EXPECT_EQ(dir.read("preview.png").substr(1, 3), "PNG");
  EXPECT_EQ(run.hm.terminal().canvasPresents(), 2);
  EXPECT_TRUE(run.hm.terminal().tones().empty());
}

TEST(Preview, APictureThatCannotBeWrittenCostsABeepNotThePreview) {
  testsupport::TempDir dir;
  const PictureSetting setting((dir.path() / "missing" / "preview.png").string());
  PreviewRun run("Alt-P 'a'", 7);
  const platform::HeadlessTerminal& t = run.hm.terminal();
  ASSERT_TRUE(t.canvas().has_value());
  EXPECT_EQ(t.canvas()->bits(), run.expected(7).bits());
  EXPECT_EQ(t.tones(), (std::vector<platform::ToneRecord>{{0, 0}}));
  EXPECT_FALSE(run.hm.machine().inGraphicsMode());
  EXPECT_EQ(t.frames().back().cells, t.frames()[1].cells);
}

TEST(Preview, NoPictureWithoutGraphics) {
  testsupport::TempDir dir;
  const PictureSetting setting((dir.path() / "preview.png").string());
  PreviewRun run("Alt-P 'a'", 1);
  EXPECT_EQ(run.hm.terminal().canvasPresents(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "preview.png"));
}

}  // namespace
}  // namespace tebtest
