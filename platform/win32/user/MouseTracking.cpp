#include "MouseTracking.h"

#include "Composition.h"
#include "EndSignals.h"

namespace plat::user {

bool TrackMouse(HWND hwnd, const std::function<void(POINT)>& follow, bool* released) {
  SetCapture(hwnd);
  CloseWaits running;
  bool kept = true;
  if (released) *released = false;
  for (;;) {
    MSG msg;
    const bool waiting = PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // A close is asked for, or nobody is there to let go of the button: the drag is given
    // up, as Esc gives it up, before another message is taken.
    if (LoopsEndForClose()) {
      kept = false;
      break;
    }
    if (!waiting || !PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (GetCapture() != hwnd) break;
      // A release that never arrives as a message (let go where no window took it): the
      // button's state says so instead.
      if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) {
        POINT pt;
        GetCursorPos(&pt);
        if (released) *released = true;
        follow(pt);
        break;
      }
      PresentScreen();
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      kept = false;
      break;
    }
    if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
      if (released) *released = true;
      follow(msg.pt);
      break;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
      follow(msg.pt);
      continue;
    }
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) DispatchMessageA(&msg);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  return kept;
}

}  // namespace plat::user
