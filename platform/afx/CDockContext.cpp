/*
 * Moves a control bar with the mouse, either dragging it to dock or float or resizing it while it
 * floats. StartDrag or StartResize takes the desktop DC in InitLoop and then runs RunTrackLoop.
 * The loop's handlers send each move to Move or Stretch, a left-button release to EndDrag or
 * EndResize, and a right click, Escape or loss of capture to CancelLoop. In the meantime an XOR
 * outline on the desktop follows the pointer. Each DrawFocusRect call erases the frame recorded in
 * m_rectLast, m_sizeLast and m_bDitherLast as it draws the new one, so those fields must always
 * match what is on screen. The dock position and float position recorded at the end of a drag let
 * ToggleDocking send the bar back.
 */
#include "afxwin.h"
#include "CDockContext.h"

#include "CDockBar.h"
#include "CMiniDockFrameWnd.h"
#include "CWinApp.h"
#include "user/EndSignals.h"

namespace {

// A style word may carry both orientations, so Horz and Vert can both be true.
bool Horz(DWORD style) { return (style & CBRS_ORIENT_HORZ) != 0; }
bool Vert(DWORD style) { return (style & CBRS_ORIENT_VERT) != 0; }

// Moves `rect` the least so that `pt` lies inside it.
void AdjustRectangle(CRect& rect, CPoint pt) {
  // With left 10, right 50: pt.x 60 gives dx 10, so the rect becomes 20..60; pt.x 5 gives dx -5; a
  // point inside gives 0.
  int dx = pt.x < rect.left ? pt.x - rect.left : pt.x > rect.right ? pt.x - rect.right : 0;
  int dy = pt.y < rect.top ? pt.y - rect.top : pt.y > rect.bottom ? pt.y - rect.bottom : 0;
  rect.OffsetRect(dx, dy);
}

}  // namespace

namespace plat::afx {
// Runs only while `capture` holds the mouse. It returns TRUE only after h.end on a left-button
// release; every other way out calls h.cancel and returns FALSE.
BOOL RunTrackLoop(HWND capture, const TrackHandlers& h) {
  plat::user::CloseWaits running;
  while (::GetCapture() == capture) {
    MSG msg;
    // The message is only peeked here, so none is removed after a close has been asked for.
    const bool waiting = ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // A close is asked for, or nobody is there to let go of the button: the drag is given
    // up before another message is taken.
    if (plat::user::LoopsEndForClose()) break;
    if (!waiting) {
      ::WaitMessage();
      continue;
    }
    // GetMessage returns 0 for WM_QUIT, which this loop has then taken; posting it again with its
    // exit code lets the outer loop see it.
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));  // the application still ends
      break;
    }
    // msg.pt is in screen coordinates, the same as the GetWindowRect rectangles being moved.
    switch (msg.message) {
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE:
        h.move(msg.pt);
        continue;
      case WM_LBUTTONUP:
      case WM_NCLBUTTONUP:
        h.end();
        return TRUE;
      case WM_RBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
        h.cancel();
        return FALSE;
      case WM_KEYDOWN:
      case WM_KEYUP:
        // Both presses and releases reach h.key; Escape is passed on first and then cancels.
        h.key(static_cast<UINT>(msg.wParam), msg.message == WM_KEYDOWN);
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
          h.cancel();
          return FALSE;
        }
        continue;
      // Other messages are dispatched without TranslateMessage, so no WM_CHAR is made during a
      // drag.
      default:
        ::DispatchMessageA(&msg);
    }
  }
  h.cancel();
  return FALSE;
}
}  // namespace plat::afx

// The initial float style comes from the bar: a dynamic bar keeps its own top-alignment and
// dynamic bits, a horizontal bar floats top-aligned and any other bar left-aligned, the last two
// keeping its float-multi bit.
CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar), m_pDockSite(pBar->m_pDockSite) {
  m_rectMRUDockPos.SetRectEmpty();
  if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC)
    m_dwMRUFloatStyle = pBar->m_dwStyle & (CBRS_ALIGN_TOP | CBRS_SIZE_DYNAMIC);
  else if (Horz(pBar->m_dwStyle))
    m_dwMRUFloatStyle = CBRS_ALIGN_TOP | (pBar->m_dwStyle & CBRS_FLOAT_MULTI);
  else
    m_dwMRUFloatStyle = CBRS_ALIGN_LEFT | (pBar->m_dwStyle & CBRS_FLOAT_MULTI);
  // CW_USEDEFAULT is negative, which is what ToggleDocking's pt.x < 0 test treats as no float
  // position.
  m_ptMRUFloatPos.x = CW_USEDEFAULT;  // no floating place yet
}

CDockContext::~CDockContext() {
  // Erases the outline and releases the DC and lock if a loop was left running.
  if (m_pDC) CancelLoop();
}

void CDockContext::InitLoop() {
  // Pending paints first, so the outline is drawn over what the windows will show.
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessageA(&msg);
  if (!m_pDockSite) m_pDockSite = m_pBar->m_pDockSite;
  m_dwDockStyle = m_pBar->m_dwDockStyle;
  m_dwStyle = m_pBar->m_dwStyle & CBRS_ALIGN_ANY;
  m_rectLast.SetRectEmpty();
  m_sizeLast = CSize(0, 0);
  m_bForceFrame = m_bFlip = m_bDitherLast = FALSE;
  // The outline goes on the desktop, over every window, which stays still meanwhile.
  CWnd* desktop = CWnd::GetDesktopWindow();
  HWND hDesktop = CWnd::SafeHwndOf(desktop);
  // LockWindowUpdate fails when another window is already locked; the DC is then taken without the
  // lock flag.
  HDC hdc = ::LockWindowUpdate(hDesktop) ? ::GetDCEx(hDesktop, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE)
                                         : ::GetDCEx(hDesktop, nullptr, DCX_WINDOW | DCX_CACHE);
  // With no DC, DrawFocusRect draws nothing, but the drag is still tracked.
  m_pDC = hdc ? CDC::FromHandle(hdc) : nullptr;
}

void CDockContext::CancelLoop() {
  // The last outline is erased first, while the DC is still held; TRUE gives size 0, so only the
  // old frame is undone.
  if (m_pDC) DrawFocusRect(TRUE);
  ::ReleaseCapture();
  ::LockWindowUpdate(nullptr);
  if (m_pDC) {
    ::ReleaseDC(::GetDesktopWindow(), m_pDC->m_hDC);
    // Cleared so that a second CancelLoop, such as the destructor's, neither draws nor releases
    // the DC again.
    m_pDC = nullptr;
  }
}

// pt must be in screen coordinates, like the window rect it is combined with.
void CDockContext::StartDrag(CPoint pt) {
  m_bDragging = TRUE;
  InitLoop();
  CRect rect;
  m_pBar->GetWindowRect(&rect);
  m_ptLast = pt;
  // A dynamic bar has separate docked and floating sizes, a fixed bar the same size docked or
  // floating, and any other bar a single shape turned round.
  if (m_pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
    CSize horz = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_HORZDOCK);
    CSize vert = m_pBar->CalcDynamicLayout(0, LM_VERTDOCK);
    CSize floating = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
    m_rectDragHorz = CRect(rect.TopLeft(), horz);
    m_rectDragVert = CRect(rect.TopLeft(), vert);
    m_rectFrameDragHorz = CRect(rect.TopLeft(), floating);
    // Both floating rectangles get the horizontal floating size.
    m_rectFrameDragVert = CRect(rect.TopLeft(), floating);
  } else if (m_pBar->m_dwStyle & CBRS_SIZE_FIXED) {
    CSize horz = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
    CSize vert = m_pBar->CalcDynamicLayout(-1, LM_VERTDOCK);
    m_rectFrameDragHorz = m_rectDragHorz = CRect(rect.TopLeft(), horz);
    m_rectFrameDragVert = m_rectDragVert = CRect(rect.TopLeft(), vert);
  } else {
    // A bar of one shape: turned round the pointer for the other orientation.
    BOOL horz = Horz(m_dwStyle);
    // For a horizontal bar 30 high grabbed at pt.x 100, the vertical shape starts at x = 85, so a
    // shape 30 wide spans 85..115, centred on the pointer.
    CSize size = m_pBar->CalcDynamicLayout(-1, horz ? LM_VERTDOCK : (LM_HORZ | LM_HORZDOCK));
    if (horz) {
      m_rectDragHorz = rect;
      m_rectDragVert = CRect(CPoint(pt.x - rect.Height() / 2, rect.top), size);
    } else {
      m_rectDragVert = rect;
      m_rectDragHorz = CRect(CPoint(rect.left, pt.y - rect.Width() / 2), size);
    }
    m_rectFrameDragHorz = m_rectDragHorz;
    m_rectFrameDragVert = m_rectDragVert;
  }
  CMiniFrameWnd::CalcBorders(&m_rectFrameDragHorz);
  CMiniFrameWnd::CalcBorders(&m_rectFrameDragVert);
  m_rectFrameDragHorz.InflateRect(-plat::afx::BarBorderX(), -plat::afx::BarBorderY());
  m_rectFrameDragVert.InflateRect(-plat::afx::BarBorderX(), -plat::afx::BarBorderY());
  // A shape of another size may not cover the grab point, so each is moved just enough to contain
  // it.
  AdjustRectangle(m_rectDragHorz, pt);
  AdjustRectangle(m_rectDragVert, pt);
  AdjustRectangle(m_rectFrameDragHorz, pt);
  AdjustRectangle(m_rectFrameDragVert, pt);
  m_dwOverDockStyle = CanDock();
  // pt equals m_ptLast here, so Move shifts nothing and only draws the first outline.
  Move(pt);
  // Blocks until the drag ends or is cancelled.
  Track();
}

void CDockContext::Move(CPoint pt) {
  // All four rectangles move by the same offset, so their places relative to each other stay
  // fixed.
  CPoint offset = pt - m_ptLast;
  m_rectDragHorz.OffsetRect(offset);
  m_rectFrameDragHorz.OffsetRect(offset);
  m_rectDragVert.OffsetRect(offset);
  m_rectFrameDragVert.OffsetRect(offset);
  m_ptLast = pt;
  // While Ctrl is held, m_bForceFrame forces the floating outline, since 0 means no dock.
  m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
  DrawFocusRect();
}

void CDockContext::OnKey(int nChar, BOOL bDown) {
  if (nChar == VK_CONTROL) UpdateState(&m_bForceFrame, bDown);
  if (nChar == VK_SHIFT) UpdateState(&m_bFlip, bDown);
}

void CDockContext::UpdateState(BOOL* pFlag, BOOL bNewValue) {
  // Auto-repeated key presses bring no change and so cause no redraw.
  if (*pFlag == bNewValue) return;
  *pFlag = bNewValue;
  // Shift turns the bar round only when it may dock both ways.
  m_bFlip = Horz(m_dwDockStyle) && Vert(m_dwDockStyle) && m_bFlip;
  m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
  DrawFocusRect();
}

// Returns what the dock site's CanDock reports for the outline's shape, where 0 means the bar
// would float.
DWORD CDockContext::CanDock() {
  if (!m_pDockSite) return 0;
  bool horzStyle = Horz(m_dwStyle);
  if (m_bFlip) horzStyle = !horzStyle;
  DWORD dock = 0;
  if (horzStyle && Horz(m_dwDockStyle))
    dock = m_pDockSite->CanDock(m_rectDragHorz, m_dwDockStyle & ~CBRS_ORIENT_VERT);
  else if (Vert(m_dwDockStyle))
    dock = m_pDockSite->CanDock(m_rectDragVert, m_dwDockStyle & ~CBRS_ORIENT_HORZ);
  // Both shapes must agree: a horizontal dock counts only if the vertical shape reports the same
  // dock as the horizontal one. If only the horizontal shape is over it, the result stays 0.
  if (!m_bFlip) {
    // In the other orientation the bar docks only where both of its shapes agree.
    if (dock == 0 && Horz(m_dwDockStyle)) {
      DWORD other = m_pDockSite->CanDock(m_rectDragVert, m_dwDockStyle & ~CBRS_ORIENT_VERT);
      dock = m_pDockSite->CanDock(m_rectDragHorz, m_dwDockStyle & ~CBRS_ORIENT_VERT);
      dock = dock == other ? dock : 0;
    }
    if (dock == 0 && Vert(m_dwDockStyle)) {
      DWORD other = m_pDockSite->CanDock(m_rectDragHorz, m_dwDockStyle & ~CBRS_ORIENT_HORZ);
      dock = m_pDockSite->CanDock(m_rectDragVert, m_dwDockStyle & ~CBRS_ORIENT_HORZ);
      dock = dock == other ? dock : 0;
    }
  }
  return dock;
}

// Finds the dock bar itself through CanDock's out parameter, trying the horizontal shape first.
CDockBar* CDockContext::GetDockBar(DWORD dwOverDockStyle) {
  if (!m_pDockSite) return nullptr;
  CDockBar* dock = nullptr;
  if (Horz(dwOverDockStyle))
    m_pDockSite->CanDock(m_rectDragHorz, dwOverDockStyle & ~CBRS_ORIENT_VERT, &dock);
  if (!dock && Vert(dwOverDockStyle))
    m_pDockSite->CanDock(m_rectDragVert, dwOverDockStyle & ~CBRS_ORIENT_HORZ, &dock);
  return dock;
}

void CDockContext::DrawFocusRect(BOOL bRemoveRect) {
  if (!m_pDC) return;
  CSize size(1, 1);
  CRect rect;
  CBrush* white = CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  CBrush* dither = CDC::GetHalftoneBrush();
  CBrush* brush = white;
  // A docked outline is a one-pixel white frame, while a floating one is the frame's thick
  // half-tone outline.
  if (Horz(m_dwOverDockStyle)) {
    rect = m_rectDragHorz;
  } else if (Vert(m_dwOverDockStyle)) {
    rect = m_rectDragVert;
  } else {
    // Floating: the frame's thick outline.
    size = CSize(::GetSystemMetrics(SM_CXFRAME) - 1, ::GetSystemMetrics(SM_CYFRAME) - 1);
    // Which floating shape is used follows the bar's orientation after Shift.
    rect = (Horz(m_dwStyle) && !m_bFlip) || (Vert(m_dwStyle) && m_bFlip) ? m_rectFrameDragHorz : m_rectFrameDragVert;
    brush = dither;
  }
  // Size 0 draws no new frame, so DrawDragRect only erases the last one.
  if (bRemoveRect) size = CSize(0, 0);
  // When IsWin4 is true, docked outlines are drawn one pixel inside their rectangle.
  if (plat::afx::IsWin4() && (Horz(m_dwOverDockStyle) || Vert(m_dwOverDockStyle))) rect.InflateRect(-1, -1);
  m_pDC->DrawDragRect(&rect, size, &m_rectLast, m_sizeLast, brush, m_bDitherLast ? dither : white);
  // Records what is now on screen, so the next call erases exactly this frame with the same size
  // and brush.
  m_rectLast = rect;
  m_sizeLast = size;
  m_bDitherLast = brush == dither;
}

BOOL CDockContext::Track() {
  // Refuses while any window has the capture; the DC from InitLoop then stays held until
  // CancelLoop or the destructor.
  if (::GetCapture()) return FALSE;
  m_pBar->SetCapture();
  // m_bDragging set by StartDrag or StartResize decides whether moves and releases go to the drag
  // or the resize routines.
  return plat::afx::RunTrackLoop(m_pBar->m_hWnd, {
      [this](CPoint pt) { m_bDragging ? Move(pt) : Stretch(pt); },
      [this] { m_bDragging ? EndDrag() : EndResize(); },
      [this](UINT nChar, BOOL bDown) {
        // Keys are ignored while resizing.
        if (m_bDragging) OnKey(static_cast<int>(nChar), bDown);
      },
      [this] { CancelLoop(); }});
}

void CDockContext::EndDrag() {
  // The outline, DC and lock go before docking changes the windows.
  CancelLoop();
  if (m_dwOverDockStyle != 0) {
    CDockBar* dock = GetDockBar(m_dwOverDockStyle);
    if (dock) {
      CRect rect = Horz(m_dwOverDockStyle) ? m_rectDragHorz : m_rectDragVert;
      // Remember where it docked, for docking it there again.
      UINT id = static_cast<UINT>(dock->GetDlgCtrlID());
      // Only ids from AFX_IDW_DOCKBAR_TOP to AFX_IDW_DOCKBAR_BOTTOM are recorded for
      // ToggleDocking.
      if (id >= AFX_IDW_DOCKBAR_TOP && id <= AFX_IDW_DOCKBAR_BOTTOM) {
        m_uMRUDockID = id;
        m_rectMRUDockPos = rect;
        // Kept in the dock bar's client coordinates; ToggleDocking converts it back to the screen.
        dock->ScreenToClient(&m_rectMRUDockPos);
      }
      m_pDockSite->DockControlBar(m_pBar, dock, &rect);
      m_pDockSite->RecalcLayout();
      m_bDragging = FALSE;
      return;
    }
  }
  // A horizontal floating shape floats top-aligned at the horizontal frame's corner, and a
  // vertical one left-aligned at the vertical frame's corner.
  if ((m_dwStyle & CBRS_SIZE_DYNAMIC) || (Horz(m_dwStyle) && !m_bFlip) || (Vert(m_dwStyle) && m_bFlip)) {
    m_dwMRUFloatStyle = CBRS_ALIGN_TOP | (m_dwDockStyle & CBRS_FLOAT_MULTI);
    m_ptMRUFloatPos = m_rectFrameDragHorz.TopLeft();
  } else {
    m_dwMRUFloatStyle = CBRS_ALIGN_LEFT | (m_dwDockStyle & CBRS_FLOAT_MULTI);
    m_ptMRUFloatPos = m_rectFrameDragVert.TopLeft();
  }
  if (m_pDockSite) m_pDockSite->FloatControlBar(m_pBar, m_ptMRUFloatPos, m_dwMRUFloatStyle);
  m_bDragging = FALSE;
}

void CDockContext::StartResize(int nHitTest, CPoint pt) {
  m_bDragging = FALSE;
  InitLoop();
  m_ptLast = pt;
  m_nHitTest = nHitTest;
  CRect rect;
  m_pBar->GetWindowRect(&rect);
  // From here m_rectDragHorz is the size asked for, m_rectDragVert the size the bar accepts, and
  // m_rectFrameDragHorz the frame outline.
  CSize size = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
  m_rectDragHorz = CRect(rect.TopLeft(), size);
  m_rectDragVert = m_rectDragHorz;
  m_rectFrameDragHorz = m_rectDragHorz;
  CMiniFrameWnd::CalcBorders(&m_rectFrameDragHorz);
  m_rectFrameDragHorz.InflateRect(-plat::afx::BarBorderX(), -plat::afx::BarBorderY());
  // The thickness of the frame round the bar, to rebuild the frame from the bar.
  m_rectFrameDragVert = CRect(0, 0, m_rectFrameDragHorz.right - m_rectDragHorz.right + m_rectDragHorz.left -
                                        m_rectFrameDragHorz.left,
                              m_rectFrameDragHorz.bottom - m_rectDragHorz.bottom + m_rectDragHorz.top -
                                  m_rectFrameDragHorz.top);
  m_dwOverDockStyle = 0;
  // pt equals m_ptLast, so the offset is zero and the first outline shows the current size.
  Stretch(pt);
  Track();
}

void CDockContext::Stretch(CPoint pt) {
  // The requested rectangle follows the mouse; the bar says what it makes of the
  // length, and the outline shows that, anchored at the edge that does not move.
  CPoint offset = pt - m_ptLast;
  // Any hit other than HTLEFT or HTRIGHT is taken as vertical; left and top move the near edge,
  // other hits the far edge.
  const bool left = m_nHitTest == HTLEFT, top = m_nHitTest == HTTOP;
  int length = 0;
  DWORD mode = LM_HORZ;
  if (m_nHitTest == HTLEFT || m_nHitTest == HTRIGHT) {
    (left ? m_rectDragHorz.left : m_rectDragHorz.right) += offset.x;
    length = m_rectDragHorz.Width();
  } else {
    mode |= LM_LENGTHY;
    (top ? m_rectDragHorz.top : m_rectDragHorz.bottom) += offset.y;
    length = m_rectDragHorz.Height();
  }
  // A length that has gone negative, with the edge dragged past the other one, is asked for as 0;
  // top and bottom hits add LM_LENGTHY.
  CSize size = m_pBar->CalcDynamicLayout(std::max(length, 0), mode | LM_COMMIT);
  const int borderX = m_rectFrameDragVert.right, borderY = m_rectFrameDragVert.bottom;
  CRect& frame = m_rectFrameDragHorz;
  // The frame is anchored at the opposite edge: with frame.right 300, size.cx 120 and borderX 8,
  // dragging the left edge gives frame.left 172.
  if (left)
    frame.left = frame.right - (size.cx + borderX);
  else
    frame.right = frame.left + size.cx + borderX;
  if (top)
    frame.top = frame.bottom - (size.cy + borderY);
  else
    frame.bottom = frame.top + size.cy + borderY;
  // The accepted bar rectangle is anchored the same way, without the borders.
  CRect& actual = m_rectDragVert;
  if (left)
    actual.left = actual.right - size.cx;
  else
    actual.right = actual.left + size.cx;
  if (top)
    actual.top = actual.bottom - size.cy;
  else
    actual.bottom = actual.top + size.cy;
  // The requested rectangle gathers the raw mouse motion, while the outline shows only what the
  // bar accepted.
  m_ptLast = pt;
  DrawFocusRect();
}

void CDockContext::EndResize() {
  CancelLoop();
  // The accepted width is committed, then the bar floats again at the outline's corner with the
  // dynamic-size style.
  m_pBar->CalcDynamicLayout(m_rectDragVert.Width(), LM_HORZ | LM_COMMIT);
  if (m_pDockSite)
    m_pDockSite->FloatControlBar(m_pBar, m_rectFrameDragHorz.TopLeft(),
                                 CBRS_ALIGN_TOP | (m_dwDockStyle & CBRS_FLOAT_MULTI) | CBRS_SIZE_DYNAMIC);
}

void CDockContext::ToggleDocking() {
  if (m_pBar->IsFloating()) {
    // A bar with no dock alignment allowed stays floating.
    if (!(m_pBar->m_dwDockStyle & CBRS_ALIGN_ANY)) return;  // it may not dock
    // Back to where it was docked last.
    CRect rect = m_rectMRUDockPos;
    CDockBar* dock = nullptr;
    // With no recorded id the dock stays null, and the rectangle is the one cleared in the
    // constructor unless a drag has set it.
    if (m_uMRUDockID != 0 && m_pDockSite) {
      dock = static_cast<CDockBar*>(m_pDockSite->GetControlBar(m_uMRUDockID));
      if (dock) dock->ClientToScreen(&rect);
    }
    if (m_pDockSite) {
      m_pDockSite->ReDockControlBar(m_pBar, dock, &rect);
      m_pDockSite->RecalcLayout();
    }
  } else if (m_pDockSite) {
    CPoint pt = m_ptMRUFloatPos;
    // Any negative coordinate, not only CW_USEDEFAULT, takes this path and floats the bar at the
    // last docked rectangle's corner, converted with the bar's parent.
    if (pt.x < 0 || pt.y < 0) {
      pt = m_rectMRUDockPos.TopLeft();
      if (CWnd* parent = m_pBar->GetParent()) parent->ClientToScreen(&pt);
    }
    m_pDockSite->FloatControlBar(m_pBar, pt, m_dwMRUFloatStyle);
  }
}
