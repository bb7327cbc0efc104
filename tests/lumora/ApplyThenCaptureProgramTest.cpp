// A capture asked for while applied settings restart live view: it is made once the
// restart is over, and never fails for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FileList.h"
#include "ProgramRig.h"
#include "Faults.h"
#include "user/Driver.h"
#include "user/Responder.h"

namespace {

using programrig::ProgramRig;
using programrig::Step;

class ApplyThenCaptureProgram : public ProgramRig {
 protected:
  CVexMainControlView* Panel() const { return Frame() ? Frame()->ControlView() : nullptr; }
  HWND SaveItem(int id) const { return Panel()->GetSettingsPages()->GetPageItem(CVexSettingsPages::kSave, id)->m_hWnd; }
  static void ClickAt(HWND window) {
    const POINT p = Middle(window);
    plat::user::driver::Click(p.x, p.y);
  }
};

// The Save page's Apply restarts live view; the thumbnail strip, reloaded for the applied
// folder before that, gives the window back its input, and the live thread is held at its
// start so that the capture button's click is read while the restart waits for it.
TEST_F(ApplyThenCaptureProgram, ACaptureClickedWhileLiveViewRestartsIsMadeAfterIt) {
  std::vector<std::string> errors;
  plat::user::responder::OnUnscriptedDialog([&](const plat::user::responder::Shown& shown) {
    char code[64] = {};
    ::GetDlgItemTextA(shown.hwnd, 1143, code, sizeof code);
    errors.push_back(shown.caption + " " + code);
    ::EndDialog(shown.hwnd, IDCANCEL);
    return 0;
  });
  const char* ini = "C:\\Run\\apply.ini";
  CreateDirectoryA("C:\\Run\\applied", nullptr);
  WriteUser(ini, {{"FineMode", "0"}, {"FileFormat", "0"}, {"SaveFolder", "C:\\Run\\applied"}});
  bool clickedInRestart = false, shot = false, failed = false;
  std::string error;
  const int rc = Run(std::string("/i ") + ini,
                     {
                         Ready(),
                         [&] {
                           Panel()->GetSettingsPages()->GetSheet()->SetActivePage(CVexSettingsPages::kSave);
                           return true;
                         },
                         [&] {
                           plat::faults::Hold("ThreadStart");
                           ClickAt(SaveItem(1056));
                           return true;
                         },
                         [&] {
                           // Live view stopped for the broadcast, its new thread held at its start.
                           if (plat::faults::Hits("ThreadStart") == 0 || !Frame()->IsWindowEnabled()) return false;
                           clickedInRestart = Frame()->IsLiveRunning() == 0;
                           ClickAt(::GetDlgItem(Panel()->m_hWnd, 1038));
                           return true;
                         },
                         [&] {
                           // The click is read (and its handler has run) before live view goes on.
                           if (HIWORD(::GetQueueStatus(QS_MOUSE)) != 0) return false;
                           plat::faults::Release("ThreadStart");
                           return true;
                         },
                         [&] {
                           // The still made, or the capture failed (its error latched).
                           if (Panel()->IsCaptureRunning() != 0 || !Frame()->IsWindowEnabled()) return false;
                           shot = Doc()->IsShotDone() == 1;
                           failed = Doc()->GetLastErrorValue() == 1;
                           error = std::to_string(Doc()->GetLastErrorType()) + ":" + std::to_string(Doc()->GetLastErrorDetail());
                           if (!shot && !failed) return false;
                           Frame()->PostMessage(WM_CLOSE);
                           return true;
                         },
                     },
                     60);
  plat::faults::DisarmAll();
  EXPECT_FALSE(TimedOut()) << StepsDone();
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(clickedInRestart);
  EXPECT_TRUE(shot) << "the still is made";
  EXPECT_FALSE(failed) << error;
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
