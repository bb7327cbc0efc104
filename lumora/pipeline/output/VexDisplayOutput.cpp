/*
 * Shows buffer slots in an imaging control and handles its mouse, paint and cursor events, with a
 * tiled background painted behind it. Output takes one of two paths. For a still picture it shows
 * the slot, clears the old annotations, sets the annotation scale and may place the scale overlay.
 * In a live mode it draws the overlays or an enlarged view under m_drawLock, and on both paths the
 * control's bitmap is written back to the slot. Shared state is split by lock: m_annotationLock
 * for annotation objects, m_overlayLock for overlay geometry and zoom, and m_drawContextLock for
 * the control's borrowed draw context; until CreateImagingControl succeeds Lead() is null and most
 * methods return early.
 */
#include "VexDisplayOutput.h"

#include <afxcmn.h>

#include <cstring>
#include <vector>

#include "LumoraResource.h"
#include "outside/Ardel.h"
#include "binding/CLead.h"
#include "control/VexBufferControl.h"
#include "control/VexBoxOwner.h"
#include "control/VexDoc.h"
#include "pipeline/VexDisplaySpace.h"
#include "pipeline/VexPixelAccess.h"
#include "ui/MainFrame.h"
#include "ui/MathUtl.h"
#include "ui/MemDC.h"
#include "annotation/objects/AnnScale.h"

IMPLEMENT_DYNCREATE(CVexDisplayOutput, CVexImageOutput)

BEGIN_MESSAGE_MAP(CVexDisplayOutput, CVexImageOutput)
ON_WM_SETCURSOR()
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_ANN_COPY, OnAnnCopy)
ON_COMMAND(ID_ANN_CUT, OnAnnCut)
ON_COMMAND(ID_ANN_PASTE, OnAnnPaste)
ON_COMMAND(ID_ANN_DELETE, OnAnnDelete)
ON_COMMAND(ID_ANN_ROTATE, OnAnnRotate)
ON_COMMAND(ID_ANN_RESHAPE, OnAnnReshape)
ON_COMMAND(ID_ANN_PROPERTY, OnAnnProperty)
ON_COMMAND(ID_ANN_SELECT_ALL, OnAnnSelectAll)
ON_UPDATE_COMMAND_UI(ID_ANN_COPY, OnUpdateAnnCopy)
ON_UPDATE_COMMAND_UI(ID_ANN_CUT, OnUpdateAnnCut)
ON_UPDATE_COMMAND_UI(ID_ANN_PASTE, OnUpdateAnnPaste)
ON_UPDATE_COMMAND_UI(ID_ANN_DELETE, OnUpdateAnnDelete)
ON_UPDATE_COMMAND_UI(ID_ANN_ROTATE, OnUpdateAnnRotate)
ON_UPDATE_COMMAND_UI(ID_ANN_RESHAPE, OnUpdateAnnReshape)
ON_UPDATE_COMMAND_UI(ID_ANN_PROPERTY, OnUpdateAnnProperty)
ON_UPDATE_COMMAND_UI(ID_ANN_SELECT_ALL, OnUpdateAnnSelectAll)
ON_MESSAGE(WM_USER + 700, OnCloseAnnotationLayer)
ON_MESSAGE(WM_USER + 701, OnCloseCalibrationMode)
ON_MESSAGE(WM_USER + 702, OnBeginCalibrationMessage)
ON_MESSAGE(WM_USER + 703, OnCancelCalibration)
ON_MESSAGE(WM_USER + 706, OnReplaceScaleOverlay)
ON_MESSAGE(WM_USER + 707, OnEditScaleOverlay)
ON_MESSAGE(WM_USER + 708, OnApplyCalibrationMessage)
ON_MESSAGE(CVexDisplayOutput::kReportLater, OnReportLater)
END_MESSAGE_MAP()

// The pane's one imaging control is its child 0.
BEGIN_EVENTSINK_MAP(CVexDisplayOutput, CVexImageOutput)
ON_EVENT(CVexDisplayOutput, 0, -605, OnControlMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
ON_EVENT(CVexDisplayOutput, 0, -606, OnControlMouseMove, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
ON_EVENT(CVexDisplayOutput, 0, -607, OnControlMouseUp, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
ON_EVENT(CVexDisplayOutput, 0, 16, OnRegionFinished, VTS_NONE)
ON_EVENT(CVexDisplayOutput, 0, -601, OnControlDblClick, VTS_NONE)
ON_EVENT(CVexDisplayOutput, 0, 1, OnControlPainted, VTS_NONE)
ON_EVENT(CVexDisplayOutput, 0, 3, OnControlRepaintNeeded, VTS_NONE)
END_EVENTSINK_MAP()

namespace {

constexpr UINT kStatusBarId = 59393;  // AFX_IDW_STATUS_BAR
constexpr UINT kBackgroundBitmap = 204;

// Only the control of the display that shows a picture first gets the button face.
std::atomic<bool> g_backColorGiven{false};

// The structure is zeroed first and strncpy leaves the last byte alone, so the face name is always
// terminated.
LOGFONTA LiveFont(LONG height, BYTE italic) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = italic;
  std::strncpy(lf.lfFaceName, "Live Font", LF_FACESIZE - 1);
  return lf;
}

// Falls back to the application's main window pointer when AfxGetMainWnd gives none, and is null
// when both are missing.
CWnd* MainWindow() {
  if (CWnd* main = AfxGetMainWnd()) return main;
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}

}  // namespace

CVexDisplayOutput::CVexDisplayOutput() {
  const LOGFONTA lf = LiveFont(50, 8);
  m_fontLive.CreateFontIndirect(&lf);
  m_penWhite2.CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
  m_penWhite4.CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
  m_penBlack2.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  m_penBlack4.CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
  m_penGrey1.CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
  m_penGrey2.CreatePen(PS_SOLID, 2, RGB(192, 192, 192));
}

CVexDisplayOutput::~CVexDisplayOutput() {
  // The control's window is destroyed only if it was created.
  if (m_pLead && m_pLead->m_hWnd) m_pLead->DestroyWindow();
  m_pLead.reset();
  // The objects go under the lock, before the members a late reader could still reach.
  vex::RecursiveMutexLock guard(m_annotationLock);
  m_objects.clear();
  m_work = tSpotBuffer{};
  m_clipboard.clear();
  m_workClone.reset();
  m_pScale.reset();
}

CMainFrame* CVexDisplayOutput::Frame() { return CMainFrame::Get(); }

// Null when there is no control or its window is gone; every caller here checks it before use.
CLead* CVexDisplayOutput::Lead() const { return m_pLead && m_pLead->m_hWnd ? m_pLead.get() : nullptr; }

// Without a document the error is dropped.
void CVexDisplayOutput::Fail(LONG detail) const {
  if (CVexDoc* doc = GetDocument()) doc->SetLastError(kErrorType, detail, 1);
}

BOOL CVexDisplayOutput::CreateImagingControl(const RECT* rect) {
  // Any earlier control window is destroyed before it is replaced.
  if (m_pLead && m_pLead->m_hWnd) m_pLead->DestroyWindow();
  m_pLead = std::make_unique<CLead>();
  // On failure, or with no rect, the pointer is reset so Lead() returns null.
  if (!rect || !m_pLead->CreateControl("Test", 0, *rect, this, 0)) {
    m_pLead.reset();
    return FALSE;
  }
  CLead* lead = m_pLead.get();
  lead->SetAppearance(0);
  lead->SetBorderStyle(1);
  lead->SetFlag237(TRUE);
  lead->SetMode6(1);
  lead->SetMode19(0);
  // Automatic repaint is off; the code here asks for repaints itself through ForceRepaint and
  // InvalidateRect.
  lead->SetAutoRepaint(FALSE);
  lead->SetAutoSize(FALSE);
  lead->SetFlag57(TRUE);
  lead->SetFlag5(FALSE);
  lead->SetPaintSizeMode(3);
  lead->SetFlag275(FALSE);
  lead->SetFlag20(FALSE);
  lead->ShowWindow(SW_SHOW);
  return TRUE;
}

void CVexDisplayOutput::OnInitialUpdate() {
  CVexImageOutput::OnInitialUpdate();
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
  LoadBackground();
}

// ---- stage and flow-control operations ------------------------------------------------

int CVexDisplayOutput::Output(SHORT slot) {
  AR_SetPowerStateOn();
  CLead* lead = Lead();
  CVexDoc* doc = GetDocument();
  // A result of 0 means nothing was shown: the control, the document or the buffer control is
  // missing.
  if (!lead || !doc || !m_pBufferControl) return 0;
  const auto showSlot = [&] {
    lead->SetValue146(0);
    // exchange returns the old value, so only the first call in the process, across all displays,
    // sets the back colour.
    if (!g_backColorGiven.exchange(true)) lead->SetBackColor(static_cast<LONG>(::GetSysColor(COLOR_BTNFACE)));
    lead->SetFlag272(FALSE);
    lead->SetBitmap(m_pBufferControl->GetBuffer(slot));
    lead->SetFlag272(FALSE);
  };

  // Still path: show the slot, keep it as the second bitmap, clear the old picture's annotations,
  // then write the control's bitmap back to the slot.
  if (!IsLiveMode()) {
    showSlot();
    StoreShownBitmap();
    ClearAnnotations();
    m_pBufferControl->SetBuffer(slot, lead->GetBitmap());
    doc->SetImageSizeText(static_cast<LONG>(lead->GetImageWidth()), static_cast<LONG>(lead->GetImageHeight()));
    ShowZoomText();
    double scale = 1.0;
    // Only when shooting with resize-on-save: size code 0, 1 or 2 gives 0.75, 0.5 or 0.25, and any
    // other code keeps 1.0.
    if (doc->IsShootMode() == 1 && doc->GetResizeSave() == 1) {
      switch (doc->GetResizeSaveSize()) {
        case 0: scale = 0.75; break;
        case 1: scale = 0.5; break;
        case 2: scale = 0.25; break;
        default: break;
      }
    }
    {
      // The annotation lock guards these two values together.
      vex::RecursiveMutexLock guard(m_annotationLock);
      m_dAnnotationScale = scale;
      m_nFineMode = doc->GetShotParameters().fineMode;
    }
    UpdateScaleOverlay(0);
    // Without scale-on-capture the picture is done. Otherwise the scale cache is filled, the
    // overlay is placed and scale editing is switched on.
    if (doc->m_bScaleOnCaptured == 0) return 1;
    SetScaleCache(1, doc->GetShootBufferSize(), static_cast<int>(doc->GetDir90()));
    PlaceScaleOverlay(0, 1);
    SetScaleEditMode(1);
    if (doc->GetDisplayCorner() == 1) doc->SetSaveOverlayCode(2);
    return 1;
  }

  // The live thread and a frame shown again from the user-interface thread take turns.
  vex::MutexLock drawing(m_drawLock);
  showSlot();
  // A copy, so the drawing below uses one set of overlay values even if they change meanwhile.
  const LiveOverlays overlays = SnapshotOverlays();
  // An enlarged view replaces the overlays; its bitmap is written back and the call counts as a
  // success.
  if (overlays.zoomed) {
    ShowEnlarged(overlays.liveZoom);
    m_pBufferControl->SetBuffer(slot, lead->GetBitmap());
    return 1;
  }
  // A nonzero detail is a failure code. The control is repainted only on success, the bitmap is
  // written back either way, and a failure code goes to Fail.
  const int detail = DrawOverlaysOnControl(overlays, true);
  if (detail == 0) lead->ForceRepaint();
  m_pBufferControl->SetBuffer(slot, lead->GetBitmap());
  if (detail != 0) {
    Fail(detail);
    return 0;
  }
  return 1;
}

int CVexDisplayOutput::SetDisplayMode(SHORT mode) {
  // Out of range, the mode is left unchanged and 0 is returned.
  if (mode < kStill || mode > kLiveHalf) return 0;
  m_nDisplayMode = mode;
  if (CLead* lead = Lead()) {
    const CVexDoc* doc = GetDocument();
    // Flag 237 is set only in a still mode (up to kStillHalf) while the document has no picture.
    const bool blank = mode <= kStillHalf && doc && doc->GetImageState() == 0;
    lead->SetFlag237(blank ? TRUE : FALSE);
  }
  return 1;
}

// The same steps as the slot display in Output, without the back colour; the buffer is written
// only when a buffer control exists.
void CVexDisplayOutput::StoreImage(SHORT slot, LONG bitmap) {
  CLead* lead = Lead();
  if (!lead) return;
  lead->SetValue146(0);
  lead->SetFlag272(FALSE);
  lead->SetBitmap(bitmap);
  lead->SetFlag272(FALSE);
  if (m_pBufferControl) m_pBufferControl->SetBuffer(slot, lead->GetBitmap());
}

void CVexDisplayOutput::ResetZoom() {
  CLead* lead = Lead();
  if (lead) {
    for (int i = 0; i < 2; ++i) {
      lead->SetPaintSizeMode(3);
      lead->ForceRepaint();
    }
  }
  CVexDoc* doc = GetDocument();
  // The base zoom and the live zoom flag are overlay state, changed under the overlay lock.
  vex::MutexLock guard(m_overlayLock);
  // In live mode the document's profile display is switched on; for a still picture the zoom after
  // the reset becomes the base zoom.
  if (IsLiveMode()) {
    if (doc) doc->SetProfileDisplay(1);
  } else if (lead) {
    m_fBaseZoom = lead->GetPaintZoom();
  }
  m_bLiveZoomed = 0;
}

void CVexDisplayOutput::ClearAnnotations() {
  // The zoom is reset even when annotations are disabled.
  ResetZoom();
  vex::RecursiveMutexLock guard(m_annotationLock);
  // With annotations disabled the objects are kept.
  if (m_bAnnotationsEnabled != 1) return;
  // The clipboard is not touched: its clones survive the change of picture and can be pasted onto
  // the new one.
  m_objects.clear();
  m_nCurrentIndex = -1;
  // The selection named objects that are gone: it goes with them.
  m_selection.RemoveAll();
  m_nSelectionCount = 0;
  m_work.index = -1;
  m_nSavedIndex = -1;
  // A gesture on the old picture ends with it.
  m_bButtonHeld = 0;
  m_bFigureInProgress = 0;
}

int CVexDisplayOutput::OnSettingsChanged(LONG flag) {
  if (flag != kLiveFlag && flag != kStillFlag) return 0;
  CVexDoc* doc = GetDocument();
  if (!doc) return 0;
  CLead* lead = Lead();
  {
    vex::MutexLock guard(m_overlayLock);
    // The rect is 512 wide and 640 high when GetDir90 is 1, otherwise 640 by 512.
    m_rcDisplay = doc->GetDir90() == 1 ? CRect(0, 0, 512, 640) : CRect(0, 0, 640, 512);
  }
  if (flag == kStillFlag) {
    const SHORT tool = doc->GetLiveDisplayMode();
    // A tool outside 0 to 2 leaves the mouse tool as it was, but the repaint and zoom text below
    // still happen.
    if (tool >= 0 && tool <= 2) {
      m_nMouseTool = tool;
      static constexpr UINT kCursors[] = {0, 180, 181};
      // Tool 0 gets the arrow (resource 0 in ApplyCursor) and leaves the cursor to the window;
      // tools 1 and 2 use their own cursors.
      ApplyCursor(kCursors[tool], tool == 0 ? 0 : 1);
      if (lead) {
        lead->SetFlag275(tool == 2 ? TRUE : FALSE);
        // Tool 1 starts with an empty region and enables region drawing; the other tools turn it
        // off.
        if (tool == 1) lead->SetRegionRect(0, 0, 0, 0);
        lead->SetFlag160(tool == 1 ? TRUE : FALSE);
        lead->SetRegionEnabled(tool == 1 ? TRUE : FALSE);
      }
    }
    if (lead) lead->ForceRepaint();
    ShowZoomText();
    return 1;
  }

  // Live path: the shoot area, shading point and focus box are reloaded before the profile row.
  LoadShootArea();
  StoreShadingPoint();
  m_bFocusDocked = static_cast<int>(doc->GetFocusTargetDocking());
  {
    vex::MutexLock guard(m_overlayLock);
    m_bFocusShown = static_cast<int>(doc->GetFocusTargetState());
  }
  // A docked focus box is centred on the shoot area, shifted by the display rect and stored; an
  // undocked one is loaded as saved.
  if (m_bFocusDocked) {
    {
      vex::MutexLock guard(m_overlayLock);
      m_rcFocusBox = Shift(FocusBoxAround(m_rcShootArea.CenterPoint()), m_rcDisplay);
    }
    StoreFocusPosition();
  } else {
    LoadFocusBox();
  }
  LoadProfileRow();

  const SHORT type = doc->GetDisplayMode();
  // Types outside 0 to 3 leave the area type, zoom, cursor and region as they were.
  if (type >= 0 && type <= 3) {
    {
      vex::MutexLock guard(m_overlayLock);
      m_nLiveAreaType = type;
    }
    if (type != 0) ResetZoom();
    ApplyCursor(type >= 2 ? 132 : 0, type >= 2 ? 1 : 0);
    if (lead) {
      lead->SetFlag275(FALSE);
      if (type == 3) lead->SetRegionRect(0, 0, 0, 0);
      lead->SetFlag160(type == 3 ? TRUE : FALSE);
      lead->SetRegionEnabled(type == 3 ? TRUE : FALSE);
    }
  }
  CMainFrame* frame = Frame();
  // When capture is allowed and the live view is zoomed, the control's current zoom is applied
  // again.
  if (frame && frame->IsCaptureAllowed() == 1 && IsLiveZoomed() && lead) SetZoom(lead->GetPaintZoom());
  if (doc->GetOverlayState() == 1 && frame) frame->CaptureLiveFrame();
  return 1;
}

// ---- still picture: zoom text, read-out, the shown picture ----------------------------

CVexDisplayOutput::DrawContext::DrawContext(CVexDisplayOutput& display)
    : turn_(display.m_drawContextLock), lead_(display.Lead()) {
  // The turn (m_drawContextLock) is taken in the initialiser list and held until destruction;
  // value_ stays 0 without a control.
  if (lead_) value_ = lead_->GetDrawDC();
}

CVexDisplayOutput::DrawContext::~DrawContext() { Release(); }

short CVexDisplayOutput::DrawContext::Release() {
  if (!value_ || !lead_) return 0;
  // value_ is cleared before the release, so the destructor does not release a second time; 0 is
  // returned when nothing was borrowed.
  value_ = 0;
  return lead_->ReleaseDrawDC();
}

void CVexDisplayOutput::ShowZoomText() {
  // Drawn now the text shows at once, but over whatever the pane shows, perhaps itself; its
  // place is painted again, and the painted event draws it there once over the picture.
  const CRect place = DrawZoomText();
  // An empty place means nothing was drawn (no picture, a live mode or a failure), so nothing is
  // invalidated; FALSE keeps the background from being erased.
  if (CLead* lead = Lead(); lead && !place.IsRectEmpty()) lead->InvalidateRect(place, FALSE);
}

CRect CVexDisplayOutput::DrawZoomText() {
  CVexDoc* doc = GetDocument();
  CLead* lead = Lead();
  // Without a picture no context is borrowed.
  if (!doc || !lead || doc->GetImageState() == 0) return CRect();
  const SHORT mode = m_nDisplayMode;
  // In live modes the context is still borrowed and saved, but nothing is drawn and the place
  // stays empty.
  const bool still = mode == kStill || mode == kStillHalf;
  // Made before the context is borrowed, so the other writer waits only for the drawing.
  CString text;
  CFont font;
  if (still) {
    // A zoom of 150 gives the text 150.0%.
    text.Format("%3.1f%%", lead->GetPaintZoom());
    const LOGFONTA lf = LiveFont(mode == kStill ? 40 : 24, 0);
    font.CreateFontIndirect(&lf);
  }
  // The capture thread's new picture and the painted event on the window's thread both
  // write the text: the context is borrowed in turn, so only a control that lends
  // none fails here.
  DrawContext context(*this);
  const LONG value = context.Value();
  // The comma operator records the step's code with Fail and returns an empty rect; codes 1 to 5
  // name the step that failed.
  if (value == 0) return Fail(1), CRect();
  CDC dc;
  if (!dc.Attach(reinterpret_cast<HDC>(static_cast<INT_PTR>(value)))) return Fail(2), CRect();
  // The saved state lets RestoreDC(-1) undo the font, mode, alignment and colour before the
  // context is given back.
  if (!dc.SaveDC()) {
    dc.Detach();
    return Fail(3), CRect();
  }
  CRect place;
  if (still) {
    // The right edge of the text, since it is right-aligned: 620 in the full still view and 310 in
    // the half one.
    const int x = mode == kStill ? 620 : 310;
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_RIGHT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(x, 3, text);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.TextOut(x, 1, text);
    // The white text and its shadow two rows lower, with a margin for their blended edges.
    const CSize size = dc.GetTextExtent(text);
    // With x at 620 and text 80 by 40, the place is (540, 1, 620, 43) before the margin is added
    // on each side.
    place = CRect(x - size.cx, 1, x, 3 + size.cy);
    place.InflateRect(kZoomTextMargin, kZoomTextMargin);
  }
  if (!dc.RestoreDC(-1)) {
    dc.Detach();
    // The place is still returned so the caller invalidates it; the context goes back in the
    // destructor.
    return Fail(4), place;
  }
  dc.Detach();
  // A nonzero release result is recorded, but the drawn place is still returned.
  if (context.Release() != 0) Fail(5);
  return place;
}

CString CVexDisplayOutput::PixelInfoText(int x, int y, int red, int green, int blue) {
  CString text;
  // For (12, 345, 0, 128, 255) the text is X : 0012   Y : 0345     R : 000   G : 128   B : 255.
  text.Format("X : %04d   Y : %04d     R : %03d   G : %03d   B : %03d", x, y, red, green, blue);
  return text;
}

int CVexDisplayOutput::ShowPixelInfo(int x, int y, int red, int green, int blue) {
  ShowReadOut(PixelInfoText(x, y, red, green, blue));
  return 1;
}

void CVexDisplayOutput::ShowReadOut(LPCSTR text) {
  CWnd* main = MainWindow();
  CWnd* bar = main ? main->GetDescendantWindow(kStatusBarId) : nullptr;
  // Part 2 of the status bar, searched among all descendants of the main window; without the bar
  // the text is dropped.
  if (bar) bar->SendMessage(SB_SETTEXT, 2, reinterpret_cast<LPARAM>(text));
}

void CVexDisplayOutput::PixelReadOut(LONG x, LONG y) {
  CLead* lead = Lead();
  if (!lead) return;
  const float picturePixels = lead->GetValue31();
  // s is the display width over GetValue31, in window pixels per picture pixel; a zero divisor
  // gives 0 and ends the read-out.
  const float s = picturePixels != 0 ? lead->GetDisplayWidth() / picturePixels : 0;
  if (s == 0) return;
  // With s at 2 and the display left at 100, window x 300 gives 300/2 - 100/2 = 100.
  const float px = float(x) / s - lead->GetDisplayLeft() / s;
  const float py = float(y) / s - lead->GetDisplayTop() / s;
  // Beside the picture (a picture narrower or lower than the pane) there is no pixel to
  // read: the read-out is left empty rather than showing a place that does not exist.
  if (px < 0 || py < 0 || px >= lead->GetImageWidth() || py >= lead->GetImageHeight()) return ShowReadOut("");
  const LONG colour = lead->GetPixel(px, py);
  // The colour is read as a COLORREF: red in the low byte, then green, then blue.
  ShowPixelInfo(static_cast<int>(px), static_cast<int>(py), colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void CVexDisplayOutput::StoreShownBitmap() {
  if (CLead* lead = Lead(); lead && m_pBufferControl) m_pBufferControl->SetSecondBitmap(lead->GetBitmap());
}

float CVexDisplayOutput::GetImageWidth() const {
  CLead* lead = Lead();
  const CVexDoc* doc = GetDocument();
  // The result is 0 when the control, the document or a picture is missing.
  return lead && doc && doc->GetImageState() != 0 ? lead->GetImageWidth() : 0.0f;
}

float CVexDisplayOutput::GetImageHeight() const {
  CLead* lead = Lead();
  const CVexDoc* doc = GetDocument();
  return lead && doc && doc->GetImageState() != 0 ? lead->GetImageHeight() : 0.0f;
}

// ---- coordinate spaces ----------------------------------------------------------------

CPoint CVexDisplayOutput::WindowToDisplay(CPoint window) const {
  CPoint p = window;
  const SHORT mode = m_nDisplayMode;
  // Half modes double the coordinates, and with GetDir90 at 1 they are also scaled by 1.25 and
  // rounded. So (100, 200) in a half mode becomes (200, 400) and then (250, 500).
  if (mode == kStillHalf || mode == kLiveHalf) p = CPoint(p.x * 2, p.y * 2);
  const CVexDoc* doc = GetDocument();
  if (doc && doc->GetDir90() == 1) p = CPoint(CMathUtl::Round(p.x * 1.25), CMathUtl::Round(p.y * 1.25));
  return p;
}

CPoint CVexDisplayOutput::PictureToDisplay(CPoint p, SHORT mode) { return vexspace::PictureToDisplay(p, mode); }

CPoint CVexDisplayOutput::DisplayToPicture(CPoint p, SHORT mode) { return vexspace::DisplayToPicture(p, mode); }

CRect CVexDisplayOutput::DisplayRectToPicture(const CRect& r, SHORT mode) {
  // Each corner is converted on its own; the rect is not normalised.
  const CPoint a = DisplayToPicture(r.TopLeft(), mode), b = DisplayToPicture(r.BottomRight(), mode);
  return CRect(a.x, a.y, b.x, b.y);
}

// ---- events and messages --------------------------------------------------------------

void CVexDisplayOutput::OnControlMouseDown(short button, short shift, LONG x, LONG y) {
  const CPoint point = WindowToDisplay(CPoint(x, y));
  // Tracking and the drag target start cleared on every press.
  m_bTracking = 0;
  {
    vex::MutexLock guard(m_overlayLock);
    m_nDragTarget = 0;
  }
  if (IsLiveMode()) return LiveMouseDown(button, point);
  switch (m_nMouseTool) {
    // Annotation editing gets the raw window coordinates, not the display point.
    case 0: ForwardMouseDown(button, shift, x, y); break;
    case 1: {
      const CRect display = GetDisplayRect();
      // The display rect's edges count as inside; only the left button starts tracking.
      const bool inside = point.x >= display.left && point.x <= display.right && point.y >= display.top &&
                          point.y <= display.bottom;
      if (button == 1 && inside) m_bTracking = 1;
      break;
    }
    case 2:
      if (button == 1) {
        // Tool 2 shows cursor 182 while the left button is held; the release puts 181 back.
        m_hCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(182));
        ::SetCursor(m_hCursor);
        m_bTracking = 1;
      }
      break;
    default: break;
  }
}

void CVexDisplayOutput::OnControlMouseMove(short button, short shift, LONG x, LONG y) {
  const CPoint point = WindowToDisplay(CPoint(x, y));
  if (IsLiveMode()) return LiveMouseMove(button, point);
  const CVexDoc* doc = GetDocument();
  CLead* lead = Lead();
  if (!doc || !lead || doc->GetImageState() == 0) return;
  const float picturePixels = lead->GetValue31();
  // The same zero guard as in PixelReadOut, checked before it is called.
  if (picturePixels == 0 || lead->GetDisplayWidth() / picturePixels == 0) return;
  // The read-out runs for every mouse tool; the move is forwarded only for tool 0.
  PixelReadOut(x, y);
  if (m_nMouseTool == 0) ForwardMouseMove(button, shift, x, y);
}

void CVexDisplayOutput::OnControlMouseUp(short button, short shift, LONG x, LONG y) {
  const CPoint point = WindowToDisplay(CPoint(x, y));
  if (IsLiveMode()) {
    LiveMouseUp(button, point);
  } else if (m_nMouseTool == 0) {
    ForwardMouseUp(button, shift, x, y);
  } else if (m_nMouseTool == 1 && button == 2) {
    // A right-button release with tool 1 steps the zoom by one about the pointer.
    if (CLead* lead = Lead()) ZoomAboutPoint(StepStillZoom(1, lead->GetPaintZoom()), float(x), float(y));
  } else if (m_nMouseTool == 2 && m_bTracking) {
    m_hCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(181));
    ::SetCursor(m_hCursor);
  }
  // Tracking ends with every release, whatever path ran.
  m_bTracking = 0;
}

// The double-click event carries no position, so the last press is used.
void CVexDisplayOutput::OnControlDblClick() { OnAnnDoubleClick(0, m_ptLastPress.x, m_ptLastPress.y); }

void CVexDisplayOutput::OnControlPainted() {
  if (IsLiveMode()) return;
  // The control lends its context here only over what this paint put back.
  DrawZoomText();
  // The zoom text is drawn first and the selection handles over it.
  DrawSelectionHandles();
}

void CVexDisplayOutput::OnControlRepaintNeeded() {
  // TRUE erases the background of the whole control.
  if (CLead* lead = Lead()) lead->InvalidateRect(nullptr, TRUE);
}

void CVexDisplayOutput::ApplyCursor(UINT resource, int own) {
  // Resource 0 gives the system arrow; own decides whether OnSetCursor uses this cursor.
  m_hCursor = resource ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(resource))
                       : ::LoadCursorA(nullptr, IDC_ARROW);
  m_bOwnCursor = own;
}

BOOL CVexDisplayOutput::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // Precedence: with no own cursor and a palette tool chosen in annotation mode, cursor 148; next
  // the own cursor; then the base class.
  if (m_bOwnCursor == 0 && GetAnnotationModeFlag() == 1) {
    CMainFrame* frame = Frame();
    if (frame && frame->GetSelectedAnnotationTool() != 0) {
      ::SetCursor(::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(148)));
      return TRUE;
    }
  }
  if (m_bOwnCursor == 1 && m_hCursor) {
    ::SetCursor(m_hCursor);
    return TRUE;
  }
  return CVexImageOutput::OnSetCursor(pWnd, nHitTest, message);
}

// ---- background -----------------------------------------------------------------------

void CVexDisplayOutput::LoadBackground() {
  // Loaded once; later calls return here.
  if (m_bitmapBack.GetSafeHandle()) return;
  // A DIB section keeps the colour table readable below.
  HANDLE image = ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kBackgroundBitmap), IMAGE_BITMAP, 0, 0,
                              LR_CREATEDIBSECTION);
  if (!image || !m_bitmapBack.Attach(static_cast<HBITMAP>(image))) return;
  DIBSECTION section{};
  if (m_bitmapBack.GetObject(sizeof section, &section) != sizeof section) return;
  // biClrUsed when set, else 2 to the bit count below 16 bits, else 65536. An 8-bit bitmap without
  // biClrUsed gives 256; a 24-bit one gives 65536 and gets a halftone palette instead.
  const DWORD colours =
      section.dsBmih.biClrUsed ? section.dsBmih.biClrUsed : (section.dsBmih.biBitCount < 16 ? 1u << section.dsBmih.biBitCount : 0x10000u);
  if (colours > 256) {
    CClientDC screen(nullptr);
    m_palette.CreateHalftonePalette(&screen);
    return;
  }
  CDC memory;
  if (!memory.CreateCompatibleDC(nullptr)) {
    ::MessageBoxA(BoxOwner(), "memDC.CreateCompatibleDC Fail!", "Lumora Error", MB_OK);
    return;
  }
  CBitmap* old = memory.SelectObject(&m_bitmapBack);
  RGBQUAD table[256];
  // colours is at most 256 here, so the table fits; read may come back smaller, or 0.
  const UINT read = ::GetDIBColorTable(memory.m_hDC, 0, colours, table);
  memory.SelectObject(old);
  // Room for at least one entry, so the header is valid even when nothing was read.
  std::vector<BYTE> bytes(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * (read ? read : 1));
  auto* palette = reinterpret_cast<LOGPALETTE*>(bytes.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(read);
  for (UINT i = 0; i < read; ++i)
    palette->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  // No palette is made when the colour table could not be read.
  if (read) m_palette.CreatePalette(palette);
}

void CVexDisplayOutput::OnDraw(CDC* pDC) {
  // Nothing is printed.
  if (pDC->IsPrinting()) return;
  CPalette* oldPalette = nullptr;
  // The palette is selected only on palette devices, and it is put back after the memory DC's
  // scope ends.
  if ((pDC->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) && m_palette.GetSafeHandle()) {
    oldPalette = pDC->SelectPalette(&m_palette, FALSE);
    pDC->RealizePalette();
  }
  CRect client;
  GetClientRect(&client);
  pDC->DPtoLP(&client);
  {
    // The inner scope ends the memory DC before the palette is restored.
    CMemDC memory(pDC, &client);
    BITMAP bm{};
    if (!m_bitmapBack.GetSafeHandle() || m_bitmapBack.GetObject(sizeof bm, &bm) == 0 || bm.bmWidth <= 0 ||
        bm.bmHeight <= 0) {
      // Without a usable background bitmap the pane is filled with the button face colour.
      memory.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    } else {
      CDC image;
      if (!image.CreateCompatibleDC(pDC)) {
        // Said once: the pane is painted again and again.
        if (!m_bPaintFailureShown) {
          m_bPaintFailureShown = true;
          ::MessageBoxA(BoxOwner(), "dcImage.CreateCompatibleDC Fail!", "Lumora Error", MB_OK);
        }
      } else {
        CBitmap* old = image.SelectObject(&m_bitmapBack);
        // Rounds down to a multiple of step, also below zero: -5 with step 64 gives -64 and 130
        // gives 128, so the tiles sit on a grid anchored at 0.
        auto floorTo = [](LONG v, LONG step) { return (v >= 0 ? v / step : -((-v + step - 1) / step)) * step; };
        // The tiles cover the client rect, its right and bottom edges included.
        for (LONG x = floorTo(client.left, bm.bmWidth); x <= client.right; x += bm.bmWidth)
          for (LONG y = floorTo(client.top, bm.bmHeight); y <= client.bottom; y += bm.bmHeight)
            memory.BitBlt(x, y, bm.bmWidth, bm.bmHeight, &image, 0, 0, SRCCOPY);
        image.SelectObject(old);
      }
    }
  }
  if (oldPalette) {
    pDC->SelectPalette(oldPalette, FALSE);
    pDC->RealizePalette();
  }
}
