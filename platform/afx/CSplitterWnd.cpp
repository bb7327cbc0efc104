/*
 * Lays out child panes in a static grid of rows and columns, lets the user drag the bars between
 * them, and moves the keyboard focus round the panes of nested splitters. CreateStatic sizes the
 * row and column tables and must come before CreateView, which makes each pane with a child ID
 * built from its row and column; GetPane finds panes again by that ID. RecalcLayout turns ideal
 * sizes into current ones through LayoutRowCol and moves every pane in one deferred batch. A drag
 * writes only ideal sizes, and the panes move when the button is released.
 */
#include "afxwin.h"

#include "CSplitterWnd.h"

#include <algorithm>
#include <climits>
#include <memory>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CANCELMODE()
  ON_WM_PAINT()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {
constexpr int kBorder2 = 2;  // the sunken edge a nested splitter or edged pane brings

// Gives each row (or column) its ideal size while room lasts; the last one takes the
// rest. Panes below their minimum are hidden and their room goes to the one before.
template <class Info>
void LayoutRowCol(std::vector<Info>& infos, int nSize, int nSizeSplitter) {
  // Worked case: two columns, the first ideal 100 and minimum 20, room 300, gap 7. The first gets
  // 100, leaving 200, and the gap takes 7. The last gets the remaining 193, so 100 + 7 + 193 fills
  // 300.
  int nMax = static_cast<int>(infos.size());
  if (nSize < 0) nSize = 0;
  for (int i = 0; i < nMax - 1; ++i) {
    // An ideal size under the minimum becomes 0, so the pane is hidden rather than shown cramped.
    if (infos[i].nIdealSize < infos[i].nMinSize) infos[i].nIdealSize = 0;
    infos[i].nCurSize = infos[i].nIdealSize;
  }
  // The last entry starts as large as possible, so the branch that clips to the room left always
  // gives it whatever remains.
  infos[nMax - 1].nCurSize = INT_MAX;
  for (int i = 0; i < nMax; ++i) {
    Info& info = infos[i];
    if (nSize == 0) {
      info.nCurSize = 0;
      continue;
    }
    // The first entry is never hidden this way. A later one that cannot reach its minimum gives
    // its room, plus the edge it would have drawn, to the one before, and nothing is left for the
    // rest.
    if (nSize < info.nMinSize && i != 0) {
      info.nCurSize = 0;
      infos[i - 1].nCurSize += nSize + kBorder2;
      nSize = 0;
    } else if (info.nCurSize == 0) {
      // too small to show
    } else if (nSize < info.nCurSize) {
      info.nCurSize = nSize;
      nSize = 0;
    } else {
      nSize -= info.nCurSize;
    }
    // The last entry has no bar after it. For the others, room too small for a bar joins this
    // entry, less the bar width minus the edge when the entry is larger than that.
    if (i != nMax - 1) {
      if (nSize > nSizeSplitter) {
        nSize -= nSizeSplitter;
      } else {
        info.nCurSize += nSize;
        if (info.nCurSize > nSizeSplitter - kBorder2) info.nCurSize -= nSizeSplitter - kBorder2;
        nSize = 0;
      }
    }
  }
}
}  // namespace

// Layout defaults: a 2-pixel border round all panes and a 7-pixel bar between two.
CSplitterWnd::CSplitterWnd() : m_cxBorder(2), m_cyBorder(2), m_cxSplitterGap(7), m_cySplitterGap(7) {}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
  // Pane IDs are row * 16 + col, so more than 16 rows or columns would give colliding IDs.
  if (nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16 || !pParentWnd) return FALSE;
  m_nRows = nRows;
  m_nCols = nCols;
  // Each call starts the tables again with every size 0.
  m_rowInfo.assign(static_cast<size_t>(nRows), CRowColInfo{});
  m_colInfo.assign(static_cast<size_t>(nCols), CRowColInfo{});
  return CreateEx(0, nullptr, nullptr, dwStyle | WS_CHILD, 0, 0, 0, 0, pParentWnd->m_hWnd,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), nullptr);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
  // Fails when the cell is out of range or already holds a pane.
  if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols || GetPane(row, col)) return FALSE;
  // The pane's size becomes the ideal size of its whole column and row, so a later pane in the
  // same row or column overwrites it.
  m_colInfo[static_cast<size_t>(col)].nIdealSize = sizeInit.cx;
  m_rowInfo[static_cast<size_t>(row)].nIdealSize = sizeInit.cy;
  std::unique_ptr<CObject> object(pViewClass ? pViewClass->CreateObject() : nullptr);
  auto* pane = dynamic_cast<CWnd*>(object.get());
  if (!pane) return FALSE;
  object.release();  // a pane deletes itself with its window, even when creation fails
  // The splitter draws the panes' borders itself.
  DWORD style = AFX_WS_DEFAULT_VIEW & ~WS_BORDER;
  // Only a starting size: the layout moves the pane into its cell.
  CRect rect(CPoint(0, 0), sizeInit);
  if (!pane->Create(nullptr, nullptr, style, rect, this, static_cast<UINT>(IdFromRowCol(row, col)), pContext))
    return FALSE;
  // A hidden splitter is laid out later, when OnSize runs.
  if (m_hWnd && IsWindowVisible()) RecalcLayout();
  return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const { GetInfo(m_rowInfo, row, cyCur, cyMin); }
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) { SetInfo(m_rowInfo, row, cyIdeal, cyMin); }
void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const { GetInfo(m_colInfo, col, cxCur, cxMin); }
void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) { SetInfo(m_colInfo, col, cxIdeal, cxMin); }

void CSplitterWnd::GetInfo(const std::vector<CRowColInfo>& infos, int i, int& cur, int& min) {
  // An index out of range throws std::out_of_range from at().
  const CRowColInfo& info = infos.at(static_cast<size_t>(i));
  cur = info.nCurSize;
  min = info.nMinSize;
}

void CSplitterWnd::SetInfo(std::vector<CRowColInfo>& infos, int i, int ideal, int min) {
  CRowColInfo& info = infos.at(static_cast<size_t>(i));
  info.nIdealSize = ideal;
  info.nMinSize = min;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const { return GetDlgItem(IdFromRowCol(row, col)); }

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) {
  // Only direct children count. The ID is decoded back into a cell, for example offset 17 gives
  // row 1, column 1, and it must fall inside the grid.
  if (!pWnd || ::GetParent(pWnd->m_hWnd) != m_hWnd) return FALSE;
  int id = pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
  int row = id / 16, col = id % 16;
  if (id < 0 || row >= m_nRows || col >= m_nCols) return FALSE;
  if (pRow) *pRow = row;
  if (pCol) *pCol = col;
  return TRUE;
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
  CWnd* pane = nullptr;
  // The frame's active view comes first, else the focus window. Either must be this splitter's own
  // pane, or the result is null.
  if (CFrameWnd* frame = GetParentFrame()) pane = frame->GetActiveView();
  if (!pane) pane = GetFocus();
  return IsChildPane(pane, pRow, pCol) ? pane : nullptr;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
  CWnd* pane = pWnd ? pWnd : GetPane(row, col);
  if (!pane) return;
  CFrameWnd* frame = GetParentFrame();
  // The view already active takes the focus back itself: activating it again does nothing.
  if (frame && pane->IsKindOf(RUNTIME_CLASS(CView)) && frame->GetActiveView() != pane)
    frame->SetActiveView(static_cast<CView*>(pane));
  else
    pane->SetFocus();
}

std::vector<CWnd*> CSplitterWnd::PaneRing() {
  CSplitterWnd* outermost = this;
  for (;;) {
    // Climbs while each splitter is a pane of the splitter above it, so every nested level shares
    // the one ring of the outermost.
    auto* parent = dynamic_cast<CSplitterWnd*>(FromHandlePermanent(::GetParent(outermost->m_hWnd)));
    if (!parent || !parent->IsChildPane(outermost, nullptr, nullptr)) break;
    outermost = parent;
  }
  std::vector<CWnd*> ring;
  // A hidden or disabled outermost splitter gives an empty ring.
  if (outermost->IsWindowVisible() && outermost->IsWindowEnabled()) outermost->AddPanes(ring);
  return ring;
}

void CSplitterWnd::AddPanes(std::vector<CWnd*>& ring) {
  for (int row = 0; row < m_nRows; ++row)
    for (int col = 0; col < m_nCols; ++col) {
      CWnd* pane = GetPane(row, col);
      if (!pane || !pane->IsWindowVisible() || !pane->IsWindowEnabled()) continue;
      // A nested splitter adds its own panes in its place instead of itself.
      if (auto* nested = dynamic_cast<CSplitterWnd*>(pane))
        nested->AddPanes(ring);
      else
        ring.push_back(pane);
    }
}

CWnd* CSplitterWnd::CurrentPane(const std::vector<CWnd*>& ring) {
  const HWND focus = ::GetFocus();
  for (CWnd* pane : ring)
    if (focus && (focus == pane->m_hWnd || ::IsChild(pane->m_hWnd, focus))) return pane;
  CFrameWnd* frame = GetParentFrame();
  CWnd* active = frame ? frame->GetActiveView() : nullptr;
  return std::find(ring.begin(), ring.end(), active) != ring.end() ? active : nullptr;
}

BOOL CSplitterWnd::CanActivateNext(BOOL) {
  const std::vector<CWnd*> ring = PaneRing();
  // With one pane, moving is possible only when the focus is not already in it.
  return ring.size() > 1 || (ring.size() == 1 && !CurrentPane(ring));
}

void CSplitterWnd::ActivateNext(BOOL bPrev) {
  const std::vector<CWnd*> ring = PaneRing();
  if (ring.empty()) return;
  const auto n = static_cast<std::ptrdiff_t>(ring.size());
  // at equals n when no pane is current. Worked case: n 3, at 2 forward gives (2 + 1) % 3 = 0; at
  // 0 backward gives (0 + 2) % 3 = 2.
  const auto at = std::find(ring.begin(), ring.end(), CurrentPane(ring)) - ring.begin();
  // From outside the ring the first pane (the last one, going back) comes first.
  std::ptrdiff_t next = bPrev ? n - 1 : 0;
  if (at < n) next = (at + (bPrev ? n - 1 : 1)) % n;
  CWnd* pane = ring[static_cast<size_t>(next)];
  // The pane is activated through the splitter that directly holds it, which may be a nested one
  // rather than this.
  auto* owner = dynamic_cast<CSplitterWnd*>(FromHandlePermanent(::GetParent(pane->m_hWnd)));
  int row = 0, col = 0;
  if (owner && owner->IsChildPane(pane, &row, &col)) owner->SetActivePane(row, col, pane);
}

void CSplitterWnd::GetInsideRect(CRect& rect) const {
  GetClientRect(&rect);
  rect.InflateRect(-m_cxBorder, -m_cyBorder);
}

void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd || m_nRows == 0) return;
  CRect client;
  GetClientRect(&client);
  client.InflateRect(-m_cxBorder, -m_cyBorder);
  CRect inside;
  GetInsideRect(inside);
  // Sizes come from the virtual GetInsideRect; positions start at the client rect inset by the
  // same border.
  LayoutRowCol(m_colInfo, inside.Width(), m_cxSplitterGap);
  LayoutRowCol(m_rowInfo, inside.Height(), m_cySplitterGap);
  AFX_SIZEPARENTPARAMS layout{};
  // The count is only a hint for the batch: one slot per cell plus spare.
  layout.hDWP = ::BeginDeferWindowPos((m_nRows + 1) * (m_nCols + 1));
  int x = client.left;
  for (int col = 0; col < m_nCols; ++col) {
    int cx = m_colInfo[static_cast<size_t>(col)].nCurSize;
    int y = client.top;
    for (int row = 0; row < m_nRows; ++row) {
      int cy = m_rowInfo[static_cast<size_t>(row)].nCurSize;
      if (CWnd* pane = GetPane(row, col)) {
        CRect rect(x, y, x + cx, y + cy);
        // Nested splitters and edged panes draw their edge in the gap.
        if ((pane->GetExStyle() & WS_EX_CLIENTEDGE) || pane->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
          rect.InflateRect(kBorder2, kBorder2);
        AfxRepositionWindow(&layout, pane->m_hWnd, &rect);
      }
      y += cy + m_cySplitterGap;
    }
    x += cx + m_cxSplitterGap;
  }
  ::EndDeferWindowPos(layout.hDWP);
  // Repaints the bars and pane edges at their new places.
  Invalidate();
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
  // A minimized or empty size would squeeze every pane to nothing, so the layout waits for a real
  // size.
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
  CWnd::OnSize(nType, cx, cy);
}

// The bar after column c returns vSplitterBar1 + c. Worked case: inside left 2, column 0 current
// 100, gap 7: x from 102 to 108 gives 101. Columns are tested first, so a vertical bar wins where
// two bars cross.
int CSplitterWnd::HitTest(CPoint pt) const {
  CRect inside;
  GetInsideRect(inside);
  int x = inside.left;
  for (int col = 0; col + 1 < m_nCols; ++col) {
    x += m_colInfo[static_cast<size_t>(col)].nCurSize;
    if (pt.x >= x && pt.x < x + m_cxSplitterGap) return vSplitterBar1 + col;
    x += m_cxSplitterGap;
  }
  int y = inside.top;
  for (int row = 0; row + 1 < m_nRows; ++row) {
    y += m_rowInfo[static_cast<size_t>(row)].nCurSize;
    if (pt.y >= y && pt.y < y + m_cySplitterGap) return hSplitterBar1 + row;
    y += m_cySplitterGap;
  }
  return noHit;
}

void CSplitterWnd::StartTracking(int ht) {
  if (ht == noHit) return;
  m_htTrack = ht;
  m_bTracking = TRUE;
  // Capture keeps moves and the button-up coming when the mouse leaves the window.
  SetCapture();
}

void CSplitterWnd::StopTracking(BOOL bAccept) {
  if (!m_bTracking) return;
  m_bTracking = FALSE;
  ::ReleaseCapture();
  if (bAccept) RecalcLayout();
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint pt) {
  if (!m_bTracking) StartTracking(HitTest(pt));
}

void CSplitterWnd::OnMouseMove(UINT, CPoint pt) {
  if (!m_bTracking) return;
  // The bar follows the mouse: the row or column before it takes the new size.
  CRect inside;
  GetInsideRect(inside);
  // Codes from vSplitterBar1 up to just below hSplitterBar1 are vertical bars.
  if (m_htTrack >= vSplitterBar1 && m_htTrack < hSplitterBar1) {
    int col = m_htTrack - vSplitterBar1;
    int start = inside.left;
    // Start of the dragged column. Worked case: inside left 2, column 0 current 100, gap 7: column
    // 1 starts at 109, and the mouse at 259 gives an ideal width of 150.
    for (int c = 0; c < col; ++c) start += m_colInfo[static_cast<size_t>(c)].nCurSize + m_cxSplitterGap;
    // Only the ideal size changes; the panes move when StopTracking relays them out.
    m_colInfo[static_cast<size_t>(col)].nIdealSize = std::max(0, static_cast<int>(pt.x) - start);
  } else if (m_htTrack >= hSplitterBar1) {
    int row = m_htTrack - hSplitterBar1;
    int start = inside.top;
    for (int r = 0; r < row; ++r) start += m_rowInfo[static_cast<size_t>(r)].nCurSize + m_cySplitterGap;
    m_rowInfo[static_cast<size_t>(row)].nIdealSize = std::max(0, static_cast<int>(pt.y) - start);
  }
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) { StopTracking(TRUE); }

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // Over a bar the cursor says which way the bar moves.
  if (nHitTest == HTCLIENT && pWnd == this) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    // During a drag the bar's cursor stays even when the mouse strays off the bar.
    const int ht = m_bTracking ? m_htTrack : HitTest(pt);
    if (ht != noHit) {
      ::SetCursor(::LoadCursorA(nullptr, ht >= hSplitterBar1 ? IDC_SIZENS : IDC_SIZEWE));
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}
// Losing capture ends the drag without a new layout.
void CSplitterWnd::OnCancelMode() { StopTracking(FALSE); }

void CSplitterWnd::OnPaint() {
  // The gaps are painted in the face colour with a sunken edge round each pane.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Everything is filled; the panes cover their own parts, so only bars and border stay visible.
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  for (int col = 0; col < m_nCols; ++col)
    for (int row = 0; row < m_nRows; ++row)
      if (CWnd* pane = GetPane(row, col)) {
        CRect r;
        pane->GetWindowRect(&r);
        ScreenToClient(&r);
        // The edge is drawn 2 pixels outside each pane's window, in the room the layout left for
        // it.
        r.InflateRect(kBorder2, kBorder2);
        dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
      }
}
