// The retouch dialog's Enhance fields typed into as the user types: the text stands while
// it is typed, the preview tries the gamma it reads, and leaving the field or Enter takes it
// in the field's form; OK applies the typed gamma to the still.
#include <array>
#include <cmath>
#include <string>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

class RetouchFields : public ProgramOnX {
 protected:
  // The program with a still of the chart (no sensor noise, so pictures repeat), the still in
  // the large pane, and the retouch dialog open on it.
  void OpenRetouchOnAStill() {
    Set("BOARD_NOISE", "0");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Capture());
    still_ = Shot();
    ASSERT_NO_FATAL_FAILURE(Menu(kImageTitle, "r"));
    const auto caption = WaitForDialog("the retouch dialog");
    ASSERT_TRUE(caption);
    dialog_ = *caption;
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Distinct(p, Preview()) > 8; }, "the preview"));
    unedited_ = Shot();
  }

  // Places in the dialog, from its caption bar: the preview (its top-left part, which no
  // question box covers), the Enhance page's gamma field and the dialog's OK button.
  RECT Preview() const {
    return RECT{dialog_.left + 20, dialog_.bottom + 30, dialog_.left + 320, dialog_.bottom + 250};
  }
  RECT GammaField() const {
    return RECT{dialog_.left + kGamma.left, dialog_.bottom + kGamma.top, dialog_.left + kGamma.right,
                dialog_.bottom + kGamma.bottom};
  }
  POINT OkButton() const { return POINT{dialog_.left + kOk.x, dialog_.bottom + kOk.y}; }

  // A click into the gamma field, its text chosen with Home and Shift+End, and `text` typed.
  void TypeGamma(const std::string& text) {
    const RECT field = GammaField();
    Click(POINT{(field.left + field.right) / 2, (field.top + field.bottom) / 2});
    ASSERT_TRUE(WaitForCaret(field));
    Press("Home");
    Press("shift+End");
    Type(text);
  }

  // Whether `area` of `now` shows `area` of `before` with the gamma applied: mean levels
  // within a few of the levels 255 x (v / 255)^(1 / gamma).
  static bool ShowsGamma(const Picture& before, const Picture& now, const RECT& area, double gamma) {
    std::array<double, 3> sum{};
    double n = 0;
    ForEach(before, area, [&](int, int, uint32_t px) {
      const int v[3] = {Red(px), Green(px), Blue(px)};
      for (int c = 0; c < 3; ++c) sum[c] += 255.0 * std::pow(v[c] / 255.0, 1.0 / gamma);
      ++n;
    });
    const auto seen = Mean(now, area);
    for (int c = 0; c < 3; ++c)
      if (n == 0 || std::abs(seen[c] - sum[c] / n) > 4) return false;
    return true;
  }

  // The question whether to apply what is pending, answered with its default, OK; then the
  // dialog is gone and the large pane shows the still with `gamma` applied.
  void AnswerAndSeeTheStillAt(double gamma) {
    ASSERT_TRUE(WaitForDialog("the question whether to apply the change", dialog_));
    Press("Return");
    ASSERT_TRUE(WaitForMainWindowActive("the retouch dialog gone"));
    const RECT large = LargePane();
    EXPECT_TRUE(WaitForScreen([&](const Picture& p) { return ShowsGamma(still_, p, large, gamma); },
                              "the still at gamma " + std::to_string(gamma)));
  }

  static constexpr int kImageTitle = 1;
  // The gamma field and the OK button from the caption bar's bottom-left, in pixels.
  static constexpr RECT kGamma{863, 194, 932, 214};
  static constexpr POINT kOk{808, 503};

  RECT dialog_{};
  Picture still_, unedited_;
};

// "1.5" typed into the gamma field stays "1.5" while the preview already shows gamma 1.5;
// Tab takes it as " 1.50", and OK (with the question answered) gives the still gamma 1.5.
TEST_F(RetouchFields, WhatIsTypedStandsAndTabTakesIt) {
  ASSERT_NO_FATAL_FAILURE(OpenRetouchOnAStill());
  ASSERT_NO_FATAL_FAILURE(TypeGamma("1.5"));
  const RECT preview = Preview();
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return ShowsGamma(unedited_, p, preview, 1.5); },
                            "the preview at gamma 1.5"));
  // The caret blinks in the field.
  ExpectShows(GammaField(), "retouch-gamma-typed.png", testenv::Tolerance{0, 40});
  Press("Tab");
  ExpectShows(GammaField(), "retouch-gamma-taken.png");
  EXPECT_TRUE(ShowsGamma(unedited_, Shot(), preview, 1.5));
  Click(OkButton());
  ASSERT_NO_FATAL_FAILURE(AnswerAndSeeTheStillAt(1.5));
}

// "2.00" and Enter: gamma 2, not 0.05 and a black preview. The field shows " 2.00" and the
// still gets gamma 2 at OK.
TEST_F(RetouchFields, TwoPointZeroAndEnterAreGammaTwo) {
  ASSERT_NO_FATAL_FAILURE(OpenRetouchOnAStill());
  ASSERT_NO_FATAL_FAILURE(TypeGamma("2.00"));
  Press("Return");
  // Enter reaching the dialog's OK as well asks the question at once; a click on OK, which
  // then waits behind the question, asks it otherwise.
  Click(OkButton());
  ASSERT_TRUE(WaitForDialog("the question whether to apply the change", dialog_));
  // The box shows as it opens; the preview under it paints in the box's loop.
  const RECT preview = Preview();
  EXPECT_TRUE(WaitForScreen([&](const Picture& p) { return ShowsGamma(unedited_, p, preview, 2.0); },
                            "the preview at gamma 2"));
  ExpectShows(GammaField(), "retouch-gamma-two.png");
  ASSERT_NO_FATAL_FAILURE(AnswerAndSeeTheStillAt(2.0));
}

}  // namespace
}  // namespace acceptance
