// The desktop's close of the program while a window runs its own loop over the main
// window: the retouch dialog (inside the retouch flow and its stage) and the box the Scale
// window raises when there is nothing to measure. The program ends cleanly with its
// settings written, and nothing it still used went away under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRig.h"
#include "annotation/dialogs/VexScaleDialog.h"
#include "display/InputEvent.h"
#include "user/Driver.h"

namespace {

using programrig::ProgramRig;
using programrig::Step;
namespace responder = plat::user::responder;

std::string WrittenValue(const char* section, const char* key, const char* ini) {
  char value[64] = {};
  GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, ini);
  return value;
}

Step CloseByTheDesktop() {
  return [] {
    plat::display::InputEvent quit;
    quit.kind = plat::display::InputEvent::Kind::Quit;
    plat::display::Screen::Get().PostInput(quit);
    return true;
  };
}

class CloseWithWindowOpen : public ProgramRig {
 protected:
  // Runs the program through `steps`, then the desktop's close once the window the steps
  // opened shows; the program must end by itself.
  void RunAndClose(std::vector<Step> steps) {
    const char* ini = "C:\\Run\\close-open.ini";
    DeleteFileA(ini);
    WriteUser(ini, {{"FineMode", "0"}});
    HWND* shown = &shown_;
    responder::Push([shown](const responder::Shown& s) {
      *shown = s.hwnd;
      return IDOK;  // a box left up answers nothing by itself
    });
    steps.push_back([shown] { return *shown && ::IsWindowVisible(*shown); });
    steps.push_back(CloseByTheDesktop());
    steps.push_back([] { return false; });
    const int rc = Run(std::string("/i ") + ini, std::move(steps));
    EXPECT_FALSE(TimedOut()) << StepsDone();
    EXPECT_EQ(rc, 0);
    EXPECT_NE(WrittenValue("USER", "Sensitivity", ini), "<none>") << "the settings are written at exit";
  }
  HWND shown_ = nullptr;
};

TEST_F(CloseWithWindowOpen, TheRetouchDialog) {
  std::vector<Step> steps{Ready(),
                          [this] { return ClickOn(::GetDlgItem(Frame()->ControlView()->m_hWnd, 1038)); },
                          [this] { return Doc()->GetImageState() == 1 && !Frame()->IsCapturing(); }};
  for (Step& s : MenuKeys('I', 'R')) steps.push_back(std::move(s));
  RunAndClose(std::move(steps));
}

TEST_F(CloseWithWindowOpen, AMessageBoxOverTheScaleWindow) {
  // The box shows as the window it is, over the Scale window opened from the Image menu
  // and its Measuring Pixels button pressed with no picture shown.
  responder::ShowNextBox();
  std::vector<Step> steps{Ready()};
  for (Step& s : MenuKeys('I', 'S')) steps.push_back(std::move(s));
  auto click = [this](int id) {
    return [this, id] {
      CWnd* scale = Frame()->GetScaleDialog();
      return scale && scale->IsWindowVisible() && ClickOn(::GetDlgItem(scale->m_hWnd, id));
    };
  };
  steps.push_back(click(1001));  // Details
  steps.push_back([this] { return Frame()->GetScaleDialog()->IsDetailsShown(); });
  steps.push_back(click(1194));  // Measuring Pixels
  RunAndClose(std::move(steps));
}

}  // namespace
