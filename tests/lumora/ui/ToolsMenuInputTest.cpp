// The user tools in the Option menu under the user's hand: the menu opened by a click on
// its title shows the tools as the tools dialog last left them, in their order and with
// their names, and a click on an item starts the program that item names. The dialog is
// worked with the mouse and the keys too. A list that cannot be stored (a full disk) is
// reported and leaves the stored list as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ControlPanelRig.h"
#include "DrivePath.h"
#include "Faults.h"
#include "WinUserUi.h"
#include "controls/SECUserTool.h"
#include "controls/SECUserTools.h"
#include "user/Driver.h"

namespace tools_menu_test {
namespace {

namespace driver = plat::user::driver;
namespace responder = plat::user::responder;

constexpr int kOptionMenu = 4;
constexpr int kList = 43078, kAdd = 43079, kDelete = 43080, kDown = 43082, kCommand = 43083, kTitle = 43085;
constexpr const char* kIni = "C:\\Frame\\tools.ini";
constexpr const char* kToolFile = "C:\\Frame\\tools.tdt";
constexpr const char* kRan = "C:\\Tools\\ran.txt";

std::string Native(const char* windowsPath) { return plat::path::ToNative(windowsPath).value_or(""); }

std::string ReadAll(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A tool that is a small shell script: it writes its name into the marker file.
void WriteTool(const char* windowsPath, const char* name) {
  const std::string path = Native(windowsPath);
  std::ofstream(path) << "#!/bin/sh\necho " << name << " >> '" << Native(kRan) << "'\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

void ClickIn(const RECT& r) { driver::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

class ToolsMenu : public ControlPanelRig {
 protected:
  // The program started with the tools ToolOne and ToolTwo, each a script of its own.
  void StartWithTwoTools() {
    CreateDirectoryA("C:\\Tools", nullptr);
    DeleteFileA(kRan);
    WriteTool("C:\\Tools\\one.sh", "one");
    WriteTool("C:\\Tools\\two.sh", "two");
    WriteTool("C:\\Tools\\three.sh", "three");
    CObArray tools;
    for (const auto& [title, command] : {std::pair{"ToolOne", "C:\\Tools\\one.sh"}, std::pair{"ToolTwo", "C:\\Tools\\two.sh"}}) {
      auto* tool = new SECUserTool;
      tool->m_strMenuText = title;
      tool->m_strCommand = command;
      tools.Add(tool);
    }
    ASSERT_TRUE(SaveUserTools(kToolFile, &tools));
    ClearUserTools(&tools);
    StartPanel((std::string("/i ") + kIni).c_str());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SplashGone());
  }
  void TearDown() override {
    if (frame) ClearUserTools(&frame->UserTools());
    ControlPanelRig::TearDown();
  }

  HMENU Option() const { return ::GetSubMenu(::GetMenu(frame->m_hWnd), kOptionMenu); }
  // The Option menu opened by a click on its title, once it shows.
  bool OpenOption() const {
    RECT title{};
    if (!::GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), kOptionMenu, &title)) return false;
    // Not so soon after the click that opened it last that the two make a double click.
    std::this_thread::sleep_for(std::chrono::milliseconds(::GetDoubleClickTime() + 50));
    ClickIn(title);
    RECT first{};
    return Until([&] { return ::GetMenuItemRect(nullptr, Option(), 0, &first) != FALSE; });
  }
  // The texts of the open Option menu's items, a separator as "-".
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    HMENU menu = Option();
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
      char text[128] = {};
      ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      items.push_back(::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR ? "-" : text);
    }
    return items;
  }
  // A click on the open menu's item that reads `text`; without one, the menu is closed
  // (so that the program's loop ends) and the answer is false.
  bool Choose(const std::string& text) const {
    const auto items = Items();
    for (size_t i = 0; i < items.size(); ++i) {
      RECT r{};
      if (items[i] == text && ::GetMenuItemRect(nullptr, Option(), static_cast<UINT>(i), &r)) {
        ClickIn(r);
        return Until([] { return !::FindWindowA("#32768", nullptr); });
      }
    }
    CloseMenu();
    return false;
  }
  // The Option menu opened as the user opens it, its items kept in `menu`, then the item
  // that reads `tool` chosen (none: the menu closed again).
  bool ReadOption(const std::string& tool = {}) {
    if (!OpenOption()) return false;
    menu = Items();
    return tool.empty() ? CloseMenu() : Choose(tool);
  }
  bool CloseMenu() const {
    driver::PressKey(VK_ESCAPE);
    driver::PressKey(VK_ESCAPE);
    return Until([] { return !::FindWindowA("#32768", nullptr); });
  }
  // The tools dialog, from Option > Launcher Property; its window once it shows.
  HWND OpenToolsDialog() const {
    if (!OpenOption() || !Choose("&Launcher Property...")) return nullptr;
    HWND dialog = nullptr;
    Until([&] { return (dialog = ::FindWindowA(nullptr, "Property")) && ::IsWindowVisible(dialog); });
    return dialog;
  }
  static void ClickItem(HWND dialog, int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    ClickIn(r);
  }
  static void ClickLine(HWND dialog, int line) {
    HWND list = ::GetDlgItem(dialog, kList);
    RECT r{};
    ::SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&r));
    ::MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
    ClickIn(r);
  }
  // Everything in an edit replaced by typed text.
  static void Retype(HWND dialog, int id, const std::string& text) {
    ClickItem(dialog, id);
    driver::PressKey(VK_END);
    driver::PressKey(VK_HOME, driver::kShift);
    driver::TypeText(text);
  }
  // OK clicked; a dialog that stays is cancelled, so that the program's loop ends.
  static bool Ok(HWND dialog) {
    ClickItem(dialog, IDOK);
    if (Until([&] { return !::IsWindow(dialog); })) return true;
    ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    return false;
  }
  // The next modal dialog runs for the user's hand.
  static void LetTheUserWork() {
    responder::Push([](const responder::Shown&) { return 0; });
  }

  std::vector<std::string> menu;
};

const std::vector<std::string> kFixedItems = {"&External Trigger", "&Launcher Property..."};

std::vector<std::string> WithTools(std::initializer_list<const char*> tools) {
  std::vector<std::string> items = kFixedItems;
  if (tools.size()) items.push_back("-");
  items.insert(items.end(), tools.begin(), tools.end());
  return items;
}

TEST_F(ToolsMenu, AnItemStartsTheToolItNamesAfterTheToolsAreReordered) {
  StartWithTwoTools();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(AsUser([&] { return ReadOption(); }));
  EXPECT_EQ(menu, WithTools({"ToolOne", "ToolTwo"}));

  // ToolOne moved down in the tools dialog.
  LetTheUserWork();
  ASSERT_TRUE(AsUser([&] {
    HWND dialog = OpenToolsDialog();
    if (!dialog) return false;
    ClickLine(dialog, 0);
    ClickItem(dialog, kDown);
    return Ok(dialog);
  }));
  ASSERT_TRUE(AsUser([&] { return ReadOption("ToolOne"); }));
  EXPECT_EQ(menu, WithTools({"ToolTwo", "ToolOne"}));
  ASSERT_TRUE(PumpUntil([&] { return !ReadAll(Native(kRan)).empty(); }));
  EXPECT_EQ(ReadAll(Native(kRan)), "one\n") << "the item ToolOne starts ToolOne";
}

TEST_F(ToolsMenu, AddedRenamedAndRemovedToolsShowAtTheNextOpening) {
  StartWithTwoTools();
  ASSERT_FALSE(HasFatalFailure());
  // A third tool added, and ToolTwo renamed.
  LetTheUserWork();
  ASSERT_TRUE(AsUser([&] {
    HWND dialog = OpenToolsDialog();
    if (!dialog) return false;
    ClickItem(dialog, kAdd);  // "Tool Title", selected in the title edit
    driver::TypeText("ToolThree");
    Retype(dialog, kCommand, "C:\\Tools\\three.sh");
    ClickLine(dialog, 1);
    Retype(dialog, kTitle, "ToolZwei");
    return Ok(dialog);
  }));
  ASSERT_TRUE(AsUser([&] { return ReadOption("ToolThree"); }));
  EXPECT_EQ(menu, WithTools({"ToolOne", "ToolZwei", "ToolThree"}));
  ASSERT_TRUE(PumpUntil([&] { return !ReadAll(Native(kRan)).empty(); }));
  EXPECT_EQ(ReadAll(Native(kRan)), "three\n");

  // ToolOne removed: the items move up and each still starts its own tool.
  LetTheUserWork();
  ASSERT_TRUE(AsUser([&] {
    HWND dialog = OpenToolsDialog();
    if (!dialog) return false;
    ClickLine(dialog, 0);
    ClickItem(dialog, kDelete);
    return Ok(dialog);
  }));
  ASSERT_TRUE(AsUser([&] { return ReadOption("ToolZwei"); }));
  EXPECT_EQ(menu, WithTools({"ToolZwei", "ToolThree"}));
  ASSERT_TRUE(PumpUntil([&] { return ReadAll(Native(kRan)) == "three\ntwo\n"; }));

  // Every tool removed: no tool item and no separator are left, and the list file goes.
  LetTheUserWork();
  ASSERT_TRUE(AsUser([&] {
    HWND dialog = OpenToolsDialog();
    if (!dialog) return false;
    ClickLine(dialog, 0);
    ClickItem(dialog, kDelete);
    ClickItem(dialog, kDelete);
    return Ok(dialog);
  }));
  ASSERT_TRUE(AsUser([&] { return ReadOption(); }));
  EXPECT_EQ(menu, WithTools({}));
  EXPECT_EQ(::GetFileAttributesA(kToolFile), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ToolsMenu, AListThatCannotBeStoredIsReportedAndTheStoredOneKept) {
  StartWithTwoTools();
  ASSERT_FALSE(HasFatalFailure());
  const std::string stored = ReadAll(Native(kToolFile));
  ASSERT_FALSE(stored.empty());
  // A tool added, and the disk full when OK stores the list.
  LetTheUserWork();
  AnswerErrorBox();
  ASSERT_TRUE(AsUser([&] {
    HWND dialog = OpenToolsDialog();
    if (!dialog) return false;
    ClickItem(dialog, kAdd);
    driver::TypeText("ToolThree");
    plat::faults::Arm("WriteFile", ERROR_DISK_FULL, 0, 1);
    return Ok(dialog);
  }));
  ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors, std::vector<std::string>{"エラーコード: 002:003"}) << "a settings file not written";
  EXPECT_EQ(ReadAll(Native(kToolFile)), stored) << "the stored list as it was";
  // Every tool deleted, and the emptied list's file cannot be deleted.
  errors.clear();
  LetTheUserWork();
  AnswerErrorBox();
  ASSERT_TRUE(AsUser([&] {
    HWND dialog = OpenToolsDialog();
    if (!dialog) return false;
    ClickLine(dialog, 0);
    for (int i = 0; i < 3; ++i) ClickItem(dialog, kDelete);
    plat::faults::Arm("DeleteFileA", ERROR_ACCESS_DENIED, 0, 1);
    return Ok(dialog);
  }));
  ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors, std::vector<std::string>{"エラーコード: 002:003"});
  EXPECT_EQ(ReadAll(Native(kToolFile)), stored);
}

}  // namespace
}  // namespace tools_menu_test
