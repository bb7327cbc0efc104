// The open and save dialogs, driven as a user would through the test responder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "Config.h"
#include "DialogDriver.h"
#include "ModuleRegistry.h"
#include "TestEnv.h"
#include "commdlg/DialogIds.h"
#include "display/Png.h"
#include "user/Driver.h"
#include "user/Input.h"
#include "user/Responder.h"
#include "windows.h"

namespace responder = plat::user::responder;
namespace dd = dialogdriver;

namespace {

void Touch(const std::string& relative) {
  std::string native = testenv::DriveC() + "/" + relative;
  std::filesystem::create_directories(std::filesystem::path(native).parent_path());
  std::ofstream(native) << "x";
}

const char kPictures[] = "Pictures\0*.jpg;*.bmp\0Jpeg\0*.jpg\0Bmp\0*.bmp\0All Files\0*.*\0";

// The dialogs' behaviour, read through their English texts (FileDialogLanguage below has
// both languages).
class FileDialogs : public testing::Test {
 protected:
  void SetUp() override {
    plat::config::Set("LCID", "0x0409");
    responder::Reset();
    Touch("Pics/a.jpg");
    Touch("Pics/b.bmp");
    Touch("Pics/notes.txt");
    Touch("Pics/Sub/c.jpg");
    ofn_.lStructSize = sizeof ofn_;
    ofn_.lpstrFilter = kPictures;
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = sizeof file_;
    ofn_.lpstrFileTitle = title_;
    ofn_.nMaxFileTitle = sizeof title_;
    ofn_.lpstrInitialDir = "C:\\Pics";
    ofn_.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  }
  void TearDown() override { plat::config::Set("LCID", std::nullopt); }
  // Runs `script` in the dialog once it is up; a script that leaves it open cancels it.
  void Script(std::function<void(HWND)> script) {
    responder::Push([script](const responder::Shown& s) {
      script(s.hwnd);
      if (dd::StillOpen(s.hwnd)) dd::Press(s.hwnd, IDCANCEL);
      return 0;
    });
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& s : responder::History())
      if (s.messageBox) texts.push_back(s.text);
    return texts;
  }

  OPENFILENAMEA ofn_{};
  char file_[MAX_PATH] = {};
  char title_[64] = {};
};

TEST_F(FileDialogs, ChoosesAnExistingFileFromTheFilteredList) {
  std::vector<std::string> shown;
  bool stayed = true;
  Script([&](HWND d) {
    shown = dd::Entries(d, IDC_FILE_FILES);
    dd::TypeAndOk(d, "a.jpg");
    stayed = dd::StillOpen(d);
  });
  ofn_.Flags |= OFN_FILEMUSTEXIST;
  ASSERT_TRUE(GetOpenFileNameA(&ofn_));
  EXPECT_FALSE(stayed);
  // Up, the subfolder, then only the files the first filter lets through.
  EXPECT_EQ(shown, (std::vector<std::string>{"..", "Sub", "a.jpg", "b.bmp"}));
  EXPECT_STREQ(file_, "C:\\Pics\\a.jpg");
  EXPECT_STREQ(title_, "a.jpg");
  EXPECT_EQ(ofn_.nFileOffset, 8);
  EXPECT_EQ(ofn_.nFileExtension, 10);
  EXPECT_EQ(ofn_.nFilterIndex, 1u);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(responder::History()[0].caption, "Open");
}

TEST_F(FileDialogs, DoubleClickingAFileChoosesIt) {
  Script([&](HWND d) { dd::DoubleClick(d, IDC_FILE_FILES, "b.bmp"); });
  ASSERT_TRUE(GetOpenFileNameA(&ofn_));
  EXPECT_STREQ(file_, "C:\\Pics\\b.bmp");
}

TEST_F(FileDialogs, RefusesNamesThatDoNotLeadToAFile) {
  struct Case {
    DWORD flags;
    const char* typed;
    const char* message;
  } cases[] = {
      {OFN_FILEMUSTEXIST, "missing.jpg", "missing.jpg\nFile not found.\nCheck the file name and try again."},
      {OFN_PATHMUSTEXIST, "Nowhere\\x.jpg", "C:\\Pics\\Nowhere\\x.jpg\nPath does not exist.\nCheck the path and try again."},
      {0, "bad|name.jpg", "bad|name.jpg\nThe file name is not valid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    responder::Reset();
    bool stayed = false;
    Script([&](HWND d) {
      dd::TypeAndOk(d, c.typed);
      stayed = dd::StillOpen(d);
      dd::TypeAndOk(d, "a.jpg");
    });
    ofn_.Flags = OFN_EXPLORER | c.flags;
    ASSERT_TRUE(GetOpenFileNameA(&ofn_));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.message});
    EXPECT_STREQ(file_, "C:\\Pics\\a.jpg");
  }
  // A file that cannot be looked at (a share that does not answer for it; here a link that
  // leads only to itself) may be there: it is no file not found.
  const std::string loop = testenv::DriveC() + "/Pics/loop.jpg";
  ASSERT_EQ(symlink("loop.jpg", loop.c_str()), 0);
  responder::Reset();
  Script([](HWND d) { dd::TypeAndOk(d, "loop.jpg"); });
  ofn_.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
  EXPECT_TRUE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_STREQ(file_, "C:\\Pics\\loop.jpg");
  unlink(loop.c_str());
}

// A name Windows could not keep (a path of MAX_PATH characters or more with its end, or more
// than 255 characters in one name) is refused with a word and the dialog stays open; one
// character less is taken.
TEST_F(FileDialogs, RefusesANameTooLongToKeep) {
  const std::string tooLong = "The file name is too long.\nType a shorter name and try again.";
  struct Case {
    std::string typed;
    bool refused;
  } cases[] = {
      {std::string(300, 'a') + ".jpg", true},
      {std::string(252, 'a'), true},            // C:\Pics\ and 252: 260 characters
      {std::string(251, 'a'), false},           // 259
      {"C:\\" + std::string(256, 'b'), true},  // 259, but one name of 256
      {"C:\\" + std::string(255, 'b'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.size());
    responder::Reset();
    bool stayed = false;
    Script([&](HWND d) {
      dd::TypeAndOk(d, c.typed.c_str());
      stayed = dd::StillOpen(d);
    });
    file_[0] = '\0';
    const BOOL chosen = GetSaveFileNameA(&ofn_);
    EXPECT_EQ(stayed, c.refused);
    EXPECT_EQ(chosen, !c.refused);
    EXPECT_EQ(Boxes(), c.refused ? std::vector<std::string>{tooLong} : std::vector<std::string>{});
    if (!c.refused) {
      EXPECT_EQ(std::strlen(file_), c.typed.size() + (c.typed[1] == ':' ? 0 : 8));
    }
    EXPECT_EQ(CommDlgExtendedError(), 0u);
  }
}

// A file there, or one that cannot be looked at (a share that does not answer for it; here a
// link that leads only to itself), is asked about before it is chosen to be replaced.
TEST_F(FileDialogs, AsksBeforeReplacingAFileAndHonoursTheAnswer) {
  const std::string loop = testenv::DriveC() + "/Pics/loop.bmp";
  ASSERT_EQ(symlink("loop.bmp", loop.c_str()), 0);
  for (const std::string name : {"b.bmp", "loop.bmp"}) {
    for (int answer : {IDYES, IDNO}) {
      SCOPED_TRACE(name + " " + std::to_string(answer));
      responder::Reset();
      bool stayed = false;
      Script([&](HWND d) {
        dd::TypeAndOk(d, name.c_str());
        stayed = dd::StillOpen(d);
      });
      responder::Push([answer](const responder::Shown&) { return answer; });
      ofn_.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT;
      file_[0] = '\0';
      BOOL chosen = GetSaveFileNameA(&ofn_);
      EXPECT_EQ(Boxes(), std::vector<std::string>{name + " already exists.\nDo you want to replace it?"});
      EXPECT_EQ(chosen, answer == IDYES);
      EXPECT_EQ(stayed, answer == IDNO);  // No keeps the dialog open for another name
      if (answer == IDYES) {
        EXPECT_EQ(std::string(file_), "C:\\Pics\\" + name);
      }
      EXPECT_EQ(CommDlgExtendedError(), 0u);
    }
  }
  unlink(loop.c_str());
}

TEST_F(FileDialogs, FilterIndexChoosesTheListAndTheDefaultExtensionCompletesTheName) {
  struct Case {
    const char* typed;
    const char* path;
    bool extensionDifferent;
  } cases[] = {
      {"new", "C:\\Pics\\new.bmp", false},
      {"new.tif", "C:\\Pics\\new.tif", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    responder::Reset();
    std::vector<std::string> before, after;
    LRESULT shownType = -1;
    Script([&](HWND d) {
      shownType = SendDlgItemMessageA(d, IDC_FILE_TYPES, CB_GETCURSEL, 0, 0);
      before = dd::Entries(d, IDC_FILE_FILES);
      dd::Choose(d, IDC_FILE_TYPES, 1);  // "Jpeg"
      after = dd::Entries(d, IDC_FILE_FILES);
      dd::TypeAndOk(d, c.typed);
    });
    ofn_.nFilterIndex = 3;  // "Bmp"
    ofn_.lpstrDefExt = "bmp";
    file_[0] = '\0';
    ASSERT_TRUE(GetSaveFileNameA(&ofn_));
    EXPECT_EQ(shownType, 2);
    EXPECT_EQ(before, (std::vector<std::string>{"..", "Sub", "b.bmp"}));
    EXPECT_EQ(after, (std::vector<std::string>{"..", "Sub", "a.jpg"}));
    EXPECT_STREQ(file_, c.path);
    EXPECT_EQ(ofn_.nFilterIndex, 2u);
    EXPECT_STREQ(file_ + ofn_.nFileExtension, std::strrchr(c.path, '.') + 1);
    EXPECT_EQ((ofn_.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.extensionDifferent);
  }
}

TEST_F(FileDialogs, AFilterIndexOutOfRangeShowsTheFirstPair) {
  LRESULT shownType = -1;
  Script([&](HWND d) { shownType = SendDlgItemMessageA(d, IDC_FILE_TYPES, CB_GETCURSEL, 0, 0); });
  ofn_.nFilterIndex = 9;
  EXPECT_FALSE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(shownType, 0);
  EXPECT_EQ(CommDlgExtendedError(), 0u);  // cancelled, not failed
}

TEST_F(FileDialogs, WalksIntoFoldersAndBackUp) {
  std::vector<std::string> inSub, afterDots, atRoot, wild;
  Script([&](HWND d) {
    dd::DoubleClick(d, IDC_FILE_FILES, "Sub");
    inSub = dd::Entries(d, IDC_FILE_FILES);
    dd::TypeAndOk(d, "..");
    afterDots = dd::Entries(d, IDC_FILE_FILES);
    dd::Press(d, IDC_FILE_UP);
    atRoot = dd::Entries(d, IDC_FILE_FILES);
    dd::TypeAndOk(d, "Pics\\*.txt");  // a wildcard name filters instead of choosing
    dd::TypeAndOk(d, "*.txt");
    wild = dd::Entries(d, IDC_FILE_FILES);
    dd::TypeAndOk(d, "Pics\\Sub\\c.jpg");
  });
  ASSERT_TRUE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(inSub, (std::vector<std::string>{"..", "c.jpg"}));
  EXPECT_EQ(afterDots, (std::vector<std::string>{"..", "Sub", "a.jpg", "b.bmp"}));
  EXPECT_NE(std::find(atRoot.begin(), atRoot.end(), "Pics"), atRoot.end());
  EXPECT_EQ(std::find(atRoot.begin(), atRoot.end(), ".."), atRoot.end());  // nothing above a drive
  EXPECT_STREQ(file_, "C:\\Pics\\Sub\\c.jpg");
}

TEST_F(FileDialogs, ALongFolderScrollsToTheFileThatADoubleClickChooses) {
  for (int i = 0; i < 60; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Many/p%02d.jpg", i);
    Touch(name);
  }
  ofn_.lpstrInitialDir = "C:\\Many";
  std::string picked;
  Script([&](HWND d) {
    HWND list = GetDlgItem(d, IDC_FILE_FILES);
    RECT c;
    GetClientRect(list, &c);
    const int item = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    const int rows = c.bottom / item;
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    const int thick = GetSystemMetrics(SM_CXVSCROLL);
    const int barX = origin.x + c.right + thick / 2;
    // A click in the list gives it the wheel; the thumb goes to the end, the wheel back a notch.
    plat::user::driver::Click(origin.x + 20, origin.y + item / 2);
    plat::user::driver::WaitIdle();
    plat::user::driver::Drag({barX, origin.y + thick + 3}, {barX, origin.y + c.bottom + 20});
    plat::user::input::Wheel(1);
    plat::user::driver::WaitIdle();
    const int row = rows - 1;  // the last whole row shown
    const int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    picked = dd::Entries(d, IDC_FILE_FILES)[static_cast<size_t>(top + row)];
    plat::user::driver::DoubleClick(origin.x + 20, origin.y + row * item + item / 2);
    plat::user::driver::WaitIdle();
  });
  ASSERT_TRUE(GetOpenFileNameA(&ofn_));
  // ".." and 60 files: the last page less the wheel's three rows.
  EXPECT_EQ(picked, "p" + std::to_string(60 - 3 - 1) + ".jpg");
  EXPECT_EQ(file_, "C:\\Many\\" + picked);
}

TEST_F(FileDialogs, TheChosenFolderBecomesCurrentUnlessTheCallerSaysNo) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    responder::Reset();
    SetCurrentDirectoryA("C:\\Lumora");
    Script([&](HWND d) { dd::TypeAndOk(d, "Sub\\c.jpg"); });
    ofn_.Flags = OFN_EXPLORER | (keep ? OFN_NOCHANGEDIR : 0);
    ASSERT_TRUE(GetOpenFileNameA(&ofn_));
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_STREQ(current, keep ? "C:\\Lumora" : "C:\\Pics\\Sub");
  }
}

// A folder named with a separator at its end is the folder itself: "Look in" names it and
// the list shows what it holds, in both styles.
TEST_F(FileDialogs, AnInitialFolderEndingInASeparatorIsThatFolder) {
  for (const char* initial : {"C:\\Pics\\", "C:\\Pics", "C:/Pics/", "C:\\Pics\\\\"}) {
    SCOPED_TRACE(initial);
    responder::Reset();
    std::string lookIn;
    std::vector<std::string> files;
    Script([&](HWND d) {
      HWND combo = GetDlgItem(d, IDC_FILE_DRIVES);
      char text[MAX_PATH] = {};
      SendMessageA(combo, CB_GETLBTEXT, SendMessageA(combo, CB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(text));
      lookIn = text;
      lookIn.erase(0, lookIn.find_first_not_of(' '));
      files = dd::Entries(d, IDC_FILE_FILES);
      dd::TypeAndOk(d, "new.jpg");
    });
    ofn_.lpstrInitialDir = initial;
    file_[0] = '\0';
    ASSERT_TRUE(GetSaveFileNameA(&ofn_));
    EXPECT_EQ(lookIn, "Pics");
    EXPECT_EQ(files, (std::vector<std::string>{"..", "Sub", "a.jpg", "b.bmp"}));
    EXPECT_STREQ(file_, "C:\\Pics\\new.jpg");
  }
}

TEST_F(FileDialogs, StartsInTheFolderOfTheInitialNameWithItsNameFilledIn) {
  std::string typed, title;
  Script([&](HWND d) {
    typed = dd::Text(GetDlgItem(d, IDC_FILE_NAME));
    title = dd::Text(d);
    dd::Press(d, IDOK);
  });
  std::strcpy(file_, "C:\\Pics\\Sub\\c.jpg");
  ofn_.lpstrTitle = "Load Setting File";
  ASSERT_TRUE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(typed, "c.jpg");
  EXPECT_EQ(title, "Load Setting File");
  EXPECT_STREQ(file_, "C:\\Pics\\Sub\\c.jpg");
}

// The name field has the focus, its name selected, from the moment the dialog shows: a
// name typed at once replaces it, and Enter takes it. (A timer, read only once the keys
// have been, cancels a dialog that took them elsewhere.)
TEST_F(FileDialogs, ANameTypedAtOnceGoesIntoTheNameField) {
  static HWND shown = nullptr;
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    responder::Reset();
    UINT_PTR timer = 0;
    responder::Push([&](const responder::Shown& s) {
      plat::user::driver::TypeText("a.jpg\n");
      shown = s.hwnd;
      timer = SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR, DWORD) {
        if (IsWindow(shown)) PostMessageA(shown, WM_COMMAND, IDCANCEL, 0);
      });
      return 0;
    });
    std::strcpy(file_, "b.bmp");
    ASSERT_TRUE(save ? GetSaveFileNameA(&ofn_) : GetOpenFileNameA(&ofn_));
    KillTimer(nullptr, timer);
    EXPECT_STREQ(file_, "C:\\Pics\\a.jpg");
  }
}

TEST_F(FileDialogs, ReportsWhyItCouldNotAnswer) {
  // A buffer too small for the path: the caller learns the size it needs.
  Script([&](HWND d) { dd::TypeAndOk(d, "a.jpg"); });
  ofn_.nMaxFile = 8;
  EXPECT_FALSE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD needed;
  std::memcpy(&needed, file_, sizeof needed);
  EXPECT_EQ(needed, 14);

  ofn_.nMaxFile = sizeof file_;
  responder::FailNextDialog();
  EXPECT_FALSE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_DIALOGFAILURE));

  ofn_.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameA(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST_F(FileDialogs, OldStyleDialogSwitchesDrives) {
  std::filesystem::create_directories(testenv::ScratchDir() + "/d");
  std::ofstream(testenv::ScratchDir() + "/d/x.jpg") << "x";
  plat::config::Set("DRIVES", "D=" + testenv::ScratchDir() + "/d");
  std::vector<std::string> drives, files;
  std::string folder;
  Script([&](HWND d) {
    HWND combo = GetDlgItem(d, IDC_FILE_DRIVES);
    for (int i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
      char text[64] = {};
      SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      drives.push_back(text);
    }
    dd::Choose(d, IDC_FILE_DRIVES, 1);
    folder = dd::Text(GetDlgItem(d, IDC_FILE_FOLDERPATH));
    files = dd::Entries(d, IDC_FILE_FILES);
    dd::TypeAndOk(d, "x.jpg");
  });
  ofn_.Flags = OFN_FILEMUSTEXIST;  // the old style, on the stand-in's own template
  BOOL chosen = GetOpenFileNameA(&ofn_);
  plat::config::Set("DRIVES", std::nullopt);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(drives, (std::vector<std::string>{"Local Disk (C:)", "Local Disk (D:)", "Local Disk (Z:)"}));
  EXPECT_EQ(folder, "D:\\");
  EXPECT_EQ(files, std::vector<std::string>{"x.jpg"});
  EXPECT_STREQ(file_, "D:\\x.jpg");
}

// The old-style dialog on a program's own template, with a hook that trims it to a
// folder picker the way the toolkit does.
std::vector<UINT> g_hookMessages;
UINT_PTR CALLBACK FolderPickerHook(HWND d, UINT msg, WPARAM, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    g_hookMessages.push_back(msg);
    EXPECT_EQ(reinterpret_cast<LPOPENFILENAMEA>(lParam)->lCustData, 77);
    for (int id : {1090, 1152, 1120, 1089, 1136}) ShowWindow(GetDlgItem(d, id), SW_HIDE);
    SetDlgItemTextA(d, 1152, "noclose");
    SetFocus(GetDlgItem(d, 1121));
    return FALSE;
  }
  if (msg == RegisterWindowMessageA(FILEOKSTRINGA)) g_hookMessages.push_back(msg);
  return FALSE;
}

TEST_F(FileDialogs, OldStyleTemplateWithAHookPicksAFolder) {
  HMODULE module = plat::RegisterModule(plat::ModuleSpec{"FolderPicker.dll", "C:\\Lumora", {}, {}, true});
  g_hookMessages.clear();
  std::vector<std::string> folders, afterOpen;
  std::string shownPath;
  bool stayedOnAncestor = false;
  Script([&](HWND d) {
    folders = dd::Entries(d, 1121);
    shownPath = dd::Text(GetDlgItem(d, 1088));
    dd::DoubleClick(d, 1121, "Sub");
    afterOpen = dd::Entries(d, 1121);
    // OK on another folder of the list opens it rather than ending the dialog.
    dd::Select(d, 1121, "Pics");
    dd::Press(d, IDOK);
    stayedOnAncestor = dd::StillOpen(d);
    dd::DoubleClick(d, 1121, "Sub");
    SetFocus(GetDlgItem(d, 1121));
    dd::Press(d, IDOK);
  });
  ofn_.Flags = OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  ofn_.hInstance = reinterpret_cast<HINSTANCE>(module);
  ofn_.lpTemplateName = MAKEINTRESOURCEA(2000);
  ofn_.lpfnHook = FolderPickerHook;
  ofn_.lCustData = 77;
  ofn_.lpstrFilter = "(nofiles)\0NOFILES.$$$\0";
  ASSERT_TRUE(GetSaveFileNameA(&ofn_));
  EXPECT_EQ(folders, (std::vector<std::string>{"C:\\", "Pics", "Sub"}));
  EXPECT_EQ(shownPath, "C:\\Pics");
  EXPECT_EQ(afterOpen, (std::vector<std::string>{"C:\\", "Pics", "Sub"}));
  EXPECT_TRUE(stayedOnAncestor);
  EXPECT_EQ(std::string(file_, ofn_.nFileOffset), "C:\\Pics\\Sub\\");
  EXPECT_EQ(std::string(file_ + ofn_.nFileOffset), "noclose");
  ASSERT_EQ(g_hookMessages.size(), 2u);  // WM_INITDIALOG, then its say on the name
  EXPECT_EQ(g_hookMessages[0], static_cast<UINT>(WM_INITDIALOG));

  ofn_.lpTemplateName = MAKEINTRESOURCEA(2001);
  EXPECT_FALSE(GetSaveFileNameA(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_FINDRESFAILURE));
}

// What the dialogs say in one locale: the labels, buttons and captions of both styles, the
// shell's name of drive C:, and the messages about a chosen name.
struct Language {
  const char* name;
  const char* lcid;
  const char* openTitle;
  const char* saveTitle;
  const char* lookIn;
  const char* fileName;
  const char* filesOfType;
  const char* readOnly;
  const char* open;
  const char* save;
  const char* cancel;
  const char* up;
  const char* help;
  const char* oldFileName;
  const char* oldTypes;
  const char* oldDrives;
  const char* oldReadOnly;
  const char* driveC;
  const char* notFound;     // "missing.jpg" in an open dialog
  const char* pathMissing;  // a folder that is not there
  const char* invalid;      // "bad|name.jpg"
  const char* tooLong;
  const char* replace;      // "b.bmp" in a save dialog
};

const Language kJapanese{
    "Japanese", "0x0411", "ファイルを開く", "名前を付けて保存", "ファイルの場所(&I):", "ファイル名(&N):",
    "ファイルの種類(&T):", "読み取り専用ファイルとして開く(&R)", "開く(&O)", "保存(&S)", "キャンセル", "上へ", "ヘルプ(&H)",
    "ファイル名(&N):", "ファイルの種類(&T):", "ドライブ(&V):", "読み取り専用(&R)", "ローカル ディスク (C:)",
    "missing.jpg\nファイルが見つかりません。\nファイル名を確認して再実行してください。",
    "C:\\Pics\\Nowhere\\x.jpg\nパスが存在しません。\nパスを確認して再実行してください。",
    "bad|name.jpg\nファイル名が正しくありません。",
    "ファイル名が長すぎます。\n短い名前を指定して再実行してください。",
    "b.bmp は既に存在します。\n上書きしますか?"};
const Language kEnglish{
    "English", "0x0409", "Open", "Save As", "Look &in:", "File &name:", "Files of &type:", "Open as &read-only",
    "&Open", "&Save", "Cancel", "Up", "&Help", "File &name:", "List files of &type:", "Dri&ves:", "&Read only",
    "Local Disk (C:)", "missing.jpg\nFile not found.\nCheck the file name and try again.",
    "C:\\Pics\\Nowhere\\x.jpg\nPath does not exist.\nCheck the path and try again.",
    "bad|name.jpg\nThe file name is not valid.", "The file name is too long.\nType a shorter name and try again.",
    "b.bmp already exists.\nDo you want to replace it?"};

void PrintTo(const Language& l, std::ostream* out) { *out << l.name; }

class FileDialogLanguage : public FileDialogs, public testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    FileDialogs::SetUp();
    plat::config::Set("LCID", GetParam().lcid);
  }
  static std::string Label(HWND d, int id) { return dd::Text(GetDlgItem(d, id)); }
  static std::vector<std::string> Drives(HWND d) {
    HWND combo = GetDlgItem(d, IDC_FILE_DRIVES);
    std::vector<std::string> out;
    for (int i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
      char text[MAX_PATH] = {};
      SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  }
};

TEST_P(FileDialogLanguage, ExplorerStyleSpeaksTheLocalesLanguage) {
  const Language& l = GetParam();
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    responder::Reset();
    std::vector<std::string> texts, drives;
    Script([&](HWND d) {
      texts = {dd::Text(d), Label(d, IDC_FILE_DRIVELABEL), Label(d, IDC_FILE_NAMELABEL), Label(d, IDC_FILE_TYPELABEL),
               Label(d, IDC_FILE_READONLY), Label(d, IDOK), Label(d, IDCANCEL), Label(d, IDC_FILE_UP),
               Label(d, IDC_FILE_HELP)};
      drives = Drives(d);
    });
    ofn_.Flags = OFN_EXPLORER;
    save ? GetSaveFileNameA(&ofn_) : GetOpenFileNameA(&ofn_);
    EXPECT_EQ(texts, (std::vector<std::string>{save ? l.saveTitle : l.openTitle, l.lookIn, l.fileName, l.filesOfType,
                                               l.readOnly, save ? l.save : l.open, l.cancel, l.up, l.help}));
    // "Look in": the drives, drive C: open down to the folder.
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0], l.driveC);
  }
}

TEST_P(FileDialogLanguage, OldStyleSpeaksTheLocalesLanguage) {
  const Language& l = GetParam();
  std::vector<std::string> texts, drives;
  Script([&](HWND d) {
    texts = {dd::Text(d), Label(d, IDC_FILE_NAMELABEL), Label(d, IDC_FILE_TYPELABEL), Label(d, IDC_FILE_DRIVELABEL),
             Label(d, IDC_FILE_READONLY), Label(d, IDCANCEL), Label(d, IDC_FILE_HELP)};
    drives = Drives(d);
  });
  ofn_.Flags = 0;
  GetOpenFileNameA(&ofn_);
  EXPECT_EQ(texts, (std::vector<std::string>{l.openTitle, l.oldFileName, l.oldTypes, l.oldDrives, l.oldReadOnly,
                                             l.cancel, l.help}));
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives[0], l.driveC);
}

TEST_P(FileDialogLanguage, MessagesAboutTheNameSpeakTheLocalesLanguage) {
  const Language& l = GetParam();
  struct Case {
    bool save;
    DWORD flags;
    std::string typed;
    const char* message;
  } cases[] = {
      {false, OFN_FILEMUSTEXIST, "missing.jpg", l.notFound},
      {false, OFN_PATHMUSTEXIST, "Nowhere\\x.jpg", l.pathMissing},
      {false, 0, "bad|name.jpg", l.invalid},
      {true, 0, std::string(300, 'a') + ".jpg", l.tooLong},
      {true, OFN_OVERWRITEPROMPT, "b.bmp", l.replace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    responder::Reset();
    bool stayed = false;
    Script([&](HWND d) {
      dd::TypeAndOk(d, c.typed);
      stayed = dd::StillOpen(d);
    });
    if (c.flags & OFN_OVERWRITEPROMPT) responder::Push([](const responder::Shown&) { return IDNO; });
    ofn_.Flags = OFN_EXPLORER | c.flags;
    file_[0] = '\0';
    EXPECT_FALSE(c.save ? GetSaveFileNameA(&ofn_) : GetOpenFileNameA(&ofn_));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.message});
  }
}

// The mnemonics as the locale writes them ("ファイルの種類(&T):", "開く(&O)") take their keys: Alt
// and a label's letter moves to its field, Alt and the button's letter presses it. The keys
// are read by the dialog's own loop, as it reads a user's; a timer, read only once the keys
// have been, cancels a dialog that took them elsewhere.
TEST_P(FileDialogLanguage, KeysReachTheFieldsAndButtonsByTheirMnemonics) {
  namespace driver = plat::user::driver;
  static HWND shown = nullptr;
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    responder::Reset();
    UINT_PTR timer = 0;
    responder::Push([&](const responder::Shown& s) {
      driver::PressKey('T', driver::kAlt);  // to the types: the second, "Jpeg"
      driver::PressKey(VK_DOWN);
      driver::PressKey('N', driver::kAlt);  // back to the name
      driver::TypeText("a.jpg");
      driver::PressKey(save ? 'S' : 'O', driver::kAlt);
      shown = s.hwnd;
      timer = SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR, DWORD) {
        if (IsWindow(shown)) PostMessageA(shown, WM_COMMAND, IDCANCEL, 0);
      });
      return 0;
    });
    file_[0] = '\0';
    ofn_.nFilterIndex = 1;
    const BOOL chosen = save ? GetSaveFileNameA(&ofn_) : GetOpenFileNameA(&ofn_);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(chosen);
    EXPECT_STREQ(file_, "C:\\Pics\\a.jpg");
    EXPECT_EQ(ofn_.nFilterIndex, 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, FileDialogLanguage, testing::Values(kJapanese, kEnglish),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

TEST_F(FileDialogs, Screenshot) {
  // LUMORA_FILEDIALOG_SHOT names a file to keep, drawn with the installed Japanese font.
  const char* keep = std::getenv("LUMORA_FILEDIALOG_SHOT");
  if (keep) setenv("LUMORA_FONT", "", 1);
  bool saved = false;
  std::optional<plat::display::PixelImage> image;
  Script([&](HWND d) {
    dd::Select(d, IDC_FILE_FILES, "a.jpg");
    RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    RECT r;
    GetWindowRect(d, &r);
    std::string path = keep ? keep : testenv::ScratchDir() + "/file-dialog.png";
    saved = plat::display::SavePng(path, &r);
    image = plat::display::ReadPng(path);
  });
  GetOpenFileNameA(&ofn_);
  ASSERT_TRUE(saved);
  ASSERT_TRUE(image.has_value());
  // The classic face, the list's white, the folder's yellow and the selection's blue all show.
  auto count = [&](uint32_t rgb) {
    int n = 0;
    for (auto px : image->pixels)
      if ((px & 0xFFFFFF) == rgb) ++n;
    return n;
  };
  EXPECT_GT(count(0xC0C0C0), 1000);  // button face
  EXPECT_GT(count(0xFFFFFF), 1000);  // the list and the edit
  EXPECT_GT(count(0xFFFF80), 20);    // folder pictures (BGRX order: R=FF G=FF B=80)
  EXPECT_GT(count(0x000080), 100);   // the selected entry
}

}  // namespace
