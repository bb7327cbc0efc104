// CVexPrintNowDlg: the modeless progress window of a print job. Cancel (and a close) only
// tell the owner, which ends the job and destroys the window; a close is the main window's too.
#pragma once
#include <afxwin.h>

class CVexPrintNowDlg : public CDialog {
 public:
  enum { IDD = 211 };
  // Creates the window at once.
  CVexPrintNowDlg(CWnd* pParent, CWnd* pOwner);

  void BeginCapture();
  void EndCapture(CWnd* pFocus);

  CButton m_cancelButton;
  CStatic m_title;     // 1113
  CStatic m_document;  // 1110
  CStatic m_printer;   // 1111
  CStatic m_page;      // 1112

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnClose();
  // The window holds the mouse capture while the job runs, so every press comes here.
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  // The window stays live while the work shuts the others: its Cancel ends the job.
  afx_msg LRESULT OnDisableModal(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ForwardCancel();
  bool OverCancel(CPoint point) const;
  CWnd* m_pOwner = nullptr;
  bool m_bCancelHeld = false;  // a press began over Cancel and has not been let go
};
