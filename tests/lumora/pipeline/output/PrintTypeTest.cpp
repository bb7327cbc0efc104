// The print-type dialog: the document's print settings in, the operator's choices back
// out (font chooser included), a cancel that changes nothing, the font description
// lines, and a screenshot of the layout pictograms.
#include <cstring>

#include "DisplayRig.h"
#include "afxdlgs.h"
#include "display/Png.h"
#include "pipeline/output/VexPrintType.h"
#include "pipeline/output/VexPrinterOutput.h"

namespace {

namespace responder = plat::user::responder;

// Reads up to 255 characters of a dialog item; the buffer starts zeroed, so an item with no text
// reads as an empty string.
std::string ItemText(HWND dialog, int id) {
  char text[256] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}
// The click is sent, not posted, so a button that opens a modal dialog returns only after that
// dialog has closed; any handler for it must be pushed before the click.
void Click(HWND dialog, int id) { ::SendMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

class PrintType : public displayrig::DisplayRig {
 protected:
  // Every test starts from a 12-point caption font: height -16 with a kept size of 120 tenths, the
  // pair the size test shows agreeing.
  void SetUp() override {
    DisplayRig::SetUp();
    // Stops here if the rig itself failed, so nothing below runs against it.
    if (HasFatalFailure()) return;
    // Clears queued handlers and history, so nothing left from an earlier test answers this test's
    // dialogs.
    responder::Reset();
    printer = CreateHiddenStage<CVexPrinterOutput>(mainFrame, 1133, buffers, errors, doc.get());
    ASSERT_NE(printer, nullptr);
    LOGFONTA font{};
    font.lfHeight = -16;
    font.lfWeight = 400;
    font.lfCharSet = 128;
    std::strcpy(font.lfFaceName, "ＭＳ Ｐゴシック");
    doc->SetPrintTitleFont(font);
    doc->SetPrintFontSize(120);
  }
  void TearDown() override {
    // Drops any handler a failing test left unused, before the rig is torn down.
    responder::Reset();
    DisplayRig::TearDown();
  }
  CVexPrinterOutput* printer = nullptr;
};

TEST_F(PrintType, ShowsTheSettingsAndTakesTheChoicesBack) {
  struct Case {
    LONG perPage;
    int radio;  // checked when the dialog opens
  } cases[] = {{1, 1004}, {2, 1005}, {4, 1006}, {6, 1007}, {3, 1004}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.perPage);
    doc->SetPrintLayoutType(c.perPage);
    doc->SetPrintLayoutTitle(c.perPage == 4);
    std::string shown;
    // The handler runs while the dialog is up: it records the checked layout radio and the titles
    // box (1002), then cancels.
    responder::Push([&](const responder::Shown& s) {
      for (int id = 1004; id <= 1007; ++id)
        if (::IsDlgButtonChecked(s.hwnd, id) == BST_CHECKED) shown += std::to_string(id);
      shown += ::IsDlgButtonChecked(s.hwnd, 1002) == BST_CHECKED ? " titles" : " no titles";
      Click(s.hwnd, IDCANCEL);
      return 0;
    });
    // Cancel makes the dialog return 0, and the document's layout stays as set above.
    EXPECT_EQ(printer->RunPrintTypeDialog(), 0);
    EXPECT_EQ(shown, std::to_string(c.radio) + (c.perPage == 4 ? " titles" : " no titles"));
    EXPECT_EQ(doc->GetPrintLayoutType(), c.perPage) << "a cancel changes nothing";
  }

  // Six a page with titles, and a bold 24-point font from the chooser.
  doc->SetPrintLayoutType(1);
  doc->SetPrintLayoutTitle(0);
  std::string lines;
  responder::Push([&](const responder::Shown& s) {
    EXPECT_EQ(s.caption, "Print Type Image");
    EXPECT_EQ(ItemText(s.hwnd, 1011), "ＭＳ Ｐゴシック [SHIFTJIS]");
    EXPECT_EQ(ItemText(s.hwnd, 1012), "     Size  : 12 points");
    EXPECT_EQ(ItemText(s.hwnd, 1014), "     Style : Regular");
    // Picks six a page (1007) and ticks titles (1002) before opening the font chooser, so the test
    // can check that the chooser round trip keeps them.
    Click(s.hwnd, 1007);
    Click(s.hwnd, 1002);
    // Queued before the click on 1013 because the chooser runs modally inside that click. It picks
    // style entry 2 (bold) and size 24.
    responder::Push([](const responder::Shown& chooser) {
      ::SendDlgItemMessageA(chooser.hwnd, FONT_STYLE, CB_SETCURSEL, 2, 0);  // bold
      ::SetDlgItemTextA(chooser.hwnd, FONT_SIZE, "24");
      Click(chooser.hwnd, IDOK);
      return 0;
    });
    Click(s.hwnd, 1013);
    // Read after the chooser has closed, so the lines already describe the chosen font.
    lines = ItemText(s.hwnd, 1012) + "|" + ItemText(s.hwnd, 1014);
    EXPECT_EQ(::IsDlgButtonChecked(s.hwnd, 1007), BST_CHECKED) << "the choices survive the chooser";
    EXPECT_EQ(::IsDlgButtonChecked(s.hwnd, 1002), BST_CHECKED);
    Click(s.hwnd, IDOK);
    return 0;
  });
  EXPECT_EQ(printer->RunPrintTypeDialog(), 1);
  EXPECT_EQ(lines, "     Size  : 24 points|     Style : Bold");
  // OK stores the choices: six a page with titles, 24 points held as 240 tenths, and weight 700.
  // The printer lays out six as 3 columns by 2 rows.
  EXPECT_EQ(doc->GetPrintLayoutType(), 6);
  EXPECT_EQ(doc->GetPrintLayoutTitle(), 1u);
  EXPECT_EQ(doc->GetPrintFontSize(), 240);
  EXPECT_EQ(doc->GetPrintTitleFont().lfWeight, 700);
  EXPECT_EQ(printer->GetImagesPerPage(), 6);
  EXPECT_EQ(printer->GetColumns(), 3);
  EXPECT_EQ(printer->GetRows(), 2);
}

// The size line and the font chooser show the size the captions print in, the font's own:
// a kept size that another height gives (the settings' first 20 beside the first font's
// -64, 48 points) gives way to it, and OK stores it; a kept size that gives the font's height
// stays.
TEST_F(PrintType, TheSizeShownIsTheSizeTheFontPrintsIn) {
  // Each case sets a height and a kept size. It then expects the size line, the chooser's size
  // text, and the size stored after OK with the chooser cancelled.
  const struct {
    LONG height;
    int kept;  // tenths of a point
    const char* line;
    const char* chooser;
    int stored;
  } cases[] = {
      {-64, 20, "     Size  : 48 points", "48", 480},
      {-64, 480, "     Size  : 48 points", "48", 480},
      {-16, 120, "     Size  : 12 points", "12", 120},
      {-15, 110, "     Size  : 11 points", "11.3", 110},  // 11 points chosen are 14.7 pixels, held as 15
      {-15, 480, "     Size  : 11 points", "11.3", 113},
      {20, 20, "     Size  : 15 points", "15", 150},  // a cell height is read as its size too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    LOGFONTA font = doc->GetPrintTitleFont();
    font.lfHeight = c.height;
    doc->SetPrintTitleFont(font);
    // For example, -15 with 480 kept: 480 does not give -15, so the chooser shows 11.3 and OK
    // stores 113. With 110 kept, 110 gives -15 and stays.
    doc->SetPrintFontSize(c.kept);
    std::string line, chooser;
    responder::Push([&](const responder::Shown& s) {
      line = ItemText(s.hwnd, 1012);
      responder::Push([&](const responder::Shown& shown) {
        chooser = ItemText(shown.hwnd, FONT_SIZE);
        Click(shown.hwnd, IDCANCEL);
        return 0;
      });
      // The chooser is cancelled, so only OK on the print type dialog stores anything.
      Click(s.hwnd, 1013);
      Click(s.hwnd, IDOK);
      return 0;
    });
    EXPECT_EQ(printer->RunPrintTypeDialog(), 1);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(chooser, c.chooser);
    EXPECT_EQ(doc->GetPrintFontSize(), c.stored);
  }
}

TEST_F(PrintType, ADialogThatCannotBeMadeIsReportedAndCancels) {
  doc->SetPrintLayoutType(4);
  // Makes the print type dialog fail to open. The report that appears instead is answered here,
  // and its item 1143 is read.
  responder::FailNextDialog();
  std::string code;
  responder::Push([&](const responder::Shown& s) {
    code = ItemText(s.hwnd, 1143);
    ::EndDialog(s.hwnd, IDOK);
    return 0;
  });
  // A dialog that never opened counts as a cancel: it returns 0 and leaves the layout at 4.
  EXPECT_EQ(printer->RunPrintTypeDialog(), 0);
  EXPECT_NE(code.find("432"), std::string::npos) << code;
  EXPECT_EQ(doc->GetPrintLayoutType(), 4);
}

TEST_F(PrintType, FontDescriptionLines) {
  struct Charset {
    BYTE set;
    const char* line;
  } sets[] = {{0, "Face [ANSI]"},       {1, "Face [DEFAULT]"},     {2, "Face [SYMBOL]"},      {77, "Face [MAC]"},
              {128, "Face [SHIFTJIS]"}, {129, "Face [HANGUL]"},    {134, "Face [GB2312]"},    {136, "Face [CHINESEBIG5]"},
              {161, "Face [GREEK]"},    {162, "Face [TURKISH]"},   {186, "Face [BALTIC]"},    {204, "Face [RUSSIAN]"},
              {238, "Face [EASTEUROPE]"}, {255, "Face [OEM]"},     {163, ""},                 {130, ""}};
  LOGFONTA font{};
  std::strcpy(font.lfFaceName, "Face");
  // Character sets without a name in the table, such as 163 and 130, give an empty line.
  for (const Charset& c : sets) {
    font.lfCharSet = c.set;
    EXPECT_EQ(std::string(CVexPrintType::FaceLine(font)), c.line) << int(c.set);
  }
  struct Weight {
    LONG weight;
    BYTE italic;
    const char* line;
  } weights[] = {
      {0, 0, "     Style : Dontcare"},   {100, 0, "     Style : Thin"},     {200, 0, "     Style : Ultralight"},
      {300, 0, "     Style : Light"},    {400, 0, "     Style : Regular"},  {500, 0, "     Style : Medium"},
      {600, 0, "     Style : Demibold"}, {700, 0, "     Style : Bold"},     {800, 0, "     Style : Ultrabold"},
      {900, 0, "     Style : Heavy"},    {700, 1, "     Style : Bold Italic"},
      // Between hundreds the lower line; past 900 still Heavy.
      {450, 0, "     Style : Regular"},  {99, 1, "     Style : Dontcare Italic"}, {1000, 0, "     Style : Heavy"},
  };
  for (const Weight& w : weights) {
    font.lfWeight = w.weight;
    font.lfItalic = w.italic;
    EXPECT_EQ(std::string(CVexPrintType::StyleLine(font)), w.line) << w.weight;
  }
  // 105 tenths shows as 10 points: the tenths are dropped, not rounded.
  EXPECT_EQ(std::string(CVexPrintType::SizeLine(105)), "     Size  : 10 points");
}

TEST_F(PrintType, Screenshot) {
  doc->SetPrintLayoutType(4);
  doc->SetPrintLayoutTitle(1);
  bool saved = false;
  responder::Push([&](const responder::Shown& s) {
    ::UpdateWindow(s.hwnd);
    RECT r;
    ::GetWindowRect(s.hwnd, &r);
    saved = plat::display::SavePng(displayrig::ShotPath("print-type.png"), &r);
    // The pictograms' corners, in client pixels, are drawn in black.
    HDC dc = ::GetDC(s.hwnd);
    // Only the colour bytes of GetPixel's result are compared.
    EXPECT_EQ(::GetPixel(dc, 43, 120) & 0xFFFFFF, 0u);
    EXPECT_EQ(::GetPixel(dc, 308 + 39, 330 + 39) & 0xFFFFFF, 0u);
    EXPECT_EQ(::GetPixel(dc, 43 + 55, 120 + 55) & 0xFFFFFF, 0xFFFFFFu) << "filled white";
    ::ReleaseDC(s.hwnd, dc);
    Click(s.hwnd, IDCANCEL);
    return 0;
  });
  printer->RunPrintTypeDialog();
  EXPECT_TRUE(saved);
}

}  // namespace
