// What the system draws at once, while the thread that owns the windows works on without
// returning to its message loop: a window shown gets its frame, caption and face, a caption
// set is drawn again, a window that saved the bits under it puts them back as it goes, and
// what was drawn reaches the screen's back end. The client areas still paint at WM_PAINT.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "UserTestSupport.h"
#include "display/Screen.h"
#include "user/Driver.h"
#include "user/Responder.h"

using usertest::Pump;
using usertest::Recorder;
using usertest::ScreenAt;
namespace driver = plat::user::driver;
namespace responder = plat::user::responder;

namespace {

using Log = std::vector<std::string>;

constexpr COLORREF kFace = RGB(0, 128, 0);     // the class brush: what an erase shows
constexpr COLORREF kPainted = RGB(0, 0, 200);  // what WM_PAINT draws
constexpr COLORREF kOver = RGB(200, 0, 0);     // the window over it

// A window class whose background brush is kFace and whose WM_PAINT fills `paintColour`;
// it records the painting messages it gets, and whether BeginPaint found the face unerased.
class Painted {
 public:
  explicit Painted(UINT classStyle = 0, COLORREF paintColour = kPainted) : colour_(paintColour) {
    static int made = 0;
    name_ = "Painted" + std::to_string(++made);
    brush_ = CreateSolidBrush(kFace);
    WNDCLASSA wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = Proc;
    wc.hbrBackground = brush_;
    wc.lpszClassName = name_.c_str();
    RegisterClassA(&wc);
  }
  ~Painted() {
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    UnregisterClassA(name_.c_str(), nullptr);
    DeleteObject(brush_);
  }
  HWND Create(const char* name, DWORD style, RECT r, HWND parent = nullptr) {
    HWND h = CreateWindowExA(0, name_.c_str(), name, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                             nullptr, nullptr, this);
    made_.push_back(h);
    return h;
  }
  // The painting messages received since the last call, as "name:MSG".
  Log Take() {
    Log out;
    out.swap(log_);
    return out;
  }
  bool sawUnerased = false;

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_NCCREATE) SetPropA(h, "Painted", reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams);
    auto* self = static_cast<Painted*>(GetPropA(h, "Painted"));
    if (!self) return DefWindowProcA(h, msg, w, l);
    auto note = [&](const char* what) {
      char text[32] = {};
      GetWindowTextA(h, text, sizeof text);
      self->log_.push_back(std::string(text) + ":" + what);
    };
    switch (msg) {
      case WM_NCPAINT: note("NCPAINT"); break;
      case WM_ERASEBKGND: note("ERASEBKGND"); break;
      case WM_PAINT: {
        note("PAINT");
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        self->sawUnerased = self->sawUnerased || ps.fErase;
        RECT r;
        GetClientRect(h, &r);
        HBRUSH b = CreateSolidBrush(self->colour_);
        FillRect(dc, &r, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
      }
      default: break;
    }
    return DefWindowProcA(h, msg, w, l);
  }

  std::string name_;
  HBRUSH brush_;
  COLORREF colour_;
  std::vector<HWND> made_;
  Log log_;
};

POINT ClientPoint(HWND h, int x, int y) {
  POINT p{x, y};
  ClientToScreen(h, &p);
  return p;
}

COLORREF ClientAt(HWND h, int x, int y) {
  POINT p = ClientPoint(h, x, y);
  return ScreenAt(p.x, p.y);
}

Log Paints(const Log& log) {
  Log out;
  for (const std::string& e : log)
    if (e.size() > 6 && e.compare(e.size() - 6, 6, ":PAINT") == 0) out.push_back(e);
  return out;
}

bool IsCaptionColour(COLORREF c) {
  return c == GetSysColor(COLOR_ACTIVECAPTION) || c == GetSysColor(COLOR_INACTIVECAPTION);
}

// Every way a window comes to show draws its frame, caption and face before the call returns;
// its WM_PAINT waits for the loop, and BeginPaint does not erase again.
TEST(DrawnAtOnce, AWindowShownHasItsFrameCaptionAndFaceBeforeItsLoopRuns) {
  const struct {
    const char* way;
    std::function<HWND(Painted&, RECT)> show;
  } cases[] = {
      {"ShowWindow",
       [](Painted& p, RECT r) {
         HWND h = p.Create("w", WS_POPUP | WS_CAPTION, r);
         ShowWindow(h, SW_SHOW);
         return h;
       }},
      {"SetWindowPos",
       [](Painted& p, RECT r) {
         HWND h = p.Create("w", WS_POPUP | WS_CAPTION, r);
         SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
         return h;
       }},
      {"created visible", [](Painted& p, RECT r) { return p.Create("w", WS_POPUP | WS_CAPTION | WS_VISIBLE, r); }},
      {"not active",
       [](Painted& p, RECT r) {
         HWND h = p.Create("w", WS_POPUP | WS_CAPTION, r);
         ShowWindow(h, SW_SHOWNOACTIVATE);
         return h;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    Painted p;
    HWND h = c.show(p, RECT{300, 200, 500, 330});
    EXPECT_EQ(p.Take(), (Log{"w:NCPAINT", "w:ERASEBKGND"}));
    RECT wr;
    GetWindowRect(h, &wr);
    EXPECT_TRUE(IsCaptionColour(ScreenAt(wr.left + 60, wr.top + 8)));
    EXPECT_EQ(ClientAt(h, 20, 20), kFace);
    Pump();
    EXPECT_EQ(p.Take(), Log{"w:PAINT"});
    EXPECT_FALSE(p.sawUnerased);
    EXPECT_EQ(ClientAt(h, 20, 20), kPainted);
    DestroyWindow(h);
    Pump();
  }
}

// A window's children show with it: each gets its frame and face at once, and paints at
// the loop, after its parent.
TEST(DrawnAtOnce, ChildrenShownWithTheirParentGetTheirFramesAtOnceAndPaintAtTheLoop) {
  Painted p;
  HWND top = p.Create("top", WS_POPUP | WS_CAPTION, RECT{300, 200, 560, 380});
  HWND child = p.Create("child", WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{20, 20, 120, 80}, top);
  EXPECT_EQ(p.Take(), Log{});  // nothing shows while the parent is hidden
  ShowWindow(top, SW_SHOW);
  EXPECT_EQ(p.Take(), (Log{"top:NCPAINT", "top:ERASEBKGND", "child:NCPAINT", "child:ERASEBKGND"}));
  RECT cr;
  GetWindowRect(child, &cr);
  EXPECT_EQ(ScreenAt(cr.left, cr.top + 10), GetSysColor(COLOR_WINDOWFRAME));  // its border
  EXPECT_EQ(ClientAt(child, 10, 10), kFace);
  Pump();
  EXPECT_EQ(Paints(p.Take()), (Log{"top:PAINT", "child:PAINT"}));
  EXPECT_EQ(ClientAt(child, 10, 10), kPainted);
}

// A window that showed already is not erased ahead of its paint when another uncovers it,
// or when it moves, changes size or is raised: it keeps what it showed until its WM_PAINT
// erases and paints it in one go, so that a handler that works on without its loop never
// shows it as a flat face.
TEST(DrawnAtOnce, AWindowThatShowedAlreadyKeepsItsPixelsUntilItsPaint) {
  const struct {
    const char* name;
    std::function<void(HWND below, HWND over)> change;
    POINT at;  // a point of the screen that `below` shows after the change
  } cases[] = {
      {"uncovered", [](HWND, HWND over) { ShowWindow(over, SW_HIDE); }, {400, 300}},
      {"moved", [](HWND below, HWND) { SetWindowPos(below, nullptr, 310, 210, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
       {505, 405}},
      {"sized", [](HWND below, HWND) { SetWindowPos(below, nullptr, 0, 0, 220, 220, SWP_NOMOVE | SWP_NOZORDER); },
       {510, 410}},
      {"raised", [](HWND below, HWND) { SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
       {400, 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Painted belowClass;
    Painted overClass(0, kOver);
    HWND below = belowClass.Create("below", WS_POPUP | WS_VISIBLE | WS_BORDER, RECT{300, 200, 500, 400});
    HWND over = overClass.Create("over", WS_POPUP | WS_VISIBLE, RECT{350, 250, 450, 350});
    Pump();
    belowClass.Take();
    const COLORREF before = ScreenAt(c.at.x, c.at.y);
    ASSERT_NE(before, kPainted);
    c.change(below, over);
    EXPECT_EQ(belowClass.Take(), Log{});
    EXPECT_EQ(ScreenAt(c.at.x, c.at.y), before);
    Pump();
    EXPECT_EQ(Paints(belowClass.Take()), Log{"below:PAINT"});
    EXPECT_FALSE(belowClass.sawUnerased);
    EXPECT_EQ(ScreenAt(c.at.x, c.at.y), kPainted);
  }
}

// RedrawWindow with RDW_ERASENOW erases before it returns and leaves the paint queued; a
// window that left its background alone then finds fErase set in BeginPaint.
TEST(DrawnAtOnce, EraseNowErasesBeforeTheCallReturns) {
  Painted p;
  HWND h = p.Create("w", WS_POPUP | WS_VISIBLE, RECT{300, 200, 400, 300});
  Pump();
  p.Take();
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
  EXPECT_EQ(p.Take(), Log{"w:ERASEBKGND"});
  EXPECT_EQ(ClientAt(h, 50, 50), kFace);
  Pump();
  EXPECT_EQ(p.Take(), Log{"w:PAINT"});
  EXPECT_FALSE(p.sawUnerased);

  Recorder rec;  // its class has no brush: DefWindowProc leaves the background
  HWND bare = rec.Create("bare", WS_POPUP | WS_VISIBLE, 420, 200, 100, 100);
  bool unerased = false;
  rec.handlers[WM_PAINT] = [&](HWND hw, WPARAM, LPARAM) -> LRESULT {
    PAINTSTRUCT ps;
    BeginPaint(hw, &ps);
    unerased = ps.fErase != FALSE;
    EndPaint(hw, &ps);
    return 0;
  };
  Pump();
  RedrawWindow(bare, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
  rec.Clear();
  Pump();
  EXPECT_TRUE(unerased);
  EXPECT_EQ(rec.Log({WM_ERASEBKGND}), Log{});  // asked once only
}

// A caption set on a shown window is drawn again before SetWindowText returns.
TEST(DrawnAtOnce, ACaptionSetIsDrawnAtOnce) {
  Painted p;
  HWND h = p.Create("short", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, RECT{300, 200, 600, 300});
  Pump();
  RECT wr;
  GetWindowRect(h, &wr);
  const RECT caption{wr.left + 30, wr.top + 4, wr.right - 40, wr.top + 18};
  p.Take();
  const auto before = plat::display::Screen::Get().Copy(caption, nullptr);
  SetWindowTextA(h, "a much longer caption than before");
  EXPECT_NE(plat::display::Screen::Get().Copy(caption, nullptr), before);
  EXPECT_EQ(p.Take(), Log{});  // drawn by the caption's own drawing, no message queued
}

// A window whose class saves the bits under it (menus, dialogs, message boxes) puts them
// back at once as it goes: the window below shows what it showed, with no erase, and still
// paints at its next WM_PAINT. Moved or grown, it takes the bits along, putting back at once
// what it uncovers and keeping what lies under its new place. Without saved bits (another
// class) the window below keeps the pixels it had until its paint.
TEST(DrawnAtOnce, AWindowThatSavedTheBitsUnderItPutsThemBackAsItGoes) {
  constexpr RECT kPlace{340, 240, 440, 340};
  const struct {
    const char* name;
    UINT classStyle;
    RECT moveTo;  // where it goes before it goes away (kPlace: nowhere)
    bool destroyed;
    COLORREF atOnce;
  } cases[] = {
      {"saved, hidden", CS_SAVEBITS, kPlace, false, kPainted},
      {"saved, destroyed", CS_SAVEBITS, kPlace, true, kPainted},
      {"saved, then moved", CS_SAVEBITS, RECT{380, 270, 480, 370}, false, kPainted},
      {"saved, then grown", CS_SAVEBITS, RECT{340, 240, 470, 380}, false, kPainted},
      {"not saved", 0, kPlace, false, kOver},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Painted belowClass;
    Painted overClass(c.classStyle, kOver);
    HWND below = belowClass.Create("below", WS_POPUP | WS_VISIBLE, RECT{300, 200, 500, 400});
    Pump();
    HWND over = overClass.Create("over", WS_POPUP | WS_BORDER, kPlace);
    ShowWindow(over, SW_SHOWNOACTIVATE);
    Pump();
    const RECT& to = c.moveTo;
    if (!EqualRect(&to, &kPlace)) {
      SetWindowPos(over, nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top, SWP_NOZORDER | SWP_NOACTIVATE);
      // What it uncovered of its old place is back before the window below paints.
      if (to.left > kPlace.left) {
        EXPECT_EQ(ScreenAt(kPlace.left + 5, kPlace.top + 5), kPainted);
      }
      Pump();
    }
    // Points under where it showed first, under its last place, and under both.
    const POINT points[] = {{kPlace.left + 5, kPlace.top + 5}, {to.right - 5, to.bottom - 5}, {420, 320}};
    ASSERT_EQ(ScreenAt(to.right - 5, to.bottom - 5), kOver);
    belowClass.Take();
    if (c.destroyed)
      DestroyWindow(over);
    else
      ShowWindow(over, SW_HIDE);
    EXPECT_EQ(belowClass.Take(), Log{});
    for (POINT at : points) EXPECT_EQ(ScreenAt(at.x, at.y), c.atOnce) << at.x << "," << at.y;
    EXPECT_TRUE(GetUpdateRect(below, nullptr, FALSE));
    Pump();
    for (POINT at : points) EXPECT_EQ(ScreenAt(at.x, at.y), kPainted) << at.x << "," << at.y;
    DestroyWindow(below);
    if (IsWindow(over)) DestroyWindow(over);
    Pump();
  }
}

// What is put back is only where the window showed: a window above it keeps its pixels.
TEST(DrawnAtOnce, SavedBitsGoBackOnlyWhereTheWindowShowed) {
  Painted belowClass;
  Painted overClass(CS_SAVEBITS, kOver);
  Painted topClass(0, RGB(220, 220, 0));
  belowClass.Create("below", WS_POPUP | WS_VISIBLE, RECT{300, 200, 500, 400});
  Pump();
  HWND over = overClass.Create("over", WS_POPUP, RECT{340, 240, 440, 340});
  ShowWindow(over, SW_SHOWNOACTIVATE);
  HWND top = topClass.Create("top", WS_POPUP, RECT{400, 300, 480, 380});
  SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Pump();
  ASSERT_EQ(ScreenAt(420, 320), RGB(220, 220, 0));
  ShowWindow(over, SW_HIDE);
  EXPECT_EQ(ScreenAt(420, 320), RGB(220, 220, 0));  // the window above, as it was
  EXPECT_EQ(ScreenAt(360, 260), kPainted);          // the window below, put back
}

// A message box answered in its own loop has left the screen when MessageBox returns: the
// caller that goes on working without its loop shows its own window, not the box.
TEST(DrawnAtOnce, AClosedMessageBoxHasLeftTheScreenWhenTheCallReturns) {
  responder::Reset();
  Painted p;
  HWND owner = p.Create("owner", WS_POPUP | WS_VISIBLE, RECT{100, 100, 1180, 924});
  Pump();
  RECT box{};
  responder::ShowNextBox();
  responder::Push([&](const responder::Shown& shown) {
    GetWindowRect(shown.hwnd, &box);
    driver::PressKey(VK_RETURN);
    return 0;
  });
  MessageBoxA(owner, "text", "caption", MB_OK);
  responder::Reset();
  ASSERT_FALSE(IsRectEmpty(&box));
  p.Take();
  for (POINT at : {POINT{box.left + 4, box.top + 4}, POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2},
                   POINT{box.right - 4, box.bottom - 4}})
    EXPECT_EQ(ScreenAt(at.x, at.y), kPainted) << at.x << "," << at.y;
}

// What was drawn reaches the screen's back end a moment later, with no message loop that
// runs out of messages to present it.
TEST(DrawnAtOnce, WhatWasDrawnReachesTheBackEndWithoutTheLoop) {
  constexpr COLORREF kMark = RGB(12, 34, 56);
  Recorder rec;
  HWND h = rec.Create("marked", WS_POPUP | WS_VISIBLE, 640, 480, 60, 40);
  HDC dc = GetDC(h);
  RECT r{0, 0, 60, 40};
  HBRUSH b = CreateSolidBrush(kMark);
  FillRect(dc, &r, b);
  DeleteObject(b);
  ReleaseDC(h, dc);
  auto& screen = plat::display::Screen::Get();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool shown = false;
  std::vector<plat::display::Pixel> pixels;
  while (!shown && std::chrono::steady_clock::now() < deadline) {
    ASSERT_TRUE(screen.ReadShown(pixels));
    shown = pixels[static_cast<size_t>(500) * screen.Width() + 670] == 0x0C2238u;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(shown);
}

// The colours the screen's back end shows at `at` over a while: longer than the screen's own
// thread leaves what was drawn unshown.
std::vector<COLORREF> ShownOverAWhile(POINT at) {
  auto& screen = plat::display::Screen::Get();
  const auto end = std::chrono::steady_clock::now() + 2 * plat::display::Screen::kLongestWait;
  std::vector<COLORREF> seen;
  std::vector<plat::display::Pixel> pixels;
  while (std::chrono::steady_clock::now() < end) {
    if (!screen.ReadShown(pixels)) break;
    const plat::display::Pixel px = pixels[static_cast<size_t>(at.y) * screen.Width() + at.x];
    const COLORREF c = RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
    if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return seen;
}

// A paint is never shown half done, even by a thread that takes one WM_PAINT and works on
// without its loop: a window that paints over its children (no WS_CLIPCHILDREN) has them
// paint within the same message, and while they paint the screen's own thread waits; the
// pane shows its old picture meanwhile, never its parent's face.
TEST(DrawnAtOnce, APaintTakenAloneIsNeverShownHalfDone) {
  Painted parentClass;
  Recorder childClass;
  HWND parent = parentClass.Create("parent", WS_POPUP | WS_VISIBLE, RECT{300, 200, 600, 500});
  HWND child = childClass.Create("child", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, parent);
  const POINT pane{400, 300};  // the child's centre
  bool watching = false;
  std::vector<COLORREF> whilePainting;
  childClass.handlers[WM_PAINT] = [&](HWND h, WPARAM, LPARAM) -> LRESULT {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (watching) whilePainting = ShownOverAWhile(pane);
    RECT r{0, 0, 100, 100};
    HBRUSH b = CreateSolidBrush(kOver);
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  };
  Pump();
  ASSERT_EQ(ScreenAt(pane.x, pane.y), kOver);
  watching = true;
  InvalidateRect(parent, nullptr, TRUE);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
  ASSERT_EQ(m.hwnd, parent);
  DispatchMessageA(&m);
  EXPECT_EQ(whilePainting, std::vector<COLORREF>{kOver}) << "shown while the child painted";
  EXPECT_EQ(ShownOverAWhile(pane), std::vector<COLORREF>{kOver}) << "shown as the thread works on";
  const RECT waiting = plat::display::Screen::Get().Dirty();
  EXPECT_TRUE(IsRectEmpty(&waiting)) << "the whole paint handed on";
  watching = false;
  Pump();
  DestroyWindow(child);
  DestroyWindow(parent);
}

// The pointer takes the shape set at once, on the screen's back end: the wait cursor a handler
// sets shows while it works on without its loop. The classic shape's mask and image become
// a pointer with alpha: black and white where they show, clear where the screen shows through.
TEST(DrawnAtOnce, TheCursorSetGoesToTheScreenAtOnce) {
  Recorder rec;
  HWND h = rec.Create("drawn", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);  // the screen in use
  const struct {
    const char* name;
    LPCSTR id;
    int hotX, hotY;
    POINT black, white, clear;
  } cases[] = {
      {"wait", IDC_WAIT, 5, 5, {0, 0}, {1, 1}, {20, 20}},
      {"arrow", IDC_ARROW, 0, 0, {0, 0}, {1, 2}, {20, 20}},
  };
  auto& screen = plat::display::Screen::Get();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetCursor(LoadCursorA(nullptr, c.id));
    auto shape = screen.Cursor();
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->width, 32);
    ASSERT_EQ(shape->argb.size(), 32u * 32u);
    EXPECT_EQ(shape->hotX, c.hotX);
    EXPECT_EQ(shape->hotY, c.hotY);
    auto at = [&](POINT p) { return shape->argb[static_cast<size_t>(p.y) * 32 + p.x]; };
    EXPECT_EQ(at(c.black), 0xFF000000u);
    EXPECT_EQ(at(c.white), 0xFFFFFFFFu);
    EXPECT_EQ(at(c.clear), 0u);
  }
  DestroyWindow(h);
}

}  // namespace
