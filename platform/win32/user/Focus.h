// Activation, keyboard focus and mouse capture, and how they follow windows that are
// hidden, disabled or destroyed.
#pragma once
#include <vector>

#include "../WinUser.h"

namespace plat::user {

void LeaveWindowState(HWND hwnd);   // before a window is destroyed
void ForgetWindowState(HWND hwnd);  // after it is gone
void WindowHidden(HWND hwnd);
void WindowDisabled(HWND hwnd);
std::vector<HWND> TopLevelWindows();
// The modal window (a message box, a dialog) that keeps the activation from the top-level
// window `root`: one over `root` or over a window `root` owns (the family's last active
// popup first); for a disabled `root` else its family's last active popup when that is
// another visible, enabled window not above it in ownership; else null.
HWND ModalWindowOver(HWND root);

}  // namespace plat::user
