// CVexPrinterOutput: the pictures of a page, where each goes, and its captions.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "CPreviewDC.h"
#include "binding/CLead.h"
#include "control/PathParts.h"
#include "control/VexBoxOwner.h"
#include "control/VexDoc.h"
#include "pipeline/VexCommentField.h"
#include "pipeline/VexPixelAccess.h"
#include "pipeline/output/VexPrinterOutput.h"
#include "ui/LongWork.h"

namespace {

constexpr UINT kCaption = 62476;        // "Printer Output"
constexpr UINT kRenderFailed = 62495;   // "印刷に失敗しました。\n印刷を中止します。"
// A caption title this long prints as the picture's short name.
constexpr int kLongTitle = 20;
// The printer is given a moment before each picture.
constexpr DWORD kCellWait = 1000;
// A caption keeps this part of its cell's width clear at each side.
constexpr int kCaptionGap = 20;
// The second caption line stands this far below the first's height, in device units.
constexpr int kSecondLineGap = 20;
// What a shortened caption line shows in place of the characters left out.
constexpr char kLeftOut[] = "...";
// The control's numbered slot that keeps the full picture while a preview resamples it.
constexpr short kKeepSlot = 15;
// The control's status for a rendering it gave up for a close of the program.
constexpr short kCutForClose = 20016;

CString Text(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

LONG DcValue(HDC dc) { return static_cast<LONG>(reinterpret_cast<INT_PTR>(dc)); }

// Where each character of `text` starts: characters, not bytes, so a UTF-8 character
// counts once and is never split.
std::vector<int> CharacterStarts(const CString& text) {
  std::vector<int> starts;
  for (int i = 0; i < text.GetLength(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}

CString FileTitle(const CString& path) {
  char title[MAX_PATH] = {};
  return ::GetFileTitleA(path, title, sizeof title) == 0 ? CString(title) : CString();
}

}  // namespace

void CVexPrinterOutput::PrintCurrentImage(CDC* pDC) { DrawCell(pDC, 1, 1, CString()); }

// The job's Cancel is heard before each picture is loaded and again after the printer's wait
// before it is drawn, through the job's abort procedure (which lets the printing window's
// messages through): a cancel ends the job at the picture being drawn, not at the page's end.
// A close asked meanwhile ends a print job there too, as its Cancel does: nothing reaches the
// printer. A preview has no abort procedure: its page ends there once a close is asked or its
// bar gave a command, the rest blank.
bool CVexPrinterOutput::JobEnded(CDC* pDC) {
  if (!m_bJobAborted && !pDC->QueryAbort()) m_bJobAborted = true;
  if (m_bJobAborted) return true;
  if (!m_pPageWork || !m_pPageWork->Cut()) return false;
  if (!dynamic_cast<CPreviewDC*>(pDC)) {
    ::AbortDoc(pDC->m_hDC);
    m_bJobAborted = true;
  }
  return true;
}

void CVexPrinterOutput::PrintListPage(CDC* pDC, CPrintInfo* pInfo) {
  CVexDoc* doc = GetDocument();
  CLead* lead = m_control.Lead();
  if (!lead) return;
  const int page = static_cast<int>(pInfo->m_nCurPage);
  const int listed = doc->CountSelectedImages();
  const bool preview = pInfo->m_bPreview != FALSE;
  m_nImageCounter = (page - 1) * m_nImagesPerPage;
  // The list is walked from the entry fetched last: start it where this page begins.
  if (page > 1) doc->GetSelectedImagePath(m_nImageCounter, 1);
  for (int row = 1; row <= m_nRows; ++row) {
    for (int column = 1; column <= m_nColumns; ++column) {
      if (++m_nImageCounter > listed || JobEnded(pDC)) {
        m_nLastPageDrawn = page;
        return;
      }
      const CString name = doc->GetSelectedImagePath(m_nImageCounter, 0);
      if (name.IsEmpty()) continue;
      const CString source = preview ? FindThumbnailPath(name) : name;
      if (page != m_nLastPageDrawn) {
        lead->SetValue146(0);
        if (lead->LoadFile(source, 0, 0, -1) == 0) DrawCell(pDC, column, row, name);
      } else if (m_nImagesPerPage == 1) {
        DrawCell(pDC, column, row, name);
      } else {
        lead->SetValue146(0);
        if (lead->LoadFile(source, 0, 0, -1) == 0) RedrawPreviewCell(pDC, column, row, name);
      }
    }
  }
  m_nLastPageDrawn = page;
}

CString CVexPrinterOutput::FindThumbnailPath(const CString& name) {
  const PathParts parts = SplitPath(name);
  // The extension's first letter after the dot marks the picture's kind.
  const CString title = parts.base + (parts.extension.GetLength() > 1 ? parts.extension.Mid(1, 1) : CString());
  for (LPCSTR extension : {".bmp", ".jpg", ".tif"}) {
    const CString candidate = parts.folder + "s\\" + title + extension;
    if (PathExists(candidate)) return candidate;
  }
  return name;
}

void CVexPrinterOutput::DrawCell(CDC* pDC, int column, int row, const CString& captionSource) {
  // The printer's moment before each picture: what comes meanwhile is dispatched, and a close
  // or a cancel is heard at once.
  if (m_pPageWork) m_pPageWork->Wait(kCellWait);
  else ::Sleep(kCellWait);
  if (JobEnded(pDC)) return;
  if (auto* preview = dynamic_cast<CPreviewDC*>(pDC)) DrawPreviewCell(preview, column, row, captionSource);
  else DrawPrinterCell(pDC, column, row, captionSource);
}

void CVexPrinterOutput::RedrawPreviewCell(CDC* pDC, int column, int row, const CString& captionSource) {
  if (auto* preview = dynamic_cast<CPreviewDC*>(pDC)) DrawPreviewCellAgain(preview, column, row, captionSource);
}

BOOL CVexPrinterOutput::GetCellRect(CDC* pDC, int column, int row, tCell* cell) {
  CLead* lead = m_control.Lead();
  if (!lead || m_nColumns <= 0 || m_nRows <= 0) return FALSE;
  const LONGLONG pictureWidth = static_cast<LONGLONG>(lead->GetImageWidth());
  const LONGLONG pictureHeight = static_cast<LONGLONG>(lead->GetImageHeight());
  if (pictureWidth <= 0 || pictureHeight <= 0) return FALSE;
  int width = pDC->GetDeviceCaps(HORZRES) / m_nColumns;
  int height = pDC->GetDeviceCaps(VERTRES) / m_nRows;
  // Captions may reach into the margins, but keep a tenth of a cell from their neighbours.
  cell->captions = CRect((column - 1) * width + width / kCaptionGap, (row - 1) * height,
                         column * width - width / kCaptionGap, row * height);
  if (m_nColumns * m_nRows > 1 || m_bCaptions) {
    // A margin of a tenth around a cell of four fifths, room for the captions.
    cell->origin = CPoint((column - 1) * width + static_cast<int>(width * 0.1f),
                          (row - 1) * height + static_cast<int>(height * 0.1f));
    width = static_cast<int>(width * 0.8f);
    height = static_cast<int>(height * 0.8f);
  } else {
    cell->origin = CPoint((column - 1) * width, (row - 1) * height);
  }
  cell->cell = CSize(width, height);
  const CPoint corner = cell->origin;
  cell->drawn = FitPicture(cell->cell, pictureWidth, pictureHeight);
  CenterInCell(cell);
  if (!m_bCaptions) return TRUE;
  // Both caption lines print whole. The picture keeps its place where their letters fit under
  // it down to the second line's baseline (so an upright A4 page two a page prints as it always
  // has, a descent cut at the cell's foot). Where they do not (a picture as high as its cell on
  // a landscape page), the picture is fitted to the cell less the captions' height and stands
  // with them in the middle of the cell; it keeps at least half the cell's height, whatever
  // font is stored.
  TEXTMETRIC font{};
  CaptionMetrics(pDC, &font);
  const int captions = kSecondLineGap + 2 * font.tmHeight;
  if (cell->origin.y + cell->drawn.cy + captions - font.tmDescent <= cell->captions.bottom) return TRUE;
  cell->drawn = FitPicture(CSize(width, std::max(height - captions, height / 2)), pictureWidth, pictureHeight);
  cell->origin = CPoint(corner.x + (width - cell->drawn.cx) / 2,
                        corner.y + std::max(0, height - cell->drawn.cy - captions) / 2);
  return TRUE;
}

CSize CVexPrinterOutput::FitPicture(CSize box, LONGLONG pictureWidth, LONGLONG pictureHeight) {
  if (box.cx * pictureHeight / pictureWidth >= box.cy)
    return CSize(static_cast<int>(box.cy * pictureWidth / pictureHeight), box.cy);
  return CSize(box.cx, static_cast<int>(box.cx * pictureHeight / pictureWidth));
}

void CVexPrinterOutput::CaptionMetrics(CDC* pDC, TEXTMETRIC* metrics) const {
  CFont font;
  font.CreateFontIndirect(&m_captionFont);
  CFont* previous = pDC->SelectObject(&font);
  if (!pDC->GetTextMetrics(metrics)) *metrics = TEXTMETRIC{};
  pDC->SelectObject(previous);
}

void CVexPrinterOutput::CenterInCell(tCell* cell) {
  cell->origin.x += std::abs(cell->cell.cx - cell->drawn.cx) / 2;
  cell->origin.y += std::abs(cell->cell.cy - cell->drawn.cy) / 2;
}

// The picture is resampled to the size it has on the screen, as a picture of its own:
// the control keeps the full picture, which the printer gets when the preview prints.
void CVexPrinterOutput::DrawPreviewCell(CPreviewDC* pDC, int column, int row, const CString& captionSource) {
  CLead* lead = m_control.Lead();
  tCell cell;
  if (!lead || !GetCellRect(pDC, column, row, &cell)) return;
  CPoint screen(cell.drawn.cx, cell.drawn.cy);
  pDC->PrinterDPtoScreenDP(&screen);
  const LONG full = lead->GetBitmap();
  lead->SetImageSlot(kKeepSlot, full);
  const bool resampled = screen.x > 0 && screen.y > 0 &&
                         lead->ResizeImage(static_cast<float>(screen.x), static_cast<float>(screen.y), 2) == 0;
  const int width = static_cast<int>(lead->GetImageWidth());
  const int height = static_cast<int>(lead->GetImageHeight());
  {
    CVexPixelAccess picture(lead);
    switch (picture.Open(false, false)) {
      case CVexPixelAccess::kOk:
        if (!pDC->StretchBlt(cell.origin.x, cell.origin.y, cell.drawn.cx, cell.drawn.cy, &picture.Dc(), 0, 0, width,
                             height, SRCCOPY))
          Report(kErrorType, 3);
        picture.Close();
        break;
      case CVexPixelAccess::kNoImageDC: Report(kErrorType, 1); break;
      default: Report(kErrorType, 2); break;
    }
  }
  if (resampled) {
    lead->SetValue146(0);
    lead->SetBitmap(full);
  }
  lead->SetImageSlot(kKeepSlot, 0);
  if (m_bCaptions) DrawCaptions(pDC, captionSource, cell);
}

void CVexPrinterOutput::DrawPreviewCellAgain(CPreviewDC* pDC, int column, int row, const CString& captionSource) {
  CLead* lead = m_control.Lead();
  tCell cell;
  if (!lead || !GetCellRect(pDC, column, row, &cell)) return;
  const int width = static_cast<int>(lead->GetImageWidth());
  const int height = static_cast<int>(lead->GetImageHeight());
  CVexPixelAccess picture(lead);
  if (picture.Open(false, false) == CVexPixelAccess::kOk) {
    pDC->StretchBlt(cell.origin.x, cell.origin.y, cell.drawn.cx, cell.drawn.cy, &picture.Dc(), 0, 0, width, height,
                    SRCCOPY);
    picture.Close();
  }
  if (m_bCaptions) DrawCaptions(pDC, captionSource, cell);
}

void CVexPrinterOutput::DrawPrinterCell(CDC* pDC, int column, int row, const CString& captionSource) {
  CLead* lead = m_control.Lead();
  tCell cell;
  if (!lead || !GetCellRect(pDC, column, row, &cell)) return;
  const short rendered =
      lead->RenderToDC(DcValue(pDC->m_hDC), static_cast<float>(cell.origin.x), static_cast<float>(cell.origin.y),
                       static_cast<float>(cell.drawn.cx), static_cast<float>(cell.drawn.cy));
  if (rendered != 0) {
    // A rendering the control gave up for a close of the program ends the job as the close's
    // cancel does, without a word; any other failure is said.
    if (rendered != kCutForClose) ::MessageBoxA(BoxOwner(), Text(kRenderFailed), Text(kCaption), MB_OK | MB_ICONERROR);
    ::AbortDoc(pDC->m_hDC);
    m_bJobAborted = true;
    return;
  }
  if (m_bCaptions) DrawCaptions(pDC, captionSource, cell);
}

void CVexPrinterOutput::CaptionLines(const CString& source, CString* line1, CString* line2) {
  *line1 = FileTitle(source);
  if (static_cast<int>(CharacterStarts(*line1).size()) >= kLongTitle) {
    char shortPath[MAX_PATH] = {};
    const DWORD length = ::GetShortPathNameA(source, shortPath, sizeof shortPath);
    if (length > 0 && length < sizeof shortPath) *line1 = FileTitle(shortPath);
  }
  line2->Empty();
  if (CLead* lead = m_control.Lead()) {
    VARIANT field = lead->ReadFileField(source, 0, vexcomment::kTitleField);
    *line2 = vexcomment::SecondPart(vexcomment::DecodeTitle(field));
    ::VariantClear(&field);
  }
}

void CVexPrinterOutput::DrawCaptions(CDC* pDC, const CString& source, const tCell& cell) {
  CString line1, line2;
  CaptionLines(source, &line1, &line2);
  // The stored font as it stands, in the device's own units: the cell geometry (the second line
  // 20 units below, the 10 % margins) and every stored caption font were made for that size.
  CFont font;
  font.CreateFontIndirect(&m_captionFont);
  CFont* previous = pDC->SelectObject(&font);
  // Each line is centred under the picture and shortened to the width its room leaves on both
  // sides of that centre, so its box never covers a neighbour's caption or leaves the page. The
  // cell has left both lines room under the picture.
  const int centre = cell.origin.x + cell.drawn.cx / 2;
  const int width = 2 * std::max(0, std::min(centre - cell.captions.left, cell.captions.right - centre));
  line1 = FitCaption(pDC, line1, width);
  line2 = FitCaption(pDC, line2, width);
  const CSize size1 = pDC->GetTextExtent(line1);
  pDC->ExtTextOut(centre - size1.cx / 2, cell.origin.y + cell.drawn.cy, ETO_CLIPPED, &cell.captions, line1, nullptr);
  const CSize size2 = pDC->GetTextExtent(line2);
  pDC->ExtTextOut(centre - size2.cx / 2, cell.origin.y + cell.drawn.cy + kSecondLineGap + size2.cy, ETO_CLIPPED,
                  &cell.captions, line2, nullptr);
  pDC->SelectObject(previous);
}

CString CVexPrinterOutput::FitCaption(CDC* pDC, const CString& text, int width) {
  if (pDC->GetTextExtent(text).cx <= width) return text;
  std::vector<int> starts = CharacterStarts(text);
  const int count = static_cast<int>(starts.size());
  starts.push_back(text.GetLength());
  const auto head = [&](int n) { return text.Left(starts[static_cast<size_t>(n)]); };
  const auto tail = [&](int n) { return text.Mid(starts[static_cast<size_t>(count - n)]); };
  // Characters are added one at a time to the narrower of the two parts, or to the other when
  // the narrower cannot take one more.
  int kept[2] = {0, 0};  // characters of the start and of the end
  for (bool grown = true; grown && kept[0] + kept[1] < count;) {
    grown = false;
    const int narrower = pDC->GetTextExtent(head(kept[0])).cx <= pDC->GetTextExtent(tail(kept[1])).cx ? 0 : 1;
    for (int side : {narrower, 1 - narrower}) {
      int trial[2] = {kept[0], kept[1]};
      ++trial[side];
      if (pDC->GetTextExtent(head(trial[0]) + kLeftOut + tail(trial[1])).cx > width) continue;
      kept[side] = trial[side];
      grown = true;
      break;
    }
  }
  return head(kept[0]) + kLeftOut + tail(kept[1]);
}
