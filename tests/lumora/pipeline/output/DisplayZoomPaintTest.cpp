// Every zoom step of a still shows the picture wherever it reaches in the pane, and the
// background only where it does not: View > Zoom +, Zoom - and Fit to Screen from the menu,
// a click and a band of the zoom tool, and a new still after a zoom, in the large and the
// small pane, on pictures smaller and larger than the pane, wide and upright. The keys and
// the mouse enter where the screen's input enters; judged by the pane's pixels on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "AnnotationRig.h"
#include "display/Screen.h"
#include "user/Driver.h"

namespace {

using annotationrig::AnnotationRig;
namespace driver = plat::user::driver;

// Every pixel of the stills has this red; the panes' backgrounds have another.
constexpr BYTE kPictureRed = 90;

class DisplayZoomPaint : public AnnotationRig {
 protected:
  enum Step { kZoomIn, kZoomOut, kZoomInThenFit, kToolClick, kToolBand, kZoomInThenNewStill };

  void SetUp() override {
    AnnotationRig::SetUp();
    if (HasFatalFailure()) return;
    // The program's menu bar, whose View menu sends the zoom commands to the still pane.
    ASSERT_TRUE(menu_.LoadMenu(128));
    ASSERT_TRUE(mainFrame->SetMenu(&menu_));
    mainFrame->SetActiveWindow();
    Idle();
  }
  void TearDown() override {
    if (mainFrame && mainFrame->m_hWnd) mainFrame->SetMenu(nullptr);
    menu_.DestroyMenu();
    AnnotationRig::TearDown();
  }

  // `still` (the large pane or the small one) shows a w x h still, fitted, with the mouse
  // tool given; the pane the View menu's zoom commands reach.
  void ShowStill(CVexDisplayOutput* still, int w, int h, SHORT tool) {
    PutPicture(2, w, h, [](int x, int y, BYTE* p) { p[0] = BYTE(x), p[1] = BYTE(y), p[2] = kPictureRed; });
    doc->m_nImageState = 1;
    mainFrame->SetStillDisplay(still);
    doc->SetLiveDisplayMode(tool);
    ASSERT_EQ(still->SetDisplayMode(still == pane ? 0 : 1), 1);
    still->OnSettingsChanged(0x1000);
    ASSERT_EQ(still->Output(2), 1);
    Idle();
  }

  // View > `item` by the keys: Alt+V, then the item's letter.
  void View(const char* item) {
    Pause();
    Keys('V', driver::kAlt);
    driver::TypeText(item);
    Idle();
  }
  POINT ScreenOf(CVexDisplayOutput* still, CPoint at) const {
    POINT p{at.x, at.y};
    ::ClientToScreen(still->GetImagingControl()->m_hWnd, &p);
    return p;
  }
  void ToolClick(CVexDisplayOutput* still, CPoint at) {
    Pause();
    const POINT p = ScreenOf(still, at);
    driver::Click(p.x, p.y);
    Idle();
  }
  void ToolBand(CVexDisplayOutput* still, CPoint from, CPoint to) {
    Pause();
    driver::Drag(ScreenOf(still, from), ScreenOf(still, to));
    Idle();
  }

  // The pane's pixels on the screen against where its control places the picture: inside
  // that place the picture, outside it the background (a pixel's margin left for the
  // rounding of the edges; the zoom text at the top right left out). Empty when they agree,
  // else how many disagree and the first few.
  std::string Mismatches(CVexDisplayOutput* still) const {
    CLead* lead = still->GetImagingControl();
    const int width = int(lead->GetValue60()), height = int(lead->GetValue61());
    const POINT origin = ScreenOf(still, {0, 0});
    RECT want{origin.x, origin.y, origin.x + width, origin.y + height}, got{};
    const auto pixels = plat::display::Screen::Get().Copy(want, &got);
    if (!::EqualRect(&want, &got)) return "the pane is not wholly on the screen";
    const float left = lead->GetDisplayLeft(), top = lead->GetDisplayTop();
    const float right = left + lead->GetDisplayWidth(), bottom = top + lead->GetDisplayHeight();
    const CRect placed(LONG(std::lround(left)), LONG(std::lround(top)), LONG(std::lround(right)), LONG(std::lround(bottom)));
    const CRect inside(LONG(std::ceil(left)) + 1, LONG(std::ceil(top)) + 1, LONG(std::floor(right)) - 1,
                       LONG(std::floor(bottom)) - 1);
    const CRect around(LONG(std::floor(left)) - 1, LONG(std::floor(top)) - 1, LONG(std::ceil(right)) + 1,
                       LONG(std::ceil(bottom)) + 1);
    const CRect zoomText = still == pane ? CRect(400, 0, 640, 50) : CRect(180, 0, 320, 30);
    int wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const CPoint at(x, y);
        if (zoomText.PtInRect(at)) continue;
        const bool picture = ((pixels[size_t(y) * width + x] >> 16) & 0xFF) == kPictureRed;
        const bool covered = inside.PtInRect(at), uncovered = !around.PtInRect(at);
        if ((covered && !picture) || (uncovered && picture)) {
          if (++wrong <= 3) first << " (" << x << ", " << y << ") " << (covered ? "background" : "picture");
        }
      }
    if (wrong == 0) return "";
    std::ostringstream out;
    out << wrong << " pixels wrong, placed at (" << placed.left << ", " << placed.top << ", " << placed.right << ", "
        << placed.bottom << "):" << first.str();
    return out.str();
  }

  CMenu menu_;
};

TEST_F(DisplayZoomPaint, EveryZoomStepShowsThePictureWhereverItReaches) {
  const struct {
    const char* name;
    bool small;
    int width, height;
    Step step;
    float zoom;  // after the step
  } cases[] = {
      // A 640 x 480 still fits the large pane at 100 %: 32 rows of background below it,
      // which the enlarged picture covers.
      {"wide, Zoom +", false, 640, 480, kZoomIn, 200},
      {"wide, Zoom -", false, 640, 480, kZoomOut, 66.7f},
      {"wide, Zoom + and Fit to Screen", false, 640, 480, kZoomInThenFit, 100},
      {"wide, a click of the zoom tool low in the pane", false, 640, 480, kToolClick, 200},
      {"wide, a band of the zoom tool", false, 640, 480, kToolBand, 400},
      {"wide, Zoom + and then a new still", false, 640, 480, kZoomInThenNewStill, 100},
      {"upright, Zoom +", false, 480, 640, kZoomIn, 100},
      {"smaller than the pane, Zoom +", false, 320, 200, kZoomIn, 300},
      {"larger than the pane, Zoom +", false, 1280, 1024, kZoomIn, 66.7f},
      {"small pane, wide, Zoom +", true, 640, 480, kZoomIn, 66.7f},
      {"small pane, upright, Zoom +", true, 480, 640, kZoomIn, 50},
      {"small pane, wide, a click of the zoom tool", true, 640, 480, kToolClick, 66.7f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CVexDisplayOutput* still = c.small ? paneR : pane;
    const SHORT tool = c.step == kToolClick || c.step == kToolBand ? 1 : 0;
    ASSERT_NO_FATAL_FAILURE(ShowStill(still, c.width, c.height, tool));
    ASSERT_EQ(Mismatches(still), "") << "the fitted still";
    switch (c.step) {
      case kZoomIn: View("+"); break;
      case kZoomOut: View("-"); break;
      case kZoomInThenFit:
        View("+");
        View("f");
        break;
      case kToolClick: ToolClick(still, c.small ? CPoint(160, 230) : CPoint(320, 470)); break;
      case kToolBand: ToolBand(still, {200, 300}, {360, 420}); break;
      case kZoomInThenNewStill:
        View("+");
        ASSERT_NO_FATAL_FAILURE(ShowStill(still, c.width, c.height, tool));
        break;
    }
    EXPECT_FLOAT_EQ(still->GetImagingControl()->GetPaintZoom(), c.zoom);
    EXPECT_EQ(Mismatches(still), "");
  }
}

}  // namespace
