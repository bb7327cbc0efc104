#include "VexPropertyPage.h"

#include <algorithm>
#include <cstdlib>

#include "VexMainControlView.h"

namespace {
CVexMainControlView* g_panel = nullptr;
}  // namespace

CVexPropertyPage::CVexPropertyPage(UINT nIDTemplate, UINT nIDIcon) : CPropertyPage(nIDTemplate) {
  // The tab shows the icon by handle.
  if (CWinApp* app = AfxGetApp()) {
    m_psp.hIcon = app->LoadIcon(nIDIcon);
    if (m_psp.hIcon) m_psp.dwFlags |= PSP_USEHICON;
  }
}

// A pointer left behind by a panel that is gone would reach a dead window.
CVexPropertyPage::~CVexPropertyPage() {
  if (g_panel == m_pPanel) g_panel = nullptr;
}

CVexMainControlView* CVexPropertyPage::Panel() { return g_panel; }

void CVexPropertyPage::PublishPanel() { g_panel = m_pPanel; }

bool CVexPropertyPage::Initialising() { return !g_panel || g_panel->IsInitialising(); }

bool CVexPropertyPage::TypedNumber(int id, int& value) const {
  CString text;
  GetDlgItemText(id, text);
  text.TrimLeft();
  text.TrimRight();
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  // strtol saturates: a very long number is held at a bound like any other beyond the range.
  const long number = std::strtol(text, &end, 10);
  if (end == static_cast<LPCSTR>(text) || *end) return false;
  // Far beyond every edit's range; the caller clamps it to its own.
  value = static_cast<int>(std::clamp(number, -1000000L, 1000000L));
  return true;
}

bool CVexPropertyPage::TakeTypedNumber(int id, int& value, int lo, int hi) {
  int typed = 0;
  if (!TypedNumber(id, typed)) return false;
  value = std::clamp(typed, lo, hi);
  if (value != typed) ShowNumber(id, value);
  return true;
}

void CVexPropertyPage::ShowNumber(int id, int value) {
  CString text, shown;
  text.Format("%d", value);
  GetDlgItemText(id, shown);
  if (shown != text) SetDlgItemText(id, text);
}
