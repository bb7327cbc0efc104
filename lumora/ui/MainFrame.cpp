#include "MainFrame.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "CPreviewView.h"
#include "ModalLoops.h"
#include "controls/SECCustomToolBar.h"
#include "controls/SECSplashWnd.h"
#include "controls/SECUserTools.h"
#include "LumoraResource.h"
#include "VexBusyDialogs.h"
#include "VexMainControlView.h"
#include "VexProcessDialog.h"
#include "VexThumbnailView.h"
#include "annotation/dialogs/VexAnnoContrl.h"
#include "annotation/dialogs/VexScaleDialog.h"
#include "control/VexBufferControl.h"
#include "control/VexDoc.h"
#include "control/VexErrorControl.h"
#include "control/VexFileDelete.h"
#include "control/VexFlowControl.h"
#include "pipeline/input/VexCCDInput.h"
#include "pipeline/input/VexFileInput.h"
#include "pipeline/output/VexDisplayOutput.h"
#include "pipeline/output/VexFileOutput.h"
#include "pipeline/output/VexFullScreenOutput.h"
#include "pipeline/output/VexPrinterOutput.h"
#include "pipeline/process/VexFocusProcess.h"
#include "pipeline/process/VexNoiseCutProcess.h"
#include "pipeline/process/VexProfileProcess.h"
#include "pipeline/process/VexRGBProcess.h"
#include "pipeline/process/VexResizeProcess.h"
#include "pipeline/process/VexShadingProcess.h"
#include "pipeline/VexStageLinks.h"
#include "pipeline/retouch/VexRetouchProcess.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {
constexpr UINT kIndicators[] = {0, ID_INDICATOR_THUMBNAILS, ID_INDICATOR_PIXEL, ID_INDICATOR_CLOCK};
constexpr DWORD kStatusStyle = 0x50008200;  // child, visible, bottom
constexpr UINT_PTR kClockTimer = 2;
constexpr DWORD kToolBarExStyle = 0x300;
constexpr DWORD kToolBarStyle = 0x50002834;  // child, visible, top, bottom border, fly-by, tooltips, dynamic
constexpr DWORD kFrameStyle = 0x08CA8000;   // disabled, caption, system menu, minimise box, title
constexpr DWORD kObjectStyle = 0x50800000;  // child, visible, border
constexpr RECT kObjectRect = {0, 0, 50, 50};

// The widest pixel read-out in the font the bar draws its panes with.
int WidestReadOut(CStatusBar& bar) {
  CClientDC dc(&bar);
  CFont* font = bar.GetFont();
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), font ? font->GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
  int widest = 0;
  for (int digit = 0; digit <= 9; ++digit)
    widest = std::max<int>(widest, dc.GetTextExtent(CVexDisplayOutput::PixelInfoText(digit * 1111, digit * 1111, digit * 111,
                                                                                      digit * 111, digit * 111)).cx);
  ::SelectObject(dc.GetSafeHdc(), old);
  return widest;
}
}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_INITMENUPOPUP()
ON_WM_MENUSELECT()
ON_WM_CLOSE()
ON_WM_ENABLE()
ON_WM_SETFOCUS()
ON_WM_DESTROY()
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CLOCK, OnUpdateClock)
ON_COMMAND(ID_ANNOTATION_TOOL, OnAnnotationTool)
ON_COMMAND(ID_ANNOTATION_BUTTON, OnAnnotationTool)
ON_MESSAGE(CMainFrame::kFreeClosedTools, OnFreeClosedTools)
ON_COMMAND(ID_SCALE_TOOL, OnScaleTool)
ON_COMMAND(ID_SCALE_BUTTON, OnScaleTool)
ON_MESSAGE(CMainFrame::kArmEnableGuard, OnArmEnableGuard)
ON_MESSAGE(CMainFrame::kWorkerError, OnWorkerError)
ON_MESSAGE(CMainFrame::kTriggerFocus, OnTriggerFocus)
ON_MESSAGE(CMainFrame::kRunHeldCommand, OnRunHeldCommand)
ON_WM_TIMER()
// Commands of lumora/ui/MainFrameCommands.cpp.
ON_COMMAND(ID_PRINT_PICTURE_PREVIEW, OnPrintPreviewCommand)
ON_COMMAND(ID_PRINT_PICTURE, OnPrintCommand)
ON_COMMAND(ID_LAYOUT_PREVIEW, OnLayoutPreviewCommand)
ON_COMMAND(ID_LAYOUT_PRINT, OnLayoutPrintCommand)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND_RANGE(ID_STILL_ZOOM_IN, ID_STILL_ZOOM_OUT, OnZoomCommand)
ON_COMMAND_RANGE(ID_STILL_ZOOM_FIT, ID_STILL_ZOOM_FIT, OnZoomCommand)
ON_COMMAND_RANGE(ID_LIVE_ZOOM_IN, ID_LIVE_ZOOM_FIT, OnZoomCommand)
ON_COMMAND_RANGE(ID_LEFT_ZOOM_IN, ID_LEFT_ZOOM_FIT, OnZoomCommand)
ON_COMMAND_RANGE(ID_RIGHT_ZOOM_IN, ID_RIGHT_ZOOM_IN, OnZoomCommand)
ON_COMMAND_RANGE(ID_RIGHT_ZOOM_OUT, ID_RIGHT_ZOOM_OUT, OnZoomCommand)
ON_COMMAND_RANGE(ID_RIGHT_ZOOM_FIT, ID_RIGHT_ZOOM_FIT, OnZoomCommand)
ON_COMMAND(ID_STILL_FULL_SCREEN, OnFullScreen)
ON_COMMAND(ID_LIVE_FULL_SCREEN, OnLiveFullScreen)
ON_COMMAND(ID_LEFT_FULL_SCREEN, OnLeftFullScreen)
ON_COMMAND(ID_RIGHT_FULL_SCREEN, OnRightFullScreen)
ON_COMMAND(ID_REFRESH_THUMBNAIL, OnRefreshThumbnail)
ON_COMMAND(ID_LIVE_ON, OnLiveOn)
ON_COMMAND(ID_LIVE_ON_BUTTON, OnLiveOn)
ON_COMMAND(ID_LIVE_DISPLAY_RIGHT, OnSwapDisplays)
ON_COMMAND(ID_SWAP_DISPLAYS, OnSwapDisplays)
ON_COMMAND(ID_EXTERNAL_TRIGGER, OnExternalTrigger)
ON_COMMAND(ID_LAUNCHER_PROPERTY, OnLauncherProperty)
ON_COMMAND_RANGE(ID_USER_TOOL_FIRST, ID_USER_TOOL_LAST, OnUserTool)
ON_UPDATE_COMMAND_UI(ID_LIVE_ON, OnUpdateLiveOn)
ON_UPDATE_COMMAND_UI(ID_LIVE_DISPLAY_RIGHT, OnUpdateDisplayRight)
ON_UPDATE_COMMAND_UI(ID_EXTERNAL_TRIGGER, OnUpdateExternalTrigger)
ON_UPDATE_COMMAND_UI_RANGE(ID_USER_TOOL_FIRST, ID_USER_TOOL_LAST, OnUpdateUserTool)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
  // A frame that never had its window shut down still owns its threads' objects.
  for (Worker* w : {&m_liveWorker, &m_capture, &m_whiteBalance, &m_save, &m_trigger, &m_shadingBusy}) Join(*w);
  ClearUserTools(&m_userTools);
}

CMainFrame* CMainFrame::Get() {
  // Worker threads have no main window of their own: theirs is the application's.
  CWnd* main = AfxGetMainWnd();
  if (!main && AfxGetApp()) main = AfxGetApp()->m_pMainWnd;
  return dynamic_cast<CMainFrame*>(main);
}

namespace {
// The object type a frame member points to.
template <class>
struct Pointee;
template <class T>
struct Pointee<T* CMainFrame::*> {
  using type = T;
};
}  // namespace

template <auto Member>
CMainFrame::StageRow CMainFrame::Row(UINT id, CRuntimeClass* cls, SHORT step, unsigned flags) {
  using T = typename Pointee<decltype(Member)>::type;
  return {id, cls, step, flags, [](const CMainFrame& f) -> CView* { return f.*Member; },
          [](CMainFrame& f, CView* v) { f.*Member = dynamic_cast<T*>(v); }};
}

const std::vector<CMainFrame::StageRow>& CMainFrame::StageTable() {
  constexpr unsigned doc = kInDocument;
  static const std::vector<StageRow> rows = {
      Row<&CMainFrame::m_pFlowControl>(IDW_FLOW_CONTROL, RUNTIME_CLASS(CVexFlowControl), -1, doc),
      Row<&CMainFrame::m_pCCDInput>(IDW_CCD_INPUT, RUNTIME_CLASS(CVexCCDInput), kStepCamera, doc),
      Row<&CMainFrame::m_pFileInput>(IDW_FILE_INPUT, RUNTIME_CLASS(CVexFileInput), kStepFile, doc),
      Row<&CMainFrame::m_pFileOutput>(IDW_FILE_OUTPUT, RUNTIME_CLASS(CVexFileOutput), kStepFileOutput, doc),
      Row<&CMainFrame::m_pFileDelete>(IDW_FILE_DELETE, RUNTIME_CLASS(CVexFileDelete), -1, doc),
      Row<&CMainFrame::m_pPrinterOutput>(IDW_PRINTER_OUTPUT, RUNTIME_CLASS(CVexPrinterOutput), kStepPrinter, doc),
      Row<&CMainFrame::m_pProfile>(IDW_PROFILE_PROCESS, RUNTIME_CLASS(CVexProfileProcess), kStepProfile, doc),
      Row<&CMainFrame::m_pFocus>(IDW_FOCUS_PROCESS, RUNTIME_CLASS(CVexFocusProcess), kStepFocus, doc),
      Row<&CMainFrame::m_pRetouch>(IDW_RETOUCH_PROCESS, RUNTIME_CLASS(CVexRetouchProcess), kStepRetouch, doc),
      Row<&CMainFrame::m_pResize>(IDW_RESIZE_PROCESS, RUNTIME_CLASS(CVexResizeProcess), kStepResize, doc),
      Row<&CMainFrame::m_pNoiseCut>(IDW_NOISE_CUT_PROCESS, RUNTIME_CLASS(CVexNoiseCutProcess), kStepNoiseCut, doc),
      Row<&CMainFrame::m_pRGB>(IDW_RGB_PROCESS, RUNTIME_CLASS(CVexRGBProcess), kStepRGB, doc),
      Row<&CMainFrame::m_pShading>(IDW_SHADING_PROCESS, RUNTIME_CLASS(CVexShadingProcess), kStepShading, doc),
      Row<&CMainFrame::m_pBufferControl>(IDW_BUFFER_CONTROL, RUNTIME_CLASS(CVexBufferControl), -1, kMadeLate),
      Row<&CMainFrame::m_pErrorControl>(IDW_ERROR_CONTROL, RUNTIME_CLASS(CVexErrorControl), -1, kMadeLate | doc),
  };
  return rows;
}

CMainFrame::Composition CMainFrame::DefaultComposition() {
  Composition c;
  c.display = RUNTIME_CLASS(CVexDisplayOutput);
  c.thumbnails = RUNTIME_CLASS(CVexThumbnailView);
  c.controlView = RUNTIME_CLASS(CVexMainControlView);
  for (const StageRow& row : StageTable()) c.objects.push_back({row.id, row.cls});
  return c;
}

CMainFrame::Composition& CMainFrame::Classes() {
  static Composition classes = DefaultComposition();
  return classes;
}

CVexDoc* CMainFrame::Doc() const { return dynamic_cast<CVexDoc*>(const_cast<CMainFrame*>(this)->GetActiveDocument()); }

// ---- window geometry and panes

CMainFrame::Geometry CMainFrame::ComputeGeometry(const RECT& work, int baseUnit, int captionHeight) {
  Geometry g{};
  if (baseUnit == 10) {
    g.width = 1100;
    g.height = 880;
  } else {
    // Small fonts, and every base unit but the large fonts' one: the window grows with a
    // caption taller than 19 pixels.
    const double c = captionHeight - 19;
    g.width = static_cast<int>(984.0 + c);
    g.height = static_cast<int>(736.0 + c);
  }
  g.x = std::max(0, static_cast<int>(work.left + (work.right - work.left) / 2 - 512));
  g.y = std::max(0, static_cast<int>(work.top + (work.bottom - work.top) / 2 - 384));
  return g;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const Geometry g = ComputeGeometry(work, LOWORD(::GetDialogBaseUnits()), ::GetSystemMetrics(SM_CYCAPTION));
  m_nWindowX = cs.x = g.x;
  m_nWindowY = cs.y = g.y;
  m_nWindowWidth = cs.cx = g.width;
  m_nWindowHeight = cs.cy = g.height;
  cs.style = kFrameStyle;
  return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (pContext) m_pDocument = pContext->m_pCurrentDoc;
  const Composition& classes = Classes();
  if (!classes.display || !classes.thumbnails || !classes.controlView) return CFrameWnd::OnCreateClient(lpcs, pContext);
  for (CFixedSplitterWnd* s : {&m_wndOuter, &m_wndLeft, &m_wndRight}) s->SetLocked(1);
  if (!m_wndOuter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
  if (!m_wndLeft.CreateStatic(&m_wndOuter, 2, 1, WS_CHILD | WS_VISIBLE, m_wndOuter.IdFromRowCol(0, 0))) return FALSE;
  if (!m_wndLeft.CreateView(0, 0, classes.display, CSize(640, 512), pContext)) return FALSE;
  if (!m_wndLeft.CreateView(1, 0, classes.thumbnails, CSize(640, 400), pContext)) return FALSE;
  if (!m_wndRight.CreateStatic(&m_wndOuter, 2, 1, WS_CHILD | WS_VISIBLE, m_wndOuter.IdFromRowCol(0, 1))) return FALSE;
  if (!m_wndRight.CreateView(0, 0, classes.display, CSize(320, 256), pContext)) return FALSE;
  if (!m_wndRight.CreateView(1, 0, classes.controlView, CSize(320, 800), pContext)) return FALSE;
  return CFrameWnd::OnCreateClient(lpcs, pContext);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  m_pToolBar = std::make_unique<SECCustomToolBar>();
  if (!m_pToolBar->CreateEx(kToolBarExStyle, this, kToolBarStyle, 0xFFFF, "Valdane Lumora ToolBar") ||
      !m_pToolBar->LoadToolBar(IDR_MAINFRAME))
    return -1;
  // The status bar; a failed first try gets one more.
  if (!m_wndStatusBar.Create(this, kStatusStyle, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)))) {
    if (m_wndStatusBar.GetSafeHwnd()) m_wndStatusBar.DestroyWindow();
    if (!m_wndStatusBar.Create(this, kStatusStyle, AFX_IDW_STATUS_BAR)) return -1;
  }
  // The timer only keeps idle time coming once a second, for the clock pane.
  m_wndStatusBar.SetTimer(kClockTimer, 1000, nullptr);
  m_pToolBar->EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(m_pToolBar.get());
  InitObjects();
  // The pixel read-out takes what the clock leaves of the small display's width, or what
  // its whole text needs where the font is wider.
  if (m_wndStatusBar.GetCount() == 4) {
    UINT id = 0, style = 0;
    int clock = 0;
    m_wndStatusBar.GetPaneInfo(3, id, style, clock);
    m_wndStatusBar.SetPaneInfo(2, ID_INDICATOR_PIXEL, SBPS_NOBORDERS, std::max(320 - clock, WidestReadOut(m_wndStatusBar)));
  }
  RecalcLayout();
  if (CVexDoc* doc = Doc()) doc->PrepareSaveFolder();
  if (m_pThumbnailView) m_pThumbnailView->CreateThumbnailControls();
  ShowSplash();
  LoadTools();
  return 0;
}

void CMainFrame::ShowSplash() {
  CVexDoc* doc = Doc();
  auto made = std::make_unique<SECSplashWnd>(doc && doc->IsNewCameraRevision() ? 247 : 149, 2000);
  // Without a window the object is the frame's to free; with one it frees itself once the window is gone.
  if (!made->Create(this, WS_POPUP | WS_VISIBLE)) return;
  SECSplashWnd* splash = made.release();
  splash->ShowWindow(SW_SHOW);
  splash->UpdateWindow();
}

void CMainFrame::LoadTools() {
  CVexDoc* doc = Doc();
  if (!doc) return;
  m_strUserToolFile = doc->GetTdtFilePath();
  LoadUserTools(m_strUserToolFile, &m_userTools);
}

// ---- composition

CView* CMainFrame::MakeObject(UINT id) {
  for (const ObjectClass& entry : Classes().objects) {
    if (entry.id != id || !entry.cls) continue;
    auto* view = dynamic_cast<CView*>(entry.cls->CreateObject());
    if (!view) return nullptr;
    if (!view->Create(nullptr, nullptr, kObjectStyle, kObjectRect, this, id, nullptr)) {
      delete view;  // no window took it over
      return nullptr;
    }
    m_made.push_back(view);
    return view;
  }
  return nullptr;
}

void CMainFrame::InitObjects() {
  bool all = true;
  auto need = [&all](const void* p) {
    if (!p) all = false;
  };
  // 1. The panes and the document.
  m_pLeftDisplay = dynamic_cast<CVexDisplayOutput*>(m_wndLeft.GetSafeHwnd() ? m_wndLeft.GetPane(0, 0) : nullptr);
  m_pRightDisplay = dynamic_cast<CVexDisplayOutput*>(m_wndRight.GetSafeHwnd() ? m_wndRight.GetPane(0, 0) : nullptr);
  m_pThumbnailView = dynamic_cast<CVexThumbnailView*>(m_wndLeft.GetSafeHwnd() ? m_wndLeft.GetPane(1, 0) : nullptr);
  m_pControlView = dynamic_cast<CVexMainControlView*>(m_wndRight.GetSafeHwnd() ? m_wndRight.GetPane(1, 0) : nullptr);
  if (m_pLeftDisplay && m_pLeftDisplay->GetDocument()) m_pDocument = m_pLeftDisplay->GetDocument();
  CVexDoc* doc = Doc();
  for (const void* p : {static_cast<const void*>(m_pLeftDisplay), static_cast<const void*>(m_pRightDisplay),
                        static_cast<const void*>(m_pThumbnailView), static_cast<const void*>(m_pControlView),
                        static_cast<const void*>(doc)})
    need(p);

  // 2. The hidden stages, each with its own imaging control where it has one.
  for (const StageRow& row : StageTable())
    if (!(row.flags & kMadeLate)) {
      row.set(*this, MakeObject(row.id));
      need(row.get(*this));
    }
  m_bCameraInputReady = 0;
  for (const StageRow& row : StageTable()) {
    CView* stage = row.get(*this);
    if (!stage || (row.flags & kMadeLate)) continue;
    auto* links = dynamic_cast<CVexStageLinks*>(stage);
    const bool made = links && links->CreateImagingControl(&kObjectRect);
    if (row.id == IDW_CCD_INPUT) m_bCameraInputReady = made ? 1 : 0;
    if (!made) all = false;
  }
  for (CView* v : m_made) v->ShowWindow(SW_HIDE);
  if (m_pFileDelete) m_pFileDelete->SetDocument(doc);
  // Saved pictures carry the overlays of the left display (selector 1) or the right one (0).
  if (m_pFileOutput) {
    m_pFileOutput->SetDisplayOutput(1, m_pLeftDisplay);
    m_pFileOutput->SetDisplayOutput(0, m_pRightDisplay);
  }

  // 3-5. The progress and busy windows, top-most and hidden until used.
  auto topmostHidden = [](CWnd& w) {
    w.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    w.ShowWindow(SW_HIDE);
  };
  m_pProgressDialog = std::make_unique<CVexProcessDialog>();
  if (m_pProgressDialog->Create(CVexProcessDialog::IDD, this)) {
    m_pProgressDialog->SetDocument(doc);
    topmostHidden(*m_pProgressDialog);
    if (m_pFlowControl) m_pFlowControl->SetProgressWindow(m_pProgressDialog.get());
    if (m_pControlView) m_pControlView->SetProcessDialog(m_pProgressDialog.get());
  } else {
    m_pProgressDialog.reset();
    all = false;
  }
  m_pSaveBusyDialog = std::make_unique<CVexSaveNowDialog>();
  if (m_pSaveBusyDialog->Create(CVexSaveNowDialog::IDD, this)) {
    topmostHidden(*m_pSaveBusyDialog);
    if (m_pFlowControl) m_pFlowControl->SetSaveProgressWindow(m_pSaveBusyDialog.get());
  } else {
    m_pSaveBusyDialog.reset();
    all = false;
  }
  m_pShadingBusyDialog = std::make_unique<CVexShadingNowDialog>();
  if (m_pShadingBusyDialog->Create(CVexShadingNowDialog::IDD, this)) {
    topmostHidden(*m_pShadingBusyDialog);
  } else {
    m_pShadingBusyDialog.reset();
    all = false;
  }

  // 6. The full-screen window with its own imaging control.
  m_pFullScreenOwned = std::make_unique<CVexFullScreenOutput>(this);
  if (m_pFullScreenOwned->Create(CVexFullScreenOutput::IDD, this) && m_pFullScreenOwned->CreateImagingControl()) {
    m_pFullScreenOwned->ShowWindow(SW_HIDE);
    m_pFullScreen = m_pFullScreenOwned.get();
  } else {
    if (m_pFullScreenOwned->GetSafeHwnd()) m_pFullScreenOwned->DestroyWindow();
    m_pFullScreenOwned.reset();
    all = false;
  }

  // 7. The image slots, given to everything that reads or writes a picture.
  m_pBufferControl = dynamic_cast<CVexBufferControl*>(MakeObject(IDW_BUFFER_CONTROL));
  if (m_pBufferControl && m_pBufferControl->CreateImageControls(kObjectRect)) {
    m_pBufferControl->ShowWindow(SW_HIDE);
    for (CVexStageLinks* links : LinkedObjects()) links->SetBufferControl(m_pBufferControl);
    if (m_pFocus) m_pFocus->SetCameraInput(m_pCCDInput);
  } else {
    all = false;
  }

  // 8. The error control, given to everything that reports.
  m_pErrorControl = dynamic_cast<CVexErrorControl*>(MakeObject(IDW_ERROR_CONTROL));
  m_bErrorControlReady = m_pErrorControl ? 1 : 0;
  if (m_pErrorControl) {
    m_pErrorControl->ShowWindow(SW_HIDE);
    for (CVexStageLinks* links : LinkedObjects()) links->SetErrorControl(m_pErrorControl);
  } else {
    all = false;
  }

  // 9. The displays' own imaging controls: the large one 640 x 512, the small one as
  // wide as its pane with a taller caption.
  const CRect large(0, 0, 640, 512);
  const CRect small(0, 0, 327 + ::GetSystemMetrics(SM_CYCAPTION) - 19, 256);
  if (m_pLeftDisplay && !m_pLeftDisplay->CreateImagingControl(&large)) all = false;
  if (m_pRightDisplay && !m_pRightDisplay->CreateImagingControl(&small)) all = false;

  // 10. Into the document and the flows.
  if (all) {
    RegisterObjects();
    m_bObjectsReady = m_pFlowControl->BuildFlows() ? 1 : 0;
  } else {
    m_bObjectsReady = 0;
  }
  UpdateDisplayRoles();
  m_live.buffers = m_pBufferControl;
  m_live.camera = m_pCCDInput;
  m_live.shading = m_pShading;
  m_live.rgb = m_pRGB;

  // 11. The camera: off, forgotten board, then the power check.
  CheckCameraAtStart();
}

void CMainFrame::RegisterObjects() {
  CVexDoc* doc = Doc();
  CVexFlowControl* f = m_pFlowControl;
  for (const StageRow& row : StageTable()) {
    CView* stage = row.get(*this);
    if (row.flags & kInDocument) {
      doc->AddView(stage);
      m_added.push_back(stage);
    }
    if (row.step >= 0) f->SetStage(row.step, stage);
  }
  f->SetOutput(kStepLeftDisplay, m_pLeftDisplay);
  f->SetOutput(kStepRightDisplay, m_pRightDisplay);
  f->SetThumbnailView(m_pThumbnailView);
  f->SetFullScreenOutput(m_pFullScreen);
}

std::vector<CVexStageLinks*> CMainFrame::LinkedObjects() const {
  std::vector<CVexStageLinks*> linked;
  auto add = [&linked](CWnd* w) {
    if (auto* links = dynamic_cast<CVexStageLinks*>(w)) linked.push_back(links);
  };
  for (CWnd* pane : {static_cast<CWnd*>(m_pLeftDisplay), static_cast<CWnd*>(m_pRightDisplay),
                     static_cast<CWnd*>(m_pThumbnailView), static_cast<CWnd*>(m_pControlView)})
    add(pane);
  for (const StageRow& row : StageTable()) add(row.get(*this));
  add(m_pFullScreen);
  return linked;
}

void CMainFrame::UpdateDisplayRoles() {
  CVexDoc* doc = Doc();
  if (!m_pLeftDisplay || !m_pRightDisplay || !doc) return;
  const bool liveLeft = doc->IsLiveWindowLeft() == 1;
  m_live.liveDisplay = liveLeft ? m_pLeftDisplay : m_pRightDisplay;
  m_pStillDisplay = liveLeft ? m_pRightDisplay : m_pLeftDisplay;
}

void CMainFrame::CheckCameraAtStart() {
  m_bCameraReady = 0;
  // The camera input reads its settings from the document it was added to: a partial
  // composition added nothing, so it has no camera to check.
  if (!m_bCameraInputReady || !m_pCCDInput || !m_pCCDInput->GetDocument()) return;
  m_pCCDInput->PowerOff();
  if (CVexDoc* doc = Doc()) doc->SetPCIAddress(static_cast<DWORD>(-1));
  if (m_pCCDInput->CheckCameraPower(1) == 0) m_bCameraReady = 1;
}

void CMainFrame::DestroyObjects() {
  // A camera that never answered is not spoken to again: without one the command only
  // waits for its time-outs, and the program would hang at exit.
  if (m_pCCDInput && m_pCCDInput->GetSafeHwnd() && m_bCameraReady && m_pCCDInput->GetDocument())
    m_pCCDInput->PowerOff();
  m_bObjectsReady = 0;
  // Only what was added and made is taken back: a partial start leaves the rest alone.
  if (CVexDoc* doc = Doc())
    for (CView* v : m_added) doc->RemoveView(v);
  m_added.clear();
  // In the table's order. A destroyed view frees itself, so its entry is cleared before
  // the later ids are looked for.
  for (const StageRow& row : StageTable())
    for (CView*& v : m_made)
      if (v && v->GetSafeHwnd() && v->GetDlgCtrlID() == static_cast<int>(row.id)) std::exchange(v, nullptr)->DestroyWindow();
  m_made.clear();
  for (CDialog* d : {static_cast<CDialog*>(m_pProgressDialog.get()), static_cast<CDialog*>(m_pSaveBusyDialog.get()),
                     static_cast<CDialog*>(m_pShadingBusyDialog.get())})
    if (d && d->GetSafeHwnd()) d->DestroyWindow();
  m_pProgressDialog.reset();
  m_pSaveBusyDialog.reset();
  m_pShadingBusyDialog.reset();
  if (m_pFullScreenOwned && m_pFullScreenOwned->GetSafeHwnd()) m_pFullScreenOwned->DestroyWindow();
  if (m_pFullScreen == m_pFullScreenOwned.get()) m_pFullScreen = nullptr;
  m_pFullScreenOwned.reset();
  for (const StageRow& row : StageTable()) row.set(*this, nullptr);
  m_bErrorControlReady = 0;
  m_live = LiveStages{};
}

// ---- fixed layout

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  ApplyFixedLayout();
}

void CMainFrame::ApplyFixedLayout() {
  if (!m_wndOuter.GetSafeHwnd() || !m_wndLeft.GetSafeHwnd() || !m_wndRight.GetSafeHwnd()) return;
  CRect now;
  GetWindowRect(&now);
  if (now != CRect(m_nWindowX, m_nWindowY, m_nWindowX + m_nWindowWidth, m_nWindowY + m_nWindowHeight) &&
      !IsIconic())
    MoveWindow(m_nWindowX, m_nWindowY, m_nWindowWidth, m_nWindowHeight, TRUE);
  int cur = 0, min = 0;
  m_wndOuter.GetColumnInfo(0, cur, min);
  m_wndOuter.SetColumnInfo(0, 640, min);
  m_wndOuter.GetColumnInfo(1, cur, min);
  m_wndOuter.SetColumnInfo(1, 320, min);
  m_wndLeft.SetColumnInfo(0, 640, 640);
  m_wndRight.GetColumnInfo(0, cur, min);
  m_wndRight.SetColumnInfo(0, 320, min);
  m_wndOuter.RecalcLayout();
  m_wndLeft.RecalcLayout();
  m_wndRight.RecalcLayout();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  lpMMI->ptMaxSize = CPoint(10000, 10000);
  lpMMI->ptMaxTrackSize = CPoint(10000, 10000);
  CFrameWnd::OnGetMinMaxInfo(lpMMI);
}

// ---- menus, message pane and clock

void CMainFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  if (m_bPrinting) return;
  CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  // While a menu is open the message pane takes the whole bar, for long prompts.
  if (m_nSavedPaneWidth == -1 && m_bMenuActive && m_wndStatusBar.GetCount() > 0) {
    m_wndStatusBar.GetPaneInfo(0, m_nSavedPaneId, m_nSavedPaneStyle, m_nSavedPaneWidth);
    m_wndStatusBar.SetPaneInfo(0, m_nSavedPaneId, SBPS_STRETCH | SBPS_NOBORDERS, 10000);
  }
  if (bSysMenu || !pPopupMenu) return;
  // Only the popup titled exactly "&Option" lists the user tools, rebuilt at every opening
  // from the list as it is now, so that each item starts the tool it names.
  CMenu* bar = GetMenu();
  CString title;
  if (bar) bar->GetMenuString(nIndex, title, MF_BYPOSITION);
  if (title == "&Option" && bar && bar->GetSubMenu(static_cast<int>(nIndex)) == pPopupMenu)
    AppendUserToolsToMenu(pPopupMenu, ID_USER_TOOL_FIRST, &m_userTools);
}

void CMainFrame::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  CFrameWnd::OnMenuSelect(nItemID, nFlags, hSysMenu);
  if (nFlags == 0xFFFF && !hSysMenu && m_nSavedPaneWidth != -1) {
    m_bMenuActive = 0;
    m_wndStatusBar.SetPaneInfo(0, m_nSavedPaneId, m_nSavedPaneStyle, m_nSavedPaneWidth);
    m_nSavedPaneWidth = -1;
  } else {
    m_bMenuActive = 1;
  }
}

void CMainFrame::OnUpdateClock(CCmdUI* pCmdUI) {
  char text[256] = {};
  ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, m_strClockFormat, text, sizeof text);
  pCmdUI->SetText(text);
  pCmdUI->Enable(TRUE);
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle) {
  CFrameWnd::OnUpdateFrameTitle(bAddToTitle);
  if (m_bObjectsReady)
    if (CVexDoc* doc = Doc()) doc->UpdateImageStatus(0, 1);
}

// ---- shut-down

void CMainFrame::OnClose() {
  // A print job's loop pumps messages with the printer output on the stack: a close met then
  // waits for the job's end, as one met during an operation does.
  // A close in the preview ends the preview; one met while an operation pumps in the middle of
  // the preview (its page drawn, live view restarting) ends it once the operation is done, and
  // is no close of the program meanwhile.
  const bool printJob = m_bPrinting && plat::afx::PrintJobRuns();
  if ((m_bPrinting || PreviewShown()) && !printJob) {
    if (m_nOperationDepth > 0) {
      m_bPreviewClosePending = 1;
      return;
    }
    // A close that still waited as the preview is closed ends the preview alone too; what it
    // held back goes on: live view, which does not start while a close waits, and the commands
    // given meanwhile.
    const bool waited = m_bClosePending != 0;
    m_bClosePending = 0;
    CFrameWnd::OnClose();
    if (waited && m_bLiveOn && !IsLiveRunning()) StartLive();
    PostWhatWaited();
    return;
  }
  if (m_bClosing) return;
  // A close met while an operation pumps messages, or while another window's capture
  // road holds the frame busy, waits for it to end: the objects the operation works on
  // must outlive it. So does one met inside any modal loop (a dialog or box over the frame
  // or over the scale window, a menu, a drag): the handler that runs the loop stands in a
  // window the close would destroy, and a user would have closed that first. It need not
  // wait for a long capture, though: the capture and the white balance are aborted now
  // (the camera library polls the abort), and nothing new starts until the close comes.
  if (m_nOperationDepth > 0 || m_bBusy || printJob || HasModalWindowOver()) {
    m_bClosePending = 1;
    m_bClosePosted = 0;
    bool abort = false;
    for (Worker* w : {&m_capture, &m_whiteBalance})
      if (w->running) {
        w->stop = 1;
        abort = true;
      }
    if (abort)
      if (CVexDoc* doc = Doc()) doc->SetAbort(1);
    // The close came to the frame inside a modal loop: a menu or dialog opened from input given
    // ahead of the close (the close reached the windows shown at the time). It is that
    // loop's cancel too, as it would have been had the loop begun first; the close comes
    // again once the loops have ended.
    if (m_nOperationDepth == 0 && !m_bBusy && !printJob && plat::afx::ModalLoopRuns())
      plat::afx::CloseAfterModalLoops();
    return;
  }
  m_bClosing = 1;
  m_bClosePending = 0;
  if (CVexDoc* doc = Doc()) doc->SetTitle("Valdane Lumora");
  CloseAnnotationTool();
  // What the workers posted, paints and timers are handled before the objects go; the
  // user's input met now is not (DroppedAtShutDown): a menu or dialog it opened would run
  // its loop under the close, and a command it gave would start work on objects about to go.
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      m_bQuitTaken = 1;
      m_nQuitCode = static_cast<int>(msg.wParam);
      break;
    }
    if (DroppedAtShutDown(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
    ::Sleep(0);
  }
  if (m_pAnnoContrl) {
    if (m_pAnnoContrl->GetSafeHwnd()) m_pAnnoContrl->DestroyWindow();
    m_pAnnoContrl.reset();
  }
  m_pClosedAnnoContrl.reset();
  if (m_pScaleDialog && m_pScaleDialog->GetSafeHwnd()) m_pScaleDialog->DestroyWindow();
  StopAllWorkers();
  // Written now, while the error control can still say that the file could not be.
  if (CVexDoc* doc = Doc()) doc->SaveSettingsAtClose();
  DestroyObjects();
  if (m_bQuitTaken) ::PostQuitMessage(m_nQuitCode);
  m_bQuitTaken = 0;
  CFrameWnd::OnClose();
}

BOOL CMainFrame::HasModalWindowOver() const {
  // Any modal loop, whether or not it disabled the frame: a menu's and a drag's leave it
  // enabled, and so does a box over the scale window (a window of its own). A dialog still
  // hidden (it shows once its loop is idle) has not been active yet.
  if (plat::afx::ModalLoopRuns()) return TRUE;
  // The frame disabled under a dialog of its family that was active last (the splash at
  // start-up and the full-screen window are no dialogs).
  if (IsWindowEnabled()) return FALSE;
  HWND popup = ::GetLastActivePopup(m_hWnd);
  char cls[16] = {};
  return popup != m_hWnd && ::GetClassNameA(popup, cls, sizeof cls) && std::strcmp(cls, "#32770") == 0;
}

BOOL CMainFrame::DroppedAtShutDown(const MSG& msg) const {
  if (!m_bClosing) return FALSE;
  if (IsInput(msg.message)) return TRUE;
  // A command posted to the frame or a pane (a menu's, the preview bar's) starts nothing now.
  return (msg.message == WM_COMMAND || msg.message == WM_SYSCOMMAND) && msg.hwnd &&
         (msg.hwnd == m_hWnd || ::IsChild(m_hWnd, msg.hwnd));
}

void CMainFrame::OnEnable(BOOL bEnable) {
  CFrameWnd::OnEnable(bEnable);
  if (bEnable) PostWhatWaited();
}

void CMainFrame::OnDestroy() {
  // A window destroyed without a close (its owner went first) still stops its workers
  // before the objects they use go with the child windows.
  m_bClosing = 1;
  m_bClosePending = 0;
  StopAllWorkers();
  DestroyObjects();
  if (m_pAnnoContrl && m_pAnnoContrl->GetSafeHwnd()) m_pAnnoContrl->DestroyWindow();
  if (m_pScaleDialog && m_pScaleDialog->GetSafeHwnd()) m_pScaleDialog->DestroyWindow();
  // The mark a second copy of the program looks for goes with the window.
  ::RemovePropA(m_hWnd, "Lumora");
  CFrameWnd::OnDestroy();
}

// ---- accessors

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The frame itself, the still display for the annotation commands, the active view,
  // the document, the application.
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (RouteToStillDisplay(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CView* view = GetActiveView();
  if (view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFrame::ReportError(SHORT type, SHORT detail) {
  if (m_bReportErrors && m_bErrorControlReady && m_pErrorControl) m_pErrorControl->ReportError(type, detail);
}

void CMainFrame::SetBusy(BOOL busy) {
  // A trigger pressed while the window was busy is dropped here, as the window becomes idle;
  // the polling thread then takes a press latched after this moment as a press of its own.
  if (!busy && m_bBusy && m_trigger.running && m_pCCDInput) m_pCCDInput->CheckStatus();
  m_bBusy = busy ? 1 : 0;
  PostWhatWaited();
}

void CMainFrame::PostPendingClose() {
  // Pending until the close itself runs: nothing starts in between.
  if (m_bClosePending && !m_bClosePosted && GetSafeHwnd()) {
    m_bClosePosted = 1;
    PostMessage(WM_CLOSE);
  }
}

BOOL CMainFrame::WorkRuns() const {
  return m_bBusy || m_nOperationDepth > 0 || plat::afx::PrintJobRuns();
}

BOOL CMainFrame::PreviewShown() const { return dynamic_cast<CPreviewView*>(GetActiveView()) != nullptr; }

BOOL CMainFrame::PreviewCommandWaiting() const {
  const auto* preview = dynamic_cast<CPreviewView*>(GetActiveView());
  return preview && preview->IsCommandWaiting();
}

namespace {
// While a modal loop holds the commands, whether they may come is looked at again this often.
constexpr UINT_PTR kHeldCommandTimer = 0x4C55;
constexpr UINT kHeldCommandLook = 100;
}  // namespace

BOOL CMainFrame::StillThere(const CMainFrame* frame, HWND window) {
  return window && ::IsWindow(window) && CWnd::FromHandlePermanent(window) == frame;
}

BOOL CMainFrame::CommandMustWait() const {
  return WorkRuns() || m_nCommandDepth > 0 || plat::afx::ModalLoopRuns();
}

void CMainFrame::Hold(HWND target, UINT id, BOOL repeat) {
  // Every command counts, a toggle or a step given twice as much as one given once; only a
  // held key's auto-repeat is no new command while the one it gave still waits.
  const std::pair<HWND, UINT> command{target, id};
  if (repeat && !m_heldCommands.empty() && m_heldCommands.back() == command) return;
  m_heldCommands.push_back(command);
}

BOOL CMainFrame::HoldCommand(HWND target, UINT id, BOOL repeat) {
  // Held during a page, it would run once the preview has gone, on what the preview left.
  if (PreviewShown()) return TRUE;
  if (!CommandMustWait()) return FALSE;
  Hold(target, id, repeat);
  return TRUE;
}

BOOL CMainFrame::IsSwitchPress(HWND target, UINT id, LPARAM lParam) const {
  // Only the trigger's thread sends commands from another thread; the capture button's click
  // comes with the button, a held one back from this thread.
  return lParam == 0 && id == CVexMainControlView::kCaptureButton && m_pControlView &&
         target == m_pControlView->GetSafeHwnd() && ::InSendMessage();
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
  // A key held down repeats with the bit that says it was down already (30).
  const bool keyDown = pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN;
  const int outer = std::exchange(m_bKeyRepeats, keyDown && (pMsg->lParam & (1L << 30)) ? 1 : 0);
  const BOOL taken = CFrameWnd::PreTranslateMessage(pMsg);
  m_bKeyRepeats = outer;
  return taken;
}

BOOL CMainFrame::RunCommandMessage(HWND target, WPARAM wParam, LPARAM lParam, const std::function<BOOL()>& run) {
  if (lParam != 0 && HIWORD(wParam) != BN_CLICKED) return run();
  const UINT id = LOWORD(wParam);
  // A press of the foot switch met where the window takes no press now (a dialog, a box, a
  // menu or a drag up, work running, the window shut) is dropped, as one met while the
  // window is busy is: held, it would capture whenever that ended, over what came meanwhile.
  if (IsSwitchPress(target, id, lParam) && (PreviewShown() || CommandMustWait() || !TakesInput(target))) return TRUE;
  // An accelerator's command (notification 1) given by a key that repeats.
  const BOOL repeat = m_bKeyRepeats && lParam == 0 && HIWORD(wParam) == 1;
  if (HoldCommand(target, id, repeat)) return TRUE;
  // The command may end the program (File > Exit): the frame is then gone with its window.
  struct Running {
    explicit Running(CMainFrame& f) : frame(f), window(f.m_hWnd) { ++frame.m_nCommandDepth; }
    ~Running() {
      if (!StillThere(&frame, window)) return;
      if (--frame.m_nCommandDepth == 0) frame.PostWhatWaited();
    }
    CMainFrame& frame;
    HWND window;
  } running(*this);
  return run();
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  return RunCommandMessage(m_hWnd, wParam, lParam, [&] { return CFrameWnd::OnCommand(wParam, lParam); });
}

BOOL CMainFrame::DeferWhileBusy(HWND target, UINT id) {
  if (!WorkRuns()) return FALSE;
  Hold(target, id);
  return TRUE;
}

void CMainFrame::PostWhatWaited() {
  if (WorkRuns()) return;
  if (m_bPreviewClosePending && GetSafeHwnd()) {
    m_bPreviewClosePending = 0;
    PostMessage(WM_CLOSE);
  }
  PostPendingClose();
  if (IsClosing()) {
    m_heldCommands.clear();
    return;
  }
  // One at a time: the next is posted once the one before has ended.
  if (m_heldCommands.empty() || m_bHeldPosted || m_nCommandDepth > 0 || !GetSafeHwnd()) return;
  m_bHeldPosted = 1;
  PostMessage(kRunHeldCommand);
}

LRESULT CMainFrame::OnRunHeldCommand(WPARAM, LPARAM) {
  m_bHeldPosted = 0;
  if (m_heldCommands.empty() || IsClosing()) return 0;
  if (CommandMustWait()) {
    // Work and commands post the next as they end; a modal loop (a dialog that is no
    // command's, a menu open, a drag) tells nobody, so the frame looks again a while later.
    if (!WorkRuns() && m_nCommandDepth == 0) SetTimer(kHeldCommandTimer, kHeldCommandLook, nullptr);
    return 0;
  }
  const auto [target, id] = m_heldCommands.front();
  m_heldCommands.pop_front();
  const HWND window = m_hWnd;
  if (::IsWindow(target)) ::SendMessageA(target, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  if (StillThere(this, window)) PostWhatWaited();
  return 0;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kHeldCommandTimer) {
    CFrameWnd::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kHeldCommandTimer);
  PostWhatWaited();
}

void CMainFrame::SetImageStatus(int status) {
  if (CVexDoc* doc = Doc()) doc->UpdateImageStatus(static_cast<SHORT>(status), 0);
  if (status == 0 && m_pLeftDisplay) m_pLeftDisplay->ShowPixelInfo(0, 0, 0, 0, 0);
}

void CMainFrame::AutoPrint() {
  if (!m_pPrinterOutput || !m_pFlowControl) return;
  m_pPrinterOutput->SetPrintType(1);
  m_pFlowControl->RunPrintFlow();
}

void CMainFrame::DeleteSelectedImages() {
  if (m_pFileDelete) m_pFileDelete->DeleteSelectedFiles();
}

int CMainFrame::MakeThumbnail(int index) {
  return m_pFlowControl ? m_pFlowControl->MakeThumbnail(static_cast<SHORT>(index)) : 0;
}

void CMainFrame::ExitFullScreen() {
  CVexDoc* doc = Doc();
  if (doc && doc->IsFullScreen() == 1) {
    StopLive();
    doc->SetFullScreen(0);
    BroadcastUpdate(0x2, 0);
    if (doc->GetShadingLive() == 1) BroadcastUpdate(0x400, 0);
    StartLive();
  } else {
    if (doc) doc->SetViewState(0);
    if (m_bLiveBeforeFullScreen) StartLive();
  }
  ResumeTrigger(0);
  if (m_pFullScreen && m_pFullScreen->m_hWnd) m_pFullScreen->ShowWindow(SW_HIDE);
  if (m_hWnd) SetFocus();
  ::ReleaseCapture();
  EnableFrame(TRUE);
}

void CMainFrame::CaptureLiveFrame() {
  CVexDoc* doc = Doc();
  if (!doc || !m_live.buffers || !m_live.camera || !m_live.liveDisplay) return;
  doc->ClearLastError();
  doc->SetAbort(0);
  doc->SetCaptureMode(1);
  if (m_live.buffers->CreateThirdBitmap(doc->GetLiveWidth(), doc->GetLiveHeight(), static_cast<int>(doc->GetDir90())) ==
      CVexBufferControl::kNotCreated) {
    ReportError(1, 1);
    return;
  }
  BroadcastUpdate(0x4, 0);
  m_live.camera->CaptureScratchFrame();
  bool ok = m_live.camera->CaptureToCurrent() != 0;
  if (ok && doc->GetShadingLive() == 1 && m_live.shading) ok = m_live.shading->ProcessCurrent() != 0;
  if (ok && doc->GetRGBLive() == 1 && m_live.rgb) ok = m_live.rgb->ProcessCurrent() != 0;
  if (ok) ok = m_live.liveDisplay->ShowLiveFrame() != 0;
  if (!ok) ReportError(static_cast<SHORT>(doc->GetLastErrorType()), static_cast<SHORT>(doc->GetLastErrorDetail()));
}
