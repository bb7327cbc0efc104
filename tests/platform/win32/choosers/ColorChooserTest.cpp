/*
 * Tests ChooseColorA through the ChooserTest fixture. Each test builds a request with Request and
 * registers an OnDialog callback that reads the open dialog's controls and presses its buttons. It
 * then calls ChooseColorA, which returns once the callback closes the dialog. The fixture's custom
 * array is passed as lpCustColors, so whatever the dialog writes back to the custom colours lands
 * there and is checked afterwards.
 */
#include "ChooserFixture.h"
#include "WindowShot.h"

namespace choosers {
namespace {

class ColorChooser : public ChooserTest {
 protected:
  // gtest makes a new fixture for each test, so all 16 entries start at zero every time.
  COLORREF custom[16] = {};
  // Fills only the size, start colour, custom-colour array and flags; every other field stays
  // zero.
  CHOOSECOLORA Request(DWORD flags, COLORREF initial) {
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.rgbResult = initial;
    cc.lpCustColors = custom;
    cc.Flags = flags;
    return cc;
  }
};

// Opened whole, as the annotation and scale dialogs' colour buttons open it (its picture
// is the documentation's).
TEST_F(ColorChooser, StartsOnTheGivenColourAndReturnsItUnchanged) {
  const testenv::WindowShots shots;
  custom[3] = RGB(1, 2, 3);
  CHOOSECOLORA cc = Request(CC_RGBINIT | CC_FULLOPEN, RGB(12, 34, 56));
  std::string red;
  OnDialog([&](HWND d) {
    shots.Shoot(d, "color-chooser.png");
    red = Text(d, COLOR_RED);
    Press(d, IDOK);
  });
  ASSERT_TRUE(ChooseColorA(&cc));
  // The red edit shows the start colour's red channel in decimal.
  EXPECT_EQ(red, "12");
  EXPECT_EQ(cc.rgbResult, RGB(12, 34, 56));
  // An entry the dialog did not touch comes back as it went in.
  EXPECT_EQ(custom[3], RGB(1, 2, 3));
}

TEST_F(ColorChooser, ClickingABasicColourChoosesIt) {
  CHOOSECOLORA cc = Request(0, RGB(9, 9, 9));  // no CC_RGBINIT: the start is black
  std::string startRed;
  OnDialog([&](HWND d) {
    startRed = Text(d, COLOR_RED);
    RECT r{8, 18, 8, 18};  // inside the top-left cell of the basic grid
    // MapDialogRect turns dialog units into pixels for this dialog's font, so the click lands in
    // the same cell whatever the font size.
    MapDialogRect(d, &r);
    // Both halves of the click go to the dialog itself, with client coordinates packed into
    // lParam.
    SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left, r.top));
    SendMessageA(d, WM_LBUTTONUP, 0, MAKELPARAM(r.left, r.top));
    Press(d, IDOK);
  });
  ASSERT_TRUE(ChooseColorA(&cc));
  EXPECT_EQ(startRed, "0");
  // The colour of the top-left basic cell, replacing the black start.
  EXPECT_EQ(cc.rgbResult, RGB(255, 128, 128));
}

TEST_F(ColorChooser, MixedColourIsAddedToTheCustomColours) {
  CHOOSECOLORA cc = Request(0, 0);
  bool hiddenAtStart = false, shownAfterMix = false;
  OnDialog([&](HWND d) {
    // Without CC_FULLOPEN the mixing half, and the red edit with it, stays hidden until COLOR_MIX
    // is pressed.
    hiddenAtStart = !IsWindowVisible(GetDlgItem(d, COLOR_RED));
    Press(d, COLOR_MIX);
    shownAfterMix = IsWindowVisible(GetDlgItem(d, COLOR_RED)) != FALSE;
    Type(d, COLOR_RED, "10");
    Type(d, COLOR_GREEN, "300");  // more than a channel holds
    Type(d, COLOR_BLUE, "30");
    Press(d, COLOR_ADD);
    Press(d, IDOK);
  });
  ASSERT_TRUE(ChooseColorA(&cc));
  EXPECT_TRUE(hiddenAtStart);
  EXPECT_TRUE(shownAfterMix);
  // Green typed as 300 is clamped to 255.
  EXPECT_EQ(cc.rgbResult, RGB(10, 255, 30));
  // The first added colour fills slot 0.
  EXPECT_EQ(custom[0], RGB(10, 255, 30));
}

TEST_F(ColorChooser, CancelChangesNothing) {
  CHOOSECOLORA cc = Request(CC_RGBINIT | CC_FULLOPEN, RGB(1, 1, 1));
  OnDialog([&](HWND d) {
    Type(d, COLOR_RED, "200");
    Press(d, COLOR_ADD);
    Press(d, IDCANCEL);
  });
  EXPECT_FALSE(ChooseColorA(&cc));
  EXPECT_EQ(CommDlgExtendedError(), 0u);  // a cancel is no error
  EXPECT_EQ(cc.rgbResult, RGB(1, 1, 1));
  // COLOR_ADD was pressed before the cancel, yet slot 0 stays zero, so nothing added is written
  // back.
  EXPECT_EQ(custom[0], RGB(0, 0, 0));
}

TEST_F(ColorChooser, RefusesARequestWithoutCustomColours) {
  CHOOSECOLORA cc = Request(0, 0);
  cc.lpCustColors = nullptr;
  EXPECT_FALSE(ChooseColorA(&cc));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
  EXPECT_TRUE(responder::History().empty());  // no dialog was shown
}

}  // namespace
}  // namespace choosers
