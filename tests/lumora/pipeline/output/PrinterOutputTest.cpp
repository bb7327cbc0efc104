// The printer output on the built-in PDF printer: pages of listed pictures, cells and
// their captions, the current picture without a dialog, preview then print at full
// resolution, refusals, the progress window and its Cancel (a click or Esc ending the job at
// the picture being drawn), both caption lines whole on
// every paper either way, the preview laid out as the printed page, and screenshots of the
// progress window and of a four-a-page preview with captions.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "AfxPrintIds.h"
#include "CPreviewView.h"
#include "DisplayRig.h"
#include "PdfPages.h"
#include "WinPrintDlg.h"
#include "WindowShot.h"
#include "control/VexPrintNowDlg.h"
#include "pipeline/VexCommentField.h"
#include "display/Png.h"
#include "pipeline/output/VexFileOutput.h"
#include "pipeline/output/VexPrinterOutput.h"
#include "print/Papers.h"
#include "print/PrinterTarget.h"
#include "print/Printers.h"
#include "user/Input.h"

namespace {

namespace fs = std::filesystem;
namespace responder = plat::user::responder;

std::string ItemText(HWND dialog, int id) {
  char text[256] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

enum class CancelBy { kClick, kEscape };

// The operator's cancel of the running job, entering as the screen's input does: a click on
// the centre of the progress window's Cancel, or Esc.
void CancelAsTheOperator(CVexPrintNowDlg* progress, CancelBy by) {
  if (by == CancelBy::kEscape) {
    plat::user::input::Key(VK_ESCAPE, true);
    plat::user::input::Key(VK_ESCAPE, false);
    return;
  }
  CRect cancel;
  progress->m_cancelButton.GetWindowRect(&cancel);
  plat::user::input::MouseMove(cancel.CenterPoint().x, cancel.CenterPoint().y);
  plat::user::input::MouseButton(0, true);
  plat::user::input::MouseButton(0, false);
}

// The printer output, noting what its progress window shows on each page and pressing
// its Cancel on a chosen page, as the operator would; or cancelling as the operator does, a
// while into the job's first page (on the rig's virtual clock, which the printer's wait
// before each picture moves on).
class WatchedPrinter : public CVexPrinterOutput {
 public:
  struct PlannedCancel {
    CancelBy by;
    UINT afterMs;
  };
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
    if (CVexPrintNowDlg* progress = GetProgressDialog()) {
      HWND d = progress->m_hWnd;
      seen.push_back(ItemText(d, 1113) + "|" + ItemText(d, 1110) + "|" + ItemText(d, 1111) + "|" + ItemText(d, 1112) +
                     "|" + ItemText(d, IDCANCEL));
      if (shots && pInfo->m_nCurPage == 1) shots->Shoot(d, "progress-print.png");
      if (pInfo->m_nCurPage == cancelAtPage) ::SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
      if (plannedCancel && pInfo->m_nCurPage == 1) {
        s_cancelling = this;
        ::SetTimer(nullptr, 0, plannedCancel->afterMs, &CancelNow);
      }
    }
    // A grey page shows the white boxes text is drawn in.
    if (greyPage) {
      const COLORREF background = pDC->GetBkColor();  // the fill takes it for its colour
      pDC->FillSolidRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES), kGrey);
      pDC->SetBkColor(background);
    }
    CVexPrinterOutput::OnPrint(pDC, pInfo);
  }
  static constexpr COLORREF kGrey = RGB(128, 128, 128);
  std::vector<std::string> seen;
  UINT cancelAtPage = 0;
  std::optional<PlannedCancel> plannedCancel;
  bool greyPage = false;
  const testenv::WindowShots* shots = nullptr;  // takes the window's picture on the first page

 private:
  static void CALLBACK CancelNow(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    if (CVexPrintNowDlg* progress = s_cancelling->GetProgressDialog())
      CancelAsTheOperator(progress, s_cancelling->plannedCancel->by);
  }
  static inline WatchedPrinter* s_cancelling = nullptr;
};

class PrinterOutput : public displayrig::DisplayRig {
 protected:
  void SetUp() override {
    DisplayRig::SetUp();
    if (HasFatalFailure()) return;
    responder::Reset();
    saver = CreateHiddenStage<CVexFileOutput>(mainFrame, 1131, buffers, errors, doc.get());
    printer = CreateHiddenStage<WatchedPrinter>(mainFrame, 1133, buffers, errors, doc.get());
    ASSERT_NE(saver, nullptr);
    ASSERT_NE(printer, nullptr);
    doc->SetTitle("Specimen");
  }
  void TearDown() override {
    responder::Reset();
    DisplayRig::TearDown();
  }
  // Saves pictures `stem`0.jpg, `stem`1.jpg ... (with their thumbnails) in `folder`, lists them
  // and selects them all.
  void ListPictures(const std::string& folder, int count, int w = 400, int h = 300, const std::string& stem = "pic") {
    for (int i = 0; i < count; ++i) {
      const BYTE shade = BYTE(20 + 30 * i);
      PutFlat(0, w, h, shade, BYTE(200 - shade), 90);
      buffers->SetSecondBitmap(buffers->GetBuffer(0));
      doc->SetSavePath((folder + "\\" + stem + std::to_string(i) + ".jpg").c_str(), 98, 24, 2);
      ASSERT_EQ(saver->Output(0), 1);
    }
    doc->SetListFolder((folder + "\\s").c_str());
    ASSERT_EQ(doc->ScanList(), count);
    for (int i = 0; i < count; ++i) doc->SetListSelected(1, i, 1);
    ASSERT_EQ(doc->CountSelectedImages(), count);
  }
  // Answers the next print dialog with the built-in printer, noting its page range.
  void AnswerPrintDialog() {
    responder::Push([this](const responder::Shown& shown) {
      HWND d = shown.hwnd;
      dialogRange = {int(::GetDlgItemInt(d, PRINT_FROM, nullptr, FALSE)), int(::GetDlgItemInt(d, PRINT_TO, nullptr, FALSE))};
      auto i = ::SendDlgItemMessageA(d, PRINT_PRINTER, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Lumora PDF"));
      ::SendDlgItemMessageA(d, PRINT_PRINTER, CB_SETCURSEL, WPARAM(i), 0);
      ::SendMessageA(d, WM_COMMAND, IDOK, 0);
      return 0;
    });
  }
  // Saves `count` pictures in strong colour, landscape (400 x 320) and upright (320 x 400) in
  // turn, as shots (their comments give the second caption lines), and lists and selects them.
  void ListLandscapeAndUpright(const std::string& folder, int count) {
    doc->UpdateImageStatus(1, 0);
    for (int i = 0; i < count; ++i) {
      PutFlat(0, i % 2 ? 320 : 400, i % 2 ? 400 : 320, 230, 160, 60);
      buffers->SetSecondBitmap(buffers->GetBuffer(0));
      doc->SetSavePath((folder + "\\pic" + std::to_string(i) + ".jpg").c_str(), 98, 24, 2);
      ASSERT_EQ(saver->Output(0), 1);
    }
    doc->SetListFolder((folder + "\\s").c_str());
    ASSERT_EQ(doc->ScanList(), count);
  }
  // Only the first `count` of the `listed` pictures selected.
  void SelectFirst(int count, int listed) {
    for (int i = 0; i < listed; ++i) doc->SetListSelected(i < count ? 1 : 0, i, 1);
    ASSERT_EQ(doc->CountSelectedImages(), count);
  }
  // The printer setup of File > Printer Setting... answered with `paper` (DMPAPER_) on its
  // side or upright.
  void ChoosePaper(short paper, short orientation) {
    const auto& papers = plat::print::Papers();
    const auto form = std::find_if(papers.begin(), papers.end(), [&](const auto& p) { return p.id == paper; });
    ASSERT_NE(form, papers.end());
    responder::Push([index = form - papers.begin(), orientation](const responder::Shown& shown) {
      HWND d = shown.hwnd;
      ::SendDlgItemMessageA(d, PRINTSETUP_PAPER_SIZE, CB_SETCURSEL, WPARAM(index), 0);
      const int radio = orientation == DMORIENT_LANDSCAPE ? PRINTSETUP_LANDSCAPE : PRINTSETUP_PORTRAIT;
      ::CheckRadioButton(d, PRINTSETUP_PORTRAIT, PRINTSETUP_LANDSCAPE, radio);
      ::SendMessageA(d, WM_COMMAND, IDOK, 0);
      return 0;
    });
    app->OnFilePrintSetup();
  }
  std::string PrintedPdf() const { return plat::print::LastOutput(); }
  // The listed pictures printed on the built-in printer: the PDF written, "" when none was.
  std::string PrintListed() {
    const std::string before = PrintedPdf();
    AnswerPrintDialog();
    printer->Print(CVexPrinterOutput::kPrintList);
    return PrintedPdf() != before ? PrintedPdf() : std::string();
  }
  CPreviewView* ActivePreview() { return dynamic_cast<CPreviewView*>(mainFrame->GetActiveView()); }

  CVexFileOutput* saver = nullptr;
  WatchedPrinter* printer = nullptr;
  std::pair<int, int> dialogRange{0, 0};
};

// The built-in printer's DC on `paper` turned to `orientation`.
bool OpenPrinter(CDC* dc, short paper, short orientation) {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
  mode.dmPaperSize = paper;
  mode.dmOrientation = orientation;
  return dc->CreateDC(nullptr, "Lumora PDF", nullptr, &mode);
}

// Its printable area, in page pixels at 300 dpi.
printing::Printable PrintableOf(short paper, short orientation) {
  CDC dc;
  if (!OpenPrinter(&dc, paper, orientation)) return {};
  return printing::Printable{dc.GetDeviceCaps(PHYSICALOFFSETX), dc.GetDeviceCaps(PHYSICALOFFSETY),
                             dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
}

// Where the designed layout puts a 5:4 picture (`upright` or not) in cell (`column`, `row`) of a
// page with captions: the cell four fifths of its share of the printable area, a tenth in from
// the share's corner, and the picture fitted into it and centred.
printing::Box DesignedPicture(const printing::Printable& area, int columns, int rows, int column, int row,
                              bool upright) {
  const int shareWidth = area.width / columns, shareHeight = area.height / rows;
  const int x = area.left + (column - 1) * shareWidth + int(shareWidth * 0.1f);
  const int y = area.top + (row - 1) * shareHeight + int(shareHeight * 0.1f);
  const int width = int(shareWidth * 0.8f), height = int(shareHeight * 0.8f);
  const int w = upright ? 4 : 5, h = upright ? 5 : 4;
  const int drawnWidth = width * h / w >= height ? height * w / h : width;
  const int drawnHeight = width * h / w >= height ? height : width * h / w;
  const int left = x + (width - drawnWidth) / 2, top = y + (height - drawnHeight) / 2;
  return printing::Box{left, top, left + drawnWidth - 1, top + drawnHeight - 1};
}

bool Near(const printing::Box& a, const printing::Box& b, int by) {
  return std::abs(a.left - b.left) <= by && std::abs(a.top - b.top) <= by && std::abs(a.right - b.right) <= by &&
         std::abs(a.bottom - b.bottom) <= by;
}

std::string Show(const printing::Box& b) {
  return std::to_string(b.left) + ".." + std::to_string(b.right) + " x " + std::to_string(b.top) + ".." +
         std::to_string(b.bottom);
}

// A page picture at 30 dpi: 248 x 351 for the A4 page with its 50-pixel margins.
bool CellShows(const printing::PagePicture& page, int column, int row, int columns, int rows) {
  const int cw = 2380 / columns, ch = 3408 / rows;
  const int x = (50 + (column - 1) * cw + cw / 2) * 30 / 300, y = (50 + (row - 1) * ch + ch / 2) * 30 / 300;
  const unsigned char* p = page.At(x, y);
  return !(p[0] > 240 && p[1] > 240 && p[2] > 240);
}

TEST_F(PrinterOutput, SevenPicturesAtSixAPageMakeTwoPages) {
  ListPictures("C:\\seven", 7);
  doc->SetPrintLayoutType(6);
  doc->SetPrintLayoutTitle(0);
  printer->SetShowSetup(0);
  AnswerPrintDialog();
  printer->Print(CVexPrinterOutput::kPrintList);
  EXPECT_EQ(dialogRange, std::make_pair(1, 2)) << "the print dialog offers pages 1 to 2";
  const std::string pdf = PrintedPdf();
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  ASSERT_EQ(printing::PdfPageCount(pdf), 2);
  const auto first = printing::RenderPdfPage(pdf, 1, 30), second = printing::RenderPdfPage(pdf, 2, 30);
  for (int row = 1; row <= 2; ++row)
    for (int column = 1; column <= 3; ++column) {
      SCOPED_TRACE(std::to_string(column) + ", " + std::to_string(row));
      EXPECT_TRUE(CellShows(first, column, row, 3, 2));
      EXPECT_EQ(CellShows(second, column, row, 3, 2), column == 1 && row == 1);
    }
  EXPECT_EQ(mainFrame->IsDirectClose(), 0);
}

// Cells in printer pixels (A4: 2380 x 3408 printable, 3408 x 2380 on its side): a page of one
// without captions is filled edge to edge along one side; with captions or more cells, a tenth
// is margin and four fifths is cell. Captions keep to the cell's share of the page less a
// twentieth of its width at each side. Where the first font's two lines (80 pixels each, 20
// apart, 16 of the second below its baseline) have no room under a picture as high as its
// cell, the picture is fitted to the cell less their 180 pixels and stands with them at the
// top of the cell; a font too large for that leaves the picture half the cell's height.
TEST_F(PrinterOutput, CellGeometry) {
  const LOGFONTA first = doc->GetPrintTitleFont();
  ASSERT_EQ(first.lfHeight, -64) << "the first font";
  constexpr short kUpright = DMORIENT_PORTRAIT, kSide = DMORIENT_LANDSCAPE;
  struct Case {
    short orientation;
    int perPage, captions, w, h, column, row;
    CVexPrinterOutput::tCell want;
    LONG fontHeight = 0;  // 0: the first font
  } cases[] = {
      {kUpright, 1, 0, 400, 300, 1, 1, {CPoint(0, 811), CSize(2380, 3408), CSize(2380, 1785), CRect(119, 0, 2261, 3408)}},
      {kUpright, 1, 0, 300, 600, 1, 1, {CPoint(338, 0), CSize(2380, 3408), CSize(1704, 3408), CRect(119, 0, 2261, 3408)}},
      {kUpright, 1, 1, 400, 300, 1, 1,
       {CPoint(238, 340 + 649), CSize(1904, 2726), CSize(1904, 1428), CRect(119, 0, 2261, 3408)}},
      {kUpright, 4, 0, 400, 300, 2, 2,
       {CPoint(1190 + 119, 1704 + 170 + 324), CSize(952, 1363), CSize(952, 714), CRect(1190 + 59, 1704, 2380 - 59, 3408)}},
      {kUpright, 6, 1, 300, 400, 3, 2,
       {CPoint(1586 + 79, 1704 + 170 + 259), CSize(634, 1363), CSize(634, 845), CRect(1586 + 39, 1704, 2379 - 39, 3408)}},
      // As high as its cell, the second line's baseline 164 below it, 7 above the page's foot.
      {kUpright, 2, 1, 1280, 1024, 1, 2,
       {CPoint(238 + 100, 1704 + 170), CSize(1904, 1363), CSize(1703, 1363), CRect(119, 1704, 2261, 3408)}},
      // On its side: at six a page a landscape picture has room, an upright one has not; at
      // four a page a landscape one has not.
      {kSide, 6, 1, 1280, 1024, 1, 1,
       {CPoint(113, 119 + 113), CSize(908, 952), CSize(908, 726), CRect(56, 0, 1080, 1190)}},
      {kSide, 6, 1, 1024, 1280, 3, 1,
       {CPoint(2272 + 113 + 145, 119), CSize(908, 952), CSize(617, 772), CRect(2272 + 56, 0, 3408 - 56, 1190)}},
      {kSide, 4, 1, 1280, 1024, 2, 2,
       {CPoint(1704 + 170 + 199, 1190 + 119), CSize(1363, 952), CSize(965, 772), CRect(1704 + 85, 1190, 3408 - 85, 2380)}},
      {kSide, 4, 1, 1280, 1024, 1, 1,
       {CPoint(170 + 384, 119), CSize(1363, 952), CSize(595, 476), CRect(85, 0, 1704 - 85, 1190)}, -600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.orientation == kSide ? "on its side, " : "") + std::to_string(c.perPage) +
                 " a page, captions " + std::to_string(c.captions) + ", " + std::to_string(c.w) + "x" +
                 std::to_string(c.h) + (c.fontHeight ? ", font " + std::to_string(c.fontHeight) : std::string()));
    CDC printerDc;
    ASSERT_TRUE(OpenPrinter(&printerDc, DMPAPER_A4, c.orientation));
    LOGFONTA font = first;
    if (c.fontHeight) font.lfHeight = c.fontHeight;
    doc->SetPrintTitleFont(font);
    doc->SetPrintLayoutType(c.perPage);
    doc->SetPrintLayoutTitle(DWORD(c.captions));
    responder::Push([](const responder::Shown& shown) { return ::EndDialog(shown.hwnd, IDOK), IDOK; });
    ASSERT_EQ(printer->RunPrintTypeDialog(), 1);
    printer->GetImagingControl()->CreateImage(float(c.w), float(c.h), 24);
    CVexPrinterOutput::tCell cell{};
    ASSERT_TRUE(printer->GetCellRect(&printerDc, c.column, c.row, &cell));
    EXPECT_EQ(cell.origin, c.want.origin);
    EXPECT_EQ(cell.cell, c.want.cell);
    EXPECT_EQ(cell.drawn, c.want.drawn);
    EXPECT_EQ(cell.captions, c.want.captions);
  }
  // A picture without width or height has no cell.
  CDC printerDc;
  ASSERT_TRUE(printerDc.CreateDC(nullptr, "Lumora PDF", nullptr, nullptr));
  printer->GetImagingControl()->SetBitmap(0);
  CVexPrinterOutput::tCell cell{};
  EXPECT_FALSE(printer->GetCellRect(&printerDc, 1, 1, &cell));
}

TEST_F(PrinterOutput, CaptionLines) {
  fs::create_directories(testenv::DriveC() + "/cap");
  struct Case {
    const char* path;
    const char* comment;  // null: no fields
    const char* line1;
    const char* line2;
  } cases[] = {
      {"C:\\cap\\abcdefghijklmno.jpg", "[abcdefghijklmno.jpg][Fine 1280x1024][ 12,1,0]", "abcdefghijklmno.jpg",
       "Fine 1280x1024"},
      {"C:\\cap\\abcdefghijklmnop.jpg", "[x][second][third]", "ABCDEF~2.JPG", "second"},
      // The short name keeps six bytes of the system's code page, where a kanji takes two.
      {"C:\\cap\\顕微鏡写真サンプル画像試料群標本.jpg", "[x][標本]", "顕微鏡~1.JPG", "標本"},
      {"C:\\cap\\顕微鏡写真サンプル画像試料群標.jpg", "[x][標]", "顕微鏡写真サンプル画像試料群標.jpg", "標"},
      {"C:\\cap\\one.jpg", "[only one part]", "one.jpg", ""},
      {"C:\\cap\\open.jpg", "[a][never closed", "open.jpg", ""},
      {"C:\\cap\\plain.bmp", nullptr, "plain.bmp", ""},
  };
  CLead& writer = checker;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_EQ(writer.CreateImage(32, 24, 24), 0);
    const COleVariant empty;
    for (short id = 0; id < vexcomment::kFieldCount; ++id) writer.SetFileField(id, empty);
    if (c.comment) writer.SetFileField(vexcomment::kTitleField, vexcomment::EncodeText(c.comment));
    ASSERT_EQ(writer.SaveFile(c.path, c.comment ? 98 : 6, 24, 2, 0), 0);
    CString line1, line2;
    printer->CaptionLines(c.path, &line1, &line2);
    EXPECT_EQ(std::string(line1), c.line1);
    EXPECT_EQ(std::string(line2), c.line2);
  }
}

// The caption font is made from the stored one as it stands, on the printer as on the screen:
// its height counts the printer's pixels, 300 to the inch. From the top of "pic0.jpg" to the
// foot of its "p" and "j" is most of the em. The stored font is left as it was.
TEST_F(PrinterOutput, CaptionsPrintAtTheStoredHeightInThePrintersPixels) {
  ListPictures("C:\\sizes", 1);
  doc->SetPrintLayoutType(1);
  doc->SetPrintLayoutTitle(1);
  printer->SetShowSetup(0);
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  struct Case {
    LONG height;
    int points;  // as the chooser states it
  } cases[] = {{-16, 12}, {-64, 48}, {-200, 48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height));
    LOGFONTA font{};
    font.lfHeight = c.height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(font.lfFaceName, "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");
    doc->SetPrintTitleFont(font);
    doc->SetPrintFontSize(c.points * 10);
    const std::string before = PrintedPdf();
    AnswerPrintDialog();
    printer->Print(CVexPrinterOutput::kPrintList);
    const std::string pdf = PrintedPdf();
    ASSERT_NE(pdf, before);
    // The pictures listed here are flat and light: only the caption's text is dark.
    const auto [top, bottom] = printing::RenderPdfPage(pdf, 1, 300).DarkRows();
    ASSERT_GE(top, 0) << "a caption printed";
    const double em = -c.height;
    EXPECT_GT(bottom - top + 1, 0.65 * em);
    EXPECT_LT(bottom - top + 1, 1.1 * em);
    EXPECT_EQ(doc->GetPrintTitleFont().lfHeight, c.height);
    EXPECT_EQ(printer->GetCaptionFont().lfHeight, c.height);
  }
}

// The layouts, images per page in columns x rows.
struct Layout {
  int perPage, columns, rows;
};
constexpr Layout kLayouts[] = {{1, 1, 1}, {2, 1, 2}, {4, 2, 2}, {6, 3, 2}};

// With the first font (-64) and names of 19 characters, the longest printed whole, every
// layout keeps each caption inside its own cell: none touches its neighbour's or leaves the page.
TEST_F(PrinterOutput, CaptionsOfEveryLayoutKeepToTheirCells) {
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  ASSERT_EQ(doc->GetPrintTitleFont().lfHeight, -64) << "the first font";
  ListPictures("C:\\layouts", 6, 400, 300, "Quick 1280x10_");
  CString line1, line2;
  printer->CaptionLines("C:\\layouts\\Quick 1280x10_0.jpg", &line1, &line2);
  ASSERT_EQ(std::string(line1), "Quick 1280x10_0.jpg");
  doc->SetPrintLayoutTitle(1);
  printer->SetShowSetup(0);
  for (const Layout& c : kLayouts) {
    SCOPED_TRACE(std::to_string(c.perPage) + " a page");
    doc->SetPrintLayoutType(c.perPage);
    const std::string before = PrintedPdf();
    AnswerPrintDialog();
    printer->Print(CVexPrinterOutput::kPrintList);
    const std::string pdf = PrintedPdf();
    ASSERT_NE(pdf, before);
    EXPECT_TRUE(printing::CaptionsKeepToTheirCells(printing::RenderPdfPage(pdf, 1, 300), c.columns, c.rows,
                                                   c.perPage, 64));
  }
}

// Six a page with names too wide for their cells: Japanese names of 11 and 14 full-width
// characters (titles of 16 and 19 characters, printed whole by the short-name rule) in the
// first font, and 19-character English names at 72 points. On a grey page, where the box a
// caption is drawn in shows white, each caption's text and its box stand inside its own cell,
// clear of its neighbours' and of the page's edge, and centred under its picture.
TEST_F(PrinterOutput, SixAPageCaptionsTooWideForTheirCellsKeepToThem) {
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const LOGFONTA first = doc->GetPrintTitleFont();
  ASSERT_EQ(first.lfHeight, -64) << "the first font";
  struct Case {
    const char* folder;
    const char* stem;
    LONG height;  // 0: the first font
    int em;
  } cases[] = {
      {"C:\\jp11", "顕微鏡写真サンプル画像", 0, 64},
      {"C:\\jp14", "顕微鏡写真サンプル画像試料群", 0, 64},
      {"C:\\en72", "Quick 1280x10_", -96, 96},  // 72 points as the chooser makes them
  };
  doc->SetPrintLayoutType(6);
  doc->SetPrintLayoutTitle(1);
  printer->SetShowSetup(0);
  printer->greyPage = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    ListPictures(c.folder, 6, 400, 300, c.stem);
    CString line1, line2;
    printer->CaptionLines((std::string(c.folder) + "\\" + c.stem + "0.jpg").c_str(), &line1, &line2);
    ASSERT_EQ(std::string(line1), std::string(c.stem) + "0.jpg") << "the whole name, not the short one";
    LOGFONTA font = first;
    if (c.height) {
      font.lfHeight = c.height;
      font.lfCharSet = ANSI_CHARSET;
      std::strcpy(font.lfFaceName, "Arial");
    }
    doc->SetPrintTitleFont(font);
    const std::string before = PrintedPdf();
    AnswerPrintDialog();
    printer->Print(CVexPrinterOutput::kPrintList);
    const std::string pdf = PrintedPdf();
    ASSERT_NE(pdf, before);
    const printing::PagePicture page = printing::RenderPdfPage(pdf, 1, 300);
    EXPECT_TRUE(printing::CaptionsKeepToTheirCells(page, 3, 2, 6, c.em));
    EXPECT_TRUE(printing::CaptionBoxesKeepToTheirCells(page, 3, 2, 6));
  }
}

// A caption line that fits is kept as it is; a wider one keeps its start and its end (the
// picture's number and extension) about "...", whole characters, the two parts about as wide.
TEST_F(PrinterOutput, ACaptionTooWideKeepsItsStartAndItsEnd) {
  CDC printerDc;
  ASSERT_TRUE(printerDc.CreateDC(nullptr, "Lumora PDF", nullptr, nullptr));
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&doc->GetPrintTitleFont()));
  CFont* previous = printerDc.SelectObject(&font);
  const std::string name = "顕微鏡写真サンプル画像5.jpg";
  const auto width = [&](const std::string& text) { return int(printerDc.GetTextExtent(text.c_str()).cx); };
  const int whole = width(name), dots = width("...");
  struct Case {
    int width;
    const char* want;  // null: shortened, keeping `end`
    const char* end;
  } cases[] = {{whole, "顕微鏡写真サンプル画像5.jpg", ""},
               {whole - 1, nullptr, "5.jpg"},
               {whole / 2, nullptr, ".jpg"},
               {dots, "...", ""},
               {0, "...", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const std::string shown(CVexPrinterOutput::FitCaption(&printerDc, name.c_str(), c.width));
    if (c.want) {
      EXPECT_EQ(shown, c.want);
      continue;
    }
    EXPECT_LE(width(shown), c.width);
    const size_t at = shown.find("...");
    ASSERT_NE(at, std::string::npos) << shown;
    const std::string start = shown.substr(0, at), end = shown.substr(at + 3);
    EXPECT_TRUE(name.starts_with(start)) << shown;
    EXPECT_TRUE(name.ends_with(end)) << shown;
    EXPECT_TRUE(end.ends_with(c.end)) << shown;
    EXPECT_NE(static_cast<unsigned char>(end.front()) & 0xC0, 0x80) << shown << ": a character cut";
    EXPECT_LE(std::abs(width(start) - width(end)), 64) << shown;
  }
  printerDc.SelectObject(previous);
}

TEST_F(PrinterOutput, CurrentPicturePrintsWithoutADialog) {
  PutFlat(2, 640, 480, 0, 0, 0);
  printer->SetPrintType(CVexPrinterOutput::kPrintCurrent);
  EXPECT_EQ(printer->Output(2), 1);
  EXPECT_EQ(printer->IsDirect(), 1);
  for (const auto& shown : responder::History()) ADD_FAILURE() << "shown: " << shown.caption << " " << shown.text;
  const std::string pdf = PrintedPdf();
  ASSERT_TRUE(fs::exists(pdf));
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  EXPECT_EQ(printing::PdfPageCount(pdf), 1);
  const auto page = printing::RenderPdfPage(pdf, 1, 30);
  EXPECT_TRUE(page.Dark(page.width / 2, page.height / 2));
  EXPECT_TRUE(page.Dark(6, page.height / 2)) << "the picture fills the page's width";
}

// The preview draws a copy resampled to the screen; printing afterwards renders the
// picture at full resolution, so one-pixel stripes stay apart on paper.
TEST_F(PrinterOutput, PreviewThenPrintKeepsFullResolution) {
  PutPicture(2, 200, 150, [](int x, int, BYTE* p) { p[0] = p[1] = p[2] = x % 2 ? 255 : 0; });
  printer->SetPrintType(CVexPrinterOutput::kPreviewCurrent);
  ASSERT_EQ(printer->Output(2), 1);
  CPreviewView* preview = ActivePreview();
  ASSERT_NE(preview, nullptr);
  preview->UpdateWindow();
  ::SendMessageA(preview->m_hWnd, WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
  EXPECT_EQ(printer->GetImagingControl()->GetImageWidth(), 200.0f);
  printer->Print(CVexPrinterOutput::kPrintCurrent);
  const std::string pdf = PrintedPdf();
  ASSERT_TRUE(fs::exists(pdf));
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const auto page = printing::RenderPdfPage(pdf, 1, 300);
  // Along the middle row: 200 stripes make 199 changes between dark and light.
  int changes = 0;
  const int y = page.height / 2;
  for (int x = 51; x < 50 + 2380 - 1; ++x) changes += page.Dark(x, y) != page.Dark(x + 1, y);
  EXPECT_GE(changes, 190);
}

TEST_F(PrinterOutput, NothingToPrintIsRefused) {
  struct Case {
    int type;
    const char* text;
  } cases[] = {
      {0, "画像が表示されていません。\nプレビューを中止します。"},
      {1, "画像が表示されていません。\n印刷を中止します。"},
      {2, "画像が選択されていません。\nプレビューを中止します。"},
      {3, "画像が選択されていません。\n印刷を中止します。"},
  };
  printer->GetImagingControl()->SetBitmap(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    responder::Reset();
    responder::Push([](const responder::Shown&) { return IDOK; });
    printer->Print(c.type);
    ASSERT_EQ(responder::History().size(), 1u);
    EXPECT_EQ(responder::History()[0].text, c.text);
    EXPECT_EQ(responder::History()[0].caption, "Printer Output");
    EXPECT_EQ(responder::History()[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
  }
  // A print type out of range starts nothing from the flow.
  printer->SetPrintType(-1);
  responder::Reset();
  EXPECT_EQ(printer->Output(2), 0);
  EXPECT_TRUE(responder::History().empty());
}

TEST_F(PrinterOutput, ProgressWindowShowsThePrintAndItsCancelEndsIt) {
  const testenv::WindowShots shots;
  printer->shots = &shots;
  ListPictures("C:\\prog", 3);
  doc->SetPrintLayoutType(1);
  printer->SetShowSetup(0);
  printer->cancelAtPage = 2;
  AnswerPrintDialog();
  printer->Print(CVexPrinterOutput::kPrintList);
  ASSERT_EQ(printer->seen.size(), 2u);
  EXPECT_EQ(printer->seen[0], "印刷中|Specimen|Lumora PDF|Page 1 of 3|ｷｬﾝｾﾙ");
  EXPECT_EQ(printer->seen[1], "印刷中|Specimen|Lumora PDF|Page 2 of 3|ｷｬﾝｾﾙ");
  EXPECT_EQ(printer->GetProgressDialog(), nullptr) << "closed with the job";
  EXPECT_EQ(mainFrame->IsDirectClose(), 0);
  for (const auto& shown : responder::History()) EXPECT_FALSE(shown.messageBox) << shown.text;
}

// A click on the progress window's Cancel (which holds the mouse while it shows) or Esc while
// a job draws its pictures ends the job at the picture being drawn, not at the page's end:
// nothing is printed (no PDF and no part of one in the printer's folder), the window and the
// mouse are given back, and the next print prints.
TEST_F(PrinterOutput, CancelEndsTheJobAtThePictureBeingDrawn) {
  ListPictures("C:\\cancel", 6);
  doc->SetPrintLayoutType(6);
  doc->SetPrintLayoutTitle(0);
  printer->SetShowSetup(0);
  PutFlat(2, 640, 480, 0, 0, 0);
  const auto printerFolder = [] {
    std::vector<std::string> names;
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(plat::print::PdfFolder(), none))
      names.push_back(entry.path().string());
    return names;
  };
  struct Case {
    const char* what;
    int type;
    CancelBy by;
    UINT afterMs;  // into the first page: the printer waits a second before each picture
    int drawn;
  } cases[] = {
      {"Layout Print, a click during the third picture", CVexPrinterOutput::kPrintList, CancelBy::kClick, 2500, 2},
      {"Layout Print, Esc during the fifth picture", CVexPrinterOutput::kPrintList, CancelBy::kEscape, 4500, 4},
      {"Print of the shown picture, a click", CVexPrinterOutput::kPrintCurrent, CancelBy::kClick, 500, 0},
      {"Print of the shown picture, Esc", CVexPrinterOutput::kPrintCurrent, CancelBy::kEscape, 500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = PrintedPdf();
    const auto folderBefore = printerFolder();
    printer->plannedCancel = WatchedPrinter::PlannedCancel{c.by, c.afterMs};
    plat::faults::Arm("imaging.RenderToDC", 1, 1 << 30, 1);  // counts the pictures drawn
    if (c.type == CVexPrinterOutput::kPrintList) {
      AnswerPrintDialog();
      printer->Print(c.type);
    } else {
      printer->SetPrintType(c.type);
      EXPECT_EQ(printer->Output(2), 1);
    }
    EXPECT_EQ(plat::faults::Hits("imaging.RenderToDC"), c.drawn);
    plat::faults::Disarm("imaging.RenderToDC");
    EXPECT_EQ(PrintedPdf(), before) << "nothing printed";
    EXPECT_EQ(printerFolder(), folderBefore);
    EXPECT_EQ(printer->GetProgressDialog(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(mainFrame->IsWindowEnabled());
    EXPECT_EQ(mainFrame->IsDirectClose(), 0);
  }
  printer->plannedCancel.reset();
  const std::string printed = PrintListed();
  ASSERT_FALSE(printed.empty()) << "the print after the cancels prints";
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  EXPECT_EQ(printing::PdfPageCount(printed), 1);
  for (const auto& shown : responder::History()) EXPECT_FALSE(shown.messageBox) << shown.text;
}

// A rendering that fails abandons the job and says so once; one the control gave up for a close
// of the program (20016) abandons it as the close's cancel does, without a word.
TEST_F(PrinterOutput, AFailedRenderingAbandonsTheJobWithOneMessage) {
  PutFlat(2, 64, 48, 9, 9, 9);
  printer->SetPrintType(CVexPrinterOutput::kPrintCurrent);
  for (const uint32_t status : {20009u, 20016u}) {
    SCOPED_TRACE(status);
    responder::Reset();
    if (status == 20009) responder::Push([](const responder::Shown&) { return IDOK; });
    plat::faults::Scope broken("imaging.RenderToDC", status);
    const std::string before = PrintedPdf();
    EXPECT_EQ(printer->Output(2), 1);
    ASSERT_EQ(responder::History().size(), status == 20009 ? 1u : 0u);
    if (status == 20009) {
      EXPECT_EQ(responder::History()[0].text, "印刷に失敗しました。\n印刷を中止します。");
      EXPECT_EQ(responder::History()[0].caption, "Printer Output");
    }
    EXPECT_EQ(PrintedPdf(), before) << "nothing printed";
  }
}

// Pictures of 4:3 four a page with captions, previewed on A4 upright and on its side (where
// each picture is drawn smaller to leave its captions room): screenshots of both.
TEST_F(PrinterOutput, FourAPagePreviewWithCaptions) {
  doc->UpdateImageStatus(1, 0);  // shots: their comments give the second lines
  ListPictures("C:\\four", 5, 640, 480);
  doc->SetPrintLayoutType(4);
  doc->SetPrintLayoutTitle(1);
  LOGFONTA font{};
  font.lfHeight = -64;
  font.lfWeight = 700;
  std::strcpy(font.lfFaceName, "Arial");
  doc->SetPrintTitleFont(font);
  printer->SetShowSetup(0);
  struct Case {
    short orientation;
    const char* shot;
  } cases[] = {{DMORIENT_PORTRAIT, "print-preview-four.png"}, {DMORIENT_LANDSCAPE, "print-preview-four-landscape.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    ASSERT_NO_FATAL_FAILURE(ChoosePaper(DMPAPER_A4, c.orientation));
    printer->Print(CVexPrinterOutput::kPreviewList);
    CPreviewView* preview = ActivePreview();
    ASSERT_NE(preview, nullptr);
    preview->Invalidate(FALSE);
    preview->UpdateWindow();
    CRect r;
    mainFrame->GetWindowRect(&r);
    EXPECT_TRUE(plat::display::SavePng(displayrig::ShotPath(c.shot), &r));
    ::SendMessageA(preview->m_hWnd, WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    EXPECT_EQ(ActivePreview(), nullptr);
  }
}

// The test font draws each letter as a block from the character's top down to the baseline:
// a whole caption line in the first font is 48 rows of ink (its 64, less the quarter below the
// baseline), of which the edge rows may print grey. Its last row may stand next to its cell's
// foot (a gap of 1): a cut line's ink runs on to the foot itself.
constexpr int kLine = 46;

// The page a preview has drawn, in the printer's pixels of its printable area.
printing::PagePicture PreviewPage(CPreviewView* preview) {
  printing::PagePicture page;
  CPreviewDC* dc = preview->GetPreviewDC();
  const CSize size = dc->GetPageSize();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  const size_t stride = (size_t(size.cx) * 3 + 3) & ~size_t(3);
  std::vector<BYTE> bgr(stride * size_t(size.cy));
  auto* bitmap = static_cast<HBITMAP>(::GetCurrentObject(dc->m_hDC, OBJ_BITMAP));
  if (::GetDIBits(dc->m_hDC, bitmap, 0, UINT(size.cy), bgr.data(), &info, DIB_RGB_COLORS) != size.cy) return page;
  page.width = size.cx, page.height = size.cy;
  page.rgb.resize(size_t(size.cx) * size_t(size.cy) * 3);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      const BYTE* from = &bgr[size_t(y) * stride + size_t(x) * 3];
      BYTE* to = &page.rgb[(size_t(y) * size_t(size.cx) + size_t(x)) * 3];
      to[0] = from[2], to[1] = from[1], to[2] = from[0];
    }
  return page;
}

// On an A4 page on its side, Layout Preview draws each picture and its two caption lines where
// Layout Print prints them, both the first time it draws the page and when it draws it again.
TEST_F(PrinterOutput, LayoutPreviewDrawsPicturesAndCaptionsWhereThePrinterPrintsThem) {
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  ASSERT_NO_FATAL_FAILURE(ChoosePaper(DMPAPER_A4, DMORIENT_LANDSCAPE));
  const printing::Printable printed = PrintableOf(DMPAPER_A4, DMORIENT_LANDSCAPE);
  const printing::Printable previewed{0, 0, printed.width, printed.height};
  ASSERT_NO_FATAL_FAILURE(ListLandscapeAndUpright("C:\\both", 6));
  doc->SetPrintLayoutTitle(1);
  printer->SetShowSetup(0);
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(std::to_string(layout.perPage) + " a page");
    ASSERT_NO_FATAL_FAILURE(SelectFirst(layout.perPage, 6));
    doc->SetPrintLayoutType(layout.perPage);
    printer->Print(CVexPrinterOutput::kPreviewList);
    CPreviewView* preview = ActivePreview();
    ASSERT_NE(preview, nullptr);
    std::vector<printing::PagePicture> shown;
    for (int paint = 0; paint < 2; ++paint) {
      preview->Invalidate(FALSE);
      preview->UpdateWindow();
      shown.push_back(PreviewPage(preview));
      ASSERT_EQ(shown.back().width, printed.width);
    }
    ::SendMessageA(preview->m_hWnd, WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    ASSERT_EQ(ActivePreview(), nullptr);
    const std::string pdf = PrintListed();
    ASSERT_FALSE(pdf.empty());
    int outside = 0;
    const auto paper =
        printing::ReadCells(printing::PdfPagePicture(pdf, 1), printed, layout.columns, layout.rows, &outside);
    EXPECT_TRUE(
        printing::BothCaptionLinesWhole(paper, printed, layout.columns, layout.rows, layout.perPage, kLine, 1));
    for (size_t paint = 0; paint < shown.size(); ++paint) {
      SCOPED_TRACE(paint ? "drawn again" : "drawn first");
      const auto screen = printing::ReadCells(shown[paint], previewed, layout.columns, layout.rows, &outside);
      EXPECT_EQ(outside, 0) << "text outside every cell";
      EXPECT_TRUE(
          printing::BothCaptionLinesWhole(screen, previewed, layout.columns, layout.rows, layout.perPage, kLine, 1));
      for (int i = 0; i < layout.perPage; ++i) {
        // The preview's page starts at the printable area's corner, the printed one at the paper's.
        printing::Box picture = screen[size_t(i)].picture, text = screen[size_t(i)].text;
        for (printing::Box* b : {&picture, &text}) {
          b->left += printed.left, b->right += printed.left;
          b->top += printed.top, b->bottom += printed.top;
        }
        EXPECT_TRUE(Near(picture, paper[size_t(i)].picture, 1))
            << "cell " << i + 1 << ": shown " << Show(picture) << ", printed " << Show(paper[size_t(i)].picture);
        EXPECT_TRUE(Near(text, paper[size_t(i)].text, 2))
            << "cell " << i + 1 << ": shown " << Show(text) << ", printed " << Show(paper[size_t(i)].text);
      }
    }
  }
}

// A paper the printer setup offers, upright or on its side.
struct Sheet {
  short paper;
  short orientation;
  const char* name;
};

class CaptionsOnPaper : public PrinterOutput, public testing::WithParamInterface<Sheet> {};

// Chosen in File > Printer Setting..., every paper either way holds a layout print of each
// layout with captions in the first font, of landscape and upright pictures: every picture
// keeps its aspect, and under it both caption lines print whole, clear of it, inside its cell
// and the page. Where the designed layout leaves the two lines their height under the picture,
// the picture stands where that layout puts it; elsewhere it is drawn smaller.
TEST_P(CaptionsOnPaper, BothLinesPrintWholeUnderEveryPicture) {
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const Sheet sheet = GetParam();
  ASSERT_NO_FATAL_FAILURE(ChoosePaper(sheet.paper, sheet.orientation));
  const printing::Printable area = PrintableOf(sheet.paper, sheet.orientation);
  ASSERT_GT(area.width, 0);
  CDC printerDc;
  ASSERT_TRUE(OpenPrinter(&printerDc, sheet.paper, sheet.orientation));
  ASSERT_EQ(doc->GetPrintTitleFont().lfHeight, -64) << "the first font";
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&doc->GetPrintTitleFont()));
  CFont* previous = printerDc.SelectObject(&font);
  TEXTMETRIC metrics{};
  ASSERT_TRUE(printerDc.GetTextMetrics(&metrics));
  printerDc.SelectObject(previous);
  // From a picture's foot to the baseline of its second line.
  const int captions = 20 + 2 * metrics.tmHeight - metrics.tmDescent;
  ASSERT_NO_FATAL_FAILURE(ListLandscapeAndUpright("C:\\sheet", 6));
  CString line1, line2;
  printer->CaptionLines("C:\\sheet\\pic0.jpg", &line1, &line2);
  ASSERT_FALSE(line2.IsEmpty()) << "a second line to print";
  doc->SetPrintLayoutTitle(1);
  printer->SetShowSetup(0);
  for (const Layout& layout : kLayouts) {
    // One a page prints a landscape and an upright picture on two pages.
    const int pictures = std::max(2, layout.perPage), pages = pictures / layout.perPage;
    ASSERT_NO_FATAL_FAILURE(SelectFirst(pictures, 6));
    doc->SetPrintLayoutType(layout.perPage);
    const std::string pdf = PrintListed();
    ASSERT_FALSE(pdf.empty());
    for (int number = 1; number <= pages; ++number) {
      SCOPED_TRACE(std::to_string(layout.perPage) + " a page, page " + std::to_string(number));
      const printing::PagePicture page = printing::PdfPagePicture(pdf, number);
      ASSERT_EQ(page.width, printerDc.GetDeviceCaps(PHYSICALWIDTH));
      ASSERT_EQ(page.height, printerDc.GetDeviceCaps(PHYSICALHEIGHT));
      int outside = 0;
      const auto cells = printing::ReadCells(page, area, layout.columns, layout.rows, &outside);
      EXPECT_EQ(outside, 0) << "text outside every cell";
      const int count = layout.perPage;
      EXPECT_TRUE(printing::BothCaptionLinesWhole(cells, area, layout.columns, layout.rows, count, kLine, 1));
      for (int i = 0; i < count; ++i) {
        const printing::Box shown = cells[size_t(i)].picture;
        const int column = i % layout.columns + 1, row = i / layout.columns + 1;
        const bool upright = shown.bottom - shown.top > shown.right - shown.left;
        const printing::Box designed = DesignedPicture(area, layout.columns, layout.rows, column, row, upright);
        const int shareBottom = printing::CellOfPage(column, row, layout.columns, layout.rows, area).bottom;
        if (designed.bottom + captions <= shareBottom)
          EXPECT_TRUE(Near(shown, designed, 1)) << "cell " << i + 1 << ": " << Show(shown) << ", designed "
                                                << Show(designed);
        else
          EXPECT_LT(shown.bottom - shown.top, designed.bottom - designed.top) << "cell " << i + 1 << " drawn smaller";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Papers, CaptionsOnPaper,
    testing::Values(Sheet{DMPAPER_A3, DMORIENT_PORTRAIT, "A3"}, Sheet{DMPAPER_A3, DMORIENT_LANDSCAPE, "A3Landscape"},
                    Sheet{DMPAPER_A4, DMORIENT_PORTRAIT, "A4"}, Sheet{DMPAPER_A4, DMORIENT_LANDSCAPE, "A4Landscape"},
                    Sheet{DMPAPER_A5, DMORIENT_PORTRAIT, "A5"}, Sheet{DMPAPER_A5, DMORIENT_LANDSCAPE, "A5Landscape"},
                    Sheet{DMPAPER_B4, DMORIENT_PORTRAIT, "B4"}, Sheet{DMPAPER_B4, DMORIENT_LANDSCAPE, "B4Landscape"},
                    Sheet{DMPAPER_B5, DMORIENT_PORTRAIT, "B5"}, Sheet{DMPAPER_B5, DMORIENT_LANDSCAPE, "B5Landscape"},
                    Sheet{DMPAPER_LETTER, DMORIENT_PORTRAIT, "Letter"},
                    Sheet{DMPAPER_LETTER, DMORIENT_LANDSCAPE, "LetterLandscape"},
                    Sheet{DMPAPER_LEGAL, DMORIENT_PORTRAIT, "Legal"},
                    Sheet{DMPAPER_LEGAL, DMORIENT_LANDSCAPE, "LegalLandscape"}),
    [](const testing::TestParamInfo<Sheet>& info) { return std::string(info.param.name); });

}  // namespace
