/*
 * Drives the time-lapse series from a 200 ms timer. On each tick it checks the stop flag. When the
 * next due time has passed, it stops live view if it was running, takes one still through the
 * frame, restarts live view, and advances the shot count and progress bar. The critical section
 * guards the stop flag and the live-view stop and start, so an abort cannot fall between them. The
 * run ends through Finish once the count is reached, FailShot when a capture fails, or OnAbort;
 * all three go through StopRun before EndDialog.
 */
#include "VexTimerRunDlg.h"

#include <afxcmn.h>

#include "MainFrame.h"
#include "control/VexDoc.h"
#include "control/VexErrorControl.h"

BEGIN_MESSAGE_MAP(CVexTimerRunDlg, CDialog)
ON_WM_TIMER()
ON_BN_CLICKED(CVexTimerRunDlg::kAbort, OnAbort)
ON_MESSAGE(WM_DISABLEMODAL, OnDisableModal)
END_MESSAGE_MAP()

CVexTimerRunDlg::CVexTimerRunDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CVexTimerRunDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWinApp* app = AfxGetApp()) SetIcon(app->LoadIcon(128), TRUE);
  CString text;
  text.LoadString(62496);
  SetWindowText(text);
  m_bJustShot = 0;
  m_bStopRequested = 0;
  // The timer only polls. Shot times come from m_nextDue, so a shot fires on the first 200 ms tick
  // at or after its due time.
  SetTimer(kTimer, 200, nullptr);
  CString format;
  format.LoadString(62497);
  text.Format(format, m_nHours, m_nMinutes, m_nSeconds, m_nTotalShots);
  SetDlgItemText(kCountText, text);
  if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(kBar)))
    bar->SetRange(0, static_cast<short>(m_nTotalShots & 0xFFFF));
  m_start = CTime::GetCurrentTime();
  // The first shot is due one second after opening. Later shots are spaced by m_interval, built
  // from hours, minutes and seconds: 0, 1, 30 gives 90 seconds.
  m_nextDue = m_start + CTimeSpan(0, 0, 0, 1);
  m_interval = CTimeSpan(0, m_nHours, m_nMinutes, m_nSeconds);
  return TRUE;
}

bool CVexTimerRunDlg::StopRequested() {
  CSingleLock lock(&m_lock, TRUE);
  return m_bStopRequested != 0;
}

void CVexTimerRunDlg::SetStatus(UINT id) {
  CString format, text;
  format.LoadString(id);
  // These two strings are shown as they stand; every other status string is formatted with the
  // shots taken and the total.
  if (id == 62524 || id == 62521)
    text = format;
  else
    text.Format(format, m_nShots, m_nTotalShots);
  SetDlgItemText(kStatusText, text);
  if (CWnd* status = GetDlgItem(kStatusText)) status->UpdateWindow();
}

void CVexTimerRunDlg::ShowTimeLeft() {
  const LONGLONG remaining = static_cast<LONGLONG>(m_nTotalShots) - m_nShots;
  // Time left is the interval times the shots still to take, plus the capture seconds. With a 10 s
  // interval and 5 of 8 shots taken, that is 30 s plus the capture seconds.
  const CTimeSpan left(m_interval.GetTimeSpan() * remaining + m_nCaptureSeconds);
  CString format, text;
  format.LoadString(62525);
  // Whole days are folded into the hours, so 1 day 2 hours shows as 26.
  text.Format(format, static_cast<int>(left.GetDays() * 24 + left.GetHours()), left.GetMinutes(), left.GetSeconds());
  SetDlgItemText(kTimeLeft, text);
  if (CWnd* label = GetDlgItem(kTimeLeft)) label->UpdateWindow();
}

void CVexTimerRunDlg::OnTimer(UINT_PTR nIDEvent) {
  // m_bArmed is cleared for the length of a shot, so ticks that arrive while a capture runs pass
  // to the base class and start no second shot.
  if (nIDEvent != kTimer || !m_bArmed) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  CMainFrame* frame = CMainFrame::Get();
  if (!frame) return;
  const CTime now = CTime::GetCurrentTime();
  if (StopRequested()) return;
  if (now >= m_nextDue) {
    if (frame->IsCapturing()) {
      // The interval is shorter than a capture: the series ends through a failed shot.
      m_bArmed = 0;
      KillTimer(kTimer);
      SetStatus(62524);
    }
    if (StopRequested()) return;
    m_bArmed = 0;
    // The next due time moves on from the previous due time rather than from now, so the series
    // keeps a fixed schedule even when a capture is slow.
    m_nextDue += m_interval;
    SetStatus(62522);
    m_bLiveWasRunning = frame->IsLiveRunning();
    {
      CSingleLock lock(&m_lock, TRUE);
      if (m_bLiveWasRunning) frame->StopLive();
    }
    if (StopRequested()) return;
    if (!frame->CaptureStill(1)) {
      FailShot();
      return;
    }
    {
      CSingleLock lock(&m_lock, TRUE);
      // An abort during the shot leaves live view stopped: the caller restarts it.
      if (m_bStopRequested) return;
      if (m_bLiveWasRunning) frame->StartLive();
    }
    if (StopRequested()) return;
    // The timer is re-armed only after live view is back, so the next tick can start a new shot.
    m_bArmed = 1;
    ++m_nShots;
    if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(kBar))) bar->SetPos(static_cast<int>(m_nShots));
    // Finish ends the dialog, yet the rest of this tick still runs: the error report and the
    // time-left label.
    if (m_nShots >= m_nTotalShots) Finish();
    if (m_pDoc && m_pDoc->GetLastErrorValue() == 1 && m_pErrorControl)
      m_pErrorControl->ReportError(static_cast<int>(m_pDoc->GetLastErrorType()),
                                   static_cast<int>(m_pDoc->GetLastErrorDetail()));
    m_bJustShot = 1;
    if (StopRequested()) return;
  } else if (m_bJustShot) {
    SetStatus(frame->IsCapturing() ? 62522 : 62523);
    m_bJustShot = 0;
  }
  ShowTimeLeft();
}

void CVexTimerRunDlg::StopRun() {
  SetCapture();
  m_bArmed = 0;
  KillTimer(kTimer);
}

void CVexTimerRunDlg::Finish() {
  StopRun();
  ::Sleep(100);
  EndDialog(0);
}

void CVexTimerRunDlg::FailShot() {
  StopRun();
  CMainFrame* frame = CMainFrame::Get();
  if (m_pDoc && m_pDoc->GetLastErrorValue() == 1 && frame)
    frame->ReportError(static_cast<SHORT>(m_pDoc->GetLastErrorType()), static_cast<SHORT>(m_pDoc->GetLastErrorDetail()));
  {
    // Live view is restarted under the lock only if it was running before the failed shot.
    CSingleLock lock(&m_lock, TRUE);
    if (m_bLiveWasRunning && frame) frame->StartLive();
  }
  ::Sleep(100);
  EndDialog(0);
}

LRESULT CVexTimerRunDlg::OnDisableModal(WPARAM, LPARAM) { return TRUE; }

void CVexTimerRunDlg::OnAbort() {
  SetStatus(62521);
  {
    CSingleLock lock(&m_lock, TRUE);
    // The flag is set, and the sleep taken, while the lock is held, so a tick cannot be in the
    // middle of stopping or starting live view when the abort takes effect.
    m_bStopRequested = 1;
    ::Sleep(100);
  }
  StopRun();
  ::Sleep(100);
  EndDialog(kAborted);
}

void CVexTimerRunDlg::OnCancel() { OnAbort(); }
