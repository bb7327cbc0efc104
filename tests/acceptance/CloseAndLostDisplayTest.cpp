// The X server ended under the real program (a crash of the desktop, a lost remote display, a
// logout that ends the server before any signal): the program cannot show its close, but it
// closes as the desktop's close does all the same. Idle and while a Fine TIFF picture is being
// saved (the save held at the imaging control until the server has gone), it says on stderr that
// its display is gone, finishes the save whole, writes its settings and ends with status 1, as an
// X client does, instead of aborting.
#include <filesystem>
#include <string>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

// The status of a program closed because its display went away.
constexpr int kDisplayLost = 1;

class CloseAndLostDisplay : public ProgramOnX {
 protected:
  std::string Note() const { return "lumora: the X display " + DisplayName() + " is gone"; }
  bool WaitForNote() {
    return WaitUntil([&] { return Output().find(Note()) != std::string::npos; }, "the note of the lost display", 120);
  }
  // Ends by itself with the status of a lost display, its settings written as it ends.
  void ExpectOrderlyEnd() {
    EXPECT_EQ(WaitForExit(120), kDisplayLost);
    EXPECT_EQ(Ini("USER", "SaveFolder"), "C:\\Image\\") << "the INI is written at the end";
    const std::string out = Output();
    EXPECT_NE(out.find(Note()), std::string::npos) << out;
    EXPECT_EQ(out.find("terminate called"), std::string::npos) << out;
  }
};

TEST_F(CloseAndLostDisplay, WhileIdleTheProgramClosesInOrder) {
  fs::create_directories(DriveC() + "/Image");
  ASSERT_NO_FATAL_FAILURE(StartLive());
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  EndXServer();
  ExpectOrderlyEnd();
}

TEST_F(CloseAndLostDisplay, DuringASaveTheSaveFinishesAndTheProgramCloses) {
  const int save = HoldAFineSave("big");
  ASSERT_GE(save, 0);
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  EndXServer();
  // The program has met the loss while the save still waits.
  const bool noted = WaitForNote();
  LetGo(save);
  ASSERT_TRUE(noted);
  ExpectOrderlyEnd();
  ExpectTheFineSaveWhole("big");
}

}  // namespace
}  // namespace acceptance
