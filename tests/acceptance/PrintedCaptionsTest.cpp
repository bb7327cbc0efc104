// A layout print with captions on the real program, judged from the printed PDF: the caption
// prints at the size the print-type dialog states (its first font, 48 points), and the font
// setting the program keeps is the one the dialog was given.
#include <filesystem>
#include <string>
#include <vector>

#include "PdfPages.h"
#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

class PrintedCaptions : public ProgramOnX {
 protected:
  std::vector<std::string> Pdfs() const { return printing::PdfsIn(Native("C:\\Lumora\\Printed")); }
};

// A light picture p1.jpg (no dark pixel of its own) ticked in the strip and printed one a page
// with the "Title" check on (as a first start has it): its caption "p1.jpg" stands about 48 points high at 300 dpi (from
// the top of "1" to the foot of "p" and "j", most of the 200-pixel em), not the 15 points it
// printed in when the screen's height went to the printer as it was.
TEST_F(PrintedCaptions, ACaptionPrintsAtTheStatedSize) {
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  fs::create_directories(DriveC() + "/Image/s");
  const std::string folder = Native("C:\\Image");
  ASSERT_EQ(Shell("convert -size 1600x1200 gradient:gray70-gray90 '" + folder + "/p1.jpg' && convert '" + folder +
                  "/p1.jpg' -resize 100x75 '" + folder + "/s/p1j.jpg' && echo ok"),
            "ok\n");
  std::optional<RECT> main;
  ASSERT_NO_FATAL_FAILURE(StartLive(&main));
  // Ticked: a red frame around its thumbnail.
  const RECT around = InMain(RECT{55, 610, 155, 695});
  ASSERT_TRUE(ClickUntil(
      InMain(105, 657),
      [&](const Picture& p) {
        return Count(p, around, [](uint32_t px) { return Red(px) > 180 && Green(px) < 80 && Blue(px) < 80; }) > 100;
      },
      "p1 ticked"));
  ASSERT_NO_FATAL_FAILURE(Menu(0, "y"));
  const auto printType = WaitForDialog("the print type dialog", main);
  ASSERT_TRUE(printType);
  // "Title" checked: its box (12, 10 in dialog units) gets its dark mark.
  const POINT boxTop = DialogPoint(*printType, 12, 10), boxBottom = DialogPoint(*printType, 19, 18);
  const RECT box{boxTop.x + 2, boxTop.y + 2, boxBottom.x - 2, boxBottom.y - 2};
  const auto marked = [&](const Picture& p) {
    return Count(p, box, [](uint32_t px) { return Red(px) < 64 && Green(px) < 64 && Blue(px) < 64; }) > 6;
  };
  if (!marked(Shot())) ASSERT_TRUE(ClickUntil(DialogPoint(*printType, 16, 15), marked, "Title checked"));
  Press("Return");
  const auto printDialog = WaitForDialog("the print dialog", printType);
  ASSERT_TRUE(printDialog);
  Press("Return");
  std::string pdf;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto found = Pdfs();
        if (found.size() != 1 || printing::PdfPageCount(found[0]) != 1) return false;
        pdf = found[0];
        return true;
      },
      "the printed page"));
  ASSERT_TRUE(WaitForMainWindowActive("the end of the print"));
  const printing::PagePicture page = printing::RenderPdfPage(pdf, 1, 300);
  ASSERT_GT(page.width, 0);
  const auto [top, bottom] = page.DarkRows();
  ASSERT_GE(top, 0) << "a caption printed";
  const double em = 48 * 300.0 / 72.0;
  EXPECT_GT(bottom - top + 1, 0.65 * em) << "from " << top << " to " << bottom;
  EXPECT_LT(bottom - top + 1, 1.1 * em) << "from " << top << " to " << bottom;
  Press("alt+F4");
  EXPECT_EQ(WaitForExit(120), 0);
  // The font kept is the one the dialog was given: 48 points at the screen's 96 to the inch.
  EXPECT_EQ(Ini("SYSTEM", "PrintTitleFont").substr(0, 9), "ffffffc0,");
  EXPECT_EQ(Ini("SYSTEM", "PrintFontSize"), "480");
  EXPECT_EQ(Ini("USER", "PrintLayoutTitle"), "1");
}

}  // namespace
}  // namespace acceptance
