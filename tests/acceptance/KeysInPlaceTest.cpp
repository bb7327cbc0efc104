// Keys reach what the user works on, wherever the last click left the focus: the File menu's
// shortcuts from the camera panel, a settings tab and the thumbnail strip; a box of the Scale
// window brought back with the keys by a click on the main window; Esc and Enter ending the
// retouch dialog from a control of its page. Judged by the windows that come and go on the
// screen and the files the program writes.
#include <filesystem>
#include <optional>
#include <string>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

// Places in the main window (its top-left 0, 0): the Normal sensitivity (the one chosen), the
// Photo tab, the thumbnail strip's first-page button, a bare part of the toolbar.
constexpr POINT kNormal{831, 369}, kPhotoTab{699, 532}, kStripButton{15, 650}, kToolbar{700, 60};
// In the retouch dialog (its window's top-left 0, 0): the Brightness field of its first page.
constexpr POINT kBrightness{900, 91};
constexpr int kFrame = 3;

class KeysInPlace : public ProgramOnX {
 protected:
  void StartLive() { ProgramOnX::StartLive(&main_); }
  // Whether a file under C:\Image was written since `since`.
  bool SavedSince(fs::file_time_type since) {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(Native("C:\\Image"), ec))
      if (e.is_regular_file(ec) && e.file_size(ec) > 0 && e.last_write_time(ec) >= since) return true;
    return false;
  }

  std::optional<RECT> main_;
};

// A still taken; then with the focus in each place, Ctrl+O opens the Open dialog, Ctrl+P the
// print dialog (Esc closes each), and Ctrl+S saves the still (over its file after the first).
TEST_F(KeysInPlace, TheFileShortcutsWorkFromThePanelASettingsTabAndTheStrip) {
  StartLive();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(Capture());
  struct Place {
    const char* name;
    POINT at;
  };
  // A dialog (or box) over the main window is the active window.
  const auto dialogUp = [&](const Picture& p) {
    const auto active = acceptance::ActiveCaption(p);
    return active && active->top != main_->top;
  };
  for (const Place& place : {Place{"the camera panel", kNormal}, Place{"a settings tab", kPhotoTab},
                             Place{"the thumbnail strip", kStripButton}}) {
    SCOPED_TRACE(place.name);
    // The click and the shortcut again after a while, should the program still be busy
    // with the last command (a shortcut is not taken meanwhile).
    const auto press = [&](const char* shortcut) {
      return [&, shortcut] {
        Click(InMain(place.at.x, place.at.y));
        Press(shortcut);
      };
    };
    for (const char* shortcut : {"ctrl+o", "ctrl+p"}) {
      SCOPED_TRACE(shortcut);
      ASSERT_TRUE(ActUntil(press(shortcut), dialogUp, "the dialog of the shortcut"));
      Press("Escape");
      ASSERT_TRUE(WaitForMainWindowActive("the dialog closed"));
    }
    const auto since = fs::file_time_type::clock::now();
    ASSERT_TRUE(ActUntil(press("ctrl+s"), [&](const Picture& p) { return SavedSince(since) || dialogUp(p); },
                         "the still saved by Ctrl+S, or the question whether to overwrite it"));
    // Saved again, the still's file is there: the box that asks to overwrite it is answered Yes.
    if (dialogUp(Shot())) Press("Return");
    ASSERT_TRUE(WaitUntil([&] { return SavedSince(since); }, "the still saved by Ctrl+S"));
    ASSERT_TRUE(WaitForMainWindowActive("the main window after the save"));
  }
}

// Image > Scale, its details, the Measurement source, Measuring Pixels with no still: a box
// says there is no picture. A click on the main window (its toolbar, its live picture) brings
// the box back with the keys: Esc or Enter then answers it, and the Scale window is active.
TEST_F(KeysInPlace, AClickOnTheMainWindowGivesTheBoxOfTheScaleWindowTheKeys) {
  StartLive();
  ASSERT_FALSE(HasFatalFailure());
  Menu(1, "s");
  const std::optional<RECT> scale = WaitForDialog("the Scale window", main_);
  ASSERT_TRUE(scale);
  const Picture shortWindow = Shot();
  Click(DialogPoint(*scale, 384, 70));
  const RECT below{scale->left, scale->bottom + 200, scale->left + 120, scale->bottom + 240};
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(shortWindow, p, below) > 100; }, "the details"));
  Click(DialogPoint(*scale, 16, 142));
  struct Way {
    const char* what;
    POINT at;
    const char* key;
  };
  const RECT live = SmallPane();
  for (const Way& way : {Way{"the toolbar", InMain(kToolbar.x, kToolbar.y), "Escape"},
                         Way{"the live picture", POINT{(live.left + live.right) / 2, (live.top + live.bottom) / 2}, "Return"}}) {
    SCOPED_TRACE(way.what);
    Click(DialogPoint(*scale, 35, 160));
    const std::optional<RECT> box = WaitForDialog("the box over the Scale window", scale);
    ASSERT_TRUE(box);
    Click(way.at);
    Press(way.key);
    ASSERT_TRUE(WaitForDialog("the Scale window active again", box));
    EXPECT_EQ(ActiveCaption()->top, scale->top);
  }
}

// Image > Retouch on a still; a click into the Brightness field of the first page, then Esc
// cancels the dialog. Opened again: from the field, Tab to its slider and Enter ends it (OK).
TEST_F(KeysInPlace, EscAndEnterEndTheRetouchDialogFromItsPage) {
  StartLive();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(Capture());
  for (const bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Tab and Enter" : "Esc");
    Menu(1, "r");
    const std::optional<RECT> retouch = WaitForDialog("the Retouch dialog", main_);
    ASSERT_TRUE(retouch);
    const POINT field{retouch->left - kFrame + kBrightness.x, retouch->top - kFrame + kBrightness.y};
    const RECT fieldArea{field.x - 30, field.y - 6, field.x + 30, field.y + 6};
    Click(field);
    ASSERT_TRUE(WaitForCaret(fieldArea));
    if (enter) {
      Press("Tab");
      Press("Return");
    } else {
      Press("Escape");
    }
    ASSERT_TRUE(WaitForMainWindowActive("the Retouch dialog ended"));
  }
}

}  // namespace
}  // namespace acceptance
