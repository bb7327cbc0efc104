// Closing the program during a long Fine capture, on the real program: Alt+F4 (the key goes
// to the capture's progress window, which holds the keyboard meanwhile) and the window
// manager's close. The capture is cut, the program ends with status 0 and its settings
// written, and no half-taken picture is saved.
#include <filesystem>
#include <string>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

enum class CloseBy { AltF4, WindowManager };

class CloseAndCapture : public ProgramOnX, public testing::WithParamInterface<CloseBy> {};

TEST_P(CloseAndCapture, DuringALongFineExposureEndsTheProgram) {
  // Fine: nine exposures of 10 s each, each still saved on its own.
  fs::create_directories(DriveC() + "/Pics");
  WriteIni(
      "[USER]\r\nLongExposureMode=1\r\nLongExposureTime=10\r\nFineMode=1\r\nAutoSave=1\r\nSaveFolder=C:\\Pics\\\r\n");
  Start();
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  const std::optional<RECT> main = ActiveCaption();
  ASSERT_TRUE(main);
  // The capture button; the progress window of the exposure comes up over the main window.
  Click(InMain(749, 470));
  ASSERT_TRUE(WaitForDialog("the capture's progress window", main));
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  if (GetParam() == CloseBy::AltF4)
    Press("alt+F4");
  else
    CloseByWindowManager();
  EXPECT_EQ(WaitForExit(120), 0);
  EXPECT_EQ(Ini("USER", "LongExposureTime"), "10") << "the settings are written as the program ends";
  EXPECT_TRUE(fs::is_empty(DriveC() + "/Pics")) << "no picture of the cut capture is saved";
}

INSTANTIATE_TEST_SUITE_P(By, CloseAndCapture, testing::Values(CloseBy::AltF4, CloseBy::WindowManager),
                         [](const testing::TestParamInfo<CloseBy>& info) {
                           return info.param == CloseBy::AltF4 ? "AltF4" : "WindowManager";
                         });

}  // namespace
}  // namespace acceptance
