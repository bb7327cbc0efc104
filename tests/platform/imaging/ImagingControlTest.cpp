#include "imaging/ImagingControl.h"

#include <afxwin.h>
#include <afxdisp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Faults.h"
#include "HandleTable.h"
#include "JpegFrame.h"
#include "Pictures.h"
#include "TestEnv.h"
#include "display/Screen.h"
#include "imaging/ImageStore.h"
#include "user/Input.h"

namespace {

using plat::imaging::ImagingControl;

// The window that owns the control and writes down its events in order.
class Owner : public CWnd {
 public:
  std::vector<std::string> events;
  // Run at each painted event, as a host draws its overlays then.
  std::function<void()> onPainted;

 protected:
  void OnMouseDown(short button, short shift, LONG x, LONG y) { Note("down", button, shift, x, y); }
  void OnMouseMove(short button, short shift, LONG x, LONG y) { Note("move", button, shift, x, y); }
  void OnMouseUp(short button, short shift, LONG x, LONG y) { Note("up", button, shift, x, y); }
  void OnDblClick() { events.push_back("dblclick"); }
  void OnPainted() {
    events.push_back("painted");
    if (onPainted) onPainted();
  }
  void OnRepaintNeeded() { events.push_back("repaint"); }
  void OnRegionDone() { events.push_back("region"); }
  afx_msg void OnContextMenu(CWnd*, CPoint point) {
    events.push_back("contextmenu " + std::to_string(point.x) + "," + std::to_string(point.y));
  }
  void Note(const char* what, short button, short shift, LONG x, LONG y) {
    events.push_back(std::string(what) + " " + std::to_string(button) + " " + std::to_string(shift) + " " +
                     std::to_string(x) + "," + std::to_string(y));
  }
  DECLARE_EVENTSINK_MAP()
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Owner, CWnd)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(Owner, CWnd)
  ON_EVENT(Owner, 1029, DISPID_MOUSEDOWN, OnMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(Owner, 1029, DISPID_MOUSEMOVE, OnMouseMove, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(Owner, 1029, DISPID_MOUSEUP, OnMouseUp, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(Owner, 1029, DISPID_DBLCLICK, OnDblClick, VTS_NONE)
  ON_EVENT(Owner, 1029, 1, OnPainted, VTS_NONE)
  ON_EVENT(Owner, 1029, 3, OnRepaintNeeded, VTS_NONE)
  ON_EVENT(Owner, 1029, 16, OnRegionDone, VTS_NONE)
END_EVENTSINK_MAP()

// Control position on the screen: the owner is at (0, 0), the control at (10, 20), 160 x 120.
constexpr int kLeft = 10, kTop = 20;

// A picture whose pixels tell where they are: blue = x, green = y.
plat::imaging::Dib Positions(int w, int h) {
  plat::imaging::Dib d = plat::imaging::Dib::Create(w, h, 24);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = d.Row(y);
    for (int x = 0; x < w; ++x) row[3 * x] = uint8_t(x), row[3 * x + 1] = uint8_t(y), row[3 * x + 2] = 90;
  }
  return d;
}

class ImagingControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner_.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    ASSERT_TRUE(control_.CreateControl(ImagingControl::Clsid(), "", WS_VISIBLE,
                                       CRect(kLeft, kTop, kLeft + 160, kTop + 120), &owner_, 1029));
    Pump();
    owner_.events.clear();
  }
  void TearDown() override {
    control_.DestroyWindow();
    owner_.DestroyWindow();
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  float Float(DISPID id) {
    float v = 0;
    control_.GetProperty(id, VT_R4, &v);
    return v;
  }
  plat::imaging::FRect Rect(DISPID first) { return {Float(first), Float(first + 1), Float(first + 2), Float(first + 3)}; }
  short Method(DISPID id) {
    short st = -1;
    control_.InvokeHelper(id, DISPATCH_METHOD, VT_I2, &st, reinterpret_cast<const BYTE*>(VTS_NONE));
    return st;
  }
  short CreateImage(float w, float h) {
    short st = -1;
    control_.InvokeHelper(314, DISPATCH_METHOD, VT_I2, &st, reinterpret_cast<const BYTE*>(VTS_R4 VTS_R4 VTS_I2), w, h,
                          24);
    return st;
  }
  short SetRect(DISPID id, float l, float t, float w, float h) {
    short st = -1;
    control_.InvokeHelper(id, DISPATCH_METHOD, VT_I2, &st, reinterpret_cast<const BYTE*>(VTS_R4 VTS_R4 VTS_R4 VTS_R4),
                          l, t, w, h);
    return st;
  }

  // A flat picture of the control's size (RGB 120, 80, 40) fitted in it, repainted only when asked.
  void ShowFlat(plat::imaging::ImageHolder* maker) {
    ASSERT_TRUE(maker->Adopt(imagingtest::Flat(160, 120, 24, 40, 80, 120).Clone()));
    control_.SetProperty(154, VT_I2, short(3));
    control_.SetProperty(1, VT_I4, LONG(maker->Handle()));
    control_.SetProperty(2, VT_BOOL, FALSE);
  }

  // A 160 x 120 picture shown at 200 % from (-80, -60) with 275 on, and the left button
  // pressed on the control's middle: a pan begins.
  void GrabZoomed(const plat::imaging::ImageHolder& picture) {
    control_.SetProperty(154, VT_I2, short(4));
    control_.SetProperty(155, VT_R4, 200.0f);
    control_.SetProperty(1, VT_I4, LONG(picture.Handle()));
    ASSERT_EQ(SetRect(335, -80, -60, 320, 240), 0);
    control_.SetProperty(275, VT_BOOL, TRUE);
    plat::user::input::MouseMove(kLeft + 80, kTop + 60);
    plat::user::input::MouseButton(0, true);
  }

  Owner owner_;
  CWnd control_;
};

TEST_F(ImagingControlTest, ViewMappingInEachSizingMode) {
  struct Case {
    int width, height;
    short mode;
    float zoom;
    plat::imaging::FRect display;
    float zoomRead;
  } cases[] = {
      {320, 240, 3, 100, {0, 0, 160, 120}, 50},   // fitted at the top left
      {100, 300, 3, 100, {0, 0, 40, 120}, 40},    // tall: the height decides
      {80, 60, 3, 100, {0, 0, 160, 120}, 200},    // small pictures grow to fit
      {320, 240, 4, 250, {0, 0, 800, 600}, 250},  // zoomed
      {320, 240, 4, 12.5, {0, 0, 40, 30}, 12.5},
      {320, 240, 0, 100, {0, 0, 320, 240}, 100},  // one pixel per pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << c.mode);
    control_.SetProperty(154, VT_I2, c.mode);
    control_.SetProperty(155, VT_R4, c.zoom);
    ASSERT_EQ(CreateImage(float(c.width), float(c.height)), 0);
    EXPECT_EQ(Rect(21), c.display);
    EXPECT_EQ(Rect(29), (plat::imaging::FRect{0, 0, float(c.width), float(c.height)}));
    EXPECT_EQ(Rect(25), (plat::imaging::FRect{0, 0, 160, 120}));
    EXPECT_EQ(Float(155), c.zoomRead);
    EXPECT_EQ(Float(60), 160);
    EXPECT_EQ(Float(61), 120);
  }
}

TEST_F(ImagingControlTest, PlacingThePictureAndTheClipByMethod) {
  control_.SetProperty(154, VT_I2, short(3));
  ASSERT_EQ(CreateImage(200, 100), 0);
  // Centring as the thumbnails do: the fitted size, moved to the middle.
  float w = Float(23), h = Float(24);
  float left = (Float(60) - w) / 2, top = (Float(61) - h) / 2;
  EXPECT_EQ(SetRect(335, left, top, w, h), 0);
  EXPECT_EQ(SetRect(336, left, top, w, h), 0);
  EXPECT_EQ(Rect(21), (plat::imaging::FRect{0, 20, 160, 80}));
  EXPECT_EQ(Rect(25), (plat::imaging::FRect{0, 20, 160, 80}));
  EXPECT_EQ(Float(136), 0);
  EXPECT_EQ(Float(137), 20);
  // Zooming keeps what is shown in the middle of the control (80, 60) where it is.
  control_.SetProperty(154, VT_I2, short(4));
  EXPECT_EQ(SetRect(335, -30, -10, 200, 100), 0);
  control_.SetProperty(155, VT_R4, 200.0f);
  EXPECT_EQ(Rect(21), (plat::imaging::FRect{-140, -80, 400, 200}));
  EXPECT_EQ(SetRect(335, 0, 0, -1, 5), 20005);
}

TEST_F(ImagingControlTest, APicturePlacedAtASizeOfItsOwnIsPaintedAtThatZoom) {
  ASSERT_EQ(CreateImage(200, 100), 0);
  control_.SetProperty(154, VT_I2, short(4));
  control_.SetProperty(155, VT_R4, 2800.0f);
  struct Case {
    float width;
    float zoom;
  } cases[] = {{300, 150}, {50, 25}, {200, 100}, {0.5f, 100}};  // the last is below the smallest zoom
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(SetRect(335, -10, 5, c.width, c.width / 2), 0);
    EXPECT_EQ(Float(155), c.zoom);
  }
}

TEST_F(ImagingControlTest, PropertiesAndMethodsReachThePicture) {
  ASSERT_EQ(CreateImage(40, 30), 0);
  EXPECT_EQ(Float(10), 40);
  EXPECT_EQ(Float(11), 30);
  short bits = 0;
  control_.GetProperty(12, VT_I2, &bits);
  EXPECT_EQ(bits, 24);
  LONG black = -1, white = -1;
  control_.InvokeHelper(491, DISPATCH_PROPERTYGET, VT_I4, &black, reinterpret_cast<const BYTE*>(VTS_R4 VTS_R4), 3.0f, 4.0f);
  EXPECT_EQ(Method(291), 0);  // negative
  control_.InvokeHelper(491, DISPATCH_PROPERTYGET, VT_I4, &white, reinterpret_cast<const BYTE*>(VTS_R4 VTS_R4), 3.0f, 4.0f);
  EXPECT_EQ(black, 0);
  EXPECT_EQ(white, 0xFFFFFF);

  // The handle passes to another control, which then holds the same picture.
  LONG handle = 0;
  control_.GetProperty(1, VT_I4, &handle);
  CWnd other;
  ASSERT_TRUE(other.CreateControl(ImagingControl::Clsid(), "", 0, CRect(0, 0, 10, 10), &owner_, 0));
  other.SetProperty(146, VT_I4, LONG(0));
  other.SetProperty(1, VT_I4, handle);
  float width = 0;
  other.GetProperty(10, VT_R4, &width);
  EXPECT_EQ(width, 40);
  other.DestroyWindow();

  // Indexed slots: the index first, the value last.
  control_.InvokeHelper(482, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I2 VTS_I4),
                        short(2), handle);
  LONG slot = 0;
  control_.InvokeHelper(482, DISPATCH_PROPERTYGET, VT_I4, &slot, reinterpret_cast<const BYTE*>(VTS_I2), short(2));
  EXPECT_EQ(slot, handle);
}

TEST_F(ImagingControlTest, InjectedFaultsComeBackAsStatus) {
  ASSERT_EQ(CreateImage(8, 8), 0);
  struct Case {
    const char* point;
    DISPID method;
  } cases[] = {{"imaging.Negative", 291}, {"imaging.FlipHorizontal", 296}, {"imaging.ForceRepaint", 297},
               {"imaging.ReleaseDrawDC", 346}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    plat::faults::Scope fault(c.point, 20009);
    EXPECT_EQ(Method(c.method), 20009);
  }
  plat::faults::Scope fault("imaging.SetDisplayRect", 20001);
  EXPECT_EQ(SetRect(336, 0, 0, 5, 5), 20001);
}

TEST_F(ImagingControlTest, FileFieldsAndFileQueriesPassAsVariants) {
  ASSERT_EQ(CreateImage(16, 8), 0);
  SAFEARRAYBOUND bound{9, 0};
  COleVariant bytes;
  bytes.vt = VT_ARRAY | VT_UI1;
  bytes.parray = SafeArrayCreate(VT_UI1, 1, &bound);
  std::memcpy(bytes.parray->pvData, "A1234567x", 9);
  control_.InvokeHelper(490, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I2 VTS_VARIANT),
                        short(36), static_cast<const VARIANT*>(&bytes));
  short st = -1;
  control_.InvokeHelper(301, DISPATCH_METHOD, VT_I2, &st,
                        reinterpret_cast<const BYTE*>(VTS_BSTR VTS_I2 VTS_I2 VTS_I2 VTS_I2), "C:\\f.jpg", 98, 24, 6, 0);
  ASSERT_EQ(st, 0);
  control_.InvokeHelper(341, DISPATCH_METHOD, VT_I2, &st, reinterpret_cast<const BYTE*>(VTS_BSTR VTS_I2), "C:\\f.jpg", 0);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(Float(40), 16);
  EXPECT_EQ(Float(41), 8);
  short format = 0;
  control_.GetProperty(43, VT_I2, &format);
  EXPECT_EQ(format, 98);

  COleVariant field;
  control_.InvokeHelper(425, DISPATCH_METHOD, VT_VARIANT, static_cast<VARIANT*>(&field),
                        reinterpret_cast<const BYTE*>(VTS_BSTR VTS_I2 VTS_I2), "C:\\f.jpg", 0, 36);
  ASSERT_EQ(field.vt, VT_ARRAY | VT_UI1);
  EXPECT_EQ(std::string(static_cast<const char*>(field.parray->pvData), 9), "A1234567x");
  COleVariant missing;
  control_.InvokeHelper(425, DISPATCH_METHOD, VT_VARIANT, static_cast<VARIANT*>(&missing),
                        reinterpret_cast<const BYTE*>(VTS_BSTR VTS_I2 VTS_I2), "C:\\f.jpg", 0, 22);
  EXPECT_EQ(missing.vt, VT_EMPTY);

  control_.InvokeHelper(322, DISPATCH_METHOD, VT_I2, &st,
                        reinterpret_cast<const BYTE*>(VTS_BSTR VTS_I2 VTS_I2 VTS_I2), "C:\\none.jpg", 0, 0, -1);
  EXPECT_EQ(st, 2);
}

// The decoded size of a file is a LONG: a size a LONG cannot hold reads as the largest.
TEST_F(ImagingControlTest, DecodedSizeBeyondALongReadsAsTheLargest) {
  ASSERT_EQ(CreateImage(16, 16), 0);
  short st = -1;
  control_.InvokeHelper(301, DISPATCH_METHOD, VT_I2, &st,
                        reinterpret_cast<const BYTE*>(VTS_BSTR VTS_I2 VTS_I2 VTS_I2 VTS_I2), "C:\\w.jpg", 98, 24, 6, 0);
  ASSERT_EQ(st, 0);
  ASSERT_TRUE(testenv::SetJpegFrameSize(testenv::DriveC() + "/w.jpg", 60000, 60000));
  control_.InvokeHelper(341, DISPATCH_METHOD, VT_I2, &st, reinterpret_cast<const BYTE*>(VTS_BSTR VTS_I2), "C:\\w.jpg", 0);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(Float(40), 60000);
  LONG decoded = 0;
  control_.GetProperty(45, VT_I4, &decoded);
  EXPECT_EQ(decoded, 0x7FFFFFFF);
}

TEST_F(ImagingControlTest, MouseEventsInControlPixelsInTheWindowsOrder) {
  using namespace plat::user::input;
  MouseMove(kLeft + 30, kTop + 40);
  MouseButton(0, true);
  MouseButton(0, false);
  MouseButton(0, true);
  MouseButton(0, false);
  Pump();
  std::vector<std::string> mouse;
  for (const std::string& e : owner_.events)
    if (e != "painted" && e != "repaint" && e.rfind("move", 0) != 0) mouse.push_back(e);
  EXPECT_EQ(mouse, (std::vector<std::string>{"down 1 0 30,40", "up 1 0 30,40", "dblclick", "up 1 0 30,40"}));

  owner_.events.clear();
  Key(VK_SHIFT, true);
  MouseMove(kLeft + 5, kTop + 6);
  MouseButton(1, true);
  MouseButton(1, false);
  Key(VK_SHIFT, false);
  Pump();
  EXPECT_NE(std::find(owner_.events.begin(), owner_.events.end(), "down 2 1 5,6"), owner_.events.end());
  EXPECT_NE(std::find(owner_.events.begin(), owner_.events.end(), "up 2 1 5,6"), owner_.events.end());
}

TEST_F(ImagingControlTest, ARightReleaseGoesOnToTheHostsContextMenuAfterItsEvent) {
  using namespace plat::user::input;
  MouseMove(kLeft + 30, kTop + 40);
  MouseButton(1, true);
  MouseButton(1, false);
  // The left button opens no menu.
  MouseButton(0, true);
  MouseButton(0, false);
  Pump();
  std::vector<std::string> seen;
  for (const std::string& e : owner_.events)
    if (e.rfind("up", 0) == 0 || e.rfind("context", 0) == 0) seen.push_back(e);
  EXPECT_EQ(seen, (std::vector<std::string>{"up 2 0 30,40", "contextmenu 40,60", "up 1 0 30,40"}));

  // The context-menu key of a focused control reaches the host too, at (-1, -1).
  owner_.events.clear();
  control_.SetFocus();
  Key(VK_APPS, true);
  Key(VK_APPS, false);
  Pump();
  EXPECT_EQ(owner_.events, (std::vector<std::string>{"contextmenu -1,-1"}));
}

TEST_F(ImagingControlTest, RubberBandDraggedUpAndLeftHasANegativeSize) {
  control_.SetProperty(48, VT_BOOL, TRUE);
  using namespace plat::user::input;
  MouseMove(kLeft + 100, kTop + 90);
  MouseButton(0, true);
  MouseMove(kLeft + 70, kTop + 60);
  MouseMove(kLeft + 40, kTop + 50);
  Pump();
  EXPECT_EQ(Rect(49), (plat::imaging::FRect{100, 90, -60, -40}));
  EXPECT_EQ(std::find(owner_.events.begin(), owner_.events.end(), "region"), owner_.events.end());
  MouseButton(0, false);
  Pump();
  ASSERT_GE(owner_.events.size(), 2u);
  auto up = std::find(owner_.events.begin(), owner_.events.end(), "up 1 0 40,50");
  ASSERT_NE(up, owner_.events.end());
  EXPECT_NE(std::find(up, owner_.events.end(), "region"), owner_.events.end());  // after the button is up
  // Four zeros clear it.
  SetRect(344, 0, 0, 0, 0);
  EXPECT_EQ(Rect(49), (plat::imaging::FRect{}));
}

// With 160 off the band is the caller's alone: a press inside a shown band leaves it where
// it is (so the caller can move it), and the finished band stays drawn while 48 is on.
TEST_F(ImagingControlTest, WithoutMouseTrackingTheBandMovesOnlyAsTheCallerSetsIt) {
  control_.SetProperty(154, VT_I2, short(3));
  ASSERT_EQ(CreateImage(160, 120), 0);
  control_.SetProperty(48, VT_BOOL, TRUE);
  control_.SetProperty(160, VT_BOOL, FALSE);
  SetRect(344, 20, 30, 50, 40);
  using namespace plat::user::input;
  MouseMove(kLeft + 40, kTop + 50);
  MouseButton(0, true);
  MouseMove(kLeft + 90, kTop + 100);
  MouseButton(0, false);
  Pump();
  EXPECT_EQ(Rect(49), (plat::imaging::FRect{20, 30, 50, 40}));
  EXPECT_EQ(std::find(owner_.events.begin(), owner_.events.end(), "region"), owner_.events.end());

  control_.SetProperty(2, VT_BOOL, FALSE);
  Method(297);
  LONG drawDc = 0;
  control_.InvokeHelper(345, DISPATCH_METHOD, VT_I4, &drawDc, reinterpret_cast<const BYTE*>(VTS_NONE));
  ASSERT_NE(drawDc, 0);
  HDC dc = plat::ToHandle<HDC>(uint32_t(drawDc));
  // The band's dotted outline over the black picture, on its left edge and nowhere else.
  int onEdge = 0, elsewhere = 0;
  for (int y = 31; y < 69; ++y) {
    onEdge += ::GetPixel(dc, 20, y) != RGB(0, 0, 0);
    elsewhere += ::GetPixel(dc, 40, y) != RGB(0, 0, 0);
  }
  EXPECT_GT(onEdge, 10);
  EXPECT_EQ(elsewhere, 0);
  Method(346);
}

// With 275 on, a left drag moves the picture with the pointer, as far as a side larger than
// the control shows its edge at the control's edge; a side no larger, a fitted picture and
// a control with 275 off stay where they are.
TEST_F(ImagingControlTest, ThePanFlagDragsThePictureNoFurtherThanItsEdges) {
  const struct {
    const char* name;
    int width, height;
    short mode;  // 4 zoomed, 3 fitted
    float zoom;
    BOOL pan;
    plat::imaging::FRect start;  // where the picture is placed before the drag
    int dx, dy;
    float left, top;  // where it is afterwards
  } cases[] = {
      {"within the picture", 160, 120, 4, 200, TRUE, {-80, -60, 320, 240}, 30, 20, -50, -40},
      {"to the left and top edges", 160, 120, 4, 200, TRUE, {-80, -60, 320, 240}, 85, 65, 0, 0},
      {"to the right and bottom edges", 160, 120, 4, 200, TRUE, {-80, -60, 320, 240}, -85, -65, -160, -120},
      {"to the top right corner", 160, 120, 4, 200, TRUE, {-80, -60, 320, 240}, -85, 65, -160, 0},
      {"to the bottom left corner", 160, 120, 4, 200, TRUE, {-80, -60, 320, 240}, 85, -65, 0, -120},
      {"wide and low: across only", 200, 50, 4, 100, TRUE, {-20, 35, 200, 50}, -30, -30, -40, 35},
      {"shown smaller than the control", 160, 120, 4, 50, TRUE, {10, 10, 80, 60}, 30, 30, 10, 10},
      {"a gap left of it grows no wider", 160, 120, 4, 200, TRUE, {20, -60, 320, 240}, 15, 0, 20, -60},
      {"a gap left of it closes", 160, 120, 4, 200, TRUE, {20, -60, 320, 240}, -50, 0, -30, -60},
      {"fitted", 320, 240, 3, 100, TRUE, {0, 0, 160, 120}, 40, 30, 0, 0},
      {"275 off", 160, 120, 4, 200, FALSE, {-80, -60, 320, 240}, 30, 20, -80, -60},
  };
  using namespace plat::user::input;
  int pressX = 80;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each press away from the last one, which it would otherwise make a double click.
    pressX = pressX == 80 ? 90 : 80;
    plat::imaging::ImageHolder maker;
    ASSERT_TRUE(maker.Adopt(Positions(c.width, c.height)));
    control_.SetProperty(154, VT_I2, c.mode);
    control_.SetProperty(155, VT_R4, c.zoom);
    control_.SetProperty(1, VT_I4, LONG(maker.Handle()));
    if (c.mode == 4) {
      ASSERT_EQ(SetRect(335, c.start.left, c.start.top, c.start.width, c.start.height), 0);
    }
    ASSERT_EQ(Rect(21), c.start);
    control_.SetProperty(275, VT_BOOL, c.pan);
    Pump();
    owner_.events.clear();
    const POINT from{kLeft + pressX, kTop + 60};
    MouseMove(from.x, from.y);
    MouseButton(0, true);
    for (int i = 1; i <= 4; ++i) MouseMove(from.x + c.dx * i / 4, from.y + c.dy * i / 4);
    MouseButton(0, false);
    Pump();
    EXPECT_EQ(Rect(21), (plat::imaging::FRect{c.left, c.top, c.start.width, c.start.height}));
    EXPECT_EQ(Rect(29), (plat::imaging::FRect{0, 0, float(c.width), float(c.height)})) << "the whole picture";
    // The host hears the whole drag.
    const std::string down = "down 1 0 " + std::to_string(pressX) + ",60";
    const std::string up = "up 1 0 " + std::to_string(pressX + c.dx) + "," + std::to_string(60 + c.dy);
    const auto pressed = std::find(owner_.events.begin(), owner_.events.end(), down);
    EXPECT_NE(pressed, owner_.events.end());
    EXPECT_NE(std::find(pressed, owner_.events.end(), up), owner_.events.end());
    const bool moved = c.left != c.start.left || c.top != c.start.top;
    EXPECT_EQ(std::count(owner_.events.begin(), owner_.events.end(), "painted") > 0, moved)
        << "a moved picture is painted at once";
    if (moved) {
      EXPECT_EQ(Rect(25), (plat::imaging::FRect{0, 0, 160, 120})) << "the whole control shows the picture";
      // The control shows the part the drag brought in: at its point (41, 61) the picture's
      // pixel (41 - left, 61 - top) / zoom.
      LONG drawDc = 0;
      control_.InvokeHelper(345, DISPATCH_METHOD, VT_I4, &drawDc, reinterpret_cast<const BYTE*>(VTS_NONE));
      ASSERT_NE(drawDc, 0);
      const COLORREF shown = ::GetPixel(plat::ToHandle<HDC>(uint32_t(drawDc)), 41, 61);
      EXPECT_EQ(Method(346), 0);
      const int px = int((41 - c.left) * 100 / c.zoom), py = int((61 - c.top) * 100 / c.zoom);
      EXPECT_EQ(shown, RGB(90, py, px));
    }
  }
}

// The picture follows the pointer from where it was grabbed: a pointer taken past an edge
// and back picks the picture up again only where it held it.
TEST_F(ImagingControlTest, APanGoesBackWithThePointerAndEndsWithTheButton) {
  plat::imaging::ImageHolder maker;
  ASSERT_TRUE(maker.Adopt(Positions(160, 120)));
  ASSERT_NO_FATAL_FAILURE(GrabZoomed(maker));
  using namespace plat::user::input;
  MouseMove(kLeft + 80 + 120, kTop + 60);  // 40 past the left edge
  Pump();
  EXPECT_EQ(Float(21), 0);
  MouseMove(kLeft + 80 + 60, kTop + 60);
  Pump();
  EXPECT_EQ(Float(21), -20);
  MouseButton(0, false);
  MouseMove(kLeft + 20, kTop + 60);  // without the button nothing moves
  Pump();
  EXPECT_EQ(Rect(21), (plat::imaging::FRect{-20, -60, 320, 240}));
}

// A new picture shown while the button is held (a capture's) is dragged on from where the
// control placed it, not from where the old one was grabbed.
TEST_F(ImagingControlTest, APictureShownDuringAPanIsDraggedOnFromItsOwnPlace) {
  plat::imaging::ImageHolder first, second;
  ASSERT_TRUE(first.Adopt(Positions(160, 120)));
  ASSERT_TRUE(second.Adopt(Positions(200, 150)));
  ASSERT_NO_FATAL_FAILURE(GrabZoomed(first));
  using namespace plat::user::input;
  MouseMove(kLeft + 60, kTop + 50);
  Pump();
  EXPECT_EQ(Rect(21), (plat::imaging::FRect{-100, -70, 320, 240}));
  control_.SetProperty(1, VT_I4, LONG(second.Handle()));
  ASSERT_EQ(Rect(21), (plat::imaging::FRect{0, 0, 400, 300}));
  MouseMove(kLeft + 50, kTop + 40);
  Pump();
  EXPECT_EQ(Rect(21), (plat::imaging::FRect{0, 0, 400, 300}));
  MouseMove(kLeft + 30, kTop + 30);
  MouseButton(0, false);
  Pump();
  EXPECT_EQ(Rect(21), (plat::imaging::FRect{-20, -10, 400, 300}));
}

// The display's zoom steps clip the paint to where the picture was before the step; the
// control places the picture anew as it zooms, and then paints it wherever it reaches.
TEST_F(ImagingControlTest, AZoomPaintsThePictureWhereverItReachesNotWhereItWasClipped) {
  const struct {
    const char* name;
    int width, height;  // fitted into the 160 x 120 control
    float zoom;
    POINT past;  // a control point the fitted picture did not reach and the zoomed one does
  } cases[] = {
      {"wide: below it", 160, 100, 200, {80, 115}},
      {"upright: right of it", 90, 120, 200, {95, 60}},
      {"smaller than the control, fitted at 400 %", 40, 20, 800, {80, 95}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::imaging::ImageHolder maker;
    ASSERT_TRUE(maker.Adopt(Positions(c.width, c.height)));
    control_.SetProperty(154, VT_I2, short(3));
    control_.SetProperty(1, VT_I4, LONG(maker.Handle()));
    const plat::imaging::FRect fitted = Rect(21);
    control_.SetProperty(154, VT_I2, short(4));
    ASSERT_EQ(SetRect(335, fitted.left, fitted.top, fitted.width, fitted.height), 0);
    ASSERT_EQ(SetRect(336, fitted.left, fitted.top, fitted.width, fitted.height), 0);
    control_.SetProperty(155, VT_R4, c.zoom);
    EXPECT_EQ(Rect(25), (plat::imaging::FRect{0, 0, 160, 120})) << "the whole control shows the picture";
    const plat::imaging::FRect shown = Rect(21);
    ASSERT_GT(shown.left + shown.width, float(c.past.x));
    ASSERT_GT(shown.top + shown.height, float(c.past.y));
    EXPECT_EQ(Method(297), 0);
    LONG drawDc = 0;
    control_.InvokeHelper(345, DISPATCH_METHOD, VT_I4, &drawDc, reinterpret_cast<const BYTE*>(VTS_NONE));
    ASSERT_NE(drawDc, 0);
    const COLORREF painted = ::GetPixel(plat::ToHandle<HDC>(uint32_t(drawDc)), c.past.x, c.past.y);
    EXPECT_EQ(Method(346), 0);
    const int px = int((float(c.past.x) - shown.left) * 100 / c.zoom), py = int((float(c.past.y) - shown.top) * 100 / c.zoom);
    EXPECT_EQ(painted, RGB(90, py, px));
  }
}

// Splitting and merging keeps the picture's size, so the part shown stays as the caller set it.
TEST_F(ImagingControlTest, AMergeOfTheSameSizeKeepsTheView) {
  control_.SetProperty(154, VT_I2, short(3));
  ASSERT_EQ(CreateImage(160, 120), 0);
  EXPECT_EQ(SetRect(336, 10, 20, 30, 40), 0);
  short st = -1;
  control_.InvokeHelper(331, DISPATCH_METHOD, VT_I2, &st, reinterpret_cast<const BYTE*>(VTS_I4), LONG(0));
  ASSERT_EQ(st, 0);
  control_.InvokeHelper(332, DISPATCH_METHOD, VT_I2, &st, reinterpret_cast<const BYTE*>(VTS_I4), LONG(0));
  ASSERT_EQ(st, 0);
  EXPECT_EQ(Rect(25), (plat::imaging::FRect{10, 20, 30, 40}));
}

TEST_F(ImagingControlTest, PaintShowsTheAdjustedPictureAndReportsIt) {
  plat::imaging::ImageHolder maker;
  ASSERT_NO_FATAL_FAILURE(ShowFlat(&maker));
  control_.SetProperty(174, VT_I2, short(1000));  // display brightness only
  owner_.events.clear();
  EXPECT_EQ(Method(297), 0);
  EXPECT_EQ(owner_.events, (std::vector<std::string>{"repaint", "painted"}));

  LONG drawDc = 0;
  control_.InvokeHelper(345, DISPATCH_METHOD, VT_I4, &drawDc, reinterpret_cast<const BYTE*>(VTS_NONE));
  ASSERT_NE(drawDc, 0);
  HDC dc = plat::ToHandle<HDC>(uint32_t(drawDc));
  EXPECT_EQ(::GetPixel(dc, 50, 50), RGB(255, 255, 255));
  EXPECT_EQ(Method(346), 0);
  EXPECT_NE(Method(346), 0);  // nothing left to release
  LONG stored = 0;
  control_.InvokeHelper(491, DISPATCH_PROPERTYGET, VT_I4, &stored, reinterpret_cast<const BYTE*>(VTS_R4 VTS_R4), 50.0f, 50.0f);
  EXPECT_EQ(stored, LONG(RGB(120, 80, 40)));  // the picture itself is untouched

  // A new picture keeps the display adjustment; resetting it shows the picture as it is.
  control_.SetProperty(1, VT_I4, LONG(maker.Handle()));
  control_.SetProperty(174, VT_I2, short(0));
  Method(297);
  control_.InvokeHelper(345, DISPATCH_METHOD, VT_I4, &drawDc, reinterpret_cast<const BYTE*>(VTS_NONE));
  dc = plat::ToHandle<HDC>(uint32_t(drawDc));
  EXPECT_EQ(::GetPixel(dc, 50, 50), RGB(120, 80, 40));
  Method(346);
}

// An overlay drawn at each painted event lands only where that paint put the picture back:
// after a paint of part of the control it looks as it did, nowhere drawn over itself. Away
// from the event the drawing context covers the whole control.
TEST_F(ImagingControlTest, ThePaintedEventDrawsOnlyWhereThatPaintPutThePictureBack) {
  plat::imaging::ImageHolder maker;
  ASSERT_NO_FATAL_FAILURE(ShowFlat(&maker));
  const auto drawDc = [&] {
    LONG value = 0;
    control_.InvokeHelper(345, DISPATCH_METHOD, VT_I4, &value, reinterpret_cast<const BYTE*>(VTS_NONE));
    return plat::ToHandle<HDC>(uint32_t(value));
  };
  // The overlay inverts the whole control: drawn twice over the same pixels, it is gone.
  std::vector<RECT> clips;
  owner_.onPainted = [&] {
    HDC dc = drawDc();
    ASSERT_NE(dc, nullptr);
    RECT clip{};
    ::GetClipBox(dc, &clip);
    clips.push_back(clip);
    ::PatBlt(dc, 0, 0, 160, 120, DSTINVERT);
    EXPECT_EQ(Method(346), 0);
  };
  ASSERT_EQ(Method(297), 0);
  const RECT part{0, 0, 40, 30};
  ::InvalidateRect(control_.m_hWnd, &part, FALSE);
  ::UpdateWindow(control_.m_hWnd);
  owner_.onPainted = nullptr;
  const RECT whole{0, 0, 160, 120};
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_TRUE(::EqualRect(&clips[0], &whole));
  EXPECT_TRUE(::EqualRect(&clips[1], &part));

  HDC dc = drawDc();
  ASSERT_NE(dc, nullptr);
  RECT clip{};
  ::GetClipBox(dc, &clip);
  EXPECT_TRUE(::EqualRect(&clip, &whole));
  const COLORREF inverted = RGB(255 - 120, 255 - 80, 255 - 40);
  EXPECT_EQ(::GetPixel(dc, 10, 10), inverted) << "painted again, then the overlay";
  EXPECT_EQ(::GetPixel(dc, 100, 100), inverted) << "the overlay of the first paint, untouched";
  EXPECT_EQ(Method(346), 0);
}

// Shrunk on the screen, a picture keeps its colours: samples alternating 127 and 128 show
// as 127 or 128, never as what a pixel-dropping stretch makes of them.
TEST_F(ImagingControlTest, AShrunkPictureShowsItsColours) {
  plat::imaging::Dib fine = plat::imaging::Dib::Create(320, 240, 24);
  for (int y = 0; y < 240; ++y) {
    uint8_t* row = fine.Row(y);
    for (int i = 0; i < 320 * 3; ++i) row[i] = uint8_t((i + y) % 2 ? 128 : 127);
  }
  plat::imaging::ImageHolder maker;
  ASSERT_TRUE(maker.Adopt(std::move(fine)));
  control_.SetProperty(154, VT_I2, short(3));  // fitted: 2:1 into the 160 x 120 control
  control_.SetProperty(1, VT_I4, LONG(maker.Handle()));
  control_.SetProperty(2, VT_BOOL, FALSE);
  ASSERT_EQ(Method(297), 0);
  LONG drawDc = 0;
  control_.InvokeHelper(345, DISPATCH_METHOD, VT_I4, &drawDc, reinterpret_cast<const BYTE*>(VTS_NONE));
  ASSERT_NE(drawDc, 0);
  HDC dc = plat::ToHandle<HDC>(uint32_t(drawDc));  // reads what the window shows
  int outside = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      const COLORREF c = ::GetPixel(dc, x, y);
      for (int v : {GetRValue(c), GetGValue(c), GetBValue(c)}) outside += v < 127 || v > 128;
    }
  EXPECT_EQ(Method(346), 0);
  EXPECT_EQ(outside, 0);
}

// Live view's hand-over: a worker draws whole frames into the shown control's picture
// through its image DC, red and blue in turn, while the window's thread paints it and reads
// it. Every picture read and every paint on the screen is one frame, all of one colour.
TEST_F(ImagingControlTest, FramesDrawnIntoAShownPictureAreReadAndPaintedWhole) {
  control_.SetProperty(154, VT_I2, short(3));  // the 640 x 480 picture fitted: 160 x 120
  ASSERT_EQ(CreateImage(640, 480), 0);
  Pump();
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int frame = 0; frame < 60; ++frame) {
      LONG value = 0;
      control_.InvokeHelper(316, DISPATCH_METHOD, VT_I4, &value, reinterpret_cast<const BYTE*>(VTS_NONE));
      HDC dc = plat::ToHandle<HDC>(uint32_t(value));
      ASSERT_NE(dc, nullptr);
      const RECT all{0, 0, 640, 480};
      HBRUSH brush = ::CreateSolidBrush(frame % 2 ? RGB(255, 0, 0) : RGB(0, 0, 255));
      ::FillRect(dc, &all, brush);
      ::DeleteObject(brush);
      EXPECT_EQ(Method(317), 0);
    }
    done = true;
  });
  const auto oneColour = [](const auto& values) {
    return std::all_of(values.begin(), values.end(), [&](auto v) { return v == values.front(); });
  };
  int reads = 0, torn = 0, tornOnScreen = 0;
  while (!done) {
    Pump();  // the paints the worker asked for
    LONG handle = 0;
    control_.GetProperty(1, VT_I4, &handle);
    if (auto picture = plat::imaging::ImageStore::Instance().Find(DWORD(handle))) {
      std::vector<LONG> pixels;
      for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 5) pixels.push_back(picture->GetPixel(x, y));
      torn += !oneColour(pixels);
    }
    RECT shown{kLeft, kTop, kLeft + 160, kTop + 120}, got{};
    tornOnScreen += !oneColour(plat::display::Screen::Get().Copy(shown, &got));
    ++reads;
  }
  writer.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0) << "pictures read half of one frame and half of another";
  EXPECT_EQ(tornOnScreen, 0) << "paints of half of one frame and half of another";
}

// An annotation's drag on the shown picture, from the window's own thread: each step's image
// DC is over the picture's own memory, and no whole picture is copied for it. A picture held
// elsewhere too is copied once, at the first step, and the other holder keeps its own.
TEST_F(ImagingControlTest, OnTheWindowsThreadTheImageDcOfAShownPictureIsThePictureItself) {
  for (const bool sharedAtFirst : {false, true}) {
    SCOPED_TRACE(sharedAtFirst ? "held elsewhere too" : "held by the control alone");
    plat::imaging::ImageHolder other;
    if (sharedAtFirst) {
      ASSERT_TRUE(other.Adopt(imagingtest::Flat(640, 480, 24, 9, 9, 9)));
      control_.SetProperty(1, VT_I4, LONG(other.Handle()));
    } else {
      ASSERT_EQ(CreateImage(640, 480), 0);
    }
    Pump();
    auto& store = plat::imaging::ImageStore::Instance();
    const uint64_t before = store.Copies();
    for (int step = 0; step < 5; ++step) {
      LONG value = 0;
      control_.InvokeHelper(316, DISPATCH_METHOD, VT_I4, &value, reinterpret_cast<const BYTE*>(VTS_NONE));
      HDC dc = plat::ToHandle<HDC>(uint32_t(value));
      ASSERT_NE(dc, nullptr);
      LONG handle = 0;
      control_.GetProperty(1, VT_I4, &handle);
      BITMAP bm{};
      ASSERT_EQ(::GetObject(::GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm), int(sizeof bm));
      const bool ownMemory = bm.bmBits == store.Find(DWORD(handle))->Bits0();
      EXPECT_EQ(ownMemory, !sharedAtFirst || step > 0) << "step " << step;
      ::SetPixel(dc, step, 0, RGB(255, 0, 0));
      EXPECT_EQ(Method(317), 0);
      Pump();  // the step's paint
    }
    EXPECT_EQ(store.Copies(), before + (sharedAtFirst ? 1 : 0));
    LONG handle = 0;
    control_.GetProperty(1, VT_I4, &handle);
    for (int step = 0; step < 5; ++step)
      EXPECT_EQ(store.Find(DWORD(handle))->GetPixel(step, 0), LONG(RGB(255, 0, 0)));
    if (sharedAtFirst) {
      EXPECT_EQ(other.Picture()->GetPixel(0, 0), LONG(RGB(9, 9, 9)));
    }
  }
}

TEST_F(ImagingControlTest, AWorkerThreadUsesAHiddenControlWithoutWaitingForTheWindowsThread) {
  control_.ShowWindow(SW_HIDE);
  Pump();
  owner_.events.clear();
  std::thread worker([&] {
    CreateImage(8, 8);
    Method(291);
    Method(297);
  });
  worker.join();  // this thread takes no messages meanwhile
  EXPECT_EQ(Float(10), 8);
  EXPECT_TRUE(owner_.events.empty());
}

TEST_F(ImagingControlTest, AWorkerThreadAsksForRepaintsOfAShownControlWithoutWaiting) {
  CreateImage(8, 8);
  Pump();
  owner_.events.clear();
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) Method(297);
  });
  worker.join();  // this thread takes no messages meanwhile, and nothing waits for it
  EXPECT_TRUE(owner_.events.empty());
  Pump();
  // Fifty asks made while the window's thread was busy come to one paint.
  EXPECT_EQ(std::count(owner_.events.begin(), owner_.events.end(), "painted"), 1);
  EXPECT_EQ(std::count(owner_.events.begin(), owner_.events.end(), "repaint"), 1);
}

TEST_F(ImagingControlTest, ARepaintAskedOnAWorkerThreadIsReportedOnTheWindowsThread) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    CreateImage(8, 8);
    Method(297);
    done = true;
  });
  while (!done) {
    Pump();
    std::this_thread::yield();
  }
  worker.join();
  Pump();
  EXPECT_NE(std::find(owner_.events.begin(), owner_.events.end(), "painted"), owner_.events.end());
  EXPECT_NE(std::find(owner_.events.begin(), owner_.events.end(), "repaint"), owner_.events.end());
}

}  // namespace
