/*
 * The Option page: checks and radios mirror the panel's print, colour-mode, enhancement,
 * noise-reduction, reduced-save and shading settings, and each click writes its setting to the
 * panel. Contrast, level and sharpness are edits with spins kept to [0, kOffsetMax], greyed while
 * automatic enhancement is at 1. The shading level is kept to [0, kShadingMax] and greyed while
 * the shading option is at 1. Typing stores a clamped number into the page's copy and the panel,
 * and leaving an edit writes the copy back, so an emptied edit never reaches the panel.
 */
#include "VexPropertyPage5.h"

#include <algorithm>

#include "VexMainControlView.h"

BEGIN_MESSAGE_MAP(CVexPropertyPage5, CPropertyPage)
ON_BN_CLICKED(CVexPropertyPage5::kAutoPrint, OnAutoPrint)
ON_BN_CLICKED(CVexPropertyPage5::kEnhancement, OnEnhancement)
ON_BN_CLICKED(CVexPropertyPage5::kReduce, OnReduce)
ON_CBN_SELCHANGE(CVexPropertyPage5::kReduceSize, OnSelchangeReduceSize)
ON_BN_CLICKED(CVexPropertyPage5::kNoiseReduction, OnNoiseReduction)
ON_BN_CLICKED(CVexPropertyPage5::kShading, OnShading)
ON_EN_CHANGE(CVexPropertyPage5::kShadingLevel, OnShadingLevelChange)
ON_EN_KILLFOCUS(CVexPropertyPage5::kShadingLevel, OnShadingLevelLeft)
ON_BN_CLICKED(CVexPropertyPage5::kShadingLive, OnShadingLive)
ON_BN_CLICKED(CVexPropertyPage5::kEnhanceLive, OnEnhanceLive)
ON_CONTROL_RANGE(BN_CLICKED, CVexPropertyPage5::kColor, CVexPropertyPage5::kNegative, OnColorMode)
ON_CONTROL_RANGE(EN_CHANGE, CVexPropertyPage5::kContrast, CVexPropertyPage5::kSharpness, OnOffsetChange)
ON_CONTROL_RANGE(EN_KILLFOCUS, CVexPropertyPage5::kContrast, CVexPropertyPage5::kSharpness, OnOffsetLeft)
END_MESSAGE_MAP()

void CVexPropertyPage5::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kContrastSpin, m_wndContrastSpin);
  DDX_Control(pDX, kLevelSpin, m_wndLevelSpin);
  DDX_Control(pDX, kSharpnessSpin, m_wndSharpnessSpin);
  DDX_Control(pDX, kShadingSpin, m_wndShadingSpin);
  DDX_Control(pDX, kReduceSize, m_wndReduceSize);
  DDX_Control(pDX, kNoiseNote, m_wndNoiseNote);
  DDX_Text(pDX, kContrast, m_nContrast);
  DDX_Text(pDX, kLevel, m_nLevel);
  DDX_Text(pDX, kSharpness, m_nSharpness);
  DDX_Text(pDX, kShadingLevel, m_nShadingLevel);
}

BOOL CVexPropertyPage5::OnInitDialog() {
  // The panel is published before the base OnInitDialog, whose data exchange fills the edits and
  // so sends their change notifications while the panel pointer is already in place.
  PublishPanel();
  CPropertyPage::OnInitDialog();
  m_wndReduceSize.ResetContent();
  // The strings go in at indices 0, 1 and 2, which is the form in which the panel's resize size is
  // read and stored.
  for (const char* size : {"75%", "50%", "25%"}) m_wndReduceSize.AddString(size);
  m_wndNoiseNote.SetTextColor(0x0000FF);
  ShowValues();
  if (CVexMainControlView* panel = Panel()) panel->UpdateStatusText();
  return TRUE;
}

void CVexPropertyPage5::ShowValues() {
  CVexMainControlView* panel = Panel();
  if (!panel) return;
  CheckDlgButton(kAutoPrint, panel->GetAutoPrint() ? BST_CHECKED : BST_UNCHECKED);
  for (int id = kColor; id <= kNegative; ++id)
    CheckDlgButton(id, id - kColor == panel->GetColorMode() ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kEnhancement, panel->GetAutoEnhance() ? BST_CHECKED : BST_UNCHECKED);
  // The spin ranges are set again on each fill, before the positions are given.
  for (CSpinButtonCtrl* spin : {&m_wndContrastSpin, &m_wndLevelSpin, &m_wndSharpnessSpin}) spin->SetRange(0, kOffsetMax);
  m_nContrast = panel->GetContrastOffset();
  m_nSharpness = panel->GetSharpnessOffset();
  m_nLevel = panel->GetLevelOffset();
  m_wndContrastSpin.SetPos(m_nContrast);
  m_wndSharpnessSpin.SetPos(m_nSharpness);
  m_wndLevelSpin.SetPos(m_nLevel);
  // Automatic enhancement at 1 greys the three offset edits.
  const BOOL offsetsEditable = panel->GetAutoEnhance() != 1;
  for (int id : {kContrast, kLevel, kSharpness})
    if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(offsetsEditable);
  CheckDlgButton(kNoiseReduction, panel->GetAutoNoiseReduction() ? BST_CHECKED : BST_UNCHECKED);
  m_wndReduceSize.SetCurSel(panel->GetResizeSaveSize());
  CheckDlgButton(kReduce, panel->GetResizeSave() ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kEnhanceLive, panel->GetAutoEnhanceLive() ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kShadingLive, panel->GetShadingLive() ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kShading, panel->GetShadingOption() ? BST_CHECKED : BST_UNCHECKED);
  m_wndShadingSpin.SetRange(0, kShadingMax);
  m_nShadingLevel = panel->GetShadingLevel();
  m_wndShadingSpin.SetPos(m_nShadingLevel);
  if (CWnd* level = GetDlgItem(kShadingLevel)) level->EnableWindow(panel->GetShadingOption() != 1);
}

void CVexPropertyPage5::Refresh() {
  ShowValues();
  UpdateData(FALSE);
  Invalidate();
  UpdateWindow();
}

void CVexPropertyPage5::OnAutoPrint() {
  if (CVexMainControlView* panel = Panel()) panel->SetAutoPrint(IsDlgButtonChecked(kAutoPrint) ? 1 : 0);
}

void CVexPropertyPage5::OnEnhancement() {
  if (CVexMainControlView* panel = Panel()) panel->SetAutoEnhance(IsDlgButtonChecked(kEnhancement) ? 1 : 0);
}

void CVexPropertyPage5::OnReduce() {
  if (CVexMainControlView* panel = Panel()) panel->SetResizeSave(IsDlgButtonChecked(kReduce) ? 1 : 0);
}

void CVexPropertyPage5::OnSelchangeReduceSize() {
  if (CVexMainControlView* panel = Panel()) panel->SetResizeSaveSize(m_wndReduceSize.GetCurSel());
}

void CVexPropertyPage5::OnNoiseReduction() {
  if (CVexMainControlView* panel = Panel()) panel->SetAutoNoiseReduction(IsDlgButtonChecked(kNoiseReduction) ? 1 : 0);
}

void CVexPropertyPage5::OnColorMode(UINT nID) {
  // The radio's place in kColor..kNegative is the mode stored: kColor gives 0 and kNegative gives
  // 2.
  if (CVexMainControlView* panel = Panel()) panel->SetColorMode(static_cast<int>(nID) - kColor);
}

void CVexPropertyPage5::OnShading() {
  if (Initialising()) return;
  // The edits are read into the page's copies before the option is stored.
  UpdateData(TRUE);
  Panel()->SetShadingOption(IsDlgButtonChecked(kShading) ? 1 : 0);
}

void CVexPropertyPage5::OnShadingLive() {
  if (Initialising()) return;
  UpdateData(TRUE);
  Panel()->SetShadingLive(IsDlgButtonChecked(kShadingLive) ? 1 : 0);
}

void CVexPropertyPage5::OnEnhanceLive() {
  if (Initialising()) return;
  Panel()->SetAutoEnhanceLive(IsDlgButtonChecked(kEnhanceLive) ? 1 : 0);
}

int* CVexPropertyPage5::NumberValue(UINT nID) {
  switch (nID) {
    case kContrast: return &m_nContrast;
    case kLevel: return &m_nLevel;
    case kSharpness: return &m_nSharpness;
    // Any id that is not an offset edit, kShadingLevel among them, gives the shading level's copy.
    default: return &m_nShadingLevel;
  }
}

// An emptied edit waits for its digits: the value in force stays, and comes back into the
// edit when the focus leaves it without a number.
void CVexPropertyPage5::OnShadingLevelChange() {
  if (Initialising() || !AfxGetMainWnd()) return;
  // Kept to the spin's range, as typed values beyond it would reach the shading tables.
  if (!TakeTypedNumber(kShadingLevel, m_nShadingLevel, 0, static_cast<int>(kShadingMax))) return;
  Panel()->SetShadingLevel(m_nShadingLevel);
}

void CVexPropertyPage5::OnOffsetChange(UINT nID) {
  if (Initialising() || !AfxGetMainWnd()) return;
  int* value = NumberValue(nID);
  // Kept to the spin's range both ways.
  if (!TakeTypedNumber(static_cast<int>(nID), *value, 0, static_cast<int>(kOffsetMax))) return;
  CVexMainControlView* panel = Panel();
  if (nID == kContrast)
    panel->SetContrastOffset(*value);
  else if (nID == kLevel)
    panel->SetLevelOffset(*value);
  else
    panel->SetSharpnessOffset(*value);
}

void CVexPropertyPage5::OnOffsetLeft(UINT nID) {
  if (Initialising()) return;
  ShowNumber(static_cast<int>(nID), *NumberValue(nID));
}

// Leaving the shading edit restores its text the same way as leaving an offset edit.
void CVexPropertyPage5::OnShadingLevelLeft() { OnOffsetLeft(kShadingLevel); }
