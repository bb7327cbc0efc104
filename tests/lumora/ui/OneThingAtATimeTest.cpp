// One thing at a time on the window's thread: commands held for work, for another command or
// for a modal loop come back one at a time in the order given, each after the one before
// has ended (its dialog closed); and while work pumps messages (live view stopping), the
// panes and the dialogs the frame owns take no input, so nothing starts inside it by a
// road that is no command (a double-click, a slider let go, a field typed in, a page's
// button, the scale window's button), while the frame's keys still give commands that wait.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LumoraResource.h"
#include "SettingsSheetRig.h"
#include "TestEnv.h"
#include "annotation/dialogs/VexScaleDialog.h"
#include "imaging/Dib.h"
#include "imaging/ImageHolder.h"
#include "imaging/ImagingCore.h"
#include "ui/LongWork.h"
#include "ui/VexPropertyPage1.h"
#include "ui/VexThumbnailView.h"
#include "user/Driver.h"
#include "user/Input.h"

namespace {

namespace fs = std::filesystem;
namespace driver = plat::user::driver;
namespace responder = plat::user::responder;

// What the frame was asked to do, each with whether a window of note was up at that moment.
struct Asked : PanelEvents {
  explicit Asked(CMainFrame* frame) : PanelEvents(frame) {}
  void OnLive(BOOL start) override {
    PanelEvents::OnLive(start);
    Note();
  }
  void OnEnableFrame(BOOL enable) override {
    PanelEvents::OnEnableFrame(enable);
    if (!enable) ++shut;
    Note();
  }
  void Note() {
    if (up && ::IsWindow(up) && ::IsWindowVisible(up)) ++whileUp;
  }
  HWND up = nullptr;
  int whileUp = 0;
  int shut = 0;  // the window shut, as a capture does as it starts; never cleared
};

// A window of the test whose message, posted before work begins, is dispatched by the work's
// own pump: what it runs runs inside the work.
std::function<void()> g_inside;
LRESULT CALLBACK InsideProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP && g_inside) std::exchange(g_inside, nullptr)();
  return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

class OneThingAtATime : public SettingsSheetRig {
 protected:
  void SetUp() override {
    SettingsSheetRig::SetUp();
    holds_ = testenv::ScratchDir() + "/one-thing-holds";
    fs::create_directories(holds_);
    Set("FAULT_HOLDS", holds_);
  }
  void TearDown() override {
    if (inside_) ::DestroyWindow(inside_);
    g_inside = nullptr;
    asked.reset();
    SettingsSheetRig::TearDown();
  }
  void StartIdle() {
    StartSheet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SplashGone(panel));
    asked = std::make_unique<Asked>(frame);
  }
  // Live view stopped with its thread held in the camera's next read: the stop pumps messages
  // until the thread is let go, and `inside` runs from that pump. What the frame was asked
  // from the stop's start to its end lands in `during`. `before` runs just before the stop,
  // with nothing dispatched in between.
  void InsideALiveStop(const std::function<void()>& inside, const std::function<void()>& before = nullptr) {
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = InsideProc;
      wc.lpszClassName = "OneThingInside";
      return ::RegisterClassA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    if (!inside_) inside_ = ::CreateWindowExA(0, "OneThingInside", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(inside_, nullptr);
    plat::faults::ArmAll("DeviceIoControl=hold:0:1");
    const std::string pipe = holds_ + "/DeviceIoControl.1";
    int caught = -1;
    ASSERT_TRUE(PumpUntil([&] { return (caught = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; }));
    bool ran = false;
    g_inside = [&] {
      ran = true;
      inside();
      if (caught >= 0) close(caught);
      caught = -1;
    };
    ::PostMessageA(inside_, WM_APP, 0, 0);
    asked->Clear();
    if (before) before();
    frame->StopLive();
    if (caught >= 0) close(caught);
    EXPECT_TRUE(ran) << "the stop's pump dispatched the test's message";
    during = asked->events;
    asked->Clear();
  }
  void LiveAgain() {
    frame->StartLive();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsLiveRunning() == 1; }));
    asked->Clear();
  }
  // A picture in the strip: the thumbnail control that shows it.
  HWND ListAPicture() {
    const std::string folder = "C:\\Frame\\one";
    const std::string native = testenv::DriveC() + "/Frame/one";
    fs::remove_all(native);
    fs::create_directories(native + "/s");
    plat::imaging::ImagingCore maker;
    plat::imaging::ImageHolder picture;
    if (!picture.Adopt(plat::imaging::Dib::Create(100, 80, 24)) || maker.SetBitmap(LONG(picture.Handle())) != 0 ||
        maker.SaveFile(folder + "\\P.jpg", 98, 24, 2, 0) != 0 || maker.SaveFile(folder + "\\s\\Pj.jpg", 98, 24, 2, 0) != 0)
      return nullptr;
    CVexThumbnailView* strip = frame->ThumbnailView();
    doc->SetThumbnailFolder((folder + "\\s").c_str());
    strip->OnSettingsChanged(0x20000);  // the strip reads its folder again
    Pump();
    // The newest picture of a page shows rightmost.
    return strip->GetCount() == 1 ? ::GetDlgItem(strip->m_hWnd, 1428) : nullptr;
  }
  static POINT Centre(HWND window) {
    CRect r;
    ::GetWindowRect(window, &r);
    return r.CenterPoint();
  }
  static void ClickOn(HWND window) {
    const POINT p = Centre(window);
    driver::Click(p.x, p.y);
  }

  std::unique_ptr<Asked> asked;
  std::vector<std::string> during;
  std::string holds_;
  HWND inside_ = nullptr;
};

// Two commands held for work, the first opening a dialog: the second comes once the first's
// dialog is closed, never inside it, and then it runs.
TEST_F(OneThingAtATime, HeldCommandsComeBackOneAtATimeInTheOrderGiven) {
  ASSERT_NO_FATAL_FAILURE(StartIdle());
  HWND dialog = nullptr;
  responder::Push([&](const responder::Shown& shown) {
    dialog = asked->up = shown.hwnd;
    // The dialog's loop runs on until this reaches it: whatever was posted before comes first.
    ::PostMessageA(shown.hwnd, WM_COMMAND, IDCANCEL, 0);
    return 0;
  });
  {
    CLongWork work(frame);
    PostMessageA(frame->m_hWnd, WM_COMMAND, ID_LAUNCHER_PROPERTY, 0);  // Option > Launcher Property...
    PostMessageA(frame->m_hWnd, WM_COMMAND, ID_LIVE_ON, 0);            // Live > On: live view stops
    for (int step = 0; step < 20; ++step) EXPECT_TRUE(work.Step());
    EXPECT_EQ(dialog, nullptr);
    EXPECT_TRUE(asked->events.empty() || asked->events == std::vector<std::string>{"off"});
  }
  ASSERT_TRUE(PumpUntil([&] { return frame->IsLiveRunning() == 0; })) << "the second command ran";
  EXPECT_NE(dialog, nullptr) << "the first command's dialog came first";
  EXPECT_EQ(asked->whileUp, 0) << "the second command waited for the first's dialog";
}

// A command that comes while a box is up (no command's: a report's, a question of the program)
// waits for the box, by any road, and runs once it is answered.
TEST_F(OneThingAtATime, ACommandMetWhileABoxIsUpWaitsForIt) {
  ASSERT_NO_FATAL_FAILURE(StartIdle());
  const HWND main = frame->m_hWnd;
  const HWND panelWindow = panel->m_hWnd;
  std::thread sender;
  struct Road {
    const char* name;
    std::function<void()> give;
  } roads[] = {
      {"posted to the frame", [&] { PostMessageA(main, WM_COMMAND, ID_LIVE_ON, 0); }},
      {"sent from another thread",
       [&] {
         sender = std::thread([panelWindow] {
           SendMessageA(panelWindow, WM_COMMAND, CVexMainControlView::kProfileCheck, 0);
         });
         // Its message waits for the box's loop before the box's own answer does.
         while (!(HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE)) std::this_thread::yield();
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    asked->Clear();
    asked->whileUp = 0;
    responder::ShowNextBox();
    responder::Push([&](const responder::Shown& shown) {
      asked->up = shown.hwnd;
      road.give();
      ::PostMessageA(shown.hwnd, WM_COMMAND, IDOK, 0);
      return 0;
    });
    ::MessageBoxA(main, "?", "Lumora", MB_OK);
    EXPECT_EQ(asked->whileUp, 0) << "nothing ran inside the box";
    EXPECT_TRUE(PumpUntil([&] { return !asked->events.empty(); })) << "it runs once the box is answered";
    if (sender.joinable()) sender.join();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsWindowEnabled() != FALSE; }));
  }
}

// The foot switch's press (the capture, sent from the trigger's thread) met where the window takes
// no press now is dropped, as one met while the window is busy is: it captures neither then nor
// once that has ended. The same press into the idle window captures.
TEST_F(OneThingAtATime, AFootSwitchPressTheWindowCannotTakeIsDropped) {
  ASSERT_NO_FATAL_FAILURE(StartIdle());
  const HWND main = frame->m_hWnd;
  const HWND panelWindow = panel->m_hWnd;
  std::thread sender;
  // The press reaches the window's thread inside what runs there; its sender waits for it.
  const auto press = [&] {
    sender = std::thread([panelWindow] {
      SendMessageA(panelWindow, WM_COMMAND, CVexMainControlView::kCaptureButton, 0);
    });
    while (!(HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE)) std::this_thread::yield();
  };
  struct Where {
    const char* name;
    std::function<void()> pressUnder;
  } const wheres[] = {
      {"a box up",
       [&] {
         responder::ShowNextBox();
         responder::Push([&](const responder::Shown& shown) {
           press();
           ::PostMessageA(shown.hwnd, WM_COMMAND, IDOK, 0);
           return 0;
         });
         ::MessageBoxA(main, "?", "Lumora", MB_OK);
       }},
      {"live view stopping",
       [&] { ASSERT_NO_FATAL_FAILURE(InsideALiveStop([&] { press(); })); }},
  };
  for (const Where& where : wheres) {
    SCOPED_TRACE(where.name);
    ASSERT_NO_FATAL_FAILURE(where.pressUnder());
    sender.join();
    if (frame->IsLiveRunning() != 1) ASSERT_NO_FATAL_FAILURE(LiveAgain());
    driver::WaitIdle();
    EXPECT_EQ(asked->shut, 0) << "no capture, then or after";
    ASSERT_TRUE(frame->IsWindowEnabled());
  }
  // Into the idle window: the capture shuts the window as it starts.
  std::atomic<bool> taken{false};
  sender = std::thread([panelWindow, &taken] {
    SendMessageA(panelWindow, WM_COMMAND, CVexMainControlView::kCaptureButton, 0);
    taken = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return taken.load(); }));
  sender.join();
  EXPECT_EQ(asked->shut, 1) << "the press captured";
  ASSERT_TRUE(PumpUntil([&] { return frame->IsWindowEnabled() != FALSE; }));
}

// A key held down on an accelerator while work runs gives its command once: the key's
// auto-repeat is no new command while the one it gave waits. Pressed again, it gives it again.
TEST_F(OneThingAtATime, AHeldKeysAutoRepeatIsOneCommandAndEachPressCounts) {
  ASSERT_NO_FATAL_FAILURE(StartIdle());
  namespace input = plat::user::input;
  struct Keys {
    const char* name;
    int downs;    // key-downs of O while Ctrl is held, the key let go only at the end
    int presses;  // times that is done
    int opens;    // File > Open dialogs after the work
  } const rows[] = {
      {"Ctrl+O held, its key repeating three times", 4, 1, 1},
      {"Ctrl+O pressed twice", 1, 2, 2},
      {"Ctrl+O held, then held again", 3, 2, 2},
  };
  for (const Keys& row : rows) {
    SCOPED_TRACE(row.name);
    int opens = 0;
    for (int i = 0; i < row.opens + 1; ++i)
      responder::Push([&](const responder::Shown& shown) {
        ++opens;
        ::PostMessageA(shown.hwnd, WM_COMMAND, IDCANCEL, 0);
        return 0;
      });
    ASSERT_NO_FATAL_FAILURE(InsideALiveStop([&] {
      ASSERT_EQ(::GetFocus(), frame->m_hWnd) << "the frame has the keys meanwhile";
      for (int press = 0; press < row.presses; ++press) {
        input::Key(VK_CONTROL, true);
        for (int down = 0; down < row.downs; ++down) input::Key('O', true);
        input::Key('O', false);
        input::Key(VK_CONTROL, false);
      }
    }));
    EXPECT_EQ(opens, 0) << "nothing ran inside the stop";
    ASSERT_NO_FATAL_FAILURE(LiveAgain());
    driver::WaitIdle();
    ASSERT_TRUE(PumpUntil([&] { return opens >= row.opens; }));
    driver::WaitIdle();
    EXPECT_EQ(opens, row.opens);
    responder::Reset();
  }
}

// While live view stops (work that pumps messages with the frame enabled), input that is no
// command meets shut windows and starts nothing; the same input queued just before the
// work began is not taken either. A key of the frame's menus still gives its command, which
// comes after the work.
TEST_F(OneThingAtATime, WhileWorkPumpsInputThatIsNoCommandStartsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartIdle());
  const HWND thumbnail = ListAPicture();
  frame->OpenScaleTool();
  Pump();
  CVexScaleDialog* scale = frame->GetScaleDialog();
  ASSERT_NE(scale, nullptr);
  const HWND slider = ::GetDlgItem(panel->m_hWnd, CVexMainControlView::kSlider);
  const HWND fine = Item(0, CVexPropertyPage1::kFine);
  const HWND quick = Item(0, CVexPropertyPage1::kQuick);
  ASSERT_TRUE(thumbnail && slider && fine && quick);
  asked->Clear();
  const HWND other = Checked(0, CVexPropertyPage1::kFine) ? quick : fine;
  struct Input {
    const char* name;
    std::function<void()> give;
  } inputs[] = {
      {"a double-click on a thumbnail",
       [&] {
         const POINT p = Centre(thumbnail);
         driver::DoubleClick(p.x, p.y);
       }},
      {"the exposure slider dragged and let go",
       [&] {
         CRect r;
         ::GetWindowRect(slider, &r);
         driver::Drag(POINT{r.left + 12, r.CenterPoint().y}, POINT{r.right - 12, r.CenterPoint().y});
       }},
      {"a radio of the settings page", [&] { ClickOn(other); }},
      {"the scale window's OK", [&] { ClickOn(scale->GetDlgItem(IDOK)->m_hWnd); }},
  };
  for (const Input& input : inputs) {
    for (const bool queuedBefore : {false, true}) {
      SCOPED_TRACE(std::string(input.name) + (queuedBefore ? ", queued before the work" : ""));
      ASSERT_NO_FATAL_FAILURE(InsideALiveStop(
          [&] {
            EXPECT_TRUE(frame->IsWindowEnabled()) << "the frame keeps its menus and keys";
            EXPECT_FALSE(::IsWindowEnabled(frame->OuterSplitter().m_hWnd)) << "the panes are shut";
            EXPECT_FALSE(scale->IsWindowEnabled()) << "the scale window is shut";
            if (!queuedBefore) input.give();
          },
          queuedBefore ? input.give : nullptr));
      EXPECT_EQ(during, std::vector<std::string>{"stop"}) << "nothing ran inside the stop";
      ASSERT_NO_FATAL_FAILURE(LiveAgain());
      driver::WaitIdle();
      EXPECT_TRUE(asked->events.empty()) << "nor after it";
      EXPECT_NE(frame->GetScaleDialog(), nullptr);
      EXPECT_TRUE(scale->IsWindowEnabled());
      EXPECT_TRUE(::IsWindowEnabled(frame->OuterSplitter().m_hWnd));
    }
  }
  // A key of the frame's menus during the stop: its command waits and comes after it.
  ::SetFocus(slider);
  ASSERT_NO_FATAL_FAILURE(InsideALiveStop([&] {
    EXPECT_EQ(::GetFocus(), frame->m_hWnd) << "the frame has the keys meanwhile";
    driver::PressKey('L', driver::kAlt);  // the Live menu
    driver::PressKey('O');                // On: live view started again
  }));
  EXPECT_EQ(during, std::vector<std::string>{"stop"});
  EXPECT_EQ(::GetFocus(), slider) << "the keys went back to the slider";
  EXPECT_TRUE(PumpUntil([&] { return frame->IsLiveRunning() == 1; })) << "the command came after the work";
}

}  // namespace
