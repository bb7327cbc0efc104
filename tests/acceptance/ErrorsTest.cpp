// Errors over a day's work and the settings at the end: damaged pictures opened among good
// ones, a run of errors that ends the program, an INI file that cannot be written, and a
// picture that cannot be saved.
// Judged by the screen, the exit status, the error log beside the program and the INI.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramIni = "C:\\Lumora\\Lumora.ini";

class Errors : public ProgramOnX {
 protected:
  // The pictures the scenarios open: two good ones of plain colours and a damaged one.
  void MakePictures() {
    fs::create_directories(DriveC() + "/Image/s");
    ASSERT_EQ(Shell("convert -size 640x512 xc:red '" + Native("C:\\Image") + "/red.jpg' && echo ok"), "ok\n");
    ASSERT_EQ(Shell("convert -size 640x512 xc:blue '" + Native("C:\\Image") + "/blue.jpg' && echo ok"), "ok\n");
    // A picture cut short after its first bytes, as a failed copy leaves it.
    std::ifstream red(Native("C:\\Image\\red.jpg"), std::ios::binary);
    std::string head(200, '\0');
    red.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(Native("C:\\Image") + "/damaged.jpg", std::ios::binary) << head;
  }
  // File > Open with `path` typed into the name field and Return pressed; the dialog's caption.
  void Open(const std::string& path, RECT* caption = nullptr) {
    Menu(0, "o");
    ASSERT_FALSE(HasFatalFailure());
    const auto dialog = WaitForDialog("the open dialog");
    ASSERT_TRUE(dialog);
    if (caption) *caption = *dialog;
    ASSERT_TRUE(TypeFileName(*dialog, path));
    Press("Return");
  }
  // The damaged picture opened: the error box comes, Return answers it.
  void OpenDamaged() {
    RECT openDialog{};
    Open("C:\\Image\\damaged.jpg", &openDialog);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForDialog("the error box", openDialog));
    Press("Return");
    ASSERT_TRUE(WaitForMainWindowActive("the main window after the error box"));
  }
  // A good picture opened: the large pane shows its colour.
  void OpenGood(const std::string& path, bool red) {
    Open(path);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForScreen(
        [&](const Picture& p) {
          return Count(p, LargePane(), [red](uint32_t px) {
                   const int own = red ? Red(px) : Blue(px), other = red ? Blue(px) : Red(px);
                   return own > 200 && other < 60 && Green(px) < 60;
                 }) > 200000;
        },
        path + " in the large pane"));
  }
  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// A damaged picture now and then, with good pictures opened between, is reported every time
// and the program works on: eleven of them are no storm. Live view is switched off first, as
// for looking through pictures.
TEST_F(Errors, DamagedPicturesWithGoodOnesBetweenLeaveTheProgramRunning) {
  ASSERT_NO_FATAL_FAILURE(MakePictures());
  Start();
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  ASSERT_NO_FATAL_FAILURE(Menu(3, "o"));  // Live > On, checked: off
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE("damaged picture " + std::to_string(i + 1));
    ASSERT_NO_FATAL_FAILURE(OpenDamaged());
    ASSERT_TRUE(Running());
    if (i < 10) {
      ASSERT_NO_FATAL_FAILURE(OpenGood(i % 2 ? "C:\\Image\\blue.jpg" : "C:\\Image\\red.jpg", i % 2 == 0));
    }
  }
  EXPECT_TRUE(Running());
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 11u);
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("120:", 0), 0u) << line;
  fs::remove(Native(kProgramIni));
  CloseByWindowManager();
  EXPECT_EQ(WaitForExit(120), 0);
  EXPECT_TRUE(fs::exists(Native(kProgramIni)));
}

// Eleven damaged pictures in a row are a storm: the program ends with status 255, but the
// settings of the run are written first and the log says why it ended.
TEST_F(Errors, ElevenDamagedPicturesInARowEndTheProgramWithItsSettingsWritten) {
  ASSERT_NO_FATAL_FAILURE(MakePictures());
  Start();
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  fs::remove(Native(kProgramIni));
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("damaged picture " + std::to_string(i + 1));
    ASSERT_NO_FATAL_FAILURE(OpenDamaged());
  }
  ASSERT_TRUE(Running());
  ASSERT_NO_FATAL_FAILURE(Open("C:\\Image\\damaged.jpg"));
  EXPECT_EQ(WaitForExit(120), 255);
  EXPECT_TRUE(fs::exists(Native(kProgramIni))) << "the settings are written before the end";
  EXPECT_FALSE(Ini("USER", "ExposureTime").empty());
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines.back().rfind("120:", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find("Lumora ended: 11 reports of error type 120 in a row"), std::string::npos) << lines.back();
}

// An INI file that cannot be written: closing says so in the error box while the window is
// still there, the program ends once the box is answered, and the file is as it was.
TEST_F(Errors, AReadOnlyIniIsReportedOnClosingAndKeptAsItWas) {
  WriteIni("[USER]\nExposureTime=5\n");
  const std::string ini = Native(kProgramIni);
  fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = FileText(ini);
  Start();
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  CloseByWindowManager();
  ASSERT_TRUE(WaitForDialog("the error box on closing"));
  EXPECT_TRUE(Running()) << "the box comes before the end";
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("002:0001 ", 0), 0u) << lines[0];
  Press("Return");
  EXPECT_EQ(WaitForExit(120), 0);
  EXPECT_EQ(FileText(ini), before);
}

// A full disk: File > Save As of a fresh capture as C:\Image\full_disk.tif says the picture
// cannot be written (420:004) and writes nothing, and the title still marks the picture
// unsaved under the name it had ("* [NO NAME]"), not as saved under the name asked for.
TEST_F(Errors, ASaveOnAFullDiskLeavesThePictureMarkedUnsaved) {
  Set("DISK_FREE", "2000");
  ASSERT_NO_FATAL_FAILURE(StartLive());
  ASSERT_NO_FATAL_FAILURE(Capture());
  ASSERT_NO_FATAL_FAILURE(ExpectTitle("save-unsaved-title.png"));
  // The Save As dialog may still show as the error is logged: the box is the dialog after it.
  const auto saveAs = TypeSaveName("C:\\Image\\full_disk.tif");
  ASSERT_TRUE(saveAs);
  ASSERT_NO_FATAL_FAILURE(AnswerErrorBox(1, "420:0004", saveAs));
  ASSERT_NO_FATAL_FAILURE(ExpectTitle("save-unsaved-title.png"));
  EXPECT_FALSE(fs::exists(Native("C:\\Image\\full_disk.tif")));
  CloseByWindowManager();
  EXPECT_EQ(WaitForExit(120), 0);
}

}  // namespace
}  // namespace acceptance
