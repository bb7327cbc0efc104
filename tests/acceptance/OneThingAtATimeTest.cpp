// One thing at a time, on the real program: commands given while work ends come back one
// after the other, each as often as it was given and in the order given, each once the one
// before has ended (its dialog closed). The work is a Fine TIFF saved with Save As, held at the
// imaging control's save (LUMORA_FAULTS) while the commands are given: the main window answers
// its menus meanwhile.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

class OneThingAtATime : public ProgramOnX {
 protected:
  // Twelve pictures listed and ticked, live view running, a Fine still captured and its Save As
  // held at the save; the descriptor whose LetGo lets it go on.
  int TwelveTickedAndAHeldSave() {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) names.push_back("L" + std::to_string(10 + i) + ".jpg");
    PutPictures(names, 160, 128, "gray20", "gray80");
    WriteIni("[USER]\r\nFineMode=1\r\n");
    Set("FAULTS", "imaging.SaveFile=hold");
    StartLive();
    if (HasFatalFailure()) return -1;
    SelectAllInStrip();
    Capture();
    if (HasFatalFailure()) return -1;
    if (!TypeSaveName("C:\\Image\\big.tif")) {
      ADD_FAILURE() << "the Save As dialog did not take the name";
      return -1;
    }
    return CatchHeld("imaging.SaveFile", 1);
  }
  // A command of a menu by a click on its title and its mnemonic: the menu seen dropped and
  // then gone again (looked at well below its title: the saving window, which has the keys,
  // lies just under it).
  void MenuCommand(int title, const std::string& mnemonic) {
    const POINT at = MenuTitle(title);
    const RECT items{at.x - 10, at.y + 100, at.x + 90, at.y + 140};
    const Picture before = Shot();
    ASSERT_TRUE(ActUntil([&] { Click(at); }, [&](const Picture& p) { return Changed(before, p, items) > 200; },
                         "the File menu"));
    Type(mnemonic);
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(before, p, items) < 20; }, "the File menu gone"));
  }
  void FileCommand(const std::string& mnemonic) { MenuCommand(0, mnemonic); }
  bool TwelveKept() const {
    for (int i = 0; i < 12; ++i)
      if (!fs::exists(Native("C:\\Image\\L" + std::to_string(10 + i) + ".jpg"))) return false;
    return true;
  }
};

TEST_F(OneThingAtATime, CommandsGivenWhileWorkEndsComeOneAfterTheOther) {
  const int save = TwelveTickedAndAHeldSave();
  ASSERT_GE(save, 0);
  // While the save is held: File > Layout Print, File > Delete, and Layout Print again.
  ASSERT_NO_FATAL_FAILURE(FileCommand("y"));
  ASSERT_NO_FATAL_FAILURE(FileCommand("d"));
  ASSERT_NO_FATAL_FAILURE(FileCommand("y"));
  LetGo(save);
  // Layout Print comes first: its print type dialog, and nothing deleted meanwhile.
  const auto print = WaitForDialog("the print type dialog");
  ASSERT_TRUE(print);
  ExpectTheFineSaveWhole("big");
  EXPECT_TRUE(TwelveKept()) << "nothing was deleted while the print dialog was up";
  Press("Escape");
  // Then Delete: its question once the print dialog is closed (a question that had come over
  // the print dialog would have taken the Esc, and the print dialog would be what is left).
  const auto question = WaitForDialog("the delete question", print);
  ASSERT_TRUE(question);
  ExpectShows(DialogWindow(*question, 229, 61), "delete-question-twelve.png");
  Press("Escape");
  // Then Layout Print once more: given twice, it comes twice.
  const auto again = WaitForDialog("the print type dialog again", question);
  ASSERT_TRUE(again);
  Press("Escape");
  ASSERT_TRUE(WaitForMainWindowActive("the print type dialog closed"));
  EXPECT_TRUE(TwelveKept());
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  EXPECT_EQ(CloseByAltF4(), 0);
  EXPECT_EQ(Ini("USER", "SaveFolder"), "C:\\Image\\") << "the INI is written at the end";
}

// Toggles and steps given while a save ends count each, as they do given to the idle window:
// Live > On twice stops live view and starts it again, and View > Zoom + three times takes the
// Fine still (3840 x 3072, fitted at 16.7 %) three steps on, to 50 %. The camera looks at a
// red square in the middle of its field for the zoom, which keeps the pane's middle.
struct Counted {
  const char* name;
  bool square;  // the camera sees the red square
  int menu;     // the menu's title, and the item's mnemonic, given `times` times
  const char* mnemonic;
  int times;
  // What the window shows once the save has ended and the commands have come.
  bool (*shows)(class CommandsCount& scenario);
};

class CommandsCount : public OneThingAtATime, public testing::WithParamInterface<Counted> {
 public:
  // Live view runs: its pane shows a new frame after another.
  static bool LiveRuns(CommandsCount& scenario) {
    scenario.WaitForLive(scenario.SmallPane());
    return !scenario.HasFatalFailure();
  }
  // The still at 50 %: the square, 80 pixels of the camera's field and 240 of the picture,
  // is 120 pixels wide in the large pane (60 at 25 %, 40 fitted).
  static bool AtHalfSize(CommandsCount& scenario) {
    RECT last{};
    const bool shown = scenario.WaitForScreen(
        [&](const Picture& p) {
          last = Extent(p, scenario.LargePane(), [](uint32_t px) { return Red(px) > 160 && Green(px) < 90 && Blue(px) < 90; });
          return std::abs((last.right - last.left) - 120) <= 4 && std::abs((last.bottom - last.top) - 120) <= 4;
        },
        "the still at 50 %");
    if (!shown) ADD_FAILURE() << "the square is " << last.right - last.left << " x " << last.bottom - last.top;
    return shown;
  }
};

TEST_P(CommandsCount, EachGivenWhileASaveEnds) {
  const Counted& row = GetParam();
  if (row.square) {
    LookAtSquares(1280, 1024, {{RECT{600, 472, 680, 552}, 0xFF0000}});
    Unset("BOARD_NOISE");  // the sensor's noise, by which live view is seen running
  }
  const int save = HoldAFineSave("counted");
  ASSERT_GE(save, 0);
  for (int i = 0; i < row.times; ++i) ASSERT_NO_FATAL_FAILURE(MenuCommand(row.menu, row.mnemonic));
  LetGo(save);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Native("C:\\Image\\s\\countedt.jpg")); }, "the save's thumbnail"));
  // Help > About, given now, comes after every command held for the save.
  ASSERT_NO_FATAL_FAILURE(Menu(5, "a"));
  ASSERT_TRUE(WaitForDialog("the About box"));
  Press("Escape");
  ASSERT_TRUE(WaitForMainWindowActive("the About box closed"));
  ExpectTheFineSaveWhole("counted");
  EXPECT_TRUE(row.shows(*this));
  EXPECT_EQ(CloseByAltF4(), 0);
}

INSTANTIATE_TEST_SUITE_P(, CommandsCount,
                         testing::Values(Counted{"LiveOnTwice", false, 3, "o", 2, &CommandsCount::LiveRuns},
                                         Counted{"ZoomInThreeTimes", true, 2, "+", 3, &CommandsCount::AtHalfSize}),
                         [](const testing::TestParamInfo<Counted>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace acceptance
