// CLongWork: work that runs on the window's thread for long (a folder's thumbnails made
// again, many pictures deleted, a large picture loaded, a preview page laid out). What a
// closed menu or box covered is drawn again before it starts; the wait cursor shows and the
// main window takes no input while it runs; and it counts as one of the frame's operations,
// so a close asked meanwhile waits for it. Between two of its steps Step() lets paint and
// that close through; once a close is asked it answers false, and the work stops there with
// every step done whole. Without a frame it shows nothing and is never cut.
#pragma once
#include <afxwin.h>

class CMainFrame;

class CLongWork {
 public:
  explicit CLongWork(CMainFrame* frame);
  ~CLongWork();
  CLongWork(const CLongWork&) = delete;
  CLongWork& operator=(const CLongWork&) = delete;

  // Between two steps: paint and a close let through; false once a close waits.
  bool Step();
  // A pause of the work (the moment a printer is given before each picture), with paint and
  // the close let through meanwhile; false, at once, when a close is asked.
  bool Wait(DWORD millis);
  // A close is asked: the work stops at its next step.
  bool Cut() const;

 private:
  CMainFrame* frame_;
  CWaitCursor wait_;
  HWND focus_ = nullptr;  // had the keys before the window was disabled for the work
  bool disabled_ = false;
};
