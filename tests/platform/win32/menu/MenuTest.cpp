// Menus, accelerators and resources, driven the way a user drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Config.h"
#include "ModuleRegistry.h"
#include "afx.h"
#include "menu_ids.h"
#include "user/Driver.h"
#include "user/Menu.h"
#include "windows.h"

namespace {

namespace drv = plat::user::driver;

// Exercises the platform's Win32 menu, accelerator and resource layer by loading a sample module's
// resources and driving menus with synthetic keyboard and mouse input. Sample registers that
// module once, and the tests load strings, menus, accelerators and raw data from it. MenuWindow
// builds a window with the main menu and appends each menu message it gets to a shared static log,
// which the tests compare with expected sequences. Keys are usually queued through the driver
// before a modal call such as TrackPopupMenu, so the menu loop reads them once it starts. Mouse
// tests instead act from a second thread while the test thread pumps messages, and some tests hook
// or replace the window procedure, chaining into MenuWindow::Proc, to look at the open popup from
// inside the loop.
HMODULE Sample() {
  static HMODULE m = plat::RegisterModule(plat::ModuleSpec{"Sample.dll", "C:\\Lumora", {}, {}, true});
  return m;
}

// A top-level window that records the menu messages it gets.
struct MenuWindow {
  // Shared by every MenuWindow and by the procedures that chain into Proc; the constructor clears
  // it, so each test sees only its own window's messages.
  static inline std::vector<std::string> log;
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
      case WM_ENTERMENULOOP: log.push_back("ENTERMENULOOP"); break;
      case WM_EXITMENULOOP: log.push_back("EXITMENULOOP"); break;
      case WM_INITMENU: log.push_back("INITMENU"); break;
      case WM_INITMENUPOPUP: log.push_back("INITMENUPOPUP " + std::to_string(LOWORD(l))); break;
      case WM_MENUSELECT:
        // A high word of 0xFFFF with a null menu handle is how WM_MENUSELECT reports that the menu
        // closed; otherwise the low word identifies the selected item.
        log.push_back(HIWORD(w) == 0xFFFF && !l ? "MENUSELECT close" : "MENUSELECT " + std::to_string(LOWORD(w)));
        break;
      case WM_COMMAND: log.push_back("COMMAND " + std::to_string(LOWORD(w)) + "/" + std::to_string(HIWORD(w))); break;
      // The low four bits of a WM_SYSCOMMAND code are reserved for the system, so they are masked
      // off before logging.
      case WM_SYSCOMMAND: log.push_back("SYSCOMMAND " + std::to_string(w & 0xFFF0)); break;
      default: break;
    }
    // Every message still reaches DefWindowProc, so default behaviour runs after logging: for
    // example, SC_CLOSE destroys the window, which the Alt+Space test relies on.
    return DefWindowProcA(h, m, w, l);
  }
  MenuWindow() {
    log.clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "MenuWnd";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    // Registering the same class again in a later test fails, but the class from the first
    // registration stays in use, so the result is ignored.
    RegisterClassA(&wc);
    // The menu becomes the window's bar and is destroyed with the window, so the tests never free
    // it themselves.
    menu = LoadMenuA(Sample(), MAKEINTRESOURCEA(IDR_MAIN));
    hwnd = CreateWindowExA(0, "MenuWnd", "Menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 400, 300, nullptr, menu,
                           nullptr, nullptr);
    // Waits until the new window has settled, so that input the test drives next is not mixed with
    // its creation messages.
    drv::WaitIdle();
  }
  ~MenuWindow() { DestroyWindow(hwnd); }
  // The log entries of one kind or all.
  static std::vector<std::string> Only(const std::string& prefix) {
    std::vector<std::string> out;
    // `rfind(prefix, 0) == 0` is a starts-with test. An empty prefix matches every entry, and
    // entries keep the order they were logged in.
    for (auto& s : log)
      if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
  }
  HMENU menu;
  HWND hwnd;
};

TEST(Resources, StringsMenusAcceleratorsAndRawData) {
  char buf[64];
  // The count is in bytes, not characters, because the string comes back as multibyte text.
  EXPECT_EQ(LoadStringA(Sample(), IDS_TITLE, buf, sizeof buf), static_cast<int>(strlen("顕微鏡カメラ")));
  EXPECT_STREQ(buf, "顕微鏡カメラ");
  // A short buffer never ends inside a character ("露" is three bytes).
  EXPECT_EQ(LoadStringA(Sample(), IDS_LONG, buf, 5), 3);
  EXPECT_STREQ(buf, "露");
  // An id with no string gives 0 and no text.
  EXPECT_EQ(LoadStringA(Sample(), 999, buf, sizeof buf), 0);

  HMENU m = LoadMenuA(Sample(), MAKEINTRESOURCEA(IDR_MAIN));
  ASSERT_TRUE(m);
  ASSERT_EQ(GetMenuItemCount(m), 2);
  HMENU file = GetSubMenu(m, 0);
  ASSERT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(ID_FILE_OPEN));
  // MF_BYCOMMAND on the bar also searches its submenus, so the bar handle finds items that live in
  // the popups.
  EXPECT_TRUE(GetMenuState(file, ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(GetMenuState(m, ID_VIEW_ZOOM, MF_BYCOMMAND) & MF_CHECKED);
  GetMenuStringA(m, ID_FILE_OPEN, buf, sizeof buf, MF_BYCOMMAND);
  EXPECT_STREQ(buf, "開く(&O)...\tCtrl+O");
  GetMenuStringA(m, 1, buf, sizeof buf, MF_BYPOSITION);
  EXPECT_STREQ(buf, "表示(&V)");
  EXPECT_TRUE(DestroyMenu(m));
  // Destroying a menu also destroys the popups attached to it, so the submenu handle is no longer
  // valid.
  EXPECT_FALSE(IsMenu(file));  // submenus go with their menu

  HACCEL acc = LoadAcceleratorsA(Sample(), MAKEINTRESOURCEA(IDR_MAIN));
  ACCEL a[4];
  // The return value is the number of entries copied. There is room for four, and the table holds
  // three.
  ASSERT_EQ(CopyAcceleratorTableA(acc, a, 4), 3);
  EXPECT_EQ(a[0].key, 'O');
  EXPECT_EQ(a[0].fVirt, FVIRTKEY | FCONTROL | FNOINVERT);
  EXPECT_EQ(a[2].key, VK_F5);
  EXPECT_EQ(a[2].cmd, ID_VIEW_ZOOM);

  HRSRC r = FindResourceA(Sample(), "CHART", RT_RCDATA);
  ASSERT_TRUE(r);
  ASSERT_EQ(SizeofResource(Sample(), r), 4u);
  auto* p = static_cast<const unsigned char*>(LockResource(LoadResource(Sample(), r)));
  EXPECT_EQ(std::memcmp(p, "AB\x01\x02", 4), 0);
  EXPECT_FALSE(FindResourceA(Sample(), "NOPE", RT_RCDATA));
  // A failed lookup leaves its reason in the thread's last-error value.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(Menus, BuildAndChangeItems) {
  HMENU m = CreatePopupMenu();
  AppendMenuA(m, MF_STRING, 10, "A");
  AppendMenuA(m, MF_STRING, 12, "C");
  // Inserting by command puts the new item before item 12, so the order becomes 10, 11, 12.
  InsertMenuA(m, 12, MF_BYCOMMAND | MF_STRING, 11, "B");
  ASSERT_EQ(GetMenuItemCount(m), 3);
  EXPECT_EQ(GetMenuItemID(m, 1), 11u);
  // EnableMenuItem returns the item's previous state, so the second call reports the gray set by
  // the first.
  EXPECT_EQ(EnableMenuItem(m, 11, MF_GRAYED), static_cast<UINT>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(m, 11, MF_ENABLED), static_cast<UINT>(MF_GRAYED));
  // Checks 12 and clears the check on every other item in the 10..12 range.
  EXPECT_TRUE(CheckMenuRadioItem(m, 10, 12, 12, MF_BYCOMMAND));
  EXPECT_FALSE(GetMenuState(m, 10, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(m, 12, MF_BYCOMMAND) & MF_CHECKED);
  ModifyMenuA(m, 0, MF_BYPOSITION | MF_STRING, 20, "Z");
  EXPECT_EQ(GetMenuItemID(m, 0), 20u);
  EXPECT_TRUE(DeleteMenu(m, 11, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(m), 2);
  // Both calls fail on a missing command. EnableMenuItem reports the failure as -1, not as a
  // state.
  EXPECT_FALSE(RemoveMenu(m, 99, MF_BYCOMMAND));
  EXPECT_EQ(EnableMenuItem(m, 99, MF_GRAYED), static_cast<UINT>(-1));
  DestroyMenu(m);
  // A destroyed menu handle answers -1 to the count.
  EXPECT_EQ(GetMenuItemCount(m), -1);
}

TEST(Accelerators, KeysBecomeCommandsUnlessTheItemIsGrayed) {
  MenuWindow w;
  SetFocus(w.hwnd);
  HACCEL acc = LoadAcceleratorsA(Sample(), MAKEINTRESOURCEA(IDR_MAIN));
  struct Case {
    UINT vk;
    unsigned mods;
    std::vector<std::string> expected;
  } cases[] = {
      {'O', drv::kControl, {"COMMAND 1001/1"}},
      {'S', drv::kControl, {}},  // grayed in the menu: used up, no command
      {VK_F5, drv::kNone, {"COMMAND 1004/1"}},
      {'O', drv::kNone, {}},  // without Ctrl it is just a letter
  };
  // Each case starts from an empty log and pumps the queued key messages. Messages the accelerator
  // table does not translate are dispatched normally, so a plain 'O' becomes only a character.
  for (auto& c : cases) {
    MenuWindow::log.clear();
    drv::PressKey(c.vk, c.mods);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (!TranslateAcceleratorA(w.hwnd, acc, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    // A high word of 1 in WM_COMMAND marks a command that came from an accelerator.
    EXPECT_EQ(MenuWindow::Only("COMMAND"), c.expected) << c.vk;
  }
  DestroyAcceleratorTable(acc);
  // A command of the system menu arrives as WM_SYSCOMMAND.
  ACCEL close{FVIRTKEY | FALT, VK_F4, SC_CLOSE & 0xFFFF};
  HACCEL own = CreateAcceleratorTableA(&close, 1);
  MenuWindow::log.clear();
  drv::PressKey(VK_F4, drv::kAlt);
  MSG msg;
  int translated = 0;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) translated += TranslateAcceleratorA(w.hwnd, own, &msg);
  EXPECT_EQ(translated, 1);
  // A command that matches a system menu item is delivered as WM_SYSCOMMAND instead of WM_COMMAND.
  EXPECT_EQ(MenuWindow::Only("SYSCOMMAND"), std::vector<std::string>{"SYSCOMMAND " + std::to_string(SC_CLOSE)});
  DestroyAcceleratorTable(own);
}

TEST(PopupMenus, KeyboardChoiceIsReturnedWithTheMessageOrder) {
  MenuWindow w;
  SetFocus(w.hwnd);
  HMENU popup = GetSubMenu(w.menu, 0);
  // Down twice lands on the grayed "save" (grayed items can be selected), once more skips
  // the separator to "exit"; Enter chooses it.
  drv::PressKey(VK_DOWN);
  drv::PressKey(VK_DOWN);
  drv::PressKey(VK_DOWN);
  drv::PressKey(VK_RETURN);
  // With TPM_RETURNCMD, the chosen command is the return value and no WM_COMMAND is posted.
  UINT cmd = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN, 100, 100, 0, w.hwnd, nullptr);
  EXPECT_EQ(cmd, static_cast<UINT>(ID_APP_EXIT));
  drv::WaitIdle();
  std::vector<std::string> expected{"ENTERMENULOOP", "INITMENU",       "INITMENUPOPUP 65535", "MENUSELECT 1001",
                                    "MENUSELECT 1002", "MENUSELECT 1003", "MENUSELECT close",   "EXITMENULOOP"};
  // Each Down produces one MENUSELECT, and the separator is never selected. Closing is reported as
  // a MENUSELECT close before the loop exits.
  EXPECT_EQ(MenuWindow::log, expected);  // no WM_COMMAND with TPM_RETURNCMD
}

// A message filter of the menu loop sees the popup window, which answers its menu.
HMENU g_shownMenu = nullptr;
// Runs for messages inside the menu loop. Popup menus use the "#32768" window class, and
// MN_GETHMENU asks such a window for the menu it is showing. The first top-level popup found is
// the one asked.
LRESULT CALLBACK RecordShownMenu(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_MENU)
    if (HWND popup = FindWindowA("#32768", nullptr))
      g_shownMenu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
  // The hook always passes the message on, so other hooks and the loop keep working.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(PopupMenus, APopupWindowAnswersTheMenuItShows) {
  MenuWindow w;
  SetFocus(w.hwnd);
  g_shownMenu = nullptr;
  // A thread hook with no module handle sees only this thread's menu loop.
  HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, RecordShownMenu, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  HMENU popup = GetSubMenu(w.menu, 1);
  // Queued before the call, so the loop opens, lets the hook run, then cancels and returns 0.
  drv::PressKey(VK_ESCAPE);
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, 50, 50, 0, w.hwnd, nullptr), 0);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(g_shownMenu, popup);
  // Any other window answers nothing.
  EXPECT_EQ(SendMessageA(w.hwnd, MN_GETHMENU, 0, 0), 0);
}

TEST(PopupMenus, EscapeCancelsAndMnemonicsChoose) {
  MenuWindow w;
  SetFocus(w.hwnd);
  drv::PressKey(VK_ESCAPE);
  EXPECT_EQ(TrackPopupMenu(GetSubMenu(w.menu, 1), TPM_RETURNCMD, 50, 50, 0, w.hwnd, nullptr), 0);
  // 'a' is taken as an item's mnemonic, which chooses that item.
  drv::TypeText("a");
  // Without TPM_RETURNCMD the call returns nonzero on a choice, and the command arrives as
  // WM_COMMAND with a zero high word, as from a menu.
  EXPECT_TRUE(TrackPopupMenu(GetSubMenu(w.menu, 1), 0, 50, 50, 0, w.hwnd, nullptr));
  drv::WaitIdle();
  EXPECT_EQ(MenuWindow::Only("COMMAND"), std::vector<std::string>{"COMMAND 1005/0"});
}

TEST(MenuBar, KeyboardOpensMenusByMnemonicAndArrows) {
  MenuWindow w;
  SetFocus(w.hwnd);
  // Alt+V opens the view menu; Left moves to the file menu; Enter on its first item.
  drv::PressKey('V', drv::kAlt);
  drv::PressKey(VK_LEFT);
  drv::PressKey(VK_RETURN);
  drv::WaitIdle();
  EXPECT_EQ(MenuWindow::Only("COMMAND"), std::vector<std::string>{"COMMAND 1001/0"});
  // The view popup (position 1) is initialized first, then the file popup that Left moved to.
  EXPECT_EQ(MenuWindow::Only("INITMENUPOPUP"), (std::vector<std::string>{"INITMENUPOPUP 1", "INITMENUPOPUP 0"}));
}

TEST(MenuBar, MouseOpensAMenuAndChoosesAnItem) {
  MenuWindow w;
  RECT wr;
  GetWindowRect(w.hwnd, &wr);
  POINT client{0, 0};
  ClientToScreen(w.hwnd, &client);
  // The bar lies just above the client area; its first item starts at the left frame.
  POINT fileItem{wr.left + 12, client.y - 8};
  DWORD mainThread = GetCurrentThreadId();
  // The user acts from another thread while this one runs the window (and the menu loop).
  std::atomic<bool> finished{false};
  // The click starts a modal menu loop inside DispatchMessage on this thread, so the clicks must
  // come from another thread. Otherwise the loop would block the code that is meant to drive it.
  std::thread user([&] {
    drv::Click(fileItem.x, fileItem.y);
    drv::WaitIdle();
    HWND popup = FindWindowA("#32768", nullptr);
    if (popup) {
      RECT pr;
      GetWindowRect(popup, &pr);
      // The y offset is a fixed sum of row heights measured from the popup's top. It hits the
      // intended item only while the item and separator heights match these numbers.
      POINT exit{pr.left + 20, pr.top + 3 + 18 + 18 + 8 + 9};  // the fourth item, after the separator
      drv::MoveTo(exit.x, exit.y);
      drv::Click(exit.x, exit.y);
      drv::WaitIdle();
    }
    finished = true;
    // GetMessage blocks on an empty queue, so the posted WM_NULL wakes it and lets the loop see
    // `finished`.
    PostThreadMessageA(mainThread, WM_NULL, 0, 0);
  });
  while (!finished) {
    MSG msg;
    if (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  }
  user.join();
  EXPECT_FALSE(FindWindowA("#32768", nullptr));
  EXPECT_EQ(MenuWindow::Only("COMMAND"), std::vector<std::string>{"COMMAND 1003/0"});
  // The bar opened by the mouse announces itself with a WM_SYSCOMMAND before any other logged
  // message.
  EXPECT_EQ(MenuWindow::log.front(), "SYSCOMMAND 61584");  // SC_MOUSEMENU
}

// An open popup's items have their places on the screen: a click in the middle of the one
// the user reads chooses it. A popup that is not open has none.
TEST(MenuBar, AnOpenPopupsItemsHaveTheirPlacesOnTheScreen) {
  MenuWindow w;
  RECT bar{};
  ASSERT_TRUE(GetMenuItemRect(w.hwnd, w.menu, 1, &bar));
  HMENU view = GetSubMenu(w.menu, 1);
  RECT closed{};
  // Popup items only have screen rectangles while the popup is open, so a closed popup reports
  // failure.
  EXPECT_FALSE(GetMenuItemRect(nullptr, view, 0, &closed));
  DWORD mainThread = GetCurrentThreadId();
  std::atomic<bool> finished{false};
  RECT item{}, popupRect{};
  BOOL found = FALSE;
  std::thread user([&] {
    // Clicks the middle of the bar item found above, which opens the view popup in this thread's
    // menu loop.
    drv::Click((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2);
    drv::WaitIdle();
    if (HWND popup = FindWindowA("#32768", nullptr)) GetWindowRect(popup, &popupRect);
    // Item 1 is read while the popup is open, so it has a rectangle to click.
    found = GetMenuItemRect(nullptr, view, 1, &item);
    if (found) {
      drv::Click((item.left + item.right) / 2, (item.top + item.bottom) / 2);
      drv::WaitIdle();
    }
    finished = true;
    PostThreadMessageA(mainThread, WM_NULL, 0, 0);
  });
  while (!finished) {
    MSG msg;
    if (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  }
  user.join();
  ASSERT_TRUE(found);
  EXPECT_GE(item.left, popupRect.left);
  EXPECT_LE(item.right, popupRect.right);
  // Item 1 is the second row, so its top is expected well below the popup's top edge.
  EXPECT_GT(item.top, popupRect.top + 10) << "below the first item";
  EXPECT_EQ(MenuWindow::Only("COMMAND"), std::vector<std::string>{"COMMAND " + std::to_string(ID_VIEW_FIT) + "/0"});
}

// The open popup as the screen shows it, read each time the menu waits for input, and the
// key pressed after each look (none left: Escape until the menu has closed).
struct PopupLooks {
  struct Look {
    RECT popup{};
    std::vector<COLORREF> pixels;
  };
  static inline std::vector<Look> looks;
  static inline std::vector<UINT> keys;
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // WM_ENTERIDLE from a menu with a null popup handle means only the bar is active, so Escape
    // leaves the menu entirely.
    if (m == WM_ENTERIDLE && w == MSGF_MENU && !l) {
      drv::PressKey(VK_ESCAPE);  // back on the bar: the menu is done with
      return 0;
    }
    if (m == WM_ENTERIDLE && w == MSGF_MENU) {
      Look look;
      GetWindowRect(reinterpret_cast<HWND>(l), &look.popup);
      HDC dc = GetDC(nullptr);
      // Captures the popup's pixels from the screen in row-major order, top row first, so index i
      // lies on row i / width.
      for (int y = look.popup.top; y < look.popup.bottom; ++y)
        for (int x = look.popup.left; x < look.popup.right; ++x) look.pixels.push_back(GetPixel(dc, x, y));
      ReleaseDC(nullptr, dc);
      looks.push_back(std::move(look));
      const size_t done = looks.size() - 1;
      // Look n answers with keys[n] (0-based). Once the list runs out, each further look presses
      // Escape, which closes the popup and lets the bar handler end the loop.
      drv::PressKey(done < keys.size() ? keys[done] : VK_ESCAPE);
      return 0;
    }
    return DefWindowProcA(h, m, w, l);
  }
  // The rows of the popup where two looks differ, and whether every such pixel is the menu's
  // face in `plain` and the menu text's colour in `cued`.
  static std::vector<int> DifferingRows(const Look& plain, const Look& cued, bool* onlyUnderlines) {
    std::vector<int> rows;
    *onlyUnderlines = true;
    const int width = plain.popup.right - plain.popup.left;
    // Compares only as many pixels as both looks have. Because scanning follows row order, each
    // differing row is recorded once: with a width of 100, pixels 2150 and 2160 both land on row
    // 21.
    for (size_t i = 0; i < plain.pixels.size() && i < cued.pixels.size(); ++i) {
      if (plain.pixels[i] == cued.pixels[i]) continue;
      const int row = static_cast<int>(i) / width;
      // The flag stays true only if every differing pixel turns from the menu face into the menu
      // text colour, as an underline drawn on the background would.
      if (rows.empty() || rows.back() != row) rows.push_back(row);
      *onlyUnderlines = *onlyUnderlines && plain.pixels[i] == GetSysColor(COLOR_MENU) &&
                        cued.pixels[i] == GetSysColor(COLOR_MENUTEXT);
    }
    return rows;
  }
};

// Opened by the mouse, a popup shows its items' mnemonics plain; once a key works the menu
// (a letter no item has here), each is underlined: one row under each item's text. Opened
// by Alt and its letter, the menu shows them so from the start.
TEST(MenuBar, MnemonicsAreUnderlinedWhenTheMenusAreWorkedByKeys) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = PopupLooks::Proc;
  wc.lpszClassName = "PopupLooks";
  RegisterClassA(&wc);
  HMENU menu = LoadMenuA(Sample(), MAKEINTRESOURCEA(IDR_MAIN));
  HWND hwnd = CreateWindowExA(0, "PopupLooks", "Looks", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 400, 300, nullptr,
                              menu, nullptr, nullptr);
  drv::WaitIdle();
  SetFocus(hwnd);
  RECT view{};
  ASSERT_TRUE(GetMenuItemRect(hwnd, menu, 1, &view));
  PopupLooks::looks.clear();
  // 'Q' is pressed at the second look; no item uses it as a mnemonic, so it only changes how the
  // mnemonics are shown.
  PopupLooks::keys = {'Q'};
  drv::Click((view.left + view.right) / 2, (view.top + view.bottom) / 2);
  drv::WaitIdle();
  ASSERT_GE(PopupLooks::looks.size(), 2u);
  // Look 0 is taken just after the mouse opened the popup, and look 1 after 'Q'.
  const PopupLooks::Look byMouse = PopupLooks::looks[0], workedByKeys = PopupLooks::looks[1];
  bool onlyUnderlines = false;
  const std::vector<int> rows = PopupLooks::DifferingRows(byMouse, workedByKeys, &onlyUnderlines);
  EXPECT_EQ(rows.size(), 2u) << "one underline under each of the two items";
  EXPECT_TRUE(onlyUnderlines);

  PopupLooks::looks.clear();
  PopupLooks::keys = {};
  // Alt+V opens the view popup by keyboard, with its first item selected.
  drv::PressKey('V', drv::kAlt);
  drv::WaitIdle();
  ASSERT_GE(PopupLooks::looks.size(), 1u);
  const PopupLooks::Look byAlt = PopupLooks::looks[0];
  // Its first item is selected; the second looks as in the menu worked by keys.
  const int width = byAlt.popup.right - byAlt.popup.left;
  ASSERT_EQ(byAlt.pixels.size(), workedByKeys.pixels.size());
  // Skips the first item's rows: the 3 rows above it and its 18 rows, so the comparison starts on
  // the second item's first row.
  const size_t second = static_cast<size_t>(3 + 18) * static_cast<size_t>(width);
  EXPECT_TRUE(std::equal(byAlt.pixels.begin() + static_cast<std::ptrdiff_t>(second), byAlt.pixels.end(),
                         workedByKeys.pixels.begin() + static_cast<std::ptrdiff_t>(second)));
  EXPECT_FALSE(std::equal(byAlt.pixels.begin() + static_cast<std::ptrdiff_t>(second), byAlt.pixels.end(),
                          byMouse.pixels.begin() + static_cast<std::ptrdiff_t>(second)));
  // Destroying the window also destroys the bar menu attached to it.
  DestroyWindow(hwnd);
}

}  // namespace

namespace {

// Owner-drawn items are measured and drawn by the owner; letters no item has are asked
// about; the message filter hook sees the loop's messages.
struct OwnerDraw {
  static inline std::vector<UINT> measured, drawn;
  static inline std::vector<UINT> drawnSelected;
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      measured.push_back(mis->itemID);
      // Every owner-drawn item is measured as 80 by 24 pixels.
      mis->itemWidth = 80;
      mis->itemHeight = 24;
      return TRUE;
    }
    if (m == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      if (dis->CtlType == ODT_MENU) {
        drawn.push_back(dis->itemID);
        if (dis->itemState & ODS_SELECTED) drawnSelected.push_back(dis->itemID);
        // Fills the item black so the drawing is visible. Only the item IDs and selection state
        // are checked.
        FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      }
      return TRUE;
    }
    if (m == WM_MENUCHAR) {
      // '9' chooses the second item.
      if (LOWORD(w) == '9') return MAKELRESULT(1, MNC_EXECUTE);
      return 0;
    }
    // Falls through to MenuWindow::Proc, so the log and default handling still run.
    return MenuWindow::Proc(h, m, w, l);
  }
};

// Never cleared; it collects every message the filter sees across the tests that install it.
std::vector<UINT> g_filtered;
LRESULT CALLBACK Filter(int code, WPARAM w, LPARAM l) {
  if (code == MSGF_MENU) g_filtered.push_back(reinterpret_cast<MSG*>(l)->message);
  return CallNextHookEx(nullptr, code, w, l);
}

TEST(PopupMenus, OwnerDrawnItemsMenuCharAndTheMessageFilter) {
  MenuWindow w;
  // Subclasses the window. The shared log is still filled, because OwnerDraw::Proc chains to
  // MenuWindow::Proc.
  SetWindowLongPtrA(w.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerDraw::Proc));
  SetFocus(w.hwnd);
  HMENU m = CreatePopupMenu();
  // For MF_OWNERDRAW items the last argument is the item's application data, not a string.
  AppendMenuA(m, MF_OWNERDRAW, 501, reinterpret_cast<LPCSTR>(0x1234));
  AppendMenuA(m, MF_OWNERDRAW, 502, reinterpret_cast<LPCSTR>(0x5678));
  HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, Filter, nullptr, GetCurrentThreadId());
  drv::PressKey(VK_DOWN);
  // Owner-drawn items have no text to match, so '9' becomes a WM_MENUCHAR question to the owner.
  drv::TypeText("9");
  UINT cmd = TrackPopupMenuEx(m, TPM_RETURNCMD, 10, 10, w.hwnd, nullptr);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(cmd, 502u);
  EXPECT_EQ(OwnerDraw::measured, (std::vector<UINT>{501, 502}));
  EXPECT_FALSE(OwnerDraw::drawn.empty());
  // Down selected the first item, the letter the second.
  EXPECT_EQ(OwnerDraw::drawnSelected, (std::vector<UINT>{501, 502}));
  EXPECT_NE(std::find(g_filtered.begin(), g_filtered.end(), static_cast<UINT>(WM_KEYDOWN)), g_filtered.end());
  DestroyMenu(m);
}

TEST(PopupMenus, NoNotifyKeepsTheOwnerOutOfIt) {
  MenuWindow w;
  SetFocus(w.hwnd);
  drv::PressKey(VK_DOWN);
  drv::PressKey(VK_RETURN);
  EXPECT_TRUE(TrackPopupMenu(GetSubMenu(w.menu, 1), TPM_NONOTIFY, 10, 10, 0, w.hwnd, nullptr));
  drv::WaitIdle();
  // The streamed entry is printed only when the log is not empty, which is when the check fails.
  EXPECT_TRUE(MenuWindow::log.empty()) << MenuWindow::log.front();
  // Without an owner window, the popup cannot be tracked and the call fails.
  EXPECT_EQ(TrackPopupMenu(GetSubMenu(w.menu, 1), TPM_NONOTIFY, 10, 10, 0, nullptr, nullptr), FALSE);
}

TEST(PopupMenus, APopupShowsOnTheScreenWithItsSelection) {
  MenuWindow w;
  SetFocus(w.hwnd);
  HMENU popup = GetSubMenu(w.menu, 1);
  COLORREF highlight = 0, face = 0;
  // The owner acts when the loop idles: first it presses Down, then it looks at the
  // screen and presses Escape.
  struct Peek {
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM wp, LPARAM l) {
      if (m == WM_ENTERIDLE && wp == MSGF_MENU && l) {
        // A window property marks the first idle. Down is pressed once, and the next idle does the
        // reading.
        if (!GetPropA(h, "pressed")) {
          SetPropA(h, "pressed", reinterpret_cast<HANDLE>(1));
          drv::PressKey(VK_DOWN);
        } else {
          RECT r;
          GetWindowRect(reinterpret_cast<HWND>(l), &r);
          HDC dc = GetDC(nullptr);
          *reinterpret_cast<COLORREF*>(GetPropA(h, "hl")) = GetPixel(dc, r.right - 8, r.top + 3 + 9);
          *reinterpret_cast<COLORREF*>(GetPropA(h, "face")) = GetPixel(dc, r.right - 8, r.top + 3 + 18 + 9);
          ReleaseDC(nullptr, dc);
          drv::PressKey(VK_ESCAPE);
        }
      }
      return MenuWindow::Proc(h, m, wp, l);
    }
  };
  // The procedure reaches these locals only through window properties, because it is a plain
  // static function with no captures.
  SetPropA(w.hwnd, "hl", reinterpret_cast<HANDLE>(&highlight));
  SetPropA(w.hwnd, "face", reinterpret_cast<HANDLE>(&face));
  SetWindowLongPtrA(w.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Peek::Proc));
  // Escape cancels, so no command is returned.
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 500, 400, 0, w.hwnd, nullptr), 0);
  EXPECT_EQ(highlight, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(face, GetSysColor(COLOR_MENU));
  EXPECT_FALSE(FindWindowA("#32768", nullptr));
}

TEST(MenuBar, AltSpaceOpensTheSystemMenu) {
  MenuWindow w;
  SetFocus(w.hwnd);
  drv::PressKey(VK_SPACE, drv::kAlt);
  // Up from the first item wraps to the last one, Close.
  drv::PressKey(VK_UP);  // wraps to the last item: close
  drv::PressKey(VK_RETURN);
  drv::WaitIdle();
  auto sys = MenuWindow::Only("SYSCOMMAND");
  ASSERT_GE(sys.size(), 2u);
  // SC_CLOSE reaches DefWindowProc through MenuWindow::Proc, which destroys the window.
  EXPECT_EQ(sys.back(), "SYSCOMMAND " + std::to_string(SC_CLOSE));
  EXPECT_FALSE(IsWindow(w.hwnd));
}

TEST(MenuBar, AltAloneSelectsTheBarAndEscapeLeaves) {
  MenuWindow w;
  SetFocus(w.hwnd);
  drv::PressKey(VK_MENU);
  drv::PressKey(VK_ESCAPE);
  drv::WaitIdle();
  // Alt alone selects the first bar item without opening a popup, and Escape closes the menu.
  EXPECT_EQ(MenuWindow::log, (std::vector<std::string>{"SYSCOMMAND 61696", "ENTERMENULOOP", "INITMENU",
                                                        "MENUSELECT 0", "MENUSELECT close", "EXITMENULOOP"}));
}

}  // namespace

namespace {

TEST(Resources, TheProgramsOwnStringsNeedNoModuleHandle) {
  // The program module answers for a null instance, and the framework's strings go
  // through it.
  plat::SetProgramName("Sample.exe");
  char buf[64];
  EXPECT_GT(LoadStringA(nullptr, IDS_TITLE, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "顕微鏡カメラ");
  CString s;
  // The framework's string class loads through the program module, and an unknown id makes it
  // return false.
  ASSERT_TRUE(s.LoadString(IDS_LONG));
  EXPECT_STREQ(static_cast<LPCSTR>(s), "露光時間の設定");
  EXPECT_FALSE(s.LoadString(4242));
  HMENU m = LoadMenuA(nullptr, MAKEINTRESOURCEA(IDR_MAIN));
  EXPECT_EQ(GetMenuItemCount(m), 2);
  DestroyMenu(m);
}

TEST(Menus, ItemInfoReadsAndChangesItems) {
  HMENU m = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuA(m, MF_STRING, 7, "七");
  AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "下");
  // Brace initialization sets cbSize, the first member, and zeroes the rest.
  MENUITEMINFOA mii{sizeof mii};
  char text[16];
  mii.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU | MIIM_DATA;
  mii.dwTypeData = text;
  // cch gives the buffer size going in, and the call writes the text length back, so it is reset
  // before the second read.
  mii.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(m, 1, TRUE, &mii));
  EXPECT_EQ(mii.hSubMenu, sub);
  EXPECT_STREQ(text, "下");
  MENUITEMINFOA set{sizeof set};
  set.fMask = MIIM_STATE | MIIM_DATA | MIIM_STRING;
  set.fState = MFS_CHECKED | MFS_GRAYED;
  set.dwItemData = 99;
  set.dwTypeData = const_cast<LPSTR>("なな");
  // FALSE means the item is found by its command (7), not by position.
  ASSERT_TRUE(SetMenuItemInfoA(m, 7, FALSE, &set));
  mii.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(m, 7, FALSE, &mii));
  EXPECT_EQ(mii.wID, 7u);
  EXPECT_EQ(mii.fState, static_cast<UINT>(MFS_CHECKED | MFS_GRAYED));
  EXPECT_EQ(mii.dwItemData, 99u);
  EXPECT_STREQ(text, "なな");
  EXPECT_FALSE(GetMenuItemInfoA(m, 8, FALSE, &mii));
  set.fMask = MIIM_ID | MIIM_STRING;
  set.wID = 6;
  set.dwTypeData = const_cast<LPSTR>("六");
  // TRUE means position 0, so the new item goes before every existing one.
  ASSERT_TRUE(InsertMenuItemA(m, 0, TRUE, &set));
  EXPECT_EQ(GetMenuItemID(m, 0), 6u);
  EXPECT_EQ(GetMenuItemCount(m), 3);
  DestroyMenu(m);
}

TEST(Menus, AWindowTakesItsMenusWithIt) {
  HMENU bar, sys;
  {
    MenuWindow w;
    bar = w.menu;
    sys = GetSystemMenu(w.hwnd, FALSE);
    EXPECT_TRUE(IsMenu(sys));
    // With FALSE, GetSystemMenu returns the window's own copy, and the same handle each time.
    EXPECT_EQ(GetSystemMenu(w.hwnd, FALSE), sys);
    EXPECT_EQ(GetMenuItemID(sys, GetMenuItemCount(sys) - 1), static_cast<UINT>(SC_CLOSE));
  }
  // Destroying the window also destroys its bar menu and its system menu.
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(sys));
}

TEST(Menus, SettingTheMenuBarResizesTheClientArea) {
  MenuWindow w;
  RECT before, after;
  GetClientRect(w.hwnd, &before);
  HMENU old = GetMenu(w.hwnd);
  ASSERT_TRUE(SetMenu(w.hwnd, nullptr));
  GetClientRect(w.hwnd, &after);
  // Removing a one-row bar grows the client area by one menu-row height.
  EXPECT_EQ(after.bottom - before.bottom, GetSystemMetrics(SM_CYMENU));
  EXPECT_FALSE(GetMenu(w.hwnd));
  // A handle that is not a menu is refused, and the window keeps no bar.
  EXPECT_FALSE(SetMenu(w.hwnd, reinterpret_cast<HMENU>(0x1234)));
  // SetMenu detaches the old bar without destroying it, so the caller must free it.
  DestroyMenu(old);
}

}  // namespace

namespace {

TEST(MenuBar, TheSystemMenuOffersWhatTheWindowCanDoNow) {
  MenuWindow w;
  SetFocus(w.hwnd);
  struct Case {
    int show;
    std::vector<UINT> grayed, enabled;
  } cases[] = {
      {SW_SHOWNORMAL, {SC_RESTORE}, {SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}},
      {SW_SHOWMAXIMIZED, {SC_MOVE, SC_SIZE, SC_MAXIMIZE}, {SC_RESTORE, SC_MINIMIZE, SC_CLOSE}},
  };
  for (auto& c : cases) {
    ShowWindow(w.hwnd, c.show);
    drv::WaitIdle();
    // Queued first, so the system menu opened by the next line closes as soon as its loop reads
    // input.
    drv::PressKey(VK_ESCAPE);
    // Opening the system menu updates its items for the window's current state; the checks read
    // them afterwards.
    SendMessageA(w.hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    HMENU sys = GetSystemMenu(w.hwnd, FALSE);
    for (UINT id : c.grayed) EXPECT_TRUE(GetMenuState(sys, id, MF_BYCOMMAND) & MF_GRAYED) << c.show << " " << id;
    for (UINT id : c.enabled) EXPECT_FALSE(GetMenuState(sys, id, MF_BYCOMMAND) & MF_GRAYED) << c.show << " " << id;
  }
}

// Alt+Space opens the system menu in the user's language, as the system's other texts are.
TEST(MenuBar, TheSystemMenuSpeaksTheLocalesLanguage) {
  struct Case {
    const char* lcid;
    std::vector<std::string> items;
  } cases[] = {
      {"0x0411", {"元のサイズに戻す(&R)", "移動(&M)", "サイズ変更(&S)", "最小化(&N)", "最大化(&X)", "", "閉じる(&C)\tAlt+F4"}},
      {"0x0409", {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "", "&Close\tAlt+F4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcid);
    // Set before the window is created, so its system menu is built in that language.
    plat::config::Set("LCID", c.lcid);
    MenuWindow w;
    SetFocus(w.hwnd);
    drv::PressKey(VK_SPACE, drv::kAlt);
    drv::PressKey(VK_ESCAPE);
    drv::WaitIdle();
    EXPECT_NE(std::find(MenuWindow::log.begin(), MenuWindow::log.end(), "SYSCOMMAND " + std::to_string(SC_KEYMENU)),
              MenuWindow::log.end())
        << "the system menu opened";
    HMENU sys = GetSystemMenu(w.hwnd, FALSE);
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(sys); ++i) {
      char text[64] = {};
      GetMenuStringA(sys, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      items.push_back(text);
    }
    EXPECT_EQ(items, c.items);
  }
  // Reached in every case, because the checks above never abort the test; the setting is restored
  // for later tests.
  plat::config::Set("LCID", std::nullopt);
}

}  // namespace

namespace {

TEST(Resources, DamagedMenuTemplatesGiveNoMenu) {
  // Header (version 0, offset 0), then MF_END | MF_STRING item 5 "A".
  const std::vector<WORD> good{0, 0, MF_END, 5, 'A', 0};
  struct Case {
    std::vector<WORD> words;
    bool ok;
  } cases[] = {
      {good, true},
      {{0, 0, MF_END, 5, 'A'}, false},                        // the text never ends
      {{0, 0, 0, 5, 'A', 0}, false},                          // no end mark
      {{0, 40, MF_END, 5, 'A', 0}, false},                    // header offset past the end
      {{0, 0, MF_POPUP | MF_END, 'P', 0, 0, 7, 'B', 0}, false},  // the popup's items never end
      {{1, 0, MF_END, 5, 'A', 0}, false},                     // not the classic form
  };
  for (auto& c : cases) {
    // The size is in bytes, so the word count is doubled.
    HMENU m = plat::user::LoadMenuTemplate(c.words.data(), c.words.size() * sizeof(WORD));
    EXPECT_EQ(m != nullptr, c.ok) << c.words.size();
    if (m) {
      EXPECT_EQ(GetMenuItemID(m, 0), 5u);
      DestroyMenu(m);
    }
  }
}

}  // namespace
