// The signals that ask a program to end, on the real program: SIGTERM (a logout or a
// shutdown), SIGHUP (its terminal closed) and SIGINT (Ctrl+C in the terminal of make run)
// close it as the desktop's close does. While idle, while a Fine TIFF picture is being
// saved (the save held at the imaging control until the signal has come), with a dialog
// open, in the print preview and while it starts, it ends with status 0, the picture whole and
// its settings written; a signal it was started with ignored stays ignored.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;


std::string SignalName(int signal) { return signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : "SIGINT"; }

// The signals a process ignores ("SigIgn") or takes ("SigCgt"), from its status in /proc.
std::map<std::string, unsigned long long> SignalMasks(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::map<std::string, unsigned long long> masks;
  for (std::string line; std::getline(status, line);) {
    const auto colon = line.find(':');
    if (colon != std::string::npos && (line.rfind("SigIgn", 0) == 0 || line.rfind("SigCgt", 0) == 0))
      masks[line.substr(0, colon)] = std::stoull(line.substr(colon + 1), nullptr, 16);
  }
  return masks;
}

unsigned long long Bit(int signal) { return 1ull << (signal - 1); }

class CloseAndSignal : public ProgramOnX, public testing::WithParamInterface<int> {
 protected:
  // Ends by itself with status 0 after the signal, its settings written as it ends.
  void ExpectCleanEnd() {
    EXPECT_EQ(WaitForExit(120), 0);
    EXPECT_EQ(Ini("USER", "SaveFolder"), "C:\\Image\\") << "the INI is written at the end";
  }
};

TEST_P(CloseAndSignal, WhileIdleEndsTheProgram) {
  fs::create_directories(DriveC() + "/Image");
  ASSERT_NO_FATAL_FAILURE(StartLive());
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  Signal(GetParam());
  ExpectCleanEnd();
}

TEST_P(CloseAndSignal, WithTheSaveDialogOpenEndsTheProgram) {
  fs::create_directories(DriveC() + "/Image");
  ASSERT_NO_FATAL_FAILURE(StartLive());
  ASSERT_NO_FATAL_FAILURE(Capture());
  ASSERT_NO_FATAL_FAILURE(Menu(0, "a"));  // File > Save As
  ASSERT_TRUE(WaitForDialog("the Save As dialog"));
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  Signal(GetParam());
  ExpectCleanEnd();
  EXPECT_TRUE(fs::is_empty(DriveC() + "/Image")) << "the dialog ended without a save";
}

// File > Print Preview shows the still on its page; the signal ends the preview and then the
// program (the desktop's close ends only the preview, as on Windows).
TEST_P(CloseAndSignal, InThePrintPreviewEndsThePreviewAndThenTheProgram) {
  fs::create_directories(DriveC() + "/Image");
  ASSERT_NO_FATAL_FAILURE(StartLive());
  ASSERT_NO_FATAL_FAILURE(Capture());
  const Picture still = Shot();
  ASSERT_NO_FATAL_FAILURE(Menu(0, "v"));  // File > Print Preview
  // The preview takes the panes' place: the picture on its page.
  ASSERT_TRUE(
      WaitForScreen([&](const Picture& p) { return Changed(still, p, LargePane()) > 100000; }, "the preview"));
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  Signal(GetParam());
  ExpectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(, CloseAndSignal, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& info) { return SignalName(info.param); });

// The camera's whole Fine picture saved as TIFF, held at the imaging control's save until
// the signal has come: the save then finishes whole, and the program ends after it.
class CloseAndSignalDuringASave : public CloseAndSignal {};

TEST_P(CloseAndSignalDuringASave, TheSaveFinishesAndTheProgramEnds) {
  const int save = HoldAFineSave("big");
  ASSERT_GE(save, 0);
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  Signal(GetParam());
  LetGo(save);
  ExpectCleanEnd();
  ExpectTheFineSaveWhole("big");
}

INSTANTIATE_TEST_SUITE_P(, CloseAndSignalDuringASave, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) { return SignalName(info.param); });

// A signal while the program starts: without a camera the start tries it for seconds and then
// says 110:006 in a box with OK alone. The box opens after the signal; it is closed as one open
// at the signal is, and the program ends with its settings written.
class CloseAndSignalWhileStarting : public CloseAndSignal {};

TEST_F(CloseAndSignalWhileStarting, TheBoxThatOpensAfterTheSignalIsClosedAndTheProgramEnds) {
  Set("BOARD_CAMERA", "0");
  ASSERT_NO_FATAL_FAILURE(Launch());
  // Its first window can show before the program takes the signals (a cursor loaded as the
  // program is loaded): the signal is sent once they are taken.
  ASSERT_TRUE(WaitUntil([&] { return (SignalMasks(Pid())["SigCgt"] & Bit(SIGTERM)) != 0; }, "SIGTERM taken"));
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  Signal(SIGTERM);
  ExpectCleanEnd();
}

// Started under nohup: the hangup stays ignored by the program (the kernel drops it), the
// other two are its own.
class CloseAndSignalIgnored : public ProgramOnX {};

TEST_F(CloseAndSignalIgnored, AHangupIgnoredAtStartStaysIgnored) {
  StartIgnoring(SIGHUP);
  ASSERT_NO_FATAL_FAILURE(StartLive());
  auto masks = SignalMasks(Pid());
  EXPECT_TRUE(masks["SigIgn"] & Bit(SIGHUP)) << "SIGHUP ignored";
  EXPECT_FALSE(masks["SigCgt"] & Bit(SIGHUP));
  EXPECT_TRUE(masks["SigCgt"] & Bit(SIGTERM)) << "SIGTERM taken";
  EXPECT_TRUE(masks["SigCgt"] & Bit(SIGINT)) << "SIGINT taken";
  Signal(SIGHUP);
  ASSERT_NO_FATAL_FAILURE(Capture());
  EXPECT_EQ(CloseByAltF4(), 0);
}

}  // namespace
}  // namespace acceptance
