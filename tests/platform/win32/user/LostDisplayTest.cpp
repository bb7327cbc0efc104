// The X display lost while a loop waits for the user: nobody can answer any more, so a message
// box ends with the answer that changes nothing (Cancel, else No, else its first button), a
// dialog with its own cancel (IDCANCEL where that cancel does not end it), a menu closes with
// nothing chosen and a drag is given up; a box that opens afterwards ends at once. The display
// goes as the back end reports it, from a thread of its own, while the loop runs (a timer of
// the window under it ticks there). Each case runs in a process of its own: the loss is for
// good, and a loop that waited for ever would be ended by the alarm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "display/DisplayLoss.h"
#include "user/Driver.h"
#include "user/EndSignals.h"
#include "user/Input.h"
#include "user/Responder.h"
#include "windows.h"

namespace {

namespace drv = plat::user::driver;
namespace responder = plat::user::responder;

// The window under the loops: its first timer tick reports the display lost, and the close
// that follows leaves it standing (what stays to be judged).
LRESULT CALLBACK UnderTheLoop(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_TIMER) {
    KillTimer(h, w);
    std::thread([] { plat::display::DisplayLoss::Report(":9"); }).detach();
    return 0;
  }
  if (m == WM_CLOSE) return 0;
  return DefWindowProcA(h, m, w, l);
}

// The window, shown, with the program's close taking the loss; the display goes once the
// next loop runs.
HWND LosesTheDisplayInTheNextLoop() {
  plat::user::CloseOnEndSignals();
  WNDCLASSA wc{};
  wc.lpfnWndProc = UnderTheLoop;
  wc.lpszClassName = "UnderTheLoop";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, "UnderTheLoop", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr,
                           nullptr, nullptr, nullptr);
  drv::WaitIdle();
  SetTimer(w, 1, 20, nullptr);
  return w;
}

// `body` in a process of its own, which ends with status 0 when it holds.
void ExpectInAProcessOfItsOwn(const std::function<bool()>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(60);
        std::exit(body() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(LostDisplay, AMessageBoxEndsWithTheAnswerThatChangesNothing) {
  const struct {
    const char* name;
    UINT type;
    int answer;
  } cases[] = {
      {"Yes/No", MB_YESNO, IDNO},          {"Yes/No/Cancel", MB_YESNOCANCEL, IDCANCEL},
      {"OK/Cancel", MB_OKCANCEL, IDCANCEL}, {"OK", MB_OK, IDOK},
      {"Retry/Cancel", MB_RETRYCANCEL, IDCANCEL}, {"Abort/Retry/Ignore", MB_ABORTRETRYIGNORE, IDABORT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectInAProcessOfItsOwn([&] {
      HWND owner = LosesTheDisplayInTheNextLoop();
      responder::ShowNextBox();
      const int up = MessageBoxA(owner, "色素を削除します。\nよろしいですか？", "Question", c.type | MB_ICONQUESTION);
      responder::ShowNextBox();
      const int after = MessageBoxA(owner, "Opened after the display went.", "Question", c.type);
      return up == c.answer && after == c.answer;
    });
  }
}

// A dialog with OK and Cancel built in memory; its procedure notes the cancel it gets and,
// when `refuse` is set, does not end on it (as a dialog busy with its work may not).
bool g_refuse = false, g_cancelled = false;
INT_PTR CALLBACK CancelNoter(HWND dialog, UINT m, WPARAM w, LPARAM) {
  if (m == WM_INITDIALOG) return TRUE;
  if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) {
    g_cancelled = true;
    if (!g_refuse) EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  if (m == WM_COMMAND && LOWORD(w) == IDOK) {
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

const WORD* OkCancelTemplate() {
  alignas(4) static const WORD words[] = {
      // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, two items, 120 x 50, no menu, class or caption.
      0x0080, 0x80C8, 0, 0, 2, 0, 0, 120, 50, 0, 0, 0,
      // OK: BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_CHILD, a button, then a pad word.
      0x0001, 0x5001, 0, 0, 10, 30, 40, 14, IDOK, 0xFFFF, 0x0080, 'O', 'K', 0, 0, 0,
      // Cancel.
      0x0000, 0x5001, 0, 0, 60, 30, 40, 14, IDCANCEL, 0xFFFF, 0x0080, 'C', 0, 0};
  return words;
}

TEST(LostDisplay, ADialogEndsWithItsCancel) {
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "its cancel refused" : "its cancel ends it");
    ExpectInAProcessOfItsOwn([&] {
      g_refuse = refuse;
      HWND owner = LosesTheDisplayInTheNextLoop();
      const INT_PTR r = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(OkCancelTemplate()), owner,
                                                CancelNoter, 0);
      return r == IDCANCEL && g_cancelled && IsWindowEnabled(owner);
    });
  }
}

TEST(LostDisplay, AMenuClosesWithNothingChosen) {
  ExpectInAProcessOfItsOwn([] {
    HWND owner = LosesTheDisplayInTheNextLoop();
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 100, "削除(&D)");
    const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, owner, nullptr);
    MSG posted;
    return chosen == 0 && !PeekMessageA(&posted, owner, WM_COMMAND, WM_COMMAND, PM_NOREMOVE);
  });
}

// The window's caption held down by the mouse, the window moved by it: the move is given up,
// the window back where it was, and the mouse no longer held.
TEST(LostDisplay, ADragIsGivenUp) {
  ExpectInAProcessOfItsOwn([] {
    HWND owner = LosesTheDisplayInTheNextLoop();
    RECT before{};
    GetWindowRect(owner, &before);
    plat::user::input::MouseMove(before.left + 100, before.top + 10);
    plat::user::input::MouseButton(0, true);
    plat::user::input::MouseMove(before.left + 160, before.top + 70);
    drv::WaitIdle();
    RECT after{};
    GetWindowRect(owner, &after);
    return EqualRect(&before, &after) && GetCapture() == nullptr;
  });
}

}  // namespace
