// A disabled window takes no keys, as it takes no clicks: no menu by Alt, F10 or a mnemonic,
// no accelerator, no character, whether the keys reach its focused child or the window itself.
// The same keys act on the window once it is enabled. Keys enter where the screen's back end
// delivers them.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "user/Driver.h"
#include "user/Input.h"
#include "windows.h"

namespace {

namespace drv = plat::user::driver;

constexpr UINT kOpen = 100;

// A window with a menu bar, an accelerator Ctrl+O and an edit-like child that has the focus;
// it counts what the keys made of it.
struct KeysWindow {
  static inline HWND hwnd = nullptr, child = nullptr;
  static inline int loops = 0, commands = 0, characters = 0;

  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
      case WM_ENTERMENULOOP: ++loops; break;
      // A menu that opened is left at once.
      case WM_ENTERIDLE:
        if (w == MSGF_MENU) drv::PressKey(VK_ESCAPE);
        return 0;
      case WM_COMMAND:
        if (LOWORD(w) == kOpen) ++commands;
        return 0;
      case WM_CHAR:
        if (w != VK_ESCAPE) ++characters;  // the Escape that left a menu is no typing
        return 0;
      default: break;
    }
    return DefWindowProcA(h, m, w, l);
  }

  KeysWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "DisabledKeysWnd";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&wc);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kOpen, "開く(&O)\tCtrl+O");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "ファイル(&F)");
    hwnd = CreateWindowExA(0, "DisabledKeysWnd", "Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 400, 300, nullptr,
                           bar, nullptr, nullptr);
    child = CreateWindowExA(0, "DisabledKeysWnd", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, hwnd, nullptr, nullptr,
                            nullptr);
    ACCEL open{FCONTROL | FVIRTKEY, 'O', kOpen};
    accelerators = CreateAcceleratorTable(&open, 1);
    loops = commands = characters = 0;
    Pump();
    SetFocus(child);
  }
  ~KeysWindow() {
    DestroyWindow(hwnd);
    DestroyAcceleratorTable(accelerators);
  }
  // The program's loop: accelerators first, then the keys' characters.
  void Pump() {
    drv::WaitIdle();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateAcceleratorA(hwnd, accelerators, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      drv::WaitIdle();
    }
  }
  int Acts() const { return loops + commands + characters; }

  HACCEL accelerators = nullptr;
};

struct KeysCase {
  const char* name;
  std::function<void()> keys;
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class DisabledWindowKeys : public testing::TestWithParam<KeysCase> {};

TEST_P(DisabledWindowKeys, ReachNothingAndActOnceTheWindowIsEnabled) {
  KeysWindow w;
  EnableWindow(KeysWindow::hwnd, FALSE);
  GetParam().keys();
  w.Pump();
  EXPECT_EQ(KeysWindow::loops, 0) << "no menu";
  EXPECT_EQ(KeysWindow::commands, 0) << "no accelerator";
  EXPECT_EQ(KeysWindow::characters, 0) << "no character";
  EnableWindow(KeysWindow::hwnd, TRUE);
  SetFocus(KeysWindow::child);
  GetParam().keys();
  w.Pump();
  EXPECT_EQ(w.Acts(), 1) << "the same keys act on the enabled window";
}

INSTANTIATE_TEST_SUITE_P(
    , DisabledWindowKeys,
    testing::Values(KeysCase{"Alt", [] { drv::PressKey(VK_MENU); }}, KeysCase{"F10", [] { drv::PressKey(VK_F10); }},
                    KeysCase{"AltAndTheMenusLetter", [] { drv::PressKey('F', drv::kAlt); }},
                    KeysCase{"Accelerator", [] { drv::PressKey('O', drv::kControl); }},
                    KeysCase{"Character", [] { drv::TypeText("a"); }}),
    [](const testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

// Alt pressed while the window was disabled and let go once it is enabled was no menu key
// pressed alone: its release opens no menu.
TEST(DisabledWindow, AnAltHeldAcrossTheEnableOpensNoMenu) {
  KeysWindow w;
  EnableWindow(KeysWindow::hwnd, FALSE);
  plat::user::input::Key(VK_MENU, true);
  w.Pump();
  EnableWindow(KeysWindow::hwnd, TRUE);
  SetFocus(KeysWindow::child);
  plat::user::input::Key(VK_MENU, false);
  w.Pump();
  EXPECT_EQ(KeysWindow::loops, 0);
}

// A menu asked of a disabled window by a message (not typed) does not open either.
TEST(DisabledWindow, TheMenuOfADisabledWindowDoesNotOpen) {
  KeysWindow w;
  EnableWindow(KeysWindow::hwnd, FALSE);
  SendMessageA(KeysWindow::hwnd, WM_SYSCOMMAND, SC_KEYMENU, 'f');
  SendMessageA(KeysWindow::child, WM_SYSCOMMAND, SC_KEYMENU, 0);
  w.Pump();
  EXPECT_EQ(KeysWindow::loops, 0);
}

}  // namespace
