// Layout prints with captions on the real program, judged from the printed PDF: the caption
// font is the stored one as it stands, its height in the printer's pixels, and with the first
// font and long names every caption keeps to its own cell. The font setting the program keeps
// is the one the dialog was given.
#include <optional>
#include <string>
#include <vector>

#include "PdfPages.h"
#include "ProgramOnX.h"

namespace acceptance {
namespace {

class PrintedCaptions : public ProgramOnX {
 protected:
  // File > Layout Print of the ticked pictures with the "Title" check on (as a first start has
  // it) and, when `layoutRadio` is given, that layout's radio (dialog units) clicked; the print
  // dialog taken as it comes. The printed page, at 300 dpi.
  printing::PagePicture LayoutPrint(const std::optional<RECT>& main, std::optional<POINT> layoutRadio = std::nullopt) {
    Menu(0, "y");
    const auto printType = WaitForDialog("the print type dialog", main);
    if (!printType) return {};
    // "Title" checked: its box (12, 10 in dialog units) gets its dark mark.
    const POINT boxTop = DialogPoint(*printType, 12, 10), boxBottom = DialogPoint(*printType, 19, 18);
    const RECT box{boxTop.x + 2, boxTop.y + 2, boxBottom.x - 2, boxBottom.y - 2};
    const auto marked = [&](const Picture& p) {
      return Count(p, box, [](uint32_t px) { return Red(px) < 64 && Green(px) < 64 && Blue(px) < 64; }) > 6;
    };
    if (!marked(Shot()) && !ClickUntil(DialogPoint(*printType, 16, 15), marked, "Title checked")) return {};
    if (layoutRadio) {
      // A chosen radio has its dark dot in the middle of its circle, 13 pixels at the left.
      const POINT centre = DialogPoint(*printType, layoutRadio->x + 4, layoutRadio->y + 5);
      const RECT dot{centre.x - 1, centre.y - 1, centre.x + 2, centre.y + 2};
      const auto chosen = [&](const Picture& p) {
        return Count(p, dot, [](uint32_t px) { return Red(px) < 64 && Green(px) < 64 && Blue(px) < 64; }) > 4;
      };
      if (!ClickUntil(DialogPoint(*printType, layoutRadio->x + 20, layoutRadio->y + 5), chosen, "the layout chosen"))
        return {};
    }
    Press("Return");
    if (!WaitForDialog("the print dialog", printType)) return {};
    Press("Return");
    std::string pdf;
    const auto printed = [&] {
      pdf = printing::TheOnePdf(Native("C:\\Lumora\\Printed"), 1);
      return !pdf.empty();
    };
    if (!WaitUntil(printed, "the printed page")) return {};
    if (!WaitForMainWindowActive("the end of the print")) return {};
    return printing::RenderPdfPage(pdf, 1, 300);
  }

  // Pictures `names`, 1280 x 1024 ramps from the grey `from` at the top to `to` at the bottom,
  // each ticked in the strip (five at most: those it shows) and printed six a page.
  printing::PagePicture PrintSixAPage(const std::vector<std::string>& names, const std::string& from,
                                      const std::string& to) {
    PutPictures(names, 1280, 1024, from, to);
    if (HasFatalFailure()) return {};
    std::optional<RECT> main;
    StartLive(&main);
    if (HasFatalFailure()) return {};
    for (int place = 0; place < int(names.size()); ++place)
      if (!TickInStrip(place)) return {};
    return LayoutPrint(main, POINT{145, 166});  // "6 Image on 1 Page"
  }
};

// A light picture p1.jpg (no dark pixel of its own) ticked in the strip and printed one a page:
// its caption "p1.jpg" stands in the first font's 64 pixels of the printer's 300 to the inch
// (from the top of "1" to the foot of "p" and "j", most of the em), not in the 200 of the
// "48 points" the dialog names, which ran captions into each other at four and six a page.
TEST_F(PrintedCaptions, ACaptionPrintsInTheStoredFontAsItStands) {
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  ASSERT_NO_FATAL_FAILURE(PutPictures({"p1.jpg"}, 1600, 1200, "gray70", "gray90"));
  std::optional<RECT> main;
  ASSERT_NO_FATAL_FAILURE(StartLive(&main));
  ASSERT_TRUE(TickInStrip(0));
  const printing::PagePicture page = LayoutPrint(main);
  ASSERT_GT(page.width, 0);
  const auto [top, bottom] = page.DarkRows();
  ASSERT_GE(top, 0) << "a caption printed";
  const double em = 64;
  EXPECT_GT(bottom - top + 1, 0.65 * em) << "from " << top << " to " << bottom;
  EXPECT_LT(bottom - top + 1, 1.1 * em) << "from " << top << " to " << bottom;
  EXPECT_EQ(CloseByAltF4(), 0);
  // The font kept is the one the dialog was given.
  EXPECT_EQ(Ini("SYSTEM", "PrintTitleFont").substr(0, 9), "ffffffc0,");
  EXPECT_EQ(Ini("SYSTEM", "PrintFontSize"), "480");
  EXPECT_EQ(Ini("USER", "PrintLayoutTitle"), "1");
}

// Five pictures with names of 19 characters (the longest printed whole) at six a page, the
// first font: each caption stands under its own picture, touching neither its neighbour's
// nor the page's edge.
TEST_F(PrintedCaptions, SixAPageKeepsEachCaptionInItsCell) {
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  std::vector<std::string> names;
  for (int i = 1; i <= 5; ++i) names.push_back("Quick 1280x10_" + std::to_string(i) + ".jpg");
  ASSERT_EQ(names[0].size(), 19U);
  const printing::PagePicture page = PrintSixAPage(names, "gray70", "gray90");
  ASSERT_GT(page.width, 0);
  EXPECT_TRUE(printing::CaptionsKeepToTheirCells(page, 3, 2, 5, 64));
  EXPECT_EQ(CloseByAltF4(), 0);
  EXPECT_EQ(Ini("USER", "PrintLayoutType"), "6");
}

// Five pictures with Japanese names of 11 full-width characters and more (titles of 16,
// printed whole: the short name is for 20 and more), each a smooth ramp from dark to light
// grey, printed six a page in the first font: the names are wider than their cells, so each
// caption is shortened to stand under its own picture, touching neither its neighbour's nor
// the page's edge; and no picture gains a dark line where its ramp passes the middle grey.
TEST_F(PrintedCaptions, SixAPageOfJapaneseNamesKeepsCaptionsInTheirCellsAndPicturesWhole) {
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  std::vector<std::string> names;
  for (int i = 1; i <= 5; ++i) names.push_back("顕微鏡写真サンプル画像" + std::to_string(i) + ".jpg");
  const printing::PagePicture page = PrintSixAPage(names, "gray30", "gray70");
  ASSERT_GT(page.width, 0);
  EXPECT_TRUE(printing::CaptionsKeepToTheirCells(page, 3, 2, 5, 64));
  EXPECT_TRUE(printing::PicturesGainNoLine(page, 3, 2, 5));
  EXPECT_EQ(CloseByAltF4(), 0);
}

// Four pictures of 1280 x 1024 whose comments name them "Fine 1280x1024", A4 turned on its side
// in File > Printer Setting... by its keys, and a Layout Print four a page: each picture, as
// high as its cell on that page, is drawn smaller, so that under it both its caption lines
// print whole, inside its cell and the page.
TEST_F(PrintedCaptions, FourAPageOnALandscapePagePrintsBothLinesWhole) {
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const std::vector<std::string> names{"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"};
  ASSERT_NO_FATAL_FAILURE(PutPictures(names, 1280, 1024, "SkyBlue", "SteelBlue"));
  std::string files;
  for (const std::string& name : names) files += " '" + Native("C:\\Image\\" + name) + "'";
  ASSERT_EQ(Shell("exiftool -q -overwrite_original '-UserComment=[p][Fine 1280x1024]'" + files + " && echo ok"),
            "ok\n");
  std::optional<RECT> main;
  ASSERT_NO_FATAL_FAILURE(StartLive(&main));
  Press("alt+f");
  Press("t");
  const auto setup = WaitForDialog("the printer setup", main);
  ASSERT_TRUE(setup);
  // "横(&A)": a chosen radio has its dark dot in the middle of its circle.
  const POINT centre = DialogPoint(*setup, 198 + 4, 76 + 5);
  const RECT dot{centre.x - 1, centre.y - 1, centre.x + 2, centre.y + 2};
  ASSERT_TRUE(ActUntil([&] { Press("alt+a"); },
                       [&](const Picture& p) {
                         return Count(p, dot, [](uint32_t px) { return Red(px) < 64 && Green(px) < 64 && Blue(px) < 64; }) > 4;
                       },
                       "Landscape chosen"));
  Press("Return");
  ASSERT_TRUE(WaitForMainWindowActive("the printer setup closed"));
  for (int place = 0; place < int(names.size()); ++place) ASSERT_TRUE(TickInStrip(place));
  const printing::PagePicture page = LayoutPrint(main, POINT{29, 166});  // "4 Image on 1 Page"
  ASSERT_EQ(page.width, 3508) << "A4 on its side at 300 dpi";
  ASSERT_EQ(page.height, 2480);
  const printing::Printable area{50, 50, 3408, 2380};
  int outside = 0;
  const auto cells = printing::ReadCells(page, area, 2, 2, &outside);
  EXPECT_EQ(outside, 0) << "text outside every cell";
  // The first font's 64 pixels: "Fine 1280x1024" stands about two thirds of them high.
  EXPECT_TRUE(printing::BothCaptionLinesWhole(cells, area, 2, 2, 4, 36));
  EXPECT_EQ(CloseByAltF4(), 0);
}

}  // namespace
}  // namespace acceptance
