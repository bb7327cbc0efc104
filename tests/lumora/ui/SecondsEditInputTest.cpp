// The long-exposure seconds edit under the operator's hand: a click into it and digits
// typed, entering where the display's input enters, with the half-second pause before a
// value is applied passing on the virtual clock. The program's own fonts draw it, as the
// operator sees it: three digits fit, the value stands whole at the right of the field,
// and the keyboard stays in the edit between digits.
#include <gtest/gtest.h>

#include <string>

#include "Clock.h"
#include "SettingsSheetRig.h"
#include "user/Driver.h"

namespace {

namespace driver = plat::user::driver;

constexpr int kSecondsEdit = 1016;

class SecondsEdit : public SettingsSheetRig {
 protected:
  // Started in long-exposure mode at 10 seconds, drawn with the installed fonts.
  void StartAtTenSeconds() {
    Set("FONT", "");
    WritePrivateProfileStringA("USER", "LongExposureMode", "1", kIni);
    WritePrivateProfileStringA("USER", "LongExposureTime", "10", kIni);
    StartPanel((std::string("/i ") + kIni).c_str());
    ASSERT_FALSE(HasFatalFailure());
    edit = ::GetDlgItem(panel->m_hWnd, kSecondsEdit);
    ASSERT_TRUE(::IsWindowEnabled(edit));
    // The start-up splash lies over the panel for its first seconds.
    ASSERT_TRUE(PumpUntil([&] { return ::WindowFromPoint(Where()) == edit; }));
    // From here the pause before a value is applied passes on the virtual clock.
    plat::clock::UseVirtual(true, 100);
  }
  void TearDown() override {
    plat::clock::UseVirtual(false);
    SettingsSheetRig::TearDown();
  }
  // Near the edit's right end, where its digits stand.
  POINT Where() const {
    RECT r;
    ::GetWindowRect(edit, &r);
    return POINT{r.right - 4, (r.top + r.bottom) / 2};
  }
  // A click into the edit, then everything in it selected by the keys.
  void SelectAll() {
    const POINT p = Where();
    driver::Click(p.x, p.y);
    Pump();
    ASSERT_EQ(::GetFocus(), edit);
    driver::PressKey(VK_END);
    driver::PressKey(VK_HOME, driver::kShift);
    Pump();
  }
  // Keys typed, and every message they cause handled: the pause of half a second after
  // the first digit, the value's application, and a correction's own change after it.
  void Type(const std::string& text) {
    driver::TypeText(text);
    Pump();
  }
  void Press(UINT vk) {
    driver::PressKey(vk);
    Pump();
  }
  // The edit's ink: its first and last client columns that are not its black paper.
  std::pair<int, int> Inked() const {
    ::UpdateWindow(edit);
    RECT rc;
    ::GetClientRect(edit, &rc);
    HDC dc = ::GetDC(edit);
    int first = -1, last = -1;
    for (int x = 0; x < rc.right; ++x)
      for (int y = 0; y < rc.bottom; ++y)
        if (::GetPixel(dc, x, y) == RGB(0, 255, 0)) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    ::ReleaseDC(edit, dc);
    return {first, last};
  }
  // How wide `text` is in the edit's font.
  int Extent(const std::string& text) const {
    HDC dc = ::GetDC(edit);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(edit, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(edit, dc);
    return size.cx;
  }

  static constexpr const char* kIni = "C:\\Frame\\seconds.ini";
  HWND edit = nullptr;
};

// What is typed over the whole edit, and what the panel makes of it half a second later.
TEST_F(SecondsEdit, TypedSecondsAreAppliedOrCorrectedToTheRange) {
  StartAtTenSeconds();
  struct Case {
    const char* typed;
    bool prompt;  // the range prompt before the correction
    UINT seconds;
    const char* readout;
  } cases[] = {
      {"150", false, 150, "  150s"}, {"200", true, 170, "  170s"}, {"5", false, 5, "    5s"},
      {"0", true, 1, "    1s"},      {"170", false, 170, "  170s"}, {"99", false, 99, "   99s"},
  };
  for (const auto& c : cases) {
    boxes.clear();
    if (c.prompt) AnswerBox();
    SelectAll();
    ASSERT_FALSE(HasFatalFailure());
    Type(c.typed);
    EXPECT_EQ(boxes, c.prompt ? std::vector<std::string>{"Please enter an integer between 1 and 170."}
                              : std::vector<std::string>{})
        << c.typed;
    EXPECT_EQ(ItemText(kSecondsEdit), std::to_string(c.seconds)) << c.typed;
    EXPECT_EQ(doc->GetLongExposureTime(), c.seconds) << c.typed;
    EXPECT_EQ(std::string(panel->Readout().GetText()), c.readout) << c.typed;
  }
  // A fourth digit does not fit the field: it is refused, as on any single-line field.
  SelectAll();
  Type("1234");
  EXPECT_EQ(ItemText(kSecondsEdit), "123");
  EXPECT_EQ(doc->GetLongExposureTime(), 123u);
}

// Digits typed slowly, each after the last one's value was applied: the keyboard stays in
// the edit, and each digit adds to the number.
TEST_F(SecondsEdit, DigitsTypedMoreThanHalfASecondApartAllCount) {
  StartAtTenSeconds();
  SelectAll();
  ASSERT_FALSE(HasFatalFailure());
  for (const auto& [digit, seconds] : {std::pair{"1", 1u}, std::pair{"5", 15u}, std::pair{"0", 150u}}) {
    Type(digit);
    ::Sleep(700);  // the operator looks at the picture before the next digit
    Pump();
    EXPECT_EQ(doc->GetLongExposureTime(), seconds) << digit;
    EXPECT_EQ(::GetFocus(), edit) << "after " << digit;
  }
  EXPECT_EQ(ItemText(kSecondsEdit), "150");
}

// The value shown is the value applied, whole and at the right of the field: after 170,
// two digits taken back and a 0 typed, the field shows 10, not a scrolled-off 0.
TEST_F(SecondsEdit, TheFieldShowsTheWholeValueAtItsRight) {
  StartAtTenSeconds();
  AnswerBox();
  SelectAll();
  ASSERT_FALSE(HasFatalFailure());
  Type("200");
  ASSERT_EQ(ItemText(kSecondsEdit), "170");
  Press(VK_END);
  Press(VK_BACK);
  Press(VK_BACK);
  Type("0");
  ASSERT_EQ(ItemText(kSecondsEdit), "10");
  EXPECT_EQ(doc->GetLongExposureTime(), 10u);
  // Judged without the caret beside the digits.
  ::SetFocus(frame->m_hWnd);
  RECT rc;
  ::GetClientRect(edit, &rc);
  // The digits stand at the right margin; the 1 shows left of where a lone 0 would start.
  const int right = rc.right - 2;
  const auto [first, last] = Inked();
  EXPECT_NEAR(last, right - 1, 2) << "at the right of the field";
  EXPECT_GE(first, right - Extent("10")) << "no more than the two digits";
  EXPECT_LT(first, right - Extent("0")) << "the 1 in sight";
}

}  // namespace
