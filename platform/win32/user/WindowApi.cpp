// Creating and destroying windows, the tree, their data and their geometry.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "../HandleTable.h"
#include "../LastError.h"
#include "../WinError.h"
#include "../WinUserUi.h"
#include "Composition.h"
#include "Focus.h"
#include "ForeignWindows.h"
#include "Hooks.h"
#include "MessageQueue.h"
#include "Painting.h"
#include "SavedBits.h"
#include "ScrollBars.h"
#include "Window.h"

using namespace plat::user;

namespace {

// Looks the handle up among this process's windows and, when none has it, sets
// ERROR_INVALID_WINDOW_HANDLE as the last error. Callers that must not touch the last error, or
// that fall back to foreign windows, call FindWindowObject directly instead.
std::shared_ptr<Window> Get(HWND hwnd) {
  auto w = FindWindowObject(hwnd);
  if (!w) ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// A window counts as top-level when its parent is the desktop. CreateWindowExA gives that parent
// to every window without WS_CHILD, so owned popups count as top-level too.
bool IsTopLevel(const Window& w) { return w.parent == DesktopHwnd(); }

// Removes the handle only from the parent's child list. The window's own parent field and its
// children are left for the caller to reset. Callers hold UserMutex around it.
void Unlink(Window& w) {
  if (auto p = FindWindowObject(w.parent)) std::erase(p->children, w.hwnd);
}

// Owned windows stay above their owner, as Windows keeps them: when the owner moves in
// the z-order, the windows it owns (and theirs) come along, just above it. A topmost owned
// window of an owner that is not topmost stays in the topmost band, above it anyway.
void KeepOwnedAbove(std::vector<HWND>& list, const Window& owner) {
  // Follows the owner chain upward, so a window owned through another owned window counts as well.
  // The walk ends with false at a window that has no owner, or at a handle that is no longer
  // found.
  auto ownedBy = [&](HWND h) {
    for (auto x = FindWindowObject(h); x && x->owner;) {
      if (x->owner == owner.hwnd) return true;
      x = FindWindowObject(x->owner);
    }
    return false;
  };
  const bool ownerTopmost = (owner.exStyle & WS_EX_TOPMOST) != 0;
  std::vector<HWND> lifted;
  for (HWND h : list) {
    auto x = FindWindowObject(h);
    // When the owner is topmost, every owned window is lifted. Otherwise only owned windows that
    // are not topmost are lifted, because a topmost one already sits in the band above the owner.
    if (x && ownedBy(h) && (ownerTopmost || !(x->exStyle & WS_EX_TOPMOST))) lifted.push_back(h);
  }
  if (lifted.empty()) return;
  // The lifted windows keep their relative order and go back in just before the owner, which puts
  // them above it. Example: {A, O, B} with B owned by O becomes {A, B, O}. If the owner is not in
  // the list, std::find gives end and they go to the bottom.
  std::erase_if(list, [&](HWND h) { return std::find(lifted.begin(), lifted.end(), h) != lifted.end(); });
  list.insert(std::find(list.begin(), list.end(), owner.hwnd), lifted.begin(), lifted.end());
}

// Places `w` in its parent's z-order after `after` (HWND_TOP, HWND_BOTTOM, HWND_TOPMOST ...).
void PlaceInZOrder(Window& w, HWND after) {
  // With no parent found nothing is reordered, and the early return also leaves exStyle untouched,
  // even for HWND_TOPMOST.
  auto p = FindWindowObject(w.parent);
  if (!p) return;
  auto& list = p->children;
  // The window is taken out first so that each branch below inserts exactly one copy. It also
  // means `after` is looked up among the siblings without this window.
  std::erase(list, w.hwnd);
  // HWND_TOPMOST and HWND_NOTOPMOST only set or clear the flag. The window then goes to the top of
  // whichever band it now belongs to.
  if (after == HWND_TOPMOST) {
    w.exStyle |= WS_EX_TOPMOST;
    after = HWND_TOP;
  } else if (after == HWND_NOTOPMOST) {
    w.exStyle &= ~WS_EX_TOPMOST;
    after = HWND_TOP;
  }
  auto isTopmost = [](HWND h) {
    auto x = FindWindowObject(h);
    return x && (x->exStyle & WS_EX_TOPMOST);
  };
  // Only top-level windows have a topmost band. For a child the flag is ignored, and HWND_TOP puts
  // it first in the list.
  bool topmost = IsTopLevel(w) && (w.exStyle & WS_EX_TOPMOST);
  if (after == HWND_TOP) {
    // A normal window goes below every topmost one.
    auto it = list.begin();
    // Example: children {T1, T2, N1} where T1 and T2 are topmost. A normal top-level window placed
    // at HWND_TOP goes in just before N1, at index 2. A topmost one goes in at index 0.
    if (IsTopLevel(w) && !topmost)
      while (it != list.end() && isTopmost(*it)) ++it;
    list.insert(it, w.hwnd);
  } else if (after == HWND_BOTTOM) {
    // Sending a topmost window to the bottom drops it out of the topmost band, so the topmost
    // windows stay a prefix of the list.
    if (topmost) w.exStyle &= ~WS_EX_TOPMOST;
    list.push_back(w.hwnd);
  } else {
    // An `after` handle that is not among the siblings puts the window at the bottom.
    auto it = std::find(list.begin(), list.end(), after);
    list.insert(it == list.end() ? list.end() : it + 1, w.hwnd);
  }
  // Runs after every placement of a top-level window, so the windows it owns follow it wherever it
  // went.
  if (IsTopLevel(w)) KeepOwnedAbove(list, w);
}

RECT ComputeClient(HWND hwnd, const RECT& windowRect) {
  // The window answers WM_NCCALCSIZE with its client area in parent coordinates.
  NCCALCSIZE_PARAMS p{};
  // Only the first rectangle is used, and wParam is FALSE, so the handler sees a plain RECT
  // holding the proposed window rectangle. It writes the client rectangle back into that same
  // RECT.
  p.rgrc[0] = windowRect;
  SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
  RECT c = p.rgrc[0];
  // A handler that returns a negative width or height gets it clamped to zero. Example:
  // {10,10,5,40} becomes {10,10,10,40}.
  c.right = std::max(c.right, c.left);
  c.bottom = std::max(c.bottom, c.top);
  return c;
}

void SendSizeAndMove(HWND hwnd, const Window& w) {
  // Both messages are built from the stored client rectangle, which is in the parent's client
  // coordinates. So WM_MOVE reports the client origin relative to the parent, not the window's
  // corner. MAKELPARAM keeps only 16 bits of each value.
  LONG cw = w.client.right - w.client.left, ch = w.client.bottom - w.client.top;
  // When both bits are set, WS_MINIMIZE wins over WS_MAXIMIZE.
  WPARAM kind = (w.style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(cw, ch));
  SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(w.client.left, w.client.top));
}

void NotifyParent(const Window& w, UINT event) {
  // Only WS_CHILD windows notify their parent, and WS_EX_NOPARENTNOTIFY on the child silences
  // them. wParam carries the event in its low word and the child id, cut to 16 bits, in its high
  // word.
  if (!(w.style & WS_CHILD) || (w.exStyle & WS_EX_NOPARENTNOTIFY)) return;
  SendMessageA(w.parent, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<WORD>(w.id)), reinterpret_cast<LPARAM>(w.hwnd));
}

// Scans every window of the process, not only this thread's. Windows already being destroyed are
// left out, so nested DestroyWindow calls do not visit them again.
std::vector<HWND> OwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  for (auto& w : AllWindows())
    if (w->owner == owner && !w->destroying) owned.push_back(w->hwnd);
  return owned;
}

// WM_DESTROY goes top down, the parent before its children. The child list is copied before the
// walk, because a handler may create or destroy windows while it runs.
void SendDestroy(HWND hwnd) {
  auto w = FindWindowObject(hwnd);
  if (!w) return;
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  const std::vector<HWND> children = ChildrenNow(*w);
  for (HWND c : children) SendDestroy(c);
}

// WM_NCDESTROY goes bottom up. Each child's record is torn down and removed before its parent even
// gets its message, so the parent's handler runs with its children already gone.
void SendNcDestroy(HWND hwnd) {
  auto w = FindWindowObject(hwnd);
  if (!w) return;
  const std::vector<HWND> children = ChildrenNow(*w);
  for (HWND c : children) SendNcDestroy(c);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  // The window takes its menu bar and its copy of the system menu with it.
  {
    // A non-child keeps its menu bar in `id` (see CreateWindowExA), so that menu is destroyed with
    // the window. A child's `id` is a plain control id and is left alone.
    HMENU bar = (w->style & WS_CHILD) ? nullptr : reinterpret_cast<HMENU>(w->id);
    HMENU sys = w->sysMenu;
    if (bar) DestroyMenu(bar);
    if (sys) DestroyMenu(sys);
  }
  // Once the message has been sent, the window's timers, scroll bar state, paint state, saved bits
  // and focus state are dropped. Only then does the record leave the table.
  KillWindowTimers(hwnd);
  ForgetScrollBars(hwnd);
  ForgetPaint(hwnd);
  DropSavedBits(hwnd);
  ForgetWindowState(hwnd);
  {
    // The tree changes only under UserMutex. Clearing the list here drops handles of children that
    // the recursive walk above has already removed.
    std::lock_guard lock(UserMutex());
    Unlink(*w);
    w->children.clear();
  }
  // The record leaves the table last. Callers that still hold a shared_ptr, like `w` here, keep
  // the object alive until their copy goes out of scope.
  RemoveWindow(hwnd);
}

LONG_PTR ReadExtra(const Window& w, int index, size_t size) {
  // The read must lie wholly inside the window's extra bytes. Example with wndExtra 8: index 4
  // with size 4 passes (4 + 4 = 8), index 8 fails. A negative index also fails, setting
  // ERROR_INVALID_INDEX and returning 0.
  if (index < 0 || static_cast<size_t>(index) + size > w.extra.size()) {
    ::SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG_PTR v = 0;
  std::memcpy(&v, w.extra.data() + index, size);
  // A 4-byte read is sign-extended through LONG, so four 0xFF bytes come back as -1 rather than
  // 0xFFFFFFFF.
  if (size == sizeof(LONG)) v = static_cast<LONG>(v);
  return v;
}

}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  auto cls = FindClass(className, instance);
  if (!cls) {
    ::SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // A child needs a parent that this process knows. A null parent fails with
  // ERROR_INVALID_PARAMETER and an unknown handle with ERROR_INVALID_WINDOW_HANDLE. Foreign
  // windows fail too, since only FindWindowObject is asked.
  if ((style & WS_CHILD) && (!parent || !FindWindowObject(parent))) {
    ::SetLastError(parent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto w = std::make_shared<Window>();
  w->cls = cls;
  w->proc = cls->proc;
  w->style = style & ~WS_VISIBLE;  // shown at the end of creation
  w->exStyle = exStyle;
  w->instance = instance;
  w->threadId = CurrentQueue()->threadId;  // the thread's queue exists from its first window on
  w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
  // A name given as an integer resource (IS_INTRESOURCE) is not a string, so it yields empty text.
  w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
  if (style & WS_CHILD) {
    w->parent = parent;
    w->id = reinterpret_cast<LONG_PTR>(menu);
  } else {
    w->parent = DesktopHwnd();
    // For a window without WS_CHILD, the `parent` argument names its owner. GA_ROOT climbs to that
    // window's top-level window, so passing a control as parent makes its top-level window the
    // owner.
    w->owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    w->id = reinterpret_cast<LONG_PTR>(menu);
    if (!(style & WS_POPUP)) w->style |= WS_CLIPSIBLINGS;
    if ((style & (WS_POPUP | WS_CHILD)) == 0) w->style |= WS_CAPTION;  // overlapped windows always have one
  }
  // Default placement of overlapped windows.
  RECT screen = ScreenRect();
  // Example: screen 1024x768, both defaults → at (32,32), size 768x576. Defaulting x also
  // overrides y, and defaulting width also overrides height.
  if (!(style & (WS_CHILD | WS_POPUP))) {
    if (x == CW_USEDEFAULT) {
      x = 32;
      y = 32;
    }
    if (width == CW_USEDEFAULT) {
      width = screen.right * 3 / 4;
      height = screen.bottom * 3 / 4;
    }
  }
  // For children and popups, CW_USEDEFAULT means 0 for both position and size. A negative width or
  // height becomes 0 in the rectangle below.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = height = 0;
  w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  // The client rectangle equals the window rectangle until WM_NCCALCSIZE is answered after
  // WM_NCCREATE.
  w->client = w->rect;
  // Nothing else has changed yet when InsertWindow fails, so the function can simply report the
  // error and return.
  HWND hwnd = InsertWindow(w);
  if (!hwnd) {
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  {
    std::lock_guard lock(UserMutex());
    // Top-level windows go through PlaceInZOrder, so they land below the topmost band and their
    // owner rules are kept. Children are appended at the bottom.
    if (auto p = FindWindowObject(w->parent)) {
      if (IsTopLevel(*w))
        PlaceInZOrder(*w, HWND_TOP);
      else
        p->children.push_back(hwnd);  // below its older siblings: the first child stays on top, so tab order is creation order
    }
  }
  // CREATESTRUCTA carries the caller's own style, including WS_VISIBLE if it was given. It also
  // carries the `parent` argument as passed, not the owner computed above.
  CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName, className, exStyle};
  // A creation hook sees the window before its first message (frameworks attach their
  // objects here) and may refuse it.
  if (HasHooks(WH_CBT)) {
    CBT_CREATEWNDA cbt{&cs, HWND_TOP};
    // A nonzero hook answer refuses the window. SendNcDestroy then sends WM_NCDESTROY and removes
    // the record, although WM_NCCREATE was never sent.
    if (RunHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt))) {
      SendNcDestroy(hwnd);
      ::SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  // Only windows without WS_CHILD whose requested style has a sizing frame or a caption are asked
  // for WM_GETMINMAXINFO.
  if (!(style & WS_CHILD) && (style & (WS_THICKFRAME | WS_CAPTION))) {
    MINMAXINFO mmi{};
    mmi.ptMaxSize = POINT{screen.right, screen.bottom};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // Only the maximum track size is applied, clamping each dimension to [0, max] and keeping the
    // left and top edges. Example: a width of 3000 with ptMaxTrackSize.x 2000 becomes 2000. The
    // minimum track size is not applied here.
    w->rect.right = w->rect.left + std::clamp<LONG>(w->rect.right - w->rect.left, 0, mmi.ptMaxTrackSize.x);
    w->rect.bottom = w->rect.top + std::clamp<LONG>(w->rect.bottom - w->rect.top, 0, mmi.ptMaxTrackSize.y);
  }
  // A zero answer to WM_NCCREATE only tears the record down through SendNcDestroy. A -1 answer to
  // WM_CREATE below goes through DestroyWindow instead, which also hides the window and sends
  // WM_DESTROY.
  if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    SendNcDestroy(hwnd);
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The flag is set before WM_NCCALCSIZE is sent, so that message and everything after it see a
  // window whose WM_NCCREATE has been answered.
  w->created = true;
  w->client = ComputeClient(hwnd, w->rect);
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A handler may destroy the window during its creation messages, so each batch of messages is
  // followed by an IsWindow check. If the window is gone, the function returns null without
  // setting an error.
  if (!IsWindow(hwnd)) return nullptr;
  SendSizeAndMove(hwnd, *w);
  NotifyParent(*w, WM_CREATE);
  if (!IsWindow(hwnd)) return nullptr;
  // Children are shown with SW_SHOW. Other windows get SW_SHOWNORMAL, which in ShowWindow
  // activates them and raises them in the z-order.
  if (style & WS_VISIBLE) ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOW : SW_SHOWNORMAL);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  auto w = Get(hwnd);
  // The desktop can never be destroyed, and only the thread that created a window may destroy it.
  if (!w || hwnd == DesktopHwnd()) return FALSE;
  if (w->threadId != CurrentThreadId()) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A second call made while destruction is under way returns TRUE and does nothing more. The flag
  // is set before the owned windows are destroyed, so each of them is left out of the next
  // OwnedWindows scan.
  if (w->destroying) return TRUE;
  w->destroying = true;
  for (HWND owned : OwnedWindows(hwnd)) DestroyWindow(owned);
  // The window is hidden first, so the saved-bits, repaint and WindowHidden steps of SetWindowPos
  // run while the window still exists. WM_PARENTNOTIFY then reaches the parent before WM_DESTROY
  // reaches the window.
  if (w->style & WS_VISIBLE)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  LeaveWindowState(hwnd);
  NotifyParent(*w, WM_DESTROY);
  SendDestroy(hwnd);
  SendNcDestroy(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindowObject(hwnd) != nullptr || IsForeignWindow(hwnd); }

HWND GetDesktopWindow() { return DesktopHwnd(); }

HWND GetParent(HWND hwnd) {
  auto w = Get(hwnd);
  if (!w) return nullptr;
  // A child gets its parent and a popup gets its owner. An overlapped window gets null even when
  // it has an owner.
  if (w->style & WS_CHILD) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  // Climbs only through WS_CHILD windows, so a popup between the two ends the search with FALSE.
  // The window itself (hwnd == parent) is not its own child.
  for (auto w = FindWindowObject(hwnd); w && (w->style & WS_CHILD); w = FindWindowObject(w->parent))
    if (w->parent == parent) return TRUE;
  return FALSE;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  auto w = Get(hwnd);
  if (!w || hwnd == DesktopHwnd()) return nullptr;
  // GA_PARENT gives the stored parent, which is the desktop for a top-level window. Any other flag
  // climbs to the top-level window, and GA_ROOTOWNER then follows owners as far as they are found.
  if (flags == GA_PARENT) return w->parent;
  while ((w->style & WS_CHILD) && w->parent != DesktopHwnd()) {
    auto p = FindWindowObject(w->parent);
    if (!p) break;
    w = p;
  }
  if (flags == GA_ROOTOWNER)
    while (w->owner) {
      auto o = FindWindowObject(w->owner);
      if (!o) break;
      w = o;
    }
  return w->hwnd;
}

HWND SetParent(HWND child, HWND newParent) {
  auto w = Get(child);
  if (!w) return nullptr;
  // A null new parent means the desktop. The window's style is not changed, so a WS_CHILD window
  // moved to the desktop keeps WS_CHILD.
  if (!newParent) newParent = DesktopHwnd();
  auto np = Get(newParent);
  if (!np) return nullptr;
  HWND old;
  {
    std::lock_guard lock(UserMutex());
    old = w->parent;
    // Keep the window where it is on the screen relative to the new parent's client area.
    Unlink(*w);
    w->parent = newParent;
    // The window goes to the top of its new siblings. w->rect is left unchanged, so the same
    // numbers are now read against the new parent's client area.
    np->children.insert(np->children.begin(), child);
  }
  // What it covered in the old parent shows again; in the new one it is drawn on top.
  if ((w->style & WS_VISIBLE) && old != newParent) {
    // The old parent is invalidated over w->rect, which is still in the old parent's client
    // coordinates because the rectangle has not been changed.
    if (FindWindowObject(old)) Redraw(old, &w->rect, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    Redraw(child, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  }
  return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  // The desktop's children go on past this process's windows to other processes' ones.
  if (IsForeignWindow(hwnd)) return cmd == GW_HWNDNEXT ? NextForeignWindow(hwnd) : nullptr;
  auto w = Get(hwnd);
  if (!w) return nullptr;
  std::unique_lock lock(UserMutex());
  // On the desktop, GW_CHILD with no windows of this process goes on to the first foreign window.
  // The lock is released before calling into the foreign-window code.
  if (cmd == GW_CHILD) {
    if (!w->children.empty()) return w->children.front();
    lock.unlock();
    return hwnd == DesktopHwnd() ? FirstForeignWindow() : nullptr;
  }
  if (cmd == GW_OWNER) return w->owner;
  if (cmd == GW_ENABLEDPOPUP) {
    // Returns the first owned window, in AllWindows order, that is both visible and enabled.
    for (HWND h : OwnedWindows(hwnd)) {
      auto o = FindWindowObject(h);
      if (o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return h;
    }
    return nullptr;
  }
  auto p = FindWindowObject(w->parent);
  if (!p) return nullptr;
  auto& list = p->children;
  auto it = std::find(list.begin(), list.end(), hwnd);
  switch (cmd) {
    case GW_HWNDFIRST: return list.empty() ? nullptr : list.front();
    case GW_HWNDLAST: return list.empty() ? nullptr : list.back();
    case GW_HWNDNEXT:
      // Only the desktop's last child continues into foreign windows. GW_HWNDPREV and GW_HWNDLAST
      // stay within this process's windows.
      if (it != list.end() && it + 1 == list.end() && w->parent == DesktopHwnd()) {
        lock.unlock();
        return FirstForeignWindow();
      }
      return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list.end() || it == list.begin()) ? nullptr : *(it - 1);
    default: ::SetLastError(ERROR_INVALID_GW_COMMAND); return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : DesktopHwnd(), GW_CHILD); }
HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!parent) parent = DesktopHwnd();
  auto w = Get(parent);
  if (!w || !proc) return FALSE;
  // A snapshot is taken because the callback may change the tree. Windows destroyed in the
  // meantime are skipped. A callback that stops the walk makes the result FALSE, the same value as
  // for a bad parent or a null callback.
  const std::vector<HWND> children = ChildrenNow(*w);
  // Every descendant, depth first, each before its own children.
  for (HWND c : children) {
    if (!IsWindow(c)) continue;
    if (!proc(c, lParam)) return FALSE;
    if (!EnumChildWindows(c, proc, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  // Walks a copy of the desktop's own child list in z-order, so the callback may create or destroy
  // windows while it runs.
  for (HWND h : TopLevelWindows())
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
  for (HWND h : TopLevelWindows()) {
    // Windows no longer found are skipped, as are those of other threads. Only top-level windows
    // are visited, not their children.
    auto w = FindWindowObject(h);
    if (w && w->threadId == threadId && !proc(h, lParam)) return FALSE;
  }
  return TRUE;
}

HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  auto p = Get(parent ? parent : DesktopHwnd());
  if (!p) return nullptr;
  std::vector<HWND> children;
  {
    std::lock_guard lock(UserMutex());
    children = p->children;
  }
  // Only direct children are searched. If childAfter is not among them, the search starts at the
  // end and finds nothing.
  auto it = children.begin();
  if (childAfter) {
    it = std::find(children.begin(), children.end(), childAfter);
    if (it != children.end()) ++it;
  }
  for (; it != children.end(); ++it) {
    auto w = FindWindowObject(*it);
    if (!w) continue;
    if (className) {
      // An atom-valued class name is compared with the class atom; a string is compared with the
      // registered name, ignoring case. The window name is compared exactly, case included, with
      // the stored text, without sending WM_GETTEXT.
      if (IS_INTRESOURCE(className) ? (w->cls->atom != static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className)))
                                    : strcasecmp(w->cls->name.c_str(), className) != 0)
        continue;
    }
    if (windowName && w->text != windowName) continue;
    return *it;
  }
  return nullptr;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  return FindWindowExA(nullptr, nullptr, className, windowName);
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  auto w = Get(hwnd);
  if (!w) return 0;
  // Every window reports the host process id from getpid.
  if (processId) *processId = static_cast<DWORD>(::getpid());
  return w->threadId;
}

BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
  auto w = Get(hwnd);
  if (!w || !name) return FALSE;
  // Atom names become "#<number>" keys, so atom 42 is stored as "#42". Because keys are compared
  // ignoring case, the string "#42" finds the same entry. Setting an existing name replaces its
  // value in place.
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
  std::lock_guard lock(UserMutex());
  for (auto& [k, v] : w->props)
    if (strcasecmp(k.c_str(), key.c_str()) == 0) {
      v = data;
      return TRUE;
    }
  w->props.emplace_back(key, data);
  return TRUE;
}

HANDLE GetPropA(HWND hwnd, LPCSTR name) {
  auto w = FindWindowObject(hwnd);
  // A handle that this process does not know is passed on to ForeignProp, without setting any last
  // error.
  if (!w) return ForeignProp(hwnd, name);
  if (!name) return nullptr;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
  std::lock_guard lock(UserMutex());
  for (auto& [k, v] : w->props)
    if (strcasecmp(k.c_str(), key.c_str()) == 0) return v;
  return nullptr;
}

BOOL SetWindowContextHelpId(HWND hwnd, DWORD helpId) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  std::lock_guard lock(UserMutex());
  w->contextHelpId = helpId;
  return TRUE;
}

DWORD GetWindowContextHelpId(HWND hwnd) {
  auto w = Get(hwnd);
  if (!w) return 0;
  std::lock_guard lock(UserMutex());
  return w->contextHelpId;
}

HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
  auto w = FindWindowObject(hwnd);
  if (!w || !name) return nullptr;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
  std::lock_guard lock(UserMutex());
  // Removes the first entry that matches ignoring case and returns its value. Null means no such
  // entry, but it is also what a stored null value gives back.
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (strcasecmp(it->first.c_str(), key.c_str()) == 0) {
      HANDLE v = it->second;
      w->props.erase(it);
      return v;
    }
  return nullptr;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  auto w = Get(hwnd);
  if (!w) return 0;
  std::lock_guard lock(UserMutex());
  switch (index) {
    // Styles pass through LONG, so a style with the top bit set, such as WS_POPUP (0x80000000),
    // comes back negative on a 64-bit host.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    // Children report their parent, and every other window reports its owner.
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    case GWL_USERDATA: return w->userData;
    case GWL_ID: return w->id;
    // Any other index reads pointer-sized extra bytes. Unknown negative indexes fail through
    // ReadExtra's bounds check with ERROR_INVALID_INDEX.
    default: return ReadExtra(*w, index, sizeof(LONG_PTR));
  }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  auto w = Get(hwnd);
  if (!w) return 0;
  // The old value is read through the getter first, so a bad extra-bytes index has already set
  // ERROR_INVALID_INDEX before the bounds check below returns 0.
  LONG_PTR old = GetWindowLongPtrA(hwnd, index);
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    STYLESTRUCT ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
    // The window may rewrite ss.styleNew while handling WM_STYLECHANGING, and the value stored is
    // whatever it leaves there. Nothing here recomputes the client area or redraws.
    SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    {
      std::lock_guard lock(UserMutex());
      (index == GWL_STYLE ? w->style : w->exStyle) = ss.styleNew;
    }
    SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    return old;
  }
  std::lock_guard lock(UserMutex());
  switch (index) {
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWL_HWNDPARENT: w->owner = reinterpret_cast<HWND>(value); break;
    case GWL_USERDATA: w->userData = value; break;
    case GWL_ID: w->id = value; break;
    default:
      // Uses the same bounds rule as ReadExtra: the whole pointer-sized value must fit inside the
      // extra bytes.
      if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
        ::SetLastError(ERROR_INVALID_INDEX);
        return 0;
      }
      std::memcpy(w->extra.data() + index, &value, sizeof value);
  }
  return old;
}

LONG GetWindowLongA(HWND hwnd, int index) {
  // Pointers do not fit a LONG: those indexes are read with GetWindowLongPtrA.
  if (index == GWL_WNDPROC || index == GWL_HINSTANCE || index == GWL_HWNDPARENT) {
    auto v = GetWindowLongPtrA(hwnd, index);
    if (v != static_cast<LONG>(v)) {
      ::SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    return static_cast<LONG>(v);
  }
  auto w = FindWindowObject(hwnd);
  // A non-negative index reads just 4 extra bytes, sign-extended. Negative indexes such as
  // GWL_STYLE fall through to the pointer getter and are truncated to LONG.
  if (w && index >= 0) {
    std::lock_guard lock(UserMutex());
    return static_cast<LONG>(ReadExtra(*w, index, sizeof(LONG)));
  }
  return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  auto w = FindWindowObject(hwnd);
  // A non-negative index writes 4 bytes and returns the previous 4. A negative index goes through
  // SetWindowLongPtrA with the value sign-extended, so style changes still send WM_STYLECHANGING
  // and WM_STYLECHANGED.
  if (w && index >= 0) {
    std::lock_guard lock(UserMutex());
    if (static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) {
      ::SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    LONG old;
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

// Returns the low 16 bits of the LONG that GetWindowLongA reads at that index.
WORD GetWindowWord(HWND hwnd, int index) { return static_cast<WORD>(GetWindowLongA(hwnd, index)); }

int GetDlgCtrlID(HWND hwnd) {
  auto w = Get(hwnd);
  // Only a child has a control id. For any other window, `id` holds its menu, so the result is 0.
  return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  auto w = Get(dialog);
  if (!w) return nullptr;
  std::lock_guard lock(UserMutex());
  // Only direct children are checked, in z-order, and the first child whose id, truncated to int,
  // matches is returned.
  for (HWND c : w->children) {
    auto cw = FindWindowObject(c);
    if (cw && static_cast<int>(cw->id) == id) return c;
  }
  ::SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!Get(hwnd)) return FALSE;
  // Null text is sent as an empty string. The result is whatever the window's WM_SETTEXT handler
  // returns.
  return static_cast<int>(SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowTextA(HWND hwnd, LPSTR text, int max) {
  if (!text || max <= 0) return 0;
  // The buffer is emptied first, so an unknown window, or a handler that writes nothing, leaves an
  // empty string.
  text[0] = '\0';
  if (!Get(hwnd)) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthA(HWND hwnd) {
  if (!Get(hwnd)) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  auto w = Get(hwnd);
  // The desktop cannot be moved. A window that is gone fails with the error set by Get.
  if (!w || hwnd == DesktopHwnd()) return FALSE;
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  {
    std::lock_guard lock(UserMutex());
    // SWP_NOMOVE and SWP_NOSIZE are filled in from the current rectangle, so WM_WINDOWPOSCHANGING
    // and everything after it see a complete position.
    if (flags & SWP_NOMOVE) {
      pos.x = w->rect.left;
      pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
      pos.cx = w->rect.right - w->rect.left;
      pos.cy = w->rect.bottom - w->rect.top;
    }
  }
  // A show or hide request for a window already in that state is dropped, so it causes no repaint,
  // saved bits or activation.
  if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE)) pos.flags &= ~SWP_SHOWWINDOW;
  if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE)) pos.flags &= ~SWP_HIDEWINDOW;
  // The handler may edit `pos` or destroy the window; a destroyed window makes the call return
  // FALSE. Negative sizes it leaves are clamped to zero just below.
  if (!(flags & SWP_NOSENDCHANGING)) SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if (!IsWindow(hwnd)) return FALSE;
  pos.cx = std::max(pos.cx, 0);
  pos.cy = std::max(pos.cy, 0);
  // A top-level window of a class that saves bits keeps what it covers while it shows.
  const bool savesBits = IsTopLevel(*w) && w->cls && (w->cls->style & CS_SAVEBITS) && ScreenWasUsed();
  const RECT placed{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  plat::gdi::Region shownBefore;
  // The visible region is captured while the window still shows. RestoreSavedBits uses it later to
  // put the saved pixels back.
  if (savesBits && (pos.flags & SWP_HIDEWINDOW)) shownBefore = VisibleRegion(hwnd, DCX_WINDOW);
  if (savesBits && (pos.flags & SWP_SHOWWINDOW)) SaveBitsUnder(hwnd, placed);
  // A window that keeps the bits under it and moves or changes size while it shows takes
  // them along before it draws at its new place, so that it leaves no hole where it was,
  // now or when it goes.
  bool showing;
  RECT was;
  {
    std::lock_guard lock(UserMutex());
    showing = (w->style & WS_VISIBLE) != 0;
    was = w->rect;
  }
  // Runs only when the window keeps showing and neither the show nor the hide flag is set. With
  // SWP_NOREDRAW the saved bits are dropped instead of being moved.
  if (savesBits && showing && !(pos.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) && !EqualRect(&placed, &was)) {
    if (pos.flags & SWP_NOREDRAW)
      DropSavedBits(hwnd);
    else
      MoveSavedBits(hwnd, placed, VisibleRegion(hwnd, DCX_WINDOW));
  }
  RECT oldRect, oldClient;
  bool sized, moved, restacked = false, lowered = false, wasVisible;
  {
    std::lock_guard lock(UserMutex());
    oldRect = w->rect;
    wasVisible = (w->style & WS_VISIBLE) != 0;
    oldClient = w->client;
    RECT nr{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    // Example: old {0,0,100,50}, new position (10,0) with size 100x50. The result is moved true
    // and sized false, so only the position changes.
    sized = (nr.right - nr.left) != (oldRect.right - oldRect.left) || (nr.bottom - nr.top) != (oldRect.bottom - oldRect.top);
    moved = nr.left != oldRect.left || nr.top != oldRect.top;
    w->rect = nr;
    if (!(pos.flags & SWP_NOZORDER)) {
      auto p = FindWindowObject(w->parent);
      // Only the order among the windows that show is seen: one raised past hidden
      // windows alone (a box or menu that has just gone) covers nothing new.
      auto shown = [&](const std::vector<HWND>& list) {
        std::vector<HWND> out;
        for (HWND h : list)
          if (auto x = FindWindowObject(h); h == hwnd || (x && (x->style & WS_VISIBLE))) out.push_back(h);
        return out;
      };
      std::vector<HWND> before = p ? shown(p->children) : std::vector<HWND>{};
      PlaceInZOrder(*w, pos.hwndInsertAfter);
      const std::vector<HWND> after = p ? shown(p->children) : std::vector<HWND>{};
      // Example: shown siblings before {A, W, B}, after {A, B, W}. The lists differ, so restacked
      // is true, and W's index grows from 1 to 2, so lowered is true.
      restacked = p && after != before;
      if (restacked) {
        auto at = [&](const std::vector<HWND>& list) { return std::find(list.begin(), list.end(), hwnd) - list.begin(); };
        lowered = at(after) > at(before);
      }
    }
    // The visibility flag changes under the same lock as the rectangle and the z-order, so readers
    // see all three change together.
    if (pos.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  }
  // The client rectangle is recomputed outside the lock, because ComputeClient sends a message.
  // SWP_FRAMECHANGED forces the recomputation even when nothing moved.
  if (sized || moved || (pos.flags & SWP_FRAMECHANGED)) {
    RECT client = ComputeClient(hwnd, w->rect);
    std::lock_guard lock(UserMutex());
    w->client = client;
  }
  // WM_WINDOWPOSCHANGED reports SWP_NOSIZE and SWP_NOMOVE whenever size or position stayed the
  // same, whatever the caller asked for.
  if (!sized) pos.flags |= SWP_NOSIZE;
  if (!moved) pos.flags |= SWP_NOMOVE;
  SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  // If the handler destroyed the window, the call still reports success but skips the repaint and
  // activation steps.
  if (!IsWindow(hwnd)) return TRUE;
  // What it kept goes back at once as it goes. The windows below still paint there at their
  // next WM_PAINT, in case they changed meanwhile.
  if (savesBits && (pos.flags & SWP_HIDEWINDOW)) {
    if (pos.flags & SWP_NOREDRAW)
      DropSavedBits(hwnd);
    else
      RestoreSavedBits(hwnd, shownBefore);
  }
  // What was uncovered in the parent and what the window shows now need painting.
  if (!(pos.flags & SWP_NOREDRAW)) {
    // A window sent down the z-order uncovers the siblings that now lie above it. A hidden
    // window covered nothing.
    const bool uncovers = wasVisible && ((pos.flags & SWP_HIDEWINDOW) || sized || moved || lowered);
    // The rectangle is in the parent's client coordinates already, as Redraw takes it.
    if (uncovers && FindWindowObject(w->parent))
      Redraw(w->parent, &oldRect, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // A window raised above others shows parts that were covered: it paints them again.
    const bool shows = (pos.flags & SWP_SHOWWINDOW) || sized || moved || restacked || (pos.flags & SWP_FRAMECHANGED);
    // The window itself is invalidated, frame included, when it is shown, moved, sized, restacked
    // or has its frame changed.
    if (shows) Redraw(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    // A window of this thread that comes to show has its frame, caption and face drawn at
    // once, its client area at its WM_PAINT, as the system does: one shown by a handler that
    // works on without returning to its loop shows at once. A window that showed already
    // (moved, sized, raised, or uncovered by another) keeps its pixels until its WM_PAINT
    // erases and paints it in one go: erased at once, it would show as a flat face for as
    // long as the handler works, where the old picture stood.
    if ((pos.flags & SWP_SHOWWINDOW) && IsWindow(hwnd)) EraseNow(hwnd, true);
  }
  // WindowHidden runs only after the repaint requests have been made.
  if (pos.flags & SWP_HIDEWINDOW) WindowHidden(hwnd);
  // Activation happens only for windows without WS_CHILD that are being shown without
  // SWP_NOACTIVATE. A plain move or raise never activates.
  if ((pos.flags & SWP_SHOWWINDOW) && !(pos.flags & SWP_NOACTIVATE) && IsTopLevel(*w) && !(w->style & WS_CHILD))
    SetActiveWindow(hwnd);
  (void)oldClient;
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // A repaint of FALSE becomes SWP_NOREDRAW. The z-order and activation are never changed here.
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {
struct DeferBatch {
  // Holds one WINDOWPOS per window, in the order each window was first deferred.
  std::vector<WINDOWPOS> positions;
};
plat::HandleTable<DeferBatch>& DeferTable() {
  static plat::HandleTable<DeferBatch> table(plat::HandleKind::DeferPos);
  return table;
}
}  // namespace

HDWP BeginDeferWindowPos(int count) {
  // A negative count fails. Otherwise the count only reserves room, and the batch may grow past
  // it.
  if (count < 0) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto batch = std::make_shared<DeferBatch>();
  batch->positions.reserve(static_cast<size_t>(count));
  return plat::ToHandle<HDWP>(DeferTable().Insert(batch));
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  auto batch = DeferTable().Find(plat::HandleId(info));
  // A bad handle or window removes the batch. Afterwards EndDeferWindowPos on that handle fails
  // with ERROR_INVALID_HANDLE.
  if (!batch || !IsWindow(hwnd)) {
    // A failed step ends the batch, as Windows does.
    DeferTable().Remove(plat::HandleId(info));
    ::SetLastError(batch ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // A second call for the same window replaces its entry but keeps the place of the first call.
  for (auto& p : batch->positions)
    if (p.hwnd == hwnd) {
      p = WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags};
      return info;
    }
  batch->positions.push_back(WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags});
  return info;
}

BOOL EndDeferWindowPos(HDWP info) {
  auto batch = DeferTable().Remove(plat::HandleId(info));
  if (!batch) {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The positions are applied one after another, not at once, and each SetWindowPos result is
  // ignored, so a batch that is found returns TRUE.
  for (auto& p : batch->positions) SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags);
  return TRUE;
}

// No show flag is passed, so SetWindowPos only raises the window and never activates it.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

namespace {
// A minimised child lies at the bottom left of its parent's client area, after the
// siblings minimised before it.
RECT MinimizedChildRect(const Window& w) {
  RECT area{};
  GetClientRect(w.parent, &area);
  // Example: client area 500 wide with minimised width 160 gives perRow 3. A fifth icon (n = 4)
  // goes to x = 160, y = bottom - 2 * cy.
  const int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  int n = 0;
  for (HWND h = GetWindow(w.parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (h != w.hwnd && IsIconic(h) && IsWindowVisible(h)) ++n;
  const int perRow = std::max(1, static_cast<int>(area.right) / cx);
  const int x = (n % perRow) * cx, y = static_cast<int>(area.bottom) - (n / perRow + 1) * cy;
  return RECT{x, y, x + cx, y + cy};
}
}  // namespace

BOOL ShowWindow(HWND hwnd, int cmd) {
  auto w = Get(hwnd);
  // Handles that this process does not know are passed on to the foreign-window code.
  if (!w) return ForeignShowWindow(hwnd, cmd);
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  bool child = (w->style & WS_CHILD) != 0;
  UINT flags = SWP_NOMOVE | SWP_NOSIZE;
  switch (cmd) {
    case SW_HIDE:
      // Hiding an already hidden window returns FALSE and sends no message. Every branch returns
      // whether the window was visible before the call.
      if (!wasVisible) return FALSE;
      SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
      return TRUE;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
      if (!(w->style & WS_MINIMIZE)) {
        RECT r;
        {
          std::lock_guard lock(UserMutex());
          // The restore rectangle is saved only from the normal state, so a maximised window that
          // is then minimised still restores to its size from before maximising.
          if (!(w->style & WS_MAXIMIZE)) w->restore = w->rect;
          w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
          RECT screen = ScreenRect();
          // A top-level window is placed as an icon at the bottom left of the screen. A child's
          // place is computed after the lock is released, because MinimizedChildRect calls
          // GetClientRect and GetWindow.
          r = RECT{0, screen.bottom - GetSystemMetrics(SM_CYMINIMIZED), GetSystemMetrics(SM_CXMINIMIZED), screen.bottom};
        }
        if (child) r = MinimizedChildRect(*w);
        if (!wasVisible) SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        // A minimised window that was active gives up activation.
        if (GetActiveWindow() == hwnd) SetActiveWindow(nullptr);
      }
      return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      // For a window already in the normal state, these commands fall through to the plain show at
      // the end.
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        RECT r;
        {
          std::lock_guard lock(UserMutex());
          w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
          r = w->restore;
        }
        if (!wasVisible) SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED | (child ? SWP_NOACTIVATE | SWP_NOZORDER : 0));
        return wasVisible;
      }
      break;
    case SW_SHOWMAXIMIZED: {
      RECT screen = ScreenRect();
      {
        std::lock_guard lock(UserMutex());
        // The restore rectangle is saved only from the normal state, as in the minimise branch.
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->restore = w->rect;
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
      }
      if (!wasVisible) SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
      int f = GetSystemMetrics(SM_CXFRAME);
      if (child) {
        // A child fills its parent's client area, its frame just outside; the window
        // may ask for more (an MDI child hides its caption too).
        RECT area{};
        GetClientRect(w->parent, &area);
        RECT in = FrameInsets(w->style & ~WS_CAPTION, w->exStyle, false);
        MINMAXINFO mmi{};
        // The child's position is moved back by the frame insets, which are computed without the
        // caption, so its frame lies just outside the parent's client area. The window may then
        // change position and size in WM_GETMINMAXINFO.
        mmi.ptMaxPosition = POINT{-in.left, -in.top};
        mmi.ptMaxSize = POINT{area.right + in.left + in.right, area.bottom + in.top + in.bottom};
        SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        SetWindowPos(hwnd, nullptr, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE);
        return wasVisible;
      }
      // Example: a 1024x768 screen with f = 4 places the window at (-4,-4) with size 1032x776, so
      // its sizing frame lies just off screen.
      SetWindowPos(hwnd, nullptr, -f, -f, screen.right + 2 * f, screen.bottom + 2 * f, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
      return wasVisible;
    }
    default:
      break;
  }
  // Children, SW_SHOWNA and SW_SHOWNOACTIVATE neither activate nor restack. Any other command
  // activates the window and raises it with the null insertAfter.
  bool activate = !child && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE;
  if (!wasVisible) SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               flags | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE) | (child || !activate ? SWP_NOZORDER : 0));
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  if (IsForeignWindow(hwnd)) return ForeignVisible(hwnd);
  // Visible only when the window and each parent up to the first window without WS_CHILD carry
  // WS_VISIBLE. Example: a visible button inside a hidden dialog gives FALSE.
  for (auto w = FindWindowObject(hwnd); w; w = FindWindowObject(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!(w->style & WS_CHILD)) return TRUE;
  }
  return FALSE;
}

BOOL IsIconic(HWND hwnd) {
  auto w = FindWindowObject(hwnd);
  if (!w) return ForeignIconic(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  auto w = FindWindowObject(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

// Always returns TRUE, whatever ShowWindow returned.
BOOL OpenIcon(HWND hwnd) { return ShowWindow(hwnd, SW_RESTORE), TRUE; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (!enable && !wasDisabled) {
    // WM_CANCELMODE is sent while the window is still enabled. The style then changes,
    // WindowDisabled runs, and WM_ENABLE comes last. The result is the earlier disabled state.
    SendMessageA(hwnd, WM_CANCELMODE, 0, 0);
    {
      std::lock_guard lock(UserMutex());
      w->style |= WS_DISABLED;
    }
    WindowDisabled(hwnd);
    SendMessageA(hwnd, WM_ENABLE, FALSE, 0);
  } else if (enable && wasDisabled) {
    {
      std::lock_guard lock(UserMutex());
      w->style &= ~WS_DISABLED;
    }
    SendMessageA(hwnd, WM_ENABLE, TRUE, 0);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  auto w = FindWindowObject(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  auto w = Get(hwnd);
  if (!w || !rect) return FALSE;
  std::lock_guard lock(UserMutex());
  *rect = ScreenWindowRect(*w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  auto w = Get(hwnd);
  if (!w || !rect) return FALSE;
  std::lock_guard lock(UserMutex());
  *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  auto w = Get(hwnd);
  if (!w || !point) return FALSE;
  std::lock_guard lock(UserMutex());
  POINT o = ClientOrigin(*w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  auto w = Get(hwnd);
  if (!w || !point) return FALSE;
  std::lock_guard lock(UserMutex());
  POINT o = ClientOrigin(*w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  // A null handle or the desktop stands for screen coordinates, with origin (0,0).
  if (from && from != DesktopHwnd()) {
    auto w = Get(from);
    if (!w) return 0;
    std::lock_guard lock(UserMutex());
    a = ClientOrigin(*w);
  }
  if (to && to != DesktopHwnd()) {
    auto w = Get(to);
    if (!w) return 0;
    std::lock_guard lock(UserMutex());
    b = ClientOrigin(*w);
  }
  LONG dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // dx goes in the low word and dy in the high word, each cut to 16 bits. Example: from a client
  // origin at (100,50) to one at (40,20), dx is 60 and dy is 30, giving 0x001E003C.
  return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

namespace {
// The rectangle is half-open, so the right and bottom edges are outside. Example: RECT{0,0,10,10}
// contains (9,9) but not (10,0).
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// What the hit test reads of one window, under the lock.
struct HitEntry {
  bool under = false;       // visible and the point lies in its window rectangle
  // True when the window is neither minimised nor disabled and the point lies in its client area.
  // Only then are its children searched.
  bool intoChildren = false;
  bool ownThread = false;
  bool disabledChild = false;  // the mouse over it reaches its parent
  std::vector<HWND> children;
};

HitEntry ReadHitEntry(HWND hwnd, POINT screen) {
  HitEntry e;
  std::lock_guard lock(UserMutex());
  auto w = FindWindowObject(hwnd);
  // Leaves `under` false for a window that is gone, hidden or not under the point.
  if (!w || !(w->style & WS_VISIBLE) || !Contains(ScreenWindowRect(*w), screen)) return e;
  e.under = true;
  e.ownThread = w->threadId == CurrentThreadId();
  e.disabledChild = (w->style & (WS_CHILD | WS_DISABLED)) == (WS_CHILD | WS_DISABLED);
  // A minimised or disabled window is still hit, but its children are not searched.
  if (w->style & (WS_MINIMIZE | WS_DISABLED)) return e;
  POINT o = ClientOrigin(*w);
  RECT sc{o.x, o.y, o.x + w->client.right - w->client.left, o.y + w->client.bottom - w->client.top};
  e.intoChildren = Contains(sc, screen);
  if (e.intoChildren) e.children = w->children;
  return e;
}
}  // namespace

namespace plat::user {
// Children are tried before their parent and before the siblings below them. A window of
// this thread that answers HTTRANSPARENT (a group box over its radios, a tab control's
// body under its pages) lets the point through to what lies below it; windows of other
// threads are not asked, as the system asks only its caller's.
HWND HitTestPoint(HWND parent, POINT screen, int* hit) {
  std::vector<HWND> children;
  {
    std::lock_guard lock(UserMutex());
    auto p = FindWindowObject(parent);
    if (!p) return nullptr;
    // The list is copied because WM_NCHITTEST is sent below, and the lock must not be held during
    // that.
    children = p->children;
  }
  for (HWND c : children) {
    HitEntry e = ReadHitEntry(c, screen);
    if (!e.under) continue;
    // A disabled control takes no mouse input: its parent gets it (and can show its tip).
    if (e.disabledChild) return nullptr;
    if (e.intoChildren)
      if (HWND d = HitTestPoint(c, screen, hit)) return d;
    int code = kHitNotAsked;
    if (e.ownThread) code = static_cast<int>(SendMessageA(c, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
    // A transparent answer skips to the next sibling below. `hit` is written only for the window
    // that is returned.
    if (code == HTTRANSPARENT) continue;
    if (hit) *hit = code;
    return c;
  }
  return nullptr;
}

}  // namespace plat::user

// Starts at the desktop and does not ask for the hit code.
HWND WindowFromPoint(POINT point) { return HitTestPoint(DesktopHwnd(), point, nullptr); }

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  auto p = Get(parent);
  if (!p) return nullptr;
  std::lock_guard lock(UserMutex());
  RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  // The point is in the parent's client coordinates. A point outside the client area gives null. A
  // point inside that misses every child gives the parent itself.
  if (!Contains(client, point)) return nullptr;
  POINT o = ClientOrigin(*p);
  POINT screen{point.x + o.x, point.y + o.y};
  // Only direct children are tried, in z-order, against their window rectangles. No message is
  // sent, and the lock is held throughout.
  for (HWND c : p->children) {
    auto w = FindWindowObject(c);
    if (!w) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(w->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (w->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (w->exStyle & WS_EX_TRANSPARENT)) continue;
    if (Contains(ScreenWindowRect(*w), screen)) return c;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  // Grows the rectangle by the frame insets. Example: client {0,0,200,100} with insets {4,24,4,4}
  // becomes {-4,-24,204,104}.
  RECT in = FrameInsets(style, exStyle, menu != FALSE);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

namespace plat::user {
std::vector<HWND> TopLevelWindows() {
  // Returns a copy taken under the lock, so callers may call window procedures while walking it.
  // If the desktop is not found, the list is empty.
  auto d = FindWindowObject(DesktopHwnd());
  std::lock_guard lock(UserMutex());
  return d ? d->children : std::vector<HWND>{};
}
}  // namespace plat::user
