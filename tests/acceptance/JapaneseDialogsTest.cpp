// The platform's own windows in the Japanese locale, the default: File > Open and the folder
// browser of the Save page show their Japanese labels, buttons and drive names, each judged
// against a reviewed reference picture, and the Open dialog is worked in Japanese.
#include <filesystem>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

class JapaneseDialogs : public ProgramOnX {};

// File > Open shows "ファイルの場所(I):", "ファイル名(N):", "ファイルの種類(T):", "開く(O)" and
// "キャンセル"; a name typed into its field and Alt+O, the mnemonic of "開く(O)", open the
// picture. The folder browser of the Save page is "フォルダの参照", with "ローカル ディスク (C:)"
// at the top of its tree, and its "キャンセル" closes it.
TEST_F(JapaneseDialogs, FileOpenAndTheFolderBrowserSpeakJapanese) {
  Set("BOARD_NOISE", "0");
  fs::create_directories(DriveC() + "/Image");
  fs::create_directories(DriveC() + "/Data");
  ASSERT_EQ(Shell("convert -size 640x512 xc:red '" + Native("C:\\Image") + "/red.jpg' && echo ok"), "ok\n");
  ASSERT_NO_FATAL_FAILURE(Start());
  {
    SCOPED_TRACE("File > Open");
    ASSERT_NO_FATAL_FAILURE(Menu(0, "o"));
    const auto caption = WaitForDialog("the open dialog");
    ASSERT_TRUE(caption);
    // The name field's caret blinks.
    ExpectShows(DialogWindow(*caption, 300, 176), "details-open-ja.png", testenv::Tolerance{0, 40});
    ASSERT_TRUE(TypeFileName(*caption, "red.jpg"));
    Press("alt+o");
    ASSERT_TRUE(WaitForScreen(
        [&](const Picture& p) {
          return Count(p, LargePane(), [](uint32_t px) { return Red(px) > 200 && Green(px) < 60 && Blue(px) < 60; }) >
                 200000;
        },
        "the red picture in the large pane"));
    ASSERT_TRUE(WaitForMainWindowActive("the open dialog closed"));
  }
  {
    SCOPED_TRACE("the folder browser of the Save page");
    const auto caption = OpenSaveFolderBrowser();
    ASSERT_TRUE(caption);
    ExpectShows(DialogWindow(*caption, 200, 176), "details-browse-folder-ja.png");
    Click(DialogPoint(*caption, 169, 163));  // "キャンセル"
    ASSERT_TRUE(WaitForMainWindowActive("the folder browser closed"));
  }
}

}  // namespace
}  // namespace acceptance
