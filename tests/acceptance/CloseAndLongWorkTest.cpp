// Long work on the window's thread, on the real program, one row of the table each: View >
// Refresh Thumbnail of 1500 pictures copied in without thumbnails, File > Delete's "全て削除"
// of 300 ticked pictures, File > Open of a large TIFF picture, Retouch OK on a Fine still and
// Layout Preview. Each shows itself once it runs: what closed to start it (a menu, a box) has
// gone from the screen, and its progress window is drawn (the refresh) or the wait cursor
// shows. A close asked meanwhile (a signal, the desktop's close, the lost display) ends the
// program with its settings written, leaving what the work made whole. The work is held at one
// of its steps (LUMORA_FAULTS) while it is looked at and the close is asked: what the close
// leaves shows that it was taken at the next step, not after the work.
#include <signal.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "PdfPages.h"
#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

enum class Close { Signal, Desktop, LostDisplay };

class LongWorkScenes;
struct LongHandler {
  const char* name;
  // The program started on the files the work takes, and brought to where a click or key
  // starts it.
  void (LongWorkScenes::*setUp)();
  // The step the work is held at once it runs ("point=hold:skip:times"); none: it is not held.
  const char* held;
  // The user's way in (a menu, a box), and then its look: false when it does not show itself.
  void (LongWorkScenes::*begin)();
  bool (LongWorkScenes::*shows)();
  Close close;
  // What the close left of the work.
  void (LongWorkScenes::*left)();
};

// The long pieces of work of the program, each set up as the user would meet it, and the user's
// ways into each.
class LongWorkScenes : public ProgramOnX {
 public:
  // ---- View > Refresh Thumbnail of 1500 pictures without thumbnails
  static constexpr int kCopied = 1500;
  void CopiedPictures() {
    const std::string folder = Native("C:\\Image");
    fs::create_directories(folder);
    ASSERT_EQ(Shell("convert -size 200x160 gradient:gray20-gray80 '" + folder + "/P0000.jpg' && echo ok"), "ok\n");
    for (int i = 1; i < kCopied; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "/P%04d.jpg", i);
      fs::copy_file(folder + "/P0000.jpg", folder + name);
    }
    ASSERT_NO_FATAL_FAILURE(StartLive());
  }
  void RefreshThumbnail() {
    menu_ = RECT{MenuTitle(2).x - 16, MenuTitle(2).y + 11, MenuTitle(2).x + 110, MenuTitle(2).y + 130};
    before_ = Shot();
    Menu(2, "t");
  }
  // The View menu has gone, and the progress window counts the fifth picture of 1500.
  bool CountsWithTheMenuGone() {
    if (!WaitForScreen([&](const Picture& p) { return Changed(before_, p, menu_) == 0; }, "the View menu gone", 30))
      return false;
    const auto progress = WaitForDialog("the progress window");
    if (!progress) return false;
    ExpectShows(DialogWindow(*progress, 187, 69), "refresh-progress-held.png");
    return !HasFailure();
  }
  // The thumbnails made are whole (100 x 80, as the rebuild makes them of these pictures), far
  // fewer than the pictures, and no part of one is left beside them.
  void ThumbnailsWhole() {
    int made = 0;
    for (const auto& e : fs::directory_iterator(Native("C:\\Image\\s"))) {
      ++made;
      EXPECT_EQ(Shell("identify -format '%w %h' '" + e.path().string() + "' 2>&1"), "100 80") << e.path();
    }
    EXPECT_GE(made, 5) << "the held thumbnail was finished";
    // Taken at the next picture; the rest of the slack is the moment the signal takes to reach
    // the program.
    EXPECT_LT(made, kCopied / 10);
    EXPECT_EQ(TempFiles("C:\\Image\\s"), 0);
  }

  // ---- File > Delete, "全て削除" of 300 ticked pictures
  static constexpr int kTicked = 300;
  void TickedPictures() {
    std::vector<std::string> names;
    for (int i = 0; i < kTicked; ++i) names.push_back("T" + std::to_string(1000 + i) + ".jpg");
    ASSERT_NO_FATAL_FAILURE(PutPictures(names, 160, 128, "gray20", "gray80"));
    ASSERT_NO_FATAL_FAILURE(StartLive());
    ASSERT_NO_FATAL_FAILURE(SelectAllInStrip());
  }
  void DeleteAll() {
    Menu(0, "d");
    ASSERT_NO_FATAL_FAILURE(
        Answer("the question of the first picture", [&] { Click(DeleteAllButton(box_)); }));
  }
  // The box's caption has gone from its place, and the wait cursor shows.
  bool BoxGoneAndWaiting() {
    return WaitForScreen([&](const Picture& p) { return Changed(before_, p, box_) > 200; }, "the box gone", 30) &&
           WaitCursorShows();
  }
  // Each picture went with its thumbnail or stayed with it, and most stayed.
  void PicturesWithTheirThumbnails() {
    int gone = 0;
    for (int i = 0; i < kTicked; ++i) {
      const std::string name = "T" + std::to_string(1000 + i);
      const bool picture = fs::exists(Native("C:\\Image\\" + name + ".jpg"));
      EXPECT_EQ(picture, fs::exists(Native("C:\\Image\\s\\" + name + "j.jpg"))) << name;
      gone += picture ? 0 : 1;
    }
    EXPECT_GE(gone, 3) << "the held picture went";
    EXPECT_LT(gone, kTicked / 2);
  }

  // ---- File > Open of a large TIFF picture
  void LargeTiff() {
    fs::create_directories(Native("C:\\Data"));
    fs::create_directories(Native("C:\\Image"));
    ASSERT_EQ(Shell("convert -size 4000x3000 gradient:navy-orange -compress none '" + Native("C:\\Data") +
                    "/large.tif' && echo ok"),
              "ok\n");
    ASSERT_NO_FATAL_FAILURE(StartLive());
  }
  void OpenLargeTiff() {
    Menu(0, "o");
    const auto open = WaitForDialog("the open dialog");
    ASSERT_TRUE(open);
    box_ = RECT{open->left, open->top, open->right, open->bottom};
    ASSERT_TRUE(TypeFileName(*open, "C:\\Data\\large.tif"));
    before_ = Shot();
    Press("Return");
  }

  // ---- Retouch OK on a Fine still
  void FineStillInRetouch() {
    ASSERT_NO_FATAL_FAILURE(StartLive());
    ASSERT_NO_FATAL_FAILURE(Capture());
    ASSERT_NO_FATAL_FAILURE(Menu(1, "r"));
    const auto retouch = WaitForDialog("the retouch dialog");
    ASSERT_TRUE(retouch);
    retouch_ = *retouch;
    // Gamma 1.5 typed into the Enhance page: pending until OK.
    const RECT field{retouch_.left + 863, retouch_.bottom + 194, retouch_.left + 932, retouch_.bottom + 214};
    Click(POINT{(field.left + field.right) / 2, (field.top + field.bottom) / 2});
    ASSERT_TRUE(WaitForCaret(field));
    Press("Home");
    Press("shift+End");
    Type("1.5");
    Press("Tab");
  }
  void RetouchOk() {
    Click(POINT{retouch_.left + 808, retouch_.bottom + 503});
    ASSERT_NO_FATAL_FAILURE(Answer("the question whether to apply the gamma", [&] { Press("Return"); }, retouch_));
  }

  // ---- Layout Preview of ticked pictures, a second a picture (what the printer is given)
  // Six a page: the page takes six seconds to draw.
  void TwelveTicked() { Ticked(12, 6); }
  void Ticked(int count, int aPage) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("L" + std::to_string(10 + i) + ".jpg");
    ASSERT_NO_FATAL_FAILURE(PutPictures(names, 640, 512, "gray20", "gray80"));
    WriteIni("[USER]\r\nPrintLayoutType=" + std::to_string(aPage) + "\r\n");
    ASSERT_NO_FATAL_FAILURE(StartLive());
    ASSERT_NO_FATAL_FAILURE(SelectAllInStrip());
  }
  void LayoutPreview() {
    Menu(0, "r");
    ASSERT_NO_FATAL_FAILURE(Answer("the print type dialog", [&] { Press("Return"); }));
  }
  // File > Layout Print of the ticked pictures, the print type and the print dialog as they come.
  void LayoutPrint() {
    Menu(0, "y");
    ASSERT_NO_FATAL_FAILURE(Answer("the print type dialog", [&] { Press("Return"); }));
    ASSERT_NO_FATAL_FAILURE(Answer("the print dialog", [&] { Press("Return"); }, box_));
  }
  bool PrintingWindowShows() { return WaitForDialog("the printing window", box_).has_value(); }
  void NothingPrinted() { EXPECT_TRUE(printing::PdfsIn(Native("C:\\Lumora\\Printed")).empty()); }

  void Nothing() {}

  // ---- the user's ways into the program's commands
  // Keys to the menu bar (File > Delete, Live > On, View > Refresh Thumbnail), F10 and the first
  // menu's first item (Open), the accelerators of Open and Print.
  void KeysToTheCommands() {
    Press("alt+f");
    Type("d");
    Press("alt+l");
    Type("o");
    Press("alt+v");
    Type("t");
    Press("F10");
    Press("Down");
    Press("Return");
    Press("ctrl+o");
    Press("ctrl+p");
  }
  // The mouse on the toolbar's Delete, on the View menu and its Refresh Thumbnail, on the
  // strip's menu and its Select All, and on the camera's capture button.
  void ClicksOnTheCommands() {
    Click(InMain(91, 60));
    Click(MenuTitle(2));
    Type("t");
    const RECT t = StripThumbnail(2);
    Click(POINT{(t.left + t.right) / 2, (t.top + t.bottom) / 2}, 3);
    Press("Down");
    Press("Return");
    Click(InMain(749, 470));
  }
  void EveryRoad() {
    KeysToTheCommands();
    ClicksOnTheCommands();
  }
  // A preview has no menu bar and shows none of the panes: its keys are what is left (File >
  // Delete, File > Layout Preview again, Live > On and Display Right, the accelerators).
  void KeysInAPreview() {
    Press("alt+f");
    Type("d");
    Press("alt+f");
    Type("r");
    Press("alt+l");
    Type("o");
    Press("alt+l");
    Type("d");
    Press("ctrl+o");
    Press("ctrl+p");
  }
  void SecondOpen() { Press("ctrl+o"); }

  // ---- what the work and the roads left
  // No window came up over the work: the one active when the roads were given (a progress
  // window, the printing window, none while the work holds the main window) still is, or the
  // main window once the work has ended.
  void NoWindowCameUp() {
    const auto now = acceptance::ActiveCaption(Shot());
    const auto at = [&](const std::optional<RECT>& r, const RECT& other) {
      return r && std::abs(r->left - other.left) < 8 && std::abs(r->top - other.top) < 8;
    };
    const bool same = (!now && !active_) || (now && at(active_, *now));
    EXPECT_TRUE(same || at(now, MainWindow())) << "another window came up over the work";
  }
  // ... and every picture is still there.
  void NoWindowAndTheCopiesKept() {
    NoWindowCameUp();
    EXPECT_EQ(std::distance(fs::directory_iterator(Native("C:\\Image")), fs::directory_iterator()), kCopied + 1)
        << "the pictures and their thumbnails' folder";
  }
  void NoWindowAndTheTwelveKept() {
    NoWindowCameUp();
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(fs::exists(Native("C:\\Image\\L" + std::to_string(10 + i) + ".jpg")));
  }
  // The work is over: the wait cursor has gone.
  bool WorkOver() {
    return WaitUntil([&] { return !testenv::ShowsReference(X().Pointer(), "wait-pointer.png"); }, "the work over");
  }
  // An open reads its picture without a pause: nothing can run inside it, and what is typed
  // meanwhile is read once it is over. The picture shows whole; a second open typed meanwhile,
  // read at once after the first, brings its dialog, which is left again, or was refused by a
  // wait that read it while the main window was still held.
  void ThePictureShownWhole() {
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(before_, p, LargePane()) > 100000; },
                              "the large picture shown"));
    ASSERT_TRUE(WorkOver());
    const auto active = acceptance::ActiveCaption(Shot());
    if (active && (std::abs(active->left - MainWindow().left) > 8 || std::abs(active->top - MainWindow().top) > 8)) {
      Press("Escape");
      ASSERT_TRUE(WaitForMainWindowActive("the second open's dialog left"));
    }
  }

 protected:
  // The box that starts the work (over `over`, when it comes over another dialog), its caption
  // and the screen with it noted, and then `answer` given to it.
  void Answer(const std::string& what, const std::function<void()>& answer, std::optional<RECT> over = std::nullopt) {
    const auto box = WaitForDialog(what, over);
    ASSERT_TRUE(box);
    box_ = *box;
    before_ = Shot();
    answer();
  }
  // The pointer shows the wait cursor, as its reviewed picture shows it.
  bool WaitCursorShows() {
    const bool shown = WaitUntil([&] { return testenv::ShowsReference(X().Pointer(), "wait-pointer.png"); },
                                 "the wait cursor", 30);
    EXPECT_TRUE(testenv::MatchesReference(X().Pointer(), "wait-pointer.png"));
    return shown;
  }
  std::string Note() const { return "lumora: the X display " + DisplayName() + " is gone"; }

  Picture before_;
  RECT menu_{}, box_{}, retouch_{};
  std::optional<RECT> active_;
};

class CloseAndLongWork : public LongWorkScenes, public testing::WithParamInterface<LongHandler> {};

TEST_P(CloseAndLongWork, ShowsItselfAndGivesWayToAClose) {
  const LongHandler& row = GetParam();
  const std::string held = row.held;
  if (!held.empty()) Set("FAULTS", held);
  ASSERT_NO_FATAL_FAILURE((this->*row.setUp)());
  ASSERT_NO_FATAL_FAILURE((this->*row.begin)());
  const int caught = held.empty() ? -1 : CatchHeld(held.substr(0, held.find('=')), 1);
  if (!held.empty()) {
    ASSERT_GE(caught, 0);
  }
  const bool shown = (this->*row.shows)();
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  switch (row.close) {
    case Close::Signal: Signal(SIGTERM); break;
    case Close::Desktop: CloseByWindowManager(); break;
    case Close::LostDisplay:
      EndXServer();
      // Met by the program before the work goes on.
      EXPECT_TRUE(WaitUntil([&] { return Output().find(Note()) != std::string::npos; }, "the note of the lost display"));
      break;
  }
  LetGo(caught);
  EXPECT_TRUE(shown) << "the work showed itself";
  EXPECT_EQ(WaitForExit(60), row.close == Close::LostDisplay ? 1 : 0);
  EXPECT_EQ(Ini("USER", "SaveFolder"), "C:\\Image\\") << "the INI is written at the end";
  (this->*row.left)();
}

using W = LongWorkScenes;
INSTANTIATE_TEST_SUITE_P(
    , CloseAndLongWork,
    testing::Values(
        LongHandler{"RefreshThumbnail", &W::CopiedPictures, "imaging.SaveFile=hold:4:1", &W::RefreshThumbnail,
                    &W::CountsWithTheMenuGone, Close::Signal, &W::ThumbnailsWhole},
        LongHandler{"DeleteAll", &W::TickedPictures, "DeleteFileA=hold:4:1", &W::DeleteAll, &W::BoxGoneAndWaiting,
                    Close::Desktop, &W::PicturesWithTheirThumbnails},
        // Held at every band of the picture from its second on: a load that went on after the
        // close would stay held, and the program would not end.
        LongHandler{"OpenLargeTiff", &W::LargeTiff, "imaging.DecodeBand=hold:1:-1", &W::OpenLargeTiff,
                    &W::BoxGoneAndWaiting, Close::LostDisplay, &W::Nothing},
        LongHandler{"RetouchOkOnAFineStill", &W::FineStillInRetouch, "imaging.Sharpen=hold:0:1", &W::RetouchOk,
                    &W::BoxGoneAndWaiting, Close::Desktop, &W::Nothing},
        LongHandler{"LayoutPreview", &W::TwelveTicked, "", &W::LayoutPreview, &W::BoxGoneAndWaiting, Close::Signal,
                    &W::Nothing}),
    [](const testing::TestParamInfo<LongHandler>& info) { return std::string(info.param.name); });


// ---- Nothing runs inside long work

// A piece of long work and every way of the user's into a command, tried while the work runs:
// the keys to the menus, F10, the accelerators, the toolbar, the strip's menu, the camera's
// button, the same command again and, in a preview, another preview. The work is held at one of
// its steps while the roads are given; once it has gone on (their input read), nothing they
// ask has run inside it, and the close after it ends the program with status 0 and its INI.
struct WorkAndRoads {
  const char* name;
  void (LongWorkScenes::*setUp)();
  // The work's held passes ("point=hold:skip:times", one pass a time): the roads are given at
  // the first; the last comes after a step of the work, which read their input. None: the
  // roads are given as the work shows itself, and `wentOn` waits for its end.
  const char* held;
  void (LongWorkScenes::*begin)();
  bool (LongWorkScenes::*shows)();
  void (LongWorkScenes::*roads)();
  bool (LongWorkScenes::*wentOn)();
  void (LongWorkScenes::*left)();
  // What the close left, once the program has ended.
  void (LongWorkScenes::*closed)() = &LongWorkScenes::Nothing;
};

class NothingInsideLongWork : public LongWorkScenes, public testing::WithParamInterface<WorkAndRoads> {};

TEST_P(NothingInsideLongWork, TakesNoCommandByAnyRoadAndEndsAtTheClose) {
  const WorkAndRoads& row = GetParam();
  const std::string held = row.held;
  const std::string point = held.substr(0, held.find('='));
  const int passes = held.empty() ? 0 : std::stoi(held.substr(held.rfind(':') + 1));
  if (!held.empty()) Set("FAULTS", held);
  ASSERT_NO_FATAL_FAILURE((this->*row.setUp)());
  ASSERT_NO_FATAL_FAILURE((this->*row.begin)());
  int caught = held.empty() ? -1 : CatchHeld(point, 1);
  if (!held.empty()) {
    ASSERT_GE(caught, 0);
  }
  EXPECT_TRUE((this->*row.shows)()) << "the work showed itself";
  active_ = acceptance::ActiveCaption(Shot());
  ASSERT_NO_FATAL_FAILURE((this->*row.roads)());
  for (int pass = 2; pass <= passes; ++pass) {
    LetGo(caught);
    caught = CatchHeld(point, pass);
    ASSERT_GE(caught, 0) << "the work went on";
  }
  LetGo(caught);
  if (row.wentOn) {
    EXPECT_TRUE((this->*row.wentOn)());
  }
  ASSERT_NO_FATAL_FAILURE((this->*row.left)());
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  Signal(SIGTERM);
  EXPECT_EQ(WaitForExit(60), 0);
  EXPECT_EQ(Ini("USER", "SaveFolder"), "C:\\Image\\") << "the INI is written at the end";
  (this->*row.closed)();
}

INSTANTIATE_TEST_SUITE_P(
    , NothingInsideLongWork,
    testing::Values(
        // Held at the fifth and sixth thumbnails.
        WorkAndRoads{"RefreshThumbnail", &W::CopiedPictures, "imaging.SaveFile=hold:4:2", &W::RefreshThumbnail,
                     &W::CountsWithTheMenuGone, &W::EveryRoad, nullptr, &W::NoWindowAndTheCopiesKept},
        // Held at the third picture, its thumbnail and the fourth picture.
        WorkAndRoads{"DeleteAll", &W::TickedPictures, "DeleteFileA=hold:4:3", &W::DeleteAll, &W::BoxGoneAndWaiting,
                     &W::EveryRoad, &W::WorkOver, &W::NoWindowCameUp},
        // Six pictures a page, a second each: the roads come while the page is drawn.
        WorkAndRoads{"LayoutPreviewPage", &W::TwelveTicked, "", &W::LayoutPreview, &W::BoxGoneAndWaiting,
                     &W::KeysInAPreview, &W::WorkOver, &W::NoWindowAndTheTwelveKept},
        // Held as the first and the second picture of the first page are drawn; the close ends
        // the job at the next, and nothing is printed.
        WorkAndRoads{"LayoutPrint", &W::TwelveTicked, "imaging.RenderToDC=hold:0:2", &W::LayoutPrint,
                     &W::PrintingWindowShows, &W::EveryRoad, nullptr, &W::NoWindowCameUp, &W::NothingPrinted},
        // An open reads the picture without a pause: a second open typed meanwhile is read after it.
        WorkAndRoads{"OpenLargeTiff", &W::LargeTiff, "imaging.DecodeBand=hold:1:1", &W::OpenLargeTiff,
                     &W::BoxGoneAndWaiting, &W::SecondOpen, nullptr, &W::ThePictureShownWhole}),
    [](const testing::TestParamInfo<WorkAndRoads>& info) { return std::string(info.param.name); });


// ---- The preview's bar while a page is drawn

// The preview's bar is the user's way on or out of it, and takes the clicks given while a page
// is drawn (six pictures a page, a second each): 次ページ clicked as the first page is drawn shows
// the second once the first is done, and 閉じる clicked as the second is drawn ends the preview
// once that is done. No click is lost.
class PreviewBar : public LongWorkScenes {
 protected:
  // A place on the bar, in its dialog units, from the top-left of the main window's client area
  // (the preview has put the menu bar away).
  POINT OnBar(int dluX, int dluY) {
    const auto caption = acceptance::ActiveCaption(Shot());
    EXPECT_TRUE(caption);
    return caption ? POINT{caption->left + dluX * 6 / 4, caption->bottom + 1 + dluY * 12 / 8} : POINT{0, 0};
  }
  // The preview has gone: live view shows again in the main window, and a signal ends the
  // program with its settings written.
  void AfterThePreviewTheProgramEndsWhole() {
    ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
    ASSERT_TRUE(WaitForMainWindowActive("the main window after the preview"));
    fs::remove(Native("C:\\Lumora\\Lumora.ini"));
    Signal(SIGTERM);
    EXPECT_EQ(WaitForExit(60), 0);
    EXPECT_EQ(Ini("USER", "SaveFolder"), "C:\\Image\\");
  }
  // The page number beside the buttons ("1 / 2 ページ").
  RECT PageNumber() {
    const POINT from = OnBar(220, 2), to = OnBar(278, 16);
    return RECT{from.x, from.y, to.x, to.y};
  }
};

TEST_F(PreviewBar, TakesTheClicksGivenWhileAPageIsDrawn) {
  ASSERT_NO_FATAL_FAILURE(TwelveTicked());
  ASSERT_NO_FATAL_FAILURE(LayoutPreview());
  // The preview set up, its first page is drawn: the window active, the wait cursor showing.
  ASSERT_TRUE(WaitForMainWindowActive("the preview set up"));
  ASSERT_TRUE(WaitCursorShows()) << "the first page being drawn";
  const Picture first = Shot();
  const RECT number = PageNumber();
  Click(OnBar(81, 9));  // 次ページ
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(first, p, number) > 5; }, "the second page"));
  ASSERT_TRUE(WaitCursorShows()) << "the second page being drawn";
  Click(OnBar(189, 9));  // 閉じる
  ASSERT_NO_FATAL_FAILURE(AfterThePreviewTheProgramEndsWhole());
}

// The preview answers the keyboard, in either language of the program (a start each): Page Down,
// Page Up and the bar's mnemonics turn the pages, Esc or Alt+C closes it. Six pictures, two a
// page: three pages. Keys pressed while the first page is drawn (held at its first picture) act
// once it is, in their order, each on the page the one before left (Page Up after two pages on is
// the second); keys pressed once a page is drawn act at once; Next and a close pressed together
// end the preview. The bar shows the page (and its mnemonics) in the locale's language.
class PreviewKeys : public PreviewBar, public testing::WithParamInterface<const char*> {
 protected:
  bool English() const { return std::string(GetParam()) == "0x0409"; }
  // The bar as it shows page `page` of three, once that page is drawn.
  bool ShowsPage(int page) {
    const POINT from = OnBar(0, 0), to = OnBar(280, 18);
    const RECT bar{from.x, from.y, to.x, to.y};
    const std::string reference =
        std::string("preview-bar-") + (English() ? "english" : "japanese") + "-" + std::to_string(page) + ".png";
    return WaitForScreen([&](const Picture& p) { return testenv::ShowsReference(Crop(p, bar), reference); },
                         "page " + std::to_string(page)) &&
           WorkOver() && testenv::MatchesReference(Crop(Shot(), bar), reference);
  }
};

TEST_P(PreviewKeys, TurnThePagesAndCloseDuringAPageAndAfterIt) {
  Set("LCID", GetParam());
  Set("FAULTS", "imaging.SetImageSlot=hold:0:1");
  ASSERT_NO_FATAL_FAILURE(Ticked(6, 2));
  ASSERT_NO_FATAL_FAILURE(LayoutPreview());
  const int caught = CatchHeld("imaging.SetImageSlot", 1);
  ASSERT_GE(caught, 0) << "the first page drawn";
  Press("Next");
  Press("alt+n");
  Press("Prior");
  LetGo(caught);
  ASSERT_TRUE(ShowsPage(2));
  struct Step {
    const char* key;
    int page;
  } const after[] = {{"alt+v", 1}, {"alt+n", 2}, {"Next", 3}, {"Prior", 2}};
  for (const Step& step : after) {
    Press(step.key);
    ASSERT_TRUE(ShowsPage(step.page)) << step.key;
  }
  Press("Next");
  Press(English() ? "alt+c" : "Escape");
  ASSERT_NO_FATAL_FAILURE(AfterThePreviewTheProgramEndsWhole());
}

INSTANTIATE_TEST_SUITE_P(, PreviewKeys, testing::Values("0x0411", "0x0409"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0 ? "Japanese" : "English");
                         });

// Print and then a close, given while a page is drawn (Esc pressed just after Print, the first
// page held at its first picture), act in their order: Print first, which ends the preview and
// asks for the print, whose print dialog comes and waits for the user; the close, whose preview
// has gone, does nothing more. Print by the bar's 印刷 clicked, or by Alt+P. The dialog's OK
// prints the three pages.
class PreviewPrintThenClose : public PreviewBar, public testing::WithParamInterface<bool> {};

TEST_P(PreviewPrintThenClose, PrintActsFirstAndItsDialogWaitsForTheUser) {
  const bool clicked = GetParam();
  Set("FAULTS", "imaging.SetImageSlot=hold:0:1");
  ASSERT_NO_FATAL_FAILURE(Ticked(6, 2));
  ASSERT_NO_FATAL_FAILURE(LayoutPreview());
  const int caught = CatchHeld("imaging.SetImageSlot", 1);
  ASSERT_GE(caught, 0) << "the first page drawn";
  if (clicked)
    Click(OnBar(27, 9));  // 印刷(P)...
  else
    Press("alt+p");
  Press("Escape");
  LetGo(caught);
  const auto print = WaitForDialog("the print dialog");
  ASSERT_TRUE(print);
  Press("Return");
  std::string pdf;
  ASSERT_TRUE(WaitUntil(
      [&] {
        pdf = printing::TheOnePdf(Native("C:\\Lumora\\Printed"), 3);
        return !pdf.empty();
      },
      "the three pages printed"));
  ASSERT_NO_FATAL_FAILURE(AfterThePreviewTheProgramEndsWhole());
}

INSTANTIATE_TEST_SUITE_P(, PreviewPrintThenClose, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "Clicked" : "AltP");
});

// ---- The windows the frame owns wait with it

// The Scale window, left open over the preview, takes no click while a page is drawn: its Line
// colour button clicked then (the first page held at its first picture) opens no colour chooser,
// during the page or after it.
TEST_F(PreviewBar, TheScaleWindowTakesNoClickWhileAPageIsDrawn) {
  Set("FAULTS", "imaging.SetImageSlot=hold:0:1");
  ASSERT_NO_FATAL_FAILURE(Ticked(6, 2));
  const Picture menuClosed = Shot();
  Click(MenuTitle(1));
  const RECT items = InMain(RECT{50, 40, 180, 100});
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(menuClosed, p, items) > 200; }, "the Image menu"));
  Click(InMain(80, 77));  // Scale
  const auto scale = WaitForDialog("the Scale window");
  ASSERT_TRUE(scale);
  ASSERT_NO_FATAL_FAILURE(LayoutPreview());
  const int caught = CatchHeld("imaging.SetImageSlot", 1);
  ASSERT_GE(caught, 0) << "the first page drawn";
  Click(DialogPoint(*scale, 277, 72));  // Line colour
  LetGo(caught);
  ASSERT_TRUE(WorkOver());
  const auto active = acceptance::ActiveCaption(Shot());
  EXPECT_TRUE(active && std::abs(active->left - MainWindow().left) < 8 && std::abs(active->top - MainWindow().top) < 8)
      << "no colour chooser came up";
  Press("Escape");
  ASSERT_NO_FATAL_FAILURE(AfterThePreviewTheProgramEndsWhole());
}

}  // namespace
}  // namespace acceptance
