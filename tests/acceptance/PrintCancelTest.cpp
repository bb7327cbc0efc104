// The printing window's Cancel on every way to print, clicked or by Esc, as the operator does
// it on the real program: the job ends at the picture being drawn, the printer's folder gets
// nothing (no PDF, no part of one), and the program takes the next command at once; a print
// after the cancels prints.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "PdfPages.h"
#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

enum class CancelBy { kClick, kEscape };

class PrintCancel : public ProgramOnX {
 protected:
  // Each picture the printer draws waits here until the scenario lets it go, so that the
  // operator's cancel always meets a job still drawing, however busy the machine.
  static constexpr const char* kDrawing = "imaging.RenderToDC";
  static constexpr const char* kPrinted = "C:\\Lumora\\Printed";

  // The program up with a still of the camera's picture in the large pane and three pictures
  // ticked in the strip; a layout prints them six a page, on one page.
  void StartWithAStillAndThreeTicked() {
    ASSERT_NO_FATAL_FAILURE(PutPictures({"p1.jpg", "p2.jpg", "p3.jpg"}, 1280, 1024, "gray20", "gray80"));
    WriteIni("[USER]\r\nPrintLayoutType=6\r\n");
    Set("FAULTS", std::string(kDrawing) + "=hold:0:-1");
    StartLive(&main_);
    ASSERT_FALSE(HasFatalFailure());
    for (int place = 0; place < 3; ++place) ASSERT_TRUE(TickInStrip(place));
    ASSERT_NO_FATAL_FAILURE(Capture());
  }

  // ---- the ways to print, each up to the job's first picture
  void Print() {
    Menu(0, "p");
    lastDialog_ = main_;
  }
  void LayoutPrint() {
    Menu(0, "y");
    const auto printType = WaitForDialog("the print type dialog", main_);
    ASSERT_TRUE(printType);
    Press("Return");
    lastDialog_ = WaitForDialog("the print dialog", printType);
    ASSERT_TRUE(lastDialog_);
    Press("Return");
  }
  // The preview shown in the main window, its Print button clicked until a window over the
  // main window (the print dialog, or the printing window) answers.
  void PrintFromThePreview(const Picture& before) {
    ASSERT_TRUE(
        WaitForScreen([&](const Picture& p) { return Changed(before, p, LargePane()) > 100000; }, "the preview"));
    ASSERT_TRUE(WaitForMainWindowActive("the main window with the preview"));
    ASSERT_TRUE(ClickUntil(PreviewPrintButton(), [&](const Picture& p) { return AWindowOverTheMainWindow(p); },
                           "the preview's Print"));
  }
  void PrintPreviewsPrint() {
    const Picture before = Shot();
    Menu(0, "v");
    ASSERT_NO_FATAL_FAILURE(PrintFromThePreview(before));
    lastDialog_ = main_;
  }
  void LayoutPreviewsPrint() {
    const Picture before = Shot();
    Menu(0, "r");
    const auto printType = WaitForDialog("the print type dialog", main_);
    ASSERT_TRUE(printType);
    Press("Return");
    ASSERT_NO_FATAL_FAILURE(PrintFromThePreview(before));
    lastDialog_ = WaitForDialog("the print dialog", main_);
    ASSERT_TRUE(lastDialog_);
    Press("Return");
  }

  // The preview's bar over the panes: "印刷(&P)..." is its first button.
  // The preview's bar takes the menu bar's place, under the caption.
  POINT PreviewPrintButton() const { return InMain(40, 35); }
  bool MainWindowActive(const Picture& p) const {
    const auto active = acceptance::ActiveCaption(p);
    return active && std::abs(active->left - main_->left) < 8 && std::abs(active->top - main_->top) < 8;
  }
  bool AWindowOverTheMainWindow(const Picture& p) const {
    return acceptance::ActiveCaption(p) && !MainWindowActive(p);
  }

  // What the printer's folder holds.
  std::set<std::string> PrinterFolder() const {
    std::set<std::string> names;
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(Native(kPrinted), none)) names.insert(entry.path().filename());
    return names;
  }
  // The pass of the next picture drawn, held.
  int CatchDrawing() { return CatchHeld(kDrawing, ++drawn_); }
  bool Drawing(int pass) const { return fs::exists(Holds() + "/" + kDrawing + "." + std::to_string(pass)); }

  std::optional<RECT> main_;
  std::optional<RECT> lastDialog_;  // the last window before the printing window
  int drawn_ = 0;  // pictures the printer has drawn, or is drawing
};

// Print, Layout Print (the pictures six a page), Print Preview's Print and Layout Preview's
// Print; the printing window's ｷｬﾝｾﾙ clicked, or Esc, while the job draws its first picture:
// the job draws no other, nothing reaches the printer's folder, and the main window takes the
// next command. A print after them all prints its page.
TEST_F(PrintCancel, EveryWayToPrintEndsAtThePictureBeingDrawn) {
  ASSERT_NO_FATAL_FAILURE(StartWithAStillAndThreeTicked());
  struct Way {
    const char* what;
    std::function<void()> start;
    CancelBy by;
  } ways[] = {
      // The shown picture's ways first: after a layout command the preview's Print prints the layout.
      {"Print, ｷｬﾝｾﾙ clicked", [this] { Print(); }, CancelBy::kClick},
      {"Print Preview's Print, Esc", [this] { PrintPreviewsPrint(); }, CancelBy::kEscape},
      {"Layout Print, ｷｬﾝｾﾙ clicked", [this] { LayoutPrint(); }, CancelBy::kClick},
      {"Layout Preview's Print, ｷｬﾝｾﾙ clicked", [this] { LayoutPreviewsPrint(); }, CancelBy::kClick},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    const auto before = PrinterFolder();
    ASSERT_NO_FATAL_FAILURE(way.start());
    const int picture = CatchDrawing();
    ASSERT_GE(picture, 0);
    const auto printing = WaitForDialog("the printing window", lastDialog_);
    ASSERT_TRUE(printing);
    if (way.by == CancelBy::kClick)
      Click(DialogPoint(*printing, 77, 69));  // ｷｬﾝｾﾙ, the window's only button
    else
      Press("Escape");
    LetGo(picture);
    // A job that went on would wait at its next picture, and the main window stay disabled.
    const bool ended = WaitForScreen([&](const Picture& p) { return MainWindowActive(p) || Drawing(drawn_ + 1); },
                                     "the main window after the cancel");
    ASSERT_FALSE(Drawing(drawn_ + 1)) << "a picture drawn after the cancel";
    ASSERT_TRUE(ended);
    EXPECT_EQ(PrinterFolder(), before) << "the cancelled job reached the printer's folder";
  }
  // The next print prints its page.
  Menu(0, "p");
  LetGo(CatchDrawing());
  std::string pdf;
  ASSERT_TRUE(WaitUntil(
      [&] {
        pdf = printing::TheOnePdf(Native(kPrinted), 1);
        return !pdf.empty();
      },
      "the printed page"));
  EXPECT_EQ(printing::PdfPageCount(pdf), 1);
  EXPECT_TRUE(WaitForMainWindowActive("the end of the print"));
}

}  // namespace
}  // namespace acceptance
