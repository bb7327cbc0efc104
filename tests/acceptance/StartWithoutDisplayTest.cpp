// The program started where it cannot show its window, as `make run` over a plain ssh login:
// DISPLAY unset, naming a display where no X server answers, one whose server refuses the
// program, or one whose server goes away while the program opens its window. As any X client,
// it says why on stderr, naming DISPLAY and the server's reason, and ends with status 1 before
// it has done anything: its INI untouched, no folder made, nothing left running, so that the
// next start, as `build/lumora` alone on a desktop, opens its window. And a second start whose
// running copy shows no window on this display (it runs headless or on another display) says
// so and ends, instead of ending without a word.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

// A display number far above those a starting X server takes (the lowest free one): nothing
// answers there.
const std::string kNobody = ":4047";
// Settings the program would write back in full at its end.
const std::string kIniText = "[USER]\r\nSavePrefix=kept\r\n";

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t Times(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class StartWithoutDisplay;
struct NoWindow {
  const char* name;
  // Starts the program where it cannot show its window; what it must say.
  std::string (StartWithoutDisplay::*start)();
  bool withIni;        // an INI is there before (else none is made)
  const char* reason;  // the server's own, said once inside the program's line
};

class StartWithoutDisplay : public ProgramOnX, public testing::WithParamInterface<NoWindow> {
 public:
  std::string DisplayUnset() {
    StartWithDisplay("");
    LaunchUnseen();
    return "lumora: cannot show its windows: DISPLAY is not set";
  }
  std::string NoServerAtDisplay() {
    EXPECT_FALSE(fs::exists("/tmp/.X11-unix/X" + kNobody.substr(1))) << "an X server runs at " << kNobody;
    StartWithDisplay(kNobody);
    LaunchUnseen();
    return "lumora: cannot show its windows: no X server answers at DISPLAY=" + kNobody + "\n";
  }
  // A server that lets in no client without its cookie, as a desktop of another user's.
  std::string RefusingServer() {
    other_ = testenv::Xvfb::Refusing(Scratch());
    EXPECT_FALSE(other_->Display().empty()) << "no Xvfb";
    StartWithDisplay(other_->Display());
    LaunchUnseen();
    return "lumora: cannot show its windows: the X server at DISPLAY=" + other_->Display() +
           " refused the connection (";
  }
  // The server answers the program's first question and is gone when SDL opens the window:
  // the program is held there while the server ends. It is reached by the network, where no
  // server that takes its number afterwards answers.
  std::string ServerGoneAsTheWindowOpens() {
    other_ = std::make_unique<testenv::Xvfb>("", true);
    EXPECT_FALSE(other_->Display().empty()) << "no Xvfb";
    const std::string name = other_->Display();
    Set("FAULTS", "display.SdlStart=hold");
    StartWithDisplay(name);
    LaunchUnseen();
    const int held = CatchHeld("display.SdlStart", 1);
    EXPECT_GE(held, 0);
    other_.reset();
    LetGo(held);
    Set("FAULTS", "");
    return "lumora: cannot show its windows: no X server answers at DISPLAY=" + name + " any more (SDL: ";
  }

 private:
  std::unique_ptr<testenv::Xvfb> other_;
};

TEST_P(StartWithoutDisplay, SaysWhyAndEndsHavingDoneNothing) {
  if (GetParam().withIni) WriteIni(kIniText);
  const std::string note = (this->*GetParam().start)();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(WaitForExit(120), 1) << Output();
  const std::string said = Output();
  EXPECT_EQ(Times(said, note), 1u) << "said once: " << said;
  EXPECT_EQ(Times(said, "lumora:"), 1u) << "and nothing else: " << said;
  if (*GetParam().reason) {
    EXPECT_EQ(Times(said, GetParam().reason), 1u) << said;
  }
  if (GetParam().withIni) {
    EXPECT_EQ(FileText(Native("C:\\Lumora\\Lumora.ini")), kIniText) << "the INI as it was";
  } else {
    EXPECT_FALSE(fs::exists(Native("C:\\Lumora\\Lumora.ini"))) << "no INI made";
  }
  EXPECT_FALSE(fs::exists(Native("C:\\Image"))) << "no save folder made";
  // Nothing of it runs on: the next start, as `build/lumora` alone on the desktop (the
  // default back end), is not handed over to it and opens its window.
  StartOnOwnDisplay();
  Unset("DISPLAY");
  Start();
}

INSTANTIATE_TEST_SUITE_P(
    , StartWithoutDisplay,
    testing::Values(NoWindow{"DisplayUnset", &StartWithoutDisplay::DisplayUnset, false, ""},
                    NoWindow{"NoServerAtDisplay", &StartWithoutDisplay::NoServerAtDisplay, true, ""},
                    NoWindow{"RefusingServer", &StartWithoutDisplay::RefusingServer, false, "Authorization required"},
                    NoWindow{"ServerGoneAsTheWindowOpens", &StartWithoutDisplay::ServerGoneAsTheWindowOpens, true, ""}),
    [](const testing::TestParamInfo<NoWindow>& info) { return std::string(info.param.name); });

// ---- a second start beside a running copy that shows no window on its display

class StartWithoutDisplayOfTheRunningCopy;
struct Unseen {
  const char* name;
  // Starts the running copy where the second start cannot see its window.
  void (StartWithoutDisplayOfTheRunningCopy::*first)();
};

class StartWithoutDisplayOfTheRunningCopy : public ProgramOnX, public testing::WithParamInterface<Unseen> {
 public:
  void Headless() {
    Set("DISPLAY", "headless");
    LaunchUnseen();
  }
  void OnAnotherDisplay() {
    other_ = std::make_unique<testenv::Xvfb>();
    ASSERT_FALSE(other_->Display().empty()) << "no Xvfb";
    StartWithDisplay(other_->Display());
    LaunchUnseen();
  }

 private:
  std::unique_ptr<testenv::Xvfb> other_;
};

TEST_P(StartWithoutDisplayOfTheRunningCopy, SaysSoAndEnds) {
  ASSERT_NO_FATAL_FAILURE((this->*GetParam().first)());
  // The running copy makes its save folder once it holds the program's place.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Native("C:\\Image")) || !Running(); }, "the first copy up"));
  ASSERT_TRUE(Running()) << Output();
  StartOnOwnDisplay();
  const pid_t second = StartAnother({}, {{"DISPLAY", "sdl"}});
  EXPECT_EQ(WaitForExitOf(second), 1);
  const std::string said = FileText(Scratch() + "/another.log");
  EXPECT_NE(said.find("lumora: Lumora already runs for this user (drive C:) and shows no window on the X display " +
                      DisplayName() + "; this start ends\n"),
            std::string::npos)
      << said;
  EXPECT_FALSE(fs::exists(Native("C:\\Lumora\\Lumora.ini"))) << "the second start wrote no INI";
  EXPECT_TRUE(Running()) << "the first copy runs on";
  Signal(SIGTERM);
  EXPECT_EQ(WaitForExit(120), 0) << Output();
}

INSTANTIATE_TEST_SUITE_P(, StartWithoutDisplayOfTheRunningCopy,
                         testing::Values(Unseen{"Headless", &StartWithoutDisplayOfTheRunningCopy::Headless},
                                         Unseen{"OnAnotherDisplay", &StartWithoutDisplayOfTheRunningCopy::OnAnotherDisplay}),
                         [](const testing::TestParamInfo<Unseen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace acceptance
