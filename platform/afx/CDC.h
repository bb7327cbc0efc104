// CDC: the object behind a device context, and the DCs tied to a window's painting
// (CPaintDC), client area (CClientDC) and whole window (CWindowDC).
#pragma once
#include "AfxState.h"
#include "CGdiObject.h"
#include "WinPrint.h"

class CWnd;

class CDC : public CObject {
  DECLARE_DYNCREATE(CDC)
 public:
  // Drawing calls and attribute setters use this handle, and so do the current-object, clip, pixel
  // and visibility queries.
  HDC m_hDC = nullptr;        // where output goes
  // Reads of attributes, mapping, device capabilities and text metrics use this handle; font
  // selection is the only member that writes to it as well.
  HDC m_hAttribDC = nullptr;  // where attributes are read (the same DC here)
  BOOL m_bPrinting = FALSE;   // set by the print loop and print preview
  BOOL IsPrinting() const { return m_bPrinting; }

  CDC() = default;
  ~CDC() override;
  // Goes through GetSafeHdc, so a CDC can be passed straight to any raw GDI call that takes an
  // HDC.
  operator HDC() const { return GetSafeHdc(); }
  HDC GetSafeHdc() const;
  // Reads m_hDC directly and gives nullptr for a null pointer, so a caller may pass an absent CDC
  // without testing it first.
  static HDC SafeHdcOf(const CDC* p) { return p ? p->m_hDC : nullptr; }

  static CDC* FromHandle(HDC hDC);
  static void DeleteTempMap();
  BOOL Attach(HDC hDC);
  HDC Detach();
  BOOL DeleteDC();
  // A null pDC passes a null handle, for which GDI makes a memory DC compatible with the screen;
  // the new handle goes to Attach, whose result is returned.
  BOOL CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }
  // Uses the ANSI CreateDCA, so the names are narrow strings; the new handle goes through Attach
  // like CreateCompatibleDC's.
  BOOL CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData) {
    return Attach(::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData));
  }
  CWnd* GetWindow() const;
  // Asks the attribute DC, the one that measures, not the one drawn on.
  int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }
  // SaveDC and RestoreDC act on the output DC only; a negative nSavedDC restores relative to the
  // current state, so -1 means the most recent save.
  virtual int SaveDC() { return ::SaveDC(m_hDC); }
  virtual BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
  // FALSE when the print job this DC draws for is to end (its abort procedure says so).
  BOOL QueryAbort() const { return ::QueryAbort(m_hDC, 0); }

  // ---- objects
  CGdiObject* SelectStockObject(int nIndex) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex))); }
  // Each typed SelectObject wraps the previous object of the same kind through its FromHandle; a
  // null wrapper passes a null handle through SafeHandleOf.
  CPen* SelectObject(CPen* pPen) { return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, CGdiObject::SafeHandleOf(pPen)))); }
  CBrush* SelectObject(CBrush* pBrush) {
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, CGdiObject::SafeHandleOf(pBrush))));
  }
  // A font goes into the attribute DC as well, which measures the text (a preview draws
  // on its page picture and measures on the printer).
  CFont* SelectObject(CFont* pFont) {
    // The previous font returned is the attribute DC's whenever there is one, since that selection
    // runs last.
    HGDIOBJ font = CGdiObject::SafeHandleOf(pFont), old = nullptr;
    if (m_hDC != m_hAttribDC || !m_hAttribDC) old = ::SelectObject(m_hDC, font);
    if (m_hAttribDC) old = ::SelectObject(m_hAttribDC, font);
    return CFont::FromHandle(static_cast<HFONT>(old));
  }
  CBitmap* SelectObject(CBitmap* pBitmap) {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, CGdiObject::SafeHandleOf(pBitmap))));
  }
  // The untyped overload wraps the previous object as a plain CGdiObject, while the HGDIOBJ
  // overload hands back the raw previous handle.
  CGdiObject* SelectObject(CGdiObject* pObject) { return CGdiObject::FromHandle(::SelectObject(m_hDC, CGdiObject::SafeHandleOf(pObject))); }
  HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
  // Selecting a region sets the clip region and returns its complexity rather than an old object.
  // pRgn is dereferenced, so it must not be null here, unlike SelectClipRgn below.
  int SelectObject(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, *pRgn); }
  // pPalette is used without a null test; bForceBackground TRUE makes it a background palette even
  // in the foreground window.
  CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
    return CPalette::FromHandle(::SelectPalette(m_hDC, pPalette->operator HPALETTE(), bForceBackground));
  }
  // Maps the selected palette's entries into the system palette and returns how many entries
  // changed.
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
  // The current objects are read from the output DC, not the attribute DC.
  CPen* GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
  CBrush* GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
  CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
  CBitmap* GetCurrentBitmap() const {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
  }

  // ---- attributes
  COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
  // Setters write m_hDC and getters read m_hAttribDC, so a read after a write shows the new value
  // only while both handles are the same DC.
  COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
  int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
  int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
  COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
  int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
  int GetROP2() const { return ::GetROP2(m_hAttribDC); }
  int SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }
  int SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
  UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
  CPoint SetBrushOrg(int x, int y);
  CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
  COLORREF GetNearestColor(COLORREF crColor) const { return ::GetNearestColor(m_hAttribDC, crColor); }

  // ---- coordinates
  int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
  // Mapping follows the same split as the colour attributes: set on the output DC, read from the
  // attribute DC.
  int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
  CPoint GetWindowOrg() const;
  CPoint OffsetWindowOrg(int nWidth, int nHeight);
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  CPoint GetViewportOrg() const;
  CPoint OffsetViewportOrg(int nWidth, int nHeight);
  void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
  // The RECT is read as two POINTs, (left, top) and (right, bottom), hence the count of 2; LPtoDP
  // below does the same.
  void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
  void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
  void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }

  // ---- clipping
  int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(CGdiObject::SafeHandleOf(pRgn)) : nullptr); }
  // nMode says how the region combines with the current clip; a null region is accepted only with
  // RGN_COPY, which then removes clipping.
  int SelectClipRgn(CRgn* pRgn, int nMode) {
    return ::ExtSelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(CGdiObject::SafeHandleOf(pRgn)) : nullptr, nMode);
  }
  int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
  // The rectangle overloads dereference r, so it must not be null.
  int IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
  int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
  int ExcludeClipRect(LPCRECT r) { return ::ExcludeClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
  // Fills lpRect with the tightest rectangle round the visible area and returns the region's
  // complexity.
  int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
  BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }
  BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }

  // ---- drawing
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  // Draws from the current position up to, but not including, (x, y), then moves the current
  // position there.
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT point) { return ::LineTo(m_hDC, point.x, point.y); }
  CPoint GetCurrentPosition() const;
  // Polyline neither uses nor moves the current position; Polygon closes the figure itself and
  // fills it with the current brush.
  BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
  BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
  // lpPolyCounts holds nCount point counts that partition lpPoints: counts {4, 3} make points 0–3
  // one polygon and points 4–6 another.
  BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) {
    return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
  }
  // Outlines with the current pen and fills with the current brush.
  BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
  BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
  BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
  BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
  // SetPixel returns the colour actually set, which may be the nearest match, or -1 on failure;
  // SetPixelV reports only success.
  COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
  COLORREF SetPixel(POINT point, COLORREF crColor) { return ::SetPixel(m_hDC, point.x, point.y, crColor); }
  BOOL SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }
  // Returns CLR_INVALID for a point outside the clip region.
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }
  // pBrush is dereferenced for its handle; FillRect covers up to, but not including, the right and
  // bottom edges.
  void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, *pBrush); }
  void FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, *pBrush); }
  void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
  // Drawn by XOR, so drawing the same rectangle a second time removes it.
  void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
  // lpRect is not const: with BF_ADJUST the rectangle is shrunk to the area inside the edge.
  BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
  BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) { return ::DrawFrameControl(m_hDC, lpRect, nType, nState); }
  BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
  BOOL DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }
  BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, *pRgn, *pBrush); }
  BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
    return ::FrameRgn(m_hDC, *pRgn, *pBrush, nWidth, nHeight);
  }
  BOOL InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, *pRgn); }
  BOOL PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, *pRgn); }
  // Paints with the current brush through dwRop; no source DC is involved.
  BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
  // A null pSrcDC passes a null source handle, which works only with raster operations that do not
  // read a source.
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
  }
  // How pixels are dropped or combined when shrinking follows the mode set by SetStretchBltMode.
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                  int nSrcHeight, DWORD dwRop) {
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth,
                        nSrcHeight, dwRop);
  }
  // A solid rectangle in `clr`, through the background colour (which it changes).
  void FillSolidRect(LPCRECT lpRect, COLORREF clr);
  // x, y is the top-left corner and cx, cy the width and height, not a second corner.
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
  void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
  // The tracking outline of a drag: the difference between the old and new frames is
  // inverted with a half-tone brush, so drawing the same rectangle twice erases it.
  void DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush = nullptr,
                    CBrush* pBrushLast = nullptr);
  // CDockContext draws the floating frame outline with this brush.
  static CBrush* GetHalftoneBrush();

  // ---- text
  BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }
  BOOL TextOut(int x, int y, const CString& str) { return ::TextOutA(m_hDC, x, y, str, str.GetLength()); }
  // lpRect matters only with ETO_CLIPPED or ETO_OPAQUE; a null lpDxWidths keeps the font's own
  // spacing.
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount, LPINT lpDxWidths) {
    return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
  }
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
    return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()), lpDxWidths);
  }
  // An nCount of -1 takes the string up to its terminator; with DT_CALCRECT lpRect is resized to
  // fit the text and nothing is drawn. Returns the height of the text.
  int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
  }
  int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextA(m_hDC, str, str.GetLength(), lpRect, nFormat);
  }
  CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
  CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
  // Metrics and the face name come from the attribute DC, which measures the text.
  BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsA(m_hAttribDC, lpMetrics); }
  int GetTextFace(int nCount, LPSTR lpszFacename) const { return ::GetTextFaceA(m_hAttribDC, nCount, lpszFacename); }
};

// Paints a window between BeginPaint and EndPaint.
class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  // BeginPaint fills this: rcPaint is the area to repaint, fErase whether the background must
  // still be erased.
  PAINTSTRUCT m_ps{};

 protected:
  // The painted window, kept for EndPaint, which needs it together with m_ps.
  HWND m_hWnd = nullptr;
};

// The client area of a window (GetDC / ReleaseDC).
class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  // The window whose DC is held, kept because ReleaseDC needs it.
  HWND m_hWnd = nullptr;
};

// The whole window, non-client area included.
class CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)
 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  // The window whose DC is held, kept for releasing the DC.
  HWND m_hWnd = nullptr;
};
