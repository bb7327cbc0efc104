// One thing at a time, on the real program: two commands given while work ends come back one
// after the other in the order given, the second once the first's dialog is closed. The work
// is a Fine TIFF saved with Save As, held at the imaging control's save (LUMORA_FAULTS) while
// the commands are given: the main window answers its menus meanwhile.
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
  // A command of the File menu by a click on its title and its mnemonic: the menu seen dropped
  // and then gone again (looked at well below its title: the saving window, which has the
  // keys, lies just under it).
  void FileCommand(const std::string& mnemonic) {
    const POINT at = MenuTitle(0);
    const RECT items{at.x - 10, at.y + 100, at.x + 90, at.y + 140};
    const Picture before = Shot();
    ASSERT_TRUE(ActUntil([&] { Click(at); }, [&](const Picture& p) { return Changed(before, p, items) > 200; },
                         "the File menu"));
    Type(mnemonic);
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(before, p, items) < 20; }, "the File menu gone"));
  }
  bool TwelveKept() const {
    for (int i = 0; i < 12; ++i)
      if (!fs::exists(Native("C:\\Image\\L" + std::to_string(10 + i) + ".jpg"))) return false;
    return true;
  }
};

TEST_F(OneThingAtATime, TwoCommandsGivenWhileWorkEndsComeOneAfterTheOther) {
  const int save = TwelveTickedAndAHeldSave();
  ASSERT_GE(save, 0);
  // While the save is held: File > Layout Print, then File > Delete.
  ASSERT_NO_FATAL_FAILURE(FileCommand("y"));
  ASSERT_NO_FATAL_FAILURE(FileCommand("d"));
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
  ASSERT_TRUE(WaitForMainWindowActive("the question answered"));
  EXPECT_TRUE(TwelveKept());
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  EXPECT_EQ(CloseByAltF4(), 0);
  EXPECT_EQ(Ini("USER", "SaveFolder"), "C:\\Image\\") << "the INI is written at the end";
}

}  // namespace
}  // namespace acceptance
