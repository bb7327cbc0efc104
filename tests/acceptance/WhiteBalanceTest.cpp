// White balance on the real program, picked with the mouse on the live picture as the
// operator does it: the Live page's "Point", "WB", a click on the chart's white bar in the
// live pane, "Start". Judged by the colours of the white bar on the screen and the INI.
#include <cstdlib>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

class WhiteBalance : public ProgramOnX {
 protected:
  // Places of the Live page's controls in the main window (its top-left 0, 0).
  static constexpr POINT kLiveTab{812, 532}, kPoint{839, 572}, kWB{936, 574}, kStart{935, 600};
  static constexpr RECT kStartButton{913, 593, 957, 608}, kPointAndRectangle{825, 565, 900, 595},
                        kFocusBar{669, 384, 800, 393};

  void ClickAt(POINT p) { Click(InMain(p.x, p.y)); }
};

// A warm lamp gives the chart's white bar a yellow cast; a white balance by a point on it
// makes the bar white again, as one by a rectangle does, while the program keeps answering.
TEST_F(WhiteBalance, ByAPointOnTheWhiteBarUnderAWarmLamp) {
  Set("BOARD_CAST", "1.3,1,0.7");
  Start();
  ASSERT_FALSE(HasFatalFailure());
  const RECT live = SmallPane();
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Distinct(p, live) > 200; }, "the live picture"));
  // The white bar is the leftmost eighth of the chart's top: 40 x 77 pixels of the pane.
  const RECT bar{live.left + 5, live.top + 10, live.left + 35, live.top + 70};
  const POINT onBar{live.left + 20, live.top + 38};
  const auto cast = [&](const Picture& p) {
    const auto m = Mean(p, bar);
    return m[0] - m[2];
  };
  ASSERT_GT(cast(Shot()), 40) << "the lamp's cast";

  // The Live page up: its Start button is there, drawn disabled (only its frame dark).
  const auto startDark = [&](const Picture& p) {
    return Count(p, InMain(kStartButton), [](uint32_t px) { return Red(px) < 64 && Green(px) < 64 && Blue(px) < 64; });
  };
  const Picture photoPage = Shot();
  ASSERT_TRUE(ClickUntil(
      InMain(kLiveTab.x, kLiveTab.y),
      [&](const Picture& p) { return Changed(photoPage, p, InMain(kStartButton)) > 100 && startDark(p) < 30; },
      "the Live page"));
  // The page starts with "Rectangle" chosen; "Point" takes the dot.
  const Picture rectangleChosen = Shot();
  ASSERT_TRUE(ClickUntil(InMain(kPoint.x, kPoint.y),
                         [&](const Picture& p) { return Changed(rectangleChosen, p, InMain(kPointAndRectangle)) > 10; },
                         "Point chosen"));
  ASSERT_TRUE(ClickUntil(InMain(kWB.x, kWB.y), [&](const Picture& p) { return startDark(p) > 40; }, "Start enabled"));
  // The window takes input again once the live picture is ready for picking: a point and a
  // Start made while it was still busy are made again. The balance has begun when the focus
  // bar is cleared for it.
  const auto focusCleared = [&](const Picture& p) {
    return Count(p, InMain(kFocusBar), [](uint32_t px) { return px == 0x00FF00; }) == 0;
  };
  ASSERT_TRUE(ActUntil(
      [&] {
        // A Start taken before the point answers that no area is set: the message goes.
        const auto caption = ActiveCaption();
        if (caption && std::abs(caption->left - MainWindow().left) > 8) Press("Return");
        Click(onBar);
        ClickAt(kStart);
      },
      focusCleared, "the white balance begun"));
  // White again: red, green and blue of the bar within a few levels of each other, and
  // bright, once live view shows the balanced picture.
  const auto white = [&](const Picture& p) {
    const auto m = Mean(p, bar);
    const double lo = std::min({m[0], m[1], m[2]}), hi = std::max({m[0], m[1], m[2]});
    return hi - lo <= 8 && lo > 150;
  };
  ASSERT_TRUE(WaitForScreen(white, "the white bar white", 200));
  const auto m = Mean(Shot(), bar);
  EXPECT_TRUE(WaitForMainWindowActive("the window answering again"));
  SaveShot("balanced");
  EXPECT_EQ(CloseByAltF4(), 0);
  EXPECT_EQ(Ini("USER", "WBSampleRect"), "0") << m[0] << " " << m[1] << " " << m[2];
}

}  // namespace
}  // namespace acceptance
