// A message box over a window, as the user meets it: the box is the active window and has
// the keys, its owner takes no input until it closes, and the owner is active again after.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UserTestSupport.h"
#include "display/InputEvent.h"
#include "user/Composition.h"
#include "user/Driver.h"
#include "user/Responder.h"

using usertest::Recorder;
namespace driver = plat::user::driver;
namespace responder = plat::user::responder;

namespace {

using Log = std::vector<std::string>;

struct Seen {
  bool ownerEnabled = true;
  HWND active = nullptr;
  HWND focusRoot = nullptr;
  HWND box = nullptr;
};

class ModalBox : public testing::Test {
 protected:
  void SetUp() override { responder::Reset(); }
  void TearDown() override { responder::Reset(); }

  // Shows the next box as a window; while it runs, notes what the user would see, does
  // `act`, types a key and answers the box with a click on its OK button (keys that went
  // astray cannot leave the box waiting).
  void WhileTheBoxShows(HWND owner, Seen& seen, std::function<void(HWND box)> act) {
    responder::ShowNextBox();
    responder::Push([&seen, owner, act](const responder::Shown& shown) {
      seen.box = shown.hwnd;
      seen.ownerEnabled = IsWindowEnabled(owner) != FALSE;
      seen.active = GetActiveWindow();
      seen.focusRoot = GetFocus() ? GetAncestor(GetFocus(), GA_ROOT) : nullptr;
      act(shown.hwnd);
      driver::PressKey('X');
      RECT ok;
      GetWindowRect(GetDlgItem(shown.hwnd, IDOK), &ok);
      driver::Click((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
      return 0;
    });
  }
};

TEST_F(ModalBox, IsActiveTakesTheKeysAndDisablesItsOwnerUntilItCloses) {
  Recorder rec;
  HWND owner = rec.Create("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
  HWND field = rec.Create("field", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, owner, 7);
  SetFocus(field);
  ASSERT_EQ(GetActiveWindow(), owner);
  Seen seen;
  // A click on the owner changes nothing.
  WhileTheBoxShows(owner, seen, [](HWND) { driver::Click(70, 330); });
  rec.Clear();
  EXPECT_EQ(MessageBoxA(field, "text", "caption", MB_OKCANCEL), IDOK);
  EXPECT_FALSE(seen.ownerEnabled);
  EXPECT_EQ(seen.active, seen.box);
  EXPECT_EQ(seen.focusRoot, seen.box);
  EXPECT_EQ(rec.Log({WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN, WM_MOUSEACTIVATE}), Log{}) << "nothing reached the owner";
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  DestroyWindow(owner);
}

// Work that runs while the box is up (a timer, a posted message) and puts the focus back
// into the owner cannot take the activation or the keys from the box.
TEST_F(ModalBox, StaysActiveWhenTheOwnerAsksForTheFocus) {
  Recorder rec;
  HWND owner = rec.Create("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
  HWND field = rec.Create("field", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, owner, 7);
  HWND other = rec.Create("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 50, 200, 200);
  rec.handlers[WM_APP] = [&](HWND h, WPARAM, LPARAM) -> LRESULT {
    if (h == owner) SetFocus(field);
    return 0;
  };
  SetFocus(field);
  Seen seen;
  HWND activeAfterFocus = nullptr, focusAfter = nullptr, activeAfterClick = nullptr;
  WhileTheBoxShows(owner, seen, [&](HWND) {
    PostMessageA(owner, WM_APP, 0, 0);
    driver::WaitIdle();
    activeAfterFocus = GetActiveWindow();
    focusAfter = GetFocus();
    // Another window taken up, then the disabled owner clicked: its box comes back.
    SetActiveWindow(other);
    driver::Click(70, 330);
    driver::WaitIdle();
    activeAfterClick = GetActiveWindow();
  });
  rec.Clear();
  EXPECT_EQ(MessageBoxA(owner, "text", "caption", MB_OKCANCEL), IDOK);
  EXPECT_EQ(activeAfterFocus, seen.box);
  EXPECT_NE(focusAfter, field);
  EXPECT_EQ(activeAfterClick, seen.box);
  EXPECT_EQ(rec.Log({WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN}), Log{}) << "nothing reached the owner";
  EXPECT_EQ(GetActiveWindow(), owner);
  DestroyWindow(other);
  DestroyWindow(owner);
}

// A box owned by a modeless window (a tool window of the main window, which stays enabled):
// a press on the main window or on the disabled tool window brings the box back with the
// keys, and goes no further; Enter then answers the box.
TEST_F(ModalBox, AClickOnTheOwnersOwnerBringsTheBoxBackAndEnterAnswersIt) {
  Recorder rec;
  HWND main = rec.Create("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400);
  rec.Create("mainField", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, main, 7);
  HWND tool = rec.Create("tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, 600, 0, 250, 200, main);
  HWND toolField = rec.Create("toolField", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, tool, 8);
  SetFocus(toolField);
  struct Click {
    const char* what;
    POINT at;
  };
  const Click clicks[] = {{"the main window's client area", {250, 250}},
                          {"the main window's caption", {250, 10}},
                          {"the disabled tool window", {725, 120}}};
  std::vector<std::string> missed;
  HWND box = nullptr;
  responder::ShowNextBox();
  responder::Push([&](const responder::Shown& shown) {
    box = shown.hwnd;
    for (const Click& c : clicks) {
      driver::Click(c.at.x, c.at.y);
      driver::WaitIdle();
      HWND focus = GetFocus();
      if (GetActiveWindow() != box || !focus || GetAncestor(focus, GA_ROOT) != box) missed.push_back(c.what);
    }
    driver::PressKey(VK_RETURN);
    return 0;
  });
  rec.Clear();
  EXPECT_EQ(MessageBoxA(toolField, "text", "caption", MB_OKCANCEL), IDOK);
  EXPECT_EQ(missed, std::vector<std::string>{}) << "clicks after which the box was not active with the keys";
  EXPECT_EQ(rec.Log({WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, WM_KEYDOWN}), Log{}) << "nothing reached the windows under it";
  EXPECT_TRUE(IsWindowEnabled(tool));
  EXPECT_EQ(GetActiveWindow(), tool);
  DestroyWindow(main);
}

// The desktop's close of the program's window reaches every visible window: a box takes it
// as its close box (Cancel), and the windows under it hear it as well; a hidden one does not.
TEST_F(ModalBox, TheDesktopsCloseIsTheBoxsCancelAndReachesItsOwners) {
  Recorder rec;
  HWND main = rec.Create("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
  HWND tool = rec.Create("tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 200, 150, main);
  HWND hidden = rec.Create("hidden", WS_POPUP, 0, 0, 50, 50);
  rec.handlers[WM_CLOSE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
  responder::ShowNextBox();
  responder::Push([](const responder::Shown&) {
    plat::display::InputEvent quit;
    quit.kind = plat::display::InputEvent::Kind::Quit;
    plat::user::DeliverScreenInput(quit);
    return 0;
  });
  EXPECT_EQ(MessageBoxA(tool, "text", "caption", MB_OKCANCEL), IDCANCEL);
  usertest::Pump();
  Log heard = rec.Log({WM_CLOSE});
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (Log{"main:CLOSE", "tool:CLOSE"}));
  DestroyWindow(hidden);
  DestroyWindow(main);
}

}  // namespace
