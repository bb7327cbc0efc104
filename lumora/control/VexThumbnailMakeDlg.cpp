/*
 * Binds the progress dialog's text and bar, gives it the program icon and a place at the desktop's
 * centre, and passes any close asked of it to its owner instead.
 */
#include "VexThumbnailMakeDlg.h"

#include "VexAppIcon.h"

BEGIN_MESSAGE_MAP(CVexThumbnailMakeDlg, CDialog)
ON_WM_CLOSE()
END_MESSAGE_MAP()

void CVexThumbnailMakeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, 1116, m_text);
  DDX_Control(pDX, 1115, m_progress);
}

BOOL CVexThumbnailMakeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetAppIcon(*this);
  CenterWindow(CWnd::GetDesktopWindow());
  return TRUE;
}

void CVexThumbnailMakeDlg::OnClose() {
  if (CWnd* owner = GetOwner()) owner->PostMessage(WM_CLOSE);
}
