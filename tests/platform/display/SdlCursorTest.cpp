// The pointer's shape over the sdl window, as the X server shows it (read through XFIXES):
// the shape set on the screen shows at once, and the desktop's own comes back after it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "Xvfb.h"
#include "display/CursorImage.h"
#include "display/Screen.h"

// The X headers last: their macros (None, Status ...) must not reach the others.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

using plat::display::CursorImage;
using plat::display::Screen;

// The pointer's shape as the server shows it now: size, hot spot and the top-left pixel.
struct ShownCursor {
  int width = 0, height = 0, hotX = 0, hotY = 0;
  unsigned long corner = 0;
};

ShownCursor Shown(Display* x) {
  ShownCursor c;
  if (XFixesCursorImage* image = XFixesGetCursorImage(x)) {
    c = ShownCursor{image->width, image->height, image->xhot, image->yhot, image->pixels[0] & 0xFFFFFFFFul};
    XFree(image);
  }
  return c;
}

bool WaitFor(Display* x, bool (*wanted)(const ShownCursor&)) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    if (wanted(Shown(x))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool IsTheRedShape(const ShownCursor& c) {
  return c.width == 16 && c.height == 16 && c.hotX == 3 && c.hotY == 4 && c.corner == 0xFFFF0000ul;
}

TEST(SdlCursor, TheShapeSetShowsOnTheXDisplayAtOnce) {
  testenv::Xvfb xvfb;
  if (xvfb.Display().empty()) GTEST_SKIP() << "Xvfb is not available";
  xvfb.UseForSdl();
  Screen s(320, 240, "sdl");
  ASSERT_STREQ(s.BackendName(), "sdl");
  {
    auto a = s.Lock();
    a.MarkDirty(RECT{0, 0, 320, 240});
  }
  s.Present();  // the window shows
  Display* x = XOpenDisplay(xvfb.Display().c_str());
  ASSERT_NE(x, nullptr);
  int event = 0, error = 0;
  ASSERT_TRUE(XFixesQueryExtension(x, &event, &error));
  // The pointer over the window, which sits in the middle of the server's screen.
  const Window root = DefaultRootWindow(x);
  XWarpPointer(x, 0, root, 0, 0, 0, 0, DisplayWidth(x, DefaultScreen(x)) / 2, DisplayHeight(x, DefaultScreen(x)) / 2);
  XSync(x, False);

  auto red = std::make_shared<CursorImage>();
  red->width = red->height = 16;
  red->hotX = 3;
  red->hotY = 4;
  red->argb.assign(16 * 16, 0);
  for (int y = 0; y < 16; ++y)
    for (int px = 0; px < 8; ++px) red->argb[static_cast<size_t>(y) * 16 + px] = 0xFFFF0000u;
  s.SetCursor(red);
  EXPECT_EQ(s.Cursor(), red);
  EXPECT_TRUE(WaitFor(x, IsTheRedShape)) << "the red shape on the X display";
  s.SetCursor(nullptr);
  EXPECT_TRUE(WaitFor(x, [](const ShownCursor& c) { return !IsTheRedShape(c); })) << "the desktop's pointer again";
  XCloseDisplay(x);
}

}  // namespace
