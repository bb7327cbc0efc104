// CVexPropertyPage: what the five settings pages share: the control panel they edit
// through (each page holds it; a page publishes it as the process-wide panel pointer
// when its window is made), the icon on the page's tab, and the refresh that fills the
// page again from the panel after a setting file was loaded.
#pragma once
#include <afxdlgs.h>

class CVexMainControlView;

class CVexPropertyPage : public CPropertyPage {
 public:
  CVexPropertyPage(UINT nIDTemplate, UINT nIDIcon);
  ~CVexPropertyPage() override;

  void SetPanel(CVexMainControlView* panel) { m_pPanel = panel; }
  // The process-wide panel pointer through which the page handlers reach the panel.
  static CVexMainControlView* Panel();
  // Fills the controls again from the panel's getters and repaints.
  virtual void Refresh() = 0;

 protected:
  void PublishPanel();
  // Handlers ignore the notifications that the page's own filling causes.
  static bool Initialising();
  // The whole number a numeric edit holds as the user types it; false while it holds none
  // (emptied, a lone minus sign): the value in force stays and the text stands as typed.
  bool TypedNumber(int id, int& value) const;
  // A typed number taken into `value`, held to [lo, hi]; a number beyond them is shown
  // as held. False, and `value` unchanged, while the edit holds none.
  bool TakeTypedNumber(int id, int& value, int lo, int hi);
  // Writes `value` into a numeric edit unless it reads so already, so that a text left
  // alone keeps its caret. Used for a clamped value and when the focus leaves the edit.
  void ShowNumber(int id, int value);

  CVexMainControlView* m_pPanel = nullptr;
};
