// Keys typed into a form view, as the program's loop hands them out: the frame's shortcuts
// work wherever the focus is in the form (its controls, a settings sheet placed in it, the
// sheet's pages and tab strip), while a text field keeps the keys it edits with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ModuleRegistry.h"
#include "afxdlgs.h"
#include "frame_ids.h"
#include "user/Driver.h"

namespace {

namespace driver = plat::user::driver;

HINSTANCE Resources() {
  static HMODULE m = plat::RegisterModule(plat::ModuleSpec{"FrameRes.dll", "C:\\Lumora", {}, {}, true});
  return reinterpret_cast<HINSTANCE>(m);
}

class CKeysDoc : public CDocument {
  DECLARE_DYNCREATE(CKeysDoc)
};
IMPLEMENT_DYNCREATE(CKeysDoc, CDocument)

// A panel: a button and a field, and a sheet of two pages below them.
class CPanelForm : public CFormView {
  DECLARE_DYNCREATE(CPanelForm)
 public:
  CPanelForm() : CFormView(IDD_PANEL) {}
  CPropertyPage namePage{IDD_PAGE1};
  CPropertyPage optionsPage{IDD_PAGE2};
  CPropertySheet sheet{"Sheet"};

  void OnInitialUpdate() override {
    CFormView::OnInitialUpdate();
    sheet.AddPage(&namePage);
    sheet.AddPage(&optionsPage);
    sheet.Create(this, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT);
    sheet.SetWindowPos(nullptr, 5, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  }
};
IMPLEMENT_DYNCREATE(CPanelForm, CFormView)

class CKeysFrame : public CFrameWnd {
 public:
  std::vector<std::string> commands;

 protected:
  afx_msg void OnOpen() { commands.push_back("open"); }
  afx_msg void OnSave() { commands.push_back("save"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeysFrame, CFrameWnd)
  ON_COMMAND(ID_OPEN, OnOpen)
  ON_COMMAND(ID_SAVE, OnSave)
END_MESSAGE_MAP()

class FormViewKeys : public testing::Test {
 protected:
  void SetUp() override {
    AfxSetResourceHandle(Resources());
    doc_.m_bAutoDelete = FALSE;  // lives in the fixture
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CPanelForm);
    context.m_pCurrentDoc = &doc_;
    frame_ = new CKeysFrame;  // deletes itself with its window
    ASSERT_TRUE(frame_->Create(nullptr, "keys", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 450), nullptr, nullptr, 0, &context));
    // Ctrl+O opens, Delete saves (as the program's annotation keys, a plain key).
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'O', ID_OPEN}, {FVIRTKEY, VK_DELETE, ID_SAVE}};
    frame_->m_hAccelTable = ::CreateAcceleratorTableA(keys, 2);
    frame_->InitialUpdateFrame(&doc_, TRUE);
    form_ = dynamic_cast<CPanelForm*>(frame_->GetActiveView());
    ASSERT_NE(form_, nullptr);
  }
  void TearDown() override {
    if (frame_) {
      HACCEL keys = frame_->m_hAccelTable;
      frame_->DestroyWindow();
      ::DestroyAcceleratorTable(keys);
    }
    AfxSetResourceHandle(nullptr);
  }
  // A key pressed, and what it queued handled as the program's loop does: each window on
  // the way up from the message's own to the main window sees it first.
  void Press(UINT vk, unsigned modifiers = driver::kNone) {
    driver::PressKey(vk, modifiers);
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (CWnd::WalkPreTranslateTree(frame_->m_hWnd, &m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessageA(&m);
    }
  }

  CKeysDoc doc_;
  CKeysFrame* frame_ = nullptr;
  CPanelForm* form_ = nullptr;
};

TEST_F(FormViewKeys, TheFramesShortcutsWorkWhereverTheFocusIsAndAFieldKeepsItsKeys) {
  struct Case {
    const char* where;
    std::function<CWnd*(CPanelForm&)> control;
    int page;    // the sheet's front page meanwhile
    bool field;  // a text field: Delete edits it
  };
  const Case cases[] = {
      {"the form's button", [](CPanelForm& f) { return f.GetDlgItem(IDC_GO); }, 0, false},
      {"the form's field", [](CPanelForm& f) { return f.GetDlgItem(IDC_NAME); }, 0, true},
      {"the front page's field", [](CPanelForm& f) { return f.namePage.GetDlgItem(IDC_NAME); }, 0, true},
      {"the other page's check box", [](CPanelForm& f) { return f.optionsPage.GetDlgItem(IDC_CHECK); }, 1, false},
      {"the sheet's tab strip", [](CPanelForm& f) { return static_cast<CWnd*>(f.sheet.GetTabControl()); }, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ASSERT_TRUE(form_->sheet.SetActivePage(c.page));
    CWnd* control = c.control(*form_);
    ASSERT_NE(control, nullptr);
    if (c.field) control->SetWindowText("abc");
    control->SetFocus();
    ASSERT_EQ(::GetFocus(), control->m_hWnd);
    if (c.field) control->SendMessage(EM_SETSEL, 0, 0);
    frame_->commands.clear();
    Press('O', driver::kControl);
    Press(VK_DELETE);
    if (c.field) {
      CString text;
      control->GetWindowText(text);
      EXPECT_EQ(frame_->commands, std::vector<std::string>{"open"});
      EXPECT_EQ(text, "bc") << "Delete edited the field";
    } else {
      EXPECT_EQ(frame_->commands, (std::vector<std::string>{"open", "save"}));
    }
    EXPECT_EQ(::GetFocus(), control->m_hWnd);
  }
  // The form's own keys still work after the frame has looked at them: Tab moves on.
  form_->GetDlgItem(IDC_GO)->SetFocus();
  Press(VK_TAB);
  EXPECT_EQ(::GetFocus(), form_->GetDlgItem(IDC_NAME)->m_hWnd);
}

}  // namespace
