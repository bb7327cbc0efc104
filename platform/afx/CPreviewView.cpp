#include "afxwin.h"
#include "CPreviewView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "AfxPrintIds.h"
#include "choosers/StockDialogIds.h"
#include "choosers/StockDialogs.h"

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
  ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
  ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnPreviewNext)
  ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPreviewPrev)
  ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr int kMargin = 8;  // grey around the paper, pixels

// The button bar is a child dialog; its buttons command the preview view.
INT_PTR CALLBACK BarProc(HWND bar, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) return FALSE;  // the page keeps the focus
  if (msg == WM_COMMAND) {
    ::SendMessageA(::GetParent(bar), WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

// The preview's own keys, wherever in it the focus is: the page keys turn the pages as the
// bar's Next and Prev do (past the first or the last page they do nothing), and Esc is its
// Close.
UINT CommandOfKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return 0;
  switch (msg.wParam) {
    case VK_NEXT: return AFX_ID_PREVIEW_NEXT;
    case VK_PRIOR: return AFX_ID_PREVIEW_PREV;
    case VK_ESCAPE: return AFX_ID_PREVIEW_CLOSE;
    default: return 0;
  }
}

}  // namespace

CPreviewView::CPreviewView() = default;
CPreviewView::~CPreviewView() = default;

BOOL CPreviewView::StartPreview(CView* pPrintView) {
  CFrameWnd* frame = pPrintView ? pPrintView->GetParentFrame() : nullptr;
  if (!frame) return FALSE;
  auto info = std::make_unique<CPrintInfo>();
  info->m_bPreview = TRUE;
  if (!pPrintView->OnPreparePrinting(info.get())) return FALSE;
  auto dc = std::make_unique<CPreviewDC>();
  if (!dc->Open(info->m_pPD->m_pd.hDC)) return FALSE;
  m_pPrintView = pPrintView;
  m_pFrame = frame;
  m_pPreviewInfo = std::move(info);
  m_pPreviewDC = std::move(dc);
  m_nCurrentPage = std::max(m_pPreviewInfo->GetFromPage(), m_pPreviewInfo->GetMinPage());
  pPrintView->OnBeginPrinting(m_pPreviewDC.get(), m_pPreviewInfo.get());

  // The preview takes the frame's client area: its children step aside, the pane's id included.
  for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::IsWindowVisible(child)) m_hidden.push_back(child);
  for (HWND child : m_hidden) ::ShowWindow(child, SW_HIDE);
  if (HWND pane = ::GetDlgItem(frame->GetSafeHwnd(), AFX_IDW_PANE_FIRST)) {
    m_hOrigPane = pane;
    ::SetWindowLongA(pane, GWL_ID, AFX_IDW_PANE_SAVE);
  }
  CRect client;
  frame->GetClientRect(&client);
  m_pOrigView = frame->GetActiveView();
  if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, frame, AFX_IDW_PANE_FIRST, nullptr)) {
    // Nothing to show on: the frame gets its contents back.
    if (m_hOrigPane) ::SetWindowLongA(m_hOrigPane, GWL_ID, AFX_IDW_PANE_FIRST);
    for (HWND child : m_hidden) ::ShowWindow(child, SW_SHOW);
    pPrintView->OnEndPrinting(m_pPreviewDC.get(), m_pPreviewInfo.get());
    return FALSE;
  }
  LPCDLGTEMPLATE bar = plat::afx::FindDialogTemplate(plat::choosers::StockModule(), MAKEINTRESOURCEA(IDD_PREVIEW_BAR));
  if (bar) m_hBar = ::CreateDialogIndirectParamA(plat::choosers::StockModule(), bar, m_hWnd, BarProc, 0);
  if (m_hBar) {
    RECT bar;
    ::GetWindowRect(m_hBar, &bar);
    ::MoveWindow(m_hBar, 0, 0, client.Width(), bar.bottom - bar.top, FALSE);
    ::ShowWindow(m_hBar, SW_SHOW);
  }
  frame->SetActiveView(this);
  frame->OnSetPreviewMode(TRUE, nullptr);
  frame->RecalcLayout();
  UpdateBar();
  return TRUE;
}

void CPreviewView::EndPreview() {
  CFrameWnd* frame = m_pFrame;
  if (m_hOrigPane && ::IsWindow(m_hOrigPane)) ::SetWindowLongA(m_hOrigPane, GWL_ID, AFX_IDW_PANE_FIRST);
  for (HWND child : m_hidden)
    if (::IsWindow(child)) ::ShowWindow(child, SW_SHOW);
  CView* orig = m_pOrigView;
  bool origAlive = orig && ::IsWindow(orig->GetSafeHwnd());
  DestroyWindow();  // deletes this object
  if (frame) {
    frame->SetActiveView(origAlive ? orig : nullptr);
    frame->OnSetPreviewMode(FALSE, nullptr);
    frame->RecalcLayout();
  }
}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView) {
  OnEndPrinting(pDC, pInfo);
  pView->EndPreview();
}

void CView::OnFilePrintPreview() {
  auto preview = std::make_unique<CPreviewView>();
  if (preview->StartPreview(this)) (void)preview.release();  // the window owns it now
}

CRect CPreviewView::GetPageRect() const {
  CRect client;
  GetClientRect(&client);
  if (m_hBar) {
    RECT bar;
    ::GetWindowRect(m_hBar, &bar);
    client.top += bar.bottom - bar.top;
  }
  client.DeflateRect(kMargin, kMargin);
  HDC printer = m_pPreviewDC ? m_pPreviewDC->m_hAttribDC : nullptr;
  int paperW = printer ? ::GetDeviceCaps(printer, PHYSICALWIDTH) : 0;
  int paperH = printer ? ::GetDeviceCaps(printer, PHYSICALHEIGHT) : 0;
  if (paperW <= 0 || paperH <= 0 || client.Width() <= 0 || client.Height() <= 0) return CRect(0, 0, 0, 0);
  // As large as fits, keeping the paper's shape.
  int w = client.Width(), h = static_cast<int>(static_cast<long long>(w) * paperH / paperW);
  if (h > client.Height()) {
    h = client.Height();
    w = static_cast<int>(static_cast<long long>(h) * paperW / paperH);
  }
  int x = client.left + (client.Width() - w) / 2, y = client.top + (client.Height() - h) / 2;
  return CRect(x, y, x + w, y + h);
}

BOOL CPreviewView::OnEraseBkgnd(CDC*) { return TRUE; }  // OnDraw covers everything

void CPreviewView::OnDraw(CDC* pDC) {
  // A view that takes long over its page lets messages through meanwhile (the wait cursor,
  // a close): a paint of the preview among them is not a page started over inside the one
  // being drawn, on the same page DC, but one more once that is done.
  if (m_bDrawing) {
    m_bDrawAgain = true;
    return;
  }
  m_bDrawing = true;
  DrawPage(pDC);
  m_bDrawing = false;
  // The bar's commands given meanwhile act now, in their order, as the clicks they were would
  // have once the page was drawn; the page they may have cut short is drawn whole again,
  // unless one of them shows another or ends the preview.
  const std::vector<UINT> waiting = std::exchange(m_waiting, {});
  for (UINT id : waiting) PostMessage(WM_COMMAND, id);
  if ((std::exchange(m_bDrawAgain, false) || !waiting.empty()) && m_hWnd) Invalidate(FALSE);
}

BOOL CPreviewView::PreTranslateMessage(MSG* pMsg) {
  if (CView::PreTranslateMessage(pMsg)) return TRUE;
  if (!m_hBar || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  const bool onBar = pMsg->hwnd == m_hBar || ::IsChild(m_hBar, pMsg->hwnd);
  if (!onBar && pMsg->hwnd != m_hWnd) return FALSE;
  // While a page is drawn the command waits for it, in its turn with the bar's clicks; each
  // looks at the pages as the one before has left them when it acts.
  if (const UINT id = CommandOfKey(*pMsg)) {
    SendMessage(WM_COMMAND, id);  // Close ends the preview: nothing of this object after it
    return TRUE;
  }
  if (onBar) return ::IsDialogMessageA(m_hBar, pMsg);
  // Alt and a letter on the page are the bar's mnemonics, as if the bar had the keys.
  if (pMsg->message != WM_SYSCHAR) return FALSE;
  MSG forTheBar = *pMsg;
  forTheBar.hwnd = m_hBar;
  return ::IsDialogMessageA(m_hBar, &forTheBar);
}

bool CPreviewView::WaitsForThePage(UINT id) {
  if (!m_bDrawing) return false;
  m_waiting.push_back(id);
  return true;
}

void CPreviewView::DrawPage(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  HBRUSH grey = ::CreateSolidBrush(::GetSysColor(COLOR_APPWORKSPACE));
  ::FillRect(pDC->m_hDC, &client, grey);
  ::DeleteObject(grey);
  CRect paper = GetPageRect();
  if (paper.IsRectEmpty() || !m_pPrintView) return;
  CRect shadow = paper;
  shadow.OffsetRect(3, 3);
  ::FillRect(pDC->m_hDC, &shadow, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  ::FillRect(pDC->m_hDC, &paper, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));

  // The printable area inside the paper, at the paper's scale.
  HDC printer = m_pPreviewDC->m_hAttribDC;
  double scale = static_cast<double>(paper.Width()) / ::GetDeviceCaps(printer, PHYSICALWIDTH);
  CSize page = m_pPreviewDC->GetPageSize();
  int left = paper.left + static_cast<int>(::GetDeviceCaps(printer, PHYSICALOFFSETX) * scale);
  int top = paper.top + static_cast<int>(::GetDeviceCaps(printer, PHYSICALOFFSETY) * scale);
  CRect printable(left, top, left + static_cast<int>(page.cx * scale), top + static_cast<int>(page.cy * scale));
  m_pPreviewDC->SetScreenSize(printable.Size());

  CPrintInfo& info = *m_pPreviewInfo;
  m_pPreviewDC->ClearPage();
  info.m_nCurPage = m_nCurrentPage;
  m_pPrintView->OnPrepareDC(m_pPreviewDC.get(), &info);
  info.m_rectDraw.SetRect(0, 0, page.cx, page.cy);
  m_pPreviewDC->DPtoLP(&info.m_rectDraw);
  m_pPrintView->OnPrint(m_pPreviewDC.get(), &info);
  m_pPreviewDC->ShowPage(pDC->m_hDC, printable);
}

void CPreviewView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  if (m_hBar) {
    RECT bar;
    ::GetWindowRect(m_hBar, &bar);
    ::MoveWindow(m_hBar, 0, 0, cx, bar.bottom - bar.top, TRUE);
  }
  Invalidate(FALSE);
}

void CPreviewView::ShowPage(UINT nPage) {
  m_nCurrentPage = nPage;
  UpdateBar();
  Invalidate(FALSE);
}

void CPreviewView::UpdateBar() {
  if (!m_hBar || !m_pPreviewInfo) return;
  UINT first = m_pPreviewInfo->GetMinPage(), last = m_pPreviewInfo->GetMaxPage();
  bool known = last != 0xFFFF;
  EnableBarButton(AFX_ID_PREVIEW_NEXT, known && m_nCurrentPage < last);
  EnableBarButton(AFX_ID_PREVIEW_PREV, m_nCurrentPage > first);
  CString text;
  if (known) text.Format(plat::choosers::StockString(IDS_PREVIEW_PAGE).c_str(), m_nCurrentPage, last);
  else text.Format(plat::choosers::StockString(IDS_PRINT_PAGE).c_str(), m_nCurrentPage);
  ::SetDlgItemTextA(m_hBar, AFX_ID_PREVIEW_NUMPAGE, text);
}

void CPreviewView::EnableBarButton(int id, bool enable) {
  HWND button = ::GetDlgItem(m_hBar, id);
  // A button clicked last has the keys: disabled, it would leave the preview without them.
  if (!enable && ::GetFocus() == button) SetFocus();
  ::EnableWindow(button, enable);
}

void CPreviewView::OnPreviewNext() {
  if (WaitsForThePage(AFX_ID_PREVIEW_NEXT)) return;
  UINT last = m_pPreviewInfo->GetMaxPage();
  if (last != 0xFFFF && m_nCurrentPage < last) ShowPage(m_nCurrentPage + 1);
}

void CPreviewView::OnPreviewPrev() {
  if (WaitsForThePage(AFX_ID_PREVIEW_PREV)) return;
  if (m_nCurrentPage > m_pPreviewInfo->GetMinPage()) ShowPage(m_nCurrentPage - 1);
}

void CPreviewView::OnPreviewClose() {
  if (WaitsForThePage(AFX_ID_PREVIEW_CLOSE)) return;
  m_pPrintView->OnEndPrintPreview(m_pPreviewDC.get(), m_pPreviewInfo.get(), POINT{0, 0}, this);
}

void CPreviewView::OnPreviewPrint() {
  if (WaitsForThePage(AFX_ID_PREVIEW_PRINT)) return;
  OnPreviewClose();  // this object is gone from here on
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}
