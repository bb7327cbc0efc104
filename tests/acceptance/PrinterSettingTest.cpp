// File > Printer Setting... on the real program, by the mouse and by the menu keys: the
// printer setup shows in the locale's language as its reviewed pictures do, a landscape
// choice makes the next Print a landscape page, and Cancel leaves the next Print as before.
// The pages are measured in the printed PDF.
#include <cmath>
#include <string>

#include "PdfPages.h"
#include "ProgramOnX.h"

namespace acceptance {
namespace {

constexpr int kFileMenu = 0;
// "Printer Setting..." in the dropped File menu, from the main window's top-left: the
// twelfth row, past ten items of 18 pixels and two separators of 8.
constexpr POINT kPrinterSettingItem{60, 229};
// The setup's size and places in dialog units (its template).
constexpr int kSetupCx = 260, kSetupCy = 120;
constexpr POINT kLandscape{198, 76}, kOk{156, 100};

class PrinterSetting : public ProgramOnX {
 protected:
  // The setup's landscape radio shows its dot (a chosen radio's dark middle).
  bool LandscapeChosen(const Picture& p, const RECT& setup) const {
    const POINT centre = DialogPoint(setup, kLandscape.x + 4, kLandscape.y + 5);
    const RECT dot{centre.x - 1, centre.y - 1, centre.x + 2, centre.y + 2};
    return Count(p, dot, [](uint32_t px) { return Red(px) < 64 && Green(px) < 64 && Blue(px) < 64; }) > 4;
  }

  // File > Print of the still shown; the page of the one PDF it writes, in points.
  printing::PageSize Print() {
    Menu(kFileMenu, "p");
    std::string pdf;
    const auto printed = [&] {
      pdf = printing::TheOnePdf(Native("C:\\Lumora\\Printed"), 1);
      return !pdf.empty();
    };
    if (!WaitUntil(printed, "the printed page", 120)) return {};
    if (!WaitForMainWindowActive("the end of the print")) return {};
    return printing::PdfPageSize(pdf);
  }
};

bool Near(double a, double b) { return std::abs(a - b) < 1; }

// In Japanese, the default: File dropped by a click and "Printer Setting..." clicked open
// "プリンタの設定" as its picture shows it; Landscape clicked turns its sheet, OK takes it,
// and File > Print then writes an A4 page on its side, 842 x 595 points.
TEST_F(PrinterSetting, ByTheMouseLandscapeMakesTheNextPrintLandscape) {
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Capture());
  ASSERT_NO_FATAL_FAILURE(Menu(kFileMenu, ""));
  Click(InMain(kPrinterSettingItem.x, kPrinterSettingItem.y));
  const auto setup = WaitForDialog("the printer setup");
  ASSERT_TRUE(setup);
  ExpectShows(DialogWindow(*setup, kSetupCx, kSetupCy), "print-setup-ja.png");
  ASSERT_TRUE(ClickUntil(DialogPoint(*setup, kLandscape.x + 14, kLandscape.y + 5),
                         [&](const Picture& p) { return LandscapeChosen(p, *setup); }, "Landscape chosen"));
  Click(DialogPoint(*setup, kOk.x + 24, kOk.y + 7));
  ASSERT_TRUE(WaitForMainWindowActive("the printer setup closed"));
  const printing::PageSize page = Print();
  EXPECT_TRUE(Near(page.width, 841.9) && Near(page.height, 595.2)) << page.width << " x " << page.height;
}

// In English, by the keys: Alt+F and T open "Print Setup" as its picture shows it; Alt+A
// chooses Landscape, and Escape cancels the setup: File > Print still writes an upright A4
// page, 595 x 842 points.
TEST_F(PrinterSetting, ByTheKeysCancelLeavesTheNextPrintAsBefore) {
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  Set("LCID", "0x0409");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Capture());
  Press("alt+f");
  Press("t");
  const auto setup = WaitForDialog("the printer setup");
  ASSERT_TRUE(setup);
  ExpectShows(DialogWindow(*setup, kSetupCx, kSetupCy), "print-setup-en.png");
  ASSERT_TRUE(ActUntil([&] { Press("alt+a"); }, [&](const Picture& p) { return LandscapeChosen(p, *setup); },
                       "Landscape chosen"));
  Press("Escape");
  ASSERT_TRUE(WaitForMainWindowActive("the printer setup cancelled"));
  const printing::PageSize page = Print();
  EXPECT_TRUE(Near(page.width, 595.2) && Near(page.height, 841.9)) << page.width << " x " << page.height;
}

}  // namespace
}  // namespace acceptance
