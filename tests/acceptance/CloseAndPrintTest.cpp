// Closing the program while it prints, or shows a picture in Print Preview, by the desktop's
// close and by Alt+F4 (and a layout print by a signal too): judged by the exit status, the INI
// the program writes as it ends, the printed PDF and the screen.
#include <signal.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PdfPages.h"
#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

enum class CloseBy { kDesktop, kAltF4, kSignal };

class CloseAndPrint : public ProgramOnX, public testing::WithParamInterface<CloseBy> {
 protected:
  static constexpr const char* kIni = "C:\\Lumora\\Lumora.ini";
  static constexpr const char* kPrinted = "C:\\Lumora\\Printed";
  static constexpr int kPictures = 5;

  // The program up with live view and a still of the camera's whole picture (Fine).
  void StartWithAStill() {
    StartLive(&main_);
    ASSERT_FALSE(HasFatalFailure());
    Capture();
  }
  // The program up with the save folder's pictures p1 to p5 (and their thumbnails) in the
  // thumbnail strip, each ticked by a click on it: a layout print of one a page prints five.
  void StartWithPicturesTicked() {
    std::vector<std::string> names;
    for (int i = 1; i <= kPictures; ++i) names.push_back("p" + std::to_string(i) + ".jpg");
    ASSERT_NO_FATAL_FAILURE(PutPictures(names, 2048, 1536, "gray20", "gray80"));
    StartLive(&main_);
    ASSERT_FALSE(HasFatalFailure());
    for (int slot = 0; slot < kPictures; ++slot) ASSERT_TRUE(TickInStrip(slot));
  }
  void CloseNow() {
    switch (GetParam()) {
      case CloseBy::kDesktop: CloseByWindowManager(); break;
      case CloseBy::kAltF4: Press("alt+F4"); break;
      case CloseBy::kSignal: {
        Signal(SIGTERM);
        // Held where the program has counted it (LUMORA_FAULTS "user.EndSignal=hold"): from
        // here the close is asked.
        const int counted = CatchHeld("user.EndSignal", 1);
        EXPECT_GE(counted, 0);
        LetGo(counted);
        break;
      }
    }
  }
  std::vector<std::string> Pdfs() const { return printing::PdfsIn(Native(kPrinted)); }
  // The program ends by itself with status 0 and has written its INI as it ended.
  void ExpectCleanEnd() {
    EXPECT_EQ(WaitForExit(120), 0);
    EXPECT_TRUE(fs::exists(Native(kIni))) << "the INI is written at the end";
  }

  std::optional<RECT> main_;
};

// File > Print of the still goes straight to the program's printer; the close as its printing
// window shows: the program ends once the job has ended, with the PDF whole or not written.
TEST_P(CloseAndPrint, APrintOfTheStillEndsAndThenTheProgram) {
  ASSERT_NO_FATAL_FAILURE(StartWithAStill());
  fs::remove(Native(kIni));
  ASSERT_NO_FATAL_FAILURE(Menu(0, "p"));
  // The printing window shows while the page goes to the printer (on a quick machine the job
  // may be over before it is seen).
  ASSERT_TRUE(WaitForScreen(
      [&](const Picture& p) {
        const auto active = acceptance::ActiveCaption(p);
        return (active && (active->left != main_->left || active->top != main_->top)) || !Pdfs().empty();
      },
      "the printing window"));
  CloseNow();
  ExpectCleanEnd();
  for (const std::string& pdf : Pdfs()) EXPECT_EQ(printing::PdfPageCount(pdf), 1) << pdf;
}

class CloseInALayoutPrint : public CloseAndPrint {};

// File > Layout Print of five pictures, one a page; the close while the job is on its pages
// (the printing window shows from the first page on) cancels the job, as the window's Cancel
// does, and the program ends then, with no PDF (or a whole one). By a signal, the close comes
// while the first picture is rendered onto its page, held at its second band of rows; the
// rendering looks again at every band, each held from then on: the rendering stops at the
// next, or it would stay held there and the program would not end. So a close in a print
// waits neither for the picture being rendered nor for its page's end.
TEST_P(CloseInALayoutPrint, StopsTheJobAndThenTheProgramEnds) {
  const bool rendering = GetParam() == CloseBy::kSignal;
  if (rendering) Set("FAULTS", "imaging.RenderBand=hold:1:-1;user.EndSignal=hold:0:1");
  ASSERT_NO_FATAL_FAILURE(StartWithPicturesTicked());
  ASSERT_NO_FATAL_FAILURE(Menu(0, "y"));
  const auto printType = WaitForDialog("the print type dialog", main_);
  ASSERT_TRUE(printType);
  Press("Return");
  const auto printDialog = WaitForDialog("the print dialog", printType);
  ASSERT_TRUE(printDialog);
  fs::remove(Native(kIni));
  Press("Return");
  const int band = rendering ? CatchHeld("imaging.RenderBand", 1) : -1;
  if (rendering) {
    ASSERT_GE(band, 0) << "the first picture rendered";
  } else {
    ASSERT_TRUE(WaitForDialog("the printing window", printDialog));
  }
  const bool printing = Pdfs().empty();
  CloseNow();
  LetGo(band);
  ExpectCleanEnd();
  EXPECT_TRUE(printing) << "the job had ended before the close";
  for (const std::string& pdf : Pdfs()) EXPECT_EQ(printing::PdfPageCount(pdf), kPictures) << pdf;
}

// File > Print Preview, and the close while the preview shows: the close ends the preview, as
// its Close button does; the program goes on, and the next close ends it.
TEST_P(CloseAndPrint, ACloseInThePreviewEndsThePreview) {
  ASSERT_NO_FATAL_FAILURE(StartWithAStill());
  const Picture still = Shot();
  ASSERT_NO_FATAL_FAILURE(Menu(0, "v"));
  // The preview takes the panes' place: the picture on its page.
  ASSERT_TRUE(
      WaitForScreen([&](const Picture& p) { return Changed(still, p, LargePane()) > 100000; }, "the preview"));
  // Its page is drawn once the preview is set up (the window, shut meanwhile, takes no keys):
  // the chart's red bar on the paper, among the preview's grey.
  ASSERT_TRUE(WaitForScreen(
      [&](const Picture& p) {
        return Count(p, LargePane(), [](uint32_t px) { return px == 0x808080; }) > 10000 &&
               Count(p, LargePane(), [](uint32_t px) { return Red(px) > 200 && Green(px) < 60 && Blue(px) < 60; }) > 100;
      },
      "the preview's page"));
  fs::remove(Native(kIni));
  CloseNow();
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  EXPECT_TRUE(Running());
  EXPECT_FALSE(fs::exists(Native(kIni))) << "only the preview ended";
  ASSERT_TRUE(WaitForMainWindowActive("the main window after the preview"));
  CloseNow();
  ExpectCleanEnd();
}

std::string CloseName(const testing::TestParamInfo<CloseBy>& info) {
  switch (info.param) {
    case CloseBy::kDesktop: return "Desktop";
    case CloseBy::kAltF4: return "AltF4";
    default: return "Signal";
  }
}
INSTANTIATE_TEST_SUITE_P(CloseAndPrint, CloseAndPrint, testing::Values(CloseBy::kDesktop, CloseBy::kAltF4), CloseName);
INSTANTIATE_TEST_SUITE_P(CloseAndPrint, CloseInALayoutPrint,
                         testing::Values(CloseBy::kDesktop, CloseBy::kAltF4, CloseBy::kSignal), CloseName);

}  // namespace
}  // namespace acceptance
