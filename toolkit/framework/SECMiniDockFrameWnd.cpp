/*
 * Provides the floating frame that holds one dock bar of the class library. Create builds the
 * window, trims its system menu and makes the dock bar in the docking frame before moving it
 * inside, keeping layout blocked throughout with m_bInRecalcLayout. Layout calls copy the dock
 * bar's title into the caption. Caption clicks and double-clicks and border drags are handed to
 * the first docked bar's dock context, so moving the frame drags or toggles the bar itself.
 */
#include "SECMiniDockFrameWnd.h"

#include <memory>
#include <string>
#include <string_view>

#include "SECDockBar.h"
#include "controls/SECResourceIds.h"
#include "text/CodePageText.h"

IMPLEMENT_DYNCREATE(SECMiniDockFrameWnd, CMiniDockFrameWnd)

BEGIN_MESSAGE_MAP(SECMiniDockFrameWnd, CMiniDockFrameWnd)
  ON_WM_CLOSE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

SECMiniDockFrameWnd::SECMiniDockFrameWnd() : CMiniDockFrameWnd(std::make_unique<SECDockBar>(TRUE, FALSE)) {}

// The constructor hands the base a SECDockBar, which is what makes this cast valid.
SECDockBar& SECMiniDockFrameWnd::GetDockBar() { return static_cast<SECDockBar&>(m_wndDockBar); }

BOOL SECMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
  // Nothing to lay out until a bar is docked.
  m_bInRecalcLayout = TRUE;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_SYNCACTIVE | MFS_4THICKFRAME | MFS_BLOCKSYSMENU |
                FWS_SNAPTOBARS;
  // Bars without dynamic sizing get a frame that moves as a whole.
  if (!(dwBarStyle & CBRS_SIZE_DYNAMIC)) style |= MFS_MOVEFRAME;
  if (!CMiniFrameWnd::CreateEx(0, nullptr, "", style, rectDefault, pParent)) {
    return FALSE;  // the object went with its window
  }
  // Set again before the system menu and dock bar are built, so layout stays blocked until the end
  // of Create.
  m_bInRecalcLayout = TRUE;
  if (CMenu* sys = GetSystemMenu(FALSE)) {
    // The close item is replaced with the loaded text only when that string resource loads.
    for (UINT item : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) sys->DeleteMenu(item, MF_BYCOMMAND);
    CString close;
    if (close.LoadString(IDS_SEC_SCCLOSE)) {
      sys->DeleteMenu(SC_CLOSE, MF_BYCOMMAND);
      sys->AppendMenu(MF_STRING, SC_CLOSE, close);
    }
  }
  // Left or right alignment becomes a vertical dock bar, anything else a horizontal one; only the
  // multi-float bit is kept besides.
  DWORD dockStyle = (dwBarStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
  dockStyle |= dwBarStyle & CBRS_FLOAT_MULTI;
  // Made in the frame that docks (so that frame lists it), then moved in here.
  BOOL made = m_wndDockBar.Create(pParent, WS_CHILD | WS_VISIBLE | dockStyle, AFX_IDW_DOCKBAR_FLOAT);
  if (made) m_wndDockBar.SetParent(this);
  m_bInRecalcLayout = FALSE;
  return made;
}

void SECMiniDockFrameWnd::CopyTitle() {
  // No title is copied before the dock bar's window exists.
  if (!m_wndDockBar.m_hWnd) return;
  // At most 260 bytes of the system's code page (a kanji takes two), cut between characters.
  CString full;
  m_wndDockBar.GetWindowText(full);
  const std::string_view text(full, static_cast<size_t>(full.GetLength()));
  // Example: a 300-byte title keeps its first 260 bytes, or 259 when byte 260 would be the first
  // half of a two-byte character.
  const CString title(std::string(text.substr(0, plat::text::CodePageHead(text, 260))).c_str());
  CString current;
  GetWindowText(current);
  // The caption is set only when it changes.
  if (current != title) SetWindowText(title);
}

void SECMiniDockFrameWnd::RecalcLayout(BOOL bNotify) {
  if (m_bInRecalcLayout) return;
  CMiniFrameWnd::RecalcLayout(bNotify);
  CopyTitle();
}

void SECMiniDockFrameWnd::RecalcLayoutAt(int x, int y) {
  if (m_bInRecalcLayout) return;
  // Idle layout and notify flags are cleared so this explicit layout is not repeated at idle time.
  m_nIdleFlags &= ~(idleNotify | idleLayout);
  m_bInRecalcLayout = TRUE;
  if (GetStyle() & FWS_SNAPTOBARS) {
    CRect rect(0, 0, 32767, 32767);
    // The query pass in a very large rectangle measures the bars; the frame is then sized around
    // that and moved to x, y.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rect, &rect, FALSE);
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder, &rect, TRUE);
    CalcWindowRect(&rect);
    SetWindowPos(nullptr, x, y, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
  }
  CopyTitle();
  m_bInRecalcLayout = FALSE;
}

CControlBar* SECMiniDockFrameWnd::FirstDockedBar() const {
  // Returns the first non-null docked bar, looking from index 1 on.
  for (int i = 1; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
    if (CControlBar* bar = m_wndDockBar.GetDockedControlBar(i)) return bar;
  return nullptr;
}

// Closing hides the docked bars; the frame's base close handler is not called.
void SECMiniDockFrameWnd::OnClose() { m_wndDockBar.ShowAll(FALSE); }

void SECMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // Any non-client click raises the frame without activating it.
  SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  CControlBar* bar = FirstDockedBar();
  if (nHitTest == HTCAPTION) {
    if (CWnd* top = GetTopLevelParent()) top->SetActiveWindow();
    // A caption drag moves the bar only when the dock bar does not hold several floating bars;
    // resizing below works for any bar.
    if (!(m_wndDockBar.m_dwStyle & CBRS_FLOAT_MULTI) && bar && bar->m_pDockContext) {
      bar->m_pDockContext->StartDrag(point);
      return;
    }
  } else if (nHitTest >= HTSIZEFIRST && nHitTest <= HTSIZELAST) {
    if (CWnd* top = GetTopLevelParent()) top->SetActiveWindow();
    if (bar && bar->m_pDockContext) {
      bar->m_pDockContext->StartResize(static_cast<int>(nHitTest), point);
      return;
    }
  }
  // Without a docked bar to act on, the frame behaves as any mini frame.
  CMiniFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void SECMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  // Double-clicking the caption toggles docking, under the same multi-float test as dragging.
  if (nHitTest == HTCAPTION && !(m_wndDockBar.m_dwStyle & CBRS_FLOAT_MULTI)) {
    CControlBar* bar = FirstDockedBar();
    if (bar && bar->m_pDockContext) {
      if (CWnd* top = GetTopLevelParent()) top->SetActiveWindow();
      bar->m_pDockContext->ToggleDocking();
      return;
    }
  }
  CMiniFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}

void SECMiniDockFrameWnd::OnParentNotify(UINT message, LPARAM lParam) {
  // A click in a child window raises the frame the same way as a click on its border.
  if (LOWORD(message) == WM_LBUTTONDOWN || LOWORD(message) == WM_RBUTTONDOWN)
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  CMiniDockFrameWnd::OnParentNotify(message, lParam);
}
