// View > Zoom Rect on a captured still, as the operator uses it: a click zooms in by one
// step about the clicked point, a band dragged over the picture (drawn while it is
// dragged) zooms so that the band fills the pane; View > Zoom + shows the enlarged picture
// wherever it reaches in the pane. The camera looks at a grey field with a red square;
// judged by the screen: where the square lands and how large it is, what the pane's
// bottom rows show, and the zoom text over the still's top right.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ProgramOnX.h"
#include "ReferencePicture.h"
#include "TestEnv.h"

namespace acceptance {
namespace {

// The scene, as large as the sensor: the square's picture pixels.
constexpr int kSceneWidth = 1280, kSceneHeight = 1024;
constexpr RECT kSquare{300, 620, 420, 740};
// The zoom text's place in the large pane (right-aligned at 620, 40 pixels high).
constexpr RECT kZoomTextArea{440, 0, 640, 48};

bool IsRed(uint32_t px) { return Red(px) > 160 && Green(px) < 90 && Blue(px) < 90; }

// The red square's extent on the screen within `r`.
RECT RedBox(const Picture& p, const RECT& r) { return Extent(p, r, IsRed); }

// The zoom text as the eye reads it: its white letters, every other pixel grey (the black
// shadow below them shows only in slivers, more or fewer as the letters cover it).
Picture ZoomText(const Picture& screen, const RECT& pane) {
  Picture text = Crop(screen, RECT{pane.left + kZoomTextArea.left, pane.top + kZoomTextArea.top,
                                   pane.left + kZoomTextArea.right, pane.top + kZoomTextArea.bottom});
  for (auto& px : text.pixels) px = std::min({Red(px), Green(px), Blue(px)}) >= 224 ? 0xFFFFFF : 0x808080;
  return text;
}

// The letters' soft edges darken each time the program draws the text again over itself,
// so a stroke reads a pixel wider or narrower from one picture to the next. A pixel that
// differs from the reference only so (each picture has the other's shade beside it) is
// taken as the reference has it; a missing or other letter still differs.
Picture AsReferenceReadsIt(const Picture& text, const std::string& reference) {
  const auto want = plat::display::ReadPng(testenv::DataPath("reference/" + reference));
  if (!want || want->width != text.width || want->height != text.height) return text;
  const auto at = [](const Picture& p, int x, int y) { return At(p, x, y); };
  const auto near = [&](const Picture& p, int x, int y, uint32_t shade) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (x + dx >= 0 && y + dy >= 0 && x + dx < p.width && y + dy < p.height && at(p, x + dx, y + dy) == shade)
          return true;
    return false;
  };
  Picture out = text;
  for (int y = 0; y < text.height; ++y)
    for (int x = 0; x < text.width; ++x) {
      const uint32_t got = at(text, x, y), wanted = at(*want, x, y);
      if (got != wanted && near(*want, x, y, got) && near(text, x, y, wanted))
        out.pixels[size_t(y) * out.width + x] = wanted;
    }
  return out;
}
constexpr testenv::Tolerance kTextTolerance{0, 20};

class ZoomRect : public ProgramOnX {
 protected:
  void SetUp() override {
    ProgramOnX::SetUp();
    if (HasFatalFailure()) return;
    // A grey field with a red square: the shaded field is how the steps below tell the
    // live picture and the still from an empty pane.
    LookAtSquares(kSceneWidth, kSceneHeight, {{kSquare, 0xFF0000}});
  }

  // Waits until the zoom text reads as its reference shows, then judges it.
  void ExpectZoomText(const std::string& reference) {
    Picture last;
    WaitForScreen(
        [&](const Picture& p) {
          last = AsReferenceReadsIt(ZoomText(p, LargePane()), reference);
          return testenv::ShowsReference(last, reference, kTextTolerance);
        },
        "the zoom text of " + reference);
    EXPECT_TRUE(testenv::MatchesReference(last, reference, kTextTolerance));
  }

  // Whether the red square is centred on the pane's middle and `size` pixels wide and
  // high; `box` is where it lies. The camera's colour reconstruction blurs its edges by a
  // picture pixel, a few screen pixels when it is enlarged.
  bool SquareInTheMiddle(const Picture& p, int size, RECT* box) const {
    const RECT pane = LargePane();
    *box = RedBox(p, pane);
    const POINT middle = InPane(320, 256);
    const int slack = 2 + size / 100;
    return std::abs((box->left + box->right) / 2 - middle.x) <= slack &&
           std::abs((box->top + box->bottom) / 2 - middle.y) <= slack && std::abs(box->right - box->left - size) <= slack &&
           std::abs(box->bottom - box->top - size) <= slack;
  }
  // `act` (again while the main window, still busy with the last command, took no input)
  // until the square is in the middle at `size`.
  void ZoomUntilSquare(const std::function<void()>& act, int size, const std::string& what) {
    RECT box{};
    if (!ActUntil(act, [&](const Picture& p) { return SquareInTheMiddle(p, size, &box); }, what)) {
      const RECT pane = LargePane();
      ADD_FAILURE() << "the square lay at (" << box.left - pane.left << ", " << box.top - pane.top << ", "
                    << box.right - pane.left << ", " << box.bottom - pane.top << ") in the pane";
    }
  }
};

TEST_F(ZoomRect, AClickZoomsOneStepAboutItsPointAndABandFillsThePane) {
  WriteIni("[USER]\r\nFineMode=0\r\n");  // quick pictures, 1280 x 1024
  Start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Distinct(p, SmallPane()) > 200; }, "the live picture"));
  ASSERT_NO_FATAL_FAILURE(Capture());
  // The quick still of 1280 x 1024 fits the pane at 50 %: the square lies at half its place.
  const RECT pane = LargePane();
  ASSERT_TRUE(WaitForScreen(
      [&](const Picture& p) {
        const RECT box = RedBox(p, pane);
        return box.left == pane.left + kSquare.left / 2 && box.top == pane.top + kSquare.top / 2 &&
               box.right == pane.left + kSquare.right / 2 && box.bottom == pane.top + kSquare.bottom / 2;
      },
      "the square in the fitted still"));
  ExpectZoomText("zoom-rect-text-50.png");
  const POINT squareCentre = InPane((kSquare.left + kSquare.right) / 4, (kSquare.top + kSquare.bottom) / 4);

  {
    SCOPED_TRACE("a click with the zoom tool: 66.7 %, the clicked point in the middle");
    ASSERT_NO_FATAL_FAILURE(Menu(2, "c"));
    // 120 picture pixels are 80 at 66.7 %.
    ZoomUntilSquare([&] { Click(squareCentre); }, 80, "the square at 66.7 %, in the middle");
    ExpectZoomText("zoom-rect-text-66.7.png");
  }

  {
    SCOPED_TRACE("View > Fit to Screen: 50 % again");
    ASSERT_NO_FATAL_FAILURE(Menu(2, "f"));
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return RedBox(p, pane).left == pane.left + kSquare.left / 2; },
                              "the fitted still"));
    ExpectZoomText("zoom-rect-text-50.png");
  }

  {
    SCOPED_TRACE("a band of 100 x 80 around the square: it fills the pane, at 320 %");
    const POINT from = InPane(130, 300), to = InPane(230, 380);
    const Picture before = Shot();
    // While the button is held the band shows: a dotted outline from the press to the
    // pointer (the control's border may move it by a pixel or two).
    const RECT top{from.x, from.y - 2, to.x, from.y + 3}, left{from.x - 2, from.y, from.x + 3, to.y};
    bool held = false;
    const auto release = [&] {
      if (!held) return;
      X().Button(1, false);
      X().Sync();
      held = false;
    };
    ASSERT_TRUE(ActUntil(
        [&] {
          release();
          MoveTo(from);
          X().Button(1, true);
          held = true;
          for (int i = 1; i <= 8; ++i) MoveTo(POINT{from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
          X().Sync();
        },
        [&](const Picture& p) {
          return Changed(before, p, top) >= (to.x - from.x) / 3 && Changed(before, p, left) >= (to.y - from.y) / 3;
        },
        "the band while dragging"));
    release();
    // 80 rows of the pane are 160 picture rows, and 1024 / 160 = 6.4 times 50 %; the square's
    // 120 picture pixels are 384 at 320 %.
    ZoomUntilSquare([] {}, 384, "the square at 320 %, in the middle");
    // The band is not left over the enlarged picture: where its outline was, the square
    // shows whole.
    const RECT outline[] = {{from.x + 10, from.y - 2, to.x - 10, from.y + 3},
                            {from.x + 10, to.y - 2, to.x - 10, to.y + 3},
                            {to.x - 2, from.y + 10, to.x + 3, to.y - 10}};
    const Picture zoomed = Shot();
    for (const RECT& r : outline) EXPECT_EQ(Count(zoomed, r, [](uint32_t px) { return !IsRed(px); }), 0);
    ExpectZoomText("zoom-rect-text-320.png");
  }
  SaveShot("zoomed");
}

// A quick still of 640 x 480 fits the large pane at 100 %, with the pane's background in
// its 32 rows below the picture. View > Zoom + enlarges it about the pane's middle to 200 %:
// the picture then reaches the pane's bottom, and those rows show it.
TEST_F(ZoomRect, ZoomPlusOnAStillThatFitsShowsThePictureDownToThePanesBottom) {
  WriteIni("[USER]\r\nFineMode=0\r\nQuickPhotoMode=13\r\n");
  Start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Distinct(p, SmallPane()) > 200; }, "the live picture"));
  ASSERT_NO_FATAL_FAILURE(Capture());
  const RECT pane = LargePane();
  // The rows under the picture, inside the pane's border.
  const RECT below{pane.left + 4, pane.top + 482, pane.right - 4, pane.bottom - 2};
  // The camera's field is grey shading to red and green, far from the pale background.
  const auto background = [](uint32_t px) { return std::min({Red(px), Green(px), Blue(px)}) >= 180; };
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Count(p, below, background) == Count(p, below, [](uint32_t) { return true; }); },
                            "the fitted still with the background below it"));
  ASSERT_NO_FATAL_FAILURE(Menu(2, "+"));
  Picture last;
  const bool shown = WaitForScreen(
      [&](const Picture& p) {
        last = p;
        return Count(p, below, background) == 0;
      },
      "the picture in the pane's bottom rows");
  EXPECT_TRUE(shown) << Count(last, below, background) << " pixels of the bottom rows show the background";
  ExpectZoomText("zoom-plus-text-200.png");
  SaveShot("zoomed");
}

}  // namespace
}  // namespace acceptance
