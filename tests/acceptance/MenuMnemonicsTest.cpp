// The menus' mnemonics on the real program: worked by keys (Alt alone, Alt and a menu's
// letter, a key in a menu the mouse opened), the menu bar and the open menu underline the
// letter each item is chosen by, and keep it as the keys move from menu to menu; opened by the
// mouse, they show none, and the bar shows none once the menus are closed. Judged against
// reviewed pictures of the screen. Left by keys as Windows leaves them, the menus give the
// window back at once: the next click is the window's.
#include <filesystem>
#include <string>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

class MenuMnemonics : public ProgramOnX {
 protected:
  static constexpr int kImageMenu = 1;

  // The menu bar, and the bar with the Image menu dropped under it (over the toolbar).
  RECT Bar() const { return InMain(RECT{3, 21, 300, 40}); }
  RECT BarAndImageMenu() const { return InMain(RECT{3, 21, 160, 112}); }

  // Image dropped by a click: no letter underlined.
  void ClickImageMenu() {
    ASSERT_NO_FATAL_FAILURE(Menu(kImageMenu, ""));
    ExpectShows(BarAndImageMenu(), "menu-image-mouse.png");
  }
  // Escape closes the open menu, and Escape again leaves the bar: until the bar and the place
  // of the Image menu look as in `before`.
  bool LeaveMenus(const Picture& before, const std::string& what) {
    Press("Escape");
    Press("Escape");
    return WaitForScreen([&](const Picture& p) { return Changed(before, p, BarAndImageMenu()) == 0; }, what);
  }
};

// Alt alone: File is chosen and every title shows its letter; Escape leaves the bar as it
// was. Alt+I drops Image with "Retouch...", "Scale..." and "Annotation..." underlined at R, S
// and A; the same menu opened by a click shows no letter until a key (Down) works it.
TEST_F(MenuMnemonics, UnderlinedWhenTheMenusAreWorkedByKeys) {
  ASSERT_NO_FATAL_FAILURE(StartLive());  // the window takes keys once live view shows
  const Picture before = Shot();
  Press("alt");
  ExpectShows(Bar(), "menu-bar-keys.png");
  Press("Escape");
  EXPECT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(before, p, Bar()) == 0; }, "the bar as before"));
  Press("alt+i");
  ExpectShows(BarAndImageMenu(), "menu-image-keys.png");
  ASSERT_TRUE(LeaveMenus(before, "the menus closed"));
  ASSERT_NO_FATAL_FAILURE(ClickImageMenu());
  Press("Down");
  ExpectShows(BarAndImageMenu(), "menu-image-keys.png");
  EXPECT_TRUE(LeaveMenus(before, "the menus closed again"));
}

// Alt+F and then Right drops Image as Alt+I does: every title keeps its letter underlined
// and Image is drawn pushed; Left from View comes back to it the same. Escape from Image
// opened by a click leaves the bar in menu mode, and it shows so: Image stays chosen, the
// letters underlined, until Down drops the menu again or the menus are left.
TEST_F(MenuMnemonics, CuesStayWhileKeysMoveFromMenuToMenu) {
  ASSERT_NO_FATAL_FAILURE(StartLive());
  const Picture before = Shot();
  Press("alt+f");
  Press("Right");
  ExpectShows(BarAndImageMenu(), "menu-image-keys.png");
  Press("Right");
  Press("Left");
  ExpectShows(BarAndImageMenu(), "menu-image-keys.png");
  ASSERT_TRUE(LeaveMenus(before, "the menus closed"));
  ASSERT_NO_FATAL_FAILURE(ClickImageMenu());
  Press("Escape");
  ExpectShows(BarAndImageMenu(), "menu-bar-image-chosen.png");
  Press("Down");
  ExpectShows(BarAndImageMenu(), "menu-image-keys.png");
  EXPECT_TRUE(LeaveMenus(before, "the menus closed again"));
}

// Alt and Alt again, Alt and Escape, and Alt+F with File dropped and then Alt: each leaves the
// menus, the bar and the place of the menu as they were, and the one click on EXPOSURE that
// follows takes a picture (saved by itself into the save folder).
TEST_F(MenuMnemonics, LeftByKeysTheMenusLetTheNextClickTakeAPicture) {
  namespace fs = std::filesystem;
  fs::create_directories(DriveC() + "/Image");
  WriteIni("[USER]\r\nFineMode=0\r\nQuickPhotoMode=13\r\nFileFormat=0\r\nAutoSave=1\r\nSaveFolder=C:\\Image\\\r\n");
  ASSERT_NO_FATAL_FAILURE(StartLive());
  const struct {
    const char* enter;
    const char* leave;
  } ways[] = {{"alt", "alt"}, {"alt", "Escape"}, {"alt+f", "alt"}};
  size_t pictures = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(std::string(way.enter) + " then " + way.leave);
    ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));  // the window takes input again
    const Picture before = Shot();
    Press(way.enter);
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(before, p, Bar()) > 0; }, "the bar in menu mode"));
    Press(way.leave);
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(before, p, BarAndImageMenu()) == 0; },
                              "the menus left"));
    Click(InMain(749, 470));  // EXPOSURE, once
    ++pictures;
    ASSERT_TRUE(WaitUntil(
        [&] {
          size_t n = 0;
          for (const auto& e : fs::directory_iterator(Native("C:\\Image"))) n += e.path().extension() == ".jpg";
          return n == pictures;
        },
        "the picture saved"));
  }
}

}  // namespace
}  // namespace acceptance
