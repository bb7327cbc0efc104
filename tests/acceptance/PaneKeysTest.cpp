// F6 and Shift+F6 move the keys from pane to pane of the main window, so that the keyboard
// reaches the thumbnail strip and the camera panel: each pane reached shows it by what its
// controls then do with the keys. Judged by the screen.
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
  // Twelve pictures, two pages and a bit of the strip: its page buttons all take a press
  // from the second page.
  void PutTwelvePictures() {
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) names.push_back("p" + std::to_string(100 + i) + ".jpg");
    ASSERT_NO_FATAL_FAILURE(PutPictures(names, 160, 128, "gray20", "gray80"));
  }
  // `key`, then Space for the control it gave the keys to: the strip shows another page.
  void PageTheStripWith(const std::string& key) {
    const Picture before = Shot();
    Press(key);
    Press("space");
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(before, p, Strip()) > 200; },
                              "the strip paged by Space after " + key));
    ASSERT_TRUE(WaitForMainWindowActive("the main window after the page"));
  }
  bool High(const Picture& p) const { return Black(p, InMain(kHighDot)) > 4 && Black(p, InMain(kNormalDot)) == 0; }
};

// The order is the panes' own: down the left column (the large picture, the strip), then
// down the right one (the small picture, the panel), and round again.
TEST_F(PaneKeys, F6ReachesTheStripAndThePanelAndShiftF6GoesBack) {
  ASSERT_NO_FATAL_FAILURE(PutTwelvePictures());
  StartLive();
  ASSERT_FALSE(HasFatalFailure());
  // The keys on the large picture.
  Click(InPane(320, 256));
  // F6: the strip's first page button takes Space, and the next page shows.
  ASSERT_NO_FATAL_FAILURE(PageTheStripWith("F6"));
  // Twice more: past the small picture to the panel, whose first control has the keys; Tab
  // goes on to the sensitivity, where Down chooses High.
  Press("F6");
  Press("F6");
  const Picture normal = Shot();
  ASSERT_FALSE(High(normal));
  Press("Tab");
  Press("Down");
  EXPECT_TRUE(WaitForScreen([&](const Picture& p) { return High(p); }, "High chosen in the panel by the keys"));
  SaveShot("panel");
  // Shift+F6 twice: back past the small picture to the strip, which pages on again.
  Press("shift+F6");
  ASSERT_NO_FATAL_FAILURE(PageTheStripWith("shift+F6"));
  ExitWithTheSettingsWritten();
  EXPECT_EQ(Ini("USER", "Sensitivity"), "1");
}

}  // namespace
}  // namespace acceptance
