// Closing the program while one of its windows is open over the main window, and message
// boxes that come up over a window: judged by the exit status, the INI the program
// writes as it ends, and the screen.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIni = "C:\\Lumora\\Lumora.ini";

class CloseAndModal : public ProgramOnX {
 protected:
  // The program up with live view running.
  void StartLive() { ProgramOnX::StartLive(&main_); }
  // The program ends by itself with status 0 and has written its INI as it ended.
  void ExpectCleanEnd() {
    EXPECT_EQ(WaitForExit(120), 0);
    EXPECT_TRUE(fs::exists(Native(kIni))) << "the INI is written at the end";
  }
  // Image > Scale, its details, the Measurement source: its Measuring Pixels button is
  // then at (35, 160) of the window.
  std::optional<RECT> OpenScaleForMeasurement() {
    Menu(1, "s");
    std::optional<RECT> scale = WaitForDialog("the Scale window", main_);
    if (!scale) return std::nullopt;
    const Picture shortWindow = Shot();
    Click(DialogPoint(*scale, 384, 70));
    const RECT below{scale->left, scale->bottom + 200, scale->left + 120, scale->bottom + 240};
    if (!WaitForScreen([&](const Picture& p) { return Changed(shortWindow, p, below) > 100; }, "the details")) return std::nullopt;
    Click(DialogPoint(*scale, 16, 142));
    return scale;
  }

  std::optional<RECT> main_;
};

// ---- the program closed with each window of the Image menu open

struct ImageWindow {
  const char* name;
  const char* mnemonic;
  bool takesKeys;  // a dialog becomes the active window; the annotation palette does not
};

class ClosingWithAWindowOpen : public CloseAndModal, public testing::WithParamInterface<ImageWindow> {
 protected:
  // A still taken, then the window opened from the Image menu.
  void OpenTheWindow() {
    StartLive();
    ASSERT_FALSE(HasFatalFailure());
    Capture();
    ASSERT_FALSE(HasFatalFailure());
    const Picture before = Shot();
    Menu(1, GetParam().mnemonic);
    ASSERT_FALSE(HasFatalFailure());
    if (GetParam().takesKeys) {
      window_ = WaitForDialog(GetParam().name, main_);
      ASSERT_TRUE(window_);
    } else {
      // The palette stands at the top left of the large pane (its lower part is below the
      // menu that opened it).
      const RECT palette = InMain(RECT{5, 130, 80, 215});
      ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(before, p, palette) > 1000; }, GetParam().name));
    }
    fs::remove(Native(kIni));
  }
  std::optional<RECT> window_;
};

TEST_P(ClosingWithAWindowOpen, TheWindowManagersCloseEndsTheProgram) {
  OpenTheWindow();
  ASSERT_FALSE(HasFatalFailure());
  CloseByWindowManager();
  ExpectCleanEnd();
}

// Alt+F4 closes the window that has the keys: an open dialog first, then the main window.
TEST_P(ClosingWithAWindowOpen, AltF4ClosesTheWindowWithTheKeysThenTheProgram) {
  OpenTheWindow();
  ASSERT_FALSE(HasFatalFailure());
  Press("alt+F4");
  if (GetParam().takesKeys) {
    ASSERT_TRUE(WaitForMainWindowActive("the main window after the dialog closed"));
    EXPECT_TRUE(Running());
    EXPECT_FALSE(fs::exists(Native(kIni))) << "only the dialog closed";
    Press("alt+F4");
  }
  ExpectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(CloseAndModal, ClosingWithAWindowOpen,
                         testing::Values(ImageWindow{"Retouch", "r", true}, ImageWindow{"Scale", "s", true},
                                         ImageWindow{"Annotation", "a", false}),
                         [](const testing::TestParamInfo<ImageWindow>& info) { return std::string(info.param.name); });

// ---- message boxes

// Measuring on the Scale window with no picture shown: the box that says so is the active
// window, its owner takes no click while it is up, and the key that answers it is the
// box's. The Scale window is active and takes input again once the box has gone.
TEST_F(CloseAndModal, AMessageBoxIsActiveAndTakesTheKeysUntilItCloses) {
  StartLive();
  ASSERT_FALSE(HasFatalFailure());
  const std::optional<RECT> scale = OpenScaleForMeasurement();
  ASSERT_TRUE(scale);
  Click(DialogPoint(*scale, 35, 160));
  // The highest active caption is the box's: neither the Scale window's nor the main window's.
  const std::optional<RECT> box = WaitForDialog("the box over the Scale window", scale);
  ASSERT_TRUE(box);
  EXPECT_GT(box->top, scale->top);
  // The Details button of the disabled Scale window would shorten it; Enter then answers
  // the box, and the Scale window keeps its length.
  const RECT below{scale->left, scale->bottom + 200, scale->left + 120, scale->bottom + 240};
  const Picture withBox = Shot();
  Click(DialogPoint(*scale, 384, 70));
  Press("Return");
  ASSERT_TRUE(WaitForDialog("the Scale window active again", box));
  EXPECT_EQ(ActiveCaption()->top, scale->top);
  // Shortened, the window would leave the pane there; the focus back in a field may blink.
  EXPECT_LT(Changed(withBox, Shot(), below), 100) << "the click on the Scale window under the box did nothing";
  // Enabled again: Details shortens it now.
  const Picture longWindow = Shot();
  ASSERT_TRUE(ClickUntil(DialogPoint(*scale, 384, 70), [&](const Picture& p) { return Changed(longWindow, p, below) > 100; },
                         "the Scale window shortened"));
}

}  // namespace
}  // namespace acceptance
