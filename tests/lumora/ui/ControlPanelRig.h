// The control panel in the running program: the frame as the program makes it, live view
// running, and a recorder of what the panel asks of the frame (window off and on, live
// view stopped and started, update broadcasts) in the order it asks.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FrameRig.h"
#include "ui/VexMainControlView.h"

struct PanelEvents : FrameRecorder {
  explicit PanelEvents(CMainFrame* frame) : FrameRecorder(frame) {}
  void OnBroadcast(DWORD flags, LPARAM arg) override {
    FrameRecorder::OnBroadcast(flags, arg);
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(flags));
    events.push_back(text);
  }
  void OnEnableFrame(BOOL enable) override { events.push_back(enable ? "on" : "off"); }
  void OnLive(BOOL start) override { events.push_back(start ? "start" : "stop"); }
  void Clear() {
    events.clear();
    broadcasts.clear();
  }
  // The broadcasts in order, without the two that every live start sends (the camera's
  // exposure and the focus window).
  std::vector<DWORD> Updates() const {
    std::vector<DWORD> out;
    for (DWORD b : broadcasts)
      if (b != 0x4 && b != 0x40) out.push_back(b);
    return out;
  }
  std::vector<std::string> events;
};

class ControlPanelRig : public FrameRig {
 protected:
  // Started, the window enabled by the first live frame, live view running.
  void StartPanel(const char* commandLine = "/i C:\\Frame\\frame.ini") {
    ASSERT_TRUE(Start(commandLine));
    ASSERT_TRUE(PumpUntilEnabled(frame));
    ASSERT_TRUE(PumpUntil([&] { return frame->IsLiveRunning() == 1; }));
    panel = frame->ControlView();
    ASSERT_NE(panel, nullptr);
    events = std::make_unique<PanelEvents>(frame);
  }
  void TearDown() override {
    events.reset();
    FrameRig::TearDown();
  }
  // Until the start-up splash, which lies over the window for its first seconds, has gone
  // from over the middle of `wnd` (the main window when none is named).
  bool SplashGone(CWnd* wnd = nullptr) {
    CRect r;
    (wnd ? wnd : frame)->GetWindowRect(&r);
    const POINT centre = r.CenterPoint();
    return PumpUntil([&] { return ::GetAncestor(::WindowFromPoint(centre), GA_ROOT) == frame->m_hWnd; }, 30);
  }
  // Waits, on the user's thread, until `shown` holds (at most `seconds`).
  static bool Until(const std::function<bool()>& shown, int seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!shown()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // The user's hand on a thread of its own, while this one runs the program and the menu
  // and dialog loops that the hand opens; false when a step did not see what it waited for.
  bool AsUser(const std::function<bool()>& act) {
    std::atomic<bool> done{false};
    bool ok = false;
    std::thread user([&] {
      ok = act();
      done = true;
    });
    const bool ended = PumpUntil([&] { return done.load(); }, 90);
    user.join();
    return ended && ok;
  }
  std::string ItemText(int id) const {
    char text[128] = {};
    GetDlgItemTextA(panel->m_hWnd, id, text, sizeof text);
    return text;
  }

  // After the capture button, whatever came of it: the automatic saving and printing a
  // time-lapse run forces are as they were, and the panel is ready again, live view running.
  void ExpectReadyAfterARun(DWORD autoSave, DWORD autoPrint) const {
    EXPECT_EQ(doc->GetAutoSave(), autoSave);
    EXPECT_EQ(doc->GetAutoPrint(), autoPrint);
    EXPECT_EQ(doc->IsDirectMode(), 0);
    EXPECT_EQ(panel->IsCaptureRunning(), 0);
    EXPECT_FALSE(frame->IsBusy());
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(frame->IsLiveRunning(), 1);
  }

  CVexMainControlView* panel = nullptr;
  std::unique_ptr<PanelEvents> events;
};
