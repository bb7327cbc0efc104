// A box that goes from over the picture panes leaves them as they were until they paint
// again, whatever the program does before it returns to its loop: every picture of the
// screen taken from the box's close until live view runs again shows the still in the large
// pane and a picture in the small one, never a pane's flat face waiting for its paint. The
// retouch dialog cancelled (live view stops and starts again meanwhile), and the Scale
// window cancelled after it was dragged over the still.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "ProgramOnX.h"
#include "TestEnv.h"

namespace acceptance {
namespace {

class PanesUnderBoxes : public ProgramOnX {
 protected:
  // Live view running and a still of the camera in the large pane.
  void StillWithLiveView() {
    ASSERT_NO_FATAL_FAILURE(StartLive(&main_));
    ASSERT_NO_FATAL_FAILURE(Capture());
    still_ = Shot();
    ASSERT_FALSE(Flat(still_, LargePane()));
  }

  // Half or more of `r` in the colour of its centre: a face with nothing painted on it (the
  // camera's pictures have their sensor's noise all over).
  static bool Flat(const Picture& p, const RECT& r) {
    const uint32_t centre = At(p, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return 2 * Count(p, r, [&](uint32_t px) { return px == centre; }) >= (r.right - r.left) * (r.bottom - r.top);
  }

  // Pictures of the screen as fast as the server gives them, from the first without the box
  // whose caption is `box` until the main window is active again and the small pane has shown
  // two new live frames; how many of them `erased` found, the first one kept. The still is
  // the same at the end.
  void ExpectNoneErased(const RECT& box, const std::function<bool(const Picture&)>& erased) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int looked = 0, found = 0, frames = 0;
    std::optional<Picture> last;
    while (frames < 2) {
      if (std::chrono::steady_clock::now() > deadline || !Running()) {
        SaveShot("waited");
        FAIL() << "live view did not run again after the box";
      }
      const Picture p = Shot();
      const auto caption = acceptance::ActiveCaption(p);
      if (caption && caption->left == box.left && caption->top == box.top) continue;
      ++looked;
      if (erased(p) && ++found == 1) Keep(p, "erased");
      if (!caption || caption->top != main_->top) continue;
      if (last && Changed(*last, p, SmallPane(), 0) > 1000) ++frames;
      last = p;
    }
    EXPECT_EQ(found, 0) << "of " << looked << " pictures";
    // Below the zoom label, which is drawn again over the picture.
    const RECT pane = LargePane();
    EXPECT_LT(Changed(still_, *last, RECT{pane.left, pane.top + 60, pane.right, pane.bottom}), 100) << "the still stays";
  }

  // A picture taken before, as SaveShot leaves the screen's.
  void Keep(const Picture& p, const std::string& name) {
    std::filesystem::create_directories(testenv::BinaryDir() + "/acceptance");
    const std::string path = testenv::BinaryDir() + "/acceptance/" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name + ".png";
    plat::display::WritePng(path, p.pixels.data(), p.width, p.height, p.width);
    std::fprintf(stderr, "screenshot: %s\n", path.c_str());
  }

  // The Scale window's Cancel button from its caption bar's top-left.
  static constexpr POINT kCancel{584, 60};

  std::optional<RECT> main_;
  Picture still_;
};

TEST_F(PanesUnderBoxes, RetouchCancelledNeverShowsTheErasedPanes) {
  ASSERT_NO_FATAL_FAILURE(StillWithLiveView());
  ASSERT_NO_FATAL_FAILURE(Menu(1, "r"));
  const auto dialog = WaitForDialog("the retouch dialog", main_);
  ASSERT_TRUE(dialog);
  const RECT preview{dialog->left + 20, dialog->bottom + 30, dialog->left + 320, dialog->bottom + 250};
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Distinct(p, preview) > 8; }, "the preview"));
  Press("Escape");
  ExpectNoneErased(*dialog, [&](const Picture& p) { return Flat(p, LargePane()) || Flat(p, SmallPane()); });
}

TEST_F(PanesUnderBoxes, ScaleDraggedAndCancelledLeavesNoFlatBox) {
  ASSERT_NO_FATAL_FAILURE(StillWithLiveView());
  ASSERT_NO_FATAL_FAILURE(Menu(1, "s"));
  const auto placed = WaitForDialog("the Scale window", main_);
  ASSERT_TRUE(placed);
  const POINT grip{placed->left + 100, (placed->top + placed->bottom) / 2};
  Drag(grip, POINT{grip.x, grip.y + 100});
  std::optional<RECT> dragged;
  ASSERT_TRUE(WaitForScreen(
      [&](const Picture& p) {
        dragged = acceptance::ActiveCaption(p);
        return dragged && dragged->top == placed->top + 100;
      },
      "the Scale window dragged"));
  // Where its face lay over the still.
  const RECT pane = LargePane();
  const RECT over{std::max(dragged->left, pane.left), dragged->bottom + 10, std::min(dragged->right, pane.right),
                  dragged->bottom + 120};
  ASSERT_GT(over.right - over.left, 100);
  ASSERT_FALSE(Flat(still_, over));
  Click(POINT{dragged->left + kCancel.x, dragged->top + kCancel.y});
  ExpectNoneErased(*dragged, [&](const Picture& p) { return Flat(p, over); });
}

}  // namespace
}  // namespace acceptance
