#include "Focus.h"

#include <mutex>

#include "ForeignWindows.h"
#include "Window.h"

namespace plat::user {
namespace {

struct FocusState {
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND arriving = nullptr;  // has the focus but has not yet been told (WM_SETFOCUS)
};
FocusState& State() {
  static FocusState s;
  return s;
}

bool IsSelfOrDescendant(HWND ancestor, HWND hwnd) { return hwnd && (hwnd == ancestor || IsChild(ancestor, hwnd)); }

// The window that takes activation when `leaving` goes: its owner, else the topmost
// visible, enabled top-level window.
HWND NextToActivate(HWND leaving) {
  auto w = FindWindowObject(leaving);
  if (w && w->owner && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner)) return w->owner;
  for (HWND h : TopLevelWindows())
    if (h != leaving && IsWindowVisible(h) && IsWindowEnabled(h) && !IsIconic(h)) return h;
  return nullptr;
}

// A window disabled by a modal window over it (a message box, a dialog), or one that owns
// such a window (the main window of a modeless dialog whose box is up), hands its activation
// to the modal window, as a click on it would. One the program disabled with no such window
// over it (under its full-screen view) is activated as it asks.
HWND ActivationTarget(HWND root) {
  HWND modal = ModalWindowOver(root);
  return modal ? modal : root;
}

bool Owns(HWND owner, HWND hwnd) {
  for (HWND h = GetWindow(hwnd, GW_OWNER); h; h = GetWindow(h, GW_OWNER))
    if (h == owner) return true;
  return false;
}

// A window that waits on `root`'s behalf: visible and enabled (with a caption, so no tooltip
// or menu), its owner disabled and shown, and that owner `root` or a window `root` owns.
bool WaitedOn(HWND root, HWND h) {
  if (!IsWindowVisible(h) || !IsWindowEnabled(h) || !(GetWindowLongA(h, GWL_STYLE) & WS_CAPTION)) return false;
  HWND owner = GetWindow(h, GW_OWNER);
  return owner && !IsWindowEnabled(owner) && IsWindowVisible(owner) && (owner == root || Owns(root, owner));
}

}  // namespace

HWND ModalWindowOver(HWND root) {
  if (!root) return nullptr;
  // The modal window over `root` or over a window it owns: the family's last active
  // popup when it is one, else the highest.
  HWND popup = GetLastActivePopup(GetAncestor(root, GA_ROOTOWNER));
  if (popup && WaitedOn(root, popup)) return popup;
  for (HWND h : TopLevelWindows())
    if (WaitedOn(root, h)) return h;
  if (IsWindowEnabled(root)) return nullptr;
  // Disabled with the rest of its family under a modal window elsewhere in it (a dialog
  // of the window that owns it).
  return popup && popup != root && IsWindowEnabled(popup) && IsWindowVisible(popup) && !Owns(popup, root) ? popup
                                                                                                          : nullptr;
}

namespace {

HWND Get(HWND FocusState::*field) {
  std::lock_guard lock(UserMutex());
  return State().*field;
}
void Set(HWND FocusState::*field, HWND value) {
  std::lock_guard lock(UserMutex());
  State().*field = value;
}

}  // namespace

void LeaveWindowState(HWND hwnd) {
  if (IsSelfOrDescendant(hwnd, Get(&FocusState::capture))) ReleaseCapture();
  if (HWND f = Get(&FocusState::focus); IsSelfOrDescendant(hwnd, f)) {
    SendMessageA(f, WM_KILLFOCUS, 0, 0);
    Set(&FocusState::focus, nullptr);
  }
  if (Get(&FocusState::active) == hwnd) {
    HWND next = NextToActivate(hwnd);
    SetActiveWindow(next);
  }
}

void ForgetWindowState(HWND hwnd) {
  std::lock_guard lock(UserMutex());
  auto& s = State();
  if (s.active == hwnd) s.active = nullptr;
  if (s.focus == hwnd) s.focus = nullptr;
  if (s.capture == hwnd) s.capture = nullptr;
  for (auto& w : AllWindows())
    if (w->lastActivePopup == hwnd) w->lastActivePopup = nullptr;
}

void WindowHidden(HWND hwnd) {
  if (HWND f = Get(&FocusState::focus); IsSelfOrDescendant(hwnd, f)) SetFocus(nullptr);
  if (Get(&FocusState::active) == hwnd) SetActiveWindow(NextToActivate(hwnd));
}

void WindowDisabled(HWND hwnd) {
  if (HWND f = Get(&FocusState::focus); IsSelfOrDescendant(hwnd, f)) SetFocus(nullptr);
}

}  // namespace plat::user

using namespace plat::user;

HWND SetActiveWindow(HWND hwnd) {
  if (hwnd) {
    if (!IsWindow(hwnd)) return nullptr;
    hwnd = ActivationTarget(GetAncestor(hwnd, GA_ROOT));
  }
  HWND old = Get(&FocusState::active);
  if (hwnd == old) return old;
  if (old && IsWindow(old)) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), reinterpret_cast<LPARAM>(hwnd));
    // A window activated while these were handled came last and stands (it has the focus).
    if (Get(&FocusState::active) != old) return old;
  }
  if (hwnd && !IsWindow(hwnd)) hwnd = nullptr;
  Set(&FocusState::active, hwnd);
  if (hwnd) {
    if (auto root = FindWindowObject(GetAncestor(hwnd, GA_ROOTOWNER))) {
      std::lock_guard lock(UserMutex());
      root->lastActivePopup = hwnd;
    }
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd)), reinterpret_cast<LPARAM>(old));
    if (Get(&FocusState::active) != hwnd) return old;
  }
  // The focus belongs to the active window or one of its children.
  HWND f = Get(&FocusState::focus);
  if (f && !(hwnd && IsSelfOrDescendant(hwnd, f))) SetFocus(nullptr);
  return old;
}

HWND GetActiveWindow() { return Get(&FocusState::active); }
BOOL SetForegroundWindow(HWND hwnd) {
  if (IsForeignWindow(hwnd)) return ForeignSetForeground(hwnd);
  return IsWindow(hwnd) && (SetActiveWindow(hwnd), TRUE);
}
HWND GetForegroundWindow() { return Get(&FocusState::active); }

HWND GetLastActivePopup(HWND hwnd) {
  auto w = FindWindowObject(hwnd);
  if (!w) return ForeignLastActivePopup(hwnd);
  std::lock_guard lock(UserMutex());
  HWND p = w->lastActivePopup;
  return (p && IsWindow(p) && IsWindowVisible(p)) ? p : hwnd;
}

HWND SetFocus(HWND hwnd) {
  HWND old = Get(&FocusState::focus);
  if (!hwnd) {
    if (old) {
      Set(&FocusState::focus, nullptr);
      if (IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, 0, 0);
    }
    return old;
  }
  if (!IsWindow(hwnd)) return nullptr;
  HWND root = GetAncestor(hwnd, GA_ROOT);
  if (root != GetActiveWindow()) {
    SetActiveWindow(root);
    // A window whose activation went to a modal window over it gets no focus.
    if (root != GetActiveWindow()) return nullptr;
    old = Get(&FocusState::focus);
  }
  if (old == hwnd) return old;
  // The focus moves before the loser hears of it, so the loser may take it back while
  // handling WM_KILLFOCUS (a field that refuses to be left); then the newcomer is never
  // told. A window that never heard WM_SETFOCUS hears no WM_KILLFOCUS either.
  const bool oldWasTold = Get(&FocusState::arriving) != old;
  Set(&FocusState::focus, hwnd);
  Set(&FocusState::arriving, hwnd);
  if (old && oldWasTold && IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (Get(&FocusState::focus) != hwnd) return old;
  Set(&FocusState::arriving, nullptr);
  if (!IsWindow(hwnd)) {
    Set(&FocusState::focus, nullptr);
    return old;
  }
  SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return Get(&FocusState::focus); }

HWND SetCapture(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  HWND old = Get(&FocusState::capture);
  Set(&FocusState::capture, hwnd);
  if (old && old != hwnd && IsWindow(old))
    SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  HWND old = Get(&FocusState::capture);
  if (!old) return TRUE;
  Set(&FocusState::capture, nullptr);
  if (IsWindow(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return Get(&FocusState::capture); }
