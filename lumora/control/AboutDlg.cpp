#include "AboutDlg.h"

#include "VexAppIcon.h"

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, 1131, m_strVersion);
  DDX_Text(pDX, 1132, m_strCopyright);
  DDX_Text(pDX, 1133, m_strNotice);
}

// The program's icon in its caption, as its other dialogs show it.
BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetAppIcon(*this);
  return TRUE;
}
