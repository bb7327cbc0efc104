// A close given at the very instant of a click, on the real program: a click on the File
// menu's title, a right click on the thumbnail strip (its own menu), and the File menu with
// Print Preview chosen in it once it shows. The close is SIGTERM (a logout) or the desktop's
// (its close box), ordered against the click by the program's own holds:
// - the close first: the click is given while the close is held where it reaches the windows,
//   so it meets the close's shut-down, which takes no input: no menu opens;
// - the click first: by the desktop's close, the click is given while the close is held as
//   the program takes it in, so the menu opens with the close queued behind the click and
//   meets it inside its loop; by a signal, the menu shows before the signal comes. The close
//   ends the menu.
// Each time the program ends with status 0, its settings written, and nothing ran under the close.
#include <signal.h>

#include <filesystem>
#include <string>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

enum class ClickOn { kFileMenu, kStripMenu, kPrintPreview };
enum class ClosedBy { kSigterm, kDesktop };
enum class Comes { kCloseFirst, kClickFirst };

class CloseAndInput : public ProgramOnX, public testing::WithParamInterface<std::tuple<ClickOn, ClosedBy, Comes>> {
 protected:
  static constexpr const char* kIni = "C:\\Lumora\\Lumora.ini";

  ClickOn target() const { return std::get<0>(GetParam()); }
  ClosedBy by() const { return std::get<1>(GetParam()); }
  Comes order() const { return std::get<2>(GetParam()); }

  // Where the click goes: the File title, or the strip's middle slot (right button).
  POINT At() const {
    if (target() == ClickOn::kStripMenu) {
      const RECT t = StripThumbnail(2);
      return POINT{(t.left + t.right) / 2, (t.top + t.bottom) / 2};
    }
    return MenuTitle(0);
  }
  int ButtonOf() const { return target() == ClickOn::kStripMenu ? 3 : 1; }
  // A menu shows where the click opens one, while the main window's icon on its caption is as
  // it was: a window that has gone changes that too.
  bool MenuShows(const Picture& before, const Picture& now) const {
    const POINT at = At();
    const RECT menu = target() == ClickOn::kStripMenu ? RECT{at.x, at.y, at.x + 100, at.y + 60}
                                                     : RECT{at.x - 16, at.y + 11, at.x + 100, at.y + 31};
    return Changed(before, now, menu) > 200 && Changed(before, now, InMain(RECT{4, 4, 18, 18})) < 10;
  }
  void GiveTheClick() {
    X().Button(ButtonOf(), true);
    X().Button(ButtonOf(), false);
    X().Sync();
  }
  // The signal sent and counted by the program (held where it counts it, then let go).
  void SignalCounted() {
    Signal(SIGTERM);
    LetGo(CatchHeld("user.EndSignal", 1));
  }
};

TEST_P(CloseAndInput, TheProgramEndsAndNothingRunsUnderTheClose) {
  std::string holds;
  if (order() == Comes::kCloseFirst) holds = "user.CloseReachesWindows=hold:0:1";
  else if (by() == ClosedBy::kDesktop) holds = "user.DesktopClose=hold:0:1";
  if (by() == ClosedBy::kSigterm) holds += std::string(holds.empty() ? "" : ";") + "user.EndSignal=hold:0:1";
  Set("FAULTS", holds);
  fs::create_directories(DriveC() + "/Image");
  ASSERT_NO_FATAL_FAILURE(StartLive());
  // Print Preview is offered for a still.
  if (target() == ClickOn::kPrintPreview) {
    ASSERT_NO_FATAL_FAILURE(Capture());
  }
  MoveTo(At());
  const Picture before = Shot();
  fs::remove(Native(kIni));

  if (order() == Comes::kClickFirst && by() == ClosedBy::kSigterm) {
    GiveTheClick();
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return MenuShows(before, p); }, "the menu before the signal"));
    SignalCounted();
  } else {
    if (by() == ClosedBy::kSigterm) SignalCounted();
    else CloseByWindowManager();
    const int held = CatchHeld(order() == Comes::kCloseFirst ? "user.CloseReachesWindows" : "user.DesktopClose", 1);
    ASSERT_GE(held, 0);
    GiveTheClick();
    LetGo(held);
  }

  // Once the close has begun nothing opens: a menu the click may have opened ahead of it ends.
  bool menuSeen = false;
  WaitUntil(
      [&] {
        if (!Running()) return true;
        menuSeen = menuSeen || MenuShows(before, Shot());
        return menuSeen;
      },
      "the program's end or a menu");
  if (order() == Comes::kCloseFirst) {
    EXPECT_FALSE(menuSeen) << "a menu opened after the close had begun";
  }
  // Chosen in a menu that still shows, Print Preview does not run under the close.
  if (menuSeen && target() == ClickOn::kPrintPreview) Type("v");
  EXPECT_EQ(WaitForExit(120), 0);
  EXPECT_TRUE(fs::exists(Native(kIni))) << "the INI is written at the end";
  const std::string out = Output();
  EXPECT_EQ(out.find("AddressSanitizer"), std::string::npos) << out;
}

std::string ClickAndCloseName(const testing::TestParamInfo<std::tuple<ClickOn, ClosedBy, Comes>>& info) {
  const auto [target, by, order] = info.param;
  const char* targets[] = {"FileMenu", "StripMenu", "PrintPreview"};
  return std::string(targets[static_cast<int>(target)]) + (order == Comes::kCloseFirst ? "AfterThe" : "BeforeThe") +
         (by == ClosedBy::kSigterm ? "Sigterm" : "DesktopClose");
}

INSTANTIATE_TEST_SUITE_P(, CloseAndInput,
                         testing::Combine(testing::Values(ClickOn::kFileMenu, ClickOn::kStripMenu, ClickOn::kPrintPreview),
                                          testing::Values(ClosedBy::kSigterm, ClosedBy::kDesktop),
                                          testing::Values(Comes::kCloseFirst, Comes::kClickFirst)),
                         ClickAndCloseName);

}  // namespace
}  // namespace acceptance
