/*
 * Drives the spooler calls against the PDF printer and checks what they leave behind. It covers
 * the printer DC's page geometry, a two-page job that becomes a PDF named after the job title, and
 * three ways a job can end without writing a file. It also covers QueryAbort's use of the abort
 * procedure and output sent to a Windows drive path. The rendered-page checks run only when the
 * PDF rendering tools are installed, and are skipped otherwise.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "DrivePath.h"
#include "Faults.h"
#include "PdfPages.h"
#include "TestEnv.h"
#include "print/PrinterTarget.h"
#include "windows.h"

namespace {

// Creates a brush for a single fill and deletes it straight afterwards, so repeated fills leave no
// brush objects behind.
void Fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  RECT rc{l, t, r, b};
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
}

TEST(Printing, PrinterDcsAnswerThePagesGeometry) {
  HDC dc = CreateDCA("WINSPOOL", "Lumora PDF", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  struct Case {
    int index, value;
  } cases[] = {{TECHNOLOGY, DT_RASPRINTER}, {LOGPIXELSX, 300}, {LOGPIXELSY, 300}, {PHYSICALWIDTH, 2480},
               {PHYSICALHEIGHT, 3508},      {PHYSICALOFFSETX, 50}, {HORZRES, 2380}, {VERTRES, 3408}};
  for (auto& c : cases) EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << c.index;
  DeleteDC(dc);
  // Clearing the error first proves that the failing CreateDCA set ERROR_INVALID_PRINTER_NAME, and
  // that it was not left over from an earlier call.
  SetLastError(0);
  EXPECT_EQ(CreateDCA("WINSPOOL", "No Such Printer", nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
}

TEST(Printing, AJobBecomesAPdfWithItsPagesAndPictures) {
  HDC dc = CreateDCA(nullptr, "", nullptr, nullptr);  // the default printer
  ASSERT_NE(dc, nullptr);
  DOCINFOA info{sizeof info, "顕微鏡 写真/1", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &info), 0);
  ASSERT_GT(StartPage(dc), 0);
  Fill(dc, 0, 0, 600, 600, RGB(0, 0, 0));  // top left of the printable area
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(StartPage(dc), 0);
  Fill(dc, 1700, 2800, 2380, 3408, RGB(255, 0, 0));  // bottom right
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  std::string pdf = plat::print::LastOutput();
  ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
  EXPECT_NE(pdf.find("顕微鏡 写真_1.pdf"), std::string::npos);  // the title names the file, made safe
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  EXPECT_EQ(printing::PdfPageCount(pdf), 2);
  // Page 1 at 30 dots per inch: 248 x 351 pixels, the margin 5 pixels wide.
  const printing::PagePicture page = printing::RenderPdfPage(pdf, 1, 30);
  ASSERT_FALSE(page.rgb.empty());
  EXPECT_EQ(page.width, 248);
  EXPECT_EQ(page.height, 351);
  // The renderer's scaling may move a level by a step or two.
  auto near = [&](int x, int y, int r, int g, int b) {
    const unsigned char* p = page.At(x, y);
    return std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
  };
  // Printable coordinates are shifted by the 50-dot offset and scaled by 30/300, so the square's
  // 0..600 lands on pixels 5..65.
  EXPECT_TRUE(near(20, 20, 0, 0, 0));         // inside the black square
  EXPECT_TRUE(near(2, 2, 255, 255, 255));     // the margin stays white
  // Page 2's red square, 1700..2380 by 2800..3408, would land near pixels 175..243 by 285..345, so
  // this pixel tells the two pages apart.
  EXPECT_TRUE(near(200, 300, 255, 255, 255));  // page 1 has no red
}

int CALLBACK StopAtOnce(HDC, int) { return FALSE; }

TEST(Printing, AbortedJobsWriteNothing) {
  namespace fs = std::filesystem;
  auto countPdfs = [] {
    int n = 0;
    for (auto& e : fs::directory_iterator(plat::print::PdfFolder())) n += e.path().extension() == ".pdf";
    return n;
  };
  // Comparing the count before and after lets the test pass in a folder that already holds PDFs
  // from other tests.
  int before = countPdfs();
  HDC dc = CreateDCA(nullptr, "Lumora PDF", nullptr, nullptr);
  DOCINFOA info{sizeof info, "aborted", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &info), 0);
  StartPage(dc);
  EXPECT_GT(AbortDoc(dc), 0);
  // After AbortDoc no job is open, so ending one fails; the same DC then starts the next job.
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  ASSERT_GT(StartDocA(dc, &info), 0);
  SetAbortProc(dc, StopAtOnce);
  StartPage(dc);
  // An abort procedure that answers FALSE cancels the job when the page ends.
  EXPECT_EQ(EndPage(dc), SP_APPABORT);
  SetAbortProc(dc, nullptr);
  {
    // Inside this block the test expects EndPage to report a full disk; the scope ends with the
    // block.
    plat::faults::Scope full("EndPage", ERROR_DISK_FULL);
    ASSERT_GT(StartDocA(dc, &info), 0);
    StartPage(dc);
    EXPECT_EQ(EndPage(dc), SP_OUTOFDISK);
  }
  DeleteDC(dc);
  EXPECT_EQ(countPdfs(), before);
}

// QueryAbort asks the DC's abort procedure, with the DC and no error, whether the job goes on;
// a printer DC without one, and a DC that is no printer's, go on.
TEST(Printing, QueryAbortAsksTheAbortProcedure) {
  // This is static, as is answer, because the procedure must be a captureless lambda to convert to
  // the ABORTPROC function pointer.
  static std::vector<std::pair<HDC, int>> asked;
  static BOOL answer = TRUE;
  const ABORTPROC procedure = [](HDC dc, int error) -> BOOL {
    asked.emplace_back(dc, error);
    return answer;
  };
  HDC printer = CreateDCA(nullptr, "Lumora PDF", nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  EXPECT_TRUE(QueryAbort(printer, 0));
  SetAbortProc(printer, procedure);
  EXPECT_TRUE(QueryAbort(printer, 0));
  answer = FALSE;
  EXPECT_FALSE(QueryAbort(printer, 0));
  // There are two records, not three, because the first QueryAbort ran before any procedure was
  // set.
  EXPECT_EQ(asked, (std::vector<std::pair<HDC, int>>{{printer, 0}, {printer, 0}}));
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_TRUE(QueryAbort(memory, 0));
  DeleteDC(memory);
  DeleteDC(printer);
}

TEST(Printing, OutputCanBeNamedAsAWindowsPath) {
  CreateDirectoryA("C:\\Out", nullptr);
  HDC dc = CreateDCA(nullptr, "Lumora PDF", nullptr, nullptr);
  DOCINFOA info{sizeof info, "named", "C:\\Out\\Sheet.pdf", nullptr, 0};
  ASSERT_GT(StartDocA(dc, &info), 0);
  StartPage(dc);
  EndPage(dc);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  // The Windows path given as lpszOutput is mapped back to the host path so the written file can
  // be read.
  auto native = plat::path::ToNative("C:\\Out\\Sheet.pdf");
  ASSERT_TRUE(native);
  std::ifstream f(*native, std::ios::binary);
  std::string head(8, '\0');
  f.read(head.data(), 8);
  // Only the five-byte signature is compared; the version digits after it are left free.
  EXPECT_EQ(head.substr(0, 5), "%PDF-");
}

}  // namespace
