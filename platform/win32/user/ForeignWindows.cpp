/*
 * Keeps a table of the other processes' top-level windows on the shared X desktop, each under a
 * handle of the foreign kind, and answers queries on those handles from a copy of what their
 * process last published. Refresh rebuilds the table and its order from XDesktop::Others, keeping
 * the id of a window seen before and removing those no longer found. NextForeignWindow walks the
 * order the last refresh left, so FirstForeignWindow starts each walk. Show and foreground
 * requests go out through XDesktop::Send. PublishTopLevelWindows carries this process's own
 * windows the other way, and HandleWindowRequest does what other processes ask of them.
 */
#include "ForeignWindows.h"

#include <strings.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <optional>

#include "../HandleTable.h"
#include "Composition.h"
#include "Focus.h"
#include "Window.h"
#include "display/Screen.h"
#include "display/XDesktop.h"

namespace plat::user {
namespace {

using display::DesktopRecord;
using display::DesktopWindow;
using display::XDesktop;

// A foreign window is known by its X window together with its handle inside its own process
// (window.hwnd).
struct Foreign {
  uint32_t xwindow = 0;
  DesktopWindow window;  // as its process last published it
};

struct ForeignList {
  std::mutex mutex;
  HandleTable<Foreign> table{HandleKind::ForeignWindow};
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> ids;  // (X window, its handle) -> our id
  std::vector<HWND> order;                                 // as the last lookup found them
};
ForeignList& List() {
  static ForeignList list;
  return list;
}

// A copy of what is known of the window: a lookup may change it meanwhile.
std::optional<Foreign> Find(HWND hwnd) {
  auto& list = List();
  std::lock_guard lock(list.mutex);
  auto f = list.table.Find(HandleId(hwnd));
  return f ? std::optional<Foreign>(*f) : std::nullopt;
}

// The foreign windows as they are now; a window seen before keeps its handle, one gone
// loses it (a stale handle then fails as any other does).
std::vector<HWND> Refresh() {
  XDesktop* desktop = XDesktop::Get();
  auto others = desktop ? desktop->Others() : std::vector<XDesktop::Foreign>{};
  auto& list = List();
  std::lock_guard lock(list.mutex);
  // A new map is built so that whatever remains in list.ids after the loop is exactly the windows
  // this lookup no longer found.
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> ids;
  list.order.clear();
  for (const auto& other : others)
    for (const DesktopWindow& w : other.record.windows) {
      const auto key = std::make_pair(other.xwindow, w.hwnd);
      // A pair listed twice keeps its first entry only.
      if (ids.count(key)) continue;
      auto fresh = std::make_shared<Foreign>(Foreign{other.xwindow, w});
      uint32_t id = 0;
      // A window seen before is overwritten in place, so it keeps its handle; erasing it from the
      // old map marks it as still present. If the table no longer holds that id, a new one is
      // inserted.
      if (auto seen = list.ids.find(key); seen != list.ids.end()) {
        if (auto kept = list.table.Find(seen->second)) {
          *kept = *fresh;
          id = seen->second;
        }
        list.ids.erase(seen);
      }
      if (!id) id = list.table.Insert(fresh);
      // Without an id from Insert the window is left out of the list.
      if (!id) continue;
      ids[key] = id;
      list.order.push_back(ToHandle<HWND>(id));
    }
  // Ids not found this time are dropped from the table, so their handles then fail.
  for (const auto& [key, id] : list.ids) list.table.Remove(id);
  list.ids = std::move(ids);
  return list.order;
}

HWND HandleOf(uint32_t xwindow, uint32_t remote) {
  auto& list = List();
  std::lock_guard lock(list.mutex);
  auto it = list.ids.find(std::make_pair(xwindow, remote));
  return it == list.ids.end() ? nullptr : ToHandle<HWND>(it->second);
}

}  // namespace

HWND FirstForeignWindow() {
  auto order = Refresh();
  return order.empty() ? nullptr : order.front();
}

HWND NextForeignWindow(HWND hwnd) {
  auto& list = List();
  std::lock_guard lock(list.mutex);
  // The loop stops one short of the end: the last window, or a handle not in the last lookup's
  // order, gives null.
  for (size_t i = 0; i + 1 < list.order.size(); ++i)
    if (list.order[i] == hwnd) return list.order[i + 1];
  return nullptr;
}

bool IsForeignWindow(HWND hwnd) { return Find(hwnd).has_value(); }

HANDLE ForeignProp(HWND hwnd, const char* name) {
  auto f = Find(hwnd);
  if (!f || !name) return nullptr;
  // An integer atom is matched as "#" and its decimal value, so atom 49153 looks for "#49153";
  // names compare without regard to case.
  const std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
  for (const auto& [k, v] : f->window.props)
    if (strcasecmp(k.c_str(), key.c_str()) == 0) return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(v));
  return nullptr;
}

BOOL ForeignVisible(HWND hwnd) {
  auto f = Find(hwnd);
  return f && (f->window.state & DesktopWindow::Visible) ? TRUE : FALSE;
}

BOOL ForeignIconic(HWND hwnd) {
  auto f = Find(hwnd);
  return f && (f->window.state & DesktopWindow::Iconic) ? TRUE : FALSE;
}

BOOL ForeignShowWindow(HWND hwnd, int cmd) {
  auto f = Find(hwnd);
  XDesktop* desktop = XDesktop::Get();
  // A command outside SW_HIDE..SW_SHOWDEFAULT fails without a request being sent.
  if (!f || !desktop || cmd < SW_HIDE || cmd > SW_SHOWDEFAULT) return FALSE;
  desktop->Send(f->xwindow, XDesktop::Request::Show, f->window.hwnd, static_cast<uint32_t>(cmd));
  // A window shown again comes out of its process's icon, if the desktop made one of it.
  if (cmd != SW_HIDE && cmd != SW_MINIMIZE && cmd != SW_SHOWMINIMIZED && cmd != SW_SHOWMINNOACTIVE)
    desktop->Map(f->xwindow);
  // The result is the visibility last published, from before this request takes effect.
  return (f->window.state & DesktopWindow::Visible) != 0;
}

BOOL ForeignSetForeground(HWND hwnd) {
  auto f = Find(hwnd);
  XDesktop* desktop = XDesktop::Get();
  if (!f || !desktop) return FALSE;
  desktop->Send(f->xwindow, XDesktop::Request::Foreground, f->window.hwnd, 0);
  desktop->Activate(f->xwindow);
  return TRUE;
}

HWND ForeignLastActivePopup(HWND hwnd) {
  auto f = Find(hwnd);
  if (!f) return nullptr;
  // A popup of zero, or the window itself, means the window is its own last active popup; a popup
  // unknown here or not visible also gives `hwnd`.
  if (f->window.popup == f->window.hwnd || !f->window.popup) return hwnd;
  HWND popup = HandleOf(f->xwindow, f->window.popup);
  return popup && ForeignVisible(popup) ? popup : hwnd;
}

void PublishTopLevelWindows() {
  // No desktop window from the screen means no shared desktop, and nothing is published.
  const uint32_t xwindow = display::Screen::Get().DesktopWindow();
  XDesktop* desktop = xwindow ? XDesktop::Get() : nullptr;
  if (!desktop) return;
  DesktopRecord record;
  record.pid = static_cast<uint32_t>(getpid());
  for (HWND h : TopLevelWindows()) {
    auto w = FindWindowObject(h);
    if (!w) continue;
    DesktopWindow out;
    out.hwnd = HandleId(h);
    const HWND popup = GetLastActivePopup(h);
    // GetLastActivePopup gives `h` itself when it has no visible popup, so the two ids then match.
    out.popup = popup ? HandleId(popup) : out.hwnd;
    std::lock_guard lock(UserMutex());
    out.state = ((w->style & WS_VISIBLE) ? uint32_t(DesktopWindow::Visible) : 0u) |
                ((w->style & WS_MINIMIZE) ? uint32_t(DesktopWindow::Iconic) : 0u) |
                ((w->style & WS_DISABLED) ? 0u : uint32_t(DesktopWindow::Enabled));
    // Properties past kMaxProps are dropped, and the walk stops at kMaxWindows windows.
    for (const auto& [name, value] : w->props)
      if (out.props.size() < DesktopRecord::kMaxProps)
        out.props.emplace_back(name, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value)));
    record.windows.push_back(std::move(out));
    if (record.windows.size() == DesktopRecord::kMaxWindows) break;
  }
  // The text of the last record published is kept; an identical one skips Publish, so calling
  // after every change costs only the formatting.
  static std::mutex mutex;
  static std::string last;
  std::lock_guard lock(mutex);
  std::string text = record.Format();
  if (text == last) return;
  desktop->Publish(xwindow, record);
  last = std::move(text);
}

void HandleWindowRequest(const display::InputEvent& ev) {
  const HWND hwnd = ToHandle<HWND>(ev.hwnd);
  auto w = FindWindowObject(hwnd);
  if (!w || w->parent != DesktopHwnd()) return;  // only this process's top-level windows
  switch (static_cast<XDesktop::Request>(ev.request)) {
    case XDesktop::Request::Show:
      // The command comes from another process, so its range is checked again before ShowWindow.
      if (static_cast<int>(ev.arg) >= SW_HIDE && static_cast<int>(ev.arg) <= SW_SHOWDEFAULT)
        ShowWindow(hwnd, static_cast<int>(ev.arg));
      break;
    case XDesktop::Request::Foreground:
      SetForegroundWindow(hwnd);
      break;
  }
}

}  // namespace plat::user
