/*
 * Ties window handles to CWnd objects and routes their messages. CreateEx arms a per-thread CBT
 * hook so the new window is attached and switched to AfxWndProc as soon as it exists; AfxWndProc
 * finds the permanent object and AfxCallWndProc calls its WindowProc, keeping the current message
 * in the thread's lastSent for Default and reflection and turning framework exceptions into a
 * result. WindowProc tries the message map through OnWndMsg, with commands, notifications and
 * colour requests reshaped first, and otherwise DefWindowProc, which calls the saved procedure.
 * The rest walks the window tree, lays out bars, exchanges dialog data and wraps dialog-item and
 * geometry calls.
 */
#include "afxwin.h"
#include "CWnd.h"

#include <mutex>
#include <set>
#include <cstring>
#include <string>

#include "AfxDDX.h"
#include "CCmdUI.h"
#include "CDC.h"
#include "CFrameWnd.h"
#include "CGdiObject.h"
#include "CWinApp.h"
#include "user/Dialog.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_CTLCOLOR()
  ON_WM_COMPAREITEM()
  ON_WM_DELETEITEM()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_VKEYTOITEM()
  ON_WM_CHARTOITEM()
  ON_WM_PARENTNOTIFY()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

const char _afxWnd[] = AFX_WND;
const char _afxWndFrameOrView[] = AFX_WNDFRAMEORVIEW;
const char _afxWndControlBar[] = AFX_WNDCONTROLBAR;

namespace plat::afx {
// Hooks for the per-thread handle map: an unknown handle gets a temporary object from
// MakeControlObject, and Set and Clear write the object's handle field.
std::unique_ptr<CWnd> WndTraits::MakeTemporary(HWND h) { return MakeControlObject(h); }
void WndTraits::Set(CWnd& w, HWND h) { w.m_hWnd = h; }
void WndTraits::Clear(CWnd& w) { w.m_hWnd = nullptr; }

namespace {
// The framework's classes are registered once per process, on first use.
void RegisterFrameworkClasses() {
  // call_once keeps several threads from registering twice. The one WNDCLASS is reused, so each
  // later class keeps the fields set before it unless changed; the background follows the Win32
  // rule of a system colour index plus one.
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = _afxWnd;
    AfxRegisterClass(&wc);
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = _afxWndFrameOrView;
    AfxRegisterClass(&wc);
    wc.style = 0;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = _afxWndControlBar;
    AfxRegisterClass(&wc);
  });
}

// Runs before the new window gets any message. Only the first creation after AfxHookWindowCreate
// is taken: pWndInit is cleared at once, so windows created inside that creation are not attached
// to the same object.
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  ThreadState& ts = Thread();
  if (code == HCBT_CREATEWND && ts.pWndInit) {
    CWnd* pWnd = ts.pWndInit;
    ts.pWndInit = nullptr;
    HWND hWnd = reinterpret_cast<HWND>(wParam);
    pWnd->Attach(hWnd);
    pWnd->PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // The old procedure is kept for DefWindowProc unless it is AfxWndProc itself, which would make
    // DefWindowProc call itself.
    if (old != &AfxWndProc) *pWnd->GetSuperWndProcAddr() = old;
  }
  return ::CallNextHookEx(ts.hHookCreate, code, wParam, lParam);
}

HWND ParentOwner(HWND hWnd) {
  // A child's link is its parent, a popup's its owner.
  return (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWnd) : ::GetWindow(hWnd, GW_OWNER);
}

// Checks the update handlers before a menu or accelerator command runs: a command
// whose handler disabled it is not carried out.
class CTestCmdUI : public CCmdUI {
 public:
  // Starts enabled, so a command with no update handler still runs; only Enable records anything,
  // since check marks and text do not decide that.
  BOOL m_bEnabled = TRUE;
  void Enable(BOOL bOn) override {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCSTR) override {}
};
}  // namespace
}  // namespace plat::afx

using plat::afx::Thread;

BOOL AfxRegisterClass(WNDCLASS* lpWndClass) {
  WNDCLASS existing{};
  // A class already registered under that name for the instance counts as success, so callers may
  // register the same class repeatedly.
  if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
  return ::RegisterClassA(lpWndClass) != 0;
}

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  static std::mutex mutex;
  static std::set<std::string> names;  // nodes never move, so the texts stay valid
  char name[96];
  // The name is built from every argument, so equal arguments reuse one class and any difference
  // makes a new one.
  snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetInstanceHandle()), nClassStyle,
           static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
  // The lock covers both the insert and the registration, so two threads with the same arguments
  // cannot both register.
  std::lock_guard lock(mutex);
  auto [it, added] = names.insert(name);
  if (added) {
    WNDCLASS wc{};
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = it->c_str();
    if (!AfxRegisterClass(&wc)) {
      // The name is forgotten before throwing, so a later call with the same arguments tries
      // again.
      names.erase(it);
      AfxThrowResourceException();
    }
  }
  return it->c_str();
}

void AfxHookWindowCreate(CWnd* pWnd) {
  auto& ts = Thread();
  // The hook is installed once per thread and left in place; pWndInit names the object for the
  // next window created on this thread.
  if (!ts.hHookCreate) ts.hHookCreate = ::SetWindowsHookExA(WH_CBT, &plat::afx::CbtFilterHook, nullptr, ::GetCurrentThreadId());
  ts.pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate() {
  auto& ts = Thread();
  // Clearing it keeps a later window from being attached to this object.
  if (ts.pWndInit) {
    ts.pWndInit = nullptr;
    return FALSE;  // the hook never saw the window
  }
  return TRUE;
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  auto& ts = Thread();
  // The previous message is saved and restored, so after a nested send returns, the outer
  // handler's Default still sees its own message: a WM_SIZE handler that sends WM_SETFONT gets
  // WM_SIZE back in lastSent.
  MSG saved = ts.lastSent;
  ts.lastSent = MSG{hWnd, nMsg, wParam, lParam, 0, {}};
  // pWnd may be gone after WM_NCDESTROY (self-deleting windows): it is not touched again.
  LRESULT result = 0;
  try {
    result = pWnd->WindowProc(nMsg, wParam, lParam);
  } catch (CException* e) {
    // Goes no further than the message that let it out, so that it never ends the program.
    const MSG msg{hWnd, nMsg, wParam, lParam, 0, {}};
    CWinThread* thread = AfxGetThread();
    // The thread object's handler, or the default one on a thread without it; the exception is
    // freed here in either case.
    result = thread ? thread->ProcessWndProcException(e, &msg) : plat::afx::DefaultWndProcException(e, &msg);
    e->Delete();
  }
  Thread().lastSent = saved;
  return result;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // Answers 1 so other code can tell a window runs this procedure. Handles with no permanent
  // object, such as after Detach, get DefWindowProcA.
  if (nMsg == WM_QUERYAFXWNDPROC) return 1;
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (!pWnd) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

// ---- object and handle

HWND CWnd::GetSafeHwnd() const {
  const CWnd* self = plat::afx::Unassumed(this);
  return self ? self->m_hWnd : nullptr;
}

CWnd::~CWnd() {
  // Only the permanent owner destroys the window; OnNcDestroy detaches during that, so the Detach
  // below runs only when the handle is still set.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
    // The derived parts are gone: only the window itself is destroyed here.
    ::DestroyWindow(m_hWnd);
  }
  if (m_hWnd) Detach();
}

// FromHandle can return a temporary object for a handle without one, freed with the temporary map;
// FromHandlePermanent returns only attached objects, and null for a null handle.
CWnd* CWnd::FromHandle(HWND hWnd) { return Thread().wnds.FromHandle(hWnd); }
CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return hWnd ? Thread().wnds.LookupPermanent(hWnd) : nullptr; }
void CWnd::DeleteTempMap() { Thread().wnds.DeleteTemp(); }

BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew) return FALSE;
  // A null handle is refused; otherwise the map records this object as the handle's permanent one.
  Thread().wnds.SetPermanent(hWndNew, this);
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  Thread().wnds.Forget(h, this);
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  // Same steps as the creation hook: attach, PreSubclassWindow, then the procedure swap that keeps
  // the old one unless it is already AfxWndProc.
  if (!hWnd || !::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (old != &AfxWndProc) *GetSuperWndProcAddr() = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND hWndControl = ::GetDlgItem(CWnd::SafeHwndOf(pParent), static_cast<int>(nID));
  return hWndControl ? SubclassWindow(hWndControl) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // Puts the saved procedure back, if any, and clears it before detaching; the handle is returned
  // to the caller.
  WNDPROC* super = GetSuperWndProcAddr();
  if (*super) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*super));
  *super = nullptr;
  return Detach();
}

// ---- creation

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Windows created with no class get the plain framework class, registered on first such use.
  if (!cs.lpszClass) {
    plat::afx::RegisterFrameworkClasses();
    cs.lpszClass = _afxWnd;
  }
  return TRUE;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  // Fields in CREATESTRUCT order, from lpCreateParams to dwExStyle; PreCreateWindow may change any
  // of them.
  CREATESTRUCT cs{lpParam, AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                  static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
  if (!PreCreateWindow(cs)) {
    // A refusal runs PostNcDestroy as if the window had been destroyed, so self-deleting objects
    // still free themselves.
    PostNcDestroy();
    return FALSE;
  }
  // Armed just before the call so the first HCBT_CREATEWND on this thread is this window's.
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();  // the window was never made: undo as if destroyed
  return hWnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, Extent(rect.left, rect.right),
                  Extent(rect.top, rect.bottom), CWnd::SafeHwndOf(pParentWnd),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
  // WS_CHILD is always added, and the creation context travels as the window's creation parameter.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  HWND hWnd = m_hWnd;
  // Taken before destroying: a permanent object is detached by OnNcDestroy during DestroyWindow,
  // so only others need the Detach below; the m_hWnd check skips it when the handle already
  // changed.
  bool permanent = FromHandlePermanent(hWnd) == this;
  BOOL result = ::DestroyWindow(hWnd);
  // A window that was never attached (or is on another thread) is only let go of.
  if (!permanent && m_hWnd == hWnd) Detach();
  return result;
}

void CWnd::PostNcDestroy() {}

void CWnd::OnNcDestroy() {
  CWinThread* pThread = AfxGetThread();
  if (pThread && pThread->m_pMainWnd == this) {
    // The main window closing ends its thread's message loop.
    ::PostQuitMessage(0);
    pThread->m_pMainWnd = nullptr;
  }
  // Default runs WM_NCDESTROY through the saved procedure before that procedure is put back.
  Default();
  WNDPROC* super = GetSuperWndProcAddr();
  if (*super) {
    auto current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
    // The saved procedure is restored only if AfxWndProc is still installed, so a procedure set on
    // top of it later is left alone.
    if (current == &AfxWndProc) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*super));
    *super = nullptr;
  }
  Detach();
  // Last, because PostNcDestroy may delete the object; nothing touches members after it.
  PostNcDestroy();
}

// ---- dispatch

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
  // Lets the tooltip see the message but never consumes it.
  if (m_nFlags & WF_TOOLTIPS) FilterToolTipMessage(pMsg);
  return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  // Checks the target and then each parent, stopping after hWndStop has had its turn; windows
  // without a permanent object are skipped.
  for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT ignored = 0;
  if (!pResult) pResult = &ignored;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    LRESULT r = 0;
    // A null header is left to DefWindowProc; the handler's result becomes the message's.
    if (!hdr || !OnNotify(wParam, lParam, &r)) return FALSE;
    *pResult = r;
    return TRUE;
  }
  plat::afx::MsgCall call;
  call.message = message;
  call.wParam = wParam;
  call.lParam = lParam;
  AFX_CTLCOLOR ctl{};
  // The kind is the offset from WM_CTLCOLORMSGBOX: WM_CTLCOLOREDIT, the next message, gives 1. The
  // struct lives on this stack frame only while the handler runs.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    // The colour requests share one handler that gets the kind as an argument.
    ctl = AFX_CTLCOLOR{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
    call.message = message = WM_CTLCOLOR;
    call.wParam = 0;
    call.lParam = reinterpret_cast<LPARAM>(&ctl);
  }
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
  // No entry, or a handler that declines, returns FALSE so WindowProc falls back to DefWindowProc.
  if (!entry || !DispatchEntry(*entry, call)) return FALSE;
  *pResult = call.result;
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A subclassed window gets its saved procedure; others the system default.
  if (WNDPROC super = *GetSuperWndProcAddr()) return ::CallWindowProcA(super, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Resends the message held in lastSent, so it means the current message only when called from
  // inside that message's handler.
  const MSG& m = Thread().lastSent;
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage() {
  MSG& m = Thread().lastSent;
  // Time and position come from the last message taken from the queue, which may not be the one
  // being handled when it was sent.
  m.time = static_cast<DWORD>(::GetMessageTime());
  const DWORD pos = ::GetMessagePos();
  m.pt = POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
  return &m;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  auto hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  // While UpdateData runs for this window, its control notifications are swallowed as handled.
  if (Thread().hLockoutNotifyWindow == m_hWnd) return TRUE;  // data exchange in progress
  if (!hWndCtrl) {
    // A menu or accelerator command with id 0 goes to DefWindowProc.
    if (nID == 0) return FALSE;
    plat::afx::CTestCmdUI state;
    state.m_nID = nID;
    // The update handler runs on the test object; with no handler m_bEnabled stays TRUE and the
    // command runs.
    OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    if (!state.m_bEnabled) return TRUE;  // disabled since the menu was shown
    nCode = CN_COMMAND;
  } else {
    // A control with a permanent object gets the notification reflected back first.
    if (ReflectLastMsg(hWndCtrl)) return TRUE;  // the control handled its own notification
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  HWND hWndCtrl = hdr->hwndFrom;
  // The id comes from the control's window when the header names one, else from idFrom.
  UINT nID = hWndCtrl ? static_cast<UINT>(::GetDlgCtrlID(hWndCtrl)) : static_cast<UINT>(hdr->idFrom);
  if (Thread().hLockoutNotifyWindow == m_hWnd) return TRUE;
  if (hWndCtrl && ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, hdr};
  // Code in the low word and WM_NOTIFY in the high word keep notification codes apart from command
  // codes in the map.
  return OnCmdMsg(nID, MAKELONG(hdr->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The child gets the parent's message renumbered by WM_REFLECT_BASE; commands and notifications
  // are looked up with id 0, since the control handles its own.
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
      return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
      int nCode = HIWORD(wParam);
      if (OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
        if (pResult) *pResult = 1;
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      LRESULT ignored = 0;
      // A null pResult is replaced so handlers have somewhere to write the result.
      AFX_NOTIFY notify{pResult ? pResult : &ignored, hdr};
      return OnCmdMsg(0, MAKELONG(hdr->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // Colour requests are reshaped as in OnWndMsg, the kind taken from the offset.
        AFX_CTLCOLOR ctl{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
        return OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), pResult);
      }
      return FALSE;
  }
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  // Only a control with a permanent object can take reflection, and what it gets is the parent's
  // current message from lastSent.
  CWnd* pWnd = FromHandlePermanent(hWndChild);
  return pWnd ? pWnd->SendChildNotifyLastMsg(pResult) : FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  MSG m = Thread().lastSent;
  return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

// ---- data exchange

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::ExecuteDlgInit(LPCSTR lpszResourceName) {
  // No name, no resource or no data all count as success.
  if (!lpszResourceName) return TRUE;
  HMODULE module = reinterpret_cast<HMODULE>(AfxGetResourceHandle());
  HRSRC res = ::FindResourceA(module, lpszResourceName, MAKEINTRESOURCEA(240));
  if (!res) return TRUE;
  const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(module, res)));
  const size_t size = ::SizeofResource(module, res);
  if (!data) return TRUE;
  // Records: WORD control id (0 ends), WORD message, DWORD length, then the bytes. The
  // messages are the 16-bit list and combo box ones, as the resource script keeps them.
  size_t pos = 0;
  auto word = [&](size_t at) { return static_cast<WORD>(data[at] | (data[at + 1] << 8)); };
  // Each record moves pos by 8 plus its length: a record of length 6 at 0 leaves the next at 14. A
  // header or text past the end fails; running out of bytes without the 0 id succeeds.
  while (pos + 2 <= size) {
    const WORD id = word(pos);
    if (id == 0) return TRUE;
    if (pos + 8 > size) return FALSE;
    const WORD message = word(pos + 2);
    const DWORD length = static_cast<DWORD>(word(pos + 4)) | (static_cast<DWORD>(word(pos + 6)) << 16);
    pos += 8;
    if (length > size - pos) return FALSE;
    // The text stops at its first zero byte or at length, whichever comes first.
    const std::string text(reinterpret_cast<const char*>(data + pos), strnlen(reinterpret_cast<const char*>(data + pos), length));
    pos += length;
    UINT msg = 0;
    if (message == 0x0401) msg = LB_ADDSTRING;
    else if (message == 0x0403) msg = CB_ADDSTRING;
    else continue;  // data of other kinds of control is not this framework's
    const LRESULT r = ::SendDlgItemMessageA(m_hWnd, id, msg, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // LB_ERR and LB_ERRSPACE have the same values as the combo box errors, so one check serves
    // both.
    if (r == LB_ERR || r == LB_ERRSPACE) return FALSE;
  }
  return TRUE;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  // A dialog gone (closed under the handler that asks) has no controls to exchange with.
  if (!m_hWnd || !::IsWindow(m_hWnd)) return FALSE;
  auto& ts = Thread();
  // The old lockout is saved and put back, so nested exchanges on different windows restore each
  // other's.
  HWND oldLockout = ts.hLockoutNotifyWindow;
  ts.hLockoutNotifyWindow = m_hWnd;  // controls changed by the exchange must not call back
  CDataExchange dx(this, bSaveAndValidate);
  // ok stays FALSE when validation throws CUserException.
  BOOL ok = FALSE;
  TRY {
    DoDataExchange(&dx);
    ok = TRUE;
  }
  CATCH(CUserException, e) {
    // The user was already told; the failing control has the focus.
  }
  END_CATCH
  Thread().hLockoutNotifyWindow = oldLockout;
  return ok;
}

// ---- layout

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  DWORD exStyle = GetExStyle();
  // adjustBorder leaves the client edge out of the calculation.
  if (nAdjustType == adjustBorder) exStyle &= ~WS_EX_CLIENTEDGE;
  ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, exStyle);
}

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) {
  HWND hWndParent = ::GetParent(hWnd);
  RECT old{};
  ::GetWindowRect(hWnd, &old);
  ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&old), 2);
  // Compares in the parent's client coordinates; a window already in place is not moved.
  if (::EqualRect(&old, lpRect)) return;
  int cx = lpRect->right - lpRect->left, cy = lpRect->bottom - lpRect->top;
  // Deferred into the layout's batch when there is one, moved at once otherwise.
  if (lpLayout && lpLayout->hDWP)
    lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top, cx, cy,
                                      SWP_NOACTIVATE | SWP_NOZORDER);
  else
    ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, cx, cy, SWP_NOACTIVATE | SWP_NOZORDER);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
  AFX_SIZEPARENTPARAMS layout{};
  layout.bStretch = bStretch;
  if (lpRectClient)
    layout.rect = *lpRectClient;
  else
    ::GetClientRect(m_hWnd, &layout.rect);
  // A query moves nothing, so no batch is started; 8 only sizes the batch, which DeferWindowPos
  // grows as needed.
  layout.hDWP = nFlags != reposQuery ? ::BeginDeferWindowPos(8) : nullptr;
  HWND hWndLeftOver = nullptr;
  for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
    // Only bars in the id range that have permanent objects get WM_SIZEPARENT with the shared
    // layout; the child with nIDLeftOver is kept for the rest.
    if (id == nIDLeftOver)
      hWndLeftOver = child;
    else if (id >= nIDFirst && id <= nIDLast && FromHandlePermanent(child))
      ::SendMessageA(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  if (nFlags == reposQuery) {
    // A query reports the space left when stretching, else the bars' total size from the origin.
    if (bStretch)
      *lpRectParam = layout.rect;
    else
      *lpRectParam = RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
    return;
  }
  if (nIDLeftOver != 0 && hWndLeftOver) {
    // reposExtra treats lpRectParam's four fields as margins: remaining {0,0,400,300} with
    // {10,20,5,5} becomes {10,20,395,295}.
    if (nFlags == reposExtra && lpRectParam) {
      layout.rect.left += lpRectParam->left;
      layout.rect.top += lpRectParam->top;
      layout.rect.right -= lpRectParam->right;
      layout.rect.bottom -= lpRectParam->bottom;
    }
    // Turns the remaining client area into the window rectangle the leftover window needs.
    FromHandle(hWndLeftOver)->CalcWindowRect(&layout.rect);
    AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
  }
  if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  RECT area{};
  HWND hWndCenter = CWnd::SafeHwndOf(pAlternateOwner);
  DWORD style = GetStyle();
  // A child centres in its parent's client area; a top-level window over its owner when that is
  // visible and not minimized, else over the screen.
  if (style & WS_CHILD) {
    HWND parent = ::GetParent(m_hWnd);
    ::GetClientRect(parent, &area);
  } else {
    if (!hWndCenter) hWndCenter = ::GetWindow(m_hWnd, GW_OWNER);
    RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (hWndCenter && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter))
      ::GetWindowRect(hWndCenter, &area);
    else
      area = screen;
  }
  RECT rc{};
  ::GetWindowRect(m_hWnd, &rc);
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // Example: area {0,0,1024,768} and a 200 by 100 window give x=412, y=334.
  int x = (area.left + area.right) / 2 - w / 2;
  int y = (area.top + area.bottom) / 2 - h / 2;
  if (!(style & WS_CHILD)) {
    // Keep the whole window on the screen.
    int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    // Right and bottom are clamped before left and top, so a window larger than the screen lines
    // up with its top-left corner: 1200 wide on 1024 gives x=-176, then 0.
    if (x + w > sw) x = sw - w;
    if (y + h > sh) y = sh - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- tree

CFrameWnd* CWnd::GetParentFrame() const {
  if (!GetSafeHwnd()) return nullptr;
  // The nearest ancestor that is a CFrameWnd.
  for (CWnd* p = GetParent(); p; p = p->GetParent())
    if (p->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(p);
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  if (!GetSafeHwnd()) return nullptr;
  // Starts from this window when it is a frame, then climbs parent frames until none is left.
  CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                                                         : GetParentFrame();
  while (frame) {
    CFrameWnd* next = frame->GetParentFrame();
    if (!next) break;
    frame = next;
  }
  return frame;
}

CWnd* CWnd::GetParentOwner() const {
  HWND h = plat::afx::ParentOwner(m_hWnd);
  return h ? FromHandle(h) : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
  if (!GetSafeHwnd()) return nullptr;
  HWND top = m_hWnd;
  // Climbs parent links for children and owner links for popups until neither exists.
  for (HWND h; (h = plat::afx::ParentOwner(top)) != nullptr;) top = h;
  return FromHandle(top);
}

CWnd* CWnd::GetTopLevelOwner() const {
  if (!GetSafeHwnd()) return nullptr;
  HWND top = m_hWnd;
  // Climbs owner links only.
  for (HWND h; (h = ::GetWindow(top, GW_OWNER)) != nullptr;) top = h;
  return FromHandle(top);
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
  HWND hWnd = CWnd::SafeHwndOf(pParent);
  if (!hWnd) {
    // Without a parent, the main window is used.
    CWnd* main = AfxGetMainWnd();
    hWnd = CWnd::SafeHwndOf(main);
  }
  while (hWnd && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
  // The top of the owner chain: a dialog owned by a palette must keep the main window
  // from input too.
  HWND top = hWnd;
  for (HWND up = top ? ::GetWindow(top, GW_OWNER) : nullptr; up; up = ::GetWindow(up, GW_OWNER)) top = up;
  // A modal window goes over the dialog its owner's family worked in last. Another popup (the
  // splash over the main window as it starts, which closes on its timer and takes the windows
  // it owns along) is no owner for it: the window itself is.
  if (hWnd) {
    HWND popup = ::GetLastActivePopup(hWnd);
    // Only a popup recorded as a dialog replaces the owner.
    if (plat::user::FindDialogState(popup)) hWnd = popup;
  }
  if (pWndTop) {
    *pWndTop = nullptr;
    // The top owner is disabled only when it is not the returned window and was enabled; it is
    // reported so the caller can enable it again.
    if (top && top != hWnd && ::IsWindowEnabled(top)) {
      ::EnableWindow(top, FALSE);
      *pWndTop = top;
    }
  }
  return hWnd ? FromHandle(hWnd) : nullptr;
}

// An explicit owner wins over the parent.
CWnd* CWnd::GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }

namespace {
HWND DescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm) {
  if (HWND direct = ::GetDlgItem(hWnd, nID)) {
    // A child with the same id as its parent (nested splitters) wins over the parent.
    if (::GetTopWindow(direct)) {
      if (HWND deeper = DescendantWindow(direct, nID, bOnlyPerm)) return deeper;
    }
    // With bOnlyPerm, a match without a permanent object is not returned and the search goes on.
    if (!bOnlyPerm || CWnd::FromHandlePermanent(direct)) return direct;
  }
  for (HWND child = ::GetTopWindow(hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (HWND found = DescendantWindow(child, nID, bOnlyPerm)) return found;
  }
  return nullptr;
}
}  // namespace

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
  return FromHandle(DescendantWindow(m_hWnd, nID, bOnlyPerm));
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  for (HWND child = ::GetTopWindow(m_hWnd); child;) {
    // next is read before sending, so a child destroyed by the message does not end the walk.
    HWND next = ::GetWindow(child, GW_HWNDNEXT);
    if (bOnlyPerm) {
      // Permanent-only delivery calls AfxCallWndProc directly instead of going through
      // SendMessage.
      if (CWnd* p = FromHandlePermanent(child)) AfxCallWndProc(p, child, message, wParam, lParam);
    } else {
      ::SendMessageA(child, message, wParam, lParam);
    }
    if (bDeep && ::IsWindow(child) && ::GetTopWindow(child)) {
      // A stack object carries the recursion; its handle is cleared before it dies, so its
      // destructor neither destroys nor detaches the child.
      CWnd tmp(child);
      tmp.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
      tmp.m_hWnd = nullptr;
    }
    child = next;
  }
}

// ---- styles

namespace {
BOOL ModifyWindowLong(HWND hWnd, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, index));
  DWORD next = (style & ~dwRemove) | dwAdd;
  // An unchanged value writes nothing and returns FALSE, so no frame update is sent either.
  if (style == next) return FALSE;
  ::SetWindowLongA(hWnd, index, static_cast<LONG>(next));
  // Frame changes need the window told.
  if (nFlags)
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyWindowLong(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyWindowLong(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// ---- text, controls, geometry

void CWnd::GetWindowText(CString& rString) const {
  // The buffer holds n characters, and GetWindowTextA gets n + 1 room for the terminator.
  int n = ::GetWindowTextLengthA(m_hWnd);
  ::GetWindowTextA(m_hWnd, rString.GetBufferSetLength(n), n + 1);
  rString.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  rString.Empty();
  HWND h = ::GetDlgItem(m_hWnd, nID);
  if (!h) return 0;
  // A stack wrapper reads the text; its handle is cleared so its destruction leaves the control
  // alone.
  CWnd tmp(h);
  tmp.GetWindowText(rString);
  tmp.m_hWnd = nullptr;
  return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
  char text[16];
  // bSigned prints the bits as an int: 4294967295 shows as -1.
  if (bSigned)
    snprintf(text, sizeof text, "%d", static_cast<int>(nValue));
  else
    snprintf(text, sizeof text, "%u", nValue);
  SetDlgItemText(nID, text);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  CString text;
  GetDlgItemText(nID, text);
  // Spaces and tabs may surround the number. " 42 " gives 42 and TRUE; an empty text leaves end at
  // s, FALSE; "3000000000" is FALSE when signed; "-5" unsigned is rejected. Anything rejected
  // returns 0.
  const char* s = text;
  while (*s == ' ' || *s == '\t') ++s;
  char* end = nullptr;
  errno = 0;
  long long v = bSigned ? strtoll(s, &end, 10) : static_cast<long long>(strtoull(s, &end, 10));
  while (end && (*end == ' ' || *end == '\t')) ++end;
  bool ok = end && end != s && *end == '\0' && errno == 0 &&
            (bSigned ? (v >= INT32_MIN && v <= INT32_MAX) : (v >= 0 && v <= UINT32_MAX && *s != '-'));
  if (lpTrans) *lpTrans = ok;
  return ok ? static_cast<UINT>(v) : 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  // The chosen id gets checked, every other id in the range unchecked; ids with no control are
  // skipped.
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    if (HWND h = ::GetDlgItem(m_hWnd, id)) ::SendMessageA(h, BM_SETCHECK, id == nIDCheckButton, 0);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
  // The lowest checked id in the range, 0 when none is.
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    if (IsDlgButtonChecked(id)) return id;
  return 0;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(CGdiObject::SafeHandleOf(pFont)), bRedraw);
}

CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0)));
}

namespace {
// A window object that only names a place in the z-order; it owns and attaches nothing.
struct ZOrderPlace : CWnd {
  // The handle field holds one of the HWND_ values; clearing it in the destructor keeps CWnd's
  // destructor from acting on it.
  explicit ZOrderPlace(HWND place) { m_hWnd = place; }
  ~ZOrderPlace() override { m_hWnd = nullptr; }
};
const ZOrderPlace g_top(HWND_TOP), g_bottom(HWND_BOTTOM), g_topMost(HWND_TOPMOST), g_noTopMost(HWND_NOTOPMOST);
}  // namespace

const CWnd& CWnd::wndTop = g_top;
const CWnd& CWnd::wndBottom = g_bottom;
const CWnd& CWnd::wndTopMost = g_topMost;
const CWnd& CWnd::wndNoTopMost = g_noTopMost;

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  // The special insert-after values come as fake object pointers (&wndTop ...).
  HWND after = pWndInsertAfter ? pWndInsertAfter->m_hWnd : HWND_TOP;
  return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, nFlags);
}

// Both corners of the rectangle are mapped as two points.
void CWnd::ClientToScreen(LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CWnd::ScreenToClient(LPRECT lpRect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2); }

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

int CWnd::ReleaseDC(CDC* pDC) { return ::ReleaseDC(m_hWnd, CDC::SafeHdcOf(pDC)); }

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  // Without a caption the application's name is used, or an empty one.
  if (!lpszCaption) {
    CWinApp* app = AfxGetApp();
    lpszCaption = app && app->m_pszAppName ? app->m_pszAppName : "";
  }
  return plat::afx::ShowMessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  // Passed to the application object; nothing happens without one.
  if (CWinApp* app = AfxGetApp()) app->WinHelp(dwData, nCmd);
}
