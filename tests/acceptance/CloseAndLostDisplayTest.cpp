// The X server ended under the real program (a crash of the desktop, a lost remote display, a
// logout that ends the server before any signal): the program cannot show its close, but it
// closes as the desktop's close does all the same. Idle and while a Fine TIFF picture is being
// saved (the save held at the imaging control until the server has gone), it says on stderr that
// its display is gone, finishes the save whole, writes its settings and ends with status 1, as an
// X client does, instead of aborting. Nobody can answer what the program asks any more: a
// question, a dialog or a menu open when the server ends gets the answer that changes nothing
// (No, Cancel, Stop), and the program closes as from anywhere else.
#include <filesystem>
#include <optional>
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

// ---- the display lost while the program waits for an answer

class CloseAndLostDisplayAsking;
struct Asking {
  const char* name;
  // Opens what asks, on the program started by it: false when it did not show.
  bool (CloseAndLostDisplayAsking::*open)();
  const char* untouched;  // a picture the answer leaves in place (none: "")
};

class CloseAndLostDisplayAsking : public CloseAndLostDisplay, public testing::WithParamInterface<Asking> {
 public:
  // Image > Retouch on a still, and Grayscale from the dialog's own Image menu (its last item
  // but one): the question "色素を削除します。よろしいですか？" (Yes and No) over the dialog.
  bool GrayscaleQuestion() {
    StartLive();
    Capture();
    if (HasFatalFailure()) return false;
    Menu(1, "r");
    const std::optional<RECT> retouch = WaitForDialog("the retouch dialog");
    if (!retouch) return false;
    const Picture before = Shot();
    Click(POINT{retouch->left + 22, retouch->bottom + 10});  // its menu's "Image"
    const RECT under{retouch->left + 10, retouch->bottom + 24, retouch->left + 100, retouch->bottom + 60};
    if (!WaitForScreen([&](const Picture& p) { return Changed(before, p, under) > 200; }, "the retouch menu to drop"))
      return false;
    Press("Up");
    Press("Up");
    Press("Return");
    return WaitForDialog("the grayscale question", retouch).has_value();
  }
  // A picture in the strip ticked and File > Delete: the dialog that asks about it (Delete,
  // Delete All, Skip, Stop), with the picture's path, as its reviewed picture shows it.
  bool DeleteDialog() {
    PutPictures({"kept.jpg"}, 640, 512, "gray20", "gray80");
    StartLive();
    if (HasFatalFailure() || !TickInStrip(0)) return false;
    Menu(0, "d");
    const auto question = WaitForDialog("the delete dialog");
    if (!question) return false;
    ExpectShows(DialogWindow(*question, 229, 61), "delete-question.png");
    return true;
  }
  // Option > Launcher Property: the dialog of the user's tools.
  bool ToolsDialog() {
    StartLive();
    if (HasFatalFailure()) return false;
    Menu(4, "l");
    return WaitForDialog("the launcher property dialog").has_value();
  }
};

TEST_P(CloseAndLostDisplayAsking, TheAnswerChangesNothingAndTheProgramClosesInOrder) {
  fs::create_directories(DriveC() + "/Image");
  ASSERT_TRUE((this->*GetParam().open)());
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  EndXServer();
  ExpectOrderlyEnd();
  if (*GetParam().untouched) {
    EXPECT_TRUE(fs::exists(Native(GetParam().untouched)));
  }
}

INSTANTIATE_TEST_SUITE_P(, CloseAndLostDisplayAsking,
                         testing::Values(Asking{"TheGrayscaleQuestion", &CloseAndLostDisplayAsking::GrayscaleQuestion, ""},
                                         Asking{"TheDeleteDialog", &CloseAndLostDisplayAsking::DeleteDialog,
                                                "C:\\Image\\kept.jpg"},  // Stop deletes nothing
                                         Asking{"TheToolsDialog", &CloseAndLostDisplayAsking::ToolsDialog, ""}),
                         [](const testing::TestParamInfo<Asking>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace acceptance
