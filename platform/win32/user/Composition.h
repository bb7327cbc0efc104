// How windows share the one screen: every window draws straight onto it, clipped to
// the part of it that nothing above covers. There is no per-window backing store, so a
// window that is uncovered is asked to paint again, as on the classic desktop (a window
// that saves the bits under it puts them back first: SavedBits.h).
#pragma once
#include "../WinUser.h"
#include "display/InputEvent.h"
#include "gdi/Region.h"

namespace plat::user {

// The part of a window (client area, or the whole window with DCX_WINDOW) that shows
// on the screen, in screen coordinates. DCX_CLIPCHILDREN and DCX_CLIPSIBLINGS add to
// what the window's own styles ask for.
gdi::Region VisibleRegion(HWND hwnd, DWORD dcxFlags);

// True while LockWindowUpdate holds the window or one of its ancestors.
bool LockedAgainstDrawing(HWND hwnd);

// Fills the part of `screenRect` that no top-level window covers with the desktop colour.
void PaintDesktop(const RECT& screenRect);

// Shows what was drawn since last time; does nothing until windows have drawn on the
// screen. The message loop calls it when a thread runs out of messages.
void PresentScreen();
// Told by a message loop as it takes a message: it presents when it runs out of them.
void LoopTookMessage();
// Noted by everything that draws on the screen for windows.
void ScreenInUse();
// While it lives a paint is under way on this thread (a WM_PAINT with the children it
// painted over, an UpdateWindow): the screen's own thread shows nothing of it half done.
class PaintUnderWay {
 public:
  PaintUnderWay();
  ~PaintUnderWay();
  PaintUnderWay(const PaintUnderWay&) = delete;
  PaintUnderWay& operator=(const PaintUnderWay&) = delete;

 private:
  bool held_;
};
// Feeds what the screen's back end received (mouse, keys, text) into the window manager's
// input, and a close asked for by a signal (EndSignals.h); the back end wakes waiting
// message loops when something arrives.
void PumpScreenInput();
// True while the back end holds input not yet pumped, or a signal's close is not yet looked
// at. A loop checks it with the kernel lock held before it sleeps: input that came after
// its pump must not wait for the next wake-up.
bool ScreenInputWaiting();
// True while the desktop's close waits among the back end's input, not yet pumped.
bool ScreenCloseWaiting();
// One event of the back end's input into the window manager: keys through the key
// table, text through the filter that keeps what typing makes. The test driver's input
// goes this way too.
void DeliverScreenInput(const display::InputEvent& ev);
bool ScreenWasUsed();

}  // namespace plat::user
