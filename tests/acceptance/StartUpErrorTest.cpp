// Errors met while the program starts, on the real program: each is reported in the error
// dialog while the splash still shows. The dialog stays when the splash goes, and the user
// reads its code and message and answers it. Judged by the screen and the exit status.
#include "ProgramOnX.h"

namespace acceptance {
namespace {

class StartUpError : public ProgramOnX {
 protected:
  // The error dialog comes up while the splash shows. Once the splash has gone it is still
  // there, whole, with its code line and message (its template is 220 x 80 dialog units
  // within its frame). Its OK button answers it.
  void ExpectTheErrorDialog(const std::string& reference) {
    const auto caption = WaitForDialog("the error dialog");
    ASSERT_TRUE(caption);
    ASSERT_TRUE(WaitForSplashToGo());
    ExpectDialogShows(*caption, reference);
    Press("Return");
  }
  void ExpectDialogShows(const RECT& caption, const std::string& reference) {
    ExpectShows(DialogWindow(caption, 220, 80), reference);
  }
  // The main window has the keys for the rest of the run: Alt+F4 ends the program.
  void ExpectTheProgramGoesOn() {
    ASSERT_TRUE(WaitForMainWindowActive("the main window after the error dialog"));
    EXPECT_EQ(CloseByAltF4(), 0);
  }
};

// Without a camera: 110:006, the camera could not be started.
class StartWithoutCamera : public StartUpError, public testing::WithParamInterface<const char*> {};

TEST_P(StartWithoutCamera, TheErrorDialogOutlivesTheSplash) {
  Set("LCID", GetParam());
  Set("BOARD_CAMERA", "0");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ExpectTheErrorDialog("start-error-no-camera.png"));
  ExpectTheProgramGoesOn();
}

INSTANTIATE_TEST_SUITE_P(StartUpError, StartWithoutCamera, testing::Values("0x0411", "0x0409"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0 ? "Japanese" : "English");
                         });

}  // namespace
}  // namespace acceptance
