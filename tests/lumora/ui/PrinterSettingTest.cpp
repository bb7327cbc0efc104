// File > Printer Setting... on the program: the item is offered, its menu keys open the
// framework's printer setup, and the printer, paper and orientation chosen there are what
// the next Print, Layout Print and their previews use; Cancel leaves them as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AfxPrintIds.h"
#include "CPreviewView.h"
#include "DialogDriver.h"
#include "FrameRig.h"
#include "PdfPages.h"
#include "WinPrintDlg.h"
#include "print/PrinterTarget.h"
#include "ui/VexMainControlView.h"
#include "ui/VexThumbnailView.h"
#include "user/Driver.h"

namespace {

namespace driver = plat::user::driver;
namespace responder = plat::user::responder;

constexpr UINT kPrint = 32808, kPrintPreview = 32809, kLayoutPrint = 32806, kLayoutPreview = 32807;

// Whether a menu item is offered: enabled unless the update greys it.
class ItemState : public CCmdUI {
 public:
  int enabled = 1;
  void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

class PrinterSetting : public FrameRig {
 protected:
  void SetUp() override {
    FrameRig::SetUp();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PumpUntilEnabled(frame));
  }
  void Command(UINT id) { frame->SendMessage(WM_COMMAND, id); }
  static void OnDialog(std::function<void(HWND)> act) {
    responder::Push([act](const responder::Shown& shown) {
      act(shown.hwnd);
      return 0;
    });
  }
  static void Press(HWND d, int id) { ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  static std::string Printer(HWND d) {
    char name[64] = {};
    const auto i = ::SendDlgItemMessageA(d, PRINT_PRINTER, CB_GETCURSEL, 0, 0);
    if (i >= 0)
      ::SendDlgItemMessageA(d, PRINT_PRINTER, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
    return name;
  }

  // File > Printer Setting... by its keys (Alt+F, then T), the setup answered by `act`.
  void PrinterSetup(const std::function<void(HWND)>& act) {
    // As the menu asks before it drops: an item no handler carries out is grey.
    ItemState ui;
    ui.m_nID = ID_FILE_PRINT_SETUP;
    ui.DoUpdate(frame, TRUE);
    ASSERT_EQ(ui.enabled, 1) << "File > Printer Setting... is offered";
    bool shown = false;
    OnDialog([&shown, act](HWND d) {
      shown = true;
      act(d);
    });
    ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == frame->m_hWnd; }));
    driver::PressKey('F', driver::kAlt);
    driver::PressKey('T');
    ASSERT_TRUE(PumpUntil([&] { return shown; })) << "the printer setup opened";
  }
  static void Orientation(HWND d, int radio) {
    ::CheckRadioButton(d, PRINTSETUP_PORTRAIT, PRINTSETUP_LANDSCAPE, radio);
    Press(d, radio);
  }

  void Capture() {
    frame->ControlView()->SendMessage(WM_COMMAND, MAKEWPARAM(1038, BN_CLICKED));
    ASSERT_TRUE(PumpUntil([this] { return frame->ControlView()->IsCaptureRunning() == 0 && !frame->IsCapturing(); }));
    ASSERT_EQ(doc->GetImageState(), 1);
  }
  // The still saved as a JPEG picture in the save folder, and ticked in the strip.
  void SaveAndTick() {
    std::string folder = std::string(doc->GetSaveFolderPath());
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    ::CreateDirectoryA(folder.c_str(), nullptr);
    OnDialog([folder](HWND d) { dialogdriver::TypeAndOk(d, folder + "Specimen.jpg"); });
    OnDialog([](HWND d) { ::SendMessageA(d, WM_COMMAND, IDOK, 0); });  // JPEG quality
    Command(57604);
    frame->ThumbnailView()->SendMessage(WM_COMMAND, 32812);  // Select All
    ASSERT_EQ(doc->CountSelectedImages(), 1);
  }

  // The page of the PDF the last print wrote, in points; none when nothing new was printed.
  printing::PageSize PrintedPage(const std::string& before) {
    const std::string pdf = plat::print::LastOutput();
    if (pdf.empty() || pdf == before || !std::filesystem::exists(pdf)) return {};
    return printing::PdfPageSize(pdf);
  }
  // The paper of the print preview shown now, in the printer's pixels and on the screen; the
  // preview is closed again.
  struct PreviewPaper {
    int width = 0, height = 0;
    CRect shown;
  };
  PreviewPaper ClosePreview() {
    PreviewPaper paper;
    auto* preview = dynamic_cast<CPreviewView*>(frame->GetActiveView());
    if (!preview) return paper;
    HDC printer = preview->GetPreviewDC()->m_hAttribDC;
    paper.width = ::GetDeviceCaps(printer, PHYSICALWIDTH);
    paper.height = ::GetDeviceCaps(printer, PHYSICALHEIGHT);
    paper.shown = preview->GetPageRect();
    ::SendMessageA(preview->m_hWnd, WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    Pump();
    return paper;
  }
};

// Landscape chosen by the menu keys' setup: Print and Layout Print write landscape A4 pages
// (842 x 595 points) on the printer chosen, their previews show landscape paper, and the
// layout's print dialog starts on that printer. A later setup cancelled after a turn to
// portrait changes nothing.
TEST_F(PrinterSetting, TheChoiceReachesPrintsAndPreviewsAndCancelKeepsIt) {
  if (!printing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  ASSERT_NO_FATAL_FAILURE(Capture());
  ASSERT_NO_FATAL_FAILURE(SaveAndTick());
  ASSERT_NO_FATAL_FAILURE(PrinterSetup([](HWND d) {
    Orientation(d, PRINTSETUP_LANDSCAPE);
    Press(d, IDOK);
  }));
  const auto landscapeA4 = [](const printing::PageSize& page) {
    return std::abs(page.width - 841.9) < 1 && std::abs(page.height - 595.2) < 1;
  };

  std::string last = plat::print::LastOutput();
  Command(kPrint);
  printing::PageSize page = PrintedPage(last);
  EXPECT_TRUE(landscapeA4(page)) << "Print: " << page.width << " x " << page.height;

  Command(kPrintPreview);
  PreviewPaper paper = ClosePreview();
  EXPECT_EQ(paper.width, 3508) << "Print Preview";
  EXPECT_EQ(paper.height, 2480);
  EXPECT_GT(paper.shown.Width(), paper.shown.Height());

  std::string offered;
  OnDialog([](HWND d) { ::SendMessageA(d, WM_COMMAND, IDOK, 0); });  // the print type
  OnDialog([&offered](HWND d) {
    offered = Printer(d);
    ::SendMessageA(d, WM_COMMAND, IDOK, 0);
  });
  last = plat::print::LastOutput();
  Command(kLayoutPrint);
  EXPECT_EQ(offered, "Lumora PDF");
  page = PrintedPage(last);
  EXPECT_TRUE(landscapeA4(page)) << "Layout Print: " << page.width << " x " << page.height;

  OnDialog([](HWND d) { ::SendMessageA(d, WM_COMMAND, IDOK, 0); });  // the print type
  Command(kLayoutPreview);
  paper = ClosePreview();
  EXPECT_EQ(paper.width, 3508) << "Layout Preview";
  EXPECT_EQ(paper.height, 2480);

  ASSERT_NO_FATAL_FAILURE(PrinterSetup([](HWND d) {
    EXPECT_EQ(::IsDlgButtonChecked(d, PRINTSETUP_LANDSCAPE), BST_CHECKED) << "the setup shows the choice in force";
    Orientation(d, PRINTSETUP_PORTRAIT);
    Press(d, IDCANCEL);
  }));
  last = plat::print::LastOutput();
  Command(kPrint);
  page = PrintedPage(last);
  EXPECT_TRUE(landscapeA4(page)) << "Print after the cancel: " << page.width << " x " << page.height;
}

// The default printer is gone (a printer of CUPS no longer there): Print cannot start until
// the setup chose a printer; then it prints on the one chosen.
TEST_F(PrinterSetting, ThePrinterChosenIsTheOnePrintUses) {
  Set("PRINTER", "Office Laser");
  ASSERT_NO_FATAL_FAILURE(Capture());
  std::vector<std::string> boxes;
  responder::Push([&boxes](const responder::Shown& shown) {
    boxes.push_back(shown.text);
    return IDOK;
  });
  std::string last = plat::print::LastOutput();
  Command(kPrint);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "プリンタが見つかりません。");
  EXPECT_EQ(plat::print::LastOutput(), last) << "nothing printed";

  std::string chosen;
  ASSERT_NO_FATAL_FAILURE(PrinterSetup([&chosen](HWND d) {
    chosen = Printer(d);
    Press(d, IDOK);
  }));
  EXPECT_EQ(chosen, "Lumora PDF");
  Command(kPrint);
  const std::string pdf = plat::print::LastOutput();
  EXPECT_NE(pdf, last);
  EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
