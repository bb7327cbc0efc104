/*
 * Gives the two busy dialogs their spinner: SetSpinnerFrame turns a frame number into one of four
 * consecutive string resources, puts it in the dialog's text control, repaints and sleeps 100 ms,
 * so a caller stepping frames in a loop gets a paced animation. Both dialogs pass a close request
 * on to their owner instead of closing, and answer WM_DISABLEMODAL with TRUE.
 */
#include "VexBusyDialogs.h"

namespace {
constexpr UINT kSaveFrames = 62546, kShadingFrames = 62567;
}

namespace busyspinner {

// Frame 2 gives first + 2; a frame outside 0-3 gives 0, which Show takes as no resource and so
// shows an empty text.
UINT FrameText(UINT first, SHORT frame) { return frame >= 0 && frame <= 3 ? first + static_cast<UINT>(frame) : 0; }

void Show(CDialog& dialog, int id, UINT first, SHORT frame) {
  // With no window nothing is painted, but the 100 ms wait still runs, so the caller's pacing
  // stays the same.
  if (dialog.GetSafeHwnd()) {
    CString text;
    if (const UINT sid = FrameText(first, frame)) text.LoadString(sid);
    dialog.SetDlgItemText(id, text);
    dialog.RedrawWindow();
  }
  ::Sleep(100);
}

void PassCloseToOwner(CDialog& dialog) {
  // Posted rather than sent, so the owner handles the close after this handler has returned; with
  // no owner the close is dropped.
  if (CWnd* owner = dialog.GetOwner()) owner->PostMessage(WM_CLOSE);
}

}  // namespace busyspinner

BEGIN_MESSAGE_MAP(CVexSaveNowDialog, CDialog)
ON_WM_CLOSE()
ON_MESSAGE(WM_DISABLEMODAL, OnDisableModal)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CVexShadingNowDialog, CDialog)
ON_WM_CLOSE()
ON_MESSAGE(WM_DISABLEMODAL, OnDisableModal)
END_MESSAGE_MAP()

void CVexSaveNowDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kText, m_text);
}

BOOL CVexSaveNowDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(128) : nullptr, TRUE);
  return TRUE;
}

void CVexSaveNowDialog::SetSpinnerFrame(SHORT frame) { busyspinner::Show(*this, kText, kSaveFrames, frame); }

void CVexSaveNowDialog::OnClose() { busyspinner::PassCloseToOwner(*this); }

void CVexShadingNowDialog::OnClose() { busyspinner::PassCloseToOwner(*this); }

// The busy windows have the keys while their work runs, and stay live through it: a close
// given there (Alt+F4) is the program's.
LRESULT CVexSaveNowDialog::OnDisableModal(WPARAM, LPARAM) { return TRUE; }
LRESULT CVexShadingNowDialog::OnDisableModal(WPARAM, LPARAM) { return TRUE; }

void CVexShadingNowDialog::SetSpinnerFrame(SHORT frame) { busyspinner::Show(*this, kText, kShadingFrames, frame); }
