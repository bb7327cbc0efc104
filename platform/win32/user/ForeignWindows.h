// The top-level windows of the other processes on a shared desktop (an X display that
// sdl processes share), and this process's side of the same: publishing its own top-level
// windows and carrying out what other processes ask of them.
//
// A foreign window has a handle of its own kind in this process. The walk over the
// desktop's children goes on past this process's windows to the foreign ones; GetProp,
// IsWindow, IsWindowVisible and IsIconic read what their process last published, and
// ShowWindow, SetForegroundWindow and GetLastActivePopup ask it or the X server.
#pragma once
#include "../WinUser.h"
#include "display/InputEvent.h"

namespace plat::user {

// The first foreign top-level window, looked up afresh; null when there is none or no
// shared desktop.
HWND FirstForeignWindow();
// The foreign window after `hwnd` in the list the last lookup made.
HWND NextForeignWindow(HWND hwnd);
bool IsForeignWindow(HWND hwnd);

HANDLE ForeignProp(HWND hwnd, const char* name);
BOOL ForeignVisible(HWND hwnd);
BOOL ForeignIconic(HWND hwnd);
BOOL ForeignShowWindow(HWND hwnd, int cmd);
BOOL ForeignSetForeground(HWND hwnd);
HWND ForeignLastActivePopup(HWND hwnd);

// Brings what the other processes read about this one's top-level windows up to date (a
// no-op without a shared desktop or when nothing changed).
void PublishTopLevelWindows();
// Does what another process asked of one of this process's top-level windows.
void HandleWindowRequest(const display::InputEvent& ev);

}  // namespace plat::user
