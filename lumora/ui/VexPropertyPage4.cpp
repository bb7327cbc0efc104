/*
 * The Timer page: the time-lapse check, the interval in a date/time control and the shot count go
 * to the panel as they change, and each change recomputes the total time and size shown beneath.
 * The interval's hours travel as the control's year (2000 + hours), so reading it back takes the
 * year modulo 100. The shot edit is read through TypedNumber, so an emptied edit keeps the count
 * in force until a number is typed or the focus leaves. OnPaint and the sheet also recompute the
 * totals, writing the labels only when their text differs.
 */
#include "VexPropertyPage4.h"

#include <algorithm>
#include <utility>

#include "VexMainControlView.h"

BEGIN_MESSAGE_MAP(CVexPropertyPage4, CPropertyPage)
ON_BN_CLICKED(CVexPropertyPage4::kEnableTimer, OnEnableTimer)
ON_CONTROL(EN_CHANGE, CVexPropertyPage4::kInterval, OnIntervalChange)
ON_EN_CHANGE(CVexPropertyPage4::kShots, OnShotsChange)
ON_EN_KILLFOCUS(CVexPropertyPage4::kShots, OnShotsLeft)
ON_WM_PAINT()
ON_CONTROL(EN_KILLFOCUS, CVexPropertyPage4::kInterval, OnIntervalChange)
END_MESSAGE_MAP()

namespace {
// The date/time control holds the interval's hours as the year 2000 + hours.
constexpr int kBaseYear = 2000;
}  // namespace

void CVexPropertyPage4::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kEnableTimer, m_btnEnable);
  DDX_Control(pDX, kShotsSpin, m_wndShotsSpin);
  DDX_Text(pDX, kShots, m_nShots);
  DDX_Text(pDX, kTotalTime, m_strTotalTime);
  DDX_Text(pDX, kTotalSize, m_strTotalSize);
}

BOOL CVexPropertyPage4::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  {
    CClientDC dc(this);
    // A 12-point bold font in logical units for the screen: at 96 dots per inch, -MulDiv(12, 96,
    // 72) is -16, and the negative height asks for that character height.
    m_font.CreateFont(-::MulDiv(12, dc.GetDeviceCaps(LOGPIXELSY), 72), 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0,
                      VARIABLE_PITCH, nullptr);
  }
  PublishPanel();
  ShowInterval();
  m_wndInterval.SetFormat("yy  :  mm  :  ss");
  m_wndShotsSpin.SetRange32(0, kMaxShots);
  if (CVexMainControlView* panel = Panel()) {
    m_nShots = panel->GetTotalShots();
    m_wndShotsSpin.SetPos32(m_nShots);
  }
  m_wndInterval.CreateOverDlgItem(kInterval, this, SEC_DTS_UPDOWN, WS_CHILD | WS_TABSTOP, WS_EX_CLIENTEDGE);
  m_wndInterval.SetFieldIndex(kIntervalField);
  if (CWnd* interval = GetDlgItem(kInterval)) interval->SetFont(&m_font);
  if (CVexMainControlView* panel = Panel())
    CheckDlgButton(kEnableTimer, panel->GetEnableTimeLapse() ? BST_CHECKED : BST_UNCHECKED);
  UpdateTotals();
  UpdateData(FALSE);
  Invalidate();
  return TRUE;
}

void CVexPropertyPage4::ShowInterval() {
  CVexMainControlView* panel = Panel();
  if (!panel) return;
  m_wndInterval.SetDateTime(
      COleDateTime(kBaseYear + panel->GetIntervalHour(), 1, 1, 0, panel->GetIntervalMin(), panel->GetIntervalSec()));
}

void CVexPropertyPage4::Refresh() {
  CVexMainControlView* panel = Panel();
  if (!panel) return;
  ShowInterval();
  m_nShots = panel->GetTotalShots();
  m_wndShotsSpin.SetRange32(0, kMaxShots);
  m_wndShotsSpin.SetPos32(m_nShots);
  CheckDlgButton(kEnableTimer, panel->GetEnableTimeLapse() ? BST_CHECKED : BST_UNCHECKED);
  UpdateTotals();
  UpdateData(FALSE);
  Invalidate();
  UpdateWindow();
}

void CVexPropertyPage4::UpdateTotals() {
  CVexMainControlView* panel = Panel();
  if (!panel || !m_wndInterval.GetSafeHwnd()) return;
  const COleDateTime& interval = m_wndInterval.GetDateTime();
  // Example: an interval of 1 hour (year 2001), 0 minutes and 30 seconds gives 3630 seconds; 10
  // shots make 36300, shown as "10 :  5 :  0" before the capture estimate is added.
  const long long seconds =
      (interval.GetYear() % 100) * 3600LL + interval.GetMinute() * 60LL + interval.GetSecond();
  // Each recompute that passes the checks above also hands the shot count to the panel.
  panel->SetTotalShots(m_nShots);
  long long total = m_nShots * seconds;
  // With no shots the total stays zero, and the capture estimate is left out.
  if (m_nShots > 0) total += panel->EstimateCaptureSeconds();
  // Hours run past a day.
  m_strTotalTime.Format("%2d : %2d : %2d", static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60),
                        static_cast<int>(total % 60));
  m_strTotalSize.Format("%5.1f MB", panel->GetTotalImageBytes(m_nShots) / 1024.0 / 1024.0);
}

void CVexPropertyPage4::OnEnableTimer() {
  if (CVexMainControlView* panel = Panel()) panel->EnableTimeLapse(IsDlgButtonChecked(kEnableTimer) ? 1 : 0);
}

void CVexPropertyPage4::OnIntervalChange() {
  if (Initialising()) return;
  const COleDateTime& interval = m_wndInterval.GetDateTime();
  Panel()->SetInterval(interval.GetYear() % 100, interval.GetMinute(), interval.GetSecond());
  ShotsChanged();
}

void CVexPropertyPage4::OnShotsChange() {
  if (Initialising()) return;
  ShotsChanged();
}

// An emptied count stays empty while the user types: the count in force stays until a
// number is typed, and comes back into the edit when the focus leaves it empty.
void CVexPropertyPage4::OnShotsLeft() {
  if (Initialising()) return;
  ShowNumber(kShots, m_nShots);
}

void CVexPropertyPage4::ShotsChanged() {
  // A typed count beyond [0, kMaxShots] is shown clamped. An emptied edit leaves m_nShots and the
  // edit as they are, and the totals use the count in force.
  TakeTypedNumber(kShots, m_nShots, 0, static_cast<int>(kMaxShots));
  ShowTotals();
}

void CVexPropertyPage4::ShowTotals() {
  UpdateTotals();
  // Written only when they change: the repaint that calls this must not start another.
  for (const auto& [id, text] : {std::pair<int, const CString*>{kTotalTime, &m_strTotalTime}, {kTotalSize, &m_strTotalSize}}) {
    CString shown;
    GetDlgItemText(id, shown);
    if (shown != *text) SetDlgItemText(id, *text);
  }
}

void CVexPropertyPage4::OnPaint() {
  CPaintDC dc(this);
  // The count as typed, read quietly; the shot edit is left as the user has it.
  int typed = 0;
  // The clamp is applied silently here, without rewriting the edit as TakeTypedNumber would.
  if (TypedNumber(kShots, typed)) m_nShots = std::clamp(typed, 0, static_cast<int>(kMaxShots));
  ShowTotals();
}
