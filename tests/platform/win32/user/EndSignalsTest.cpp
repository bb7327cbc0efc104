// SIGTERM, SIGHUP and SIGINT close the windows as the desktop's close does, a box that close
// shows on its way out too, and a signal the process inherited as ignored stays ignored. Each
// case runs in a process of its own, which a signal handler of the test program's own would
// otherwise outlive.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/InputEvent.h"
#include "user/Composition.h"
#include "user/Driver.h"
#include "user/EndSignals.h"
#include "user/Responder.h"
#include "windows.h"

namespace {

int g_closes = 0;
HWND g_main = nullptr;  // when set, only its end ends the loop
LRESULT CALLBACK CloseCounter(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CLOSE) {
    ++g_closes;
    DestroyWindow(h);
    return 0;
  }
  if (m == WM_DESTROY && (!g_main || h == g_main)) PostQuitMessage(7);
  return DefWindowProcA(h, m, w, l);
}

HWND ShowWindowToClose() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = CloseCounter;
  wc.lpszClassName = "EndSignalSink";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, "EndSignalSink", "", WS_POPUP | WS_VISIBLE, 50, 50, 120, 80, nullptr, nullptr, nullptr,
                           nullptr);
  plat::user::driver::WaitIdle();  // drawn: the screen is in use
  return w;
}

// The message loop until the window's close ends it: the code of its quit message.
int RunUntilQuit() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return static_cast<int>(msg.wParam);
}

bool Handled(int signal) {
  struct sigaction now{};
  return sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
}

class EndSignals : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The window shown, the signal raised: its close ends the loop, once.
TEST_P(EndSignals, CloseTheShownWindows) {
  EXPECT_EXIT(
      {
        plat::user::CloseOnEndSignals();
        ShowWindowToClose();
        raise(GetParam());
        const int code = RunUntilQuit();
        std::exit(code == 7 && g_closes == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Raised before any window showed, the close waits for the first one.
TEST_P(EndSignals, BeforeAnyWindowTheCloseWaitsForOne) {
  EXPECT_EXIT(
      {
        plat::user::CloseOnEndSignals();
        raise(GetParam());
        ShowWindowToClose();
        std::exit(RunUntilQuit() == 7 && g_closes == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// While the program starts, its main window is made hidden and shown later, after other
// windows (a splash, a message box). The close asks the windows shown, each once, and is
// done only once the main window has had it.
TEST_P(EndSignals, TheMainWindowHasTheCloseWhenItShows) {
  EXPECT_EXIT(
      {
        plat::user::CloseOnEndSignals([] { return g_main; });
        const HWND splash = ShowWindowToClose();
        g_main = CreateWindowExA(0, "EndSignalSink", "", WS_POPUP, 50, 50, 120, 80, nullptr, nullptr, nullptr, nullptr);
        raise(GetParam());
        MSG msg;
        // The splash goes (its close ends it); the main window is not shown yet.
        while (IsWindow(splash) && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
        const int beforeShown = g_closes;
        ShowWindow(g_main, SW_SHOW);
        const int code = RunUntilQuit();
        std::exit(beforeShown == 1 && code == 7 && g_closes == 2 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// A window whose close reports something on its way out (the settings it could not write)
// before it goes.
int g_boxAnswer = 0;
LRESULT CALLBACK ReportsOnClose(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CLOSE) {
    plat::user::responder::ShowNextBox();
    g_boxAnswer = MessageBoxA(h, "The settings could not be written.", "Error", MB_OK | MB_ICONERROR);
    DestroyWindow(h);
    return 0;
  }
  if (m == WM_DESTROY) PostQuitMessage(7);
  return DefWindowProcA(h, m, w, l);
}

// Once the signal's close has reached the window, nobody is there to answer what the close
// shows: the box gets the desktop's close as it opens and answers OK, and the loop ends. A
// box opened with no close waiting is ended with Abort instead, so that the case ends.
TEST_P(EndSignals, ABoxShownOnTheWayOutIsClosedAsItOpens) {
  EXPECT_EXIT(
      {
        plat::user::responder::OnUnscriptedDialog([](const plat::user::responder::Shown& shown) {
          MSG waiting;
          if (!PeekMessageA(&waiting, shown.hwnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE)) EndDialog(shown.hwnd, IDABORT);
          return 0;
        });
        plat::user::CloseOnEndSignals();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ReportsOnClose;
        wc.lpszClassName = "EndSignalReporter";
        RegisterClassA(&wc);
        CreateWindowExA(0, "EndSignalReporter", "", WS_POPUP | WS_VISIBLE, 50, 50, 120, 80, nullptr, nullptr, nullptr,
                        nullptr);
        plat::user::driver::WaitIdle();
        raise(GetParam());
        const int code = RunUntilQuit();
        std::exit(code == 7 && g_boxAnswer == IDOK ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(, EndSignals, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "SIGTERM" : info.param == SIGHUP ? "SIGHUP" : "SIGINT");
                         });

// ---- a close asked for while modal loops run one inside the other

// What ended, in order.
std::vector<std::string> g_ends;
// How the close is asked for, from inside the innermost loop.
void (*g_ask)() = nullptr;

const WORD* CancelTemplate() {
  alignas(4) static const WORD words[] = {
      // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, one item, 120 x 50.
      0x0080, 0x90C8, 0, 0, 1, 0, 0, 120, 50, 0, 0, 0,
      // Cancel: BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_CHILD.
      0x0000, 0x5001, 0, 0, 60, 30, 40, 14, IDCANCEL, 0xFFFF, 0x0080, 'C', 0, 0};
  return words;
}

std::string Answer(INT_PTR r) { return r == IDCANCEL ? "cancel" : "answer " + std::to_string(r); }

// The outer dialog (level 1) opens the inner one (level 2) from its timer's handler and goes
// on with its own window once that has ended; the inner one asks for the close.
INT_PTR CALLBACK NestedDialog(HWND dialog, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, l);
    SetTimer(dialog, 1, 10, nullptr);
    return TRUE;
  }
  if (m == WM_TIMER) {
    KillTimer(dialog, 1);
    if (GetWindowLongPtrA(dialog, DWLP_USER) == 2) {
      g_ask();
      return TRUE;
    }
    const INT_PTR r =
        DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(CancelTemplate()), dialog, NestedDialog, 2);
    g_ends.push_back("inner " + Answer(r));
    g_ends.push_back(IsWindow(dialog) ? "the outer handler's window there" : "the outer handler's window gone");
    return TRUE;
  }
  if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

// The main window's own close: it is noted, the window goes and the loop ends.
LRESULT ClosesAndQuits(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CLOSE) {
    g_ends.push_back("the main window's close");
    DestroyWindow(h);
    return 0;
  }
  if (m == WM_DESTROY) PostQuitMessage(7);
  return DefWindowProcA(h, m, w, l);
}

// The main window opens the outer dialog from its own handler.
LRESULT CALLBACK OpensDialogs(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP) {
    const INT_PTR r =
        DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(CancelTemplate()), h, NestedDialog, 1);
    g_ends.push_back("outer " + Answer(r));
    return 0;
  }
  return ClosesAndQuits(h, m, w, l);
}

void AskBySignal() { raise(SIGTERM); }
void AskByTheDesktop() {
  plat::display::InputEvent quit;
  quit.kind = plat::display::InputEvent::Kind::Quit;
  plat::user::DeliverScreenInput(quit);
}

// The main window with `proc` shown, its handler started (WM_APP), the close asked for from
// inside it: what ended, in order, was `expected`, and the close ended the loop.
bool EndsAs(WNDPROC proc, const char* name, void (*ask)(), const std::vector<std::string>& expected) {
  g_ask = ask;
  plat::user::CloseOnEndSignals([] { return g_main; });
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClassA(&wc);
  g_main = CreateWindowExA(0, name, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr,
                           nullptr, nullptr);
  plat::user::driver::WaitIdle();
  PostMessageA(g_main, WM_APP, 0, 0);
  const int code = RunUntilQuit();
  for (const auto& e : g_ends) fprintf(stderr, "%s\n", e.c_str());
  return code == 7 && g_ends == expected;
}

// The same by a signal and by the desktop's close, each in a process of its own.
void ExpectEndsAs(WNDPROC proc, const char* name, const std::vector<std::string>& expected) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (void (*ask)() : {&AskBySignal, &AskByTheDesktop}) {
    SCOPED_TRACE(ask == &AskBySignal ? "SIGTERM" : "the desktop's close");
    EXPECT_EXIT(
        {
          alarm(60);
          std::exit(EndsAs(proc, name, ask, expected) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// Each loop ends with its cancel, innermost first; the handler that ran the inner one goes on
// with its window still there; the main window has the close only once the loops have ended.
TEST(EndSignalsNested, TheLoopsEndInnermostFirstAndThenTheCloseComes) {
  ExpectEndsAs(OpensDialogs, "OpensDialogs",
               {"inner cancel", "the outer handler's window there", "outer cancel", "the main window's close"});
}

// A handler that pumps by itself while its operation runs (a capture with its progress) is no
// modal loop: the close reaches the main window from that pump, the window cuts the operation
// there, and closes once the handler has ended.
bool g_operating = false;
bool g_cut = false;

LRESULT CALLBACK PumpsByItself(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP) {
    g_operating = true;
    g_ask();
    while (!g_cut) {
      MSG msg;
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      } else {
        WaitMessage();
      }
    }
    g_operating = false;
    g_ends.push_back("the operation cut");
    PostMessageA(h, WM_CLOSE, 0, 0);
    return 0;
  }
  if (m == WM_CLOSE && g_operating) {
    g_ends.push_back("the close during the operation");
    g_cut = true;
    return 0;
  }
  return ClosesAndQuits(h, m, w, l);
}

TEST(EndSignalsNested, AHandlersOwnPumpTakesTheCloseAndCutsItsOperation) {
  ExpectEndsAs(PumpsByItself, "PumpsByItself",
               {"the close during the operation", "the operation cut", "the main window's close"});
}

// The desktop's close reaches the windows shown at the time; input given ahead of it opens a
// dialog, in whose loop the main window meets the close. Asked again from there, the close
// ends that dialog with its cancel and then reaches the main window.
INT_PTR CALLBACK CancelOnly(HWND dialog, UINT m, WPARAM w, LPARAM) {
  if (m == WM_INITDIALOG) return TRUE;
  if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

LRESULT CALLBACK OpensADialogAheadOfTheClose(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP) {
    g_ask();                             // the close, delivered at the loop's next pass
    PostMessageA(h, WM_APP + 1, 0, 0);  // ahead of it
    return 0;
  }
  if (m == WM_APP + 1) {
    const INT_PTR r =
        DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(CancelTemplate()), h, CancelOnly, 0);
    g_ends.push_back("dialog " + Answer(r));
    return 0;
  }
  if (m == WM_CLOSE && plat::user::ModalLoopRuns()) {
    g_ends.push_back(plat::user::CloseAgainAfterLoops() ? "the close met in the dialog, asked again"
                                                        : "the close met in the dialog, not asked again");
    return 0;
  }
  return ClosesAndQuits(h, m, w, l);
}

TEST(EndSignalsNested, ACloseMetInADialogOpenedAheadOfItIsAskedAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(60);
        std::exit(EndsAs(OpensADialogAheadOfTheClose, "OpensADialogAheadOfTheClose", &AskByTheDesktop,
                         {"the close met in the dialog, asked again", "dialog cancel", "the main window's close"})
                      ? 0
                      : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Started under nohup: SIGHUP stays ignored, the others are taken.
TEST(EndSignalsInherited, AnIgnoredSignalStaysIgnored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        plat::user::CloseOnEndSignals();
        struct sigaction hup{};
        sigaction(SIGHUP, nullptr, &hup);
        std::exit(hup.sa_handler == SIG_IGN && Handled(SIGTERM) && Handled(SIGINT) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
