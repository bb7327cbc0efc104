/*
 * Runs threads as objects. ThreadStarter::Entry, the procedure each CreateThread call starts,
 * stores the object in the per-thread state, runs either the worker function or InitInstance then
 * Run or ExitInstance, frees the temporary maps and hands the object to Delete. Run is the message
 * loop: it calls OnIdle while the queue is empty and PumpMessage for each message, and
 * IsIdleMessage decides which messages restart idle work. PreTranslateMessage offers windowless
 * thread messages to the message map, then the target's parent chain and the main window, before
 * dispatch.
 */
#include "afxwin.h"
#include "CWinThread.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "CWinApp.h"
#include "CFrameWnd.h"
#include "CWnd.h"
#include "ModalLoops.h"
#include "user/EndSignals.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

using plat::afx::Thread;

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}

CWinThread::~CWinThread() {
  // The handle is closed only when the object dies on another thread; the auto-delete at the end
  // of Entry runs on the thread itself and leaves it open.
  if (m_hThread && m_nThreadID != ::GetCurrentThreadId()) ::CloseHandle(m_hThread);
  auto& ts = Thread();
  // Cleared only when it still names this object, so AfxGetThread on this thread cannot hand out
  // the freed object.
  if (ts.pThread == this) ts.pThread = nullptr;
}

struct ThreadStarter {
  static DWORD WINAPI Entry(LPVOID param) {
    auto* pThread = static_cast<CWinThread*>(param);
    Thread().pThread = pThread;
    UINT code = 0;
    // A worker function replaces the whole InitInstance, Run, ExitInstance sequence, and its
    // return value is the exit code.
    if (pThread->m_pfnThreadProc) {
      code = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
    } else if (!pThread->InitInstance()) {
      // A failed InitInstance skips Run: a main window it made is destroyed, and ExitInstance
      // gives the exit code.
      if (pThread->m_pMainWnd) pThread->m_pMainWnd->DestroyWindow();
      code = static_cast<UINT>(pThread->ExitInstance());
    } else {
      code = static_cast<UINT>(pThread->Run());
    }
    // The thread pointer is cleared before Delete, which may free the object; code is a local, so
    // it outlives that.
    plat::afx::DeleteTempMaps();
    Thread().pThread = nullptr;
    pThread->Delete();
    return code;
  }
};

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  // Started suspended so the object knows its handle and id before the thread can
  // run (and, for auto-deleting threads, end and free it).
  DWORD id = 0;
  // CREATE_SUSPENDED is added whatever the caller passed; the thread is resumed below only when
  // the caller did not ask for it.
  m_hThread = ::CreateThread(lpSecurityAttrs, nStackSize, &ThreadStarter::Entry, this,
                             dwCreateFlags | CREATE_SUSPENDED, &id);
  if (!m_hThread) return FALSE;
  m_nThreadID = id;
  if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(m_hThread);
  return TRUE;
}

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CWinThread::InitInstance() { return FALSE; }  // user-interface threads override it

// After WM_QUIT, m_msgCur holds that message, so wParam is the code given to PostQuitMessage.
int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

CWnd* CWinThread::GetMainWnd() {
  if (m_pActiveWnd) return m_pActiveWnd;  // a server in place
  return m_pMainWnd;
}

int CWinThread::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  for (;;) {
    // Idle work while the queue is empty, until OnIdle says there is no more.
    while (bIdle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
      // The count rises from 0 on each call. The base OnIdle updates the command UI at 0 and
      // returns FALSE, ending idle work after one call; an override returning TRUE gets 1, 2 and
      // so on, where the base only frees temporary maps.
      if (!OnIdle(lIdleCount++)) bIdle = FALSE;
    }
    do {
      // GetMessage returned 0 for WM_QUIT: the loop ends and ExitInstance's value becomes the
      // thread's result.
      if (!PumpMessage()) return ExitInstance();
      // Only messages counted as idle re-arm idle work, and they reset the count so the next pass
      // starts again at OnIdle(0).
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::PumpMessage() {
  if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) return FALSE;
  // WM_KICKIDLE is neither offered nor dispatched; it only wakes the loop, and IsIdleMessage
  // counts it, so idle work runs again.
  if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

LRESULT plat::afx::DefaultWndProcException(CException* e, const MSG* pMsg) {
  // Returning -1 from WM_CREATE makes the window's creation fail; validating the whole window
  // after a failed paint stops the system resending WM_PAINT for it. A CUserException is not
  // reported.
  if (pMsg && pMsg->message == WM_CREATE) return -1;
  if (pMsg && pMsg->message == WM_PAINT) ::ValidateRect(pMsg->hwnd, nullptr);
  if (e && !e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError(MB_ICONSTOP);
  return 0;
}

BOOL plat::afx::ModalLoopRuns() { return plat::user::ModalLoopRuns() ? TRUE : FALSE; }
BOOL plat::afx::CloseAfterModalLoops() { return plat::user::CloseAgainAfterLoops() ? TRUE : FALSE; }

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
  return plat::afx::DefaultWndProcException(e, pMsg);
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  // Two WM_MOUSEMOVE at (10,20) in a row: the first returns TRUE and records the point, the second
  // FALSE; a WM_NCMOUSEMOVE at (10,20) next is TRUE again because the kind differs.
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    // A move to where the mouse already was changes nothing worth updating.
    if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && pMsg->message == m_nMsgLast) return FALSE;
    m_ptCursorLast = pMsg->pt;
    m_nMsgLast = pMsg->message;
    return TRUE;
  }
  return pMsg->message != WM_PAINT && pMsg->message != WM_SYSTIMER;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  // Zero updates command UI; higher counts only free the temporary maps. The result is TRUE only
  // for a negative count.
  if (lCount <= 0) {
    CWnd* pMainWnd = m_pMainWnd;
    if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible()) {
      AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
      pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    // Every other frame of the thread too (floating bars' frames among them), with the
    // show or hide that waits for this moment.
    std::vector<CFrameWnd*> frames = CFrameWnd::ThreadFrames();
    for (CFrameWnd* frame : frames) {
      // The list is copied because update handlers may create or destroy frames; each one is
      // checked against the live list first.
      const auto& live = CFrameWnd::ThreadFrames();
      if (std::find(live.begin(), live.end(), frame) == live.end()) continue;  // gone meanwhile
      if (!frame->m_hWnd || frame == pMainWnd) continue;
      // m_nShowDelay holds a pending show command, -1 when none: a pending hide happens before the
      // update, another show after it, and a frame with any pending state is updated even while
      // hidden.
      if (frame->m_nShowDelay == SW_HIDE) frame->ShowWindow(SW_HIDE);
      if (frame->IsWindowVisible() || frame->m_nShowDelay >= 0) {
        AfxCallWndProc(frame, frame->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
      }
      if (frame->m_nShowDelay > SW_HIDE) frame->ShowWindow(frame->m_nShowDelay);
      frame->m_nShowDelay = -1;
    }
  } else {
    plat::afx::DeleteTempMaps();
  }
  return lCount < 0;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
  // Looked up by message number alone; FALSE without an entry lets PreTranslateMessage go on to
  // the windows.
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(pMsg->message);
  if (!entry) return FALSE;
  plat::afx::MsgCall call;
  call.message = pMsg->message;
  call.wParam = pMsg->wParam;
  call.lParam = pMsg->lParam;
  return DispatchEntry(*entry, call);
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg->hwnd && DispatchThreadMessageEx(pMsg)) return TRUE;
  CWnd* pMainWnd = AfxGetMainWnd();
  // Offers the message to each window with an object, from its target up to and including the main
  // window, or to the top when there is no main window.
  if (CWnd::WalkPreTranslateTree(CWnd::SafeHwndOf(pMainWnd), pMsg)) return TRUE;
  // Windows outside the main window's tree (modeless popups) still get the main
  // window's accelerators.
  if (pMainWnd && pMainWnd->m_hWnd) {
    CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
    if (pWnd && pWnd->GetTopLevelParent() != pMainWnd) return pMainWnd->PreTranslateMessage(pMsg);
  }
  return FALSE;
}

// A thread that never ran Entry falls back to the application object, but only on the thread whose
// id that object holds.
CWinThread* AfxGetThread() {
  if (CWinThread* t = Thread().pThread) return t;
  CWinApp* app = AfxGetApp();
  return app && app->m_nThreadID == ::GetCurrentThreadId() ? app : nullptr;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  auto thread = std::make_unique<CWinThread>(pfnThreadProc, pParam);
  // The unique_ptr frees the object if the thread cannot be made; the thread stays suspended so
  // its priority is set before the function runs.
  if (!thread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) return nullptr;
  thread->SetThreadPriority(nPriority);
  CWinThread* p = thread.release();  // from here the thread owns itself (m_bAutoDelete)
  if (!(dwCreateFlags & CREATE_SUSPENDED)) p->ResumeThread();
  return p;
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  // dynamic_cast rejects a class that is not a CWinThread; then, and when creation fails, the
  // unique_ptr deletes the object.
  std::unique_ptr<CObject> object(pThreadClass ? pThreadClass->CreateObject() : nullptr);
  auto* thread = dynamic_cast<CWinThread*>(object.get());
  if (!thread) return nullptr;
  if (!thread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) return nullptr;
  thread->SetThreadPriority(nPriority);
  object.release();
  if (!(dwCreateFlags & CREATE_SUSPENDED)) thread->ResumeThread();
  return thread;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete) {
  // The same cleanup as the end of Entry; ExitThread does not return, so objects on the calling
  // thread's stack are not destroyed.
  CWinThread* pThread = Thread().pThread;
  plat::afx::DeleteTempMaps();
  Thread().pThread = nullptr;
  if (pThread && bDelete) pThread->Delete();
  ::ExitThread(nExitCode);
}

BOOL AfxPumpMessage() {
  CWinThread* pThread = AfxGetThread();
  if (pThread) return pThread->PumpMessage();
  // A thread without its object still lets its windows see their messages first, so
  // dialogs keep their keyboard handling.
  MSG msg;
  if (!::GetMessageA(&msg, nullptr, 0, 0)) return FALSE;
  if (msg.message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(nullptr, &msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return TRUE;
}
