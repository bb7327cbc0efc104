// Details the user sees on the screen, each judged against a reviewed reference picture:
// live view that ended on a stage's error comes back with one Live > On from the menu; the
// menus' check marks; the print dialog in the locale's language; Save As opening in the
// save folder with "Look in" naming it; the folder browser's tree around the save folder;
// the print-type dialog's caption font size; and labels that show whole in the scale dialog,
// on the Live settings page and in the About box.
#include <filesystem>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

// The main window's menu titles and its control panel's Live tab, from its top-left.
constexpr int kLiveMenu = 3, kFileMenu = 0, kImageMenu = 1, kHelpMenu = 5;
constexpr POINT kLivePageTab{812, 532};
// The first slot of the thumbnail strip, where a click ticks the picture.
constexpr POINT kFirstThumbnail{105, 657};

class ScreenDetails : public ProgramOnX {
 protected:
  // The drop-down of the Live menu, over the toolbar and the empty still pane.
  RECT LiveMenuArea() const { return InMain(RECT{124, 26, 244, 156}); }

  // The menu opened by its title, and its item by its mnemonic; the dialog it opens.
  std::optional<RECT> OpenDialog(int title, const std::string& mnemonic, const std::string& what) {
    Menu(title, mnemonic);
    if (HasFatalFailure()) return std::nullopt;
    return WaitForDialog(what);
  }
  // File > Save of the still, a click on it in the strip that ticks it, then File > Print
  // Type: that dialog's caption bar.
  void SaveTickAndOpenPrintType(std::optional<RECT>& printType) {
    ASSERT_NO_FATAL_FAILURE(Menu(kFileMenu, "s"));
    ASSERT_TRUE(WaitForFile("C:\\Image\\Img_001.tif", 120));
    ASSERT_TRUE(WaitForMainWindowActive("the end of the save"));
    Click(InMain(kFirstThumbnail.x, kFirstThumbnail.y));
    printType = OpenDialog(kFileMenu, "y", "the print type dialog");
    ASSERT_TRUE(printType);
  }
};

// A stage of live view fails after some frames (the image control lends no picture once):
// the error is reported, live view stops and the Live menu shows On unchecked. One Live >
// On from the menu brings live view back, frame after frame, and On is checked again.
TEST_F(ScreenDetails, OneLiveOnBringsLiveViewBackAfterAStageError) {
  Set("FAULTS", "imaging.GetImageDC=1:20");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitForDialog("the live stage's error", std::nullopt, 120));
  Press("Return");
  ASSERT_TRUE(WaitForMainWindowActive("the error box gone"));
  const Picture stopped = Shot();
  {
    SCOPED_TRACE("the Live menu after the error");
    ASSERT_NO_FATAL_FAILURE(Menu(kLiveMenu, ""));
    ExpectShows(LiveMenuArea(), "details-live-menu-stopped.png");
    Press("o");
  }
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  EXPECT_GT(Changed(stopped, Shot(), SmallPane(), 0), 1000) << "live view runs again";
  {
    SCOPED_TRACE("the Live menu with live view running");
    ASSERT_NO_FATAL_FAILURE(Menu(kLiveMenu, ""));
    ExpectShows(LiveMenuArea(), "details-live-menu.png");
    Press("Escape");
    Press("Escape");
  }
}

// In the English locale the platform's own dialogs speak English: the print dialog the
// layout print opens. Save As opens in the save folder, C:\Image\, with "Look in" naming
// it; the folder browser of the Save page shows the drives' tree with that folder open
// among its neighbours.
TEST_F(ScreenDetails, EnglishDialogsShowTheSaveFolderAndEnglishTexts) {
  Set("LCID", "0x0409");
  Set("BOARD_NOISE", "0");
  std::filesystem::create_directories(DriveC() + "/Image");
  std::filesystem::create_directories(DriveC() + "/Data");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Capture());
  ASSERT_NO_FATAL_FAILURE(ExpectSaveFolderDialogs());
  {
    SCOPED_TRACE("the print dialog of the layout print");
    std::optional<RECT> printType;
    ASSERT_NO_FATAL_FAILURE(SaveTickAndOpenPrintType(printType));
    Press("Return");
    const auto caption = WaitForDialog("the print dialog", printType);
    ASSERT_TRUE(caption);
    ExpectShows(DialogWindow(*caption, 240, 132), "details-print-dialog-en.png");
    Press("Escape");
    ASSERT_TRUE(WaitForMainWindowActive("the print dialog closed"));
  }
}

// The print-type dialog of a first start describes the caption font at the size it prints in,
// 48 points (not the settings' first "2 points"), and its font chooser opens at the same size.
TEST_F(ScreenDetails, PrintTypeShowsTheSizeItsCaptionsPrintIn) {
  Set("BOARD_NOISE", "0");
  std::filesystem::create_directories(DriveC() + "/Image");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Capture());
  std::optional<RECT> printType;
  ASSERT_NO_FATAL_FAILURE(SaveTickAndOpenPrintType(printType));
  {
    SCOPED_TRACE("the caption font's lines");
    const POINT top = DialogPoint(*printType, 0, 0), bottom = DialogPoint(*printType, 262, 44);
    ExpectShows(RECT{top.x, top.y, bottom.x, bottom.y}, "details-print-type-font.png");
  }
  {
    SCOPED_TRACE("the font chooser's size");
    Click(DialogPoint(*printType, 223, 23));  // Set Font
    const auto chooser = WaitForDialog("the font chooser", printType);
    ASSERT_TRUE(chooser);
    const POINT top = DialogPoint(*chooser, 184, 2), bottom = DialogPoint(*chooser, 248, 28);
    ExpectShows(RECT{top.x, top.y, bottom.x, bottom.y}, "details-print-type-chooser-size.png");
    Press("Escape");
    ASSERT_TRUE(WaitForDialog("the print type dialog again", chooser));
  }
  Press("Escape");
  ASSERT_TRUE(WaitForMainWindowActive("the print type dialog closed"));
}

// Labels that the installed fonts made wider than their controls show whole: the scale
// dialog's "Quick :" beside the measured pixels and the pixel entry, the Live page's
// "Color Balance", and the About box's version, copyright and notice beside its OK.
TEST_F(ScreenDetails, LabelsShowWhole) {
  Set("BOARD_NOISE", "0");
  ASSERT_NO_FATAL_FAILURE(Start());
  {
    SCOPED_TRACE("the scale dialog's details");
    const auto caption = OpenDialog(kImageMenu, "s", "the scale dialog");
    ASSERT_TRUE(caption);
    Click(DialogPoint(*caption, 384, 70));
    const POINT top = DialogPoint(*caption, 0, 130), bottom = DialogPoint(*caption, 200, 232);
    ExpectShows(RECT{top.x, top.y, bottom.x, bottom.y}, "details-scale-quick.png");
    Click(DialogPoint(*caption, 384, 32));  // Cancel
    ASSERT_TRUE(WaitForMainWindowActive("the scale dialog closed"));
  }
  {
    SCOPED_TRACE("the Live settings page");
    Click(InMain(kLivePageTab.x, kLivePageTab.y));
    ExpectShows(InMain(RECT{652, 518, 976, 714}), "details-live-page.png");
  }
  {
    SCOPED_TRACE("the About box");
    const auto caption = OpenDialog(kHelpMenu, "a", "the About box");
    ASSERT_TRUE(caption);
    ExpectShows(DialogWindow(*caption, 235, 70), "about.png");
    Press("Return");
    ASSERT_TRUE(WaitForMainWindowActive("the About box closed"));
  }
}

}  // namespace
}  // namespace acceptance
