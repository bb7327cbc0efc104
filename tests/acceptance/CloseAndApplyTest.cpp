// Closing and applying while the program is busy, on the real program: Alt+F4 pressed
// while a large picture is being saved, and a capture asked for right after the Save
// page's Apply, while live view restarts. Judged by the program's end, its files and its INI.
#include <filesystem>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

class CloseAndApply : public ProgramOnX {
 protected:
  // The temp files a save writes before they take the picture's name, in `folder`.
  int TempFiles(const std::string& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Native(folder), ec))
      n += e.path().filename().string().rfind("~lum", 0) == 0 && e.path().extension() == ".tmp";
    return n;
  }
};

// File > Save As of the camera's whole picture as TIFF, and Alt+F4 while the "saving"
// window shows: the save ends whole, and the program ends after it with its INI written.
TEST_F(CloseAndApply, AltF4DuringALargeSaveEndsTheProgram) {
  fs::create_directories(DriveC() + "/Image");
  Start();
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  ASSERT_NO_FATAL_FAILURE(Capture());
  const auto saveDialog = TypeSaveName("C:\\Image\\big.tif");
  ASSERT_TRUE(saveDialog);
  // The busy window takes the keyboard while the picture is written.
  ASSERT_TRUE(WaitForDialog("the saving window", saveDialog));
  Press("alt+F4");
  EXPECT_EQ(WaitForExit(120), 0);
  EXPECT_EQ(Shell("identify -format '%w %h' '" + Native("C:\\Image\\big.tif") + "' 2>&1"), "3840 3072");
  EXPECT_EQ(TempFiles("C:\\Image"), 0);
  EXPECT_EQ(Ini("USER", "SaveFolder"), "C:\\Image\\");
}

}  // namespace
}  // namespace acceptance
