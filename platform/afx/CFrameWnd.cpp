/*
 * Runs a document frame window. LoadFrame and Create build it from resources (title, icon, menu,
 * accelerators), and OnCreate builds the first view from the create context carried in the
 * creation parameters. Commands go to the active view first, then the frame, then the application.
 * Layout can wait for idle time: DelayRecalcLayout sets m_nIdleFlags and OnIdleUpdateCmdUI acts on
 * them. Menu selection keeps m_nIDTracking and m_nIDLastMessage so the message bar shows each
 * prompt once. BeginModalState and EndModalState nest on m_cModalStack, and m_disabledForModal
 * remembers which windows to enable again.
 */
#include <algorithm>
#include <cstring>
#include <utility>

#include "afxwin.h"
#include "CFrameWnd.h"
#include "AfxPrintIds.h"
#include "CPreviewView.h"
#include "CMiniFrameWnd.h"

#include "CDocTemplate.h"
#include "CDocument.h"
#include "CView.h"
#include "CWinApp.h"
#include "user/EndSignals.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ERASEBKGND()
  ON_WM_ACTIVATE()
  ON_WM_NCACTIVATE()
  ON_WM_ENABLE()
  ON_WM_INITMENUPOPUP()
  ON_WM_MENUSELECT()
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
  ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// Skips iSubString separators and then copies up to the next separator or the end. For
// "Doc\nPrompt\nTip" with '\n' and index 1, p lands on "Prompt\nTip" and the result is "Prompt".
// An index past the last part answers FALSE and leaves rString empty.
BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep) {
  rString.Empty();
  if (!lpszFullString) return FALSE;
  const char* p = lpszFullString;
  for (; iSubString > 0; --iSubString) {
    p = strchr(p, chSep);
    if (!p) return FALSE;
    ++p;
  }
  const char* end = strchr(p, chSep);
  rString = end ? CString(p, static_cast<int>(end - p)) : CString(p);
  return TRUE;
}

// Every frame gets a sunken client edge here; CreateView takes it away again when the view brings
// its own.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) {
    CWnd::PreCreateWindow(cs);  // registers the framework's classes
    cs.lpszClass = _afxWndFrameOrView;
  }
  if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;  // "document - application"
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

void CFrameWnd::PostNcDestroy() { delete this; }

// A menu name can only be an integer resource id, so a string name fails like a missing menu. On
// FALSE, PostNcDestroy has already deleted this object, so the caller must not touch it again.
BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  HMENU hMenu = nullptr;
  if (lpszMenuName) {
    hMenu = IS_INTRESOURCE(lpszMenuName)
                ? plat::afx::LoadFrameMenu(AfxGetResourceHandle(), static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszMenuName)))
                : nullptr;
    if (!hMenu) {
      PostNcDestroy();
      return FALSE;
    }
  }
  // The title is stored before CreateEx, so title updates made during creation already see it.
  m_strTitle = lpszWindowName ? lpszWindowName : "";
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, Extent(rect.left, rect.right),
                  Extent(rect.top, rect.bottom), CWnd::SafeHwndOf(pParentWnd), hMenu, pContext);
}

// The string resource's first part, before the first separator, becomes the title. The menu is
// kept as the frame's default menu. The accelerators are loaded only after the window exists.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString full;
  if (AfxLoadString(nIDResource, full)) AfxExtractSubString(m_strTitle, full, 0);
  HINSTANCE hInst = AfxGetResourceHandle();
  HICON hIcon = plat::afx::LoadFrameIcon(hInst, nIDResource);
  LPCSTR lpszClass = nullptr;
  if (hIcon) {
    // A class of its own, so the frame shows the resource's icon.
    lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), hIcon);
  }
  HMENU hMenu = plat::afx::LoadFrameMenu(hInst, nIDResource);
  m_hMenuDefault = hMenu;
  CString title = m_strTitle;
  if (!CreateEx(0, lpszClass, title, dwDefaultStyle, rectDefault.left, rectDefault.top,
                Extent(rectDefault.left, rectDefault.right), Extent(rectDefault.top, rectDefault.bottom),
                CWnd::SafeHwndOf(pParentWnd), hMenu, pContext))
    return FALSE;  // the object is gone (PostNcDestroy)
  m_hAccelTable = plat::afx::LoadFrameAccelerators(hInst, nIDResource);
  // Views are told of their initial update here only when no create context was given.
  if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

// The create context travels in lpCreateParams. If the client area cannot be built, -1 aborts the
// window's creation.
int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  if (!OnCreateClient(lpcs, context)) return -1;
  // The idle prompt is posted, not sent, so the message bar gets it once creation is over and the
  // queue runs.
  PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (pContext && pContext->m_pNewViewClass) return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

// The unique_ptr deletes an object that is not a window. Once released, a view whose Create fails
// deletes itself, so returning nullptr leaks nothing.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  if (!pContext || !pContext->m_pNewViewClass) return nullptr;
  std::unique_ptr<CObject> object(pContext->m_pNewViewClass->CreateObject());
  auto* view = dynamic_cast<CWnd*>(object.get());
  if (!view) return nullptr;
  object.release();  // a view that fails to be created deletes itself (PostNcDestroy)
  if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) return nullptr;
  // The view's sunken edge replaces the frame's own.
  if (view->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  return view;
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

// While the old view hears of its deactivation, no view is active; only then does the new view
// become active and get told. Setting the same view again does nothing, and bNotify FALSE switches
// quietly.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* old = m_pViewActive;
  if (pViewNew == old) return;
  m_pViewActive = nullptr;
  if (old && bNotify) old->OnActivateView(FALSE, pViewNew, old);
  m_pViewActive = pViewNew;
  if (pViewNew && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, old);
}

// The re-entry guard matters because the SetWindowPos below leads to OnSize, which calls
// RecalcLayout again. A pending delayed layout is dropped because this pass does its work now.
void CFrameWnd::RecalcLayout(BOOL) {
  if (m_bInRecalcLayout) return;
  m_bInRecalcLayout = TRUE;
  m_nIdleFlags &= ~(idleLayout | idleNotify);
  if (GetStyle() & FWS_SNAPTOBARS) {
    // The frame takes the size its bars want (a floating bar's frame).
    CRect rect(0, 0, 32767, 32767);
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rect, &rect, FALSE);
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder, &rect, TRUE);
    CalcWindowRect(&rect);
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER);
  } else {
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
  }
  m_bInRecalcLayout = FALSE;
}

// Only marks the layout as pending; OnIdleUpdateCmdUI runs it on the next idle pass.
void CFrameWnd::DelayRecalcLayout(BOOL bNotify) { m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0); }

// Handles the pending work in order (menu, then layout with a repaint, then title) and afterwards
// clears every idle flag.
LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_nIdleFlags & idleMenu) OnUpdateFrameMenu(nullptr);
  if (m_nIdleFlags & idleLayout) {
    RecalcLayout(m_nIdleFlags & idleNotify);
    UpdateWindow();
  }
  if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
  m_nIdleFlags = 0;
  return 0;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimized frame has no client area to lay out.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  if (m_pViewActive && m_pViewActive->m_hWnd)
    m_pViewActive->SetFocus();
  else
    CWnd::OnSetFocus(pOldWnd);
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
  if (m_pViewActive) return TRUE;  // the view paints the whole client area
  return CWnd::OnEraseBkgnd(pDC);
}

// With -1 the frame chooses: hidden means shown normally, minimized means restored. A frame that
// is already visible and not minimized is left as it is and not brought to the top.
void CFrameWnd::ActivateFrame(int nCmdShow) {
  if (nCmdShow == -1) {
    if (!IsWindowVisible())
      nCmdShow = SW_SHOWNORMAL;
    else if (IsIconic())
      nCmdShow = SW_RESTORE;
  }
  if (nCmdShow != -1) {
    ShowWindow(nCmdShow);
    BringWindowToTop();
  }
}

// If no view is active yet, the pane with the first-pane id becomes active without notice. Showing
// the frame sends the initial update to all descendants and tells the view of its activation
// before and after the frame appears.
void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  CView* view = nullptr;
  if (!GetActiveView()) {
    CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
      view = static_cast<CView*>(pane);
      SetActiveView(view, FALSE);
    }
  }
  if (bMakeVisible) {
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (view) view->OnActivateView(TRUE, view, view);
    int nCmdShow = -1;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
      // Reset to -1 so that only the main window's first showing uses the start-up show state.
      nCmdShow = app->m_nCmdShow;  // shown as the program was asked to start, once
      app->m_nCmdShow = -1;
    }
    ActivateFrame(nCmdShow);
    if (view) view->OnActivateView(TRUE, view, view);
  }
  if (pDoc) pDoc->UpdateFrameCounts();
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  CDocument* doc = GetActiveDocument();
  if (bAddToTitle && doc)
    UpdateFrameTitleForDocument(doc->GetTitle());
  else
    UpdateFrameTitleForDocument(nullptr);
}

namespace {

// For "Doc" and window 2 this gives "Doc:2"; a window number of 0 or less leaves the name
// unchanged.
CString NumberedName(LPCSTR lpszDocName, int nWindow) {
  CString doc = lpszDocName;
  if (nWindow > 0) {
    CString n;
    n.Format(":%d", nWindow);
    doc += n;
  }
  return doc;
}

void SetCaptionIfChanged(CWnd& wnd, const CString& title) {
  CString current;
  wnd.GetWindowText(current);
  if (current != title) wnd.SetWindowText(title);  // avoids needless caption redraws
}

}  // namespace

// With title "App", document "Doc" and m_nWindow 2, the prefix style gives "Doc:2 - App" and
// otherwise "App - Doc:2". A null or empty document name leaves just "App".
void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName) {
  CString title;
  if (lpszDocName && *lpszDocName) {
    const CString doc = NumberedName(lpszDocName, m_nWindow);
    if (GetStyle() & FWS_PREFIXTITLE)
      title = doc + " - " + m_strTitle;
    else
      title = m_strTitle + " - " + doc;
  } else {
    title = m_strTitle;
  }
  SetCaptionIfChanged(*this, title);
}

void CFrameWnd::SetDocumentCaption(LPCSTR lpszDocName) {
  SetCaptionIfChanged(*this, NumberedName(lpszDocName, m_nWindow));
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
  CString full;
  rMessage.Empty();
  if (AfxLoadString(nID, full)) AfxExtractSubString(rMessage, full, 0);  // the prompt, before its tool tip
}

// With TTF_IDISHWND, idFrom holds a window handle, which is turned into that control's id.
BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
  auto* info = reinterpret_cast<TOOLTIPTEXT*>(pNMHDR);
  UINT_PTR nID = pNMHDR->idFrom;
  if (info->uFlags & TTF_IDISHWND) nID = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(nID)));
  if (nID == 0 || nID > 0xFFFF) return FALSE;  // not a command or control of this frame
  CString full, tip;
  if (AfxLoadString(static_cast<UINT>(nID), full)) AfxExtractSubString(tip, full, 1);  // the tip, after the prompt
  // The record holds 79 bytes of text: cut before a character that does not fit whole.
  size_t n = std::min<size_t>(static_cast<size_t>(tip.GetLength()), sizeof info->szText - 1);
  LPCSTR text = tip;
  // Steps back over UTF-8 continuation bytes (10xxxxxx). If a 3-byte character starts at byte 78,
  // n goes from 79 back to 78, so the whole character is left out.
  if (n < static_cast<size_t>(tip.GetLength()))
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  memcpy(info->szText, text, n);
  info->szText[n] = '\0';
  if (pResult) *pResult = 0;
  return TRUE;
}

// A string in lParam wins; otherwise wParam names a string resource; with both zero the bar is
// cleared. The previous id is returned so a caller can restore it, which OnPopMessageString does
// by sending it back.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  UINT last = m_nIDLastMessage;
  if (CWnd* bar = GetMessageBar()) {
    CString message;
    LPCSTR text = nullptr;
    if (lParam)
      text = reinterpret_cast<LPCSTR>(lParam);
    else if (wParam) {
      GetMessageString(static_cast<UINT>(wParam), message);
      text = message;
    }
    bar->SetWindowText(text ? text : "");
  }
  m_nIDLastMessage = static_cast<UINT>(wParam);
  m_nIDTracking = static_cast<UINT>(wParam);
  return last;
}

// Flags of 0xFFFF with no menu mean the menu closed, so the idle prompt comes back. Separators,
// popups and item 0 have no prompt.
void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  if (nFlags == 0xFFFF && !hSysMenu) {
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;  // the menu closed
  } else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP))) {
    m_nIDTracking = 0;
  } else if (nItemID >= 0xF000 && nItemID < 0xF1F0) {
    // System commands step by 16, so 0xF020 maps to AFX_IDS_SCFIRST + 2.
    m_nIDTracking = ((nItemID - 0xF000) >> 4) + AFX_IDS_SCFIRST;  // system commands have their own prompts
  } else {
    m_nIDTracking = nItemID;
  }
  // The message is sent only when the prompt changes, so moving inside one item does not redraw
  // the bar.
  if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu) {
  if (bSysMenu || !pMenu) return;
  plat::afx::UpdateMenuCmdUI(this, pMenu, m_bAutoMenuEnable);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The active view (and through it the document) first, then the frame, then the application.
  CView* view = GetActiveView();
  if (view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // While a preview runs the table is null (see OnSetPreviewMode), so keys go past the
  // accelerators.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable &&
      plat::afx::TranslateFrameAccelerator(m_hWnd, m_hAccelTable, pMsg))
    return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::OnClose() {
  if (plat::afx::KeepCloseWhilePrinting(m_hWnd)) return;
  // A print preview in the frame is what a close ends: the frame stays. A signal asks the
  // program to end, though, not the preview: its close goes on to the frame once the
  // preview has gone.
  if (auto* preview = dynamic_cast<CPreviewView*>(GetActiveView())) {
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    if (plat::user::EndingOnSignal()) PostMessage(WM_CLOSE);
    return;
  }
  // The document can refuse to let the frame close.
  CDocument* doc = GetActiveDocument();
  if (doc && !doc->CanCloseFrame(this)) return;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // When the main frame has no active document, the user may cancel while the modified documents
    // are saved; then nothing closes.
    if (!doc && !app->SaveAllModified()) return;
    app->CloseAllDocuments(FALSE);
    if (!app->m_pMainWnd) return;  // closing the documents destroyed this frame
  }
  // When no view of the document sits in another frame, the document's close takes over and this
  // method does not destroy the window itself.
  if (doc && doc->m_bAutoDelete) {
    // The document goes with its last frame.
    BOOL otherFrame = FALSE;
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
      CView* v = doc->GetNextView(pos);
      if (v->m_hWnd && v->GetParentFrame() != this) otherFrame = TRUE;
    }
    if (!otherFrame) {
      doc->OnCloseDocument();
      return;
    }
    doc->PreCloseFrame(this);
  }
  DestroyWindow();
}

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState*) {
  // The preview's own bar is the only way on or out of it: no command of the frame starts
  // inside a preview by the menu bar or a key.
  if ((bPreview != FALSE) == (m_bPreviewMode != FALSE)) return;
  m_bPreviewMode = bPreview;
  if (bPreview) {
    m_hMenuBeforePreview = ::GetMenu(m_hWnd);
    m_hAccelBeforePreview = std::exchange(m_hAccelTable, nullptr);
    if (m_hMenuBeforePreview) ::SetMenu(m_hWnd, nullptr);
  } else {
    m_hAccelTable = std::exchange(m_hAccelBeforePreview, nullptr);
    if (HMENU menu = std::exchange(m_hMenuBeforePreview, nullptr)) ::SetMenu(m_hWnd, menu);
  }
}

void CFrameWnd::OnDestroy() {
  // A menu put away for a preview is not the window's any more: it goes with the frame.
  if (HMENU menu = std::exchange(m_hMenuBeforePreview, nullptr)) ::DestroyMenu(menu);
  DestroyDockBars();
  CWnd::OnDestroy();
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::BeginModalState() {
  // Only the outermost call disables windows; nested calls only count.
  if (m_cModalStack++ > 0) return;
  // Every enabled top-level window of this thread that belongs to the frame.
  CWnd* top = GetTopLevelParent();
  HWND topHwnd = top ? top->m_hWnd : m_hWnd;
  for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    // Only enabled windows with a permanent window object are looked at. Walking the owner chain
    // keeps those that reach the frame's top-level window, the frame itself included.
    if (!::IsWindowEnabled(h) || !FromHandlePermanent(h)) continue;
    HWND owner = h;
    while (owner && owner != topHwnd) owner = ::GetWindow(owner, GW_OWNER);
    if (!owner) continue;
    if (::SendMessageA(h, WM_DISABLEMODAL, 0, 0) != 0) continue;  // the window stays enabled
    ::EnableWindow(h, FALSE);
    m_disabledForModal.push_back(h);
  }
}

void CFrameWnd::EndModalState() {
  // An extra call at zero is ignored. Windows are enabled again in the reverse order of disabling,
  // and any destroyed in the meantime are skipped.
  if (m_cModalStack == 0 || --m_cModalStack > 0) return;
  for (auto it = m_disabledForModal.rbegin(); it != m_disabledForModal.rend(); ++it)
    if (::IsWindow(*it)) ::EnableWindow(*it, TRUE);
  m_disabledForModal.clear();
}

// ---- activation shared with floating frames

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  // Losing activation to a child or owned window that answers FS_SYNCACTIVE with nonzero sets
  // WF_STAYACTIVE and forces an active caption, so the frame and its floating windows still look
  // active.
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  const BOOL active = nState != WA_INACTIVE;
  // A floating frame of this frame taking the activation keeps this one looking active.
  BOOL toFloating = FALSE;
  if (!active && pWndOther && pWndOther->m_hWnd &&
      (::GetParent(pWndOther->m_hWnd) == m_hWnd || ::GetWindow(pWndOther->m_hWnd, GW_OWNER) == m_hWnd))
    toFloating = static_cast<BOOL>(pWndOther->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE));
  if (toFloating)
    m_nFlags |= WF_STAYACTIVE;
  else
    m_nFlags &= ~WF_STAYACTIVE;
  NotifyFloatingWindows(active || toFloating ? FS_ACTIVATE : FS_DEACTIVATE);
  if (toFloating) SendMessage(WM_NCACTIVATE, TRUE);
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive) {
  // While WF_STAYACTIVE is set and the frame is enabled, every caption redraw is an active one.
  if ((m_nFlags & WF_STAYACTIVE) && IsWindowEnabled()) bActive = TRUE;
  return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, bActive, 0));
}

void CFrameWnd::OnEnable(BOOL bEnable) {
  CWnd::OnEnable(bEnable);
  // Only top-level frames without an owner track modal state here.
  if (GetStyle() & WS_CHILD || ::GetWindow(m_hWnd, GW_OWNER)) return;
  // Being disabled from outside enters modal state once and records that. Enabling again ends only
  // a modal state this method began.
  if (!bEnable && !InModalState()) {
    m_bModalDisable = true;
    BeginModalState();
  } else if (bEnable && m_bModalDisable) {
    m_bModalDisable = false;
    EndModalState();
  }
  if (bEnable && (::GetActiveWindow() == m_hWnd || (m_nFlags & WF_STAYACTIVE))) NotifyFloatingWindows(FS_ACTIVATE);
}

LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam) {
  // A zero context is taken from the tracked prompt while a menu is being tracked, and from the
  // frame's resource id otherwise.
  if (lParam == 0) lParam = static_cast<LPARAM>(IsTracking() ? HID_BASE_COMMAND + m_nIDTracking : HID_BASE_RESOURCE + m_nIDHelp);
  if (lParam == 0) return FALSE;
  if (CWinApp* app = AfxGetApp()) app->WinHelp(static_cast<DWORD_PTR>(lParam), HELP_CONTEXT);
  return TRUE;
}

// borderGet fills the rectangle with the client area the bars leave, and borderRequest is always
// granted. borderSet with null clears the border; otherwise it stores the rectangle, and both
// recalculate the layout only when the border really changes.
BOOL CFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) {
  switch (nBorderCmd) {
    case borderGet:
      if (!lpRectBorder) return FALSE;
      // The client area that the bars leave.
      RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, lpRectBorder);
      return TRUE;
    case borderRequest:
      return TRUE;
    case borderSet:
      if (!lpRectBorder) {
        if (!m_rectBorder.IsRectNull()) {
          m_rectBorder.SetRectEmpty();
          RecalcLayout();
        }
        return TRUE;
      }
      if (!::EqualRect(&m_rectBorder, lpRectBorder)) {
        m_rectBorder = *lpRectBorder;
        RecalcLayout();
      }
      return TRUE;
    default:
      return FALSE;
  }
}

// An id with no control bar answers FALSE; otherwise the bar's visibility is flipped.
BOOL CFrameWnd::OnBarCheck(UINT nID) {
  CControlBar* bar = GetControlBar(nID);
  if (!bar) return FALSE;
  ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
  return TRUE;
}

// The menu's check mark follows the bar's visibility. An id with no bar leaves the update to later
// handlers in the route.
void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  CControlBar* bar = GetControlBar(pCmdUI->m_nID);
  if (!bar) {
    pCmdUI->ContinueRouting();
    return;
  }
  pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
}
