// The keyboard on the settings pages, the keys given back by a click, and a second start of
// the program: the real program under its own X server (no window manager), worked by keys
// (the pages), by a click after another window took the keys, and by a second copy started
// beside it (which brings the first one's window forward and ends). Judged by the screen,
// the X server's focus and the INI.
#include "ProgramOnX.h"

namespace acceptance {
namespace {

// Places in the main window (its top-left 0, 0): the Photo tab, the settings page area, the
// Photo page's Auto Save check box.
constexpr POINT kPhotoTabAt{699, 532};
constexpr RECT kPageArea{650, 545, 930, 690}, kAutoSaveBox{686, 664, 704, 684};
// A colour nothing of the program shows: the window put over it.
constexpr uint32_t kCoverColour = 0xC000C0;

class KeysAndStart : public ProgramOnX {
 protected:
  void StartLive() {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Distinct(p, SmallPane()) > 200; }, "the live picture"));
  }
  // Presses `chord` until the settings page area differs from `from` (once pressed, a key the
  // window was still too busy to take is pressed again after a while).
  void PressUntilPageChanges(const std::string& chord, const Picture& from, const std::string& what) {
    Press(chord);
    ASSERT_TRUE(ActUntil([&] { Press(chord); }, [&](const Picture& p) { return Changed(from, p, InMain(kPageArea)) > 500; },
                         what, true));
  }
  int Covered(const Picture& p) const {
    return Count(p, MainWindow(), [](uint32_t px) { return px == kCoverColour; });
  }
  // The main window shows again where it was, over everything, and is the active window.
  void ExpectMainWindowInFront() {
    EXPECT_TRUE(WaitForScreen(
        [&](const Picture& p) {
          const RECT m = MainWindow();
          return Covered(p) == 0 && At(p, (m.left + m.right) / 2, (m.top + m.bottom) / 2) != kDesktop;
        },
        "the main window shown over the other window"));
    EXPECT_TRUE(WaitForMainWindowActive("the main window active"));
    EXPECT_TRUE(WaitUntil([&] { return X().FocusTitle() == "Lumora"; }, "the keyboard focus on the program's window"));
  }
};

// From the tab strip (a click on the Photo tab puts the focus there) the pages change by
// Ctrl+Tab and Ctrl+Shift+Tab; Shift+Tab steps from the strip into the page, to its last
// control, the Auto Save check box, and Space checks it. Every change applies at once; the
// program keeps it in its INI when it ends (Alt+F4).
TEST_F(KeysAndStart, ASettingChangedOnItsPageByKeysAlone) {
  StartLive();
  const Picture start = Shot();
  Click(InMain(kPhotoTabAt.x, kPhotoTabAt.y));
  ASSERT_NO_FATAL_FAILURE(PressUntilPageChanges("ctrl+Tab", start, "the Save page by Ctrl+Tab"));
  ASSERT_NO_FATAL_FAILURE(PressUntilPageChanges("ctrl+shift+Tab", Shot(), "the Photo page again by Ctrl+Shift+Tab"));
  EXPECT_LT(Changed(start, Shot(), InMain(kPageArea)), 500) << "the Photo page as it was";
  // The check mark: dark pixels in the box, more than its frame has.
  const auto dark = [&](const Picture& p) {
    return Count(p, InMain(kAutoSaveBox), [](uint32_t px) { return Red(px) < 64 && Green(px) < 64 && Blue(px) < 64; });
  };
  const int unchecked = dark(Shot());
  Press("shift+Tab");
  Press("space");
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return dark(p) > unchecked + 6; }, "Auto Save checked"));
  SaveShot("auto-save-checked");
  ASSERT_EQ(CloseByAltF4(), 0);
  EXPECT_EQ(Ini("USER", "AutoSave"), "1");
}

// No window manager gives the keyboard focus on this display: another program's window takes
// it and goes, and the focus goes with it, to nobody. A click into Lumora's main window gives
// it the keys back: Alt+F4 then closes it.
TEST_F(KeysAndStart, AClickGivesTheKeysBackAfterAnotherWindowTookThem) {
  StartLive();
  X().TakeFocusAndGo();
  ASSERT_EQ(X().FocusTitle(), "");
  Click(InMain(200, 8));  // the caption bar
  EXPECT_TRUE(WaitUntil([&] { return X().FocusTitle() == "Lumora"; }, "the keyboard focus on the program's window"));
  EXPECT_EQ(CloseByAltF4(), 0);
}

// Another program's window over the whole of Lumora's: starting Lumora again brings the
// first copy's window back on top with the keyboard focus, and the second copy ends.
TEST_F(KeysAndStart, ASecondStartBringsTheCoveredWindowForward) {
  StartLive();
  X().Cover(0, 0, 4096, 4096, kCoverColour);
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Covered(p) > 10000; }, "the other window over the program"));
  const pid_t second = StartAnother();
  EXPECT_EQ(WaitForExitOf(second), 0);
  ExpectMainWindowInFront();
  EXPECT_TRUE(Running());
  SaveShot("brought-forward");
}

// The main window minimised (Alt+Space, then Minimise) and another window over the program:
// a second start restores the main window as well.
TEST_F(KeysAndStart, ASecondStartRestoresTheMinimisedWindow) {
  StartLive();
  const RECT m = MainWindow();
  const POINT centre{(m.left + m.right) / 2, (m.top + m.bottom) / 2};
  ASSERT_TRUE(ActUntil(
      [&] {
        Press("alt+space");
        Type("n");
      },
      [&](const Picture& p) { return At(p, centre.x, centre.y) == kDesktop; }, "the main window minimised"));
  X().Cover(0, 0, 4096, 4096, kCoverColour);
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Count(p, RECT{0, 0, p.width, p.height}, [](uint32_t px) {
                                                       return px == kCoverColour;
                                                     }) > 10000; },
                            "the other window over the program"));
  const pid_t second = StartAnother();
  EXPECT_EQ(WaitForExitOf(second), 0);
  ExpectMainWindowInFront();
}

}  // namespace
}  // namespace acceptance
