// Leaving the menus by keys, as Windows leaves them: with the bar in menu mode by Alt alone,
// Alt again or Escape ends menu mode; with a menu dropped by Alt and its letter, Alt closes it
// all. No menu loop follows, and the next click in the window reaches the window. Keys and
// clicks enter where the screen's back end delivers them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "user/Driver.h"
#include "windows.h"

namespace {

namespace drv = plat::user::driver;

struct LeaveCase {
  const char* name;
  char letter;  // the menu dropped by Alt and this letter; 0: Alt alone
  UINT leave;   // the key pressed in the menu loop
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

// A window with a menu bar that counts its menu loops and the clicks that reach it. The first
// loop, once it waits, gets the case's key; a loop after it gets Escape, so that it ends.
struct MenuModeWindow {
  static inline HWND hwnd = nullptr;
  static inline int loops = 0, idles = 0, clicks = 0;
  static inline UINT leave = 0;

  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
      case WM_ENTERMENULOOP:
        ++loops;
        idles = 0;
        break;
      case WM_ENTERIDLE:
        if (w == MSGF_MENU && idles++ == 0) drv::PressKey(loops == 1 ? leave : VK_ESCAPE);
        return 0;
      case WM_LBUTTONDOWN:
        ++clicks;
        return 0;
      default:
        break;
    }
    return DefWindowProcA(h, m, w, l);
  }

  MenuModeWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "MenuModeWnd";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&wc);
    HMENU bar = CreateMenu();
    for (const char* title : {"ファイル(&F)", "表示(&V)"}) {
      HMENU sub = CreatePopupMenu();
      AppendMenuA(sub, MF_STRING, 100, "開く(&O)");
      AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), title);
    }
    hwnd = CreateWindowExA(0, "MenuModeWnd", "Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 400, 300, nullptr, bar,
                           nullptr, nullptr);
    loops = clicks = 0;
    drv::WaitIdle();
    SetFocus(hwnd);
  }
  ~MenuModeWindow() { DestroyWindow(hwnd); }
};

class MenuModeKeys : public testing::TestWithParam<LeaveCase> {};

TEST_P(MenuModeKeys, LeaveTheMenusAndTheNextClickReachesTheWindow) {
  const LeaveCase& c = GetParam();
  MenuModeWindow w;
  MenuModeWindow::leave = c.leave;
  if (c.letter) drv::PressKey(static_cast<UINT>(c.letter), drv::kAlt);
  else drv::PressKey(VK_MENU);
  drv::WaitIdle();
  EXPECT_EQ(MenuModeWindow::loops, 1) << "menu mode is not entered again";
  RECT client{};
  GetClientRect(MenuModeWindow::hwnd, &client);
  POINT middle{client.right / 2, client.bottom / 2};
  ClientToScreen(MenuModeWindow::hwnd, &middle);
  drv::Click(middle.x, middle.y);
  drv::WaitIdle();
  EXPECT_EQ(MenuModeWindow::clicks, 1) << "the click is the window's";
  EXPECT_EQ(MenuModeWindow::loops, 1);
}

INSTANTIATE_TEST_SUITE_P(, MenuModeKeys,
                         testing::Values(LeaveCase{"AltThenAlt", 0, VK_MENU}, LeaveCase{"AltThenEscape", 0, VK_ESCAPE},
                                         LeaveCase{"AltAndALetterThenAlt", 'F', VK_MENU}),
                         [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace
