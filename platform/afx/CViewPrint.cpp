// The view's print loop, with the printing-status window whose Cancel ends the job.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "afxdlgs.h"
#include "CPreviewView.h"
#include "choosers/StockDialogIds.h"
#include "choosers/StockDialogs.h"
#include "user/EndSignals.h"

namespace {

// Set by the status window's Cancel; read by the abort procedure between pages.
thread_local bool t_userAbort = false;

// The print job this thread runs: its view, and the frames whose close waits for its end.
struct PrintJob {
  HWND view = nullptr;
  HWND main = nullptr;
  std::vector<HWND> closes;
};
thread_local PrintJob* t_job = nullptr;

// Marks the job for its length and, at its end, sends the frames the closes they met.
class RunningJob {
 public:
  RunningJob(HWND view, HWND main) : job_{view, main, {}}, outer_(std::exchange(t_job, &job_)) {}
  ~RunningJob() {
    t_job = outer_;
    for (HWND frame : job_.closes)
      if (::IsWindow(frame)) ::PostMessageA(frame, WM_CLOSE, 0, 0);
  }
  RunningJob(const RunningJob&) = delete;
  RunningJob& operator=(const RunningJob&) = delete;

 private:
  PrintJob job_;
  PrintJob* outer_;
};

BOOL CALLBACK PumpWhilePrinting(HDC, int) {
  plat::user::CloseWaits running;
  MSG msg;
  while (!t_userAbort && ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    // A close asked for cancels the job, as the status window's Cancel does, before
    // another message is taken.
    if (plat::user::LoopsEndForClose()) t_userAbort = true;
    else if (!AfxPumpMessage()) return FALSE;  // the program is quitting
  }
  return !t_userAbort;
}

class CPrintingStatus : public CDialog {
 public:
  explicit CPrintingStatus(CWnd* pParent) {
    LPCDLGTEMPLATE t = plat::afx::FindDialogTemplate(plat::choosers::StockModule(), MAKEINTRESOURCEA(IDD_PRINT_STATUS));
    if (t) CreateIndirect(t, pParent);
  }

 protected:
  void OnCancel() override { t_userAbort = true; }
};

void Report(CWnd* owner, UINT id) {
  std::string text = plat::choosers::StockString(id);
  const std::string caption = plat::choosers::StockString(IDS_PRINT_CAPTION);
  ::MessageBoxA(owner ? owner->GetSafeHwnd() : nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

BOOL plat::afx::KeepCloseWhilePrinting(HWND frame) {
  PrintJob* job = t_job;
  if (!job || !frame || !(frame == job->main || frame == job->view || ::IsChild(frame, job->view))) return FALSE;
  if (std::find(job->closes.begin(), job->closes.end(), frame) == job->closes.end()) job->closes.push_back(frame);
  return TRUE;
}

BOOL plat::afx::PrintJobRuns() { return t_job != nullptr; }

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
  if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
  CWinApp* app = AfxGetApp();
  CPrintDialog* pd = pInfo->m_pPD;
  if (pInfo->m_bPreview || pInfo->m_bDirect) {
    BOOL got = app ? app->GetPrinterDeviceDefaults(&pd->m_pd) : pd->GetDefaults();
    if (!got) {
      Report(this, IDS_NO_PRINTER);
      return FALSE;
    }
  } else {
    pd->m_pd.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
    pd->m_pd.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
    int answer = app ? app->DoPrintDialog(pd) : pd->DoModal();
    if (answer != IDOK) return FALSE;
  }
  if (!pd->m_pd.hDC && !pd->CreatePrinterDC()) {
    Report(this, IDS_NO_PRINTER);
    return FALSE;
  }
  if (!pd->PrintRange()) {
    pd->m_pd.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
    pd->m_pd.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
  }
  return TRUE;
}

void CView::OnFilePrint() {
  // The print dialog and the page loop pump messages: the frame around this view, and the
  // main window, stay until the job has ended.
  CWnd* main = AfxGetMainWnd();
  RunningJob running(m_hWnd, main ? main->GetSafeHwnd() : nullptr);
  CPrintInfo info;
  if (!OnPreparePrinting(&info)) return;
  HDC hdc = info.m_pPD->m_pd.hDC;
  if (!hdc) return;

  CString title;
  if (CDocument* doc = GetDocument()) title = doc->GetTitle();
  else if (CFrameWnd* frame = GetParentFrame()) frame->GetWindowText(title);
  DOCINFOA docInfo{sizeof(DOCINFOA), title, nullptr, nullptr, 0};

  CDC dcPrint;
  dcPrint.Attach(hdc);
  dcPrint.m_bPrinting = TRUE;
  OnBeginPrinting(&dcPrint, &info);
  ::SetAbortProc(hdc, PumpWhilePrinting);

  // The program waits while it prints; only the status window answers.
  const HWND activeBefore = ::GetActiveWindow();
  bool reenable = main && main->IsWindowEnabled();
  if (reenable) main->EnableWindow(FALSE);
  t_userAbort = false;
  CPrintingStatus status(this);
  if (status.GetSafeHwnd()) {
    status.SetDlgItemText(IDC_PRINT_DOCNAME, title);
    status.SetDlgItemText(IDC_PRINT_PRINTERNAME, info.m_pPD->GetDeviceName());
    status.ShowWindow(SW_SHOW);
    status.UpdateWindow();
  }

  bool failed = false, aborted = false;
  if (::StartDocA(hdc, &docInfo) <= 0) {
    failed = true;
  } else {
    UINT first = info.GetFromPage(), last = info.GetToPage();
    if (first < info.GetMinPage()) first = info.GetMinPage();
    if (last > info.GetMaxPage()) last = info.GetMaxPage();
    for (info.m_nCurPage = first; info.m_nCurPage <= last && info.m_nCurPage != 0; ++info.m_nCurPage) {
      OnPrepareDC(&dcPrint, &info);
      if (!info.m_bContinuePrinting) break;
      if (status.GetSafeHwnd()) {
        CString page;
        page.Format(plat::choosers::StockString(IDS_PRINT_PAGE).c_str(), info.m_nCurPage);
        status.SetDlgItemText(IDC_PRINT_PAGENUM, page);
      }
      info.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
      dcPrint.DPtoLP(&info.m_rectDraw);
      // SP_APPABORT: the view abandoned the job itself and has said why.
      if (int started = ::StartPage(hdc); started <= 0) {
        (started == SP_APPABORT ? aborted : failed) = true;
        break;
      }
      OnPrint(&dcPrint, &info);
      int ended = ::EndPage(hdc);
      if (t_userAbort || ended == SP_APPABORT || ended == SP_USERABORT) {
        aborted = true;
        break;
      }
      if (ended <= 0) {
        failed = true;
        break;
      }
    }
    if (failed || aborted) ::AbortDoc(hdc);
    else if (::EndDoc(hdc) <= 0) failed = true;
  }

  if (reenable) main->EnableWindow(TRUE);
  OnEndPrinting(&dcPrint, &info);
  if (status.GetSafeHwnd()) status.DestroyWindow();
  // The job's windows took the activation. Once they are gone, and nothing else took it (the
  // caller may keep the main window disabled a while yet), the window that had it gets it
  // back, so that keys pressed meanwhile reach the program.
  if (!::GetActiveWindow() && ::IsWindow(activeBefore)) ::SetActiveWindow(activeBefore);
  ::SetAbortProc(hdc, nullptr);
  dcPrint.Detach();
  if (failed) Report(this, IDS_PRINT_FAILED);
}
