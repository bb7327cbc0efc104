#include "VexRetouchTab.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pipeline/retouch/VexRetouchDlg.h"

int DecimalPosition(float value) { return static_cast<int>(value * 100.0f + 0.001f); }

namespace {

// The number `text` starts with, read by decimal or integer conversion; with `whole`,
// only when nothing but blanks follows it. False when there is none.
bool ReadNumber(const char* text, bool decimal, bool whole, double& value) {
  char* end = nullptr;
  // strtol saturates, so a very long number is held at the bound like any other.
  value = decimal ? std::strtod(text, &end) : static_cast<double>(std::strtol(text, &end, 10));
  if (end == text || !std::isfinite(value)) return false;
  if (!whole) return true;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0';
}

}  // namespace

BEGIN_MESSAGE_MAP(CVexRetouchTab, CDialog)
  ON_WM_HSCROLL()
  ON_CONTROL_RANGE(EN_CHANGE, 1000, 1099, OnFieldChange)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 1000, 1099, OnFieldLeft)
END_MESSAGE_MAP()

CVexRetouchTab::CVexRetouchTab(UINT templateId, CVexRetouchDlg* dialog, UINT message)
    : CDialog(templateId), m_pDialog(dialog), m_nTemplateId(templateId), m_nMessage(message) {}

LRESULT CVexRetouchTab::Notify(int code) {
  if (!m_pDialog || !m_pDialog->m_hWnd) return 0;
  return ::SendMessageA(m_pDialog->m_hWnd, m_nMessage, static_cast<WPARAM>(code), 0);
}

BOOL CVexRetouchTab::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const ValueField& f : m_fields) {
    SendDlgItemMessage(f.sliderId, TBM_SETRANGEMIN, FALSE, f.rangeMin);
    SendDlgItemMessage(f.sliderId, TBM_SETRANGEMAX, TRUE, f.rangeMax);
    SendDlgItemMessage(f.sliderId, TBM_SETTICFREQ, static_cast<WPARAM>(f.tick));
    SendDlgItemMessage(f.sliderId, TBM_SETPAGESIZE, 0, f.tick);
  }
  ShowFields();
  return TRUE;
}

const CVexRetouchTab::ValueField* CVexRetouchTab::FindField(int sliderId, int editId) const {
  for (const ValueField& f : m_fields)
    if ((sliderId && f.sliderId == sliderId) || (editId && f.editId == editId)) return &f;
  return nullptr;
}

void CVexRetouchTab::WriteText(const ValueField& field) {
  if (!field.editId || !m_hWnd) return;
  CString text;
  if (field.decimal) text.Format("%5.2f", *field.decimal);
  else text.Format("%d", *field.number);
  CString shown;
  GetDlgItemText(field.editId, shown);
  if (shown == text) return;  // the caret stays where the user types
  m_bWriting = true;
  SetDlgItemText(field.editId, text);
  m_bWriting = false;
}

void CVexRetouchTab::MoveSlider(const ValueField& field) {
  const int position = field.decimal ? DecimalPosition(*field.decimal) : *field.number;
  SendDlgItemMessage(field.sliderId, TBM_SETPOS, TRUE, position);
}

void CVexRetouchTab::ShowField(const ValueField& field) {
  if (!m_hWnd) return;
  MoveSlider(field);
  WriteText(field);
}

void CVexRetouchTab::ShowFields() {
  for (const ValueField& f : m_fields) ShowField(f);
}

void CVexRetouchTab::OnHScroll(UINT code, UINT, CScrollBar* bar) {
  const ValueField* field = bar ? FindField(::GetDlgCtrlID(bar->m_hWnd), 0) : nullptr;
  if (!field) return;
  const int position = static_cast<int>(SendDlgItemMessage(field->sliderId, TBM_GETPOS));
  if (field->decimal) *field->decimal = static_cast<float>(position) / 100.0f;
  else *field->number = position;
  WriteText(*field);
  if (code == TB_ENDTRACK) Notify(field->code);
}

bool CVexRetouchTab::Store(const ValueField& field, double value) {
  const double held = std::clamp(value, field.typedMin, field.typedMax);
  if (field.decimal) {
    const float stored = static_cast<float>(held);
    if (stored == *field.decimal) return false;
    *field.decimal = stored;
  } else {
    const int stored = static_cast<int>(held);
    if (stored == *field.number) return false;
    *field.number = stored;
  }
  return true;
}

// While typing, only a whole number within the bounds is tried: "0" on the way to "0.5"
// and "150" on the way to "1500" wait, and the text stays as typed.
void CVexRetouchTab::OnFieldChange(UINT id) {
  const ValueField* field = m_bWriting ? nullptr : FindField(0, static_cast<int>(id));
  if (!field) return;
  CString text;
  GetDlgItemText(field->editId, text);
  double value = 0;
  if (!ReadNumber(text, field->decimal != nullptr, true, value)) return;
  if (value < field->typedMin || value > field->typedMax) return;
  if (!Store(*field, value)) return;
  MoveSlider(*field);
  Notify(field->code);
}

void CVexRetouchTab::Commit(const ValueField& field) {
  if (!field.editId || !m_hWnd) return;
  CString text;
  GetDlgItemText(field.editId, text);
  double value = 0;
  // A text without a number in front shows the value in force again.
  const bool changed = ReadNumber(text, field.decimal != nullptr, false, value) && Store(field, value);
  // Shown before the dialog is told, so that a box it opens finds the text taken.
  ShowField(field);
  if (changed) Notify(field.code);
}

void CVexRetouchTab::CommitFields() {
  for (const ValueField& f : m_fields) Commit(f);
}

void CVexRetouchTab::OnFieldLeft(UINT id) {
  // The focus also leaves as the dialog closes; by then nothing is taken.
  if (m_bWriting || !m_pDialog || !m_pDialog->ContinueModal()) return;
  if (const ValueField* field = FindField(0, static_cast<int>(id))) Commit(*field);
}
