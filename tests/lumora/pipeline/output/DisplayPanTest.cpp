// The hand tool on a zoomed still: a drag with the left button moves the picture with the
// pointer, no further than its edges; the pixel read-out, an annotation drawn afterwards
// and the next zoom step all work from the picture where the drag left it; a fitted
// picture, and a drag with another tool, do not move it. The mouse enters where a user's does, on the screen.
#include <gtest/gtest.h>

#include "AnnotationRig.h"
#include "display/Screen.h"

namespace {

using annotationrig::AnnotationRig;
using annotationrig::kPen;
using stagerig::Picture;

class DisplayPan : public AnnotationRig {
 protected:
  // A 640 x 512 still whose pixels tell where they are (blue x, green y, low bytes; red
  // 90), shown at 200 % (View > Zoom + from the fitted 100 %) with the mouse tool given.
  void ShowZoomed(SHORT tool = 2) {
    PutPicture(2, 640, 512, [](int x, int y, BYTE* p) { p[0] = BYTE(x), p[1] = BYTE(y), p[2] = 90; });
    doc->m_nImageState = 1;
    ASSERT_EQ(pane->SetDisplayMode(0), 1);
    MouseTool(tool);
    ASSERT_EQ(pane->Output(2), 1);
    pane->ZoomIn();
    ASSERT_FLOAT_EQ(Zoom(), 200);
    ASSERT_EQ(Placed(), CRect(-320, -256, 960, 768));
  }
  // The toolbar's pointer (0), zoom (1) and hand (2) tools, as the update broadcast gives them.
  void MouseTool(SHORT tool) {
    doc->SetLiveDisplayMode(tool);
    pane->OnSettingsChanged(0x1000);
  }
  float Zoom() const { return pane->GetImagingControl()->GetPaintZoom(); }
  // Where the pane's control paints the whole picture, in control pixels.
  CRect Placed() const {
    CLead* lead = pane->GetImagingControl();
    return CRect(CPoint(LONG(lead->GetDisplayLeft()), LONG(lead->GetDisplayTop())),
                 CSize(LONG(lead->GetDisplayWidth()), LONG(lead->GetDisplayHeight())));
  }
  // The screen's colour at a point of the pane's control.
  COLORREF OnScreen(CPoint control) const {
    const POINT p = Screen(control);
    RECT r{p.x, p.y, p.x + 1, p.y + 1}, got{};
    const auto pixels = plat::display::Screen::Get().Copy(r, &got);
    if (pixels.empty()) return CLR_INVALID;
    const plat::display::Pixel px = pixels[0];
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
  }
  // The colour the still has at picture point p.
  static COLORREF PictureColour(CPoint p) { return RGB(90, BYTE(p.y), BYTE(p.x)); }
  static HCURSOR Cursor(UINT id) { return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)); }
};

TEST_F(DisplayPan, AHandDragShowsTheRestOfTheStillAndTheReadOutFollowsIt) {
  ShowZoomed();
  // The grabbing hand while the button is held, the open one after.
  ButtonDown({400, 300});
  MoveTo({320, 250});
  EXPECT_EQ(::GetCursor(), Cursor(182));
  MoveTo({250, 200});
  ButtonUp();
  EXPECT_EQ(::GetCursor(), Cursor(181));
  EXPECT_EQ(::GetCapture(), nullptr);
  // The picture moved with the pointer: 150 pane pixels left and 100 up.
  EXPECT_EQ(Placed(), CRect(-470, -356, 810, 668));
  EXPECT_EQ(pane->GetScrollOffset(), CPoint(235, 178));
  EXPECT_FLOAT_EQ(Zoom(), 200);
  // At 200 % the pane's (100, 100) is the picture's ((100 + 470) / 2, (100 + 356) / 2).
  EXPECT_EQ(OnScreen({100, 100}), PictureColour({285, 228}));
  MoveTo({100, 100});
  EXPECT_EQ(PaneText(2), "X : 0285   Y : 0228     R : 090   G : 228   B : 029");

  // As far as the picture goes: its bottom right corner at the pane's, and no further.
  Drag({600, 500}, {20, 20});
  EXPECT_EQ(Placed(), CRect(-640, -512, 640, 512));
  EXPECT_EQ(OnScreen({639, 511}), PictureColour({639, 511}));
  MoveTo({639, 511});
  EXPECT_EQ(PaneText(2), "X : 0639   Y : 0511     R : 090   G : 255   B : 127");
  // And back to the top left corner, in two drags.
  Drag({5, 5}, {635, 505});
  EXPECT_EQ(Placed(), CRect(-10, -12, 1270, 1012));
  Drag({300, 250}, {400, 350});
  EXPECT_EQ(Placed(), CRect(0, 0, 1280, 1024));
  EXPECT_EQ(OnScreen({0, 0}), PictureColour({0, 0}));
  EXPECT_EQ(pane->GetScrollOffset(), CPoint(0, 0));

  // Fitted, the whole picture shows: a drag leaves it where it is.
  Drag({400, 300}, {250, 200});
  pane->ZoomFit();
  Drag({400, 300}, {250, 200});
  EXPECT_EQ(Placed(), CRect(0, 0, 640, 512));
  EXPECT_EQ(pane->GetScrollOffset(), CPoint(0, 0));
  EXPECT_EQ(::GetCursor(), Cursor(181));
}

// The zoom steps of the View menu keep the pane's middle where the drag left it; a click of
// the zoom tool puts the clicked point of the panned picture in the middle.
TEST_F(DisplayPan, ZoomStepsStartFromThePannedView) {
  const struct {
    const char* name;
    int step;  // 1 Zoom +, 2 Zoom + then Zoom -, 3 a click of the zoom tool at (100, 100)
    float zoom;
    CRect placed;
  } cases[] = {
      // After the drag the pane's middle (320, 256) shows the picture's (395, 306).
      {"Zoom +", 1, 300, CRect(CPoint(320 - 395 * 3, 256 - 306 * 3), CSize(1920, 1536))},
      {"Zoom + and Zoom -", 2, 200, CRect(-470, -356, 810, 668)},
      // The click was on the picture's (285, 228).
      {"zoom tool", 3, 300, CRect(CPoint(320 - 285 * 3, 256 - 228 * 3), CSize(1920, 1536))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowZoomed();
    Drag({400, 300}, {250, 200});
    ASSERT_EQ(Placed(), CRect(-470, -356, 810, 668));
    switch (c.step) {
      case 1: pane->ZoomIn(); break;
      case 2:
        pane->ZoomIn();
        pane->ZoomOut();
        break;
      case 3:
        MouseTool(1);
        Click({100, 100});
        break;
    }
    EXPECT_FLOAT_EQ(Zoom(), c.zoom);
    EXPECT_EQ(Placed(), c.placed);
  }
}

// An annotation drawn after a pan lies on the picture where it was drawn: in the pane, in
// the shown picture and in the picture a save burns it into.
TEST_F(DisplayPan, AnAnnotationDrawnAfterAPanLandsWhereItWasDrawn) {
  ShowZoomed();
  clean = Still();
  Drag({400, 300}, {250, 200});
  ASSERT_EQ(pane->GetScrollOffset(), CPoint(235, 178));
  MouseTool(0);
  Tool(3);  // the palette's rectangle
  Drag({200, 150}, {320, 250});
  ASSERT_EQ(pane->GetAnnotationCount(), 1);
  // The pane's (200, 150) and (320, 250) are the picture's (335, 253) and (395, 303).
  EXPECT_EQ(Object(0)->GetOrigin(), CPoint(365, 278));
  const Picture shown = Shown();
  EXPECT_TRUE(IsPen(shown, 335, 278)) << "the left edge";
  EXPECT_TRUE(IsPen(shown, 365, 303)) << "the bottom edge";
  EXPECT_FALSE(IsPen(shown, 365, 278)) << "an unfilled box";
  ExpectCleanPlusObjects();
  // The view stayed where the drag left it, and the box shows where it was drawn.
  EXPECT_EQ(Placed(), CRect(-470, -356, 810, 668));
  EXPECT_EQ(OnScreen({200, 200}), kPen);
  EXPECT_EQ(OnScreen({260, 200}), PictureColour({365, 278}));
  ClosePalette();
}

}  // namespace
