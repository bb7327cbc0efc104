// The names the user gives pictures, and the folder they go to: the thumbnail strip's
// captions show a name whole, its underscores and descenders too; Save As refuses, with a
// word and staying open, a name too long to keep and one too long for the strip to list,
// and a picture it saves the strip shows, then and at the next start; on a fresh drive the
// save folder is there from the start, so Save As and the folder browser open in it; a name
// another program takes while a capture is saved is left to it, and the capture goes on to the
// next free name.
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

class SaveNames : public ProgramOnX {
 protected:
  // The pictures in the save folder C:\Image (file names).
  std::vector<std::string> Pictures() const {
    std::vector<std::string> names;
    const fs::path folder = DriveC() + "/Image";
    if (!fs::is_directory(folder)) return names;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    return names;
  }

  // Save As with `name` (the dialog's filter adds ".tif"), waits until the picture is written
  // and the main window answers again.
  void SaveAs(const std::string& name) {
    ASSERT_TRUE(TypeSaveName(name));
    ASSERT_TRUE(WaitForFile("C:\\Image\\" + name + ".tif", 120));
    ASSERT_TRUE(WaitForMainWindowActive("the end of the save of " + name));
  }

  // Save As with `name`, which the program refuses: its message comes over the dialog, which
  // stays open after it; then the dialog is cancelled. Nothing is saved.
  void RefusedName(const std::string& name) {
    const auto dialog = TypeSaveName(name);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(WaitForDialog("the message over the save dialog", *dialog));
    Press("Return");
    ASSERT_TRUE(WaitForScreen(
        [&](const Picture& p) {
          const auto caption = acceptance::ActiveCaption(p);
          return caption && caption->left == dialog->left && caption->top == dialog->top;
        },
        "the save dialog open again"));
    Press("Escape");
    ASSERT_TRUE(WaitForMainWindowActive("the save dialog cancelled"));
  }

  // LabSettingFileWithALongName.vex beside the program: JPEG, C:\Image, `prefix` and the body
  // "$VEX$###", whose thumbnails are 19 characters longer than the prefix and the file's name.
  void WriteLongNamedSet(const std::string& prefix) {
    fs::create_directories(Native("C:\\Lumora"));
    std::ofstream(Native("C:\\Lumora") + "/LabSettingFileWithALongName.vex")
        << "[USER]\nFileFormat=0\nSaveFolder=C:\\Image\nSavePrefix=" << prefix << "\nSaveBody=$VEX$###\n";
  }

  // The message that the name is too long (62551), over `other` when it came from a dialog,
  // answered with Return; the program is then closed and has ended.
  void AnswerNameTooLongAndClose(std::optional<RECT> other = std::nullopt) {
    const auto box = WaitForDialog("the message that the name is too long", other);
    ASSERT_TRUE(box);
    ExpectShows(MessageBoxWindow(*box), "save-name-too-long.png");
    Press("Return");
    ASSERT_TRUE(WaitForMainWindowActive("the main window active again"));
    CloseByWindowManager();
    ASSERT_EQ(WaitForExit(120), 0);
  }

  // The strip's leftmost slot (the first picture of a list of one) shows a picture (not the
  // blank control).
  bool ShowsThumbnail(const Picture& p) const { return Distinct(p, StripThumbnail(0)) > 20; }
};

// On a fresh drive the save folder C:\Image is made when the program starts: Save As opens
// in it ("Look in" names it), the folder browser of the Save page shows it chosen, and a
// name typed with its folder is saved there.
TEST_F(SaveNames, TheSaveFolderIsThereFromTheStart) {
  Set("LCID", "0x0409");
  Set("BOARD_NOISE", "0");
  fs::create_directories(DriveC() + "/Data");
  ASSERT_FALSE(fs::exists(DriveC() + "/Image"));
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(fs::is_directory(DriveC() + "/Image"));
  ASSERT_NO_FATAL_FAILURE(Capture());
  ASSERT_NO_FATAL_FAILURE(ExpectSaveFolderDialogs());
  ASSERT_TRUE(TypeSaveName("C:\\Image\\typed"));
  EXPECT_TRUE(WaitForFile("C:\\Image\\typed.tif", 120));
}

// A name longer than any path can be is refused by the dialog, one whose thumbnail the strip
// could not read by the program: each with a message, the dialog staying open, nothing
// saved. The longest name that fits is saved, and the strip shows it without an error, also
// when the program starts again.
TEST_F(SaveNames, NamesTooLongAreRefusedAndAPictureSavedIsListed) {
  Set("BOARD_NOISE", "0");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Capture());
  ASSERT_NO_FATAL_FAILURE(RefusedName(std::string(300, 'n')));
  // C:\Image\ and 240 letters with ".tif" would do; the thumbnail, C:\Image\s\ and the
  // name with "t.jpg", would be 256 characters.
  ASSERT_NO_FATAL_FAILURE(RefusedName(std::string(240, 'n')));
  EXPECT_TRUE(Pictures().empty());

  // The thumbnail's path is 254 characters, as long as the strip reads.
  const std::string longest(238, 'n');
  ASSERT_NO_FATAL_FAILURE(SaveAs(longest));
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return ShowsThumbnail(p); }, "the picture in the strip"));
  EXPECT_TRUE(WaitForMainWindowActive("no message after the strip's refresh"));

  CloseByWindowManager();
  ASSERT_EQ(WaitForExit(), 0);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return ShowsThumbnail(p); }, "the picture in the strip at start"));
  // Live view is up (the window answers); no message came over it.
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Distinct(p, SmallPane()) > 200; }, "live view"));
  EXPECT_TRUE(WaitForMainWindowActive("no message at start"));
  EXPECT_EQ(Pictures(), std::vector<std::string>{longest + ".tif"});
}

// Names with underscores and descenders show whole in the strip's captions. The pictures
// are saved a second apart, so the strip's order (newest first) is the order of the saves.
TEST_F(SaveNames, TheStripsCaptionsShowNamesWhole) {
  Set("BOARD_NOISE", "0");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Capture());
  std::time_t last = 0;
  for (const char* name : {"Img_001gjpqy", "Img_002gjpqy", "Sample_qypg", "jpg_gyp_q", "Img_005gjpqy"}) {
    WaitUntil([&] { return std::time(nullptr) > last; }, "the next second");
    ASSERT_NO_FATAL_FAILURE(SaveAs(name));
    last = std::time(nullptr);
  }
  ExpectShows(Strip(), "names-strip.png");
}

// File > Setting > Load... of LabSettingFileWithALongName.vex, whose prefix of 210 letters
// and body "$VEX$###" give, with the file's own name in place of "$VEX", thumbnails of 256
// characters: the load says the name is too long (62551), and the file's settings stay in
// force; the close writes them into the INI file.
TEST_F(SaveNames, ANameTooLongByALoadedSettingFilesNameIsSaid) {
  const std::string prefix(210, 'p');
  WriteLongNamedSet(prefix);
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto load = TypeSettingFileToLoad("C:\\Lumora\\LabSettingFileWithALongName.vex");
  ASSERT_TRUE(load);
  ASSERT_NO_FATAL_FAILURE(AnswerNameTooLongAndClose(load));
  EXPECT_EQ(Ini("USER", "SavePrefix"), prefix);
  EXPECT_EQ(Ini("USER", "SaveBody"), "$VEX$###");
}

// Started with /c and that setting file holding a prefix of 208 letters, which fits; two more
// letters typed at the prefix's end and Apply on the Save page: the name is too long with the
// setting file's name in place of "$VEX" (62551), and nothing is stored.
TEST_F(SaveNames, ApplySaysANameTooLongByTheSettingFilesName) {
  constexpr POINT kSaveTab{757, 532}, kPrefix{770, 620}, kApply{921, 679};
  constexpr RECT kPage{650, 545, 930, 690};
  const std::string prefix(208, 'p');
  WriteLongNamedSet(prefix);
  ASSERT_NO_FATAL_FAILURE(Start({"/cLabSettingFileWithALongName"}));
  EXPECT_TRUE(WaitForMainWindowActive("no message at start"));
  const Picture photoPage = Shot();
  ASSERT_TRUE(ClickUntil(InMain(kSaveTab.x, kSaveTab.y),
                         [&](const Picture& p) { return Changed(photoPage, p, InMain(kPage)) > 500; }, "the Save page"));
  const RECT prefixEdit = InMain(RECT{kPrefix.x - 60, kPrefix.y - 8, kPrefix.x + 60, kPrefix.y + 8});
  const Picture before = Shot();
  Click(InMain(kPrefix.x, kPrefix.y));
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(before, p, prefixEdit) > 0; }, "the caret in the prefix"));
  Press("End");
  Type("pp");
  Click(InMain(kApply.x, kApply.y));
  ASSERT_NO_FATAL_FAILURE(AnswerNameTooLongAndClose());
  EXPECT_EQ(Ini("USER", "SavePrefix"), prefix) << "Apply stored nothing";
}

// Fine TIFF saved automatically on EXPOSURE, while another program writes its own picture
// into C:\\Image under the name the save takes: once as the capture is written (its new file
// there, not yet named), once over the capture as its thumbnail is made. Each capture is
// saved whole under the next free name with its thumbnail, none is said saved where it is
// not, the other program's pictures stay as it wrote them, and no box comes; the title
// names where the last capture lies, without "*".
TEST_F(SaveNames, ANameAnotherProgramTakesWhileThePictureIsSavedIsLeftToIt) {
  struct Round {
    const char* what;
    const char* held;   // the pass held, as its pipe is named
    const char* taken;  // what the other program writes then
    const char* saved;  // where the capture lands
  } rounds[] = {
      {"as the capture is written", "imaging.FileWritten.1", "Img_001", "Img_002"},
      // The control's saves so far: the first capture, its second try, its thumbnail; the
      // second capture, and then its thumbnail.
      {"as its thumbnail is made", "imaging.SaveFile.1", "Img_003", "Img_004"},
  };
  fs::create_directories(DriveC() + "/Image/s");
  WriteIni("[USER]\r\nFineMode=1\r\nAutoSave=1\r\nFileFormat=4\r\nSaveFolder=C:\\Image\r\nSavePrefix=Img_\r\n"
           "SaveBody=$###\r\n");
  Set("FAULTS", "imaging.FileWritten=hold:0:1;imaging.SaveFile=hold:4:1");
  ASSERT_NO_FATAL_FAILURE(StartLive());
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.what);
    auto expose = [&] { Click(InMain(749, 470)); };
    expose();
    const std::string point = std::string(r.held).substr(0, std::string(r.held).rfind('.'));
    const int held = CatchHeld(point, 1, "", expose, 10);
    ASSERT_GE(held, 0);
    const std::string other = Native("C:\\Image") + "/" + r.taken + ".tif";
    EXPECT_EQ(Shell("convert -size 64x64 xc:navy '" + other + "' && echo ok"), "ok\n");
    LetGo(held);
    ASSERT_TRUE(WaitForFile("C:\\Image\\s\\" + std::string(r.saved) + "t.jpg", 120));
    ASSERT_TRUE(WaitForMainWindowActive("the end of the save"));
    EXPECT_EQ(Shell("identify -format '%w %h' '" + other + "' 2>&1"), "64 64");
    ExpectTheFineSaveWhole(r.saved);
    EXPECT_FALSE(fs::exists(Native("C:\\Image\\s\\" + std::string(r.taken) + "t.jpg"))) << "no thumbnail of the capture";
  }
  EXPECT_EQ(Pictures().size(), 4u);
  ASSERT_NO_FATAL_FAILURE(ExpectTitle("save-next-free-title.png"));
  EXPECT_TRUE(LogLines().empty());
  EXPECT_EQ(CloseByAltF4(), 0);
}

}  // namespace
}  // namespace acceptance
