// Commands the user gives while the program finishes other work: a capture clicked while
// applied settings restart live view, and File > Save As chosen while a save ends. Each
// waits for that work and then runs, never inside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "FileList.h"
#include "ProgramRig.h"
#include "Faults.h"
#include "user/Driver.h"
#include "user/Responder.h"

namespace {

using programrig::ProgramRig;
using programrig::Step;

class CommandsWhileBusyProgram : public ProgramRig {
 protected:
  CVexMainControlView* Panel() const { return Frame() ? Frame()->ControlView() : nullptr; }
  HWND SaveItem(int id) const { return Panel()->GetSettingsPages()->GetPageItem(CVexSettingsPages::kSave, id)->m_hWnd; }
  // Unexpected windows (an error's among them) are recorded and ended.
  void RecordUnexpectedWindows() {
    plat::user::responder::OnUnscriptedDialog([this](const plat::user::responder::Shown& shown) {
      char code[64] = {};
      ::GetDlgItemTextA(shown.hwnd, 1143, code, sizeof code);
      unexpected.push_back(shown.caption + " " + code);
      if (!shown.messageBox && shown.hwnd) ::EndDialog(shown.hwnd, IDCANCEL);
      return IDCANCEL;
    });
  }
  // New threads wait at their start from now on, until the step that lets them go.
  static Step HoldThreads() {
    return [] {
      plat::faults::Hold("ThreadStart");
      return true;
    };
  }
  static Step LetThreadsGo() {
    return [] {
      plat::faults::Release("ThreadStart");
      return true;
    };
  }
  static bool ThreadHeld() { return plat::faults::Hits("ThreadStart") > 0; }
  // The keys queued so far are read (and what they asked for has been handled or put off).
  static Step KeysRead() {
    return [] { return HIWORD(::GetQueueStatus(QS_KEY | QS_MOUSE)) == 0; };
  }
  void TearDown() override {
    plat::faults::DisarmAll();
    ProgramRig::TearDown();
  }
  std::vector<std::string> unexpected;
};

// The Save page's Apply restarts live view; the thumbnail strip, reloaded for the applied
// folder before that, gives the window back its input, and the live thread is held at its
// start so that the capture button's click is read while the restart waits for it.
TEST_F(CommandsWhileBusyProgram, ACaptureClickedWhileLiveViewRestartsIsMadeAfterIt) {
  RecordUnexpectedWindows();
  const char* ini = "C:\\Run\\apply.ini";
  CreateDirectoryA("C:\\Run\\applied", nullptr);
  WriteUser(ini, {{"FineMode", "0"}, {"FileFormat", "0"}, {"SaveFolder", "C:\\Run\\applied"}});
  bool clickedInRestart = false, shot = false, failed = false;
  std::string error, state;
  const int rc = Run(std::string("/i ") + ini,
                     {
                         Ready(),
                         [&] {
                           Panel()->GetSettingsPages()->GetSheet()->SetActivePage(CVexSettingsPages::kSave);
                           return true;
                         },
                         HoldThreads(),
                         // Apply, once the user can see it (the splash may still cover the panel).
                         [&] { return ClickOn(SaveItem(1056)); },
                         [&] {
                           // Live view stopped for the broadcast, its new thread held at its start.
                           if (!ThreadHeld() || !Frame()->IsWindowEnabled()) return false;
                           clickedInRestart = Frame()->IsLiveRunning() == 0;
                           return ClickOn(::GetDlgItem(Panel()->m_hWnd, 1038));
                         },
                         // The click is read (and its handler has run) before live view goes on.
                         KeysRead(),
                         LetThreadsGo(),
                         [&] {
                           // The still made, or the capture failed (its error latched).
                           state = "capture running " + std::to_string(Panel()->IsCaptureRunning()) + ", enabled " +
                                   std::to_string(Frame()->IsWindowEnabled()) + ", busy " + std::to_string(Frame()->IsBusy()) +
                                   ", in an operation " + std::to_string(Frame()->IsInOperation()) + ", shot " +
                                   std::to_string(Doc()->IsShotDone()) + ", live " + std::to_string(Frame()->IsLiveRunning());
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
  EXPECT_FALSE(TimedOut()) << StepsDone() << " steps done; last seen: " << state;
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(clickedInRestart);
  EXPECT_TRUE(shot) << "the still is made";
  EXPECT_FALSE(failed) << error;
  EXPECT_TRUE(unexpected.empty()) << unexpected.front();
}

// File > Save As chosen again while the first save still runs (its keys read by the save's
// wait, the saving thread held at its start): the dialog opens once the save has ended.
TEST_F(CommandsWhileBusyProgram, SaveAsChosenWhileASaveEndsOpensAfterIt) {
  RecordUnexpectedWindows();
  const char* ini = "C:\\Run\\saveas.ini";
  CreateDirectoryA("C:\\Run\\busy", nullptr);
  WriteUser(ini, {{"FineMode", "0"}, {"FileFormat", "3"}, {"AutoSave", "0"}, {"SaveFolder", "C:\\Run\\busy"}});
  auto exists = [](const char* path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; };
  bool secondWhileBusy = true, firstThere = false;
  auto answer = [](const std::string& path) {
    plat::user::responder::Push([path](const plat::user::responder::Shown& shown) {
      dialogdriver::TypeAndOk(shown.hwnd, path);
      return 0;
    });
  };
  std::vector<Step> steps{Ready(),
                          [&] { return ClickOn(::GetDlgItem(Panel()->m_hWnd, 1038)); },
                          [&] { return Doc()->GetImageState() == 1 && !Panel()->IsCaptureRunning(); },
                          [&] {
                            answer("C:\\Run\\busy\\first.bmp");
                            return true;
                          },
                          HoldThreads()};
  for (Step& s : MenuKeys('F', 'A')) steps.push_back(std::move(s));
  for (Step s : std::vector<Step>{
           [&] { return Frame()->IsBusy() && ThreadHeld(); },
           [&] {
             plat::user::responder::Push([&](const plat::user::responder::Shown& shown) {
               secondWhileBusy = Frame()->IsBusy() != 0;
               firstThere = exists("C:\\Run\\busy\\first.bmp");
               dialogdriver::TypeAndOk(shown.hwnd, "C:\\Run\\busy\\second.bmp");
               return 0;
             });
             plat::user::driver::PressKey('F', plat::user::driver::kAlt);
             plat::user::driver::PressKey('A');
             return true;
           },
           KeysRead(),
           LetThreadsGo(),
           [&] { return exists("C:\\Run\\busy\\second.bmp") && !Frame()->IsBusy() && Frame()->IsWindowEnabled(); },
           [&] {
             Frame()->PostMessage(WM_CLOSE);
             return true;
           }})
    steps.push_back(std::move(s));
  const int rc = Run(std::string("/i ") + ini, std::move(steps), 60);
  EXPECT_FALSE(TimedOut()) << StepsDone();
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(secondWhileBusy);
  EXPECT_TRUE(firstThere) << "the first save ended before the second dialog opened";
  EXPECT_TRUE(exists("C:\\Run\\busy\\second.bmp"));
  EXPECT_TRUE(unexpected.empty()) << unexpected.front();
}

}  // namespace
