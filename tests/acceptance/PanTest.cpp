// The toolbar's hand on a still zoomed to 200 % (View > Zoom +), as the operator uses it: a
// drag pulls the part of the picture beyond the pane into view, and a rectangle drawn with
// the annotation palette afterwards lies where it was drawn, on the screen and in the
// picture saved with it. The camera looks at a grey field with a red and a blue square;
// judged by the screen (where the squares lie) and by the saved files.
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramOnX.h"
#include "ReferencePicture.h"

namespace acceptance {
namespace {

// The scene, as large as the sensor, and its squares' picture pixels.
constexpr int kSceneWidth = 1280, kSceneHeight = 1024;
constexpr RECT kRed{300, 260, 380, 340}, kBlue{620, 450, 700, 530};
// Toolbar buttons, in the main window: the pointer and the hand.
constexpr POINT kPointerTool{373, 60}, kHandTool{423, 60};
// The palette's rectangle tool, where the palette opens over the pane's top-left corner.
constexpr POINT kRectangleTool{61, 113};
// The zoom text over the still's top right, left out of the reference.
constexpr RECT kZoomText{440, 0, 640, 48};
constexpr testenv::Tolerance kStillTolerance{2, 50};

bool IsRed(uint32_t px) { return Red(px) > 160 && Green(px) < 90 && Blue(px) < 90; }
bool IsBlue(uint32_t px) { return Blue(px) > 160 && Red(px) < 90 && Green(px) < 90; }
bool IsGreen(uint32_t px) { return Green(px) > 160 && Red(px) < 90 && Blue(px) < 90; }

class Pan : public ProgramOnX {
 protected:
  void SetUp() override {
    ProgramOnX::SetUp();
    if (HasFatalFailure()) return;
    LookAtSquares(kSceneWidth, kSceneHeight, {{kRed, 0xFF0000}, {kBlue, 0x0000FF}});
  }

  // Where the pixels `pred` picks lie in the large pane, in the pane's coordinates; all 0
  // when there are none.
  RECT InPaneWhere(const Picture& p, bool (*pred)(uint32_t)) const {
    const RECT pane = LargePane();
    const RECT box = Extent(p, pane, pred);
    if (box.left > box.right) return RECT{0, 0, 0, 0};
    return RECT{box.left - pane.left, box.top - pane.top, box.right - pane.left, box.bottom - pane.top};
  }
  // Whether the square `pred` picks lies at `want` in the pane (or shows nowhere, for an
  // empty `want`). The camera's colour reconstruction blurs its edges by a picture pixel,
  // and the control's border may move the picture by one.
  bool SquareAt(const Picture& p, bool (*pred)(uint32_t), const RECT& want) const {
    const RECT box = InPaneWhere(p, pred);
    if (want.left >= want.right) return box.left >= box.right;
    constexpr int kSlack = 3;
    return std::abs(box.left - want.left) <= kSlack && std::abs(box.top - want.top) <= kSlack &&
           std::abs(box.right - want.right) <= kSlack && std::abs(box.bottom - want.bottom) <= kSlack;
  }
  // Waits until the squares lie at `red` and `blue` in the pane.
  bool WaitForSquares(const RECT& red, const RECT& blue, const std::string& what) {
    Picture last;
    if (WaitForScreen(
            [&](const Picture& p) {
              last = p;
              return SquareAt(p, IsRed, red) && SquareAt(p, IsBlue, blue);
            },
            what))
      return true;
    const RECT r = InPaneWhere(last, IsRed), b = InPaneWhere(last, IsBlue);
    ADD_FAILURE() << "red at (" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "), blue at ("
                  << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ") in the pane";
    return false;
  }
};

TEST_F(Pan, AHandDragPullsTheRestOfAZoomedStillIntoViewAndAnAnnotationLandsWhereItWasDrawn) {
  std::filesystem::create_directories(DriveC() + "/Image");
  // Quick pictures of 1280 x 1024; rectangles drawn 3 pixels wide in green.
  WriteIni("[USER]\r\nFineMode=0\r\n[SYSTEM]\r\nAnnRect=3,0,ff00,0,0,0\r\n");
  Start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Distinct(p, SmallPane()) > 200; }, "the live picture"));
  ASSERT_NO_FATAL_FAILURE(Capture());
  // Fitted at 50 %, both squares at half their places.
  ASSERT_TRUE(WaitForSquares(RECT{150, 130, 190, 170}, RECT{310, 225, 350, 265}, "the fitted still"));
  ASSERT_NO_FATAL_FAILURE(SaveAs("C:\\Image\\plain.bmp"));

  // View > Zoom + three times, each about the pane's middle, which keeps showing the
  // picture's (640, 512). At 200 % the pane shows the picture's (480, 384) to (800, 640):
  // the blue square, and not the red one.
  const RECT none{0, 0, 0, 0};
  const struct {
    const char* zoom;
    RECT red, blue;
  } steps[] = {
      {"66.7 %", {93, 88, 147, 141}, {307, 215, 360, 268}},
      {"100 %", {0, 4, 60, 84}, {300, 194, 380, 274}},
      {"200 %", none, {280, 132, 440, 292}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.zoom);
    ASSERT_NO_FATAL_FAILURE(Menu(2, "+"));
    ASSERT_TRUE(WaitForSquares(step.red, step.blue, std::string("the still at ") + step.zoom));
  }

  // The hand, and a drag of 400 to the right and 300 down: the picture moves with it and
  // the pane shows the picture's (280, 234) to (600, 490), the red square and not the blue.
  // (The main window takes no input while it hands the tool to the panes: a drag it
  // swallowed meanwhile is made again.)
  Click(InMain(kHandTool.x, kHandTool.y));
  ASSERT_TRUE(ActUntil([&] { Drag(InPane(100, 100), InPane(500, 400)); },
                       [&](const Picture& p) { return Count(p, LargePane(), IsRed) > 1000; },
                       "the red square to come into view"));
  ASSERT_TRUE(WaitForSquares(RECT{40, 52, 200, 212}, none, "the red square pulled into view"));
  ExpectShows(LargePane(), "pan-still.png", kStillTolerance, kZoomText);
  SaveShot("panned");

  // The palette's rectangle, the pointer, and a rectangle dragged from the pane's (300, 250)
  // to (500, 400): the picture's (430, 359) to (530, 434) as it is shown now. (A drag the
  // main window swallowed while it handed the pointer to the panes is made again.)
  ASSERT_NO_FATAL_FAILURE(OpenAnnotationPalette());
  Click(InMain(kRectangleTool.x, kRectangleTool.y));
  Click(InMain(kPointerTool.x, kPointerTool.y));
  const RECT pane = LargePane();
  const RECT topEdge{pane.left + 310, pane.top + 246, pane.left + 490, pane.top + 255};
  ASSERT_TRUE(ActUntil([&] { Drag(InPane(300, 250), InPane(500, 400)); },
                       [&](const Picture& p) { return Count(p, topEdge, IsGreen) > 300; },
                       "the rectangle's outline where it was drawn"));
  const Picture drawn = Shot();
  EXPECT_EQ(Count(drawn, RECT{pane.left + 310, pane.top + 260, pane.left + 490, pane.top + 390}, IsGreen), 0)
      << "an outline only";
  // The view stayed where the hand left it (the palette covers the square's top-left part).
  const RECT red = InPaneWhere(drawn, IsRed);
  EXPECT_NEAR(red.right, 200, 3);
  EXPECT_NEAR(red.bottom, 212, 3);
  SaveShot("drawn");

  // Saved with its overlays, the picture carries the rectangle at the picture's (430, 359)
  // to (530, 434), and nothing where the same drag would have drawn it on the view before
  // the pan (the picture's (630, 509) to (730, 584)).
  ASSERT_NO_FATAL_FAILURE(SaveAs("C:\\Image\\drawn.bmp", true));
  const std::string a = "C:\\Image\\plain.bmp", b = "C:\\Image\\drawn.bmp";
  EXPECT_GT(Differing(a, b, RECT{440, 356, 520, 363}), 150) << "the top edge";
  EXPECT_GT(Differing(a, b, RECT{427, 369, 434, 424}), 100) << "the left edge";
  EXPECT_GT(Differing(a, b, RECT{440, 430, 520, 438}), 150) << "the bottom edge";
  EXPECT_EQ(Differing(a, b, RECT{436, 365, 524, 428}), 0) << "inside the rectangle";
  EXPECT_EQ(Differing(a, b, RECT{600, 480, 760, 610}), 0) << "where the drag lay on the view before the pan";
}

}  // namespace
}  // namespace acceptance
