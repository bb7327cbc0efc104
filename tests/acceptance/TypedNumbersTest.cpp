// Numbers typed into the settings pages' edits on the real program, as the user types them:
// an edit emptied with BackSpace stays empty (it is not refilled with the caret before the
// value, which made a typed 7 into 71), the next number typed is the one taken, and an edit
// left empty shows the value in force again. Judged by the screen and the INI.
#include "ProgramOnX.h"

namespace acceptance {
namespace {

// Places in the main window (its top-left 0, 0): the tabs of the settings pages, and the
// numeric edits (their inside, within the sunken frame).
constexpr POINT kLiveTab{812, 532}, kTimerTab{870, 532}, kOptionTab{935, 532};
constexpr RECT kShots{816, 625, 868, 641}, kRed{789, 667, 817, 683}, kContrast{852, 568, 883, 584},
    kShadingLevel{828, 627, 859, 643};

class TypedNumbers : public ProgramOnX {
 protected:
  void StartLive() {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Distinct(p, SmallPane()) > 200; }, "the live picture"));
  }
  // A settings page brought up by its tab, once the page area shows it.
  void OpenPage(POINT tab) {
    const RECT page = InMain(RECT{650, 545, 930, 690});
    const Picture before = Shot();
    ASSERT_TRUE(ClickUntil(InMain(tab.x, tab.y), [&](const Picture& p) { return Changed(before, p, page) > 500; },
                           "the page"));
  }
  // The columns inside an edit that hold dark pixels: its digits and its caret.
  int Ink(const Picture& p, const RECT& edit) const {
    const RECT place = InMain(edit);
    int columns = 0;
    for (int x = place.left; x < place.right; ++x)
      columns += Count(p, RECT{x, place.top, x + 1, place.bottom},
                       [](uint32_t px) { return Red(px) < 100 && Green(px) < 100 && Blue(px) < 100; }) > 0;
    return columns;
  }
  // A click into the edit, taken once its caret shows (the edit's picture changes).
  void ClickInto(const RECT& edit) {
    const RECT place = InMain(edit);
    const Picture before = Shot();
    ASSERT_TRUE(ClickUntil(POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2},
                           [&](const Picture& p) { return Changed(before, p, place) > 0; }, "the caret in the edit"));
  }
  // Until the edit holds no digit: at most its caret, one upright line (a "1" takes more).
  bool ShowsEmpty(const RECT& edit, const std::string& what) {
    return WaitForScreen([&](const Picture& p) { return Ink(p, edit) <= 1; }, what);
  }
  void Close() {
    EXPECT_EQ(CloseByAltF4(), 0);
  }
  std::string User(const std::string& key) const { return Ini("USER", key); }
};

// The shot count 12, End and BackSpace twice: the edit stays empty, and 7 typed then is the
// count the program keeps (not 71).
TEST_F(TypedNumbers, TheShotCountEmptiedByBackSpaceTakesTheNextNumber) {
  WriteIni("[USER]\r\nTotalShots=12\r\n");
  ASSERT_NO_FATAL_FAILURE(StartLive());
  ASSERT_NO_FATAL_FAILURE(OpenPage(kTimerTab));
  ASSERT_NO_FATAL_FAILURE(ClickInto(kShots));
  Press("End");
  Press("BackSpace");
  Press("BackSpace");
  ASSERT_TRUE(ShowsEmpty(kShots, "the emptied count left empty"));
  Type("7");
  Close();
  EXPECT_EQ(User("TotalShots"), "7");
}

// Ctrl+A, 5, BackSpace, 9 gives 9 (not 59); then the count emptied and left by Tab shows
// the count in force again, as it showed before it was emptied.
TEST_F(TypedNumbers, TheShotCountLeftEmptyShowsTheCountInForce) {
  WriteIni("[USER]\r\nTotalShots=12\r\n");
  ASSERT_NO_FATAL_FAILURE(StartLive());
  ASSERT_NO_FATAL_FAILURE(OpenPage(kTimerTab));
  ASSERT_NO_FATAL_FAILURE(ClickInto(kShots));
  Press("ctrl+a");
  Type("5");
  Press("BackSpace");
  ASSERT_TRUE(ShowsEmpty(kShots, "the count emptied"));
  Type("9");
  Press("Tab");
  // The focus has left the edit once its caret stays away: the same picture a while on.
  const RECT place = InMain(kShots);
  Picture nine = Shot();
  ASSERT_TRUE(WaitForScreen(
      [&](const Picture& p) {
        const bool settled = Ink(p, kShots) >= 2 && Changed(nine, p, place) == 0;
        nine = p;
        return settled;
      },
      "9 shown without the caret"));
  ASSERT_NO_FATAL_FAILURE(ClickInto(kShots));
  Press("End");
  Press("BackSpace");
  ASSERT_TRUE(ShowsEmpty(kShots, "the count emptied again"));
  Press("Tab");
  EXPECT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(nine, p, place) == 0; },
                            "the count in force, 9, back in the edit left empty"));
  Close();
  EXPECT_EQ(User("TotalShots"), "9");
}

// The other pages' numbers the same way: R on the Live page, Contrast and the shading level
// on the Option page, each emptied by BackSpace and typed anew.
TEST_F(TypedNumbers, TheOtherPagesNumbersTakeWhatIsTyped) {
  ASSERT_NO_FATAL_FAILURE(StartLive());
  const struct {
    POINT tab;
    RECT edit;
    const char* typed;
  } edits[] = {{kLiveTab, kRed, "-4"}, {kOptionTab, kContrast, "9"}, {kOptionTab, kShadingLevel, "60"}};
  POINT shown{0, 0};
  for (const auto& e : edits) {
    SCOPED_TRACE(e.typed);
    if (e.tab.x != shown.x) {
      ASSERT_NO_FATAL_FAILURE(OpenPage(e.tab));
    }
    shown = e.tab;
    ASSERT_NO_FATAL_FAILURE(ClickInto(e.edit));
    Press("End");
    Press("BackSpace");
    ASSERT_TRUE(ShowsEmpty(e.edit, "the emptied edit left empty"));
    Type(e.typed);
    Press("Tab");
  }
  Close();
  EXPECT_EQ(User("RGBRed"), "-4");
  EXPECT_EQ(User("ContrastOffset"), "9");
  EXPECT_EQ(User("ShadingLevel"), "60");
}

}  // namespace
}  // namespace acceptance
