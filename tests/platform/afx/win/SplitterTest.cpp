// Static splitters: panes laid out at their given pixel sizes, nested splitters,
// bars dragged with the mouse, a splitter whose bars are locked, and the keys that move
// the focus from pane to pane (F6, Shift+F6).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModuleRegistry.h"
#include "afxext.h"
#include "frame_ids.h"
#include "user/Driver.h"

namespace {

std::string Text(const CRect& r) {
  char t[64];
  snprintf(t, sizeof t, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
  return t;
}

class CPaneView : public CView {
  DECLARE_DYNCREATE(CPaneView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CPaneView, CView)

// Ignores the mouse while locked, as a fixed layout needs.
class CLockedSplitter : public CSplitterWnd {
 public:
  BOOL locked = FALSE;

 protected:
  afx_msg void OnLButtonDown(UINT flags, CPoint pt) {
    if (locked)
      Default();
    else
      CSplitterWnd::OnLButtonDown(flags, pt);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLockedSplitter, CSplitterWnd)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class CSplitFrame : public CFrameWnd {
 public:
  CLockedSplitter outer;
  CSplitterWnd left;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override {
    if (!outer.CreateStatic(this, 1, 2)) return FALSE;
    if (!left.CreateStatic(&outer, 2, 1, WS_CHILD | WS_VISIBLE, outer.IdFromRowCol(0, 0))) return FALSE;
    return left.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(200, 120), context) &&
           left.CreateView(1, 0, RUNTIME_CLASS(CPaneView), CSize(200, 80), context) &&
           outer.CreateView(0, 1, RUNTIME_CLASS(CPaneView), CSize(100, 300), context) &&
           (outer.SetColumnInfo(0, 200, 10), TRUE);
  }
};

class Splitter : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new CSplitFrame;  // deletes itself when its window is destroyed
    ASSERT_TRUE(frame->Create(nullptr, "split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400)));
    frame->GetClientRect(&client);
  }
  void TearDown() override { frame->DestroyWindow(); }
  CRect PaneRect(CWnd* pane) {
    CRect r;
    pane->GetWindowRect(&r);
    frame->ScreenToClient(&r);
    return r;
  }
  CSplitFrame* frame = nullptr;
  CRect client;
};

TEST_F(Splitter, PanesGetTheirSizesAndTheLastTakesTheRest) {
  int W = client.Width(), H = client.Height();
  ASSERT_GT(W, 320);
  struct Case {
    CWnd* pane;
    CRect expected;
  };
  const Case cases[] = {
      {&frame->outer, CRect(0, 0, W, H)},
      {&frame->left, CRect(0, 0, 204, H)},  // a nested splitter spreads over the border
      {frame->left.GetPane(0, 0), CRect(2, 2, 2 + 200, 2 + 120)},
      {frame->left.GetPane(1, 0), CRect(2, 2 + 120 + 7, 2 + 200, H - 2)},
      {frame->outer.GetPane(0, 1), CRect(2 + 200 + 7, 2, W - 2, H - 2)},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.pane, nullptr);
    EXPECT_EQ(Text(PaneRect(c.pane)), Text(c.expected));
  }
  int cur = 0, min = 0;
  frame->outer.GetColumnInfo(0, cur, min);
  EXPECT_EQ(cur, 200);
  EXPECT_EQ(min, 10);
}

TEST_F(Splitter, SetColumnInfoTakesEffectOnRecalcLayout) {
  frame->outer.SetColumnInfo(0, 150, 0);
  frame->outer.RecalcLayout();
  EXPECT_EQ(PaneRect(&frame->left).Width(), 154);
  EXPECT_EQ(PaneRect(frame->outer.GetPane(0, 1)).left, 2 + 150 + 7);
}

TEST_F(Splitter, PaneBelowItsMinimumGivesItsRoomToThePreviousOne) {
  frame->outer.SetColumnInfo(0, client.Width() - 20, 0);
  frame->outer.SetColumnInfo(1, 0, 50);
  frame->outer.RecalcLayout();
  int cur = 0, min = 0;
  frame->outer.GetColumnInfo(1, cur, min);
  EXPECT_EQ(cur, 0);
  frame->outer.GetColumnInfo(0, cur, min);
  // Everything inside the border but the gap's own share of the bar.
  EXPECT_EQ(cur, client.Width() - 4 - (7 - 2));
}

TEST_F(Splitter, DraggingABarResizesAndALockedSplitterStays) {
  CPoint bar(2 + 200 + 3, 50);
  frame->outer.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.x, bar.y));
  frame->outer.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2 + 260, 50));
  frame->outer.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2 + 260, 50));
  int cur = 0, min = 0;
  frame->outer.GetColumnInfo(0, cur, min);
  EXPECT_EQ(cur, 260);

  frame->outer.locked = TRUE;
  bar.x = 2 + 260 + 3;
  frame->outer.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.x, bar.y));
  frame->outer.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 50));
  frame->outer.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 50));
  frame->outer.GetColumnInfo(0, cur, min);
  EXPECT_EQ(cur, 260);
}

TEST_F(Splitter, ActivePaneFollowsTheFramesActiveView) {
  CWnd* pane = frame->left.GetPane(1, 0);
  frame->left.SetActivePane(1, 0);
  EXPECT_EQ(frame->GetActiveView(), pane);
  int row = -1, col = -1;
  EXPECT_EQ(frame->left.GetActivePane(&row, &col), pane);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(frame->outer.GetActivePane(), nullptr);  // not one of the outer splitter's panes
}

// ---- Next Pane and Previous Pane

namespace driver = plat::user::driver;

HINSTANCE Resources() {
  static HMODULE m = plat::RegisterModule(plat::ModuleSpec{"FrameRes.dll", "C:\\Lumora", {}, {}, true});
  return reinterpret_cast<HINSTANCE>(m);
}

// A form of a button and a field.
class CPanelView : public CFormView {
  DECLARE_DYNCREATE(CPanelView)
 public:
  CPanelView() : CFormView(IDD_PANEL) {}
};
IMPLEMENT_DYNCREATE(CPanelView, CFormView)

// Four panes in two columns, each column a splitter of two rows; the lower right pane a form.
class CFourPaneFrame : public CFrameWnd {
 public:
  CSplitterWnd outer, left, right;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override {
    return outer.CreateStatic(this, 1, 2) &&
           left.CreateStatic(&outer, 2, 1, WS_CHILD | WS_VISIBLE, outer.IdFromRowCol(0, 0)) &&
           left.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(200, 120), context) &&
           left.CreateView(1, 0, RUNTIME_CLASS(CPaneView), CSize(200, 80), context) &&
           right.CreateStatic(&outer, 2, 1, WS_CHILD | WS_VISIBLE, outer.IdFromRowCol(0, 1)) &&
           right.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(150, 80), context) &&
           right.CreateView(1, 0, RUNTIME_CLASS(CPanelView), CSize(150, 200), context);
  }
};

class NextPane : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxSetResourceHandle(Resources());
    frame = new CFourPaneFrame;  // deletes itself when its window is destroyed
    ASSERT_TRUE(frame->Create(nullptr, "panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 450)));
    ACCEL keys[] = {{FVIRTKEY, VK_F6, ID_NEXT_PANE}, {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE}};
    frame->m_hAccelTable = ::CreateAcceleratorTableA(keys, 2);
    frame->InitialUpdateFrame(nullptr, TRUE);
    large = frame->left.GetPane(0, 0);
    strip = frame->left.GetPane(1, 0);
    small = frame->right.GetPane(0, 0);
    panel = frame->right.GetPane(1, 0);
    ASSERT_TRUE(large && strip && small && panel);
    ASSERT_EQ(Focused(), large) << "the first pane is the active view at the start";
  }
  void TearDown() override {
    HACCEL keys = frame->m_hAccelTable;
    frame->DestroyWindow();
    ::DestroyAcceleratorTable(keys);
    AfxSetResourceHandle(nullptr);
  }
  // A key pressed and handled as the program's loop does: each window on the way up from
  // the message's own to the frame sees it first.
  void Press(UINT vk, unsigned modifiers = driver::kNone) {
    driver::PressKey(vk, modifiers);
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (CWnd::WalkPreTranslateTree(frame->m_hWnd, &m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessageA(&m);
    }
  }
  void F6() { Press(VK_F6); }
  void ShiftF6() { Press(VK_F6, driver::kShift); }
  // The pane that holds the focus, or a control in it.
  CWnd* Focused() const {
    const HWND focus = ::GetFocus();
    for (CWnd* pane : {large, strip, small, panel})
      if (pane && focus && (focus == pane->m_hWnd || ::IsChild(pane->m_hWnd, focus))) return pane;
    return nullptr;
  }
  std::string Name(const CWnd* pane) const {
    return pane == large ? "large" : pane == strip ? "strip" : pane == small ? "small" : pane == panel ? "panel" : "none";
  }

  CFourPaneFrame* frame = nullptr;
  CWnd *large = nullptr, *strip = nullptr, *small = nullptr, *panel = nullptr;
};

// Row by row in each splitter, a nested splitter's panes in its place: down the left
// column, then down the right one, and round again; the pane reached is the active view.
TEST_F(NextPane, F6GoesRoundThePanesAndShiftF6GoesBack) {
  struct Step {
    bool back;
    const char* reached;
  };
  const Step steps[] = {{false, "strip"}, {false, "small"}, {false, "panel"}, {false, "large"},
                        {true, "panel"},  {true, "small"},  {true, "strip"},  {true, "large"}};
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(++n);
    step.back ? ShiftF6() : F6();
    EXPECT_EQ(Name(Focused()), step.reached);
    EXPECT_EQ(Name(frame->GetActiveView()), step.reached);
  }
}

// In a form the focus goes to its first control, and Tab moves on among its controls; F6
// leaves the form from any of them.
TEST_F(NextPane, InAFormTheFirstControlHasTheFocusAndTabMovesOn) {
  ShiftF6();
  ASSERT_EQ(Name(Focused()), "panel");
  EXPECT_EQ(::GetFocus(), ::GetDlgItem(panel->m_hWnd, IDC_GO));
  Press(VK_TAB);
  EXPECT_EQ(::GetFocus(), ::GetDlgItem(panel->m_hWnd, IDC_NAME));
  F6();
  EXPECT_EQ(Name(Focused()), "large");
}

// The keys go on from where the focus is, though another pane is the active view: from the
// form's field to the active view itself, which takes the focus back.
TEST_F(NextPane, TheKeysStartFromThePaneThatHoldsTheFocus) {
  ::SetFocus(::GetDlgItem(panel->m_hWnd, IDC_NAME));
  ASSERT_EQ(Name(frame->GetActiveView()), "large");
  F6();
  EXPECT_EQ(Name(Focused()), "large");
  ::SetFocus(small->m_hWnd);
  ShiftF6();
  EXPECT_EQ(Name(Focused()), "strip");
}

// Panes that cannot take the keys (hidden, disabled, or in a disabled splitter) are passed
// by; with no other pane to go to, the keys leave the focus where it is.
TEST_F(NextPane, PanesThatCannotTakeTheKeysArePassedBy) {
  struct Case {
    const char* what;
    std::vector<HWND> disabled, hidden;
    std::vector<std::string> round;  // the panes F6 reaches from the large one
  };
  const Case cases[] = {
      {"the strip disabled, the small pane hidden", {strip->m_hWnd}, {small->m_hWnd}, {"panel", "large"}},
      {"the right splitter disabled", {frame->right.m_hWnd}, {}, {"strip", "large"}},
      {"every other pane disabled", {strip->m_hWnd, frame->right.m_hWnd}, {}, {"large", "large"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (HWND h : c.disabled) ::EnableWindow(h, FALSE);
    for (HWND h : c.hidden) ::ShowWindow(h, SW_HIDE);
    large->SetFocus();
    std::vector<std::string> round;
    for (size_t i = 0; i < c.round.size(); ++i) {
      F6();
      round.push_back(Name(Focused()));
    }
    EXPECT_EQ(round, c.round);
    for (HWND h : c.disabled) ::EnableWindow(h, TRUE);
    for (HWND h : c.hidden) ::ShowWindow(h, SW_SHOW);
  }
}

}  // namespace

namespace {

TEST(MiniFrame, HasAToolCaptionAndItsBordersAreComputable) {
  auto* mini = new CMiniFrameWnd;  // a frame: deletes itself with its window
  ASSERT_TRUE(mini->Create(nullptr, "palette", WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_SYNCACTIVE | MFS_THICKFRAME,
                           CRect(10, 10, 110, 90)));
  EXPECT_TRUE(mini->GetExStyle() & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(mini->GetStyle() & WS_THICKFRAME);
  CRect client;
  mini->GetClientRect(&client);
  CRect outer(0, 0, client.Width(), client.Height());
  CMiniFrameWnd::CalcBorders(&outer, mini->GetStyle());
  CRect window;
  mini->GetWindowRect(&window);
  EXPECT_EQ(outer.Width(), window.Width());
  EXPECT_EQ(outer.Height(), window.Height());
  mini->DestroyWindow();
}

}  // namespace
