/*
 * The Live page: radio buttons and checks mirror the panel's direction, flip, white-balance sample
 * shape, focus-mark and colour-balance settings, and each click writes its one setting back to the
 * panel at once. The R, G and B edits with their spins hold the page's copies m_nRed, m_nGreen and
 * m_nBlue, kept to [-10, 10]. Typing stores a clamped value into the panel, and leaving an edit
 * writes the value in force back into it. The white-balance check arms the Start button, which
 * runs the balance and then disarms both.
 */
#include "VexPropertyPage3.h"

#include <algorithm>

#include "VexMainControlView.h"

BEGIN_MESSAGE_MAP(CVexPropertyPage3, CPropertyPage)
ON_BN_CLICKED(CVexPropertyPage3::kWB, OnWB)
ON_BN_CLICKED(CVexPropertyPage3::kStart, OnStart)
ON_BN_CLICKED(CVexPropertyPage3::kFocusDocking, OnFocusDocking)
ON_BN_CLICKED(CVexPropertyPage3::kFocusOn, OnFocusOn)
ON_BN_CLICKED(CVexPropertyPage3::kColorBalance, OnColorBalance)
ON_CONTROL_RANGE(BN_CLICKED, CVexPropertyPage3::kDirection0, CVexPropertyPage3::kFlip, OnDirection)
ON_CONTROL_RANGE(BN_CLICKED, CVexPropertyPage3::kPoint, CVexPropertyPage3::kRectangle, OnSampleShape)
ON_CONTROL_RANGE(BN_CLICKED, CVexPropertyPage3::kStart, CVexPropertyPage3::kStartSpare, OnStartSpare)
ON_CONTROL_RANGE(EN_CHANGE, CVexPropertyPage3::kRed, CVexPropertyPage3::kBlue, OnColorChange)
ON_CONTROL_RANGE(EN_KILLFOCUS, CVexPropertyPage3::kRed, CVexPropertyPage3::kBlue, OnColorLeft)
END_MESSAGE_MAP()

namespace {
constexpr int kColorMin = -10, kColorMax = 10;
}  // namespace

void CVexPropertyPage3::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  // The controls are subclassed on the first exchange, which the base OnInitDialog makes, so the
  // labels and spins are usable only after that call.
  DDX_Control(pDX, kRedLabel, m_wndRed);
  DDX_Control(pDX, kGreenLabel, m_wndGreen);
  DDX_Control(pDX, kBlueLabel, m_wndBlue);
  DDX_Control(pDX, kRedSpin, m_wndRedSpin);
  DDX_Control(pDX, kGreenSpin, m_wndGreenSpin);
  DDX_Control(pDX, kBlueSpin, m_wndBlueSpin);
  DDX_Text(pDX, kRed, m_nRed);
  DDX_Text(pDX, kGreen, m_nGreen);
  DDX_Text(pDX, kBlue, m_nBlue);
  DDV_MinMaxInt(pDX, m_nBlue, kColorMin, kColorMax);
}

BOOL CVexPropertyPage3::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  PublishPanel();
  // COLORREF is 0x00BBGGRR: 0x000080 is dark red and 0x800000 dark blue, so each label shows in
  // its own colour.
  m_wndRed.SetTextColor(0x000080).SetFontBold(TRUE);
  m_wndGreen.SetTextColor(0x008000).SetFontBold(TRUE);
  m_wndBlue.SetTextColor(0x800000).SetFontBold(TRUE);
  for (CSpinButtonCtrl* spin : {&m_wndRedSpin, &m_wndGreenSpin, &m_wndBlueSpin}) spin->SetRange(kColorMin, kColorMax);
  ShowValues();
  if (CButton* wb = static_cast<CButton*>(GetDlgItem(kWB)))
    wb->SetIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(kWBIcon) : nullptr);
  return TRUE;
}

void CVexPropertyPage3::ShowValues() {
  CVexMainControlView* panel = Panel();
  if (!panel) return;
  CheckDlgButton(kFlip, panel->GetFlip() ? BST_CHECKED : BST_UNCHECKED);
  const int direction = panel->GetDirection();
  for (int id = kDirection0; id <= kDirection3; ++id)
    CheckDlgButton(id, id == kDirection0 + direction ? BST_CHECKED : BST_UNCHECKED);
  const int rect = panel->GetWBSampleRect() ? 1 : 0;
  CheckDlgButton(kPoint, rect ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kRectangle, rect ? BST_CHECKED : BST_UNCHECKED);
  // Start stays off until the white-balance check arms it in OnWB.
  if (CWnd* start = GetDlgItem(kStart)) start->EnableWindow(FALSE);
  CheckDlgButton(kFocusOn, panel->GetFocusTargetState() ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kFocusDocking, panel->GetFocusTargetDocking() ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kColorBalance, panel->GetRGBOption() ? BST_CHECKED : BST_UNCHECKED);
  m_nRed = panel->GetRGBRed();
  m_nGreen = panel->GetRGBGreen();
  m_nBlue = panel->GetRGBBlue();
  m_wndRedSpin.SetPos(m_nRed);
  m_wndGreenSpin.SetPos(m_nGreen);
  m_wndBlueSpin.SetPos(m_nBlue);
  // With the colour-balance option at 1 the three edits are greyed, and only the panel's values
  // show.
  const BOOL editable = panel->GetRGBOption() != 1;
  for (int id : {kRed, kGreen, kBlue})
    if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(editable);
}

void CVexPropertyPage3::Refresh() {
  ShowValues();
  CheckDlgButton(kWB, BST_UNCHECKED);
  UpdateData(FALSE);
  Invalidate();
  UpdateWindow();
}

void CVexPropertyPage3::OnDirection(UINT nID) {
  CVexMainControlView* panel = Panel();
  if (!panel) return;
  if (nID == kFlip) {
    panel->SetFlip(IsDlgButtonChecked(kFlip) ? 1 : 0);
    return;
  }
  // The first checked radio gives the direction; with none checked nothing is stored.
  for (int id = kDirection0; id <= kDirection3; ++id)
    if (IsDlgButtonChecked(id)) {
      panel->SetDirection(id - kDirection0);
      break;
    }
}

void CVexPropertyPage3::OnSampleShape(UINT nID) {
  if (CVexMainControlView* panel = Panel()) panel->SetWBSampleRect(nID == kRectangle ? 1 : 0);
}

void CVexPropertyPage3::OnWB() {
  if (CWnd* start = GetDlgItem(kStart)) start->EnableWindow(IsDlgButtonChecked(kWB) ? TRUE : FALSE);
  if (CVexMainControlView* panel = Panel()) panel->ToggleWhiteBalanceArea();
}

void CVexPropertyPage3::OnStart() {
  if (CVexMainControlView* panel = Panel()) {
    panel->RunWhiteBalance();
    panel->EndWhiteBalanceArea();
  }
  // Both are disarmed even without a panel, so the page returns to its resting state.
  CheckDlgButton(kWB, BST_UNCHECKED);
  if (CWnd* start = GetDlgItem(kStart)) start->EnableWindow(FALSE);
}

// The range entry that also names "Start": the entry above takes its clicks.
void CVexPropertyPage3::OnStartSpare(UINT) {}

void CVexPropertyPage3::OnFocusOn() {
  if (CVexMainControlView* panel = Panel()) panel->SetFocusTargetState(IsDlgButtonChecked(kFocusOn) ? 1 : 0);
}

void CVexPropertyPage3::OnFocusDocking() {
  if (CVexMainControlView* panel = Panel()) panel->SetFocusTargetDocking(IsDlgButtonChecked(kFocusDocking) ? 1 : 0);
}

void CVexPropertyPage3::OnColorBalance() {
  if (Initialising()) return;
  UpdateData(TRUE);
  Panel()->SetRGBOption(IsDlgButtonChecked(kColorBalance) ? 1 : 0);
}

int* CVexPropertyPage3::ColorValue(UINT nID) { return nID == kRed ? &m_nRed : nID == kGreen ? &m_nGreen : &m_nBlue; }

// An emptied step, or a lone minus sign, waits for its digits: the value in force stays,
// and comes back into the edit when the focus leaves it without a number.
void CVexPropertyPage3::OnColorChange(UINT nID) {
  if (Initialising() || !AfxGetMainWnd()) return;
  int typed = 0;
  if (!TypedNumber(static_cast<int>(nID), typed)) return;
  // B's own range check may prompt; the value read is clamped all the same.
  UpdateData(TRUE);
  int* value = ColorValue(nID);
  *value = std::clamp(typed, kColorMin, kColorMax);
  if (*value != typed) ShowNumber(static_cast<int>(nID), *value);
  CVexMainControlView* panel = Panel();
  const auto v = static_cast<SHORT>(*value);
  if (nID == kRed)
    panel->SetRGBRed(v);
  else if (nID == kGreen)
    panel->SetRGBGreen(v);
  else
    panel->SetRGBBlue(v);
}

void CVexPropertyPage3::OnColorLeft(UINT nID) {
  if (Initialising()) return;
  // An edit left empty or holding a lone minus shows the copy again, which is the last value
  // taken.
  ShowNumber(static_cast<int>(nID), *ColorValue(nID));
}
