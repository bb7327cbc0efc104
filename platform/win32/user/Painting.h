// Update regions of windows and the WM_PAINT they cause.
#pragma once
#include <cstdint>
#include <vector>

#include "../WinUser.h"

namespace plat::user {

// The next window of the thread that needs painting (parents before children), or null.
HWND NextWindowToPaint(DWORD threadId, const std::vector<HWND>* among);
bool HasPaintFor(DWORD threadId);
// Which update the window waits for (0: none). A window that did not paint in answer to
// WM_PAINT is validated after it, or the message would repeat; what was invalidated while
// it painted is a new update and stays (`serial`: the update it was sent for).
uint64_t PaintSerial(HWND hwnd);
void ValidateAfterPaint(HWND hwnd, uint64_t serial);
void ForgetPaint(HWND hwnd);

// The update area (client coordinates) and whether the background needs erasing;
// `clear` takes it away, as BeginPaint does. False when nothing needs painting.
// `unerased`: the background was erased ahead of the paint, and the window left it as it was.
bool TakeUpdate(HWND hwnd, RECT* update, bool* erase, bool clear, bool* unerased = nullptr);
// True (once) when the window's frame needs WM_NCPAINT.
bool TakeFrame(HWND hwnd);
void Redraw(HWND hwnd, const RECT* rect, UINT flags);
// Sends the windows of the calling thread that wait for them their WM_NCPAINT and
// WM_ERASEBKGND now: `root`, and the windows in its tree with `children` (all top-level
// windows for the desktop). Their WM_PAINT stays queued.
void EraseNow(HWND root, bool children);
// A window that paints over its children (no WS_CLIPCHILDREN) has them paint again
// afterwards in `area` (its client coordinates), so a child never lies under its parent.
void InvalidateChildrenUnder(HWND hwnd, const RECT& area);
// UpdateWindow for each of the window's children.
void UpdateChildren(HWND hwnd);

}  // namespace plat::user
