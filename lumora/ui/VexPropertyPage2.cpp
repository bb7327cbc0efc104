/*
 * The save-name page: the folder, prefix and body edits are filled from the panel, and each
 * keystroke stores the edited part in the panel while the three texts together stay within
 * kMaxTyped characters. The apply and default buttons build an example name and check through the
 * document that the next save's name fits. Only when it fits are all three parts stored and the
 * panel told to apply the folder. The drive-information button opens its own dialog, and the
 * folder edit's tooltip is fed mouse moves through PreTranslateMessage.
 */
#include "VexPropertyPage2.h"

#include "VexDriveInfoDlg.h"
#include "VexMainControlView.h"
#include "control/VexCreateFileName.h"
#include "control/VexErrorControl.h"
#include "control/VexDoc.h"

BEGIN_MESSAGE_MAP(CVexPropertyPage2, CPropertyPage)
ON_BN_CLICKED(CVexPropertyPage2::kDefault, OnDefault)
ON_BN_CLICKED(CVexPropertyPage2::kApply, UpdateExample)
ON_BN_CLICKED(CVexPropertyPage2::kDriveInfo, OnDriveInfo)
ON_CONTROL_RANGE(EN_CHANGE, CVexPropertyPage2::kFolder, CVexPropertyPage2::kBody, OnEditChange)
END_MESSAGE_MAP()

namespace {
CString ItemText(CWnd& page, int id) {
  CString text;
  page.GetDlgItemText(id, text);
  return text;
}
}  // namespace

BOOL CVexPropertyPage2::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  PublishPanel();
  m_editFolder.Initialize(kFolder, this);
  m_editFolder.SetBrowseFlags(2);
  m_editPrefix.SubclassDlgItem(kPrefix, this);
  m_editBody.SubclassDlgItem(kBody, this);
  ShowTexts();
  m_wndExample.SubclassDlgItem(kExample, this);
  m_wndExample.SetPathEllipsis(TRUE);
  UpdateExample();
  m_wndToolTip.Create(this);
  CString tip;
  tip.LoadString(kFolderTip);
  m_wndToolTip.AddTool(&m_editFolder, tip);
  m_wndToolTip.Activate(TRUE);
  UpdateData(FALSE);
  Invalidate();
  return TRUE;
}

void CVexPropertyPage2::ShowTexts() {
  CVexMainControlView* panel = Panel();
  if (!panel) return;
  // Copies: typing handlers may store into the mirror while the edits are filled.
  const CString folder = panel->GetSaveFolder(), prefix = panel->GetSavePrefix(), body = panel->GetSaveBody();
  SetDlgItemText(kFolder, folder);
  SetDlgItemText(kPrefix, prefix);
  SetDlgItemText(kBody, body);
}

void CVexPropertyPage2::Refresh() {
  ShowTexts();
  UpdateExample();
  Invalidate();
  UpdateWindow();
}

void CVexPropertyPage2::OnEditChange(UINT nID) {
  CVexMainControlView* panel = Panel();
  if (!panel) return;
  const CString folder = ItemText(*this, kFolder), prefix = ItemText(*this, kPrefix), body = ItemText(*this, kBody);
  // The limit is on the three texts together: a keystroke that takes the sum past kMaxTyped stores
  // nothing, and the panel keeps the part stored last.
  if (folder.GetLength() + body.GetLength() + prefix.GetLength() > kMaxTyped) return;
  switch (nID) {
    case kFolder: panel->SetSaveFolder(folder); break;
    case kBody: panel->SetSaveBody(body); break;
    case kPrefix: panel->SetSavePrefix(prefix); break;
    default: break;
  }
}

void CVexPropertyPage2::UpdateExample() {
  CVexMainControlView* panel = Panel();
  if (!panel) return;
  CString folder = ItemText(*this, kFolder);
  const CString prefix = ItemText(*this, kPrefix), body = ItemText(*this, kBody);
  // An empty folder names no place to save: refused like a name that is too long.
  if (folder.IsEmpty()) {
    AfxMessageBox(kTooLong, MB_OK);
    return;
  }
  // Example: "C:\Image" becomes "C:\Image\", and that form, with the backslash, is what the panel
  // stores below.
  if (folder[folder.GetLength() - 1] != '\\') folder += "\\";
  const char* extension = ".jpg";
  // Format 3 gives ".bmp", format 4 gives ".tif", and any other format gives ".jpg".
  switch (panel->GetFileFormat()) {
    case 3: extension = ".bmp"; break;
    case 4: extension = ".tif"; break;
    default: break;
  }
  // The example shows the pattern of the first name ("VEX" for the setting file's name); the
  // check measures the name the next save makes, with the setting file in force.
  CString example = folder + prefix + body + extension;
  CVexCreateFileName().Expand(example, 1, "VEX");
  const CVexDoc* doc = panel->GetDocument();
  // Nothing is shown or stored while the check fails; without a document the check is skipped.
  if (doc && !doc->AutoSaveNameFits(folder, prefix, body)) {
    AfxMessageBox(kTooLong, MB_OK);
    return;
  }
  m_wndExample.SetWindowText(example);
  panel->SetSaveFolder(folder);
  panel->SetSaveBody(body);
  panel->SetSavePrefix(prefix);
  panel->ApplySaveFolder();
}

void CVexPropertyPage2::OnDefault() {
  SetDlgItemText(kFolder, "C:\\Image");
  SetDlgItemText(kPrefix, "img_");
  SetDlgItemText(kBody, "$###");
  UpdateExample();
}

void CVexPropertyPage2::OnDriveInfo() {
  CVexDriveInfoDlg dialog;
  // MFC's DoModal returns -1 only when the dialog could not be made; any other result, whichever
  // button closed it, needs nothing more.
  if (dialog.DoModal() != -1) return;
  CVexMainControlView* panel = Panel();
  if (panel && panel->GetErrorControl()) panel->GetErrorControl()->ReportError(801, 1);
}

BOOL CVexPropertyPage2::PreTranslateMessage(MSG* pMsg) {
  // The tooltip control only learns of mouse moves that are relayed to it here.
  if (pMsg->message == WM_MOUSEMOVE && m_wndToolTip.GetSafeHwnd()) m_wndToolTip.RelayEvent(pMsg);
  return CPropertyPage::PreTranslateMessage(pMsg);
}
