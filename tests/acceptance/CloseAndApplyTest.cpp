// Closing and applying while the program is busy, on the real program: Alt+F4 pressed
// while a large picture is being saved, the program killed during a save and started
// again, and a capture asked for right after the Save page's Apply, while live view
// restarts. Judged by the program's end, its files, its INI and its error log.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

class CloseAndApply : public ProgramOnX {
 protected:
  // Places of the control panel's controls in the main window (its top-left 0, 0).
  static constexpr POINT kSaveTab{757, 532}, kApply{921, 679}, kCapture{749, 470};
  // Where the imaging control has written a piece of a file it saves: a save held there
  // stays half written, however fast the disk.
  static constexpr char kFileWritten[] = "imaging.FileWritten";
  static std::string Slurp(const std::string& nativePath) {
    std::ifstream in(nativePath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The error log beside the program.
  std::string ErrorLog() { return Slurp(Native("C:\\Lumora\\Lumoraerr.log")); }
};

// File > Save As of the camera's whole picture as TIFF, and Alt+F4 while the "saving"
// window shows: the save ends whole, and the program ends after it with its INI written.
// The save is held half written until the close is pressed, so the window cannot be gone
// before it is seen.
TEST_F(CloseAndApply, AltF4DuringALargeSaveEndsTheProgram) {
  fs::create_directories(DriveC() + "/Image");
  Set("FAULTS", std::string(kFileWritten) + "=hold");
  Start();
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  ASSERT_NO_FATAL_FAILURE(Capture());
  const auto saveDialog = TypeSaveName("C:\\Image\\big.tif");
  ASSERT_TRUE(saveDialog);
  const int save = CatchHeld(kFileWritten, 1);
  ASSERT_GE(save, 0);
  // The busy window takes the keyboard while the picture is written.
  ASSERT_TRUE(WaitForDialog("the saving window", saveDialog));
  Press("alt+F4");
  LetGo(save);
  EXPECT_EQ(WaitForExit(120), 0);
  EXPECT_EQ(Shell("identify -format '%w %h' '" + Native("C:\\Image\\big.tif") + "' 2>&1"), "3840 3072");
  EXPECT_EQ(TempFiles("C:\\Image"), 0);
  EXPECT_EQ(Ini("USER", "SaveFolder"), "C:\\Image\\");
}

// The program killed while it saves leaves its temp file in the save folder; the next start
// removes it, and leaves the picture's earlier file as it was. The save is held half
// written until the kill.
TEST_F(CloseAndApply, ATempFileLeftByAKilledSaveGoesAtTheNextStart) {
  fs::create_directories(DriveC() + "/Image");
  std::ofstream(Native("C:\\Image") + "/cut.tif") << "the earlier cut.tif";
  Set("FAULTS", std::string(kFileWritten) + "=hold");
  Start();
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  ASSERT_NO_FATAL_FAILURE(Capture());
  const auto saveDialog = TypeSaveName("C:\\Image\\cut.tif");
  ASSERT_TRUE(saveDialog);
  // Save As asks before it replaces the earlier file.
  ASSERT_TRUE(WaitForDialog("the question whether to replace cut.tif", saveDialog));
  Press("Return");
  const int save = CatchHeld(kFileWritten, 1);
  ASSERT_GE(save, 0);
  KillNow();
  LetGo(save);
  ASSERT_EQ(TempFiles("C:\\Image"), 1);
  EXPECT_EQ(Slurp(Native("C:\\Image") + "/cut.tif"), "the earlier cut.tif") << "no half-written picture under its name";
  Set("FAULTS", "");
  Start();
  EXPECT_TRUE(WaitUntil([&] { return TempFiles("C:\\Image") == 0; }, "the temp file gone"));
  EXPECT_EQ(Slurp(Native("C:\\Image") + "/cut.tif"), "the earlier cut.tif");
  // The window takes keys once the start is over: live view shows.
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  EXPECT_EQ(CloseByAltF4(), 0);
}

// The Save page's Apply, and the capture button at once after it, while live view
// restarts for the applied names: the capture is made (after the restart, or at a click
// made again once the window takes input), and no error is reported.
TEST_F(CloseAndApply, ApplyThenExposureAtOnceMakesTheStill) {
  Start();
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  const RECT page = InMain(RECT{650, 545, 930, 690});
  const Picture photoPage = Shot();
  ASSERT_TRUE(ClickUntil(InMain(kSaveTab.x, kSaveTab.y), [&](const Picture& p) { return Changed(photoPage, p, page) > 500; },
                         "the Save page"));
  const Picture before = Shot();
  Click(InMain(kApply.x, kApply.y));
  // A user's second click, a moment after the first: what it meets is the program's to handle.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Click(InMain(kCapture.x, kCapture.y));
  const RECT lamp = InMain(RECT{735, 450, 765, 470});
  const auto still = [&](const Picture& p) {
    return Distinct(p, LargePane()) > 100 && Changed(before, p, LargePane()) > 100000;
  };
  const auto mainActive = [&](const Picture& p) {
    const auto caption = acceptance::ActiveCaption(p);
    return caption && std::abs(caption->left - MainWindow().left) < 8 && std::abs(caption->top - MainWindow().top) < 8;
  };
  // An error is logged before its message shows.
  const auto errorLogged = [&] { return !ErrorLog().empty(); };
  // The click is taken, or made again once the window takes input (never over another window).
  ASSERT_TRUE(ActUntil(
      [&] {
        if (mainActive(Shot())) Click(InMain(kCapture.x, kCapture.y));
      },
      [&](const Picture& p) {
        return errorLogged() || still(p) ||
               Count(p, lamp, [](uint32_t px) { return Red(px) > 180 && Green(px) < 80 && Blue(px) < 80; }) > 2;
      },
      "the capture started", true));
  EXPECT_TRUE(WaitForScreen([&](const Picture& p) { return errorLogged() || (still(p) && mainActive(p)); },
                            "the still picture", 120));
  EXPECT_EQ(ErrorLog(), "");
  EXPECT_EQ(CloseByAltF4(), 0);
}

}  // namespace
}  // namespace acceptance
