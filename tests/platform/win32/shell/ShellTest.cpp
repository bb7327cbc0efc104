// Drives, shell names, item id lists, the folder browser and opening documents.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Config.h"
#include "DialogDriver.h"
#include "TestEnv.h"
#include "commdlg/DialogIds.h"
#include "commdlg/DialogTexts.h"
#include "commdlg/ItemList.h"
#include "shell/Launches.h"
#include "user/Responder.h"
#include "windows.h"

namespace responder = plat::user::responder;
namespace dd = dialogdriver;

namespace {

// Read through the English names (ShellLanguage below has both languages).
class Shell : public testing::Test {
 protected:
  // Each test starts in the English locale with no queued dialog responders and no recorded
  // launches. C:\Pics\Sub and C:\Pics\a.jpg exist, and drive D is mapped to a scratch folder.
  void SetUp() override {
    plat::config::Set("LCID", "0x0409");
    responder::Reset();
    plat::shell::ClearLaunches();
    std::filesystem::create_directories(testenv::DriveC() + "/Pics/Sub");
    std::filesystem::create_directories(testenv::ScratchDir() + "/d");
    std::ofstream(testenv::DriveC() + "/Pics/a.jpg") << "x";
    plat::config::Set("DRIVES", "D=" + testenv::ScratchDir() + "/d");
  }
  // Unsetting the drive map and the locale keeps them from reaching tests outside this fixture.
  void TearDown() override {
    plat::config::Set("DRIVES", std::nullopt);
    plat::config::Set("LCID", std::nullopt);
  }
};

TEST_F(Shell, ListsTheMappedDrives) {
  char roots[64];
  DWORD length = GetLogicalDriveStringsA(sizeof roots, roots);
  // Each root takes four characters with its terminator, so three roots take 12; the returned
  // count leaves out the list's final terminator.
  EXPECT_EQ(std::string(roots, length), std::string("C:\\\0D:\\\0Z:\\\0", 12));
  // Bit 0 stands for A, so C, D and Z are bits 2, 3 and 25.
  EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 3) | (1u << 25));
  // A short buffer gets nothing and the size it needs.
  char small[4] = "old";
  // 13 is the 12 characters plus the list's final terminator, and the short buffer is left
  // untouched.
  EXPECT_EQ(GetLogicalDriveStringsA(sizeof small, small), 13u);
  EXPECT_STREQ(small, "old");
}

TEST_F(Shell, TellsWhatKindADriveIs) {
  struct Case {
    const char* root;
    UINT type;
  } cases[] = {
      {"C:\\", DRIVE_FIXED}, {"c:", DRIVE_FIXED},         {"D:/", DRIVE_FIXED},
      {nullptr, DRIVE_FIXED}, {"Q:\\", DRIVE_NO_ROOT_DIR}, {"C:\\Pics", DRIVE_NO_ROOT_DIR},
  };
  // A root may be lower case, lack its backslash or use a forward slash, and a null root stands
  // for the current drive. An unmapped letter, or a folder below a root, gives DRIVE_NO_ROOT_DIR.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root ? c.root : "(null)");
    EXPECT_EQ(GetDriveTypeA(c.root), c.type);
  }
}

TEST_F(Shell, DisplayNamesOfDrivesFoldersAndFiles) {
  struct Case {
    const char* path;
    const char* name;  // null: the call fails
  } cases[] = {
      {"C:\\", "Local Disk (C:)"}, {"d:\\", "Local Disk (D:)"}, {"C:\\Pics", "Pics"},
      {"C:\\pics\\A.JPG", "a.jpg"}, {"C:\\Missing", nullptr},
  };
  // The lookup ignores case, but the returned name is spelled as it is on disk; a drive gets its
  // shell name instead.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SHFILEINFOA info{};
    DWORD_PTR ok = SHGetFileInfoA(c.path, 0, &info, sizeof info, SHGFI_DISPLAYNAME);
    EXPECT_EQ(ok != 0, c.name != nullptr);
    if (c.name) {
      EXPECT_STREQ(info.szDisplayName, c.name);
    }
  }
}

TEST_F(Shell, ParsesPathsIntoItemIdListsAndBack) {
  IShellFolder* desktop = nullptr;
  ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
  WCHAR name[] = u"c:\\pics\\sub";
  LPITEMIDLIST list = nullptr;
  ULONG eaten = 0;
  ASSERT_EQ(desktop->ParseDisplayName(nullptr, nullptr, name, &eaten, &list, nullptr), S_OK);
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDListA(list, path));
  EXPECT_STREQ(path, "C:\\Pics\\Sub");  // the names as they are on disk
  // 11 is the length of the whole text, so the parser consumed all of it.
  EXPECT_EQ(eaten, 11u);
  LPMALLOC allocator = nullptr;
  ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
  // This list is freed through the shell allocator and the later ones through CoTaskMemFree, so
  // the test exercises both.
  allocator->Free(list);
  allocator->Release();

  // A drive alone names the drive, wherever its current folder is.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Pics"));
  WCHAR drive[] = u"c:";
  ASSERT_EQ(desktop->ParseDisplayName(nullptr, nullptr, drive, &eaten, &list, nullptr), S_OK);
  ASSERT_TRUE(SHGetPathFromIDListA(list, path));
  EXPECT_STREQ(path, "C:\\");
  EXPECT_EQ(eaten, 2u);
  CoTaskMemFree(list);

  WCHAR missing[] = u"C:\\Nowhere";
  // eaten may be null here; on failure the out list is set to null.
  EXPECT_TRUE(FAILED(desktop->ParseDisplayName(nullptr, nullptr, missing, nullptr, &list, nullptr)));
  EXPECT_EQ(list, nullptr);
  desktop->Release();

  // The desktop's own (empty) list has no file-system path.
  USHORT empty = 0;
  // A zero-size first item ends an item id list at once, so this is the desktop itself; the path
  // buffer is emptied on failure.
  EXPECT_FALSE(SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(&empty), path));
  EXPECT_STREQ(path, "");
}

// The folder browser's entries as "depth name".
std::vector<std::string> Tree(const std::vector<std::pair<int, std::string>>& entries) {
  std::vector<std::string> out;
  for (const auto& [depth, name] : entries) out.push_back(std::to_string(depth) + " " + name);
  return out;
}
// Pairs each tree entry's text with its indent level, both read by item index from the tree
// control.
std::vector<std::string> Indented(HWND browser) {
  HWND list = GetDlgItem(browser, IDC_BROWSE_TREE);
  std::vector<std::string> out;
  const auto names = dd::Entries(browser, IDC_BROWSE_TREE);
  for (size_t i = 0; i < names.size(); ++i)
    out.push_back(std::to_string(plat::commdlg::IndentOfItem(list, static_cast<int>(i))) + " " + names[i]);
  return out;
}

// Selects the starting folder once the browser is up, as the toolkit's picker does.
int CALLBACK SelectStart(HWND browser, UINT msg, LPARAM, LPARAM data) {
  // FALSE tells the browser that the LPARAM is an item id list rather than a path text; data is
  // BROWSEINFO's lParam.
  if (msg == BFFM_INITIALIZED) SendMessageA(browser, BFFM_SETSELECTIONA, FALSE, data);
  return 0;
}

TEST_F(Shell, BrowsesForAFolderFromTheSelectionTheCallbackGives) {
  IShellFolder* desktop = nullptr;
  SHGetDesktopFolder(&desktop);
  WCHAR start[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, "C:\\Pics", -1, start, MAX_PATH);
  LPITEMIDLIST startList = nullptr;
  ASSERT_EQ(desktop->ParseDisplayName(nullptr, nullptr, start, nullptr, &startList, nullptr), S_OK);
  desktop->Release();

  std::string selectedAtStart, title;
  std::vector<std::string> tree;
  // The responder runs while the browser is shown, before SHBrowseForFolderA returns. It records
  // the starting state, then picks Sub and confirms.
  responder::Push([&](const responder::Shown& s) {
    selectedAtStart = dd::Selected(s.hwnd, IDC_BROWSE_TREE);
    title = dd::Text(GetDlgItem(s.hwnd, IDC_BROWSE_TITLE));
    tree = Indented(s.hwnd);
    dd::Select(s.hwnd, IDC_BROWSE_TREE, "Sub");
    dd::Press(s.hwnd, IDOK);
    return 0;
  });
  char display[MAX_PATH] = {};
  BROWSEINFOA info{};
  info.lpszTitle = "Select Directory";
  info.pszDisplayName = display;
  info.lpfn = SelectStart;
  info.lParam = reinterpret_cast<LPARAM>(startList);
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  // The start list is freed only now, because the callback reads it during the call.
  CoTaskMemFree(startList);
  ASSERT_NE(chosen, nullptr);
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDListA(chosen, path));
  CoTaskMemFree(chosen);
  EXPECT_STREQ(path, "C:\\Pics\\Sub");
  EXPECT_STREQ(display, "Sub");
  EXPECT_EQ(selectedAtStart, "Pics");
  EXPECT_EQ(title, "Select Directory");
  // Only the way to the selection is opened: Pics is open to show Sub, and the other drives stay
  // closed.
  EXPECT_EQ(tree, Tree({{0, "Local Disk (C:)"}, {1, "Lumora"}, {1, "Pics"}, {2, "Sub"}, {1, "WINDOWS"},
                        {0, "Local Disk (D:)"}, {0, "Local Disk (Z:)"}}));
}

// However the start is written, the tree shows every folder of each level on the way to
// it, that folder selected and open.
TEST_F(Shell, FolderBrowserShowsTheTreeAroundTheStartingFolder) {
  // These folders give Sub a child and Pics a sibling, and add a hidden folder with a folder
  // inside it.
  std::filesystem::create_directories(testenv::DriveC() + "/Pics/Sub/Deeper");
  std::filesystem::create_directories(testenv::DriveC() + "/Pics/Another");
  std::filesystem::create_directories(testenv::DriveC() + "/.hidden/Inside");
  struct Case {
    const char* start;
    std::string selected;
    std::vector<std::string> tree;
  } cases[] = {
      {"C:\\Pics\\Sub\\", "Sub",
       Tree({{0, "Local Disk (C:)"}, {1, "Lumora"}, {1, "Pics"}, {2, "Another"}, {2, "Sub"}, {3, "Deeper"},
             {1, "WINDOWS"}, {0, "Local Disk (D:)"}, {0, "Local Disk (Z:)"}})},
      {"C:\\", "Local Disk (C:)",
       Tree({{0, "Local Disk (C:)"}, {1, "Lumora"}, {1, "Pics"}, {1, "WINDOWS"}, {0, "Local Disk (D:)"},
             {0, "Local Disk (Z:)"}})},
      // A hidden folder is not listed among its neighbours, but is still the way down.
      {"C:\\.hidden", ".hidden",
       Tree({{0, "Local Disk (C:)"}, {1, "Lumora"}, {1, "Pics"}, {1, "WINDOWS"}, {1, ".hidden"}, {2, "Inside"},
             {0, "Local Disk (D:)"}, {0, "Local Disk (Z:)"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    std::string selected;
    std::vector<std::string> tree;
    responder::Push([&](const responder::Shown& s) {
      // TRUE means the LPARAM is a path text; it is sent from the responder because this browser
      // has no callback.
      SendMessageA(s.hwnd, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(c.start));
      selected = dd::Selected(s.hwnd, IDC_BROWSE_TREE);
      tree = Indented(s.hwnd);
      dd::Press(s.hwnd, IDCANCEL);
      return 0;
    });
    BROWSEINFOA info{};
    // Cancelling makes the browser return a null list.
    EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(tree, c.tree);
  }
}

TEST_F(Shell, FolderBrowserOpensFoldersByDoubleClickAndCancels) {
  std::vector<std::string> opened;
  responder::Push([&](const responder::Shown& s) {
    SendMessageA(s.hwnd, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>("C:\\"));
    // Starting from the drive, Pics stays closed until the double-click opens it to show Sub.
    dd::DoubleClick(s.hwnd, IDC_BROWSE_TREE, "Pics");
    opened = Indented(s.hwnd);
    dd::Press(s.hwnd, IDCANCEL);
    return 0;
  });
  BROWSEINFOA info{};
  EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
  EXPECT_EQ(opened, Tree({{0, "Local Disk (C:)"}, {1, "Lumora"}, {1, "Pics"}, {2, "Sub"}, {1, "WINDOWS"},
                          {0, "Local Disk (D:)"}, {0, "Local Disk (Z:)"}}));
}

// What the folder browser and the shell's drive names say in one locale.
struct Language {
  const char* name;
  const char* lcid;
  const char* caption;
  const char* cancel;
  const char* localDisk;  // %1 the drive
  const char* cdDrive;
  const char* networkDrive;
};

// Lets the test framework print a parameter by its language name.
void PrintTo(const Language& l, std::ostream* out) { *out << l.name; }

class ShellLanguage : public Shell, public testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    Shell::SetUp();
    // The base SetUp sets English first; this line overrides it with the parameter's locale.
    plat::config::Set("LCID", GetParam().lcid);
  }
  static std::string Drive(const char* kind, const char* drive) {
    std::string text = kind;
    // Replaces only the first %1. Every pattern used here contains one, which matters because
    // std::string::replace throws out_of_range when find returns npos.
    return text.replace(text.find("%1"), 2, drive);
  }
};

TEST_P(ShellLanguage, FolderBrowserAndDriveNamesSpeakTheLocalesLanguage) {
  const Language& l = GetParam();
  // These are the shell names of the three mapped drives in this locale, for example Local Disk
  // (C:) in English.
  const std::string c = Drive(l.localDisk, "C:"), d = Drive(l.localDisk, "D:"), z = Drive(l.localDisk, "Z:");
  std::vector<std::string> texts, tree;
  responder::Push([&](const responder::Shown& s) {
    // Records the caption and both button texts; OK keeps the same text in both locales.
    texts = {dd::Text(s.hwnd), dd::Text(GetDlgItem(s.hwnd, IDOK)), dd::Text(GetDlgItem(s.hwnd, IDCANCEL))};
    tree = Indented(s.hwnd);
    dd::Select(s.hwnd, IDC_BROWSE_TREE, c);
    dd::Press(s.hwnd, IDOK);
    // Cancel closes the dialog if OK left it open, so SHBrowseForFolderA returns null and the
    // assertion below fails.
    if (dd::StillOpen(s.hwnd)) dd::Press(s.hwnd, IDCANCEL);  // no such entry to choose
    return 0;
  });
  char display[MAX_PATH] = {};
  BROWSEINFOA info{};
  info.pszDisplayName = display;
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  ASSERT_NE(chosen, nullptr);
  CoTaskMemFree(chosen);
  EXPECT_EQ(texts, (std::vector<std::string>{l.caption, "OK", l.cancel}));
  // With no starting selection, the drives are listed at depth 0 and none is opened.
  EXPECT_EQ(tree, Tree({{0, c}, {0, d}, {0, z}}));
  EXPECT_EQ(display, c);  // the chosen drive by its shell name
  SHFILEINFOA shown{};
  ASSERT_TRUE(SHGetFileInfoA("d:\\", 0, &shown, sizeof shown, SHGFI_DISPLAYNAME));
  EXPECT_EQ(shown.szDisplayName, d);
  // The drive kinds a test cannot mount have their names beside.
  EXPECT_EQ(plat::commdlg::DialogText(IDS_DRIVE_CDROM, "E:"), Drive(l.cdDrive, "E:"));
  EXPECT_EQ(plat::commdlg::DialogText(IDS_DRIVE_REMOTE, "X:"), Drive(l.networkDrive, "X:"));
}

// Names the two instantiations Japanese and English, after the parameter's name field.
INSTANTIATE_TEST_SUITE_P(Locales, ShellLanguage,
                         testing::Values(Language{"Japanese", "0x0411", "フォルダの参照", "キャンセル",
                                                  "ローカル ディスク (%1)", "CD ドライブ (%1)",
                                                  "ネットワーク ドライブ (%1)"},
                                         Language{"English", "0x0409", "Browse for Folder", "Cancel",
                                                  "Local Disk (%1)", "CD Drive (%1)", "Network Drive (%1)"}),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

// A name holding "%1" itself goes into a text as it is.
TEST_F(Shell, ANameGoesIntoADialogTextAsItIs) {
  // The file name is substituted once, and the %1 inside it is not expanded again.
  EXPECT_EQ(plat::commdlg::DialogText(IDS_FILE_NOT_FOUND, "100%1.jpg"),
            "100%1.jpg\nFile not found.\nCheck the file name and try again.");
  EXPECT_EQ(plat::commdlg::DialogText(IDS_DRIVE_LOCAL, "%1"), "Local Disk (%1)");
}

TEST_F(Shell, OpeningDocumentsIsRecordedWithTheirNativePaths) {
  struct Case {
    const char* verb;
    const char* file;
    const char* folder;
    INT_PTR result;        // above 32: success
    std::string native;    // recorded for a success
  } cases[] = {
      {"open", "C:\\Pics\\a.jpg", nullptr, 42, testenv::DriveC() + "/Pics/a.jpg"},
      {nullptr, "a.jpg", "C:\\Pics", 42, testenv::DriveC() + "/Pics/a.jpg"},
      {"explore", "C:\\Pics", nullptr, 42, testenv::DriveC() + "/Pics"},
      {"open", "https://example.com/help", nullptr, 42, "https://example.com/help"},
      {"open", "C:\\Pics\\missing.jpg", nullptr, SE_ERR_FNF, ""},
      {"print", "C:\\Pics\\a.jpg", nullptr, SE_ERR_NOASSOC, ""},
  };
  // Clearing before each case means the launch count below belongs to this call alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    plat::shell::ClearLaunches();
    auto result = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, c.verb, c.file, nullptr, c.folder, SW_SHOWNORMAL));
    EXPECT_EQ(result, c.result);
    auto launches = plat::shell::Launches();
    // A result of 32 or less is an error code, and then nothing may be recorded.
    ASSERT_EQ(launches.size(), c.result > 32 ? 1u : 0u);
    if (c.result > 32) {
      EXPECT_EQ(launches[0].native, c.native);
      EXPECT_FALSE(launches[0].ran);  // tests record without starting anything
    }
  }
}

TEST_F(Shell, TheConfiguredOpenerIsStartedWithTheNativePath) {
  std::string marker = testenv::ScratchDir() + "/opened.txt";
  std::string opener = testenv::ScratchDir() + "/opener.sh";
  // The script writes to a temporary name and then renames it, so the marker appears only once it
  // is fully written.
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" > " << marker << ".tmp && mv " << marker << ".tmp " << marker << "\n";
  // Makes the script executable by its owner.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  plat::config::Set("OPENER", opener);
  auto result = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", "C:\\Pics\\a.jpg", nullptr, nullptr, SW_SHOW));
  plat::config::Set("OPENER", std::nullopt);
  EXPECT_GT(result, 32);
  // at throws if nothing was recorded, rather than reading past an empty list.
  ASSERT_TRUE(plat::shell::Launches().at(0).ran);
  // The opener runs on its own; wait until it has written what it was given.
  for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::string got;
  std::getline(std::ifstream(marker), got);
  EXPECT_EQ(got, testenv::DriveC() + "/Pics/a.jpg");

  // An opener path that does not exist makes ShellExecuteA report no association.
  plat::config::Set("OPENER", testenv::ScratchDir() + "/no-such-opener");
  result = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", "C:\\Pics\\a.jpg", nullptr, nullptr, SW_SHOW));
  plat::config::Set("OPENER", std::nullopt);
  EXPECT_EQ(result, SE_ERR_NOASSOC);
}

}  // namespace
