// CPreviewView: print preview. It takes the place of the frame's contents, shows the
// current page of the printing view scaled to the screen, and offers print, next page,
// previous page and close. Pages are drawn again on every paint.
#pragma once
#include <memory>
#include <vector>

#include "CPreviewDC.h"
#include "CView.h"

class CPrintInfo;

class CPreviewView : public CView {
  DECLARE_DYNCREATE(CPreviewView)
 public:
  CPreviewView();
  ~CPreviewView() override;

  // Starts previewing `pPrintView` in its frame. FALSE when the view declines or nothing
  // can be shown; the frame is then unchanged and the caller still owns this object.
  BOOL StartPreview(CView* pPrintView);
  // Gives the frame its contents back and destroys the preview window (and object).
  void EndPreview();

  void OnDraw(CDC* pDC) override;
  // The preview's keys, whether the page or the bar has the focus: Page Down and Page Up,
  // Esc, and the bar's mnemonics (Alt and a letter) act as the bar's buttons.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  UINT GetCurrentPage() const { return m_nCurrentPage; }
  CPreviewDC* GetPreviewDC() const { return m_pPreviewDC.get(); }
  CPrintInfo* GetPreviewInfo() const { return m_pPreviewInfo.get(); }
  HWND GetButtonBar() const { return m_hBar; }
  // A command of the bar (close, next, previous, print) was given while a page is drawn: it
  // acts once the page is, and the page's view may stop drawing it meanwhile.
  BOOL IsCommandWaiting() const { return !m_waiting.empty(); }
  // The rectangle the current page's paper has in the client area.
  CRect GetPageRect() const;

 protected:
  afx_msg void OnPreviewClose();
  afx_msg void OnPreviewNext();
  afx_msg void OnPreviewPrev();
  afx_msg void OnPreviewPrint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  void DrawPage(CDC* pDC);
  void ShowPage(UINT nPage);
  void UpdateBar();
  void EnableBarButton(int id, bool enable);
  // TRUE when a page is being drawn: the command `id` waits for it, in its turn.
  bool WaitsForThePage(UINT id);

  CView* m_pPrintView = nullptr;
  CView* m_pOrigView = nullptr;
  CFrameWnd* m_pFrame = nullptr;
  std::unique_ptr<CPrintInfo> m_pPreviewInfo;
  std::unique_ptr<CPreviewDC> m_pPreviewDC;
  UINT m_nCurrentPage = 1;
  HWND m_hBar = nullptr;
  HWND m_hOrigPane = nullptr;      // the frame's pane, renumbered while the preview has its place
  bool m_bDrawing = false;         // a page is being drawn (its view may let messages through)
  bool m_bDrawAgain = false;       // a paint met meanwhile, to be done once the page is
  std::vector<HWND> m_hidden;      // the frame's children hidden for the preview
  std::vector<UINT> m_waiting;     // the bar's commands given while a page is drawn, in order
};
