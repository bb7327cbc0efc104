// The toolbar dialogs driven as a user would, through the test responder, on a frame
// with a toolbar manager, its standard toolbar, a second built-in toolbar, a menu bar and
// a floating user toolbar: the list and what it shows, showing and hiding, renaming,
// reset and delete, new toolbars, the frame-wide settings, the page's broadcast, the
// "New Toolbar" name; and screenshots of the three windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <afxdlgs.h>
#include <afxext.h>

#include "Clock.h"
#include "DialogDriver.h"
#include "ModuleRegistry.h"
#include "TestEnv.h"
#include "controls/SECResourceIds.h"
#include "controls/SECToolBarManager.h"
#include "display/Png.h"
#include "framework/SECMenuBar.h"
#include "framework/SECNewToolBar.h"
#include "framework/SECToolbarListDialog.h"
#include "framework/SECToolbarListHandler.h"
#include "framework/SECToolbarListPage.h"
#include "toolbar_dialogs_ids.h"
#include "user/Driver.h"
#include "user/Responder.h"

namespace {

namespace responder = plat::user::responder;
namespace drv = plat::user::driver;
namespace dd = dialogdriver;

// The module is registered once, when the function-local static is first initialised, and is
// returned as the resource instance from which dialogs and toolbars load.
HINSTANCE TestModule() {
  static HMODULE module = plat::RegisterModule(plat::ModuleSpec{"ToolbarDialogs.dll", "C:\\Lumora", {}, {}, true});
  return reinterpret_cast<HINSTANCE>(module);
}

// A menu bar that counts its resets.
class CountingMenuBar : public SECMenuBar {
 public:
  // Counts calls instead of rebuilding the menus, so the Reset button's effect on the menu bar can
  // be seen.
  int resets = 0;
  void ResetMenus() override { ++resets; }
};

// A page of the customise sheet that keeps what the toolbar page tells it.
class ListeningPage : public CPropertyPage {
 public:
  // The page is built from IDD_TD_OTHER_PAGE, the test's own template.
  ListeningPage() : CPropertyPage(IDD_TD_OTHER_PAGE) {}
  // Each style-change notice's wParam, in the order it arrived.
  std::vector<WPARAM> heard;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The message id is fetched at run time, so it is compared with an if rather than used as a
    // case label; every message still reaches the base class.
    if (message == SECToolbarStyleChangingMessage()) heard.push_back(wParam);
    return CPropertyPage::WindowProc(message, wParam, lParam);
  }
};

// kMine is the id the first user toolbar receives; later user toolbars take the ids after it, as
// the tests below expect for 0xE821.
constexpr UINT kStandard = AFX_IDW_TOOLBAR, kDrawing = 0xE806, kMine = 0xE820, kMenu = 0xE8FF;

class ToolbarDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screenshots are drawn with the installed fonts when they are kept, from the first
    // window on (captions keep the font they were first drawn with).
    shots = std::getenv("LUMORA_DISPLAY_SHOTS") &&
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) == "Screenshots";
    // When screenshots are kept, the font variable is cleared so the installed fonts are used;
    // TearDown sets it back.
    if (shots) setenv("LUMORA_FONT", "", 1);
    // Any responders left over from an earlier test are dropped before this test queues its own.
    responder::Reset();
    // The previous resource handle is saved and swapped for the test module's, so the dialog
    // templates load from it; TearDown restores it.
    saved = AfxGetResourceHandle();
    AfxSetResourceHandle(TestModule());
    plat::clock::UseVirtual(true);
    frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Toolbars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 80, 740, 560)));
    // The frame becomes the application's main window for the length of the test; TearDown clears
    // this again.
    app.m_pMainWnd = frame;
    // AFX_IDW_PANE_FIRST makes the frame's layout size the view into its client area; the view is
    // also the window that customise mode disables.
    ASSERT_TRUE(view.CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                              AFX_IDW_PANE_FIRST));
    // The frame's dock bars must exist before any bar is docked.
    frame->EnableDocking(CBRS_ALIGN_ANY);
    // The manager is created before the bars, because Docked hands each bar the manager and its
    // bitmap manager.
    manager = std::make_unique<SECToolBarManager>(frame);
    // Bars are docked in this order, yet the dialog lists the menu bar last, which matches
    // ordering by id.
    menu = Docked(new CountingMenuBar, IDR_TD_MENU, kMenu, "Menu Bar");
    standard = Docked(new SECCustomToolBar, IDR_TD_STANDARD, kStandard, "Standard");
    drawing = Docked(new SECCustomToolBar, IDR_TD_DRAWING, kDrawing, "Drawing");
    ASSERT_TRUE(menu && standard && drawing);
    // A user toolbar with one button (C), floated at the view's centre.
    mine = manager->CreateUserToolBar("Mine");
    ASSERT_NE(mine, nullptr);
    mine->InsertButton(0, ID_TD_CMD_C);
    frame->FloatControlBar(mine, ViewCentre());
    Settle();
  }
  void TearDown() override {
    app.m_pMainWnd = nullptr;  // its end posts no quit to the next test
    // The frame may already be gone; destroying it also destroys the bars, which delete
    // themselves.
    if (frame && frame->m_hWnd) frame->DestroyWindow();
    Settle();
    MSG quit;
    ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    // The manager goes only after the frame and its bars, which hold raw pointers to it.
    manager.reset();
    plat::clock::UseVirtual(false);
    AfxSetResourceHandle(saved);
    responder::Reset();
    if (shots) setenv("LUMORA_FONT", "test", 1);
  }

  template <class Bar>
  Bar* Docked(Bar* bar, UINT resource, UINT id, const char* title) {
    // With m_bAutoDelete set, the bar deletes itself when its window is destroyed, so the fixture
    // never deletes the bars directly.
    bar->m_bAutoDelete = TRUE;
    bar->m_pManager = manager.get();
    bar->SetBitmapManager(manager->GetBmpMgr());
    // Each bar gets the cool look with a gripper, sits on top, and has tooltips, fly-by help and
    // dynamic sizing, under the given id and title.
    if (!bar->CreateEx(CBRS_EX_COOL | CBRS_EX_GRIPPER, frame,
                       WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC, id, title)) {
      // With no window created, the bar cannot delete itself, so it is deleted here.
      delete bar;
      return nullptr;
    }
    if (!bar->LoadToolBar(resource)) return nullptr;
    bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar);
    frame->RecalcLayout();
    return bar;
  }
  // Returns the centre of the view in screen coordinates, where the user toolbar is floated.
  CPoint ViewCentre() const {
    CRect r;
    view.GetWindowRect(&r);
    return r.CenterPoint();
  }
  void Settle() { drv::WaitIdle(); }

  // Runs the "Toolbars" dialog with `script` acting on it (then cancelled if left open),
  // `nested` on each dialog it opens in turn; any further dialog fails the test.
  int RunList(std::function<void(HWND)> script, std::vector<std::function<void(HWND)>> nested = {}) {
    // expected is 1 plus the number of nested dialogs; for example, one nested dialog means two
    // scripts must run.
    scriptsRun = 0;
    const int expected = 1 + static_cast<int>(nested.size());
    // Scripts are queued in the order their dialogs open: the list dialog first, then each dialog
    // it opens.
    Push(std::move(script));
    for (auto& n : nested) Push(std::move(n));
    // The guards are queued after the scripts, so any dialog beyond the expected ones reaches a
    // guard and fails.
    Guard();
    SECToolbarListDialog dialog(manager.get(), frame);
    // DoModal returns the id the dialog ended with, such as IDOK for Close or
    // IDC_SEC_TOOLBAR_CUSTOMIZE.
    const int result = static_cast<int>(dialog.DoModal());
    Settle();
    responder::Reset();  // the guards not needed
    EXPECT_EQ(scriptsRun, expected) << "a dialog the test acts on never came up";
    return result;
  }
  // A static counter, so the capture-light lambdas built in Push can update it without a fixture
  // pointer.
  static inline int scriptsRun = 0;
  static void Push(std::function<void(HWND)> script) {
    responder::Push([script](const responder::Shown& s) {
      ++scriptsRun;
      script(s.hwnd);
      // Left open: cancelled as Escape does (the list dialog has no Cancel button).
      if (s.hwnd && ::IsWindow(s.hwnd)) ::SendMessageA(s.hwnd, WM_COMMAND, IDCANCEL, 0);
      // The responder returns IDCANCEL as its own answer for the dialog it handled.
      return IDCANCEL;
    });
  }
  // Four guards, each failing the test and ending its dialog with IDCANCEL, so a stray dialog
  // records a failure instead of blocking the run.
  static void Guard() {
    for (int i = 0; i < 4; ++i)
      responder::Push([](const responder::Shown& s) {
        ADD_FAILURE() << "unexpected dialog \"" << s.caption << "\"";
        if (s.hwnd) ::EndDialog(s.hwnd, IDCANCEL);
        return IDCANCEL;
      });
  }

  // The list in a dialog or page, and its entries as (text, checked, id).
 public:
  // check is the value of CCheckListBox::GetCheck, and id is the entry's item data, which holds
  // the bar id.
  struct Entry {
    std::string text;
    int check;
    UINT id;
    // The equality operator lets whole lists of entries be compared in one EXPECT_EQ.
    bool operator==(const Entry& o) const { return text == o.text && check == o.check && id == o.id; }
  };

 protected:
  static CCheckListBox* List(HWND window) {
    // FromHandlePermanent finds only windows attached to a CWnd object; if the list is not a
    // CCheckListBox, the cast gives null and Entries returns an empty list.
    return dynamic_cast<CCheckListBox*>(CWnd::FromHandlePermanent(::GetDlgItem(window, IDC_SEC_TOOLBAR_LIST)));
  }
  static std::vector<Entry> Entries(HWND window) {
    std::vector<Entry> entries;
    CCheckListBox* list = List(window);
    if (!list) return entries;
    for (int i = 0; i < list->GetCount(); ++i) {
      CString text;
      list->GetText(i, text);
      entries.push_back({static_cast<LPCSTR>(text), list->GetCheck(i), static_cast<UINT>(list->GetItemData(i))});
    }
    return entries;
  }
  static void Select(HWND window, const std::string& name) { ASSERT_TRUE(dd::Select(window, IDC_SEC_TOOLBAR_LIST, name)); }
  // Clicks the check box of an entry, as the mouse does.
  static void ClickBox(HWND window, const std::string& name) {
    // The entry is found by its text, and the click goes to the centre of that item's check-box
    // square as reported by BoxRect.
    const int index = dd::Find(window, IDC_SEC_TOOLBAR_LIST, name);
    ASSERT_GE(index, 0) << name;
    HWND list = ::GetDlgItem(window, IDC_SEC_TOOLBAR_LIST);
    CRect item;
    ::SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    const CPoint p = CCheckListBox::BoxRect(item).CenterPoint();
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ::SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  }
  // Types a name into the name edit and leaves it.
  static void Rename(HWND window, const std::string& name) {
    // The modify flag marks the text as edited, and moving focus back to the list takes focus away
    // from the edit, which is the point after which the tests find the new name applied.
    HWND edit = ::GetDlgItem(window, IDC_SEC_TOOLBAR_NAME);
    ::SetFocus(edit);
    ::SetWindowTextA(edit, name.c_str());
    ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
    ::SetFocus(::GetDlgItem(window, IDC_SEC_TOOLBAR_LIST));
  }
  // Text reads a control's text through the dialog driver; Enabled turns the BOOL into a bool for
  // comparison.
  static std::string Text(HWND window, int id) { return dd::Text(::GetDlgItem(window, id)); }
  static bool Enabled(HWND window, int id) { return ::IsWindowEnabled(::GetDlgItem(window, id)) != FALSE; }
  static std::string Title(const CWnd* wnd) {
    CString t;
    wnd->GetWindowText(t);
    return static_cast<LPCSTR>(t);
  }
  // Ids lists the command id of each button in order, with 0 standing for a separator.
  static std::vector<UINT> Ids(const SECCustomToolBar* bar) {
    std::vector<UINT> ids;
    for (int i = 0; i < bar->GetButtonCount(); ++i) ids.push_back(bar->GetItemID(i));
    return ids;
  }
  static void Shot(HWND window, const std::string& name) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    const char* folder = std::getenv("LUMORA_DISPLAY_SHOTS");
    // An unset or empty screenshot folder variable falls back to the scratch directory.
    const std::string path = (folder && *folder ? std::string(folder) : testenv::ScratchDir()) + "/" + name;
    CRect r;
    ::GetWindowRect(window, &r);
    EXPECT_TRUE(plat::display::SavePng(path, &r)) << path;
  }

  // Each test gets its own application object.
  CWinApp app{"ToolbarDialogs"};
  CFrameWnd* frame = nullptr;
  CWnd view;
  std::unique_ptr<SECToolBarManager> manager;
  CountingMenuBar* menu = nullptr;
  SECCustomToolBar* standard = nullptr;
  SECCustomToolBar* drawing = nullptr;
  SECCustomToolBar* mine = nullptr;
  // The resource handle in place before SetUp, restored in TearDown.
  HINSTANCE saved = nullptr;
  // Set only for the Screenshots test when the screenshot folder variable is set.
  bool shots = false;
};

using Entries_t = std::vector<ToolbarDialogs::Entry>;
// Short names for the test command ids, used in the button lists.
constexpr UINT A = ID_TD_CMD_A, B = ID_TD_CMD_B, C = ID_TD_CMD_C, D = ID_TD_CMD_D, E = ID_TD_CMD_E,
               F = ID_TD_CMD_F, G = ID_TD_CMD_G, H = ID_TD_CMD_H;

TEST_F(ToolbarDialogs, TheListHoldsEveryToolbarByIdWhileTheFrameIsCustomised) {
  // Drawing is hidden before the dialog opens, so its entry starts unchecked; FALSE for the last
  // argument applies the change at once.
  frame->ShowControlBar(drawing, FALSE, FALSE);
  Settle();
  bool inside = false;
  const int result = RunList([&](HWND dialog) {
    inside = true;
    EXPECT_EQ(Entries(dialog), (Entries_t{{"Standard", 1, kStandard}, {"Drawing", 0, kDrawing},
                                          {"Mine", 1, kMine}, {"Menu Bar", 1, kMenu}}));
    // Customising: the frame takes drags (its other windows wait), the dialog hears the bars.
    EXPECT_TRUE(manager->IsConfigMode());
    // While the dialog is open, the manager's config focus and config dialog are the list dialog,
    // and the standard bar's customise focus points to it too.
    EXPECT_EQ(manager->GetConfigFocus(), CWnd::FromHandlePermanent(dialog));
    EXPECT_EQ(manager->GetConfigDialog(), dialog);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_FALSE(view.IsWindowEnabled());
    EXPECT_EQ(standard->m_pCustomiseFocus, CWnd::FromHandlePermanent(dialog));
    // The first entry is shown.
    EXPECT_EQ(dd::Selected(dialog, IDC_SEC_TOOLBAR_LIST), "Standard");
    EXPECT_EQ(Text(dialog, IDC_SEC_TOOLBAR_NAME), "Standard");
    // The check boxes start from the manager's settings.
    EXPECT_EQ(::IsDlgButtonChecked(dialog, IDC_SEC_TOOLTIPS), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(dialog, IDC_SEC_COOL_LOOK), static_cast<UINT>(BST_UNCHECKED));
    // Laid out to its ids and texts.
    const std::pair<int, const char*> texts[] = {
        {IDC_SEC_TOOLBAR_NAME_LABEL, "Toolbar name:"}, {IDC_SEC_TOOLTIPS, "&Show Tooltips"},
        {IDC_SEC_COOL_LOOK, "C&ool Look"},             {IDC_SEC_LARGE_BUTTONS, "&Large Buttons"},
        {IDC_SEC_TOOLBAR_NEW, "&New..."},              {IDC_SEC_TOOLBAR_RESET, "&Reset"},
        {IDC_SEC_TOOLBAR_CUSTOMIZE, "C&ustomize..."},  {IDOK, "&Close"},
        {ID_HELP, "&Help"}};
    for (const auto& [id, text] : texts) EXPECT_EQ(Text(dialog, id), text) << id;
    EXPECT_EQ(dd::Text(dialog), "Toolbars");
    // It answers the frame's activation notice.
    EXPECT_EQ(::SendMessageA(dialog, WM_FLOATSTATUS, FS_DEACTIVATE, 0), TRUE);
    // The dialog's "&Close" button carries the IDOK id.
    dd::Press(dialog, IDOK);
  });
  EXPECT_TRUE(inside);
  EXPECT_EQ(result, IDOK);
  // After Close, config mode and every pointer to the dialog are cleared, and the view is enabled
  // again.
  EXPECT_FALSE(manager->IsConfigMode());
  EXPECT_EQ(manager->GetConfigFocus(), nullptr);
  EXPECT_EQ(manager->GetConfigDialog(), nullptr);
  EXPECT_EQ(standard->m_pCustomiseFocus, nullptr);
  EXPECT_TRUE(view.IsWindowEnabled());
  EXPECT_TRUE(frame->IsWindowEnabled());
}

TEST_F(ToolbarDialogs, TheListFollowsBarsMadeShownHiddenAndDestroyed) {
  RunList([&](HWND dialog) {
    Select(dialog, "Mine");
    // A bar created while the dialog is open appears in its list at once.
    SECCustomToolBar* made = manager->CreateUserToolBar("Later");  // 0xE821: between Mine and the menu bar
    ASSERT_NE(made, nullptr);
    frame->ShowControlBar(standard, FALSE, FALSE);
    // Hiding standard from outside the dialog unchecks its entry.
    EXPECT_EQ(Entries(dialog), (Entries_t{{"Standard", 0, kStandard}, {"Drawing", 1, kDrawing}, {"Mine", 1, kMine},
                                          {"Later", 1, 0xE821}, {"Menu Bar", 1, kMenu}}));
    frame->ShowControlBar(standard, TRUE, FALSE);
    EXPECT_EQ(Entries(dialog).front().check, 1);
    // The selected bar goes: the entry now in its place is shown.
    mine->DestroyWindow();
    // With Mine destroyed, the entry that moves into its index, Later, becomes the selection and
    // fills the name edit.
    EXPECT_EQ(dd::Selected(dialog, IDC_SEC_TOOLBAR_LIST), "Later");
    EXPECT_EQ(Text(dialog, IDC_SEC_TOOLBAR_NAME), "Later");
    made->DestroyWindow();
    EXPECT_EQ(dd::Selected(dialog, IDC_SEC_TOOLBAR_LIST), "Menu Bar");
    // Once the selection falls on the menu bar, the button reads "&Reset" again.
    EXPECT_EQ(Text(dialog, IDC_SEC_TOOLBAR_RESET), "&Reset");
  });
}

TEST_F(ToolbarDialogs, UncheckingHidesABarAndCheckingShowsItButTheMenuBarStays) {
  RunList([&](HWND dialog) {
    // One click unchecks Drawing and hides the bar; a second click below checks it and shows it
    // again, and the entry stays selected throughout.
    ClickBox(dialog, "Drawing");
    EXPECT_FALSE(drawing->IsWindowVisible());
    EXPECT_EQ(dd::Selected(dialog, IDC_SEC_TOOLBAR_LIST), "Drawing");
    EXPECT_EQ(Entries(dialog)[1].check, 0);
    ClickBox(dialog, "Drawing");
    EXPECT_TRUE(drawing->IsWindowVisible());
    EXPECT_EQ(Entries(dialog)[1].check, 1);

    // A floating bar goes with its frame.
    CFrameWnd* floating = mine->GetParentFrame();
    ClickBox(dialog, "Mine");
    Settle();
    EXPECT_FALSE(mine->IsWindowVisible());
    // Hiding a floating bar also hides the mini frame that holds it.
    EXPECT_FALSE(floating->IsWindowVisible());

    // Clicking the menu bar's box leaves the menu bar visible and its entry checked.
    ClickBox(dialog, "Menu Bar");
    EXPECT_TRUE(menu->IsWindowVisible());
    EXPECT_EQ(Entries(dialog).back().check, 1);
  });
}

TEST_F(ToolbarDialogs, OnlyUserToolbarsCanBeRenamedOrDeleted) {
  const struct {
    const char* entry;
    bool renamable;
    const char* button;
  } cases[] = {{"Standard", false, "&Reset"}, {"Drawing", false, "&Reset"}, {"Mine", true, "&Delete"},
               {"Menu Bar", false, "&Reset"}};
  RunList([&](HWND dialog) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.entry);
      Select(dialog, c.entry);
      EXPECT_EQ(Text(dialog, IDC_SEC_TOOLBAR_NAME), c.entry);
      // Only user toolbars enable the name edit and its label.
      EXPECT_EQ(Enabled(dialog, IDC_SEC_TOOLBAR_NAME), c.renamable);
      EXPECT_EQ(Enabled(dialog, IDC_SEC_TOOLBAR_NAME_LABEL), c.renamable);
      // The same button reads "&Delete" for user toolbars and "&Reset" for every other toolbar.
      EXPECT_EQ(Text(dialog, IDC_SEC_TOOLBAR_RESET), c.button);
    }
  });
}

TEST_F(ToolbarDialogs, RenamingAUserToolbarRenamesItsFloatingFrameAndEntry) {
  const std::string long129(129, 'n');
  RunList([&](HWND dialog) {
    Select(dialog, "Mine");
    Rename(dialog, "Tools of mine");
    EXPECT_EQ(Title(mine), "Tools of mine");
    // The new name reaches the bar, its floating frame and its entry, and the entry stays
    // selected.
    EXPECT_EQ(Title(mine->GetParentFrame()), "Tools of mine");
    EXPECT_EQ(Entries(dialog)[2], (Entry{"Tools of mine", 1, kMine}));
    EXPECT_EQ(dd::Selected(dialog, IDC_SEC_TOOLBAR_LIST), "Tools of mine");
    // The edit's modify flag is cleared once the name has been applied.
    EXPECT_FALSE(::SendDlgItemMessageA(dialog, IDC_SEC_TOOLBAR_NAME, EM_GETMODIFY, 0, 0));

    Rename(dialog, long129);  // cut to 128, in the edit too
    EXPECT_EQ(Title(mine), std::string(128, 'n'));
    EXPECT_EQ(Text(dialog, IDC_SEC_TOOLBAR_NAME), std::string(128, 'n'));
  });
  // The floating frame keeps the name when it is laid out again.
  mine->GetParentFrame()->RecalcLayout();
  // After the mini frame lays itself out again, it still shows the 128-character name.
  EXPECT_EQ(Title(mine->GetParentFrame()), std::string(128, 'n'));
}

TEST_F(ToolbarDialogs, ResetPutsBackDefaultButtonsOrTheMenusAndDeleteRemovesAUserToolbar) {
  // The default layout is A, B, a separator (0), then F.
  const UINT defaults[] = {A, B, 0, F};
  manager->SetDefaultButtons(kStandard, defaults, 4);
  // The standard bar loses a button, so Reset has something to put back.
  standard->RemoveButton(0);
  const std::vector<UINT> drawingBefore = Ids(drawing);
  // Only the handle is kept, because the user toolbar deletes itself when it is removed.
  const HWND mineWnd = mine->m_hWnd;
  CFrameWnd* floating = mine->GetParentFrame();
  RunList([&](HWND dialog) {
    Select(dialog, "Standard");
    dd::Press(dialog, IDC_SEC_TOOLBAR_RESET);
    EXPECT_EQ(Ids(standard), (std::vector<UINT>{A, B, 0, F}));
    Select(dialog, "Drawing");  // no default buttons: nothing happens
    dd::Press(dialog, IDC_SEC_TOOLBAR_RESET);
    EXPECT_EQ(Ids(drawing), drawingBefore);
    Select(dialog, "Menu Bar");
    dd::Press(dialog, IDC_SEC_TOOLBAR_RESET);
    // For the menu bar, Reset calls ResetMenus exactly once.
    EXPECT_EQ(menu->resets, 1);

    Select(dialog, "Mine");
    ASSERT_EQ(Text(dialog, IDC_SEC_TOOLBAR_RESET), "&Delete");
    dd::Press(dialog, IDC_SEC_TOOLBAR_RESET);
    Settle();
    // Delete destroys the user toolbar, hides its floating frame and removes it from the frame's
    // bars and from the list.
    EXPECT_FALSE(::IsWindow(mineWnd));
    EXPECT_FALSE(floating->IsWindowVisible());
    EXPECT_EQ(frame->GetControlBar(kMine), nullptr);
    EXPECT_EQ(dd::Entries(dialog, IDC_SEC_TOOLBAR_LIST), (std::vector<std::string>{"Standard", "Drawing", "Menu Bar"}));
    // The selection moves to the entry now at Mine's former index.
    EXPECT_EQ(dd::Selected(dialog, IDC_SEC_TOOLBAR_LIST), "Menu Bar");
  });
  // The drawing bar's buttons are G, B and H after the dialog closes.
  EXPECT_EQ(Ids(drawing), (std::vector<UINT>{G, B, H}));
}

// The frame's bar 0xE81B, which the new toolbar floats by, is its top dock bar: the new
// toolbar appears just under the bars docked on top.
TEST_F(ToolbarDialogs, NewFloatsANamedToolbarUnderTheTopDockBar) {
  CRect under;
  // The top dock bar's screen rect is read before the dialog opens; the new toolbar's place is
  // measured from it.
  frame->GetControlBar(AFX_IDW_DOCKBAR_TOP)->GetWindowRect(&under);
  bool offDuringName = false;
  const int result = RunList(
      [&](HWND dialog) { dd::Press(dialog, IDC_SEC_TOOLBAR_NEW); },
      {[&](HWND name) {
        // Config mode is off while the name dialog is up.
        offDuringName = !manager->IsConfigMode();
        EXPECT_EQ(dd::Text(name), "New Toolbar");
        ::SetDlgItemTextA(name, IDC_SEC_NEW_TOOLBAR_NAME, "Fresh");
        dd::Press(name, IDOK);
      }});
  EXPECT_TRUE(offDuringName);
  EXPECT_EQ(result, IDC_SEC_TOOLBAR_CUSTOMIZE);  // for the caller to open the customise sheet
  // The new toolbar takes the next user id after kMine.
  auto* made = dynamic_cast<SECCustomToolBar*>(frame->GetControlBar(0xE821));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Title(made), "Fresh");
  ASSERT_TRUE(made->IsFloating());
  CRect floating;
  made->GetParentFrame()->GetWindowRect(&floating);
  // The mini frame's top-left corner sits 5 px right of the dock bar's left edge and 5 px below
  // its bottom; for example, left 104 and bottom 130 give (109, 135).
  EXPECT_EQ(floating.TopLeft(), CPoint(under.left + 5, under.bottom + 5));
}

TEST_F(ToolbarDialogs, NewWithoutTheTopDockBarFloatsPastTheClientCorner) {
  frame->GetControlBar(AFX_IDW_DOCKBAR_TOP)->DestroyWindow();  // with the bars docked there
  frame->RecalcLayout();
  Settle();
  ASSERT_EQ(frame->GetControlBar(AFX_IDW_DOCKBAR_TOP), nullptr);
  CRect client;
  frame->GetClientRect(&client);
  // The client rect is converted to screen coordinates, to match the window rect read later.
  frame->ClientToScreen(&client);
  RunList([&](HWND dialog) { dd::Press(dialog, IDC_SEC_TOOLBAR_NEW); },
          {[&](HWND name) {
            ::SetDlgItemTextA(name, IDC_SEC_NEW_TOOLBAR_NAME, "Corner");
            dd::Press(name, IDOK);
          }});
  CControlBar* made = frame->GetControlBar(0xE821);
  ASSERT_NE(made, nullptr);
  CRect floating;
  made->GetParentFrame()->GetWindowRect(&floating);
  // With no top dock bar, the new toolbar's frame starts 5 px beyond the client area's
  // bottom-right corner on both axes.
  EXPECT_EQ(floating.TopLeft(), client.BottomRight() + CPoint(5, 5));
}

TEST_F(ToolbarDialogs, ACancelledNewLeavesTheDialogOpenAndMakesNothing) {
  bool stillOpen = false, customising = false;
  RunList(
      [&](HWND dialog) {
        dd::Press(dialog, IDC_SEC_TOOLBAR_NEW);
        // Cancelling the name dialog returns to the list dialog, which is still open and still in
        // config mode.
        stillOpen = dd::StillOpen(dialog);
        customising = manager->IsConfigMode() != FALSE;
      },
      {[](HWND name) { dd::Press(name, IDCANCEL); }});
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(customising);
  // No bar was created under the next user id.
  EXPECT_EQ(frame->GetControlBar(0xE821), nullptr);
}

TEST_F(ToolbarDialogs, ANewToolbarsNameIsCutTo128AndOkWaitsForOne) {
  // Bytes of the system's code page: a kana takes two there (three in UTF-8).
  const std::string ja = "\xE3\x81\x82";
  std::string japanese = "a", kana64;
  // The mixed case, with one 'a' before 64 kana, keeps only 63 of the kana: 1 + 63 × 2 = 127 bytes
  // in the code page, since a 64th would make 129. In UTF-8 that is the first 1 + 63 × 3 bytes.
  for (int i = 0; i < 64; ++i) japanese += ja, kana64 += ja;  // 129 and 128 bytes
  const struct {
    const char* why;
    std::string typed;
    std::string kept;
  } cases[] = {
      {"129 characters", std::string(129, 'x'), std::string(128, 'x')},
      {"exactly 128", std::string(128, 'y'), std::string(128, 'y')},
      {"64 kana are 128 bytes", kana64, kana64},
      {"no half character", japanese, japanese.substr(0, 1 + 63 * 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::string shown;
    bool okWhileEmpty = true;
    // Each case runs the name dialog directly. The script checks that OK starts disabled, that the
    // edit keeps only the cut text, and that OK follows the edit as it is filled, emptied and
    // filled again.
    Push([&](HWND name) {
      EXPECT_EQ(Text(name, IDOK), "&OK");
      EXPECT_EQ(Text(name, IDCANCEL), "&Cancel");
      EXPECT_EQ(Text(name, ID_HELP), "&Help");
      okWhileEmpty = Enabled(name, IDOK);
      ::SetDlgItemTextA(name, IDC_SEC_NEW_TOOLBAR_NAME, c.typed.c_str());
      shown = Text(name, IDC_SEC_NEW_TOOLBAR_NAME);
      EXPECT_TRUE(Enabled(name, IDOK));
      ::SetDlgItemTextA(name, IDC_SEC_NEW_TOOLBAR_NAME, "");
      EXPECT_FALSE(Enabled(name, IDOK));
      ::SetDlgItemTextA(name, IDC_SEC_NEW_TOOLBAR_NAME, c.typed.c_str());
      dd::Press(name, IDOK);
    });
    // Guards catch any second dialog.
    Guard();
    SECNewToolBar dialog(frame);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    responder::Reset();
    EXPECT_FALSE(okWhileEmpty);
    EXPECT_EQ(shown, c.kept);
    // After OK, the dialog's name member holds the same cut text the edit showed.
    EXPECT_EQ(std::string(static_cast<LPCSTR>(dialog.m_strToolBarName)), c.kept);
  }
}

TEST_F(ToolbarDialogs, TheSettingsCheckBoxesReachEveryToolbar) {
  RunList([&](HWND dialog) {
    // Large Buttons resizes the first button of every bar, the menu bar included, to 29 by 31.
    dd::Press(dialog, IDC_SEC_LARGE_BUTTONS);
    // The static_cast compiles because the menu bar's class derives from SECCustomToolBar.
    for (SECCustomToolBar* bar : {standard, drawing, mine, static_cast<SECCustomToolBar*>(menu)}) {
      CRect button;
      bar->GetItemRect(0, &button);
      EXPECT_EQ(button.Size(), CSize(29, 31));
    }
    dd::Press(dialog, IDC_SEC_COOL_LOOK);
    EXPECT_TRUE(manager->CoolLookEnabled());
    dd::Press(dialog, IDC_SEC_TOOLTIPS);
    // Turning tooltips off also clears CBRS_TOOLTIPS from the bars' style.
    EXPECT_FALSE(manager->ToolTipsEnabled());
    EXPECT_FALSE(standard->GetBarStyle() & CBRS_TOOLTIPS);
    dd::Press(dialog, IDC_SEC_TOOLTIPS);
    EXPECT_TRUE(manager->ToolTipsEnabled());
    // Customize ends the dialog, and the settings changed in it stay in effect afterwards.
    dd::Press(dialog, IDC_SEC_TOOLBAR_CUSTOMIZE);
  });
  EXPECT_TRUE(manager->LargeButtonsEnabled());
  EXPECT_TRUE(manager->CoolLookEnabled());
}

TEST_F(ToolbarDialogs, ThePageWorksTheSameAndTellsItsSiblingsOfStyleChanges) {
  ListeningPage other;
  SECToolbarListPage page(manager.get());
  CPropertySheet sheet("Customize");
  sheet.AddPage(&other);
  sheet.AddPage(&page);
  ASSERT_TRUE(sheet.Create(frame));
  // Activating the second page creates its window, which the checks below need.
  ASSERT_TRUE(sheet.SetActivePage(1));
  Settle();
  ASSERT_TRUE(page.m_hWnd);
  // The page has no Close, Customize or Help of its own.
  for (int id : {IDOK, IDC_SEC_TOOLBAR_CUSTOMIZE, ID_HELP}) EXPECT_EQ(::GetDlgItem(page.m_hWnd, id), nullptr) << id;
  EXPECT_EQ(Text(page.m_hWnd, IDC_SEC_TOOLBAR_NEW), "&New...");
  EXPECT_EQ(Entries(page.m_hWnd), (Entries_t{{"Standard", 1, kStandard}, {"Drawing", 1, kDrawing},
                                             {"Mine", 1, kMine}, {"Menu Bar", 1, kMenu}}));
  dd::Press(page.m_hWnd, IDC_SEC_COOL_LOOK);
  EXPECT_TRUE(manager->CoolLookEnabled());
  dd::Press(page.m_hWnd, IDC_SEC_LARGE_BUTTONS);
  EXPECT_TRUE(manager->LargeButtonsEnabled());
  CRect button;
  drawing->GetItemRect(0, &button);
  EXPECT_EQ(button.Size(), CSize(29, 31));
  // One notice reached the sibling page for each setting changed, in press order: cool look, then
  // large buttons.
  EXPECT_EQ(other.heard, (std::vector<WPARAM>{2, 1}));
  dd::Press(page.m_hWnd, IDC_SEC_TOOLTIPS);
  EXPECT_FALSE(manager->ToolTipsEnabled());

  // The page hears the bars and acts on them as the dialog does.
  ClickBox(page.m_hWnd, "Drawing");
  EXPECT_FALSE(drawing->IsWindowVisible());
  Select(page.m_hWnd, "Mine");
  // The page cuts a 129-character name to 128, just as the dialog does.
  Rename(page.m_hWnd, std::string(129, 'p'));
  EXPECT_EQ(Title(mine), std::string(128, 'p'));
  // For a user toolbar, the Reset button deletes it from the page as well.
  dd::Press(page.m_hWnd, IDC_SEC_TOOLBAR_RESET);
  Settle();
  EXPECT_EQ(frame->GetControlBar(kMine), nullptr);
  EXPECT_EQ(dd::Entries(page.m_hWnd, IDC_SEC_TOOLBAR_LIST),
            (std::vector<std::string>{"Standard", "Drawing", "Menu Bar"}));
  // The sheet is destroyed before the local pages it holds go out of scope.
  sheet.DestroyWindow();
  Settle();
}

// LUMORA_DISPLAY_SHOTS=<folder> keeps the pictures there, drawn with the installed fonts.
TEST_F(ToolbarDialogs, Screenshots) {
  RunList([&](HWND dialog) {
    Select(dialog, "Mine");
    Shot(dialog, "toolbar-list-dialog.png");
  });
  // The name dialog is photographed with a name typed in; the Push wrapper then cancels it.
  Push([&](HWND name) {
    ::SetDlgItemTextA(name, IDC_SEC_NEW_TOOLBAR_NAME, "Measuring");
    Shot(name, "toolbar-new-dialog.png");
  });
  Guard();
  SECNewToolBar dialog(frame);
  // The result is not checked here; this test exists only for the pictures.
  dialog.DoModal();
  responder::Reset();

  SECToolbarListPage page(manager.get());
  CPropertySheet sheet("Customize");
  sheet.AddPage(&page);
  ASSERT_TRUE(sheet.Create(frame));
  Settle();
  // The page is photographed inside its sheet's window.
  Shot(sheet.m_hWnd, "toolbar-list-page.png");
  sheet.DestroyWindow();
  Settle();
}

}  // namespace
