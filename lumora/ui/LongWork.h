// CLongWork: work that runs on the window's thread for long (a folder's thumbnails made
// again, many pictures deleted, a large picture loaded, a preview page laid out, a print).
// What a closed menu or box covered is drawn again before it starts; the wait cursor shows
// and the main window takes no input while it runs (in a print preview the preview's bar
// stays live: it is the only way on or out); and it counts as one of the frame's operations,
// so it is one waiting state, as a modal loop is: a close asked meanwhile waits for it, and
// every command, by whatever road it comes, waits for its end (CMainFrame::HoldCommand).
// Between two of its steps Step() dispatches every message that waits (paint, timers, sent
// and posted messages, the input of the windows that stay live): nothing it dispatches
// starts work of its own. Once a close is asked, or a command of the preview's bar waits, it
// answers false, and the work stops there with every step done whole. Without a frame it
// shows nothing and is never cut.
#pragma once
#include <afxwin.h>

class CMainFrame;

class CLongWork {
 public:
  explicit CLongWork(CMainFrame* frame);
  ~CLongWork();
  CLongWork(const CLongWork&) = delete;
  CLongWork& operator=(const CLongWork&) = delete;

  // Between two steps: what waits dispatched; false once the work is to stop.
  bool Step();
  // A pause of the work (the moment a printer is given before each picture), with what
  // comes meanwhile dispatched; false, at once, when the work is to stop.
  bool Wait(DWORD millis);
  // The work is to stop: a close is asked, or the preview's bar gave a command.
  bool Cut() const;

 private:
  CMainFrame* frame_;
  CWaitCursor wait_;
  HWND focus_ = nullptr;  // had the keys before the window was disabled for the work
  bool disabled_ = false;
};
