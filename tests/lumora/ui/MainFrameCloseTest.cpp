// The main frame's close against the user's input met at the same moment: the close's own
// pump handles what was posted (the workers' results, paints, timers) but no input and no
// command of the frame; a close met inside a modal loop that leaves the frame enabled (a
// menu's, a box over the Scale window) ends that loop and comes after it, with the handler
// that ran the loop going on over whole windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <afxext.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AnnotationFrame.h"
#include "FrameRig.h"
#include "annotation/dialogs/VexScaleDialog.h"
#include "ui/VexThumbnailView.h"

namespace {

namespace responder = plat::user::responder;

// ---- the close's pump

// What reached a window beside the frame (a window of another part of the program).
std::vector<UINT> g_reached;

LRESULT CALLBACK NotesWhatReachesIt(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_LBUTTONDOWN || m == WM_RBUTTONUP || m == WM_NCLBUTTONDOWN || m == WM_KEYDOWN || m == WM_CHAR ||
      m == WM_MOUSEWHEEL || m == WM_APP + 5 || m == WM_COMMAND)
    g_reached.push_back(m);
  return DefWindowProcA(h, m, w, l);
}

struct QueuedAtClose {
  const char* what;
  UINT message;
  WPARAM wParam;
  bool toFrame;  // else to the window beside it
  bool handled;
};

class MainFrameClose : public FrameRig {};

// Queued ahead of the close, each in its turn: the input and the frame's commands are not
// taken (a command that opened a dialog would fail the test as unexpected, and File > Print
// Preview would stand over objects about to go); the rest is handled before the objects go.
TEST_F(MainFrameClose, ItsPumpHandlesWhatWasPostedButNoInputAndNoCommand) {
  const std::vector<QueuedAtClose> table{
      {"a click", WM_LBUTTONDOWN, MK_LBUTTON, false, false},
      {"a right click let go", WM_RBUTTONUP, 0, false, false},
      {"a click on a menu bar", WM_NCLBUTTONDOWN, HTMENU, false, false},
      {"a key", WM_KEYDOWN, 'A', false, false},
      {"a character", WM_CHAR, 'a', false, false},
      {"the wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), false, false},
      {"a worker's result", WM_APP + 5, 0, false, true},
      {"another window's own command (a dialog's cancel)", WM_COMMAND, IDCANCEL, false, true},
      {"Help > About", WM_COMMAND, ID_APP_ABOUT, true, false},
      {"File > Print Preview", WM_COMMAND, ID_FILE_PRINT_PREVIEW, true, false},
  };
  ASSERT_TRUE(Start());
  ASSERT_TRUE(PumpUntil([&] { return frame->IsLiveRunning() == 1; }));
  WNDCLASSA wc{};
  wc.lpfnWndProc = NotesWhatReachesIt;
  wc.lpszClassName = "NotesWhatReachesIt";
  RegisterClassA(&wc);
  const HWND beside = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                                      nullptr, nullptr);
  ASSERT_NE(beside, nullptr);
  g_reached.clear();
  const HWND main = frame->m_hWnd;
  std::vector<UINT> expected;
  for (const QueuedAtClose& w : table) {
    ASSERT_TRUE(PostMessageA(w.toFrame ? main : beside, w.message, w.wParam, 0)) << w.what;
    if (w.handled) expected.push_back(w.message);
  }
  frame->SendMessage(WM_CLOSE);
  EXPECT_FALSE(IsWindow(main)) << "the close ended the program's window";
  EXPECT_EQ(g_reached, expected);
  DestroyWindow(beside);
}

// ---- a close inside a modal loop that leaves the frame enabled

// Runs `check` in a process of its own that takes the end signals as the program does (a close
// that meets a modal loop is asked again once the loops have ended).
void InItsOwnProcess(const std::function<bool()>& check) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(120);
        plat::afx::CloseMainWindowOnEndSignals();
        std::_Exit(check() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Pumps until the window has gone (the close came), at most 60 s.
bool GoesAway(HWND window) {
  for (int i = 0; i < 60000 && IsWindow(window); ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(1);
  }
  return !IsWindow(window);
}

class MainFrameCloseInALoop : public AnnotationFrameTest {
 public:
  // The strip's own menu open, the close waiting ahead of its first message.
  bool CloseInTheStripsMenu() {
    const HWND main = frame->m_hWnd;
    CVexThumbnailView* strip = frame->ThumbnailView();
    if (!strip || !IsWindowEnabled(main)) return Say("no strip, or the frame not enabled");
    const HWND stripWindow = strip->m_hWnd;
    CRect r;
    strip->GetWindowRect(&r);
    PostMessageA(main, WM_CLOSE, 0, 0);
    // Returns once the close has ended the menu.
    SendMessageA(stripWindow, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(stripWindow), MAKELPARAM(r.left + 20, r.top + 20));
    if (!IsWindow(main) || !IsWindow(stripWindow)) return Say("the frame went under the strip's menu");
    return GoesAway(main) || Say("the close did not come after the menu");
  }

  // The Scale window's box (Measuring Pixels with no picture shown) over it, the close met in
  // the box's loop: the box is ended, the Scale window's handler goes on, then the close comes.
  bool CloseInTheScaleWindowsBox() {
    const HWND main = frame->m_hWnd;
    doc->m_scales[0].source = 1;
    frame->SendMessage(WM_COMMAND, 32845);  // Image > Scale
    CVexScaleDialog* scale = frame->GetScaleDialog();
    if (!scale) return Say("no Scale window");
    const HWND scaleWindow = scale->m_hWnd;
    bool boxShown = false, frameEnabled = false;
    responder::ShowNextBox();
    responder::Push([&](const responder::Shown& shown) {
      boxShown = shown.caption == "Lumora Caution";
      frameEnabled = IsWindowEnabled(main) != FALSE;
      PostMessageA(main, WM_CLOSE, 0, 0);
      return 0;  // the close ends the box
    });
    SendMessageA(GetDlgItem(scaleWindow, 1194), BM_CLICK, 0, 0);  // Measuring Pixels
    if (!boxShown || !frameEnabled) return Say("no box over the Scale window, or the frame disabled under it");
    if (!IsWindow(main) || !IsWindow(scaleWindow)) return Say("the frame went under the Scale window's box");
    return GoesAway(main) || Say("the close did not come after the box");
  }

 private:
  static bool Say(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    return false;
  }
};

TEST_F(MainFrameCloseInALoop, TheStripsMenuEndsAndThenTheCloseComes) {
  InItsOwnProcess([this] { return CloseInTheStripsMenu(); });
}

TEST_F(MainFrameCloseInALoop, TheBoxOverTheScaleWindowEndsAndThenTheCloseComes) {
  InItsOwnProcess([this] { return CloseInTheScaleWindowsBox(); });
}

}  // namespace
