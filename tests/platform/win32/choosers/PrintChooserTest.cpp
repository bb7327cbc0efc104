/*
 * Tests PrintDlgA in its print and setup forms. PrintChooser's SetUp gives every test a PRINTDLGA
 * for pages 1 to 5 and one copy. TearDown frees the DC and the global DEVMODE and DEVNAMES blocks
 * PrintDlgA hands back, so tests simply leave them in pd, and Device and Mode read those blocks.
 * PrintSetup derives from it, switches pd to the setup form, and adds helpers that list combo-box
 * items, pick an orientation and measure the sheet drawn in the orientation picture. Several tests
 * call PrintDlgA on the same pd more than once, so a later call starts from the blocks an earlier
 * one returned. The LCID and PRINT_CUPS settings are set inside tests and cleared before they end.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ChooserFixture.h"
#include "Config.h"

namespace choosers {
namespace {

class PrintChooser : public ChooserTest {
 protected:
  PRINTDLGA pd{};
  // The base SetUp runs first, so the fixture is ready before pd is filled.
  void SetUp() override {
    ChooserTest::SetUp();
    pd.lStructSize = sizeof pd;
    pd.nMinPage = 1;
    pd.nMaxPage = 5;
    pd.nFromPage = 1;
    pd.nToPage = 5;
    pd.nCopies = 1;
  }
  // Each resource is freed only if a call produced it, and all of them before the base fixture is
  // torn down.
  void TearDown() override {
    if (pd.hDC) DeleteDC(pd.hDC);
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    ChooserTest::TearDown();
  }
  // DEVNAMES holds offsets from the start of the block, in characters, which are bytes for the
  // ANSI form; the device name is copied out before the block is unlocked.
  std::string Device() const {
    auto* dn = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
    std::string s = reinterpret_cast<const char*>(dn) + dn->wDeviceOffset;
    GlobalUnlock(pd.hDevNames);
    return s;
  }
  // Only sizeof(DEVMODEA) bytes are copied, so any driver data after the public fields is not
  // read.
  DEVMODEA Mode() const {
    DEVMODEA dm;
    std::memcpy(&dm, GlobalLock(pd.hDevMode), sizeof dm);
    GlobalUnlock(pd.hDevMode);
    return dm;
  }
};

TEST_F(PrintChooser, DefaultPrinterWithoutADialog) {
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  ASSERT_TRUE(PrintDlgA(&pd));
  EXPECT_TRUE(responder::History().empty());
  EXPECT_EQ(Device(), "Lumora PDF");
  EXPECT_STREQ(reinterpret_cast<const char*>(Mode().dmDeviceName), "Lumora PDF");
  ASSERT_NE(pd.hDC, nullptr);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 2380);
  // Blocks already held would be lost: the request is refused.
  PRINTDLGA again = pd;
  // Only hDC is cleared: the copy still names pd's blocks, which stay owned by pd and are freed
  // once, in TearDown.
  again.hDC = nullptr;
  EXPECT_FALSE(PrintDlgA(&again));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_RETDEFFAILURE));
  // The refused request makes no DC.
  EXPECT_EQ(again.hDC, nullptr);
}

TEST_F(PrintChooser, ChoosesTheBuiltInPrinterAPageRangeAndCopies) {
  // PD_NOSELECTION disables the selection button, and without PD_PAGENUMS the range edits start
  // disabled.
  pd.Flags = PD_RETURNDC | PD_USEDEVMODECOPIES | PD_NOSELECTION;
  bool selectionOffered = true, rangeEnabledAtStart = true;
  std::string printer, from;
  OnDialog([&](HWND d) {
    printer = Selected(d, PRINT_PRINTER);
    from = Text(d, PRINT_FROM);
    selectionOffered = IsWindowEnabled(GetDlgItem(d, PRINT_SELECTION)) != FALSE;
    rangeEnabledAtStart = IsWindowEnabled(GetDlgItem(d, PRINT_FROM)) != FALSE;
    Select(d, PRINT_PRINTER, "Lumora PDF");
    // The radio is both checked and pressed, so the dialog sees the button's state and a click on
    // it before the range is typed.
    CheckRadioButton(d, PRINT_ALL, PRINT_PAGES, PRINT_PAGES);
    Press(d, PRINT_PAGES);
    Type(d, PRINT_FROM, "2");
    Type(d, PRINT_TO, "3");
    Type(d, PRINT_COPIES, "2");
    Press(d, IDOK);
  });
  ASSERT_TRUE(PrintDlgA(&pd));
  EXPECT_EQ(printer, "Lumora PDF");
  EXPECT_EQ(from, "1");
  EXPECT_FALSE(selectionOffered);
  EXPECT_FALSE(rangeEnabledAtStart);
  EXPECT_TRUE(pd.Flags & PD_PAGENUMS);
  EXPECT_EQ(pd.nFromPage, 2);
  EXPECT_EQ(pd.nToPage, 3);
  EXPECT_EQ(pd.nCopies, 1);  // the copies travel in the DEVMODE
  EXPECT_EQ(Mode().dmCopies, 2);
  EXPECT_EQ(Device(), "Lumora PDF");
  ASSERT_NE(pd.hDC, nullptr);
  // The returned DC is a raster printer's.
  EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
}

TEST_F(PrintChooser, BadRangesAndCopiesKeepTheDialogOpen) {
  struct Case {
    const char *from, *to, *copies;
  } cases[] = {{"0", "2", "1"}, {"3", "2", "1"}, {"4", "6", "1"}, {"", "2", "1"}, {"1", "2", "0"}, {"1", "2", "10000"}};
  for (const Case& c : cases) {
    bool stayed = false;
    OnDialog([&](HWND d) {
      CheckRadioButton(d, PRINT_ALL, PRINT_PAGES, PRINT_PAGES);
      Type(d, PRINT_FROM, c.from);
      Type(d, PRINT_TO, c.to);
      Type(d, PRINT_COPIES, c.copies);
      Press(d, IDOK);
      // Visibility is read right after OK; the Cancel that follows closes the dialog, so every
      // call returns FALSE.
      stayed = IsWindowVisible(d) != FALSE;
      Press(d, IDCANCEL);
    });
    EXPECT_FALSE(PrintDlgA(&pd)) << c.from << "-" << c.to << " x" << c.copies;
    EXPECT_TRUE(stayed) << c.from << "-" << c.to << " x" << c.copies;
  }
  // One message box for each refused case.
  EXPECT_EQ(Boxes().size(), std::size(cases));
  // Each call was cancelled, so the SetUp range stays and no DC was made.
  EXPECT_EQ(pd.nFromPage, 1);
  EXPECT_EQ(pd.hDC, nullptr);
}

// The dialog and its messages speak the user's language, as the system's own dialogs do.
TEST_F(PrintChooser, SpeaksTheUsersLanguage) {
  struct Case {
    const char* lcid;
    const char* caption;
    const char* cancel;
    const char* copiesMessage;
  } cases[] = {
      {"0x0411", "印刷", "キャンセル", "部数は 1 から 9999 の間で指定してください。"},
      {"0x0409", "Print", "Cancel", "Enter a number of copies between 1 and 9999."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcid);
    // The language is set before the call, and the responder is reset so History holds only this
    // case's windows.
    plat::config::Set("LCID", c.lcid);
    responder::Reset();
    std::string caption, cancel;
    OnDialog([&](HWND d) {
      char text[64] = {};
      GetWindowTextA(d, text, sizeof text);
      caption = text;
      cancel = Text(d, IDCANCEL);
      // Zero copies brings up the copies message in the chosen language before Cancel closes the
      // dialog.
      Type(d, PRINT_COPIES, "0");
      Press(d, IDOK);
      Press(d, IDCANCEL);
    });
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(cancel, c.cancel);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], c.copiesMessage);
    // The message box carries the dialog's own caption.
    EXPECT_EQ(responder::History().back().caption, c.caption);
  }
  // Cleared so later tests run in the default language.
  plat::config::Set("LCID", std::nullopt);
}

TEST_F(PrintChooser, AllPagesClearsAnEarlierRange) {
  // PD_PAGENUMS is set on entry, so choosing All must clear it on return.
  pd.Flags = PD_PAGENUMS;
  OnDialog([&](HWND d) {
    CheckRadioButton(d, PRINT_ALL, PRINT_PAGES, PRINT_ALL);
    Type(d, PRINT_COPIES, "3");
    Press(d, IDOK);
  });
  ASSERT_TRUE(PrintDlgA(&pd));
  EXPECT_FALSE(pd.Flags & (PD_PAGENUMS | PD_SELECTION));
  EXPECT_EQ(pd.nCopies, 3);  // without PD_USEDEVMODECOPIES the caller makes the copies
  // Without PD_USEDEVMODECOPIES the DEVMODE keeps a single copy.
  EXPECT_EQ(Mode().dmCopies, 1);
  EXPECT_EQ(pd.hDC, nullptr);  // no PD_RETURNDC
}

}  // namespace
}  // namespace choosers

namespace choosers {
namespace {

// The print dialog's setup form: the printers Print offers, the paper and the orientation.
class PrintSetup : public PrintChooser {
 protected:
  void SetUp() override {
    PrintChooser::SetUp();
    // Replaces the flags for every PrintSetup test; PD_USEDEVMODECOPIES is kept so copies travel
    // in the DEVMODE.
    pd.Flags = PD_PRINTSETUP | PD_USEDEVMODECOPIES;
  }
  // Reads every item of a combo box in list order; each must fit 127 characters plus the
  // terminator.
  static std::vector<std::string> Items(HWND d, int id) {
    std::vector<std::string> items;
    const auto n = SendDlgItemMessageA(d, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char text[128] = {};
      SendDlgItemMessageA(d, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      items.emplace_back(text);
    }
    return items;
  }
  // Checks one of the two orientation radios and presses it, so the dialog reacts as it does to a
  // click and redraws the picture.
  static void Choose(HWND d, int radio) {
    CheckRadioButton(d, PRINTSETUP_PORTRAIT, PRINTSETUP_LANDSCAPE, radio);
    Press(d, radio);
  }
  // The shape of the sheet the orientation's picture shows: its dark frame's width and height.
  static SIZE Sheet(HWND d) {
    HWND picture = GetDlgItem(d, PRINTSETUP_ORIENTATION);
    // RDW_UPDATENOW paints the dialog and its children before any pixel is read, so the picture
    // shows the latest choice.
    RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r{};
    GetWindowRect(picture, &r);
    // The screen DC is read in screen coordinates, which match GetWindowRect; GetPixel sees
    // whatever is on screen there.
    HDC screen = GetDC(nullptr);
    // The bounds start inverted so any black pixel narrows them. With none the width comes out
    // negative: for r.left 100 and r.right 150 it is 99 - 150 + 1 = -50, which the tests' checks
    // for more than 10 reject.
    int left = r.right, right = r.left - 1, top = r.bottom, bottom = r.top - 1;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (GetPixel(screen, x, y) == RGB(0, 0, 0)) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ReleaseDC(nullptr, screen);
    return SIZE{right - left + 1, bottom - top + 1};
  }
};

// The printers listed are those the print dialog lists, CUPS's among them when it answers,
// with the program's printer chosen; the paper starts on the printer's A4 from the one
// source, upright, and the picture shows an upright sheet.
TEST_F(PrintSetup, ListsThePrintersOfThePrintDialogAndStartsUprightOnA4) {
  // CUPS printers are asked for, so both forms must list the same printers from it.
  plat::config::Set("PRINT_CUPS", "1");
  std::vector<std::string> printers, offeredByPrint, papers, sources;
  std::string printer, paper;
  bool portrait = false, landscape = true;
  SIZE sheet{};
  // Callbacks serve dialogs in the order registered: this one the setup call, the next one the
  // print call.
  OnDialog([&](HWND d) {
    printers = Items(d, PRINT_PRINTER);
    printer = Selected(d, PRINT_PRINTER);
    papers = Items(d, PRINTSETUP_PAPER_SIZE);
    paper = Selected(d, PRINTSETUP_PAPER_SIZE);
    sources = Items(d, PRINTSETUP_PAPER_SOURCE);
    portrait = IsDlgButtonChecked(d, PRINTSETUP_PORTRAIT) == BST_CHECKED;
    landscape = IsDlgButtonChecked(d, PRINTSETUP_LANDSCAPE) == BST_CHECKED;
    sheet = Sheet(d);
    Press(d, IDCANCEL);
  });
  OnDialog([&](HWND d) {
    offeredByPrint = Items(d, PRINT_PRINTER);
    Press(d, IDCANCEL);
  });
  EXPECT_FALSE(PrintDlgA(&pd));
  // The print form starts from pd's state after the cancelled setup, with flags cleared.
  PRINTDLGA print = pd;
  print.Flags = 0;
  EXPECT_FALSE(PrintDlgA(&print));
  // Cleared before the assertions, so a failing ASSERT cannot leave it set for later tests.
  plat::config::Set("PRINT_CUPS", std::nullopt);
  ASSERT_FALSE(printers.empty());
  EXPECT_EQ(printers, offeredByPrint);
  EXPECT_EQ(printers.front(), "Lumora PDF");
  EXPECT_EQ(printer, "Lumora PDF");
  // Letter is at index 5, the position the language test checks.
  EXPECT_EQ(papers, (std::vector<std::string>{"A3", "A4", "A5", "B4 (JIS)", "B5 (JIS)", "レター", "リーガル"}));
  EXPECT_EQ(paper, "A4");
  EXPECT_EQ(sources, std::vector<std::string>{"自動選択"});
  EXPECT_TRUE(portrait);
  EXPECT_FALSE(landscape);
  EXPECT_GT(sheet.cx, 10) << "a sheet is drawn";
  // Upright means taller than wide.
  EXPECT_GT(sheet.cy, sheet.cx) << sheet.cx << " x " << sheet.cy;
}

// A paper and an orientation chosen come back in the DEVMODE, a printer DC made with it lays
// its page out so, and the next setup starts from them.
TEST_F(PrintSetup, ThePaperAndOrientationChosenMakeThePage) {
  struct Case {
    const char* paper;
    int radio;
    short dmPaper, dmOrientation;
    const char* form;
    int width, height;  // the page at 300 dpi
  } cases[] = {
      {"A4", PRINTSETUP_LANDSCAPE, DMPAPER_A4, DMORIENT_LANDSCAPE, "A4", 3508, 2480},
      {"レター", PRINTSETUP_PORTRAIT, DMPAPER_LETTER, DMORIENT_PORTRAIT, "Letter", 2550, 3300},
      {"B5 (JIS)", PRINTSETUP_LANDSCAPE, DMPAPER_B5, DMORIENT_LANDSCAPE, "B5 (JIS)", 3035, 2150},
      {"A3", PRINTSETUP_PORTRAIT, DMPAPER_A3, DMORIENT_PORTRAIT, "A3", 3508, 4961},
  };
  // Each case's OK leaves new blocks in pd, and the next case's dialogs start from them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    SIZE sheet{};
    OnDialog([&](HWND d) {
      Select(d, PRINTSETUP_PAPER_SIZE, c.paper);
      Choose(d, c.radio);
      sheet = Sheet(d);
      Press(d, IDOK);
    });
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_GT(std::min(sheet.cx, sheet.cy), 10) << "a sheet is drawn";
    EXPECT_EQ(sheet.cx > sheet.cy, c.radio == PRINTSETUP_LANDSCAPE) << sheet.cx << " x " << sheet.cy;
    const DEVMODEA mode = Mode();
    EXPECT_EQ(mode.dmPaperSize, c.dmPaper);
    EXPECT_EQ(mode.dmOrientation, c.dmOrientation);
    EXPECT_TRUE((mode.dmFields & (DM_PAPERSIZE | DM_ORIENTATION)) == (DM_PAPERSIZE | DM_ORIENTATION));
    EXPECT_STREQ(reinterpret_cast<const char*>(mode.dmFormName), c.form);
    EXPECT_EQ(Device(), "Lumora PDF");
    // The DC is made straight from the returned DEVMODE, showing the choice alone shapes the page.
    HDC dc = CreateDCA("WINSPOOL", "Lumora PDF", nullptr, &mode);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.width);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.height);
    // In every case the printable area is 100 pixels narrower and shorter than the sheet.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.width - 100);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.height - 100);
    DeleteDC(dc);
    // The next setup starts from this choice.
    std::string paper;
    bool landscape = false;
    OnDialog([&](HWND d) {
      paper = Selected(d, PRINTSETUP_PAPER_SIZE);
      landscape = IsDlgButtonChecked(d, PRINTSETUP_LANDSCAPE) == BST_CHECKED;
      Press(d, IDCANCEL);
    });
    // The cancel returns FALSE; the next case goes on from the blocks the OK left.
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(paper, c.paper);
    EXPECT_EQ(landscape, c.radio == PRINTSETUP_LANDSCAPE);
  }
}

// Cancel hands back nothing: the caller's blocks, holding an earlier choice, stay as they
// were, and no error is reported.
TEST_F(PrintSetup, CancelKeepsTheCallersChoice) {
  OnDialog([](HWND d) {
    Select(d, PRINTSETUP_PAPER_SIZE, "A3");
    Choose(d, PRINTSETUP_LANDSCAPE);
    Press(d, IDOK);
  });
  ASSERT_TRUE(PrintDlgA(&pd));
  // The handles are kept to show that a cancel does not replace them.
  const HGLOBAL mode = pd.hDevMode, names = pd.hDevNames;
  const DEVMODEA before = Mode();
  OnDialog([](HWND d) {
    Select(d, PRINTSETUP_PAPER_SIZE, "A4");
    Choose(d, PRINTSETUP_PORTRAIT);
    Press(d, IDCANCEL);
  });
  EXPECT_FALSE(PrintDlgA(&pd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(pd.hDevMode, mode);
  EXPECT_EQ(pd.hDevNames, names);
  const DEVMODEA after = Mode();
  // A byte-for-byte comparison of the DEVMODE before and after the cancel.
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(after.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(after.dmPaperSize, DMPAPER_A3);
}

// The print form passes the setup's paper and orientation on: a print after a landscape
// setup prints landscape.
TEST_F(PrintSetup, ThePrintDialogKeepsThePageTheSetupChose) {
  OnDialog([](HWND d) {
    Select(d, PRINTSETUP_PAPER_SIZE, "A5");
    Choose(d, PRINTSETUP_LANDSCAPE);
    Press(d, IDOK);
  });
  ASSERT_TRUE(PrintDlgA(&pd));
  // The same pd switches to the print form, which starts from the blocks the setup returned.
  pd.Flags = PD_RETURNDC | PD_USEDEVMODECOPIES | PD_NOSELECTION;
  OnDialog([](HWND d) {
    Type(d, PRINT_COPIES, "2");
    Press(d, IDOK);
  });
  ASSERT_TRUE(PrintDlgA(&pd));
  EXPECT_EQ(Mode().dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(Mode().dmPaperSize, DMPAPER_A5);
  EXPECT_EQ(Mode().dmCopies, 2);
  ASSERT_NE(pd.hDC, nullptr);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALWIDTH), 2480);   // 210 mm
  EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALHEIGHT), 1748);  // 148 mm
}

// The setup form speaks the user's language: caption, labels, papers, source and buttons.
TEST_F(PrintSetup, SpeaksTheUsersLanguage) {
  struct Case {
    const char* lcid;
    const char* caption;
    std::vector<std::string> labels;  // the texts of the form's statics, group boxes and buttons
    const char* letter;
    const char* source;
  } cases[] = {
      {"0x0411",
       "プリンタの設定",
       {"プリンタ", "プリンタ名(&N):", "用紙", "サイズ(&Z):", "給紙方法(&S):", "印刷の向き", "縦(&O)", "横(&A)", "OK",
        "キャンセル"},
       "レター",
       "自動選択"},
      {"0x0409",
       "Print Setup",
       {"Printer", "&Name:", "Paper", "Si&ze:", "&Source:", "Orientation", "P&ortrait", "L&andscape", "OK", "Cancel"},
       "Letter",
       "Automatically Select"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcid);
    plat::config::Set("LCID", c.lcid);
    std::string caption;
    std::vector<std::string> labels, papers, sources;
    OnDialog([&](HWND d) {
      char text[128] = {};
      GetWindowTextA(d, text, sizeof text);
      caption = text;
      // Children are walked in window order; combo boxes and empty texts are skipped, so only
      // statics, group boxes and buttons with text are collected.
      for (HWND child = GetWindow(d, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassNameA(child, name, sizeof name);
        char label[128] = {};
        GetWindowTextA(child, label, sizeof label);
        if (std::string(name) != "ComboBox" && label[0]) labels.emplace_back(label);
      }
      papers = Items(d, PRINTSETUP_PAPER_SIZE);
      sources = Items(d, PRINTSETUP_PAPER_SOURCE);
      Press(d, IDCANCEL);
    });
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(labels, c.labels);
    // Seven papers, with Letter at index 5 in both languages.
    ASSERT_EQ(papers.size(), 7u);
    EXPECT_EQ(papers[5], c.letter);
    EXPECT_EQ(sources, std::vector<std::string>{c.source});
  }
  // Cleared so later tests run in the default language.
  plat::config::Set("LCID", std::nullopt);
}

}  // namespace
}  // namespace choosers
