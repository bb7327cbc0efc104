#include "LongWork.h"

#include "MainFrame.h"

CLongWork::CLongWork(CMainFrame* frame) : frame_(frame) {
  if (!frame_) return;
  frame_->BeginOperation();
  if (frame_->GetSafeHwnd() && frame_->IsWindowEnabled()) {
    focus_ = ::GetFocus();
    frame_->EnableWindow(FALSE);
    disabled_ = true;
  }
  Step();
}

CLongWork::~CLongWork() {
  if (!frame_) return;
  if (disabled_ && frame_->GetSafeHwnd()) {
    frame_->EnableWindow(TRUE);
    if (!::GetFocus() && focus_ && ::IsWindow(focus_)) ::SetFocus(focus_);
  }
  frame_->EndOperation();
}

bool CLongWork::Step() {
  if (!frame_) return true;
  frame_->PumpPending();
  // A window the pointer crossed meanwhile set its own cursor.
  wait_.Restore();
  return !frame_->CloseWaiting();
}

bool CLongWork::Wait(DWORD millis) {
  if (!frame_) {
    ::Sleep(millis);
    return true;
  }
  const DWORD start = ::GetTickCount();
  for (;;) {
    if (!Step()) return false;
    const DWORD spent = ::GetTickCount() - start;
    if (spent >= millis) return true;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, millis - spent, QS_ALLINPUT);
  }
}

bool CLongWork::Cut() const { return frame_ && frame_->CloseWaiting(); }
