/*
 * A GDI device target for printers. It holds one white, top-down 24-bit page buffer that drawing
 * goes into, reports the printer's device caps, and tracks a document through StartDoc, StartPage,
 * EndPage and EndDoc, or Abort. EndPage turns the page into RGB and adds it to a PdfWriter. EndDoc
 * saves the PDF to the asked output, to a numbered file in PdfFolder when the printer has no CUPS
 * name, or to a temporary file that is sent to CUPS and then deleted. The free functions find the
 * target behind an HDC, and LastOutput gives the last file kept.
 */
#include "print/PrinterTarget.h"

#include <cups/cups.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "DrivePath.h"
#include "Faults.h"
#include "LastError.h"
#include "WinError.h"
#include "WinGdi.h"
#include "gdi/DeviceContext.h"
#include "print/Papers.h"

namespace plat::print {
namespace {

// Guards g_lastOutput only: EndDoc writes it and LastOutput reads it.
std::mutex g_mutex;
std::string g_lastOutput;
// Job numbers start at 1 and are shared by all targets; atomic, so two StartDoc calls at once get
// different numbers.
std::atomic<int> g_nextJob{1};

// Row bytes rounded up to a multiple of 4: a width of 5 is 15 bytes, stored as 16.
int Stride(int width) { return ((width * 3) + 3) & ~3; }

// A file name from a document title: no folder separators or characters the shell dislikes.
std::string SafeName(const std::string& title) {
  std::string s;
  // Separators, reserved characters and control bytes become '_'; bytes from 0x80 pass through
  // unchanged.
  for (char c : title) s += (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                             c == '>' || c == '|' || static_cast<unsigned char>(c) < 0x20)
                                ? '_'
                                : c;
  if (s.empty()) s = "document";
  if (s.size() > 100) s.resize(100);
  return s;
}

}  // namespace

// A copy count below 1 becomes 1, and the page starts white.
PrinterTarget::PrinterTarget(PrinterInfo printer, int copies) : printer_(std::move(printer)), copies_(copies < 1 ? 1 : copies) {
  page_.assign(static_cast<size_t>(Stride(printer_.pageWidth)) * printer_.pageHeight, 0xFF);
}

plat::gdi::Surface PrinterTarget::Pixels() {
  plat::gdi::Surface s;
  s.bits = page_.data();
  s.width = printer_.pageWidth;
  s.height = printer_.pageHeight;
  s.bpp = 24;
  s.stride = Stride(printer_.pageWidth);
  s.bottomUp = false;
  return s;
}

plat::gdi::Region PrinterTarget::Visible() const {
  // The printable area: the page less one offset on each side, starting at the origin.
  return plat::gdi::Region(RECT{0, 0, printer_.pageWidth - 2 * printer_.offsetX, printer_.pageHeight - 2 * printer_.offsetY});
}

bool PrinterTarget::Caps(int index, int& value) const {
  const PrinterInfo& p = printer_;
  switch (index) {
    case TECHNOLOGY: value = DT_RASPRINTER; return true;
    case HORZRES: value = p.pageWidth - 2 * p.offsetX; return true;
    case VERTRES: value = p.pageHeight - 2 * p.offsetY; return true;
    // Pixels to millimetres, truncated: 2400 pixels at 300 dpi are 2400 * 254 / 3000 = 203.
    case HORZSIZE: value = (p.pageWidth - 2 * p.offsetX) * 254 / (p.dpi * 10); return true;
    case VERTSIZE: value = (p.pageHeight - 2 * p.offsetY) * 254 / (p.dpi * 10); return true;
    case LOGPIXELSX:
    case LOGPIXELSY: value = p.dpi; return true;
    case PHYSICALWIDTH: value = p.pageWidth; return true;
    case PHYSICALHEIGHT: value = p.pageHeight; return true;
    case PHYSICALOFFSETX: value = p.offsetX; return true;
    case PHYSICALOFFSETY: value = p.offsetY; return true;
    case BITSPIXEL: value = 24; return true;
    case PLANES: value = 1; return true;
    case NUMCOLORS: value = -1; return true;
    case RASTERCAPS: value = RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_BITMAP64 | RC_SCALING; return true;
    default: return false;
  }
}

int PrinterTarget::StartDoc(const std::string& title, const std::string& output) {
  // A second StartDoc while a document is open is refused.
  if (inDoc_ || plat::faults::Check("StartDoc")) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  doc_ = std::make_unique<PdfWriter>();
  abandoned_ = false;
  title_ = title;
  output_ = output;
  inDoc_ = true;
  return g_nextJob++;
}

int PrinterTarget::StartPage() {
  // After AbortDoc has marked the target abandoned, page calls report SP_APPABORT instead of
  // SP_ERROR.
  if (!inDoc_) return abandoned_ ? SP_APPABORT : SP_ERROR;
  // Each page starts from white, whatever the previous page drew.
  std::fill(page_.begin(), page_.end(), 0xFF);
  inPage_ = true;
  return 1;
}

int PrinterTarget::EndPage(HDC hdc) {
  if (!inDoc_ || !inPage_) return abandoned_ && !inDoc_ ? SP_APPABORT : SP_ERROR;
  inPage_ = false;
  // The abort procedure is asked once per page; a false answer drops the whole document.
  if (abortProc_ && !abortProc_(hdc, 0)) {
    Abort();
    return SP_APPABORT;
  }
  if (plat::faults::Check("EndPage")) {
    Abort();
    return SP_OUTOFDISK;
  }
  // The page's BGR rows become the document's RGB picture.
  int w = printer_.pageWidth, h = printer_.pageHeight, stride = Stride(w);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = page_.data() + static_cast<size_t>(y) * stride;
    uint8_t* dst = rgb.data() + static_cast<size_t>(y) * w * 3;
    for (int x = 0; x < w; ++x) {
      // Blue and red swap places, and the row padding is dropped, since AddPage wants packed rows.
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  if (!doc_->AddPage(rgb.data(), w, h, printer_.dpi)) {
    Abort();
    return SP_ERROR;
  }
  return 1;
}

int PrinterTarget::EndDoc() {
  if (!inDoc_) return SP_ERROR;
  // A page still open is dropped: it was never added to the document.
  if (inPage_) inPage_ = false;
  inDoc_ = false;
  // Moved out first, so the target has left the document even on the early returns below, and the
  // next StartDoc starts fresh.
  std::unique_ptr<PdfWriter> doc = std::move(doc_);
  if (plat::faults::Check("EndDoc")) return SP_ERROR;
  std::string path;
  bool temporary = false;
  if (!output_.empty()) {
    auto native = plat::path::ToNative(output_);
    if (!native) return SP_ERROR;
    path = *native;
  } else if (printer_.cupsName.empty()) {
    // Each document gets its own file: the title, then a number that makes it new.
    std::string base = PdfFolder() + "/" + SafeName(title_);
    path = base + ".pdf";
    // "Report.pdf" is tried first, then "Report-2.pdf" and so on. Once numbering reaches 9999,
    // that name is kept and Save replaces the file.
    for (int n = 2; std::filesystem::exists(path) && n < 10000; ++n) path = base + "-" + std::to_string(n) + ".pdf";
  } else {
    path = (std::filesystem::temp_directory_path() / ("lumora-print-" + std::to_string(::getpid()) + ".pdf")).string();
    temporary = true;
  }
  // Any failure to write the file, the temporary one included, is reported as SP_OUTOFDISK.
  if (!doc->Save(path, title_)) return SP_OUTOFDISK;
  if (temporary) {
    cups_option_t* options = nullptr;
    int count = cupsAddOption("copies", std::to_string(copies_).c_str(), 0, &options);
    // The pages are already turned as chosen; the printer is told the paper they are for.
    if (const Paper* paper = FindPaper(printer_.paper)) count = cupsAddOption("media", paper->media, count, &options);
    int job = cupsPrintFile(printer_.cupsName.c_str(), path.c_str(), title_.c_str(), count, options);
    cupsFreeOptions(count, options);
    // The temporary file is removed whether or not CUPS took the job; cupsPrintFile returns 0 when
    // it fails.
    std::filesystem::remove(path);
    if (job == 0) return SP_ERROR;
  } else {
    std::lock_guard lock(g_mutex);
    // Only files that are kept are recorded for LastOutput.
    g_lastOutput = path;
  }
  return 1;
}

int PrinterTarget::Abort() {
  // Drops the document unsaved; it does not mark the target abandoned, so only AbortDoc does that.
  inDoc_ = inPage_ = false;
  doc_.reset();
  return 1;
}

HDC CreatePrinterDc(const char* device, const DEVMODEA* mode) {
  auto printer = FindPrinter(device ? device : "");
  if (!printer) {
    ::SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  int copies = 1;
  if (mode) {
    if (mode->dmFields & DM_COPIES) copies = mode->dmCopies;
    // Any field the DEVMODE does not flag falls back to the printer's own paper and orientation.
    const short paper = (mode->dmFields & DM_PAPERSIZE) ? mode->dmPaperSize : printer->paper;
    const short orientation = (mode->dmFields & DM_ORIENTATION) ? mode->dmOrientation : printer->orientation;
    *printer = OnPaper(*printer, paper, orientation);
  }
  return plat::gdi::CreateDcOn(std::make_shared<PrinterTarget>(*printer, copies));
}

std::string LastOutput() {
  std::lock_guard lock(g_mutex);
  return g_lastOutput;
}

}  // namespace plat::print

using plat::print::PrinterTarget;

namespace {
PrinterTarget* TargetOf(HDC hdc) {
  auto dc = plat::gdi::FindDc(hdc);
  // A DC whose target is not a printer gives null, so the calls below answer SP_ERROR.
  return dc ? dynamic_cast<PrinterTarget*>(dc->Target()) : nullptr;
}
}  // namespace

int StartDocA(HDC hdc, const DOCINFOA* info) {
  PrinterTarget* t = TargetOf(hdc);
  if (!t || !info) {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  // Missing names become empty; an empty output lets EndDoc choose the file.
  return t->StartDoc(info->lpszDocName ? info->lpszDocName : "", info->lpszOutput ? info->lpszOutput : "");
}

int StartPage(HDC hdc) {
  PrinterTarget* t = TargetOf(hdc);
  return t ? t->StartPage() : SP_ERROR;
}

int EndPage(HDC hdc) {
  PrinterTarget* t = TargetOf(hdc);
  return t ? t->EndPage(hdc) : SP_ERROR;
}

int EndDoc(HDC hdc) {
  PrinterTarget* t = TargetOf(hdc);
  return t ? t->EndDoc() : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  PrinterTarget* t = TargetOf(hdc);
  if (!t) return SP_ERROR;
  // Marked before the abort, so later StartPage and EndPage calls report SP_APPABORT.
  t->MarkAbandoned();
  return t->Abort();
}

int SetAbortProc(HDC hdc, ABORTPROC proc) {
  PrinterTarget* t = TargetOf(hdc);
  if (!t) return SP_ERROR;
  t->SetAbortProc(proc);
  return 1;
}

BOOL QueryAbort(HDC hdc, DWORD) {
  PrinterTarget* t = TargetOf(hdc);
  // An HDC that is not a printer counts as aborted.
  return !t || t->QueryAbort(hdc) ? TRUE : FALSE;
}
