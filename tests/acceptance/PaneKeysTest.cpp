// F6 and Shift+F6 move the keys from pane to pane of the main window, so that the keyboard
// reaches the thumbnail strip and the camera panel: each pane reached shows it by what its
// controls then do with the keys. Judged by the screen.
#include <functional>
#include <string>
#include <vector>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

// In the main window (its top-left 0, 0): the panel's Normal and High sensitivity.
constexpr RECT kNormalDot{827, 365, 836, 374}, kHighDot{902, 365, 911, 374};

int Black(const Picture& p, RECT r) { return Count(p, r, [](uint32_t px) { return px == 0; }); }

class PaneKeys : public ProgramOnX {
 protected:
  // Twelve pictures, two pages and a bit of the strip: a page button takes a press on any page.
  void PutTwelvePictures() {
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) names.push_back("p" + std::to_string(100 + i) + ".jpg");
    ASSERT_NO_FATAL_FAILURE(PutPictures(names, 160, 128, "gray20", "gray80"));
  }
  // Every one of the strip's five titles differs from `before`: another page shows, to its
  // last slot (whose title is painted once the strip's work is over).
  bool Paged(const Picture& before, const Picture& p) const {
    for (int slot = 0; slot < 5; ++slot)
      if (Changed(before, p, InMain(RECT{58 + 110 * slot, 592, 156 + 110 * slot, 620})) == 0) return false;
    return true;
  }
  bool High(const Picture& p) const { return Black(p, InMain(kHighDot)) > 4 && Black(p, InMain(kNormalDot)) == 0; }
  // A click on the large picture gives it the keys, then `keys` are pressed. Done again after
  // a while should the window have been shut for a moment of work meanwhile (a key met then
  // is dropped), each time from the large picture.
  bool FromThePicture(const std::vector<std::string>& keys, const std::function<bool(const Picture&)>& done,
                      const std::string& what) {
    return ActUntil(
        [&] {
          Click(InPane(320, 256));
          for (const std::string& key : keys) Press(key);
        },
        done, what);
  }
};

// The order is the panes' own: down the left column (the large picture, the strip), then
// down the right one (the small picture, the panel), and round again.
TEST_F(PaneKeys, F6ReachesTheStripAndThePanelAndShiftF6GoesBack) {
  ASSERT_NO_FATAL_FAILURE(PutTwelvePictures());
  StartLive();
  ASSERT_FALSE(HasFatalFailure());
  // F6: the strip's first page button has the keys, and Space shows the next page.
  const Picture first = Shot();
  ASSERT_TRUE(FromThePicture({"F6", "space"}, [&](const Picture& p) { return Paged(first, p); },
                             "the strip paged by Space after F6"));
  // F6 twice more, past the small picture: the panel's first control has the keys; Tab goes
  // on to the sensitivity, where Down chooses High.
  ASSERT_FALSE(High(Shot()));
  ASSERT_TRUE(FromThePicture({"F6", "F6", "F6", "Tab", "Down"}, [&](const Picture& p) { return High(p); },
                             "High chosen in the panel by the keys"));
  SaveShot("panel");
  // Shift+F6 three times goes back through the panel and the small picture to the strip, which
  // pages on (three times F6 would have ended in the panel).
  const Picture second = Shot();
  ASSERT_TRUE(FromThePicture({"shift+F6", "shift+F6", "shift+F6", "space"},
                             [&](const Picture& p) { return Paged(second, p); }, "the strip paged by Space after Shift+F6"));
  ExitWithTheSettingsWritten();
  EXPECT_EQ(Ini("USER", "Sensitivity"), "1");
}

}  // namespace
}  // namespace acceptance
