#include "VexPrintNowDlg.h"

#include "VexAppIcon.h"

BEGIN_MESSAGE_MAP(CVexPrintNowDlg, CDialog)
ON_WM_CLOSE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(WM_DISABLEMODAL, OnDisableModal)
END_MESSAGE_MAP()

CVexPrintNowDlg::CVexPrintNowDlg(CWnd* pParent, CWnd* pOwner) : CDialog(IDD, pParent), m_pOwner(pOwner) {
  Create(IDD, pParent);
}

void CVexPrintNowDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDCANCEL, m_cancelButton);
  DDX_Control(pDX, 1113, m_title);
  DDX_Control(pDX, 1110, m_document);
  DDX_Control(pDX, 1111, m_printer);
  DDX_Control(pDX, 1112, m_page);
}

BOOL CVexPrintNowDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetAppIcon(*this);
  CenterWindow(CWnd::GetDesktopWindow());
  return TRUE;
}

void CVexPrintNowDlg::ForwardCancel() {
  if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

void CVexPrintNowDlg::OnCancel() { ForwardCancel(); }
// A close asked of the window (Alt+F4 while it holds the keys, the desktop's close) cancels
// the job and is passed to the owner, the main window, which ends the program once the job
// has ended, as the desktop's close does.
void CVexPrintNowDlg::OnClose() {
  ForwardCancel();
  if (CWnd* owner = GetOwner()) owner->PostMessage(WM_CLOSE);
}

void CVexPrintNowDlg::BeginCapture() {
  SetFocus();
  SetCapture();
}

void CVexPrintNowDlg::EndCapture(CWnd* pFocus) {
  ::ReleaseCapture();
  if (pFocus && pFocus->m_hWnd) pFocus->SetFocus();
}

// The window's capture keeps the mouse from the rest of the program while it prints, and
// takes the presses meant for Cancel too: a press and release over Cancel is its click, as
// the button's own capture would make it, shown pushed while the mouse is down over it.
// Presses anywhere else do nothing.
bool CVexPrintNowDlg::OverCancel(CPoint point) const {
  if (!m_cancelButton.m_hWnd || !m_cancelButton.IsWindowVisible() || !m_cancelButton.IsWindowEnabled()) return false;
  CRect button;
  m_cancelButton.GetWindowRect(&button);
  ScreenToClient(&button);
  return button.PtInRect(point) != FALSE;
}

void CVexPrintNowDlg::OnLButtonDown(UINT, CPoint point) {
  m_bCancelHeld = OverCancel(point);
  if (m_bCancelHeld) m_cancelButton.SetState(TRUE);
}

// A quick second press is a double click here; to the button it is one more press.
void CVexPrintNowDlg::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CVexPrintNowDlg::OnMouseMove(UINT, CPoint point) {
  if (m_bCancelHeld) m_cancelButton.SetState(OverCancel(point));
}

void CVexPrintNowDlg::OnLButtonUp(UINT, CPoint point) {
  if (!m_bCancelHeld) return;
  m_bCancelHeld = false;
  m_cancelButton.SetState(FALSE);
  if (OverCancel(point))
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(m_cancelButton.m_hWnd));
}

void CVexPrintNowDlg::OnCaptureChanged(CWnd*) {
  if (!m_bCancelHeld) return;
  m_bCancelHeld = false;
  if (m_cancelButton.m_hWnd) m_cancelButton.SetState(FALSE);
}

LRESULT CVexPrintNowDlg::OnDisableModal(WPARAM, LPARAM) { return TRUE; }
