// The modal loop that tracks the menu bar and popup menus by mouse and keyboard. It runs
// on the owner's thread, reads its queue itself, and lets other messages through.
#include <algorithm>
#include <cctype>

#include "../LastError.h"
#include "../WinError.h"
#include "Composition.h"
#include "EndSignals.h"
#include "Menu.h"
#include "MenuDraw.h"
#include "MessageQueue.h"
#include "NcLayout.h"
#include "Window.h"

namespace plat::user {
namespace {

// The class name of every popup menu window; GetMenuItemRect finds open popups by this same name.
constexpr char kPopupClass[] = "#32768";
LRESULT CALLBACK PopupProc(HWND, UINT, WPARAM, LPARAM);

// The function-local static's initializer runs only on the first call, so the class is registered
// once per process however many menus are opened.
void RegisterPopupClass() {
  static bool done = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kPopupClass;
    RegisterSystemClass(wc);
    return true;
  }();
  (void)done;
}

// One menu in the open chain: levels_[0] is the bar or the first popup, and each later level is
// the popup opened from the selected item of the level before it; sel is -1 when nothing is
// selected.
struct Level {
  HMENU menu = nullptr;
  HWND wnd = nullptr;  // null for the menu bar
  int sel = -1;
};

class Tracker;
// The innermost Tracker running on this thread; each Tracker keeps the one it replaced in outer_,
// so nested loops form a per-thread stack that PopupProc, CancelMenuOfWindow and TrackedBarLook
// read.
thread_local Tracker* t_current = nullptr;

class Tracker {
 public:
  Tracker(HWND owner, bool bar, UINT flags, bool system)
      : owner_(owner), bar_(bar), flags_(flags), system_(system), outer_(t_current) {
    t_current = this;
  }
  // Restores the outer tracker, so trackers must end on their own thread in the reverse order they
  // were made; the callers scope each one in a block.
  ~Tracker() {
    while (!levels_.empty()) CloseFrom(0);
    t_current = outer_;
  }

  static Tracker* Current() { return t_current; }

  // Runs the loop; returns the chosen command (0 when cancelled).
  UINT Run(HMENU top, int openItem, bool keyboard, int x, int y, const RECT* exclude, UINT mnemonic) {
    // Must come before OpenPopup creates the first popup window.
    RegisterPopupClass();
    Notify(WM_ENTERMENULOOP, bar_ ? FALSE : TRUE, 0);
    Notify(WM_INITMENU, reinterpret_cast<WPARAM>(top), 0);
    // Mouse input then comes to the owner's thread even outside its windows, and Loop reads the
    // whole queue itself.
    SetCapture(owner_);
    // Opened by a key (Alt, F10, Alt and a letter), the menus show their mnemonics at once.
    cues_ = keyboard || mnemonic != 0;
    if (bar_) {
      levels_.push_back(Level{top, nullptr, -1});
      // With a mnemonic, Char looks for that letter among the bar titles and opens the match; with
      // none it asks the owner through WM_MENUCHAR.
      if (mnemonic) {
        Select(0, 0);
        Char(mnemonic);
      } else if (openItem >= 0) {
        Select(0, openItem);
        Open(0, false);
      } else {
        Select(0, 0);
      }
    } else {
      // The position sent with WM_INITMENUPOPUP is 0 for the system menu; otherwise -1, whose low
      // word becomes 0xFFFF in MAKELPARAM.
      OpenPopup(top, x, y, exclude, system_ ? 0 : static_cast<UINT>(-1));
      if (keyboard) Step(levels_.size() - 1, +1);  // opened by a key: the first item is selected
    }
    Loop();
    // Only Execute sets done_; a loop ended by Escape, a click away, Cancel, a destroyed owner or
    // WM_QUIT answers 0.
    if (!done_) result_ = 0;
    // Flags 0xFFFF with a null menu tell the owner that the menus have closed.
    Notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    while (!levels_.empty()) CloseFrom(0);
    if (GetCapture() == owner_) ReleaseCapture();
    Notify(WM_EXITMENULOOP, bar_ ? FALSE : TRUE, 0);
    // levels_ is empty now, so TracksBarOf is false and the bar is redrawn idle.
    if (bar_) DrawMenuBar(owner_);
    return result_;
  }

  bool resultFromSystem() const { return resultSystem_; }
  // A system menu's commands go to its own window (a maximised MDI child's system menu
  // sits in its frame's menu bar).
  HWND resultTarget() const { return resultTarget_ && IsWindow(resultTarget_) ? resultTarget_ : owner_; }

  // The level a popup window shows, for its painting.
  const Level* LevelOf(HWND wnd) const {
    for (auto& l : levels_)
      if (l.wnd == wnd) return &l;
    return nullptr;
  }
  HWND Owner() const { return owner_; }
  Tracker* Outer() const { return outer_; }
  // Whether this loop tracks the menu bar of `hwnd` now (not yet or no longer: it is drawn as idle).
  bool TracksBarOf(HWND hwnd) const { return bar_ && owner_ == hwnd && !levels_.empty() && !levels_[0].wnd; }
  // The bar's title stays chosen while the loop holds, pushed while its menu is open.
  BarLook BarLookNow() const { return BarLook{levels_[0].sel, levels_.size() > 1, cues_}; }
  // Whether the mnemonics are underlined: the menus are worked by keys.
  bool Cues() const { return cues_; }
  // Only flags the loop; it stops at its next turn, and since done_ stays false Run answers 0.
  void Cancel() { finished_ = true; }

 private:
  void Notify(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!(flags_ & TPM_NONOTIFY)) SendMessageA(owner_, msg, wParam, lParam);
  }

  // A copy taken under the lock, so the tracker reads items while sending messages without holding
  // the lock.
  static std::vector<MenuItem> Items(HMENU menu) {
    std::lock_guard lock(MenuMutex());
    auto m = FindMenu(menu);
    return m ? m->items : std::vector<MenuItem>{};
  }

  bool IsSystemMenu(HMENU menu) const {
    auto m = FindMenu(menu);
    return m && m->system;
  }

  // A popup repaints at once through its own WM_PAINT; the bar lies in the non-client area and is
  // drawn straight into the window DC.
  void Repaint(size_t level) {
    Level& l = levels_[level];
    if (l.wnd) {
      InvalidateRect(l.wnd, nullptr, FALSE);
      UpdateWindow(l.wnd);
    } else {
      HDC dc = GetWindowDC(owner_);
      DrawTrackedBar(dc, l.menu, owner_, BarLookNow());
      ReleaseDC(owner_, dc);
    }
    PresentScreen();
  }

  // A popup's selected item carries MF_HILITE, as its owner reads it (WM_MENUCHAR).
  static void MarkHilite(HMENU menu, int item) {
    std::lock_guard lock(MenuMutex());
    auto m = FindMenu(menu);
    if (!m) return;
    for (size_t i = 0; i < m->items.size(); ++i) {
      if (static_cast<int>(i) == item) m->items[i].state |= MF_HILITE;
      else m->items[i].state &= ~MF_HILITE;
    }
  }

  // An index past the end becomes -1. For an item that opens a submenu, WM_MENUSELECT carries its
  // position instead of its id: selecting item 2, a submenu, sends low word 2 and flags with
  // MF_POPUP and MF_HILITE set.
  void Select(size_t level, int item) {
    Level& l = levels_[level];
    auto items = Items(l.menu);
    if (item >= static_cast<int>(items.size())) item = -1;
    l.sel = item;
    if (l.wnd) MarkHilite(l.menu, item);
    if (item >= 0) {
      const MenuItem& it = items[static_cast<size_t>(item)];
      UINT flags = (it.state | it.type | MF_HILITE) & 0xFFFF;
      if (it.sub) flags |= MF_POPUP;
      if (IsSystemMenu(l.menu)) flags |= MF_SYSMENU;
      if (mouse_) flags |= MF_MOUSESELECT;
      WPARAM idOrPos = it.sub ? static_cast<WPARAM>(item) : static_cast<WPARAM>(it.id);
      Notify(WM_MENUSELECT, MAKEWPARAM(idOrPos, flags), reinterpret_cast<LPARAM>(l.menu));
    }
    Repaint(level);
  }

  // Opens the popup of the selected item of `level`; `selectFirst` for keyboard opening.
  void Open(size_t level, bool selectFirst) {
    // Deeper levels close first, so only one chain of popups is ever open; a grayed item's submenu
    // does not open.
    CloseFrom(level + 1);
    Level& l = levels_[level];
    auto items = Items(l.menu);
    if (l.sel < 0 || l.sel >= static_cast<int>(items.size())) return;
    const MenuItem& it = items[static_cast<size_t>(l.sel)];
    if (!it.sub || (it.state & MF_GRAYED)) return;
    int x, y;
    RECT exclude{};
    // Bar item rects are window-relative, so the window origin is added: a window at (100,50) and
    // an item {40,20,80,38} put the popup at (140,89) and exclude {140,70,180,88}.
    if (!l.wnd) {
      RECT wr;
      GetWindowRect(owner_, &wr);
      x = wr.left + it.rect.left;
      y = wr.top + it.rect.bottom + 1;
      exclude = RECT{wr.left + it.rect.left, wr.top + it.rect.top, wr.left + it.rect.right, wr.top + it.rect.bottom};
    } else {
      RECT pr;
      GetWindowRect(l.wnd, &pr);
      // A cascade overlaps the parent's right edge by the 3-pixel popup border, its first item
      // level with the opening item.
      x = pr.right - 3;
      y = pr.top + it.rect.top - 3;
    }
    const bool fromBar = !l.wnd;
    OpenPopup(it.sub, x, y, fromBar ? &exclude : nullptr, static_cast<UINT>(l.sel));
    // The bar's item is drawn pushed while its menu is open (opening moved the levels).
    if (fromBar) Repaint(level);
    if (selectFirst) Step(levels_.size() - 1, +1);
  }

  void OpenPopup(HMENU menu, int x, int y, const RECT* exclude, UINT pos) {
    // Sent before layout, so items the owner changes in reply are measured.
    Notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(pos, IsSystemMenu(menu) ? 1 : 0));
    SIZE s = LayoutPopup(menu, owner_);
    // A 120-pixel-wide popup with TPM_RIGHTALIGN at x 500 lands at 380.
    if (flags_ & TPM_RIGHTALIGN) x -= s.cx;
    else if (flags_ & TPM_CENTERALIGN) x -= s.cx / 2;
    if (flags_ & TPM_BOTTOMALIGN) y -= s.cy;
    else if (flags_ & TPM_VCENTERALIGN) y -= s.cy / 2;
    // Kept on the screen; a popup that would run off the bottom opens above its bar item.
    RECT screen = ScreenRect();
    if (x + s.cx > screen.right) x = screen.right - s.cx;
    // A popup 200 high at y 700 on a 768-high screen opens at exclude->top - 200 when it drops
    // from a bar item, else at 568.
    if (y + s.cy > screen.bottom) y = exclude ? exclude->top - s.cy : screen.bottom - s.cy;
    x = std::max<int>(x, 0);
    y = std::max<int>(y, 0);
    HWND wnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP | WS_CLIPSIBLINGS, x, y,
                               s.cx, s.cy, owner_, nullptr, nullptr, nullptr);
    levels_.push_back(Level{menu, wnd, -1});
    if (!wnd) return;
    // Shown without activation, so the owner keeps focus; PopupProc also refuses activation by
    // mouse.
    SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(wnd);
    PresentScreen();
  }

  void CloseFrom(size_t level) {
    while (levels_.size() > level) {
      // Hilite is cleared and the level popped before DestroyWindow, so LevelOf no longer finds
      // the window while it is destroyed.
      HWND w = levels_.back().wnd;
      if (w) MarkHilite(levels_.back().menu, -1);
      levels_.pop_back();
      if (w) DestroyWindow(w);
    }
    PresentScreen();
  }

  // Moves the selection of a popup level to the next item that is not a separator.
  void Step(size_t level, int dir) {
    auto items = Items(levels_[level].menu);
    int n = static_cast<int>(items.size());
    if (n == 0) return;
    int i = levels_[level].sel;
    for (int k = 0; k < n; ++k) {
      i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
      if (!(items[static_cast<size_t>(i)].type & MF_SEPARATOR)) {
        Select(level, i);
        return;
      }
    }
  }

  // An item with a submenu opens it with its first item selected; separators, grayed and disabled
  // items do nothing.
  void Execute(size_t level, int item) {
    auto items = Items(levels_[level].menu);
    if (item < 0 || item >= static_cast<int>(items.size())) return;
    const MenuItem& it = items[static_cast<size_t>(item)];
    if (it.sub) {
      if (levels_[level].sel != item) Select(level, item);
      Open(level, true);
      return;
    }
    if (it.type & MF_SEPARATOR) return;
    if (it.state & (MF_GRAYED | MF_DISABLED)) return;
    result_ = static_cast<UINT>(it.id);
    resultSystem_ = IsSystemMenu(levels_[level].menu);
    // A system menu's command goes to the window the menu belongs to, which resultTarget reads.
    if (resultSystem_) {
      auto m = FindMenu(levels_[level].menu);
      resultTarget_ = m ? m->sysOwner : nullptr;
    }
    done_ = finished_ = true;
  }

  // Wraps: with four titles, stepping -1 from title 0 selects title 3. If a menu was open, the new
  // title's menu opens too.
  void BarStep(int dir) {
    bool wasOpen = levels_.size() > 1;
    auto items = Items(levels_[0].menu);
    int n = static_cast<int>(items.size());
    if (n == 0) return;
    CloseFrom(1);
    Select(0, (levels_[0].sel + dir + n) % n);
    if (wasOpen) Open(0, true);
  }

  // A key that works the menus shows their mnemonics from then on, as one that opened them.
  void ShowCues() {
    if (cues_) return;
    cues_ = true;
    // Every level is redrawn, so underlines appear in all open menus at once.
    for (size_t i = 0; i < levels_.size(); ++i) Repaint(i);
  }

  void Key(UINT vk) {
    ShowCues();
    size_t deepest = levels_.size() - 1;
    const bool atBar = bar_ && deepest == 0;
    switch (vk) {
      case VK_ESCAPE:
        // Escape closes the deepest popup and repaints its parent; at the bar or a lone popup it
        // ends the loop.
        if (deepest > 0) {
          CloseFrom(deepest);
          Repaint(deepest - 1);
        } else {
          finished_ = true;
        }
        break;
      case VK_MENU:
      case VK_F10:
        // The key has left the menus: its release is no lone Alt that would enter them again.
        if (auto q = CurrentQueue()) q->menuKeyAlone = false;
        finished_ = true;
        break;
      case VK_UP:
      case VK_DOWN:
        if (atBar) Open(0, true);
        else Step(deepest, vk == VK_DOWN ? 1 : -1);
        break;
      case VK_LEFT:
        // In a cascade Left closes the deepest popup; one level below the bar it moves to the
        // previous title instead.
        if (deepest >= 2 || (!bar_ && deepest >= 1)) {
          CloseFrom(deepest);
          // Back on the item that opened it, which is selected again.
          Select(deepest - 1, levels_[deepest - 1].sel);
        } else if (bar_) {
          BarStep(-1);
        }
        break;
      case VK_RIGHT: {
        auto items = Items(levels_[deepest].menu);
        int sel = levels_[deepest].sel;
        // Right opens the selected submenu; otherwise, in a bar loop, it moves to the next title
        // even from a nested cascade, since BarStep closes everything from level 1.
        if (!atBar && sel >= 0 && items[static_cast<size_t>(sel)].sub) Open(deepest, true);
        else if (bar_) BarStep(+1);
        break;
      }
      case VK_RETURN:
        if (atBar) Open(0, true);
        else Execute(deepest, levels_[deepest].sel);
        break;
      default:
        break;
    }
  }

  // Only the low byte is matched, lower-cased; separators, owner-drawn and bitmap items have no
  // mnemonic.
  void Char(UINT ch) {
    ShowCues();
    size_t deepest = levels_.size() - 1;
    Level& l = levels_[deepest];
    auto items = Items(l.menu);
    unsigned key = static_cast<unsigned>(std::tolower(static_cast<int>(ch & 0xFF)));
    std::vector<int> hits;
    for (size_t i = 0; i < items.size(); ++i) {
      std::string label;
      SplitItemText(items[i].text, &label, nullptr);
      if (!(items[i].type & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP)) && MnemonicOf(label) == key)
        hits.push_back(static_cast<int>(i));
    }
    // A single match opens its menu on the bar; in a popup Execute runs it, or opens its submenu.
    if (hits.size() == 1) {
      Select(deepest, hits[0]);
      if (!l.wnd) Open(deepest, true);
      else Execute(deepest, hits[0]);
      return;
    }
    if (hits.size() > 1) {
      // Several items share the letter: each press moves to the next of them.
      auto next = std::find_if(hits.begin(), hits.end(), [&](int i) { return i > l.sel; });
      // Example: matches {1,4,6} with 4 selected select 6; with 6 selected they wrap to 1.
      Select(deepest, next == hits.end() ? hits[0] : *next);
      return;
    }
    UINT kind = (l.wnd ? MF_POPUP : 0) | (IsSystemMenu(l.menu) ? MF_SYSMENU : 0);
    LRESULT r = SendMessageA(owner_, WM_MENUCHAR, MAKEWPARAM(ch, kind), reinterpret_cast<LPARAM>(l.menu));
    // No match: the high word of the owner's reply chooses whether the loop ends, runs the item in
    // the low word, selects it, or ignores the key.
    switch (HIWORD(r)) {
      case MNC_CLOSE: finished_ = true; break;
      case MNC_EXECUTE: Select(deepest, LOWORD(r)); Execute(deepest, LOWORD(r)); break;
      case MNC_SELECT: Select(deepest, LOWORD(r)); break;
      default: break;
    }
  }

  // The level and item under a screen point; false when the point is on no menu.
  bool HitTest(POINT pt, size_t* level, int* item) {
    // Searched from the deepest level up, so a popup lying over the bar or another popup takes the
    // point. A point inside a popup but on no item answers true with item -1.
    for (size_t i = levels_.size(); i-- > 0;) {
      const Level& l = levels_[i];
      if (!l.wnd) {
        int hit = MenuBarItemAt(owner_, pt);
        if (hit >= 0) {
          *level = i;
          *item = hit;
          return true;
        }
        continue;
      }
      RECT wr;
      GetWindowRect(l.wnd, &wr);
      if (!Contains(wr, pt)) continue;
      *level = i;
      *item = -1;
      POINT c{pt.x - wr.left, pt.y - wr.top};
      auto items = Items(l.menu);
      for (size_t k = 0; k < items.size(); ++k)
        if (Contains(items[k].rect, c)) *item = static_cast<int>(k);
      return true;
    }
    return false;
  }

  void Mouse(UINT msg, POINT pt) {
    mouse_ = true;
    size_t level = 0;
    int item = -1;
    bool on = HitTest(pt, &level, &item);
    const bool down = msg == WM_LBUTTONDOWN || msg == WM_NCLBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_NCRBUTTONDOWN;
    const bool up = msg == WM_LBUTTONUP || msg == WM_NCLBUTTONUP || msg == WM_RBUTTONUP || msg == WM_NCRBUTTONUP;
    const bool right = msg == WM_RBUTTONDOWN || msg == WM_NCRBUTTONDOWN || msg == WM_RBUTTONUP || msg == WM_NCRBUTTONUP;
    // The bar answers the left button only, a popup the right one too with TPM_RIGHTBUTTON;
    // a right click away from every menu still closes it.
    if (right && (bar_ || !(flags_ & TPM_RIGHTBUTTON)) && (on || !down)) return;
    if (msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE) {
      if (!on || item < 0) return;
      Level& l = levels_[level];
      // Hovering the item whose submenu is already open changes nothing.
      if (l.sel == item && levels_.size() > level + 1) return;
      if (!l.wnd) {
        // With a menu open, moving to another title switches the open menu; with none open only
        // the selection follows the mouse.
        if (levels_.size() > 1 && l.sel != item) {
          CloseFrom(1);
          Select(0, item);
          Open(0, false);
        } else if (levels_.size() == 1) {
          Select(0, item);
        }
        return;
      }
      CloseFrom(level + 1);
      if (l.sel != item) Select(level, item);
      // In a popup, hovering an item opens its submenu at once.
      Open(level, false);
      return;
    }
    if (down) {
      if (!on) {
        finished_ = true;
        return;
      }
      if (item < 0) return;
      if (!levels_[level].wnd) {
        // Pressing the title whose menu is open closes that menu, leaving the title selected.
        if (levels_.size() > 1 && levels_[0].sel == item) {
          CloseFrom(1);
          Repaint(0);
        } else {
          CloseFrom(1);
          Select(0, item);
          Open(0, false);
        }
        return;
      }
      if (levels_[level].sel != item) Select(level, item);
      Open(level, false);
      return;
    }
    if (up && on && item >= 0) {
      // A popup's item, or a bar item that is a command itself (a maximised MDI child's
      // buttons), runs when the button comes up over it.
      auto items = Items(levels_[level].menu);
      // A bar title runs only when it was already selected, that is, pressed and released on the
      // same title.
      if (!items[static_cast<size_t>(item)].sub && (levels_[level].wnd || levels_[level].sel == item))
        Execute(level, item);
    }
  }

  void Loop() {
    CloseWaits running;
    bool idleSent = false;
    while (!finished_) {
      if (!IsWindow(owner_)) return;
      MSG msg;
      const bool waiting = PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
      // A close is asked for, or nobody can work the menus any more: they close before
      // another message is taken.
      if (LoopsEndForClose()) return;
      if (!waiting || !PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // With the queue empty, WM_ENTERIDLE is sent once and the queue checked again before
        // waiting, so messages the owner posts while idle are handled first.
        if (!idleSent) {
          HWND top = levels_.empty() ? nullptr : levels_.back().wnd;
          Notify(WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(top));
          idleSent = true;
          continue;
        }
        PresentScreen();
        WaitMessage();
        continue;
      }
      idleSent = false;
      if (msg.message == WM_QUIT) {
        // Posted again, so the caller's own message loop also sees the quit.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      // A message filter hook that takes the message stops the menus from seeing it.
      if (CallMsgFilterA(&msg, MSGF_MENU)) continue;
      switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
          if (msg.wParam == VK_ESCAPE || msg.wParam == VK_MENU || msg.wParam == VK_F10 || msg.wParam == VK_UP ||
              msg.wParam == VK_DOWN || msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT || msg.wParam == VK_RETURN) {
            Key(static_cast<UINT>(msg.wParam));
          } else {
            // Other keys are translated into WM_CHAR, which reaches Char on a later turn.
            TranslateMessage(&msg);
          }
          break;
        case WM_CHAR:
        case WM_SYSCHAR:
          Char(static_cast<UINT>(msg.wParam));
          break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
          break;
        default:
          if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
              (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK)) {
            // Mouse input is handled by the menus and never dispatched to windows.
            Mouse(msg.message, msg.pt);
          } else {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
          }
      }
    }
  }

  HWND owner_;
  bool bar_;
  UINT flags_;
  bool system_;
  Tracker* outer_;
  std::vector<Level> levels_;
  // mouse_ stays set once any mouse message arrives, so later WM_MENUSELECT carry MF_MOUSESELECT.
  bool finished_ = false, done_ = false, mouse_ = false, cues_ = false;
  UINT result_ = 0;
  bool resultSystem_ = false;
  HWND resultTarget_ = nullptr;
};

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // A window that no level of the innermost tracker holds paints nothing.
      Tracker* t = Tracker::Current();
      if (const Level* l = t ? t->LevelOf(hwnd) : nullptr) {
        RECT client;
        GetClientRect(hwnd, &client);
        DrawPopupItems(dc, l->menu, t->Owner(), l->sel, client, t->Cues());
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // DrawPopupItems fills the whole client area, so no background is erased first.
      return 1;
    case MN_GETHMENU: {
      // Answers the menu a popup window shows; GetMenuItemRect uses it to find a popup.
      Tracker* t = Tracker::Current();
      const Level* l = t ? t->LevelOf(hwnd) : nullptr;
      return l ? reinterpret_cast<LRESULT>(l->menu) : 0;
    }
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void Deliver(HWND owner, UINT cmd, bool system, UINT flags) {
  // Posted after the tracker has ended; TPM_RETURNCMD or TPM_NONOTIFY leave the command to the
  // caller.
  if (!cmd || (flags & (TPM_RETURNCMD | TPM_NONOTIFY))) return;
  if (system) PostMessageA(owner, WM_SYSCOMMAND, cmd, 0);
  else PostMessageA(owner, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
}

}  // namespace

void TrackMenuBar(HWND hwnd, int startItem, bool keyboard, UINT mnemonic) {
  HMENU menu = GetMenu(hwnd);
  if (!menu || GetMenuItemCount(menu) <= 0) return;
  UINT cmd;
  bool system;
  HWND target;
  {
    // The block ends the tracker, restoring t_current, before the command is posted.
    Tracker t(hwnd, true, 0, false);
    cmd = t.Run(menu, startItem, keyboard, 0, 0, nullptr, mnemonic);
    system = t.resultFromSystem();
    target = system ? t.resultTarget() : hwnd;
  }
  Deliver(target, cmd, system, 0);
}

void TrackSystemMenu(HWND hwnd, bool keyboard) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  if (!menu) return;
  // Only what the window can do now is enabled.
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const bool zoomed = (style & WS_MAXIMIZE) != 0, iconic = (style & WS_MINIMIZE) != 0;
  auto enable = [&](UINT cmd, bool on) { EnableMenuItem(menu, cmd, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  // Example: a maximised window with a thick frame gets Restore enabled and Move, Size and
  // Maximize grayed.
  enable(SC_RESTORE, zoomed || iconic);
  enable(SC_MOVE, !zoomed);
  enable(SC_SIZE, !zoomed && !iconic && (style & WS_THICKFRAME));
  enable(SC_MINIMIZE, !iconic && (style & WS_MINIMIZEBOX));
  enable(SC_MAXIMIZE, !zoomed && (style & WS_MAXIMIZEBOX));
  if (auto w = FindWindowObject(hwnd)) enable(SC_CLOSE, !(w->cls && (w->cls->style & CS_NOCLOSE)));
  RECT wr;
  GetWindowRect(hwnd, &wr);
  auto w = FindWindowObject(hwnd);
  if (!w) return;
  NcLayout l = LayoutOf(*w);
  UINT cmd;
  {
    Tracker t(hwnd, false, 0, true);
    // The menu drops from the system icon's left edge, one pixel below the caption, in screen
    // coordinates.
    cmd = t.Run(menu, -1, keyboard, wr.left + l.sysIcon.left, wr.top + l.caption.bottom + 1, nullptr, 0);
  }
  Deliver(hwnd, cmd, true, 0);
}

UINT TrackPopup(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* exclude) {
  if (Tracker::Current()) return 0;  // one menu at a time on a thread
  UINT cmd;
  bool system;
  HWND target;
  {
    Tracker t(owner, false, flags, false);
    cmd = t.Run(menu, -1, false, x, y, exclude, 0);
    system = t.resultFromSystem();
    target = system ? t.resultTarget() : owner;
  }
  Deliver(target, cmd, system, flags);
  return cmd;
}

bool CancelMenuOfWindow(HWND owner) {
  Tracker* t = Tracker::Current();
  if (!t || t->Owner() != owner) return false;
  t->Cancel();
  return true;
}

bool TrackedBarLook(HWND hwnd, BarLook* look) {
  // Walks outward through nested loops, so a bar loop's look is found while an inner loop runs.
  for (Tracker* t = Tracker::Current(); t; t = t->Outer()) {
    if (!t->TracksBarOf(hwnd)) continue;
    *look = t->BarLookNow();
    return true;
  }
  return false;
}

bool CancelMenuOfThread() {
  Tracker* t = Tracker::Current();
  if (!t) return false;
  t->Cancel();
  return true;
}

}  // namespace plat::user

using namespace plat::user;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd, LPTPMPARAMS params) {
  if (!FindMenu(menu) || !IsWindow(hwnd)) {
    ::SetLastError(FindMenu(menu) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  UINT cmd = TrackPopup(menu, flags, x, y, hwnd, params ? &params->rcExclude : nullptr);
  // With TPM_RETURNCMD the chosen command, 0 when cancelled; otherwise TRUE even when nothing was
  // chosen.
  return (flags & TPM_RETURNCMD) ? static_cast<BOOL>(cmd) : TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, hwnd, nullptr);
}

BOOL EndMenu() { return CancelMenuOfThread() ? TRUE : FALSE; }

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  auto w = FindWindowObject(hwnd);
  if (!w) return nullptr;
  HMENU old;
  {
    std::lock_guard lock(UserMutex());
    old = w->sysMenu;
    if (revert) w->sysMenu = nullptr;
  }
  // Reverting destroys the window's copy; the next call without revert builds a fresh one.
  if (revert) {
    if (old) DestroyMenu(old);
    return nullptr;
  }
  // A handle that is no longer a menu is replaced by a new one.
  if (old && IsMenu(old)) return old;
  // The system's texts, in the user's language as the system's own are.
  struct Item {
    UINT id;
    const char* japanese;
    const char* english;
  };
  // An entry with id 0 stands for the separator before Close.
  static constexpr Item kItems[] = {{SC_RESTORE, "元のサイズに戻す(&R)", "&Restore"},
                                    {SC_MOVE, "移動(&M)", "&Move"},
                                    {SC_SIZE, "サイズ変更(&S)", "&Size"},
                                    {SC_MINIMIZE, "最小化(&N)", "Mi&nimize"},
                                    {SC_MAXIMIZE, "最大化(&X)", "Ma&ximize"},
                                    {0, nullptr, nullptr},
                                    {SC_CLOSE, "閉じる(&C)\tAlt+F4", "&Close\tAlt+F4"}};
  const bool japanese = PRIMARYLANGID(GetUserDefaultLangID()) == LANG_JAPANESE;
  HMENU m = CreatePopupMenu();
  for (const Item& item : kItems) {
    if (!item.id) AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    else AppendMenuA(m, MF_STRING, item.id, japanese ? item.japanese : item.english);
  }
  // Marked as a system menu, so its commands are delivered as WM_SYSCOMMAND to hwnd.
  if (auto obj = FindMenu(m)) {
    obj->system = true;
    obj->sysOwner = hwnd;
  }
  std::lock_guard lock(UserMutex());
  w->sysMenu = m;
  return m;
}
