#include "LongWork.h"

#include "MainFrame.h"

CLongWork::CLongWork(CMainFrame* frame) : frame_(frame) {
  if (!frame_) return;
  frame_->BeginOperation();
  ++frame_->m_nLongWorkDepth;
  // A preview's bar is a child of the preview's view, inside the frame: the frame stays enabled
  // for it, and the preview has taken the frame's menu bar and accelerators away meanwhile.
  if (frame_->GetSafeHwnd() && frame_->IsWindowEnabled() && !frame_->PreviewShown()) {
    focus_ = ::GetFocus();
    frame_->EnableWindow(FALSE);
    disabled_ = true;
  }
  Step();
}

CLongWork::~CLongWork() {
  if (!frame_) return;
  const bool outermost = --frame_->m_nLongWorkDepth == 0;
  if (disabled_ && frame_->GetSafeHwnd()) {
    frame_->EnableWindow(TRUE);
    if (!::GetFocus() && focus_ && ::IsWindow(focus_)) ::SetFocus(focus_);
  }
  // An enable of the frame met inside the work (its own, done before its end) is done now.
  if (outermost && std::exchange(frame_->m_bEnableHeld, 0)) frame_->EnableFrame(TRUE);
  frame_->EndOperation();
}

bool CLongWork::Step() {
  if (!frame_) return true;
  frame_->PumpPending();
  // A window the pointer crossed meanwhile set its own cursor.
  wait_.Restore();
  return !Cut();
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

bool CLongWork::Cut() const { return frame_ && (frame_->CloseWaiting() || frame_->PreviewCommandWaiting()); }
