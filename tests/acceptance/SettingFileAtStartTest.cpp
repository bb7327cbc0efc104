// A setting file named on the command line (/c) or loaded from the File menu: one that is not
// there or holds no settings (no USER section) loses none of the operator's settings, and one
// that is there is applied also on the very first start, when no INI file exists yet; one
// loaded from the File menu is named in the title at once. Judged by the screen (the error
// dialog, the main window's title, the Photo page), the pictures a capture saves, the error
// log and the INI file the close writes.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

// Setting files beside the program that hold no settings: none at all, an empty one, and one
// of bytes no setting file has (a picture's header, a UTF-16 text).
struct Unreadable {
  const char* name;
  std::string bytes;
  bool there;  // false: no file of that name
};
const Unreadable kUnreadable[] = {
    {"NoSuch", "", false},
    {"Empty", "", true},
    {"Garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), true},
    {"Utf16", std::string("\xFF\xFE[\0U\0S\0E\0R\0]\0\r\0\n\0", 18), true},
};

class SettingFileAtStart : public ProgramOnX {
 protected:
  // The settings page area under the tab strip, with the Photo page in front at start.
  static constexpr RECT kPageArea{650, 545, 930, 690};

  std::string FileText(const std::string& windowsPath) const {
    std::ifstream in(Native(windowsPath), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Puts the file beside the program when it is there at all; its Windows path.
  std::string Put(const Unreadable& u) {
    const std::string path = std::string("C:\\Lumora\\") + u.name + ".vex";
    fs::create_directories(Native("C:\\Lumora"));
    if (u.there) std::ofstream(Native("C:\\Lumora") + "/" + u.name + ".vex", std::ios::binary) << u.bytes;
    return path;
  }
  // The INI file holds the operator's settings as kOperatorsIni wrote them.
  void ExpectOperatorsIni() {
    EXPECT_EQ(Ini("USER", "SavePrefix"), "Mine_");
    EXPECT_EQ(Ini("USER", "SaveBody"), "$##");
    EXPECT_EQ(Ini("USER", "FileFormat"), "1");
    EXPECT_EQ(Ini("USER", "LongExposureMode"), "1");
    EXPECT_EQ(Ini("USER", "LongExposureTime"), "100");
  }
  std::vector<std::string> FilesIn(const std::string& windowsFolder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Native(windowsFolder), ec))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    return names;
  }
};

// The INI file holds the operator's settings (prefix Mine_, body $##, JPEG, a long exposure
// of 100 s).
constexpr const char* kOperatorsIni =
    "[USER]\nSavePrefix=Mine_\nSaveBody=$##\nFileFormat=1\nLongExposureMode=1\nLongExposureTime=100\n";

class NamedAtStart : public SettingFileAtStart, public testing::WithParamInterface<Unreadable> {};

// The start names a setting file that gives no settings. The error dialog says the settings
// file could not be read, and the program runs on the INI file's settings: the title names
// no setting file, the Photo page shows JPEG, and the close writes the operator's settings
// back as they were.
TEST_P(NamedAtStart, AFileWithoutSettingsLosesNothing) {
  WriteIni(kOperatorsIni);
  const std::string file = Put(GetParam());
  ASSERT_NO_FATAL_FAILURE(Launch({std::string("/c") + GetParam().name}));
  const auto dialog = WaitForDialog("the error dialog");
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(WaitForSplashToGo());
  ExpectShows(DialogWindow(*dialog, 220, 80), "start-error-setting-file.png");
  Press("Return");
  ASSERT_NO_FATAL_FAILURE(WaitForMainWindow());
  ASSERT_NO_FATAL_FAILURE(ExpectTitle("start-title-plain.png"));
  ExpectShows(InMain(kPageArea), "start-ini-photo-page.png");

  CloseByWindowManager();
  ASSERT_EQ(WaitForExit(120), 0);
  ExpectOperatorsIni();
  EXPECT_EQ(fs::exists(Native(file)), GetParam().there);
  if (GetParam().there) { EXPECT_EQ(FileText(file), GetParam().bytes) << "the file as it was"; }
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("005:0001 ", 0), 0u) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Files, NamedAtStart, testing::ValuesIn(kUnreadable),
                         [](const testing::TestParamInfo<Unreadable>& info) { return info.param.name; });

// Started on the operator's INI file, File > Setting > Load... of each file that gives no
// settings says it cannot be read, and nothing changes: the title names no setting file and
// the close writes the operator's settings back.
TEST_F(SettingFileAtStart, LoadingAFileWithoutSettingsChangesNothing) {
  WriteIni(kOperatorsIni);
  ASSERT_NO_FATAL_FAILURE(Start());
  size_t reported = 0;
  for (const Unreadable& u : kUnreadable) {
    if (!u.there) continue;
    SCOPED_TRACE(u.name);
    const auto load = TypeSettingFileToLoad(Put(u));
    ASSERT_TRUE(load);
    ASSERT_NO_FATAL_FAILURE(AnswerErrorBox(++reported, "005:0001", load));
  }
  ASSERT_NO_FATAL_FAILURE(ExpectTitle("start-title-plain.png"));
  CloseByWindowManager();
  ASSERT_EQ(WaitForExit(120), 0);
  ExpectOperatorsIni();
}

// No INI file yet; the setting file MySet.vex beside the program turns Auto Save on and
// chooses Quick, JPEG and the folder C:\Pics. The start with /cMySet applies it: the title
// names it, the Photo page shows its choices, a capture is saved as a JPEG picture in
// C:\Pics, and the close writes its settings into the new INI file (the setting file stays
// as it was).
TEST_F(SettingFileAtStart, ANamedFileIsAppliedOnTheFirstStart) {
  fs::create_directories(Native("C:\\Lumora"));
  const std::string set = "[USER]\nAutoSave=1\nFineMode=0\nFileFormat=1\nSaveFolder=C:\\Pics\n";
  std::ofstream(Native("C:\\Lumora") + "/MySet.vex") << set;
  ASSERT_FALSE(fs::exists(Native("C:\\Lumora\\Lumora.ini")));
  ASSERT_NO_FATAL_FAILURE(Start({"/cMySet"}));
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  ASSERT_NO_FATAL_FAILURE(ExpectTitle("start-title-setting-file.png"));
  ExpectShows(InMain(kPageArea), "start-setting-file-photo-page.png");

  ASSERT_NO_FATAL_FAILURE(Capture());
  std::string saved;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const std::string& name : FilesIn("C:\\Pics"))
          if (name.size() > 4 && name.substr(name.size() - 4) == ".jpg") saved = name;
        return !saved.empty();
      },
      "a JPEG picture in C:\\Pics", 120));
  ASSERT_TRUE(WaitForFile("C:\\Pics\\" + saved, 120));
  ASSERT_TRUE(WaitForMainWindowActive("the end of the save"));

  CloseByWindowManager();
  ASSERT_EQ(WaitForExit(120), 0);
  EXPECT_EQ(Ini("USER", "AutoSave"), "1");
  EXPECT_EQ(Ini("USER", "FineMode"), "0");
  EXPECT_EQ(Ini("USER", "FileFormat"), "1");
  EXPECT_EQ(Ini("USER", "SaveFolder"), "C:\\Pics\\");  // as the Save page writes it
  EXPECT_EQ(FileText("C:\\Lumora\\MySet.vex"), set);
}

// Started without one, File > Setting > Load... of MySet.vex: the title names it as soon
// as the load is done, as a start with /cMySet does, before any picture is taken.
TEST_F(SettingFileAtStart, AFileLoadedFromTheMenuIsNamedInTheTitleAtOnce) {
  fs::create_directories(Native("C:\\Lumora"));
  std::ofstream(Native("C:\\Lumora") + "/MySet.vex") << "[USER]\nFineMode=0\nFileFormat=1\n";
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ExpectTitle("start-title-plain.png"));
  ASSERT_TRUE(TypeSettingFileToLoad("C:\\Lumora\\MySet.vex"));
  ASSERT_NO_FATAL_FAILURE(ExpectTitle("start-title-setting-file.png"));
}

// The setting file LabSettingFileWithALongName.vex beside the program holds a prefix of 210
// letters and the body "$VEX$###". Its own name in place of "$VEX" makes the thumbnail of
// every picture saved by it 256 characters long, more than the strip reads: the start with
// /c says the name is too long (62551), as for any name too long, and the program runs on
// with the file's settings, which the close writes into the INI file.
TEST_F(SettingFileAtStart, ANameTooLongByTheSettingFilesOwnNameIsSaid) {
  fs::create_directories(Native("C:\\Lumora"));
  const std::string prefix(210, 'p');
  std::ofstream(Native("C:\\Lumora") + "/LabSettingFileWithALongName.vex")
      << "[USER]\nSaveFolder=C:\\Image\nSavePrefix=" << prefix << "\nSaveBody=$VEX$###\n";
  ASSERT_NO_FATAL_FAILURE(Launch({"/cLabSettingFileWithALongName"}));
  const auto box = WaitForDialog("the message that the name is too long");
  ASSERT_TRUE(box);
  ASSERT_TRUE(WaitForSplashToGo());
  ExpectShows(MessageBoxWindow(*box), "save-name-too-long.png");
  Press("Return");
  ASSERT_NO_FATAL_FAILURE(WaitForMainWindow());
  ASSERT_TRUE(WaitForMainWindowActive("the main window active"));

  CloseByWindowManager();
  ASSERT_EQ(WaitForExit(120), 0);
  EXPECT_EQ(Ini("USER", "SavePrefix"), prefix);
  EXPECT_EQ(Ini("USER", "SaveBody"), "$VEX$###");
  EXPECT_EQ(Ini("USER", "SaveFolder"), "C:\\Image");
}

}  // namespace
}  // namespace acceptance
