// The full-screen view with what comes over it and what is pressed while another loop runs:
// a box raised while the view shows is the view's, over it and with its clicks, and Escape
// leaves the view once the box is answered; Escape pressed while live view still starts under
// the view leaves it as soon as the start has ended.
#include <gtest/gtest.h>

#include "ControlPanelRig.h"
#include "Faults.h"
#include "board/BoardTestApi.h"
#include "pipeline/output/VexFullScreenOutput.h"
#include "user/Driver.h"

namespace {

namespace driver = plat::user::driver;
namespace responder = plat::user::responder;

class FullScreenView : public ControlPanelRig {
 protected:
  // The program up with its main window reachable (the splash gone from over it).
  void StartProgram() {
    StartPanel();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SplashGone());
    view = frame->FullScreenWindow()->m_hWnd;
  }
  // Live > Full Screen by its keys, with the main window active.
  void LiveFullScreen() {
    CRect r;
    frame->GetWindowRect(&r);
    driver::Click(r.left + 200, r.top + 8);
    driver::PressKey('L', driver::kAlt);
    driver::PressKey('U');
  }
  bool Left() const { return !::IsWindowVisible(view) && doc->IsFullScreen() == 0 && frame->IsWindowEnabled(); }

  HWND view = nullptr;
};

TEST_F(FullScreenView, AnErrorOverTheLiveViewIsTheViewsAndEscapeThenLeavesIt) {
  StartProgram();
  ASSERT_FALSE(HasFatalFailure());
  LiveFullScreen();
  ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(view) && frame->IsLiveRunning() == 1; }));
  HWND owner = nullptr, capture = nullptr;
  bool ownerEnabled = true, shown = false;
  responder::Push([&](const responder::Shown& error) {
    shown = true;
    owner = ::GetWindow(error.hwnd, GW_OWNER);
    ownerEnabled = owner && ::IsWindowEnabled(owner);
    capture = ::GetCapture();
    ::EndDialog(error.hwnd, IDOK);
    return 0;
  });
  // The camera stops answering: live view ends with an error.
  plat::board::FaultSet faults;
  faults.readTimeouts = -1;
  plat::board::SetFaults(faults);
  ASSERT_TRUE(PumpUntil([&] { return shown; }));
  plat::board::SetFaults({});
  EXPECT_EQ(owner, view) << "the error stands over the view";
  EXPECT_FALSE(ownerEnabled);
  EXPECT_NE(capture, view) << "the view's capture ended: the clicks reach the error";
  ASSERT_TRUE(::IsWindowVisible(view));
  driver::PressKey(VK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return Left(); }));
}

// The start of live view under the view pumps the keys; its thread is held at its start while
// Escape is pressed, and let go once the key has been read.
struct HeldStart {
  HWND view = nullptr;
  bool pressed = false;
  bool released = false;
};
HeldStart g_start;

void CALLBACK PressEscapeWhileHeld(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_start.pressed && ::IsWindowVisible(g_start.view) && plat::faults::Hits("ThreadStart") > 0) {
    driver::PressKey(VK_ESCAPE);
    g_start.pressed = true;
  } else if (g_start.pressed && !g_start.released && HIWORD(::GetQueueStatus(QS_KEY)) == 0) {
    plat::faults::Release("ThreadStart");
    g_start.released = true;
  }
}

TEST_F(FullScreenView, EscapeWhileLiveViewStartsUnderTheViewLeavesItOnceStarted) {
  StartProgram();
  ASSERT_FALSE(HasFatalFailure());
  g_start = HeldStart{view};
  plat::faults::Hold("ThreadStart");
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, PressEscapeWhileHeld);
  LiveFullScreen();
  EXPECT_TRUE(PumpUntil([&] { return g_start.released && Left(); }));
  ::KillTimer(nullptr, timer);
  EXPECT_TRUE(g_start.pressed) << "the key came while the start waited";
  EXPECT_EQ(frame->IsLiveRunning(), 1) << "live view runs again in its pane";
}

}  // namespace
