/*
 * Dialog asking for a new toolbar's name, cutting overlong names as typed and enabling OK only
 * when a name is present.
 */
#include "SECNewToolBar.h"

#include <string_view>

#include "controls/SECResourceIds.h"
#include "text/CodePageText.h"

BEGIN_MESSAGE_MAP(SECNewToolBar, CDialog)
  ON_EN_CHANGE(IDC_SEC_NEW_TOOLBAR_NAME, OnNameChange)
END_MESSAGE_MAP()

SECNewToolBar::SECNewToolBar(CWnd* pParent) : CDialog(IDD_SEC_NEWTOOLBAR, pParent) {}

BOOL SECNewToolBar::CutName(CString& name) {
  // Bytes of the system's code page (a kanji takes two), never half a character.
  const std::string_view text(name, static_cast<size_t>(name.GetLength()));
  const size_t kept = plat::text::CodePageHead(text, kMaxNameLength);
  // A name that already fits is left as it is.
  if (kept == text.size()) return FALSE;
  name = name.Left(static_cast<int>(kept));
  return TRUE;
}

void SECNewToolBar::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_SEC_NEW_TOOLBAR_NAME, m_strToolBarName);
}

BOOL SECNewToolBar::OnInitDialog() {
  CDialog::OnInitDialog();
  // Run once at start so the OK button reflects the initial, possibly empty, name.
  OnNameChange();
  return TRUE;
}

void SECNewToolBar::OnNameChange() {
  CWnd* edit = GetDlgItem(IDC_SEC_NEW_TOOLBAR_NAME);
  if (!edit) return;
  CString name;
  edit->GetWindowText(name);
  if (CutName(name)) {
    edit->SetWindowText(name);
    // After a cut the caret moves to the end of the shortened text.
    edit->SendMessage(EM_SETSEL, name.GetLength(), name.GetLength());
  }
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(!name.IsEmpty());
}
