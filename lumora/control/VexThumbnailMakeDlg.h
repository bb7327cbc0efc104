// CVexThumbnailMakeDlg: the modeless progress window of a thumbnail rebuild. It has no
// button and no close box: its owner creates and destroys it, and a close asked of it
// (Alt+F4, the desktop's) is the program's.
#pragma once
#include <afxcmn.h>
#include <afxwin.h>

class CVexThumbnailMakeDlg : public CDialog {
 public:
  enum { IDD = 213 };
  explicit CVexThumbnailMakeDlg(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

  CStatic m_text;
  CProgressCtrl m_progress;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Return and Esc end nothing: the rebuild ends the window.
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()
};
