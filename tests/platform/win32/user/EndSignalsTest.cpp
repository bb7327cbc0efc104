// SIGTERM, SIGHUP and SIGINT close the windows as the desktop's close does, a box that close
// shows on its way out too, and a signal the process inherited as ignored stays ignored. Each
// case runs in a process of its own, which a signal handler of the test program's own would
// otherwise outlive.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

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
