// The desktop that the processes on one X display share. With the sdl back end each process
// shows its screen in an X window of its own; the top-level windows of the other processes
// are found, asked to show or come forward, and raised through the X server. Headless
// processes share no desktop: each one's windows are its own.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "display/DesktopRecord.h"

struct xcb_connection_t;

namespace plat::display {

class XDesktop {
 public:
  // The process's connection to the display in $DISPLAY, made on first use; nullptr where
  // windows are not on X (the headless back end, no display, a server that refuses, one
  // that has gone).
  static XDesktop* Get();
  // A connection to the named display ("" for $DISPLAY); nullptr when it cannot be made.
  // A server that answers but refuses the connection leaves its reason in `refusal`
  // (no server at all leaves it empty).
  static std::unique_ptr<XDesktop> Open(const std::string& display, std::string* refusal = nullptr);
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  // The atoms by which requests and records are known on the server (the same for every client).
  uint32_t RequestAtom() const { return requestAtom_; }

  // Puts `record` on the X window that shows this process's windows.
  void Publish(uint32_t xwindow, const DesktopRecord& record);

  struct Foreign {
    uint32_t xwindow;
    DesktopRecord record;
  };
  // The records of every other process's X window, in stacking order (top first).
  std::vector<Foreign> Others();

  enum class Request : uint32_t { Show = 1, Foreground = 2 };
  // Asks the process that made `xwindow` to act on its window `hwnd`: ShowWindow with
  // `arg`, or SetForegroundWindow.
  void Send(uint32_t xwindow, Request request, uint32_t hwnd, uint32_t arg);
  // Maps `xwindow` if it is not (a window manager takes that as leaving its icon).
  void Map(uint32_t xwindow);
  // Brings `xwindow` to the top with the keyboard focus: through the window manager where
  // one runs (as a pager asks), else by raising it and giving it the focus directly.
  void Activate(uint32_t xwindow);
  // A click into `xwindow`: where no window manager gives the keyboard focus, the window
  // takes it itself, as an X client does without one; with a window manager, nothing.
  void TakeFocusOnClick(uint32_t xwindow);

 private:
  explicit XDesktop(xcb_connection_t* c, int screen);
  uint32_t Atom(const char* name);
  bool Viewable(uint32_t xwindow);
  bool ManagerActivates();

  std::mutex mutex_;
  xcb_connection_t* c_;
  uint32_t root_ = 0;
  uint32_t recordAtom_ = 0, requestAtom_ = 0;
};

}  // namespace plat::display
