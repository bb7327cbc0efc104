// The whole program, started as a user starts it and driven as a user would: live view
// from the simulated camera reaches the screen, a capture fills the still pane, and a
// close ends the program cleanly with its settings written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ProgramRig.h"
#include "binding/CLead.h"
#include "controls/SECSplashWnd.h"
#include "display/XDesktop.h"

namespace {

using programrig::ProgramRig;
using programrig::Step;

class Program : public ProgramRig {};

TEST_F(Program, LiveFramesReachTheScreenAndACloseEndsCleanly) {
  Set("BOARD_MOTION", "40");
  WritePrivateProfileStringA("USER", "LiveWindowLeft", "1", "C:\\Run\\run.ini");
  std::vector<plat::display::Pixel> first, second;
  bool running = false;
  const int rc = Run("/i C:\\Run\\run.ini",
                     {
                         [&] { return Frame() && Frame()->IsWindowEnabled() && Frame()->IsLiveRunning(); },
                         // The scene on the screen, then a later frame of it, however long a
                         // busy machine takes to show one.
                         [&] {
                           first = Shown(Frame()->LeftDisplay());
                           return ProgramRig::Distinct(first) > 100;
                         },
                         [&] {
                           second = Shown(Frame()->LeftDisplay());
                           return second != first;
                         },
                         // The start-up splash gone from over the window, for its picture.
                         [&] {
                           RECT r;
                           Frame()->GetWindowRect(&r);
                           const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                           return GetAncestor(WindowFromPoint(centre), GA_ROOT) == Frame()->m_hWnd;
                         },
                         [&] {
                           running = Frame()->IsLiveRunning() != 0;
                           RECT r;
                           Frame()->GetWindowRect(&r);
                           plat::display::SavePng(ShotPath("main-window.png"), &r);
                           Frame()->PostMessage(WM_CLOSE);
                           return true;
                         },
                     });
  EXPECT_FALSE(TimedOut()) << StepsDone();
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(running);
  // The left pane shows the scene (many values), and the scene moves between two looks.
  EXPECT_GT(ProgramRig::Distinct(first), 100u);
  EXPECT_NE(first, second);
  char value[32] = {};
  GetPrivateProfileStringA("USER", "ExposureTime", "", value, sizeof value, "C:\\Run\\run.ini");
  EXPECT_STRNE(value, "") << "the settings are written at exit";
}

}  // namespace

namespace {

TEST_F(Program, ACaptureFillsTheStillPaneAndLiveViewGoesOn) {
  WritePrivateProfileStringA("USER", "LiveWindowLeft", "1", "C:\\Run\\shot.ini");
  int shotWidth = 0, shotHeight = 0, slotWidth = 0, slotHeight = 0;
  size_t stillValues = 0;
  bool liveAgain = false;
  const int rc = Run("/i C:\\Run\\shot.ini",
                     {
                         [&] { return Frame() && Frame()->IsWindowEnabled() && Frame()->IsLiveRunning(); },
                         [&] {
                           // A click on the capture button, as the mouse sends it.
                           Frame()->ControlView()->PostMessage(WM_COMMAND, MAKEWPARAM(1038, BN_CLICKED));
                           return true;
                         },
                         // Running, or already over when a busy machine let no tick see it run.
                         [&] { return Frame()->ControlView()->IsCaptureRunning() == 1 || Doc()->GetImageState() != 0; },
                         [&] { return Frame()->ControlView()->IsCaptureRunning() == 0; },
                         [&] {
                           CVexDoc* doc = Doc();
                           const bool turned = doc->GetDir90() != 0;
                           shotWidth = turned ? doc->GetShootHeight() : doc->GetShootWidth();
                           shotHeight = turned ? doc->GetShootWidth() : doc->GetShootHeight();
                           const LONG handle = Frame()->BufferControl()->GetBuffer(Frame()->FlowControl()->GetShootBufferIndex());
                           if (auto dib = plat::imaging::ImageStore::Instance().Find(static_cast<DWORD>(handle))) {
                             slotWidth = dib->Width();
                             slotHeight = dib->Height();
                           }
                           return true;
                         },
                         [&] {
                           // The still pane painted and live view started again, however long
                           // a busy machine takes for either.
                           stillValues = ProgramRig::Distinct(Shown(Frame()->RightDisplay()));
                           liveAgain = Frame()->IsLiveRunning() != 0;
                           return stillValues > 100 && liveAgain;
                         },
                         [&] {
                           RECT r;
                           Frame()->GetWindowRect(&r);
                           plat::display::SavePng(ShotPath("main-window-shot.png"), &r);
                           Frame()->PostMessage(WM_CLOSE);
                           return true;
                         },
                     });
  EXPECT_FALSE(TimedOut()) << StepsDone();
  EXPECT_EQ(rc, 0);
  EXPECT_GT(shotWidth, 0);
  EXPECT_EQ(slotWidth, shotWidth);
  EXPECT_EQ(slotHeight, shotHeight);
  EXPECT_GT(stillValues, 100u) << "the still pane shows the shot";
  EXPECT_TRUE(liveAgain);
}

// The live picture shown at half size in the small pane keeps the camera's colours: each
// screen pixel is within a few levels of the average of the picture's pixels under it.
TEST_F(Program, TheLivePaneAtHalfSizeShowsTheCamerasColours) {
  Set("BOARD_NOISE", "0");  // frame after frame the same picture
  WritePrivateProfileStringA("USER", "LiveWindowLeft", "0", "C:\\Run\\halfsize.ini");
  int worst = 0;
  size_t compared = 0;
  const int rc = Run("/i C:\\Run\\halfsize.ini",
                     {
                         [&] { return Frame() && Frame()->IsWindowEnabled() && Frame()->IsLiveRunning(); },
                         [&] {
                           // Until one frame's picture and its showing are seen together.
                           CLead* lead = Frame()->RightDisplay()->GetImagingControl();
                           auto dib = plat::imaging::ImageStore::Instance().Find(static_cast<DWORD>(lead->GetBitmap()));
                           if (!dib || dib->Width() != 640 || lead->GetDisplayWidth() != 320.0f) return false;
                           const int bytes = dib->Bits() / 8;
                           RECT r;
                           lead->GetWindowRect(&r);
                           RECT got{};
                           const auto shown = plat::display::Screen::Get().Copy(r, &got);
                           const int w = got.right - got.left;
                           worst = 0;
                           compared = 0;
                           // The pane's frame aside.
                           for (int y = 2; y < 254; ++y)
                             for (int x = 2; x < 318; ++x) {
                               const plat::display::Pixel p = shown[static_cast<size_t>(y * w + x)];
                               const int screen[3] = {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
                               for (int c = 0; c < 3; ++c) {
                                 int sum = 0;
                                 for (int dy = 0; dy < 2; ++dy)
                                   for (int dx = 0; dx < 2; ++dx) sum += dib->Row(2 * y + dy)[(2 * x + dx) * bytes + c];
                                 worst = std::max(worst, std::abs(screen[c] - (sum + 2) / 4));
                               }
                               ++compared;
                             }
                           return worst <= 4;
                         },
                         [&] {
                           Frame()->PostMessage(WM_CLOSE);
                           return true;
                         },
                     },
                     60);
  EXPECT_FALSE(TimedOut()) << "worst difference " << worst;
  EXPECT_EQ(rc, 0);
  EXPECT_GT(compared, 70000u);
}

TEST_F(Program, WithoutACameraTheWindowComesUpAndExitEndsIt) {
  Set("BOARD_CAMERA", "0");
  std::vector<std::string> codes;
  plat::user::responder::Push([&](const plat::user::responder::Shown& shown) {
    char code[64] = {};
    GetDlgItemTextA(shown.hwnd, 1143, code, sizeof code);
    codes.push_back(code);
    SendMessageA(shown.hwnd, WM_COMMAND, IDOK, 0);
    return 0;
  });
  bool enabled = false;
  const int rc = Run("/i C:\\Run\\nocamera.ini",
                     {
                         [&] { return Frame() && Frame()->IsWindowVisible(); },
                         [&] { return enabled = Frame()->IsWindowEnabled() != 0; },
                         [&] {
                           Frame()->PostMessage(WM_COMMAND, ID_APP_EXIT);
                           return true;
                         },
                     });
  EXPECT_FALSE(TimedOut()) << StepsDone();
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(codes, std::vector<std::string>{"エラーコード: 110:006"});
}

// Where the keys were when the program read a key press: the splash's, or another window's.
HWND g_splash = nullptr;
int g_keysReadBySplash = 0, g_keysReadElsewhere = 0;
LRESULT CALLBACK NoteKeyRead(int code, WPARAM, LPARAM lParam) {
  if (code == HC_ACTION && !(lParam & (1L << 31))) ++(::GetFocus() == g_splash ? g_keysReadBySplash : g_keysReadElsewhere);
  return 0;
}

// A key typed while the start-up splash has the keys closes it, whichever loop of the
// starting program reads it (the camera library's own waits among them). The splash is
// held there, so only the key can close it. Read once the main window has the keys, the
// key reaches that window instead.
TEST_F(Program, AKeyTypedOverTheStartUpSplashClosesIt) {
  g_splash = nullptr;
  g_keysReadBySplash = g_keysReadElsewhere = 0;
  HHOOK hook = ::SetWindowsHookExA(WH_KEYBOARD, NoteKeyRead, nullptr, ::GetCurrentThreadId());
  bool closed = false;
  const int rc = Run("/i C:\\Run\\splashkey.ini",
                     {
                         [&] {
                           HWND splash = ::FindWindowA(nullptr, "SECSplashWnd");
                           auto* wnd = dynamic_cast<SECSplashWnd*>(CWnd::FromHandlePermanent(splash));
                           if (!wnd || ::GetFocus() != splash) return false;
                           wnd->SetTimeout(600000);
                           g_splash = splash;
                           plat::user::driver::PressKey(VK_SPACE);
                           return true;
                         },
                         [&] {
                           closed = !::IsWindow(g_splash);
                           return closed || g_keysReadElsewhere > 0;
                         },
                         Ready(),
                         [&] {
                           Frame()->PostMessage(WM_CLOSE);
                           return true;
                         },
                     });
  ::UnhookWindowsHookEx(hook);
  EXPECT_FALSE(TimedOut()) << StepsDone();
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(g_keysReadBySplash + g_keysReadElsewhere, 1);
  EXPECT_TRUE(closed || g_keysReadBySplash == 0) << "the splash had the key and stayed";
}

}  // namespace

namespace {

// The program itself, as `make run` starts it, on the sdl screen of a private X server:
// it comes up with its window on the desktop and keeps running until it is stopped. A
// SIGTERM closes it as the desktop's close does: its settings are written and it ends with 0.
TEST(ProgramOnX, TheProgramShowsItsWindowOnTheDesktop) {
  testenv::Xvfb x;
  if (x.Display().empty()) GTEST_SKIP() << "Xvfb is not available";
  if (access("/usr/bin/xwininfo", X_OK) != 0) GTEST_SKIP() << "xwininfo is not available";
  // A connection of the test's own for the whole run, as a desktop keeps its own: a server
  // whose last client leaves starts over, and a client that comes meanwhile finds nobody
  // there. Each look below is a client that comes and goes, and so is the program's first.
  const auto desktop = plat::display::XDesktop::Open(x.Display());
  ASSERT_TRUE(desktop) << "no answer from the test's own server at " << x.Display();
  const std::string program = testenv::BinaryDir() + "/lumora";
  std::filesystem::create_directories(testenv::DriveC() + "/Run");  // the INI's folder
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", x.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LUMORA_DISPLAY", "sdl", 1);
    execl(program.c_str(), "lumora", "/i", "C:\\Run\\x.ini", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  bool ended = false;
  const auto ends = [&] {
    if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
    return ended;
  };
  // Its window appears on the X server, however long a busy machine makes the start.
  const std::string look = "DISPLAY=" + x.Display() + " /usr/bin/xwininfo -root -tree 2>/dev/null | grep -q '\"Lumora\"'";
  bool shown = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!shown && !ends() && std::chrono::steady_clock::now() < deadline) {
    shown = std::system(look.c_str()) == 0;
    if (!shown) usleep(100000);
  }
  // It goes on running until it is stopped; only a program still ours is sent the signal.
  const bool running = !ends();
  if (running) kill(pid, SIGTERM);
  if (!ended) waitpid(pid, &status, 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(running);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_TRUE(std::filesystem::exists(testenv::DriveC() + "/Run/x.ini"));
}

}  // namespace
