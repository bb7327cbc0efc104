// ChooseFontA: face, style and size from the installed fonts, with strikeout,
// underline and colour when effects are asked for.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "choosers/StockDialogIds.h"
#include "choosers/StockDialogs.h"
#include "windows.h"

namespace {

// Chosen reads faces by the face list's index, so the list must keep the order in which Fill adds
// them; the list must not sort itself.
struct Face {
  LOGFONTA lf;  // as enumerated: character set, precision, pitch and family, name
};

// The named colours, in the order of their names' strings (IDS_COLOR_FIRST on).
constexpr COLORREF kColors[] = {RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),     RGB(128, 128, 0),
                                RGB(0, 0, 128),   RGB(128, 0, 128), RGB(0, 128, 128),   RGB(128, 128, 128),
                                RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0),     RGB(255, 255, 0),
                                RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255),   RGB(255, 255, 255)};
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kStyleCount = 4;  // from IDS_STYLE_FIRST: bit 0 italic, bit 1 bold
constexpr int kLargest = 1638;  // points; larger heights do not fit a LOGFONT's cell

// The state of one ChooseFontA call, shared by the dialog procedure and its helpers. initialFace
// and initialStyle are list indexes; initialTenths is the size in tenths of a point (100 is 10
// pt). sample is the font the sample control is drawn with, and this state owns it.
struct FontState {
  LPCHOOSEFONTA cf = nullptr;
  std::vector<Face> faces;
  int dpi = 96;
  int initialFace = 0, initialStyle = 0, initialTenths = 100;
  HFONT sample = nullptr;
  COLORREF sampleColor = 0;
};

// Called once for each face and character set EnumFontFamiliesExA finds. A face comes back once
// per character set, so only the first LOGFONT of each name is kept. Returning 1 every time lets
// the enumeration run to its end.
int CALLBACK Collect(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM param) {
  auto* s = reinterpret_cast<FontState*>(param);
  // Raster faces are listed unless only scalable (or TrueType) ones are asked for.
  const DWORD flags = s->cf->Flags;
  if ((flags & CF_TTONLY) && !(type & TRUETYPE_FONTTYPE)) return 1;
  if ((flags & CF_SCALABLEONLY) && (type & RASTER_FONTTYPE)) return 1;
  for (const Face& f : s->faces)
    if (std::strcmp(f.lf.lfFaceName, lf->lfFaceName) == 0) return 1;
  s->faces.push_back(Face{*lf});
  return 1;
}

// std::lround rounds halves away from zero: 97.5 gives 98, and -2.5 gives -3.
int Round(double v) { return static_cast<int>(std::lround(v)); }

// "10", "10.5": tenths of a point; 0 when the text is no size.
int ParseTenths(const char* text) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  while (end && *end == ' ') ++end;
  // Text that is empty, that has anything but spaces after the number, or that is zero, negative,
  // NaN or over kLargest points gives 0. "10.5  " gives 105, "10pt" gives 0, and "0.04" rounds to
  // 0 and so also counts as no size.
  if (end == text || (end && *end) || !(v > 0) || v > kLargest) return 0;
  return Round(v * 10);
}

std::string SizeText(int tenths) {
  char buf[32];
  // 105 tenths gives "10.5" and 100 gives "10"; only one decimal is ever written.
  if (tenths % 10) std::snprintf(buf, sizeof buf, "%d.%d", tenths / 10, tenths % 10);
  else std::snprintf(buf, sizeof buf, "%d", tenths / 10);
  return buf;
}

int CurSel(HWND dlg, int id) { return static_cast<int>(SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0)); }

// The style index carries the style in its bits (1 italic, 2 bold, 3 both). A negative lfHeight
// asks GDI for the character height rather than the cell height. At 96 dpi, 100 tenths gives
// -Round(13.33), which is -13. The checkboxes are read even when they are hidden; Accept then puts
// back the caller's effects.
LOGFONTA Chosen(HWND dlg, const FontState& s, int tenths) {
  int face = CurSel(dlg, FONT_FACE);
  LOGFONTA lf = s.faces[static_cast<size_t>(face < 0 ? 0 : face)].lf;
  int style = CurSel(dlg, FONT_STYLE);
  if (style < 0) style = 0;
  lf.lfHeight = -Round(tenths * s.dpi / 720.0);
  lf.lfWidth = lf.lfEscapement = lf.lfOrientation = 0;
  lf.lfWeight = (style & 2) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style & 1) ? 1 : 0;
  lf.lfUnderline = IsDlgButtonChecked(dlg, FONT_UNDERLINE) == BST_CHECKED ? 1 : 0;
  lf.lfStrikeOut = IsDlgButtonChecked(dlg, FONT_STRIKEOUT) == BST_CHECKED ? 1 : 0;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  return lf;
}

// Reads the colour from the item data, not from the index, so the custom entry Fill may add maps
// to its own value. With no selection the colour is black.
COLORREF ChosenColor(HWND dlg) {
  int i = CurSel(dlg, FONT_COLOR);
  return i < 0 ? 0 : static_cast<COLORREF>(SendDlgItemMessageA(dlg, FONT_COLOR, CB_GETITEMDATA, i, 0));
}

int SizeField(HWND dlg) {
  char text[32] = {};
  GetDlgItemTextA(dlg, FONT_SIZE, text, sizeof text);
  return ParseTenths(text);
}

// The new font is handed to the control before the old one is deleted, so the control never holds
// a deleted font. A size field that cannot be parsed falls back to the starting size, so the
// sample keeps showing something while the user types.
void UpdateSample(HWND dlg, FontState& s) {
  int tenths = SizeField(dlg);
  if (tenths == 0) tenths = s.initialTenths;
  LOGFONTA lf = Chosen(dlg, s, std::min(tenths, 240));  // the box shows at most 24 points
  HFONT font = CreateFontIndirectA(&lf);
  SendDlgItemMessageA(dlg, FONT_SAMPLE, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (s.sample) DeleteObject(s.sample);
  s.sample = font;
  s.sampleColor = ChosenColor(dlg);
  InvalidateRect(GetDlgItem(dlg, FONT_SAMPLE), nullptr, TRUE);
}

void Fill(HWND dlg, FontState& s) {
  const DWORD flags = s.cf->Flags;
  // Adds faces in the same order as the faces vector, keeping list index and vector index the
  // same.
  for (const Face& f : s.faces) SendDlgItemMessageA(dlg, FONT_FACE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.lf.lfFaceName));
  SendDlgItemMessageA(dlg, FONT_FACE, CB_SETCURSEL, s.initialFace, 0);
  for (int i = 0; i < kStyleCount; ++i)
    SendDlgItemMessageA(dlg, FONT_STYLE, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(plat::choosers::StockString(IDS_STYLE_FIRST + i).c_str()));
  SendDlgItemMessageA(dlg, FONT_STYLE, CB_SETCURSEL, s.initialStyle, 0);
  for (int size : kSizes) {
    // nSizeMin and nSizeMax are in whole points, like kSizes; ChooseFontA has already checked that
    // min is at least 1 and not above max.
    if ((flags & CF_LIMITSIZE) && (size < s.cf->nSizeMin || size > s.cf->nSizeMax)) continue;
    std::string text = SizeText(size * 10);
    SendDlgItemMessageA(dlg, FONT_SIZE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SetDlgItemTextA(dlg, FONT_SIZE, SizeText(s.initialTenths).c_str());
  if (flags & CF_EFFECTS) {
    const LOGFONTA* init = (flags & CF_INITTOLOGFONTSTRUCT) ? s.cf->lpLogFont : nullptr;
    CheckDlgButton(dlg, FONT_STRIKEOUT, init && init->lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, FONT_UNDERLINE, init && init->lfUnderline ? BST_CHECKED : BST_UNCHECKED);
    // The top byte of rgbColors is masked off so the value can match an RGB() entry.
    COLORREF want = s.cf->rgbColors & 0x00FFFFFF;
    int selected = -1;
    for (UINT k = 0; k < std::size(kColors); ++k) {
      const std::string name = plat::choosers::StockString(IDS_COLOR_FIRST + k);
      auto i = SendDlgItemMessageA(dlg, FONT_COLOR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      SendDlgItemMessageA(dlg, FONT_COLOR, CB_SETITEMDATA, static_cast<WPARAM>(i), kColors[k]);
      if (kColors[k] == want) selected = static_cast<int>(i);
    }
    if (selected < 0) {  // a colour not in the list stays choosable
      const std::string custom = plat::choosers::StockString(IDS_CUSTOM_COLOR);
      auto i = SendDlgItemMessageA(dlg, FONT_COLOR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(custom.c_str()));
      SendDlgItemMessageA(dlg, FONT_COLOR, CB_SETITEMDATA, static_cast<WPARAM>(i), want);
      selected = static_cast<int>(i);
    }
    SendDlgItemMessageA(dlg, FONT_COLOR, CB_SETCURSEL, selected, 0);
  } else {
    // Without CF_EFFECTS the effect controls are only hidden; they stay unchecked, and ChosenColor
    // then finds no selection.
    for (int id : {FONT_EFFECTS, FONT_STRIKEOUT, FONT_UNDERLINE, FONT_COLOR}) ShowWindow(GetDlgItem(dlg, id), SW_HIDE);
  }
  UpdateSample(dlg, s);
}

bool Accept(HWND dlg, FontState& s) {
  LPCHOOSEFONTA cf = s.cf;
  int tenths = SizeField(dlg);
  bool limited = (cf->Flags & CF_LIMITSIZE) != 0;
  int lo = limited ? cf->nSizeMin : 1, hi = limited ? cf->nSizeMax : kLargest;
  // lo and hi are points and tenths are compared with ten times them. Without CF_LIMITSIZE the
  // range is 1 to kLargest points. The IDS_SIZE_RANGE string takes both bounds as printf
  // arguments.
  if (tenths == 0 || tenths < lo * 10 || tenths > hi * 10) {
    char text[256];
    std::snprintf(text, sizeof text, plat::choosers::StockString(IDS_SIZE_RANGE).c_str(), lo, hi);
    MessageBoxA(dlg, text, plat::choosers::StockString(IDS_FONT_CAPTION).c_str(), MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dlg, FONT_SIZE));
    return false;
  }
  LOGFONTA lf = Chosen(dlg, s, tenths);
  // When effects were not offered, the caller's underline and strikeout come back unchanged (or
  // off without CF_INITTOLOGFONTSTRUCT), and rgbColors is not touched.
  if (!(cf->Flags & CF_EFFECTS)) {
    const LOGFONTA* init = (cf->Flags & CF_INITTOLOGFONTSTRUCT) ? cf->lpLogFont : nullptr;
    lf.lfUnderline = init ? init->lfUnderline : 0;
    lf.lfStrikeOut = init ? init->lfStrikeOut : 0;
  } else {
    cf->rgbColors = ChosenColor(dlg);
  }
  *cf->lpLogFont = lf;
  cf->iPointSize = tenths;
  WORD type = SCREEN_FONTTYPE;
  if (cf->Flags & CF_PRINTERFONTS) type |= PRINTER_FONTTYPE;
  // The style list sets FW_BOLD or FW_NORMAL, so weight tells the two apart. A FW_SEMIBOLD font
  // passed in shows as bold and comes back as FW_BOLD.
  type |= lf.lfWeight >= FW_BOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE;
  if (lf.lfItalic) type |= ITALIC_FONTTYPE;
  cf->nFontType = type;
  return true;
}

INT_PTR CALLBACK FontProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  // When ChooserState yields no state, the message is not handled here.
  auto* s = plat::choosers::ChooserState<FontState>(dlg, msg, lParam);
  if (!s) return FALSE;
  switch (msg) {
    case WM_INITDIALOG:
      Fill(dlg, *s);
      return TRUE;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dlg, FONT_SAMPLE)) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, s->sampleColor);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        // A system colour brush is returned, so nothing has to be deleted when the dialog closes.
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_COMMAND:
      // OK and Cancel go to EndOnOkOrCancel, which is given Accept for OK; every other command
      // falls through to the switch below.
      if (plat::choosers::EndOnOkOrCancel(dlg, wParam, [&] { return Accept(dlg, *s); })) return TRUE;
      switch (LOWORD(wParam)) {
        case FONT_FACE:
        case FONT_STYLE:
        case FONT_COLOR:
          if (HIWORD(wParam) == CBN_SELCHANGE) UpdateSample(dlg, *s);
          return TRUE;
        case FONT_SIZE:
          if (HIWORD(wParam) == CBN_SELCHANGE || HIWORD(wParam) == CBN_EDITCHANGE) UpdateSample(dlg, *s);
          return TRUE;
        case FONT_STRIKEOUT:
        case FONT_UNDERLINE:
          if (HIWORD(wParam) == BN_CLICKED) UpdateSample(dlg, *s);
          return TRUE;
        default:
          break;
      }
      break;
    case WM_DESTROY:
      // The pointer is cleared after the font is deleted, so a later UpdateSample or WM_DESTROY
      // does not delete it twice.
      if (s->sample) {
        DeleteObject(s->sample);
        s->sample = nullptr;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

BOOL ChooseFontA(LPCHOOSEFONTA cf) {
  using plat::choosers::Fail;
  if (!cf || cf->lStructSize != sizeof(CHOOSEFONTA)) return Fail(CDERR_STRUCTSIZE);
  if (!cf->lpLogFont) return Fail(CDERR_INITIALIZATION);
  // Neither screen nor printer fonts were asked for, so there is nothing to list.
  if (!(cf->Flags & CF_BOTH)) return Fail(CFERR_NOFONTS);
  if ((cf->Flags & CF_LIMITSIZE) && (cf->nSizeMin < 1 || cf->nSizeMin > cf->nSizeMax)) return Fail(CFERR_MAXLESSTHANMIN);
  FontState s;
  s.cf = cf;
  // Printer fonts come from the printer's DC; screen fonts (and sizes) from the screen.
  HDC screen = GetDC(nullptr);
  // Sizes are always turned into pixels with the screen's dpi, even when faces come from the
  // printer's DC.
  HDC source = (cf->hDC && (cf->Flags & CF_PRINTERFONTS)) ? cf->hDC : screen;
  s.dpi = GetDeviceCaps(screen, LOGPIXELSY);
  LOGFONTA query{};
  query.lfCharSet = DEFAULT_CHARSET;
  // A LOGFONT that is all zero except DEFAULT_CHARSET, with an empty face name, enumerates every
  // face in every character set.
  EnumFontFamiliesExA(source, &query, Collect, reinterpret_cast<LPARAM>(&s), 0);
  ReleaseDC(nullptr, screen);
  if (s.faces.empty()) return Fail(CFERR_NOFONTS);
  if (cf->Flags & CF_INITTOLOGFONTSTRUCT) {
    const LOGFONTA& lf = *cf->lpLogFont;
    for (size_t i = 0; i < s.faces.size(); ++i)
      if (std::strcmp(s.faces[i].lf.lfFaceName, lf.lfFaceName) == 0) s.initialFace = static_cast<int>(i);
    s.initialStyle = (lf.lfItalic ? 1 : 0) | (lf.lfWeight >= FW_SEMIBOLD ? 2 : 0);
    // Turns the pixel height back into tenths: at 96 dpi, -13 gives 13 * 720 / 96 = 97.5, which
    // rounds to 98. A height of 0 keeps the 10 pt default.
    if (lf.lfHeight != 0) s.initialTenths = Round(std::abs(lf.lfHeight) * 720.0 / s.dpi);
  }
  return plat::choosers::RunChooser(IDD_CHOOSE_FONT, cf->hwndOwner, FontProc, &s);
}
