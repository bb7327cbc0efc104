// CVexRetouchDlg: building, opening, the menu commands, the crop and the selection,
// Reload, the page change, OK and Cancel.
#include "VexRetouchDlg.h"

#include <algorithm>
#include <new>
#include <utility>

#include "control/VexAppIcon.h"
#include "control/VexDoc.h"
#include "control/VexErrorControl.h"
#include "LumoraResource.h"
#include "pipeline/retouch/VexRetouchCalc.h"
#include "pipeline/retouch/VexRetouchPreviewBatch.h"
#include "pipeline/retouch/VexRetouchProcess.h"
#include "pipeline/retouch/VexRetouchTabColor.h"
#include "pipeline/retouch/VexRetouchTabEnhance.h"
#include "pipeline/retouch/VexRetouchTabSize.h"
#include "pipeline/retouch/VexRetouchTabWBalance.h"

namespace {

// Error type sent to the error control with each detail number this file reports, from Fail and
// from ApplySize.
constexpr int kErrorType = 241;
// String resource ids for Ask: the three question texts, the grayscale question and the caption
// that every Ask box shares.
constexpr UINT kAskApply = 62472, kCaption = 62473, kAskListFull = 62474, kAskGrayscale = 62475;
// kFirstTabText starts four consecutive tab-title ids, one per page in Page order, so a tab's
// index equals its Page value.
constexpr UINT kCropTooSmall = 62481, kFirstTabText = 62488, kSizeFormat = 62492;

// Test hook that MakePart consults; it starts null, and while it stays null every part is built
// normally.
CVexRetouchDlg::PartFailHook g_partFailHook = nullptr;

// Builds one part, first asking the hook; a true answer throws the same std::bad_alloc a failed
// allocation would, so BuildParts' single catch covers both. For example, a hook returning part ==
// 3 makes the Color page fail.
template <class T, class... Args>
std::unique_ptr<T> MakePart(int part, Args&&... args) {
  if (g_partFailHook && g_partFailHook(part)) throw std::bad_alloc();
  return std::make_unique<T>(std::forward<Args>(args)...);
}

}  // namespace

// Stores the hook for every later construction; passing nullptr stops the forced failures.
void CVexRetouchDlg::SetPartFailHook(PartFailHook hook) { g_partFailHook = hook; }

BEGIN_MESSAGE_MAP(CVexRetouchDlg, CDialog)
  ON_COMMAND(ID_RETOUCH_ROTATE_90CW, OnRotate90CW)
  ON_COMMAND(ID_RETOUCH_ROTATE_90CCW, OnRotate90CCW)
  ON_COMMAND(ID_RETOUCH_ROTATE_180, OnRotate180)
  ON_COMMAND(ID_RETOUCH_FLIP_HORIZONTAL, OnFlipHorizontal)
  ON_COMMAND(ID_RETOUCH_FLIP_VERTICAL, OnFlipVertical)
  ON_COMMAND(ID_RETOUCH_GRAYSCALE, OnGrayscale)
  ON_COMMAND(ID_RETOUCH_NEGATIVE, OnNegative)
  ON_COMMAND(ID_RETOUCH_CROP, OnCrop)
  ON_COMMAND(ID_RETOUCH_UNDO, OnUndo)
  ON_BN_CLICKED(1031, OnReload)
  ON_NOTIFY(TCN_SELCHANGE, 1030, OnSelchangeTab)
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(kEnhanceMessage, OnEnhanceNotify)
  ON_MESSAGE(kColorMessage, OnColorNotify)
  ON_MESSAGE(kSizeMessage, OnSizeNotify)
  ON_MESSAGE(kWBalanceMessage, OnWBalanceNotify)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CVexRetouchDlg, CDialog)
  ON_EVENT(CVexRetouchDlg, 1029, -605, OnMouseDownPreview, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CVexRetouchDlg, 1029, -606, OnMouseMovePreview, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CVexRetouchDlg, 1029, -607, OnMouseUpPreview, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CVexRetouchDlg, 1029, 16, OnRegionDone, VTS_NONE)
END_EVENTSINK_MAP()

CVexRetouchDlg::CVexRetouchDlg(CVexRetouchProcess* stage, CLead* stageControl, LONG unedited)
    : CDialog(IDD, stage), m_pStage(stage), m_pStageControl(stageControl), m_lUnedited(unedited) {
  // Building the parts here means a failure is known before DoModal, which then returns IDCANCEL
  // without creating the window.
  BuildParts();
}

// Defaulted here, where the part types are complete, so the unique_ptr members can delete them.
CVexRetouchDlg::~CVexRetouchDlg() = default;

void CVexRetouchDlg::BuildParts() {
  // part is incremented before each MakePart, so after a throw it names the part that failed: 1
  // the calc, then 2 to 5 for Enhance, Color, Size and W.Balance.
  int part = 1;
  try {
    m_pCalc = MakePart<CVexRetouchCalc>(part);
    m_pEnhance = MakePart<CVexRetouchTabEnhance>(++part, this);
    m_pColor = MakePart<CVexRetouchTabColor>(++part, this);
    m_pSize = MakePart<CVexRetouchTabSize>(++part, this);
    m_pWBalance = MakePart<CVexRetouchTabWBalance>(++part, this);
  } catch (const std::bad_alloc&) {
    // Frees the parts built before the failure; m_bBuilt stays 0, and DoModal checks it.
    ReleaseParts();
    // The stage receives the number of the failed part as its construction error.
    if (m_pStage) m_pStage->SetConstructionError(static_cast<SHORT>(part));
    return;
  }
  m_nSampling = 0;
  m_bPending = 0;
  m_nSizeChoice = 0;
  m_nCropState = m_nBandState = -1;
  m_nPage = kEnhancePage;
  // Set last, so it is 1 only when all five parts exist.
  m_bBuilt = 1;
}

// Resets in the reverse of the building order; resetting a part that is already null does nothing.
void CVexRetouchDlg::ReleaseParts() {
  m_pWBalance.reset();
  m_pSize.reset();
  m_pColor.reset();
  m_pEnhance.reset();
  m_pCalc.reset();
}

int CVexRetouchDlg::DoModal() {
  // Without the parts or the stage control there is nothing to edit, so the window is never
  // created.
  if (!m_bBuilt || !m_pStageControl) return IDCANCEL;
  const int result = CDialog::DoModal();
  // The parts go with the dialog on every way of closing, a failed edit's included.
  ReleaseParts();
  // IDOK comes only from OnOK's EndDialog; Cancel and Fail both end with IDCANCEL.
  return result;
}

void CVexRetouchDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Ids 1030 and 1029 must match the message and event maps: the tab's selection change and the
  // preview's mouse and region events.
  DDX_Control(pDX, 1030, m_tab);
  DDX_Control(pDX, 1029, m_preview);
}

BOOL CVexRetouchDlg::OnInitDialog() {
  // The wait cursor covers the whole setup and ends just before the return.
  BeginWaitCursor();
  CDialog::OnInitDialog();
  SetAppIcon(*this);

  // The preview is set up and then given the stage control's bitmap, so both controls start on the
  // same picture.
  m_preview.SetAppearance(0);
  m_preview.SetAppearance(0);
  m_preview.SetBorderStyle(0);
  m_preview.SetBackColor(0xFFFFFF);
  m_preview.SetMode6(1);
  m_preview.SetMode19(0);
  m_preview.SetAutoRepaint(TRUE);
  m_preview.SetAutoSize(FALSE);
  m_preview.SetFlag57(TRUE);
  m_preview.SetPaintSizeMode(3);
  m_preview.SetFlag275(FALSE);
  m_preview.SetValue146(0);
  m_preview.SetBitmap(m_pStageControl->GetBitmap());
  m_preview.SetFlag20(FALSE);
  // The preview's geometry is in pixels, whatever the template's units give.
  m_preview.MoveWindow(10, 10, 640, 512);
  // Frame 1145 is 2 pixels larger on each side than the preview (8,8 and 644 by 516 against 10,10
  // and 640 by 512), so it borders it.
  if (CWnd* frame = GetDlgItem(1145)) frame->MoveWindow(8, 8, 644, 516);
  // This is the full-picture view that RefreshPreview and ClearSelection return to when no crop is
  // pending.
  ReadFullView();

  for (int i = 0; i < 4; ++i) {
    CString text;
    text.LoadString(kFirstTabText + i);
    m_tab.InsertItem(i, text);
  }
  CRect area;
  // Only the left and top of the adjusted rectangle are used, to place each page; the pages keep
  // their own size (SWP_NOSIZE).
  m_tab.GetItemRect(0, &area);
  m_tab.AdjustRect(FALSE, &area);
  CVexRetouchTab* pages[] = {m_pEnhance.get(), m_pColor.get(), m_pSize.get(), m_pWBalance.get()};
  for (int i = 0; i < 4; ++i) {
    // A page whose Create fails is skipped and has no window; later code checks m_hWnd before
    // touching a page.
    if (!pages[i]->Create(&m_tab)) continue;
    pages[i]->SetWindowPos(nullptr, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Only Enhance is shown at first, matching m_nPage's start value.
    pages[i]->ShowWindow(i == kEnhancePage ? SW_SHOW : SW_HIDE);
  }

  m_pEnhance->SetStartValues();
  m_pColor->SetStartValues();
  const int width = static_cast<int>(m_pStageControl->GetImageWidth());
  const int height = static_cast<int>(m_pStageControl->GetImageHeight());
  // At the start, the current and new size show the same text, and index 0 is full size.
  m_pSize->m_strCurrentSize = m_pSize->m_strNewSize = SizeText(width, height);
  m_pSize->m_nSizeIndex = 0;
  // UpdateData(FALSE) pushes the strings into the page's controls, and only when the page has a
  // window.
  if (m_pSize->m_hWnd) m_pSize->UpdateData(FALSE);
  if (m_pWBalance->m_hWnd) m_pWBalance->SetStartValues();
  // No sample levels and no balance mode yet; OnCrop refuses to run while a mode is set.
  std::fill(std::begin(m_nLevel), std::end(m_nLevel), -1);
  m_nBalanceMode = m_nSampleTaken = -1;

  EndWaitCursor();
  return TRUE;
}

// ---- helpers ---------------------------------------------------------------------------

float CVexRetouchDlg::GetViewScale() {
  // The preview area is 640 by 512, and the smaller ratio fits the whole picture. For a 1280 by
  // 768 picture, min(0.5, 0.667) gives 0.5, so a 200-pixel band covers 400 picture pixels.
  const float width = m_pStageControl->GetImageWidth(), height = m_pStageControl->GetImageHeight();
  return std::min(640.0f / width, 512.0f / height);
}

void CVexRetouchDlg::ReadFullView() {
  // These values are stored so the full view can be restored; they must be read again whenever the
  // picture's shape changes, as after a quarter turn or a Reload.
  m_fViewWidth = m_preview.GetDisplayWidth();
  m_fViewHeight = m_preview.GetDisplayHeight();
  m_fViewLeft = m_preview.GetDisplayLeft();
  m_fViewTop = m_preview.GetDisplayTop();
}

void CVexRetouchDlg::RefreshPreview() {
  // Reloading the stage's bitmap discards any trial on the preview; the view is then the crop when
  // m_nCropState is 1, and the saved full view otherwise.
  m_preview.SetValue146(0);
  m_preview.SetFlag272(FALSE);
  m_preview.SetBitmap(m_pStageControl->GetBitmap());
  if (m_nCropState == 1)
    m_pCalc->SetViewRect(&m_preview, m_fCropLeft, m_fCropTop, m_fCropWidth, m_fCropHeight);
  else
    m_pCalc->SetViewRect(&m_preview, m_fViewLeft, m_fViewTop, m_fViewWidth, m_fViewHeight);
}

CString CVexRetouchDlg::SizeText(int width, int height) {
  const int bits = m_pStageControl->GetBitsPerPixel();
  // Bits are converted to bytes and then to megabytes; the long long product keeps large pictures
  // from overflowing int. For 4000 by 3000 at 24 bits: 288,000,000 bits, then 36,000,000 bytes,
  // then about 34.33 MB.
  const double megabytes = static_cast<double>(static_cast<long long>(width) * height * bits) / 8 / 1024 / 1024;
  CString format, text;
  format.LoadString(kSizeFormat);
  // The kSizeFormat string receives the width, the height and the megabytes, in that order.
  text.Format(format, width, height, megabytes);
  return text;
}

void CVexRetouchDlg::ShowNewSize(int width, int height) {
  // m_pSize is null once the parts have been released.
  if (!m_pSize) return;
  m_pSize->m_strNewSize = SizeText(width, height);
  // Control 1019 on the Size page shows the new-size text.
  if (m_pSize->m_hWnd) m_pSize->SetDlgItemText(1019, m_pSize->m_strNewSize);
}

void CVexRetouchDlg::ShowStageSize() {
  const int width = static_cast<int>(m_pStageControl->GetImageWidth());
  const int height = static_cast<int>(m_pStageControl->GetImageHeight());
  // The picture as it is now: a turn swaps its sides, a crop made before it shrinks it.
  if (m_pSize) {
    m_pSize->m_strCurrentSize = SizeText(width, height);
    // Control 1018 on the Size page shows the current-size text.
    if (m_pSize->m_hWnd) m_pSize->SetDlgItemText(1018, m_pSize->m_strCurrentSize);
  }
  // With no crop and no choice, the new size equals the current size.
  ShowNewSize(width, height);
}

int CVexRetouchDlg::Ask(UINT textId, UINT type) {
  CString text, caption;
  text.LoadString(textId);
  caption.LoadString(kCaption);
  // Returns the button the user pressed, such as IDOK or IDYES.
  return ::MessageBoxA(m_hWnd, text, caption, type);
}

bool CVexRetouchDlg::RecordEdit(const std::function<int(CVexDoc&)>& queue) {
  // With no document, edits go ahead unrecorded. Any result other than -1 means the edit was
  // noted; -1 means the list is full, and then OK goes on unrecorded while Cancel abandons the
  // edit.
  if (!m_pDoc || queue(*m_pDoc) != -1) return true;
  return Ask(kAskListFull, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void CVexRetouchDlg::Fail(int detail) {
  // EndDialog only ends the modal loop later, so the calling handler's remaining steps still run;
  // m_bFailed lets OnOK tell that a failure happened.
  if (m_pErrorControl) m_pErrorControl->ReportError(kErrorType, detail);
  m_bFailed = true;
  EndDialog(IDCANCEL);
}

// ---- menu commands ---------------------------------------------------------------------

void CVexRetouchDlg::OnRotate90CW() { TurnOrFlip(Turn::kCW); }
void CVexRetouchDlg::OnRotate90CCW() { TurnOrFlip(Turn::kCCW); }
void CVexRetouchDlg::OnRotate180() { TurnOrFlip(Turn::k180); }
void CVexRetouchDlg::OnFlipHorizontal() { TurnOrFlip(Turn::kFlipH); }
void CVexRetouchDlg::OnFlipVertical() { TurnOrFlip(Turn::kFlipV); }

void CVexRetouchDlg::TurnOrFlip(Turn turn) {
  // m_pCalc is null after ReleaseParts, so the menu commands then do nothing.
  if (!m_pCalc) return;
  // A pending crop is settled first, and the preview then shows the stage picture, so the turn
  // works on the same picture in both controls.
  ResolvePendingCrop();
  const bool go = RecordEdit([turn](CVexDoc& doc) {
    switch (turn) {
      case Turn::kCW: return doc.QueueRotate90CW();
      case Turn::kCCW: return doc.QueueRotate90CCW();
      case Turn::k180: return doc.QueueRotate180();
      case Turn::kFlipH: return doc.QueueFlipHorizontal();
      case Turn::kFlipV: return doc.QueueFlipVertical();
    }
    // The five cases are handled above; returning 0 counts as noted, because it is not -1.
    return 0;
  });
  if (!go) return;
  BeginWaitCursor();
  auto apply = [&](CLead* lead) {
    switch (turn) {
      case Turn::kCW: return m_pCalc->Rotate(lead, 90, 1, m_preview.GetBackColor());
      case Turn::kCCW: return m_pCalc->Rotate(lead, -90, 1, m_preview.GetBackColor());
      case Turn::k180: return m_pCalc->Rotate(lead, 180, 1, m_preview.GetBackColor());
      case Turn::kFlipH: return m_pCalc->FlipHorizontal(lead);
      case Turn::kFlipV: return m_pCalc->FlipVertical(lead);
    }
    return 0;
  };
  // Error details: preview, then stage control, of each command.
  static constexpr int kDetails[][2] = {{14, 15}, {16, 17}, {18, 19}, {20, 21}, {22, 23}};
  // The row is chosen by the enum's value: kCW (0) gives {14, 15}, kFlipV (4) gives {22, 23}, so
  // the table must follow Turn's order.
  const int* details = kDetails[static_cast<int>(turn)];
  if (apply(&m_preview) != 0) Fail(details[0]);
  // The stage control is changed even after the preview failed, since Fail does not return.
  if (apply(m_pStageControl) != 0) Fail(details[1]);
  // Only quarter turns swap the sides and change the display rectangle. A 640 by 480 picture shows
  // at 640 by 480; after a turn it is 480 by 640 with scale 0.8, shown at 384 by 512.
  if (turn == Turn::kCW || turn == Turn::kCCW) ReadFullView();
  // Drops the band and any crop, and refreshes the size texts from the turned picture.
  ClearSelection();
  EndWaitCursor();
}

void CVexRetouchDlg::OnGrayscale() {
  if (!m_pCalc) return;
  // The list keeps the entry even when the answer is No.
  if (!RecordEdit([](CVexDoc& doc) { return doc.QueueGrayscale(); })) return;
  if (Ask(kAskGrayscale, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  BeginWaitCursor();
  // The preview is changed first, then the stage control; details 24 and 25 tell which of the two
  // failed.
  if (m_pCalc->Grayscale(&m_preview, 8) != 0) Fail(24);
  if (m_pCalc->Grayscale(m_pStageControl, 8) != 0) Fail(25);
  EndWaitCursor();
}

void CVexRetouchDlg::OnNegative() {
  if (!m_pCalc) return;
  // Unlike Grayscale, no question follows the recording.
  if (!RecordEdit([](CVexDoc& doc) { return doc.QueueNegative(); })) return;
  BeginWaitCursor();
  if (m_pCalc->Negative(&m_preview) != 0) Fail(26);
  if (m_pCalc->Negative(m_pStageControl) != 0) Fail(27);
  EndWaitCursor();
}

// ---- crop and selection ----------------------------------------------------------------

BOOL CVexRetouchDlg::CheckCropSize() {
  // The band is converted to picture pixels and passes when either side reaches 100. At scale 0.5,
  // a 40 by 60 band becomes 80 by 120 and passes on its height.
  const float scale = GetViewScale();
  return m_fCropWidth / scale >= 100 || m_fCropHeight / scale >= 100;
}

void CVexRetouchDlg::OnCrop() {
  // A crop needs a finished band (m_nBandState 1) and no W.Balance mode, since during a balance
  // the band is a sample.
  if (!m_pCalc || m_nBandState != 1 || m_nBalanceMode != -1) return;
  m_nCropState = 1;
  // The crop is kept in preview coordinates and divided by the scale whenever it is queued or
  // applied.
  m_fCropLeft = m_preview.GetRegionLeft();
  m_fCropTop = m_preview.GetRegionTop();
  m_fCropWidth = m_preview.GetRegionWidth();
  m_fCropHeight = m_preview.GetRegionHeight();
  if (CheckCropSize()) {
    // The band is switched off, and the preview zooms to the crop rectangle.
    m_preview.SetRegionEnabled(FALSE);
    m_pCalc->SetViewRect(&m_preview, m_fCropLeft, m_fCropTop, m_fCropWidth, m_fCropHeight);
    const float scale = GetViewScale();
    // At scale 0.5, a crop width of 300.7 is truncated to 300 and shown as 600 picture pixels.
    ShowNewSize(static_cast<int>(static_cast<int>(m_fCropWidth) / scale),
                static_cast<int>(static_cast<int>(m_fCropHeight) / scale));
  } else {
    // A rejected crop puts the state back to -1, restores the full view and empties the region.
    AfxMessageBox(kCropTooSmall, MB_OK);
    m_nCropState = -1;
    m_pCalc->SetViewRect(&m_preview, m_fViewLeft, m_fViewTop, m_fViewWidth, m_fViewHeight);
    m_preview.SetRegionRect(0, 0, 0, 0);
  }
  // The band is used up whether the crop was accepted or not.
  m_nBandState = -1;
}

void CVexRetouchDlg::ApplyCrop() {
  CWaitCursor wait;
  const float scale = GetViewScale();
  // Only the stage control is cropped; the preview shows the result at its next RefreshPreview.
  m_pCalc->Crop(m_pStageControl, m_fCropLeft / scale, m_fCropTop / scale, m_fCropWidth / scale, m_fCropHeight / scale);
  m_nCropState = -1;
}

void CVexRetouchDlg::ResolvePendingCrop() {
  if (m_nCropState == 1) {
    const float scale = GetViewScale();
    // The crop is queued before the question; a full list changes the question to kAskListFull,
    // and only OK applies the crop to the stage control.
    const bool full = m_pDoc && m_pDoc->QueueCrop(m_fCropLeft / scale, m_fCropTop / scale, m_fCropWidth / scale,
                                                  m_fCropHeight / scale) == -1;
    if (Ask(full ? kAskListFull : kAskApply, MB_OKCANCEL | MB_ICONQUESTION) == IDOK) ApplyCrop();
  }
  // Runs whether or not a crop was pending, so any trial of page values leaves the preview before
  // the next edit.
  RefreshPreview();
}

void CVexRetouchDlg::ClearSelection() {
  if (!m_pCalc) return;
  m_nCropState = -1;
  m_nBandState = -1;
  m_pCalc->SetViewRect(&m_preview, m_fViewLeft, m_fViewTop, m_fViewWidth, m_fViewHeight);
  // The region is emptied, so no old band remains for OnCrop.
  m_preview.SetRegionRect(0, 0, 0, 0);
  ShowStageSize();
}

void CVexRetouchDlg::OnReload() {
  if (!m_pCalc) return;
  // Reload empties the document's list, then gives both controls the unedited bitmap.
  if (m_pDoc) m_pDoc->ClearRetouchList();
  for (CLead* lead : {m_pStageControl, &m_preview}) {
    lead->SetValue146(0);
    lead->SetFlag272(FALSE);
    lead->SetBitmap(m_lUnedited);
  }
  // After a quarter turn the view of the unedited picture is no longer the one kept.
  ReadFullView();
  // Repaint is off while the four pages reset, each of which refreshes the preview, and is turned
  // on again afterwards.
  m_preview.SetAutoRepaint(FALSE);
  ResetEnhance();
  ResetColor();
  SizeCode(CVexRetouchTabSize::kReset);
  ResetWBalance();
  m_preview.SetAutoRepaint(TRUE);
  // Any pending trial is dropped; ClearSelection comes last so the size texts show the unedited
  // picture.
  m_bPending = 0;
  ClearSelection();
}

// ---- page change, OK and Cancel --------------------------------------------------------

void CVexRetouchDlg::OnSelchangeTab(NMHDR*, LRESULT* result) {
  // The tab already reports the new page here, while m_nPage still holds the page being left until
  // the end.
  const int chosen = m_tab.GetCurSel();
  CVexRetouchTab* pages[] = {m_pEnhance.get(), m_pColor.get(), m_pSize.get(), m_pWBalance.get()};
  // A value typed on the page left is pending like any other.
  CommitTyped(m_nPage);
  for (CVexRetouchTab* page : pages)
    if (page && page->m_hWnd) page->ShowWindow(SW_HIDE);
  if (chosen >= 0 && chosen < 4 && pages[chosen] && pages[chosen]->m_hWnd) pages[chosen]->ShowWindow(SW_SHOW);
  // Entering W.Balance starts with no sample, no levels and no mode.
  if (chosen == kWBalancePage) {
    std::fill(std::begin(m_nLevel), std::end(m_nLevel), -1);
    m_nBalanceMode = m_nSampleTaken = -1;
  }
  // The pending trial of the page being left is applied on OK and reset on Cancel; for Size,
  // applying does nothing here.
  if (m_bPending == 1 && m_pCalc) {
    const int answer = Ask(kAskApply, MB_OKCANCEL | MB_ICONQUESTION);
    PreviewBatch batch(this);
    if (answer == IDOK) ApplyPendingPage(m_nPage);
    else ResetPendingPage(m_nPage);
    m_bPending = 0;
  }
  // Updated last, so the apply and reset above act on the page that was left.
  m_nPage = chosen;
  if (result) *result = 0;
}

void CVexRetouchDlg::CommitTyped(int page) {
  CVexRetouchTab* pages[] = {m_pEnhance.get(), m_pColor.get(), m_pSize.get(), m_pWBalance.get()};
  // The page index is checked to be within 0 to 3; a page without a window has no fields to
  // commit.
  if (page >= 0 && page < 4 && pages[page] && pages[page]->m_hWnd) pages[page]->CommitFields();
}

void CVexRetouchDlg::ApplyPendingPage(int page) {
  switch (page) {
    // These go through the same codes the pages send themselves.
    case kEnhancePage: EnhanceCode(CVexRetouchTabEnhance::kApply); break;
    case kColorPage: ColorCode(CVexRetouchTabColor::kApply); break;
    case kWBalancePage: WBalanceCode(CVexRetouchTabWBalance::kApply); break;
    default: break;  // a chosen size waits for OK
  }
}

void CVexRetouchDlg::ResetPendingPage(int page) {
  switch (page) {
    case kEnhancePage: EnhanceCode(CVexRetouchTabEnhance::kReset); break;
    case kColorPage: ColorCode(CVexRetouchTabColor::kReset); break;
    // Size has a reset here, which drops the chosen size.
    case kSizePage: SizeCode(CVexRetouchTabSize::kReset); break;
    case kWBalancePage: WBalanceCode(CVexRetouchTabWBalance::kReset); break;
    default: break;
  }
}

void CVexRetouchDlg::ApplySize() {
  float factor = 1.0f;
  // m_nSizeChoice is the index taken at the Size page's Apply: 0 or -1 do nothing; 1, 2 and 3
  // scale each side to 75, 50 and 25 percent. Any other value keeps 1.0 and still resizes. For
  // example, 2 turns 4000 by 3000 into 2000 by 1500.
  switch (m_nSizeChoice) {
    case 0: case -1: return;
    case 1: factor = 0.75f; break;
    case 2: factor = 0.5f; break;
    case 3: factor = 0.25f; break;
    default: break;
  }
  if (!RecordEdit([factor](CVexDoc& doc) { return doc.QueueResize(factor); })) return;
  CWaitCursor wait;
  // A resize failure is reported as detail 11 without calling Fail; OK ends the dialog right after
  // anyway.
  if (m_pCalc->Resize(m_pStageControl, factor) != 0 && m_pErrorControl) m_pErrorControl->ReportError(kErrorType, 11);
}

void CVexRetouchDlg::OnOK() {
  if (!m_pCalc) return;
  // Enter in a page's field ends here too: what was typed is pending before OK asks.
  CommitTyped(m_nPage);
  // answer is 0 when no question was asked, otherwise IDOK or IDCANCEL; the crop step uses it so
  // the same question is not asked twice.
  int answer = 0;  // none asked
  if (m_bPending == 1) {
    answer = Ask(kAskApply, MB_OKCANCEL | MB_ICONQUESTION);
    PreviewBatch batch(this);
    if (answer == IDOK) ApplyPendingPage(m_nPage);
    else ResetPendingPage(m_nPage);
    m_bPending = 0;
  }
  // A failed Apply has ended the dialog with IDCANCEL; OK must not turn it into success.
  if (m_bFailed) return;
  // A pending crop is queued. With a full list, its own question decides. Otherwise an OK to the
  // page question applies the crop, a Cancel skips it, and if nothing was asked yet the question
  // is asked now.
  if (m_nCropState == 1) {
    const float scale = GetViewScale();
    const bool full = m_pDoc && m_pDoc->QueueCrop(m_fCropLeft / scale, m_fCropTop / scale, m_fCropWidth / scale,
                                                  m_fCropHeight / scale) == -1;
    if (full) {
      if (Ask(kAskListFull, MB_OKCANCEL | MB_ICONQUESTION) == IDOK) ApplyCrop();
    } else if (answer == IDOK) {
      ApplyCrop();
    } else if (answer == 0 && Ask(kAskApply, MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
      ApplyCrop();
    }
  }
  // The resize comes after the crop, so the factor applies to the cropped picture.
  ApplySize();
  // This is the only place that ends the dialog with IDOK.
  EndDialog(IDOK);
}

void CVexRetouchDlg::OnCancel() {
  // Cancel puts the unedited bitmap back into the stage control and empties the document's retouch
  // list.
  m_pStageControl->SetValue146(0);
  m_pStageControl->SetFlag272(FALSE);
  m_pStageControl->SetBitmap(m_lUnedited);
  if (m_pDoc) m_pDoc->ClearRetouchList();
  EndDialog(IDCANCEL);
}
