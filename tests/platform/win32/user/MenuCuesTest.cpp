// The menu bar's look while the menus are worked: the keys that move from menu to menu keep
// the titles' mnemonics and the open menu's title pushed, and a bar left in menu mode after
// its menu closed shows its chosen title. Keys and clicks enter where the screen's back end
// delivers them; the screen is read each time the menu loop waits for input.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "user/Driver.h"
#include "windows.h"

namespace {

namespace drv = plat::user::driver;

// What the screen shows of the bar and of the open menu (if any) at one wait of the loop.
struct CueLook {
  std::vector<COLORREF> bar, popup;
  bool operator==(const CueLook& o) const { return bar == o.bar && popup == o.popup; }
};

std::vector<COLORREF> CuePixels(const RECT& r) {
  std::vector<COLORREF> out;
  HDC dc = GetDC(nullptr);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) out.push_back(GetPixel(dc, x, y));
  ReleaseDC(nullptr, dc);
  return out;
}

// A window whose menu loop is looked at each time it waits for input; then the next key of
// the script is pressed, Escape once the script is done, until the loop has ended. It has a
// client edge as the framework's frames have: a menu that closes over the edge has the whole
// frame, menu bar and all, drawn again.
struct CueWindow {
  static inline HWND hwnd = nullptr;
  static inline HMENU menu = nullptr;
  static inline std::vector<CueLook> looks;
  static inline std::vector<UINT> keys;

  static RECT BarRect() {
    RECT first{}, last{};
    GetMenuItemRect(hwnd, menu, 0, &first);
    GetMenuItemRect(hwnd, menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), &last);
    return RECT{first.left, first.top, last.right, last.bottom};
  }

  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_ENTERIDLE && w == MSGF_MENU) {
      CueLook look;
      look.bar = CuePixels(BarRect());
      if (l) {
        RECT popup{};
        GetWindowRect(reinterpret_cast<HWND>(l), &popup);
        look.popup = CuePixels(popup);
      }
      looks.push_back(std::move(look));
      const size_t done = looks.size() - 1;
      drv::PressKey(done < keys.size() ? keys[done] : VK_ESCAPE);
      return 0;
    }
    return DefWindowProcA(h, m, w, l);
  }

  CueWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "MenuCueWnd";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&wc);
    menu = CreateMenu();
    const char* const titles[] = {"ファイル(&F)", "表示(&V)", "ヘルプ(&H)"};
    const char* const items[][2] = {{"開く(&O)", "終了(&X)"}, {"拡大(&Z)", "縮小(&U)"}, {"情報(&A)", "索引(&I)"}};
    for (int t = 0; t < 3; ++t) {
      HMENU sub = CreatePopupMenu();
      for (int i = 0; i < 2; ++i) AppendMenuA(sub, MF_STRING, static_cast<UINT_PTR>(100 + 10 * t + i), items[t][i]);
      AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), titles[t]);
    }
    hwnd = CreateWindowExA(WS_EX_CLIENTEDGE, "MenuCueWnd", "Cues", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 400, 300, nullptr, menu,
                           nullptr, nullptr);
    drv::WaitIdle();
    SetFocus(hwnd);
  }
  ~CueWindow() { DestroyWindow(hwnd); }

  // How the menus are entered: Alt and a letter (0: Alt alone), or a click on a title.
  struct Entry {
    char letter = 0;
    int clickedTitle = -1;
  };

  // The looks of one menu loop entered so and worked by `script`.
  std::vector<CueLook> Work(Entry entry, std::vector<UINT> script) {
    looks.clear();
    keys = std::move(script);
    if (entry.clickedTitle >= 0) {
      RECT title{};
      GetMenuItemRect(hwnd, menu, static_cast<UINT>(entry.clickedTitle), &title);
      drv::Click((title.left + title.right) / 2, (title.top + title.bottom) / 2);
    } else if (entry.letter) {
      drv::PressKey(static_cast<UINT>(entry.letter), drv::kAlt);
    } else {
      drv::PressKey(VK_MENU);
    }
    drv::WaitIdle();
    return looks;
  }
};

struct CueCase {
  const char* name;
  CueWindow::Entry entry;
  std::vector<UINT> keys;  // the look after the last of them is judged
  CueWindow::Entry sameAs;  // entered so, the menus look the same at once
};

void PrintTo(const CueCase& c, std::ostream* os) { *os << c.name; }

class MenuCues : public testing::TestWithParam<CueCase> {};

// Moving from menu to menu by keys, the bar keeps every title's letter underlined and draws
// the title of the menu now open pushed, as the menu opened by its own letter looks. Escape
// back from a menu the mouse opened leaves its title chosen on the bar, as Alt alone does;
// Down then drops the menu again, as its letter does.
TEST_P(MenuCues, TheBarLooksAsTheMenusAreWorked) {
  const CueCase& c = GetParam();
  CueWindow w;
  const std::vector<COLORREF> idle = CuePixels(CueWindow::BarRect());
  const std::vector<CueLook> worked = w.Work(c.entry, c.keys);
  const std::vector<CueLook> direct = w.Work(c.sameAs, {});
  ASSERT_GT(worked.size(), c.keys.size());
  ASSERT_FALSE(direct.empty());
  const CueLook& after = worked[c.keys.size()];
  EXPECT_TRUE(after.bar == direct[0].bar) << "the bar";
  EXPECT_TRUE(after.popup == direct[0].popup) << "the open menu";
  EXPECT_FALSE(after.bar == idle) << "the bar in menu mode";
  // Once the loop has ended, the bar is as it was before.
  EXPECT_TRUE(CuePixels(CueWindow::BarRect()) == idle);
}

INSTANTIATE_TEST_SUITE_P(
    , MenuCues,
    testing::Values(CueCase{"RightToTheNextMenu", {'F', -1}, {VK_RIGHT}, {'V', -1}},
                    CueCase{"LeftToThePreviousMenu", {'V', -1}, {VK_LEFT}, {'F', -1}},
                    CueCase{"LeftWrapsToTheLastMenu", {'F', -1}, {VK_LEFT}, {'H', -1}},
                    CueCase{"RightTwice", {'F', -1}, {VK_RIGHT, VK_RIGHT}, {'H', -1}},
                    CueCase{"EscapeFromAMenuTheMouseOpened", {0, 0}, {VK_ESCAPE}, {0, -1}},
                    CueCase{"DownAfterThatEscape", {0, 0}, {VK_ESCAPE, VK_DOWN}, {'F', -1}}),
    [](const testing::TestParamInfo<CueCase>& info) { return std::string(info.param.name); });

}  // namespace
