// The sdl back end asked for where there is no desktop, as `make run` over a plain ssh login:
// DISPLAY unset, naming a display where no X server answers, or one whose server refuses the
// program. The program says so on stderr, naming DISPLAY, and runs headless instead of opening
// its window where nobody sees it; a SIGTERM then closes it as usual, status 0 and its settings
// written.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

struct NoDesktop {
  const char* name;
  std::string display;  // "" : DISPLAY unset
  std::string note;
};

// A display number far above those a starting X server takes (the lowest free one): nothing
// answers there.
const std::string kNobody = ":4047";

// The program has taken `signal` for its close (it takes the end signals as it starts).
bool Takes(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  return false;
}

class HeadlessStart : public ProgramOnX {
 protected:
  // Starts the program with DISPLAY naming `display`, waits for `note` on its stderr, then ends
  // it with SIGTERM.
  void RunsHeadlessSaying(const std::string& display, const std::string& note) {
    fs::create_directories(DriveC() + "/Image");
    StartWithDisplay(display);
    ASSERT_NO_FATAL_FAILURE(LaunchUnseen());
    ASSERT_TRUE(WaitUntil([&] { return Output().find(note) != std::string::npos || !Running(); },
                          "the note that there is no desktop"));
    ASSERT_TRUE(Running()) << Output();
    EXPECT_NE(Output().find("using headless"), std::string::npos) << Output();
    // A close asked for while the program starts reaches its main window once it is there.
    ASSERT_TRUE(WaitUntil([&] { return Takes(Pid(), SIGTERM) || !Running(); }, "SIGTERM taken"));
    Signal(SIGTERM);
    EXPECT_EQ(WaitForExit(120), 0) << Output();
    EXPECT_EQ(Ini("USER", "SaveFolder"), "C:\\Image\\") << "the INI is written at the end";
    EXPECT_FALSE(X().WindowOrigin("Lumora")) << "no window on the scenario's own server";
  }
};

class StartWithoutDisplay : public HeadlessStart, public testing::WithParamInterface<NoDesktop> {};
class StartBesideARefusingServer : public HeadlessStart {};

TEST_P(StartWithoutDisplay, RunsHeadlessWithANote) {
  ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X" + kNobody.substr(1))) << "an X server runs at " << kNobody;
  RunsHeadlessSaying(GetParam().display, GetParam().note);
}

// A server that answers but lets in no client without its cookie, as a desktop of another
// user's: the program says the server refused it, with the server's reason, and says so once.
TEST_F(StartBesideARefusingServer, TheProgramNamesItsReasonAndRunsHeadless) {
  // The server's one cookie, which the program is not given.
  const std::string authority = DriveC() + "/../server-cookie";
  {
    std::ofstream file(authority, std::ios::binary);
    auto field = [&](const std::string& bytes) {
      file.put(char(bytes.size() >> 8)).put(char(bytes.size() & 0xFF)) << bytes;
    };
    file.put(char(0xFF)).put(char(0xFF));  // any address
    field(""), field(""), field("MIT-MAGIC-COOKIE-1"), field(std::string(16, 'k'));
  }
  testenv::Xvfb refusing(authority);
  ASSERT_FALSE(refusing.Display().empty()) << "no Xvfb";
  RunsHeadlessSaying(refusing.Display(), "the X server at DISPLAY=" + refusing.Display() + " refused the connection (");
  const std::string said = Output();
  EXPECT_EQ(said.find("no X server answers"), std::string::npos) << said;
  const size_t reason = said.find("Authorization required");
  EXPECT_NE(reason, std::string::npos) << said;
  EXPECT_EQ(said.find("Authorization required", reason + 1), std::string::npos) << "said once: " << said;
}

INSTANTIATE_TEST_SUITE_P(
    , StartWithoutDisplay,
    testing::Values(NoDesktop{"DisplayUnset", "", "(DISPLAY is not set); using headless"},
                    NoDesktop{"NoServerAtDisplay", kNobody, "no X server answers at DISPLAY=" + kNobody}),
    [](const testing::TestParamInfo<NoDesktop>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace acceptance
