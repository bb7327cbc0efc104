// PrintDlgA: the printer (the built-in one and those of CUPS), the page range and
// the number of copies; in its setup form the printer, its paper and the orientation.
// The choice comes back as DEVMODE and DEVNAMES blocks.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "choosers/StockDialogIds.h"
#include "choosers/StockDialogs.h"
#include "print/Papers.h"
#include "print/Printers.h"
#include "windows.h"

namespace {

using plat::print::Paper;
using plat::print::PrinterInfo;

// The upper bound for Accept's copies check, and the clamp for the count the caller passes in.
constexpr int kMostCopies = 9999;

// The state of one PrintDlgA call. printer is an index into printers; it is -1 only while
// PrintDlgA is still looking for the wanted name. copies is the count the dialog shows and Accept
// stores.
struct PrintState {
  LPPRINTDLGA pd = nullptr;
  std::vector<PrinterInfo> printers;
  int printer = 0;
  int copies = 1;
  // The page, kept whichever printer is chosen: every printer here takes every paper.
  short paper = DMPAPER_A4;
  short orientation = DMORIENT_PORTRAIT;
};

// The device name a DEVNAMES block holds, or "" when there is none.
std::string DeviceOf(HGLOBAL names) {
  std::string device;
  if (!names) return device;
  auto* dn = static_cast<const DEVNAMES*>(GlobalLock(names));
  if (!dn) return device;
  SIZE_T size = GlobalSize(names);
  const char* base = reinterpret_cast<const char*>(dn);
  // The offset is checked against the block size, and strnlen stops at the block's end, so a name
  // with no terminator is cut there instead of being read past the block.
  if (dn->wDeviceOffset < size) device.assign(base + dn->wDeviceOffset, strnlen(base + dn->wDeviceOffset, size - dn->wDeviceOffset));
  GlobalUnlock(names);
  return device;
}

int CopiesOf(HGLOBAL mode) {
  int copies = 0;
  // Gives 0 when there is no block, when the block is smaller than a DEVMODEA, or when DM_COPIES
  // is not set; PrintDlgA turns 0 into 1.
  if (!mode || GlobalSize(mode) < sizeof(DEVMODEA)) return copies;
  if (auto* dm = static_cast<const DEVMODEA*>(GlobalLock(mode))) {
    if (dm->dmFields & DM_COPIES) copies = dm->dmCopies;
    GlobalUnlock(mode);
  }
  return copies;
}

// The paper and orientation a DEVMODE block asks for; what it does not name, or names
// wrongly, stays as `s` has it.
void TakePage(HGLOBAL mode, PrintState& s) {
  if (!mode || GlobalSize(mode) < sizeof(DEVMODEA)) return;
  if (auto* dm = static_cast<const DEVMODEA*>(GlobalLock(mode))) {
    // FindPaper rejects ids the paper table does not know, so s.paper stays a known paper. Any
    // orientation other than landscape becomes portrait.
    if ((dm->dmFields & DM_PAPERSIZE) && plat::print::FindPaper(dm->dmPaperSize)) s.paper = dm->dmPaperSize;
    if (dm->dmFields & DM_ORIENTATION)
      s.orientation = dm->dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    GlobalUnlock(mode);
  }
}

HGLOBAL MakeDevMode(const PrinterInfo& p, const PrintState& s, int copies) {
  // GHND zero-fills the block, so fields not set here, and the terminators of both names, are
  // zero.
  HGLOBAL h = GlobalAlloc(GHND, sizeof(DEVMODEA));
  auto* dm = static_cast<DEVMODEA*>(GlobalLock(h));
  if (!dm) return h;
  // The name is cut to the field without splitting a character; DEVNAMES keeps it whole.
  size_t n = std::min(p.name.size(), static_cast<size_t>(CCHDEVICENAME - 1));
  while (n > 0 && n < p.name.size() && (static_cast<unsigned char>(p.name[n]) & 0xC0) == 0x80) --n;
  // Cuts to 31 bytes, then backs off while the byte at the cut is a UTF-8 continuation byte
  // (10xxxxxx). If a three-byte character fills bytes 30 to 32, n goes from 31 to 30.
  std::memcpy(dm->dmDeviceName, p.name.data(), n);
  dm->dmSpecVersion = DM_SPECVERSION;
  dm->dmSize = sizeof(DEVMODEA);
  // Lists every field set below, so a reader such as CopiesOf or TakePage finds them all.
  dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_YRESOLUTION |
                 DM_FORMNAME;
  dm->dmOrientation = s.orientation;
  dm->dmPaperSize = s.paper;
  if (const Paper* paper = plat::print::FindPaper(s.paper))
    std::strncpy(reinterpret_cast<char*>(dm->dmFormName), paper->form, CCHFORMNAME - 1);
  dm->dmCopies = static_cast<short>(copies);
  dm->dmDefaultSource = DMBIN_AUTO;
  // A positive print quality gives the resolution in dots per inch.
  dm->dmPrintQuality = static_cast<short>(p.dpi);
  dm->dmYResolution = static_cast<short>(p.dpi);
  GlobalUnlock(h);
  return h;
}

HGLOBAL MakeDevNames(const PrinterInfo& p) {
  // A printer without a CUPS name is the built-in one and gets the PDF: port.
  const std::string driver = "winspool", port = p.cupsName.empty() ? "PDF:" : "CUPS:";
  // The header, then the three strings, each with its NUL (the +3). Offsets are byte offsets from
  // the block's start, stored as WORDs.
  size_t size = sizeof(DEVNAMES) + driver.size() + p.name.size() + port.size() + 3;
  HGLOBAL h = GlobalAlloc(GHND, size);
  auto* dn = static_cast<DEVNAMES*>(GlobalLock(h));
  if (!dn) return h;
  char* base = reinterpret_cast<char*>(dn);
  size_t at = sizeof(DEVNAMES);
  auto put = [&](const std::string& s) {
    std::memcpy(base + at, s.c_str(), s.size() + 1);
    WORD offset = static_cast<WORD>(at);
    at += s.size() + 1;
    return offset;
  };
  dn->wDriverOffset = put(driver);
  dn->wDeviceOffset = put(p.name);
  dn->wOutputOffset = put(port);
  // Compared without regard to case, as PrintDlgA does when it picks the starting printer.
  dn->wDefault = strcasecmp(p.name.c_str(), plat::print::DefaultPrinterName().c_str()) == 0 ? DN_DEFAULTPRN : 0;
  GlobalUnlock(h);
  return h;
}

// Hands the chosen printer back; the blocks passed in are replaced.
BOOL Answer(LPPRINTDLGA pd, const PrintState& s) {
  const PrinterInfo& p = s.printers[static_cast<size_t>(s.printer)];
  const int copies = s.copies;
  // The count goes to just one place. With PD_USEDEVMODECOPIES, 3 copies give dmCopies 3 and
  // nCopies 1; without it, dmCopies 1 and nCopies 3.
  bool devmodeCopies = (pd->Flags & PD_USEDEVMODECOPIES) != 0;
  // The caller's blocks are freed before new ones are made, so handles the caller kept from before
  // no longer hold anything.
  if (pd->hDevMode) GlobalFree(pd->hDevMode);
  if (pd->hDevNames) GlobalFree(pd->hDevNames);
  pd->hDevMode = MakeDevMode(p, s, devmodeCopies ? copies : 1);
  pd->hDevNames = MakeDevNames(p);
  pd->nCopies = static_cast<WORD>(devmodeCopies ? 1 : copies);
  pd->hDC = nullptr;
  // The DC is made from the new DEVMODE. If that fails, the new blocks stay in pd and hDC stays
  // null.
  if (pd->Flags & PD_RETURNDC) {
    auto* dm = static_cast<const DEVMODEA*>(GlobalLock(pd->hDevMode));
    pd->hDC = CreateDCA("WINSPOOL", p.name.c_str(), nullptr, dm);
    GlobalUnlock(pd->hDevMode);
    if (!pd->hDC) return plat::choosers::Fail(PDERR_CREATEICFAILURE);
  }
  // Clears the extended error so CommDlgExtendedError reports no error after a success.
  plat::commdlg::SetExtendedError(0);
  return TRUE;
}

void Message(HWND dlg, const std::string& text) {
  MessageBoxA(dlg, text.c_str(), plat::choosers::StockString(IDS_PRINT_CAPTION).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

UINT Field(HWND dlg, int id, bool& ok) {
  BOOL good = FALSE;
  // Reads the field as unsigned; ok is false when the text is not a number.
  UINT v = GetDlgItemInt(dlg, id, &good, FALSE);
  ok = good != FALSE;
  return v;
}

void EnableRange(HWND dlg, bool pages) {
  EnableWindow(GetDlgItem(dlg, PRINT_FROM), pages);
  EnableWindow(GetDlgItem(dlg, PRINT_TO), pages);
}

void AddItem(HWND dlg, int id, const std::string& text) {
  SendDlgItemMessageA(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void FillPrinters(HWND dlg, const PrintState& s) {
  for (const PrinterInfo& p : s.printers) AddItem(dlg, PRINT_PRINTER, p.name);
  SendDlgItemMessageA(dlg, PRINT_PRINTER, CB_SETCURSEL, static_cast<WPARAM>(s.printer), 0);
}

// The printer chosen in the list; false, said why, when none is.
bool TakePrinter(HWND dlg, PrintState& s) {
  int printer = static_cast<int>(SendDlgItemMessageA(dlg, PRINT_PRINTER, CB_GETCURSEL, 0, 0));
  if (printer < 0 || printer >= static_cast<int>(s.printers.size())) {
    Message(dlg, plat::choosers::StockString(IDS_NO_PRINTER));
    return false;
  }
  s.printer = printer;
  return true;
}

void Fill(HWND dlg, PrintState& s) {
  LPPRINTDLGA pd = s.pd;
  FillPrinters(dlg, s);
  // When both PD_PAGENUMS and PD_SELECTION are set, the page range wins.
  int radio = (pd->Flags & PD_PAGENUMS) ? PRINT_PAGES : (pd->Flags & PD_SELECTION) ? PRINT_SELECTION : PRINT_ALL;
  CheckRadioButton(dlg, PRINT_ALL, PRINT_PAGES, radio);
  EnableWindow(GetDlgItem(dlg, PRINT_SELECTION), !(pd->Flags & PD_NOSELECTION));
  EnableWindow(GetDlgItem(dlg, PRINT_PAGES), !(pd->Flags & PD_NOPAGENUMS));
  // With PD_NOPAGENUMS the From and To fields are left empty.
  if (!(pd->Flags & PD_NOPAGENUMS)) {
    SetDlgItemInt(dlg, PRINT_FROM, pd->nFromPage, FALSE);
    SetDlgItemInt(dlg, PRINT_TO, pd->nToPage, FALSE);
  }
  EnableRange(dlg, radio == PRINT_PAGES);
  SetDlgItemInt(dlg, PRINT_COPIES, static_cast<UINT>(s.copies), FALSE);
}

bool Accept(HWND dlg, PrintState& s) {
  LPPRINTDLGA pd = s.pd;
  if (!TakePrinter(dlg, s)) return false;
  bool ok = false;
  UINT copies = Field(dlg, PRINT_COPIES, ok);
  if (!ok || copies < 1 || copies > kMostCopies) {
    Message(dlg, plat::choosers::StockString(IDS_COPIES_RANGE));
    SetFocus(GetDlgItem(dlg, PRINT_COPIES));
    return false;
  }
  DWORD range = PD_ALLPAGES;
  if (IsDlgButtonChecked(dlg, PRINT_PAGES) == BST_CHECKED) range = PD_PAGENUMS;
  // Selection is tested last, so it wins if both buttons read as checked.
  if (IsDlgButtonChecked(dlg, PRINT_SELECTION) == BST_CHECKED) range = PD_SELECTION;
  if (range == PD_PAGENUMS) {
    bool okFrom = false, okTo = false;
    UINT from = Field(dlg, PRINT_FROM, okFrom), to = Field(dlg, PRINT_TO, okTo);
    // Example: with pages 1 to 10, "3" to "12" fails, and so does "5" to "3".
    if (!okFrom || !okTo || from < pd->nMinPage || to > pd->nMaxPage || from > to) {
      char text[256];
      std::snprintf(text, sizeof text, plat::choosers::StockString(IDS_PAGE_RANGE).c_str(), pd->nMinPage, pd->nMaxPage);
      Message(dlg, text);
      // Focus goes to To when From is a number at or above the minimum, and to From otherwise; for
      // 3 to 12 that is To.
      SetFocus(GetDlgItem(dlg, okFrom && from >= pd->nMinPage ? PRINT_TO : PRINT_FROM));
      return false;
    }
    pd->nFromPage = static_cast<WORD>(from);
    pd->nToPage = static_cast<WORD>(to);
  }
  // Both range bits are cleared before the chosen one is set; PD_ALLPAGES is 0 and sets neither.
  // nFromPage and nToPage change only for a page range.
  pd->Flags = (pd->Flags & ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION)) | range;
  s.copies = static_cast<int>(copies);
  return true;
}

INT_PTR CALLBACK PrintProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* s = plat::choosers::ChooserState<PrintState>(dlg, msg, lParam);
  if (!s) return FALSE;
  switch (msg) {
    case WM_INITDIALOG:
      Fill(dlg, *s);
      return TRUE;
    case WM_COMMAND:
      if (plat::choosers::EndOnOkOrCancel(dlg, wParam, [&] { return Accept(dlg, *s); })) return TRUE;
      switch (LOWORD(wParam)) {
        case PRINT_ALL:
        case PRINT_PAGES:
        case PRINT_SELECTION:
          // From and To are enabled only while Pages is the checked button.
          if (HIWORD(wParam) == BN_CLICKED) EnableRange(dlg, IsDlgButtonChecked(dlg, PRINT_PAGES) == BST_CHECKED);
          return TRUE;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

// ---- the setup form

bool Landscape(HWND dlg) { return IsDlgButtonChecked(dlg, PRINTSETUP_LANDSCAPE) == BST_CHECKED; }

void FillSetup(HWND dlg, const PrintState& s) {
  FillPrinters(dlg, s);
  const auto& papers = plat::print::Papers();
  for (size_t i = 0; i < papers.size(); ++i) {
    AddItem(dlg, PRINTSETUP_PAPER_SIZE, plat::choosers::StockString(IDS_PAPER_FIRST + static_cast<UINT>(i)));
    // The list index matches the index into Papers(), which AcceptSetup relies on, so the
    // IDS_PAPER_FIRST strings must follow the table's order. A paper that is not in the table
    // leaves no selection.
    if (papers[i].id == s.paper) SendDlgItemMessageA(dlg, PRINTSETUP_PAPER_SIZE, CB_SETCURSEL, i, 0);
  }
  // Automatic is the only source offered, matching DMBIN_AUTO in MakeDevMode.
  AddItem(dlg, PRINTSETUP_PAPER_SOURCE, plat::choosers::StockString(IDS_PAPER_SOURCE_AUTO));
  SendDlgItemMessageA(dlg, PRINTSETUP_PAPER_SOURCE, CB_SETCURSEL, 0, 0);
  CheckRadioButton(dlg, PRINTSETUP_PORTRAIT, PRINTSETUP_LANDSCAPE,
                   s.orientation == DMORIENT_LANDSCAPE ? PRINTSETUP_LANDSCAPE : PRINTSETUP_PORTRAIT);
}

bool AcceptSetup(HWND dlg, PrintState& s) {
  if (!TakePrinter(dlg, s)) return false;
  const auto& papers = plat::print::Papers();
  auto paper = SendDlgItemMessageA(dlg, PRINTSETUP_PAPER_SIZE, CB_GETCURSEL, 0, 0);
  // With no selection the paper stays as it was.
  if (paper >= 0 && static_cast<size_t>(paper) < papers.size()) s.paper = papers[static_cast<size_t>(paper)].id;
  s.orientation = Landscape(dlg) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  return true;
}

// The orientation's picture: a sheet with lines of text, upright or turned on its side.
void DrawOrientation(HWND dlg, const DRAWITEMSTRUCT& di) {
  HDC dc = di.hDC;
  const RECT& area = di.rcItem;
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  const int room = std::min(area.right - area.left, area.bottom - area.top) - 2;
  // The sides keep the 1:1.414 ratio of A-series paper. For a room of 70, the short side is 49 and
  // the margin is max(2, 8) = 8.
  const int longSide = room, shortSide = room * 1000 / 1414;
  const bool landscape = Landscape(dlg);
  const int w = landscape ? longSide : shortSide, h = landscape ? shortSide : longSide;
  const int left = (area.left + area.right - w) / 2, top = (area.top + area.bottom - h) / 2;
  RECT sheet{left, top, left + w, top + h};
  FillRect(dc, &sheet, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FrameRect(dc, &sheet, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Lines of text across the sheet, a margin of a sixth of its short side around them.
  const int margin = std::max(2, shortSide / 6);
  // Lines are 1 pixel tall with a 3-pixel pitch, and each line ends above the bottom margin.
  for (int y = top + margin; y + 1 < top + h - margin; y += 3) {
    RECT line{left + margin, y, left + w - margin, y + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
  }
}

INT_PTR CALLBACK SetupProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* s = plat::choosers::ChooserState<PrintState>(dlg, msg, lParam);
  if (!s) return FALSE;
  switch (msg) {
    case WM_INITDIALOG:
      FillSetup(dlg, *s);
      return TRUE;
    case WM_COMMAND:
      if (plat::choosers::EndOnOkOrCancel(dlg, wParam, [&] { return AcceptSetup(dlg, *s); })) return TRUE;
      if ((LOWORD(wParam) == PRINTSETUP_PORTRAIT || LOWORD(wParam) == PRINTSETUP_LANDSCAPE) &&
          HIWORD(wParam) == BN_CLICKED) {
        // The picture reads the radio buttons when it is drawn, so invalidating it is enough to
        // show the new orientation.
        InvalidateRect(GetDlgItem(dlg, PRINTSETUP_ORIENTATION), nullptr, TRUE);
        return TRUE;
      }
      break;
    case WM_DRAWITEM:
      // For WM_DRAWITEM, wParam is the control's id.
      if (wParam == PRINTSETUP_ORIENTATION) {
        DrawOrientation(dlg, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

BOOL PrintDlgA(LPPRINTDLGA pd) {
  using plat::choosers::Fail;
  if (!pd || pd->lStructSize != sizeof(PRINTDLGA)) return Fail(CDERR_STRUCTSIZE);
  // Cleared first, so every failure below leaves hDC null.
  pd->hDC = nullptr;
  PrintState s;
  s.pd = pd;
  s.printers = plat::print::Printers();
  std::string wanted = DeviceOf(pd->hDevNames);
  if (wanted.empty()) wanted = plat::print::DefaultPrinterName();
  s.printer = -1;
  for (size_t i = 0; i < s.printers.size(); ++i)
    if (strcasecmp(s.printers[i].name.c_str(), wanted.c_str()) == 0) s.printer = static_cast<int>(i);
  if (pd->Flags & PD_RETURNDEFAULT) {
    // Only the default printer is asked for; blocks passed in would be lost.
    if (pd->hDevMode || pd->hDevNames) return Fail(PDERR_RETDEFFAILURE);
    if (s.printer < 0) return Fail(PDERR_NODEFAULTPRN);
    return Answer(pd, s);
  }
  TakePage(pd->hDevMode, s);
  if (s.printer < 0) s.printer = 0;  // a printer gone since: offer the first
  // The page range is checked only for the print form; the setup form has no range.
  if (!(pd->Flags & PD_PRINTSETUP) && pd->nMinPage > pd->nMaxPage) return Fail(PDERR_INITFAILURE);
  int copies = (pd->Flags & PD_USEDEVMODECOPIES) ? CopiesOf(pd->hDevMode) : pd->nCopies;
  // A count below 1, such as 0 from CopiesOf, becomes 1, and 20000 becomes 9999.
  s.copies = copies < 1 ? 1 : std::min(copies, kMostCopies);
  const bool setup = (pd->Flags & PD_PRINTSETUP) != 0;
  // When the dialog returns FALSE, the caller's blocks and fields stay as they were.
  if (!plat::choosers::RunChooser(setup ? IDD_PRINT_SETUP : IDD_PRINT, pd->hwndOwner, setup ? SetupProc : PrintProc,
                                  &s))
    return FALSE;
  return Answer(pd, s);
}
