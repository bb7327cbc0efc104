/*
 * Tests ChooseFontA through the ChooserTest fixture. Face fills the fixture's LOGFONTA, Request
 * points a CHOOSEFONTA at it, an OnDialog callback reads and drives the dialog, and the test then
 * checks the LOGFONTA together with iPointSize, rgbColors and nFontType. The dialog's labels are
 * Japanese, so expected style and colour names are Japanese too. Heights are negative character
 * heights in pixels at 96 dpi, and iPointSize is in tenths of a point: -64 px is 64 × 72 / 96 = 48
 * points, which gives 480.
 */
#include <cstring>

#include "ChooserFixture.h"
#include "WindowShot.h"

namespace choosers {
namespace {

class FontChooser : public ChooserTest {
 protected:
  // Shared by Request and Face, so the pointer in each request always aims at this member.
  LOGFONTA lf{};
  CHOOSEFONTA Request(DWORD flags) {
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.Flags = flags;
    return cf;
  }
  // strcpy does no bounds check: the name plus its terminator must fit lfFaceName. The charset is
  // set to SHIFTJIS so tests can see the dialog replace it with the chosen face's own charset.
  void Face(const char* name, LONG height, LONG weight, BYTE italic) {
    std::strcpy(lf.lfFaceName, name);
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfCharSet = SHIFTJIS_CHARSET;
  }
};

// Asked as the text and print-type dialogs ask it (its picture is the documentation's).
TEST_F(FontChooser, StartsOnTheLogFontAndReturnsItWithSizeAndColour) {
  const testenv::WindowShots shots;
  Face("Arial", -64, FW_BOLD, 1);
  CHOOSEFONTA cf = Request(CF_SCREENFONTS | CF_PRINTERFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT);
  cf.rgbColors = RGB(255, 0, 0);
  std::string face, style, size, color;
  OnDialog([&](HWND d) {
    shots.Shoot(d, "font-chooser.png");
    face = Selected(d, FONT_FACE);
    style = Selected(d, FONT_STYLE);
    size = Text(d, FONT_SIZE);
    color = Selected(d, FONT_COLOR);
    Press(d, IDOK);
  });
  ASSERT_TRUE(ChooseFontA(&cf));
  EXPECT_EQ(face, "Arial");
  EXPECT_EQ(style, "太字 斜体");
  EXPECT_EQ(size, "48");  // 64 pixels at 96 dots per inch
  EXPECT_EQ(color, "赤");
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  EXPECT_EQ(lf.lfHeight, -64);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);  // the face's own
  EXPECT_EQ(lf.lfOutPrecision, OUT_STROKE_PRECIS);  // outline fonts turn
  // 48 points in tenths.
  EXPECT_EQ(cf.iPointSize, 480);
  EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
  // Both sources asked for are reported, plus bold and italic from the weight and the italic flag.
  EXPECT_EQ(cf.nFontType, SCREEN_FONTTYPE | PRINTER_FONTTYPE | BOLD_FONTTYPE | ITALIC_FONTTYPE);
}

TEST_F(FontChooser, ReturnsWhatWasChosen) {
  Face("ＭＳ Ｐゴシック", -15, FW_NORMAL, 0);
  CHOOSEFONTA cf = Request(CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT);
  OnDialog([&](HWND d) {
    Select(d, FONT_FACE, "Courier New");
    Select(d, FONT_STYLE, "太字");
    Type(d, FONT_SIZE, "10.5");
    CheckDlgButton(d, FONT_UNDERLINE, BST_CHECKED);
    Select(d, FONT_COLOR, "青");
    Press(d, IDOK);
  });
  ASSERT_TRUE(ChooseFontA(&cf));
  EXPECT_STREQ(lf.lfFaceName, "Courier New");
  // 10.5 points × 96 / 72 = 14 pixels, stored negative as a character height; iPointSize is 105.
  EXPECT_EQ(lf.lfHeight, -14);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 0);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfStrikeOut, 0);
  EXPECT_EQ(cf.iPointSize, 105);
  EXPECT_EQ(cf.rgbColors, RGB(0, 0, 255));
}

TEST_F(FontChooser, SizesOutsideTheLimitsAreRefusedAndTheDialogStays) {
  Face("Arial", -16, FW_NORMAL, 0);
  CHOOSEFONTA cf = Request(CF_SCREENFONTS | CF_LIMITSIZE | CF_INITTOLOGFONTSTRUCT);
  // Limits are in points, so the size list is cut down to the sizes from 10 to 20.
  cf.nSizeMin = 10;
  cf.nSizeMax = 20;
  std::string first, last;
  std::vector<bool> stayed;
  OnDialog([&](HWND d) {
    char buf[32] = {};
    // Index 0 gives the first item and count - 1 the last.
    SendDlgItemMessageA(d, FONT_SIZE, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf));
    first = buf;
    auto n = SendDlgItemMessageA(d, FONT_SIZE, CB_GETCOUNT, 0, 0);
    SendDlgItemMessageA(d, FONT_SIZE, CB_GETLBTEXT, static_cast<WPARAM>(n - 1), reinterpret_cast<LPARAM>(buf));
    last = buf;
    // 9.5 and 21 fall outside the limits, "big" is not a number and the empty string gives no
    // size; each OK press leaves the dialog open and shows a message box.
    for (const char* bad : {"9.5", "21", "big", ""}) {
      Type(d, FONT_SIZE, bad);
      Press(d, IDOK);
      stayed.push_back(IsWindowVisible(d) != FALSE);
    }
    Type(d, FONT_SIZE, "20");
    Press(d, IDOK);
  });
  ASSERT_TRUE(ChooseFontA(&cf));
  EXPECT_EQ(first, "10");
  EXPECT_EQ(last, "20");
  EXPECT_EQ(stayed, std::vector<bool>(4, true));
  // One message box for each of the four refused entries.
  EXPECT_EQ(Boxes().size(), 4u);
  // 20 points in tenths is 200; the height 20 × 96 / 72 = 26.67 rounds to 27.
  EXPECT_EQ(cf.iPointSize, 200);
  EXPECT_EQ(lf.lfHeight, -27);  // 20 points at 96 dots per inch, rounded
}

TEST_F(FontChooser, CancelLeavesTheLogFontAlone) {
  Face("Arial", -20, FW_NORMAL, 0);
  // A whole copy taken before the call lets memcmp check every byte, including fields the test
  // never set.
  LOGFONTA before = lf;
  CHOOSEFONTA cf = Request(CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT);
  OnDialog([&](HWND d) {
    Select(d, FONT_FACE, "Courier New");
    Press(d, IDCANCEL);
  });
  EXPECT_FALSE(ChooseFontA(&cf));
  EXPECT_EQ(std::memcmp(&lf, &before, sizeof lf), 0);
}

TEST_F(FontChooser, WithoutEffectsTheColourIsNotOffered) {
  // Without CF_INITTOLOGFONTSTRUCT the dialog starts on its own first face and default size;
  // iPointSize 100 is 10 points.
  CHOOSEFONTA cf = Request(CF_SCREENFONTS);
  cf.rgbColors = RGB(1, 2, 3);
  bool colourShown = true;
  std::string face;
  OnDialog([&](HWND d) {
    colourShown = IsWindowVisible(GetDlgItem(d, FONT_COLOR)) != FALSE;
    face = Selected(d, FONT_FACE);
    Press(d, IDOK);
  });
  ASSERT_TRUE(ChooseFontA(&cf));
  EXPECT_FALSE(colourShown);
  EXPECT_EQ(face, "ＭＳ Ｐゴシック");  // the first installed face
  // Without CF_EFFECTS rgbColors comes back exactly as given.
  EXPECT_EQ(cf.rgbColors, RGB(1, 2, 3));
  EXPECT_EQ(cf.iPointSize, 100);
}

TEST_F(FontChooser, ListsTheRasterFaceUnlessOnlyScalableOnesAreAsked) {
  const struct {
    DWORD flags;
    bool listed;
  } cases[] = {{CF_SCREENFONTS, true}, {CF_SCREENFONTS | CF_SCALABLEONLY, false}, {CF_SCREENFONTS | CF_TTONLY, false}};
  for (const auto& c : cases) {
    // The fixture lasts the whole loop, so lf is cleared each pass to stop one case's choice from
    // seeding the next.
    lf = LOGFONTA{};
    CHOOSEFONTA cf = Request(c.flags);
    bool listed = false;
    OnDialog([&](HWND d) {
      // CB_FINDSTRINGEXACT with start index -1 searches the whole list and returns a negative
      // CB_ERR when the name is absent.
      listed = SendDlgItemMessageA(d, FONT_FACE, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>("MS Sans Serif")) >= 0;
      if (listed) Select(d, FONT_FACE, "MS Sans Serif");
      Press(d, IDOK);
    });
    ASSERT_TRUE(ChooseFontA(&cf));
    EXPECT_EQ(listed, c.listed) << c.flags;
    // The chosen raster face cannot be turned: it says so by its precision.
    EXPECT_EQ(lf.lfOutPrecision, listed ? OUT_STRING_PRECIS : OUT_STROKE_PRECIS);
  }
}

TEST_F(FontChooser, RequestsWithoutAFontListAreRefused) {
  CHOOSEFONTA none = Request(CF_EFFECTS);  // neither screen nor printer fonts
  CHOOSEFONTA noPlace = Request(CF_SCREENFONTS);
  noPlace.lpLogFont = nullptr;
  EXPECT_FALSE(ChooseFontA(&none));
  // With neither CF_SCREENFONTS nor CF_PRINTERFONTS there is no list to offer; a null lpLogFont is
  // an initialization error instead.
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CFERR_NOFONTS));
  EXPECT_FALSE(ChooseFontA(&noPlace));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
  // The empty history shows that neither refused request opened a dialog.
  EXPECT_TRUE(responder::History().empty());
}

}  // namespace
}  // namespace choosers
