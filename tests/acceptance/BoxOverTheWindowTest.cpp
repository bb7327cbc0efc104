// A box stays with the window it speaks for: the toolbar's Delete with no picture ticked says
// so in a box over the main window, and while it is up nothing the user does on the main
// window (its control panel, its menu bar, Live > Full Screen) starts anything or covers it.
// Answered, the window works again: Live > Full Screen and Escape, then File > Exit. Judged
// by the screen, the exit status and the INI the program writes as it ends.
#include <algorithm>
#include <optional>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

// In the main window (its top-left 0, 0): the toolbar's red X (Delete) and the camera panel's
// capture button.
constexpr POINT kDeleteButton{91, 60}, kCaptureButton{749, 470};

class BoxOverTheWindow : public ProgramOnX {};

TEST_F(BoxOverTheWindow, TheDeleteBoxKeepsTheMainWindowWaitingAndExitThenEndsTheProgram) {
  std::optional<RECT> main;
  StartLive(&main);
  ASSERT_FALSE(HasFatalFailure());
  Click(InMain(kDeleteButton.x, kDeleteButton.y));
  const std::optional<RECT> box = WaitForDialog("the box: no picture is ticked", main);
  ASSERT_TRUE(box);
  const RECT boxWindow = MessageBoxWindow(*box);
  const Picture withBox = Shot();
  SaveShot("box");
  // The camera panel, the menu bar's Live and where its Full Screen drops, and the key of
  // Full Screen: none reaches the main window while the box is up.
  const POINT live = MenuTitle(3);
  Click(InMain(kCaptureButton.x, kCaptureButton.y));
  Click(live);
  Click(POINT{live.x + 20, live.y + 6 * 18 + 10});
  Press("u");
  // Return answers the box, after all of that was read: the main window is active again, and
  // nothing of it came over the box or ran meanwhile.
  Press("Return");
  ASSERT_TRUE(WaitForMainWindowActive("the main window after the box"));
  const Picture after = Shot();
  EXPECT_EQ(At(after, 2, 2), kDesktop) << "no full-screen view";
  // The part of the large pane beside the box keeps what it showed. Its top rows are left out:
  // the Delete button's tip lies there while the mouse rests on the button, shown as the box
  // comes up on a busy machine, and gone once the mouse has moved on.
  const RECT pane = LargePane();
  constexpr int kTipRows = 24;
  EXPECT_EQ(Changed(withBox, after, RECT{pane.left, pane.top + kTipRows, std::min(pane.right, boxWindow.left), pane.bottom}),
            0)
      << "no picture taken";
  EXPECT_GT(Changed(withBox, after, boxWindow), 100) << "the box has gone";
  // Live > Full Screen now fills the screen, and Escape brings the main window back.
  Menu(3, "u");
  ASSERT_TRUE(WaitForScreen([](const Picture& p) { return At(p, 2, 2) != kDesktop; }, "the full-screen view"));
  Press("Escape");
  ASSERT_TRUE(WaitForScreen([](const Picture& p) { return At(p, 2, 2) == kDesktop; }, "the full-screen view left"));
  ASSERT_TRUE(WaitForMainWindowActive("the main window after the full-screen view"));
  ExitWithTheSettingsWritten();
}

}  // namespace
}  // namespace acceptance
