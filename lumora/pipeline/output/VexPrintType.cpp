/*
 * Runs the print-type dialog: the caller fills the layout, caption, font and size fields before
 * DoModal, and DDX carries the check and the radio group to and from the controls. OnInitDialog
 * first reconciles the kept size with the font's height, then writes the three description lines.
 * OnPaint draws the layout pictograms from a fixed table. OnSetFont passes the font, size and
 * colour to the font chooser and takes them back on OK.
 */
#include "VexPrintType.h"

#include <afxdlgs.h>

#include <cmath>
#include <cstdlib>

#include "control/VexAppIcon.h"

BEGIN_MESSAGE_MAP(CVexPrintType, CDialog)
ON_WM_PAINT()
ON_BN_CLICKED(CVexPrintType::kSetFont, OnSetFont)
END_MESSAGE_MAP()

const CVexPrintType::tSquare CVexPrintType::kPictograms[13] = {
    {43, 120, 110},                                                    // one a page
    {268, 120, 50},  {268, 180, 50},                                   // two
    {43, 270, 50},   {103, 270, 50}, {43, 330, 50}, {103, 330, 50},    // four
    {218, 270, 40},  {263, 270, 40}, {308, 270, 40},                   // six
    {218, 330, 40},  {263, 330, 40}, {308, 330, 40}};

CVexPrintType::CVexPrintType(CWnd* pParent) : CDialog(IDD, pParent) {}

// Only a character set in the table yields a line; any other set gives an empty string, so the
// face line is blank.
CString CVexPrintType::FaceLine(const LOGFONTA& font) {
  static const struct {
    BYTE charSet;
    LPCSTR format;
  } kSets[] = {{0, "%s [ANSI]"},     {1, "%s [DEFAULT]"},       {2, "%s [SYMBOL]"},   {77, "%s [MAC]"},
               {128, "%s [SHIFTJIS]"}, {129, "%s [HANGUL]"},  {134, "%s [GB2312]"}, {136, "%s [CHINESEBIG5]"},
               {161, "%s [GREEK]"},    {162, "%s [TURKISH]"}, {186, "%s [BALTIC]"}, {204, "%s [RUSSIAN]"},
               {238, "%s [EASTEUROPE]"}, {255, "%s [OEM]"}};
  CString line;
  for (const auto& set : kSets)
    if (set.charSet == font.lfCharSet) line.Format(set.format, font.lfFaceName);
  return line;
}

CString CVexPrintType::SizeLine(int fontSize) {
  CString line;
  // The size is kept in tenths of a point and truncated, e.g. 125 shows as "12 points".
  line.Format("     Size  : %d points", fontSize / 10);
  return line;
}

// A weight between two hundreds reads as the lower one; past 900 it is still Heavy.
CString CVexPrintType::StyleLine(const LOGFONTA& font) {
  static const LPCSTR kWeights[10] = {
      "     Style : Dontcare", "     Style : Thin",     "     Style : Ultralight", "     Style : Light",
      "     Style : Regular",  "     Style : Medium",   "     Style : Demibold",   "     Style : Bold",
      "     Style : Ultrabold", "     Style : Heavy"};
  if (font.lfWeight < 0) return CString();
  // For example, weight 650 gives step 6, Demibold, and 1000 gives 10, capped to 9.
  const LONG step = font.lfWeight / 100 > 9 ? 9 : font.lfWeight / 100;
  CString line;
  line.Format(font.lfItalic ? "%s Italic" : "%s", kWeights[step]);
  return line;
}

void CVexPrintType::ShowFontDescription() {
  // The fields may be set before the window exists; then there are no items to fill.
  if (!m_hWnd) return;
  SetDlgItemText(kFontLine, FaceLine(m_font));
  SetDlgItemText(kSizeLine, SizeLine(m_nFontSize));
  SetDlgItemText(kStyleLine, StyleLine(m_font));
}

void CVexPrintType::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSizeLine, m_sizeLine);
  DDX_Control(pDX, kStyleLine, m_styleLine);
  DDX_Control(pDX, kFontLine, m_fontLine);
  DDX_Check(pDX, kCaptionsCheck, m_bCaptions);
  DDX_Radio(pDX, kFirstLayout, m_nLayout);
}

BOOL CVexPrintType::OnInitDialog() {
  CDialog::OnInitDialog();
  SetAppIcon(*this);
  // The size is settled first so the size line shows the one the chooser will open at.
  TakeSizeFromFont();
  ShowFontDescription();
  return TRUE;
}

void CVexPrintType::TakeSizeFromFont() {
  if (m_font.lfHeight == 0) return;  // no height: the size kept is all there is
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  if (dpi <= 0) return;
  const long height = std::labs(m_font.lfHeight);
  // Example: lfHeight -64 at 96 dpi; the kept 200 gives round(26.67) = 27, not 64, so the size
  // becomes 64*720/96 = 480 tenths, 48 points.
  if (std::lround(m_nFontSize * dpi / 720.0) != height)
    m_nFontSize = static_cast<int>(std::lround(height * 720.0 / dpi));
}

void CVexPrintType::OnPaint() {
  CPaintDC dc(this);
  // The previous pen and brush are put back after drawing, so the DC is left with the objects it
  // came with.
  const HGDIOBJ pen = ::SelectObject(dc.m_hDC, ::GetStockObject(BLACK_PEN));
  const HGDIOBJ brush = ::SelectObject(dc.m_hDC, ::GetStockObject(WHITE_BRUSH));
  for (const tSquare& s : kPictograms) dc.Rectangle(s.x, s.y, s.x + s.side, s.y + s.side);
  ::SelectObject(dc.m_hDC, pen);
  ::SelectObject(dc.m_hDC, brush);
}

void CVexPrintType::OnSetFont() {
  // The controls are read first; without this, UpdateData(FALSE) at the end would reset a check or
  // layout changed but not yet stored.
  UpdateData(TRUE);
  CFontDialog chooser(&m_font, CF_SCREENFONTS | CF_PRINTERFONTS | CF_EFFECTS, nullptr, this);
  // iPointSize is in tenths of a point, the same unit as m_nFontSize.
  chooser.m_cf.iPointSize = m_nFontSize;
  chooser.m_cf.rgbColors = m_color;
  chooser.m_cf.nSizeMin = 8;
  chooser.m_cf.nSizeMax = 72;
  if (chooser.DoModal() == IDOK) {
    // The chooser has written the font into m_font.
    m_nFontSize = chooser.GetSize();
    m_color = chooser.GetColor();
    ShowFontDescription();
  }
  UpdateData(FALSE);
}
