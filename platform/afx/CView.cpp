/*
 * A document view window. On creation it joins the document named by its create context, and its
 * destructor removes it again. Painting runs OnPrepareDC and then OnDraw, and a click makes it the
 * frame's active view. Commands it does not handle itself go on to its document. Next Pane and
 * Previous Pane pass to a parent splitter window when there is one.
 */
#include "afxwin.h"
#include "CView.h"

#include "CDC.h"
#include "CDocument.h"
#include "CFrameWnd.h"
#include "CSplitterWnd.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
  ON_COMMAND_EX(ID_NEXT_PANE, OnNextPaneCmd)
  ON_COMMAND_EX(ID_PREV_PANE, OnNextPaneCmd)
  ON_UPDATE_COMMAND_UI(ID_NEXT_PANE, OnUpdateNextPaneMenu)
  ON_UPDATE_COMMAND_UI(ID_PREV_PANE, OnUpdateNextPaneMenu)
END_MESSAGE_MAP()

namespace {
CSplitterWnd* ParentSplitter(const CWnd* view) {
  // Only a parent with a permanent C++ object that is a CSplitterWnd counts; any other parent
  // gives null.
  return dynamic_cast<CSplitterWnd*>(CWnd::FromHandlePermanent(::GetParent(view->m_hWnd)));
}
}  // namespace

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  // The framework's class is filled in only when the caller named none.
  if (!cs.lpszClass) {
    CWnd::PreCreateWindow(cs);  // registers the framework's classes
    cs.lpszClass = _afxWndFrameOrView;
  }
  if (cs.style & WS_BORDER) {
    // Views show a sunken edge rather than a flat line.
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    cs.style &= ~WS_BORDER;
  }
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  CFrameWnd* frame = GetParentFrame();
  // The frame's active view is cleared first, so the frame never keeps a pointer to this destroyed
  // view.
  if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}

// Deleting itself here means a view must be allocated with new and must not be deleted by its
// owner.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  // Results that refuse activation come back unchanged, without touching the frame's active view.
  if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
  // A click makes the view the frame's active view.
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this) frame->SetActiveView(this);
  return result;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* pSender, LPARAM, CObject*) {
  // The view that sent the change is not invalidated. Every other view, and every view when the
  // sender is null (as on initial update), is repainted with its background erased.
  if (pSender != this) Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
  if (bActivate && pActivateView == this) {
    CFrameWnd* frame = GetParentFrame();
    if (frame && ::GetFocus() != m_hWnd && IsWindowVisible()) SetFocus();
  }
}

BOOL CView::OnNextPaneCmd(UINT nID) {
  CSplitterWnd* splitter = ParentSplitter(this);
  if (!splitter) return FALSE;
  // Previous Pane asks the splitter for the pane before this one, Next Pane for the one after.
  splitter->ActivateNext(nID == ID_PREV_PANE);
  return TRUE;
}

void CView::OnUpdateNextPaneMenu(CCmdUI* pCmdUI) {
  CSplitterWnd* splitter = ParentSplitter(this);
  if (!splitter) {
    pCmdUI->ContinueRouting();
    return;
  }
  pCmdUI->Enable(splitter->CanActivateNext(pCmdUI->m_nID == ID_PREV_PANE));
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // The document sees only commands the window's own map left unhandled; with no document the
  // result is FALSE.
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
