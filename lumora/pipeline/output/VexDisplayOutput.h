// CVexDisplayOutput: a picture pane of the main window and the output stage that shows
// a slot's picture in it, live (with the measuring overlays drawn into each frame) or
// still (fitted, zoomed, with annotations). It owns the pane's imaging control.
//
// The live thread runs Output while the user-interface thread drags the overlays, zooms
// and shows frames again: the values both read sit under m_overlayLock (GUARDED_BY, which
// clang checks) and are copied out before anything is drawn; m_drawLock keeps the live Output and ShowLiveFrame from
// drawing on the control at once (the live pens and font are its). The annotation objects,
// the selection, the clipboard, the scale object and the rest of the editing state sit
// under m_annotationLock (a capture and the live thread change them too), which no holder
// keeps while it waits for a thread.
// The control lends its drawing context to one borrower at a time; the pane's writers
// (a capture thread's new picture, the painted event on the window's thread) borrow it
// through DrawContext, which makes each wait for the other's turn.
#pragma once
#include <afxwin.h>
#include <afxdisp.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "annotation/objects/AnnObj.h"
#include "control/AnnAttr.h"
#include "ThreadSafety.h"
#include "pipeline/VexImageOutput.h"

class CAnnScale;
class CLead;
class CMainFrame;
namespace vexedit {
class EditLock;
}

class CVexDisplayOutput : public CVexImageOutput {
  DECLARE_DYNCREATE(CVexDisplayOutput)
 public:
  enum : LONG { kLiveFlag = 0x800, kStillFlag = 0x1000, kErrorType = 410 };
  // An error met on another thread, reported on the pane's own.
  enum : UINT { kReportLater = WM_APP + 0x52 };
  enum DisplayMode : SHORT { kStill = 0, kStillHalf = 1, kLive = 2, kLiveHalf = 3 };
  // One annotation clipboard entry as the accessors show it; `object` is the entry's own
  // clone, lent to the caller.
  struct tSpotBuffer {
    CAnnObj* object = nullptr;
    int index = -1;
    int operation = 0;
    int pasteable = 0;
    int marked = 0;
  };

  CVexDisplayOutput();
  ~CVexDisplayOutput() override;

  // The control's drawing context for as long as the object lives, after the other
  // writers of the pane have given it back; Value() is 0 when the control lends none.
  class DrawContext {
   public:
    explicit DrawContext(CVexDisplayOutput& display);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;
    LONG Value() const { return value_; }
    // Gives the context back now; the control's answer (0 when taken back).
    short Release();

   private:
    std::unique_lock<std::recursive_mutex> turn_;
    CLead* lead_;
    LONG value_ = 0;
  };

  BOOL CreateImagingControl(const RECT* rect) override;
  CLead* GetImagingControl() const { return Lead(); }
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;

  // ---- stage and flow-control operations (the thread of the flow)
  int Output(SHORT slot) override;
  virtual int SetDisplayMode(SHORT mode);
  SHORT GetDisplayMode() const { return m_nDisplayMode; }
  virtual void StoreImage(SHORT slot, LONG bitmap);
  virtual void ResetZoom();
  virtual void ClearAnnotations();
  // Shows the clean still picture again with its annotations and scale.
  virtual void ReloadCurrentImage();
  virtual int OnSettingsChanged(LONG flag);
  // What the main frame tells the still pane after a capture; stored only.
  void SetLiveOption(int option) { m_nLiveOption = option; }
  int GetLiveOption() const { return m_nLiveOption; }
  // The newest live frame (the image slots' third bitmap) with its overlays.
  int ShowLiveFrame();

  // ---- zoom (user-interface thread)
  void ZoomIn() { StepZoom(0); }
  void ZoomOut() { StepZoom(1); }
  void ZoomFit();
  int SetZoom(float percent);
  int ZoomAboutPoint(float percent, float x, float y);
  static float StepStillZoom(int down, float zoom);
  static float StepLiveZoom(int down, float zoom);
  float GetBaseZoom() const { return Locked(&CVexDisplayOutput::m_fBaseZoom); }
  int IsLiveZoomed() const { return Locked(&CVexDisplayOutput::m_bLiveZoomed); }
  CRect GetLiveZoomRect() const { return Locked(&CVexDisplayOutput::m_rcLiveZoom); }

  // ---- coordinate spaces
  CPoint WindowToDisplay(CPoint window) const;
  static CPoint PictureToDisplay(CPoint picture, SHORT mode);
  static CPoint DisplayToPicture(CPoint display, SHORT mode);
  static CRect DisplayRectToPicture(const CRect& display, SHORT mode);
  CRect ShiftIntoDisplay(CRect rect) const;
  CRect GetDisplayRect() const { return Locked(&CVexDisplayOutput::m_rcDisplay); }

  // ---- live overlays: what is shown, and where it goes in the document
  CRect GetShootArea() const { return Locked(&CVexDisplayOutput::m_rcShootArea); }
  CRect GetFocusBox() const { return Locked(&CVexDisplayOutput::m_rcFocusBox); }
  CRect GetWhiteBalanceArea() const { return Locked(&CVexDisplayOutput::m_rcWhiteBalance); }
  SHORT GetProfileRow() const { return Locked(&CVexDisplayOutput::m_nProfileRow); }
  SHORT GetLiveAreaType() const { return Locked(&CVexDisplayOutput::m_nLiveAreaType); }
  SHORT GetMouseTool() const { return m_nMouseTool; }
  void LoadShootArea();
  void LoadFocusBox();
  void LoadProfileRow();
  void StoreShootTarget();
  void StoreShadingPoint();
  void StoreFocusPosition();
  void StoreProfileRow();
  void StoreWhiteBalanceArea(int isRectangle);
  BOOL HitFocusBox(CPoint point) const;
  BOOL HitShootArea(CPoint point) const;
  BOOL HitProfileLine(CPoint point) const;

  // ---- still picture and read-out
  // The zoom text drawn now, and its place painted again to leave it drawn once.
  void ShowZoomText();
  int ShowPixelInfo(int x, int y, int red, int green, int blue);
  // The read-out's text, as the status bar shows it.
  static CString PixelInfoText(int x, int y, int red, int green, int blue);
  void StoreShownBitmap();
  float GetImageWidth() const;
  float GetImageHeight() const;
  // Picture pixels per pane pixel, and the picture point at the pane's origin.
  double GetImageScale() const;
  CPoint GetScrollOffset() const;
  static int ButtonStateToKeyFlags(short button, short shift);

  // ---- annotation editing (user-interface thread; the save thread only burns)
  virtual void SetAnnotationMode(int on);
  virtual int AbandonUnfinishedAnnotation();
  // Drops the object still being drawn and shows the picture again; 0 when none is.
  int DeleteCurrentAnnotation();
  void SetAnnotationsEnabled(int on);
  // Draws the annotation objects, or the scale overlay, onto a picture being saved.
  void BurnAnnotations(HDC dc);
  void BurnScaleOverlay(HDC dc);
  void ClearSelection();

  // ---- annotation commands of menu 144 and accelerator table 128
  afx_msg void OnAnnCopy();
  afx_msg void OnAnnCut();
  afx_msg void OnAnnPaste();
  afx_msg void OnAnnDelete();
  afx_msg void OnAnnRotate();
  afx_msg void OnAnnReshape();
  afx_msg void OnAnnProperty();
  afx_msg void OnAnnSelectAll();
  afx_msg void OnUpdateAnnCopy(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAnnCut(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAnnPaste(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAnnDelete(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAnnRotate(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAnnReshape(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAnnProperty(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAnnSelectAll(CCmdUI* pCmdUI);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  void ClearClipboard();
  virtual void ResetAnnotationState();

  // ---- the editing state as the main frame moves it to the other display; each accessor
  // takes the annotation lock, under which a capture or the live thread changes that state
  int GetAnnotationModeFlag() const { vex::RecursiveMutexLock hold(m_annotationLock); return m_bAnnotationMode; }
  void SetAnnotationModeFlag(int on) { vex::RecursiveMutexLock hold(m_annotationLock); m_bAnnotationMode = on; }
  int GetDrawingTool() const { vex::RecursiveMutexLock hold(m_annotationLock); return m_nDrawingTool; }
  void SetDrawingTool(int tool) { vex::RecursiveMutexLock hold(m_annotationLock); m_nDrawingTool = tool; }
  int GetEditMode() const { vex::RecursiveMutexLock hold(m_annotationLock); return m_nEditMode; }
  void SetEditMode(int mode) { vex::RecursiveMutexLock hold(m_annotationLock); m_nEditMode = mode; }
  int GetCurrentIndex() const { vex::RecursiveMutexLock hold(m_annotationLock); return m_nCurrentIndex; }
  void SetCurrentIndex(int index) { vex::RecursiveMutexLock hold(m_annotationLock); m_nCurrentIndex = index; }
  int GetAnnotationLayer() const { vex::RecursiveMutexLock hold(m_annotationLock); return m_bAnnotationLayer; }
  void SetAnnotationLayer(int on) { vex::RecursiveMutexLock hold(m_annotationLock); m_bAnnotationLayer = on; }
  int GetAnnotationCount() const;
  // The object at `index` of the list, owned by the display; null outside the list.
  CAnnObj* GetAnnotation(int index) const;
  void AddAnnotationCopy(const CAnnObj* object);
  tSpotBuffer GetClipboardEntry() const { vex::RecursiveMutexLock hold(m_annotationLock); return m_work; }
  void SetClipboardEntry(const CAnnObj* object, int index, int operation, int pasteable, int marked);
  int GetSelectionCount() const { vex::RecursiveMutexLock hold(m_annotationLock); return m_nSelectionCount; }
  void SetSelectionCount(int count) { vex::RecursiveMutexLock hold(m_annotationLock); m_nSelectionCount = count; }
  int GetSelectedIndex(int position) const;
  void AddSelection(int index);
  int GetClipboardCount() const;
  tSpotBuffer GetClipboardItem(int position) const;
  void AddClipboardItem(const CAnnObj* object, int index, int operation, int pasteable, int marked);
  int GetPasteCount() const { vex::RecursiveMutexLock hold(m_annotationLock); return m_nPasteCount; }

  // ---- the scale overlay and calibration, as Output and the main frame drive them
  virtual void SetScaleCache(int fineMode, SHORT bufferSize, int turned);
  virtual void SetScaleEditMode(int on);
  virtual void UpdateScaleOverlay(int live);
  virtual void PlaceScaleOverlay(int live, int force);
  int CreateScaleOverlay(int live);
  virtual void BeginCalibration();
  virtual void ApplyCalibration();
  virtual int GetCalibrationLength() const;
  int IsScalePresent() const;
  CPoint GetScalePosition() const;
  // A copy of the overlay's state, for looking at; empty points without an overlay.
  CAnnObj::CAnnObjInfo GetScaleState() const;
  int IsCalibrating() const { vex::RecursiveMutexLock hold(m_annotationLock); return m_bCalibrating; }
  int GetScaleHitMark() const { vex::RecursiveMutexLock hold(m_annotationLock); return m_nScaleHit; }
  int IsScaleEditing() const { vex::RecursiveMutexLock hold(m_annotationLock); return m_bScaleEditing; }
  double GetAnnotationScale() const { vex::RecursiveMutexLock hold(m_annotationLock); return m_dAnnotationScale; }
  int GetFineMode() const { vex::RecursiveMutexLock hold(m_annotationLock); return m_nFineMode; }

  // ---- imaging-control events and window messages (user-interface thread)
  void OnControlMouseDown(short button, short shift, LONG x, LONG y);
  void OnControlMouseMove(short button, short shift, LONG x, LONG y);
  void OnControlMouseUp(short button, short shift, LONG x, LONG y);
  void OnControlDblClick();
  void OnControlPainted();
  void OnControlRepaintNeeded();
  void OnRegionFinished();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

 protected:
  // The annotation editor's entry points: points in picture pixels, key flags as
  // Windows gives them (1 left, 2 right, 4 Shift, 8 Control).
  void OnAnnButtonDown(UINT flags, int x, int y, int controlX, int controlY);
  void OnAnnOtherButtonDown(UINT flags, int x, int y);
  void OnAnnMouseMove(UINT flags, int x, int y);
  void OnAnnButtonUp(UINT flags, int x, int y);
  void OnAnnDoubleClick(UINT flags, int x, int y);
  void DrawSelectionHandles();
  void DrawLiveScale(CDC& dc) REQUIRES(m_drawLock);
  void DrawAnnotations();
  void DrawScaleOverlay();
  // Where every annotation object (by kind: 1 rectangle, 2 ellipse, 3 line, 4 polygon,
  // 5 polyline, 6 freehand, 9 text) and the scale overlay are made; an allocation that
  // fails throws std::bad_alloc.
  virtual std::unique_ptr<CAnnObj> MakeAnnotation(int kind);
  virtual std::unique_ptr<CAnnScale> MakeScaleObject();
  // WM_USER+700 to +703 and +706 to +708.
  afx_msg LRESULT OnCloseAnnotationLayer(WPARAM, LPARAM);
  afx_msg LRESULT OnCloseCalibrationMode(WPARAM, LPARAM);
  afx_msg LRESULT OnBeginCalibrationMessage(WPARAM, LPARAM);
  afx_msg LRESULT OnCancelCalibration(WPARAM, LPARAM);
  afx_msg LRESULT OnReplaceScaleOverlay(WPARAM, LPARAM);
  afx_msg LRESULT OnEditScaleOverlay(WPARAM, LPARAM);
  afx_msg LRESULT OnApplyCalibrationMessage(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  // What a live frame is drawn from, copied out under the overlay lock.
  struct LiveOverlays {
    SHORT mode = kLive;
    SHORT areaType = 0;
    int focusShown = 1;
    int zoomed = 0;
    CRect liveZoom, shootArea, focusBox, display;
    SHORT profileRow = 128;
    SHORT guideStyle = 1;
    int turned = 0;
    LONG bracket = 0;
  };
  LiveOverlays SnapshotOverlays() const;
  // One field the live thread reads, as it is now.
  template <class T>
  T Locked(T CVexDisplayOutput::*field) const {
    vex::MutexLock guard(m_overlayLock);
    return this->*field;
  }
  // Draws a live frame's overlays into the control's picture; 0, or the failure's detail.
  int DrawOverlaysOnControl(const LiveOverlays& o, bool withScale) REQUIRES(m_drawLock);
  // A zoomed live frame: the picture placed through the live zoom rectangle, no drawing.
  void ShowEnlarged(const CRect& liveZoom) REQUIRES(m_drawLock);
  void DrawAreaMarks(CDC& dc, const LiveOverlays& o) REQUIRES(m_drawLock);
  void DrawProfileLine(CDC& dc, const LiveOverlays& o) REQUIRES(m_drawLock);
  void DrawGuideLine(CDC& dc, const LiveOverlays& o) REQUIRES(m_drawLock);
  void DrawLiveLabel(CDC& dc, const LiveOverlays& o) REQUIRES(m_drawLock);
  void StepZoom(int down);
  void ApplyCursor(UINT resource, int own);
  void PixelReadOut(LONG x, LONG y);
  void ShowReadOut(LPCSTR text);
  void ForwardMouseDown(short button, short shift, LONG x, LONG y);
  void ForwardMouseMove(short button, short shift, LONG x, LONG y);
  void ForwardMouseUp(short button, short shift, LONG x, LONG y);
  void LiveMouseDown(short button, CPoint point);
  void LiveMouseMove(short button, CPoint point);
  void LiveMouseUp(short button, CPoint point);
  void DragOverlay(CPoint point);
  bool DragProfileRow(CPoint point);
  void DragBand(CPoint point);
  static CRect FocusBoxAround(CPoint centre);
  static CRect Shift(CRect rect, const CRect& display);
  // ---- annotation editing internals (callers hold m_annotationLock)
  int BeginToolObject(CPoint point) REQUIRES(m_annotationLock);
  void CreateTextObject() REQUIRES(m_annotationLock);
  void CreateLineObject() REQUIRES(m_annotationLock);
  void CreateRectangleObject() REQUIRES(m_annotationLock);
  void CreateEllipseObject() REQUIRES(m_annotationLock);
  void CreatePolygonObject() REQUIRES(m_annotationLock);
  void CreatePolylineObject() REQUIRES(m_annotationLock);
  void CreateFreehandObject() REQUIRES(m_annotationLock);
  // The creators' shared steps; the new object, or null when it could not be made.
  CAnnObj* CreateObject(int kind, int drawingTool) REQUIRES(m_annotationLock);
  void CreateCalibrationLine() REQUIRES(m_annotationLock);
  void DiscardInvalidCurrent() REQUIRES(m_annotationLock);
  void RemoveInvalidObjects() REQUIRES(m_annotationLock);
  int DeleteSelectedVertex() REQUIRES(m_annotationLock);
  void DeleteSelectedObjects() REQUIRES(m_annotationLock);
  // Copy (0), cut (2) or delete (4) of the selection into the clipboard.
  void TakeSelection(int operation) REQUIRES(m_annotationLock);
  void DeleteObjectAt(int index) REQUIRES(m_annotationLock);
  void DeleteCalibrationLines() REQUIRES(m_annotationLock);
  void SelectObject(int index) REQUIRES(m_annotationLock);
  void Prepare(CAnnObj& object) const REQUIRES(m_annotationLock);
  // Hands `object` a press on the picture's DC (`handle` as its OnButtonDown takes it). Without
  // the DC (the control has no memory for it) the press is not taken: false, the memory error
  // said, the mouse let go and no drag to follow.
  bool PressObject(CAnnObj& object, int handle, CPoint point) REQUIRES(m_annotationLock);
  // Objects 0 to `last` onto `dc`; `last` only once it is finished.
  void DrawObjectsOn(HDC dc, int last, double zoom, CPoint offset) REQUIRES(m_annotationLock);
  CAnnObj* Current() const REQUIRES(m_annotationLock);
  bool IsBeingCreated() const REQUIRES(m_annotationLock);
  void ReleaseMouse();
  void RefreshPicture();
  void Report(SHORT type, SHORT detail) REQUIRES(m_annotationLock);
  // Reports what Report kept, on the pane's own thread (posted from any other).
  void FlushReports(std::vector<std::pair<SHORT, SHORT>>& reports);
  afx_msg LRESULT OnReportLater(WPARAM type, LPARAM detail);
  // Scale overlay internals.
  struct ScaleBox {
    int length = 0, height = 0;
    CPoint position{0, 0};
  };
  ScaleBox ComputeScaleBox(int live, bool withResize) const REQUIRES(m_annotationLock);
  void DropScaleObject() REQUIRES(m_annotationLock);
  void OnScaleRelease(CPoint point) REQUIRES(m_annotationLock);
  void ApplyCalibrationRelease() REQUIRES(m_annotationLock);
  void LoadBackground();
  // Draws the zoom text where the control lets it draw; answers the place it covers
  // (empty when nothing was drawn).
  CRect DrawZoomText();
  static constexpr int kZoomTextMargin = 2;
  void Fail(LONG detail) const;
  bool IsLiveMode() const { return m_nDisplayMode >= kLive; }
  CLead* Lead() const;
  static CMainFrame* Frame();

  std::unique_ptr<CLead> m_pLead;
  std::atomic<SHORT> m_nDisplayMode{kStill};
  int m_bTracking = 0;
  CPoint m_ptLast{0, 0};
  CPoint m_ptDragOffset{0, 0};
  SHORT m_nProfileRow GUARDED_BY(m_overlayLock) = 128;
  SHORT m_nDragTarget GUARDED_BY(m_overlayLock) = 0;
  SHORT m_nLiveAreaType GUARDED_BY(m_overlayLock) = 0;
  SHORT m_nMouseTool = 0;
  int m_bFocusDocked = 0;
  int m_bFocusShown GUARDED_BY(m_overlayLock) = 1;
  int m_bOwnCursor = 0;
  HCURSOR m_hCursor = nullptr;
  CRect m_rcShootArea GUARDED_BY(m_overlayLock) {0, 0, 640, 512};
  CRect m_rcFocusBox GUARDED_BY(m_overlayLock) {280, 216, 360, 296};
  CRect m_rcWhiteBalance GUARDED_BY(m_overlayLock) {0, 0, 0, 0};
  CRect m_rcDisplay GUARDED_BY(m_overlayLock){0, 0, 640, 512};
  // Selected into the control's picture while a live frame's overlays are drawn.
  CFont m_fontLive GUARDED_BY(m_drawLock);
  CPen m_penWhite2 GUARDED_BY(m_drawLock), m_penWhite4 GUARDED_BY(m_drawLock), m_penBlack2 GUARDED_BY(m_drawLock),
      m_penBlack4 GUARDED_BY(m_drawLock), m_penGrey1 GUARDED_BY(m_drawLock), m_penGrey2 GUARDED_BY(m_drawLock);
  CPalette m_palette;
  CBitmap m_bitmapBack;
  float m_fRegionLeft = 0, m_fRegionRight = 0, m_fRegionTop = 0, m_fRegionBottom = 0;

  // Annotation editing, first group (filled by the annotation editor).
  int m_bAnnotationMode GUARDED_BY(m_annotationLock) = 0;
  CPoint m_ptLastPress{0, 0};
  int m_nDrawingTool GUARDED_BY(m_annotationLock) = 0;
  int m_nEditMode GUARDED_BY(m_annotationLock) = 0;
  int m_nCurrentIndex GUARDED_BY(m_annotationLock) = -1;
  int m_nSavedIndex GUARDED_BY(m_annotationLock) = -1;
  std::vector<std::unique_ptr<CAnnObj>> m_objects GUARDED_BY(m_annotationLock);
  int ObjectTotal() const REQUIRES(m_annotationLock) { return static_cast<int>(m_objects.size()); }
  int m_nOption GUARDED_BY(m_annotationLock) = 0;
  int m_bHandlesVisible GUARDED_BY(m_annotationLock) = 1;
  int m_bAnnotationLayer GUARDED_BY(m_annotationLock) = 0;
  int m_bButtonHeld GUARDED_BY(m_annotationLock) = 0;
  int m_bFigureInProgress GUARDED_BY(m_annotationLock) = 0;
  // The work entry: its object is the last clipboard entry's clone, or m_workClone.
  tSpotBuffer m_work GUARDED_BY(m_annotationLock);
  std::unique_ptr<CAnnObj> m_workClone GUARDED_BY(m_annotationLock);

  SHORT m_nGuideStyle GUARDED_BY(m_overlayLock) = 1;
  int m_bLiveZoomed GUARDED_BY(m_overlayLock) = 0;
  CRect m_rcLiveZoom GUARDED_BY(m_overlayLock) {0, 0, 0, 0};

  // Scale overlay and calibration.
  tScaleInfo m_scaleInfo GUARDED_BY(m_annotationLock){};
  int m_bScaleEditing GUARDED_BY(m_annotationLock) = 0;
  std::unique_ptr<CAnnScale> m_pScale GUARDED_BY(m_annotationLock);
  int m_bScalePresent GUARDED_BY(m_annotationLock) = 0;
  int m_nScaleHit GUARDED_BY(m_annotationLock) = -1;
  int m_bCalibrating GUARDED_BY(m_annotationLock) = 0;
  CPoint m_ptScale GUARDED_BY(m_annotationLock){0, 0};
  int m_nCalibrationLength GUARDED_BY(m_annotationLock) = 0;
  int m_nCacheBufferSize GUARDED_BY(m_annotationLock) = 0, m_nCacheFineMode GUARDED_BY(m_annotationLock) = 0, m_nCacheTurned GUARDED_BY(m_annotationLock) = 0;
  int m_nResizeCache GUARDED_BY(m_annotationLock) = 0;

  // Annotation editing, second group.
  // A clipboard entry owns its clone.
  struct ClipEntry {
    std::unique_ptr<CAnnObj> object;
    int index = -1;
    int operation = 0;
    int pasteable = 0;
    int marked = 0;
    tSpotBuffer View() const { return tSpotBuffer{object.get(), index, operation, pasteable, marked}; }
  };
  std::vector<ClipEntry> m_clipboard GUARDED_BY(m_annotationLock);
  CArray<int, int> m_selection GUARDED_BY(m_annotationLock);
  int m_nSelectionCount GUARDED_BY(m_annotationLock) = 0;
  int m_bAnnotationsEnabled GUARDED_BY(m_annotationLock) = 1;

  float m_fBaseZoom GUARDED_BY(m_overlayLock) = 0;
  double m_dAnnotationScale GUARDED_BY(m_annotationLock) = 1.0;
  int m_nFineMode GUARDED_BY(m_annotationLock) = -1;
  int m_nPasteCount GUARDED_BY(m_annotationLock) = 0;
  int m_nLiveOption = 0;
  bool m_bPaintFailureShown = false;

  // Errors met while the annotation lock was held, reported once it is released.
  std::vector<std::pair<SHORT, SHORT>> m_pendingReports GUARDED_BY(m_annotationLock);
  int m_nEditDepth GUARDED_BY(m_annotationLock) = 0;  // nesting of EditLock
  bool m_bRepressing GUARDED_BY(m_annotationLock) = false;  // a calibration press runs once more
  friend class vexedit::EditLock;
  // What the live overlay was last built from; it is built again only when that changes.
  std::string m_liveScaleKey GUARDED_BY(m_annotationLock);
  static bool s_scalePlacedOnce;

  mutable vex::Mutex m_overlayLock;
  vex::Mutex m_drawLock;
  // Turns at the control's drawing context; a writer on the same thread may nest. It
  // guards the control's context, no member.
  std::recursive_mutex m_drawContextLock;
  mutable vex::RecursiveMutex m_annotationLock;
};
