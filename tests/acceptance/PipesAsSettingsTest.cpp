// A named pipe where the program looks for its settings, on the real program: as the INI
// file named by /i, and as the setting file of File > Setting > Load... and Save...; and in its
// place a file that does not answer. The program never waits for the pipe's writer: it starts,
// answers the user, says what it could not read or write, leaves the pipe or the file as it is,
// and ends with status 0, also when a signal ends it. Judged by the screen, the exit status, the
// error log and the file.
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

class PipesAsSettings : public ProgramOnX {
 protected:
  // A named pipe named `name` beside the program (C:\Lumora), nobody at its other end.
  void MakePipe(const std::string& name) {
    fs::create_directories(Native("C:\\Lumora"));
    const std::string native = Native("C:\\Lumora") + "/" + name;
    ASSERT_EQ(mkfifo(native.c_str(), 0600), 0) << native;
  }
  bool IsPipe(const std::string& name) const {
    return fs::status(Native("C:\\Lumora") + "/" + name).type() == fs::file_type::fifo;
  }
};

// The same beside the program for a file that is there but does not answer (a share or a stick
// that fails for that one file with an I/O error): a settings file that cannot be read, and one
// never written over, as a pipe is.
class SettingsThatCannotBeRead : public PipesAsSettings, public testing::WithParamInterface<bool> {
 protected:
  // The settings file `name` beside the program: a pipe, or a file holding `text` that does not
  // answer from the start.
  void Make(const std::string& name, const std::string& text) {
    if (GetParam()) {
      ASSERT_NO_FATAL_FAILURE(MakePipe(name));
      return;
    }
    fs::create_directories(Native("C:\\Lumora"));
    const std::string native = Native("C:\\Lumora") + "/" + name;
    std::ofstream(native) << text;
    std::ofstream(UnansweredFile(native)) << "EIO\n";
  }
  // The file as `Make` left it.
  bool AsMade(const std::string& name, const std::string& text) const {
    if (GetParam()) return IsPipe(name);
    std::ifstream in(Native("C:\\Lumora") + "/" + name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == text;
  }
};

// /iF with C:\Lumora\F.ini a pipe, or a file that does not answer: the INI reads as one that
// cannot be read, so the program starts on its defaults with live view. A logout's SIGTERM then
// ends it with status 0: the settings are not written over the file, which the log says
// (002:0001), and the box that says so on the way out waits for nobody.
TEST_P(SettingsThatCannotBeRead, AnIniFileStartsAndEndsOnASignal) {
  const std::string text = "[USER]\nSavePrefix=Mine_\n";
  ASSERT_NO_FATAL_FAILURE(Make("F.ini", text));
  ASSERT_NO_FATAL_FAILURE(Start({"/iF"}));
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  Signal(SIGTERM);
  EXPECT_EQ(WaitForExit(120), 0);
  EXPECT_TRUE(AsMade("F.ini", text)) << "the file is left as it was";
  EXPECT_FALSE(fs::exists(Native("C:\\Lumora") + "/F.ini~")) << "nor a copy left beside it";
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("002:0001 ", 0), 0u) << lines[0];
}

// File > Setting > Load... of it beside the program says the setting file cannot be read
// (005:0001) and the window answers on; File > Setting > Save... over it, replacing it when
// asked, says the file cannot be written (002:0002) and leaves it. The close then ends the
// program as usual.
TEST_P(SettingsThatCannotBeRead, LoadingOrSavingOneSaysSoAndTheWindowAnswersOn) {
  const std::string text = "[USER]\nExposureTime=5\n";
  ASSERT_NO_FATAL_FAILURE(Make("set.vex", text));
  ASSERT_NO_FATAL_FAILURE(StartLive());

  const auto load = TypeSettingFileToLoad("C:\\Lumora\\set.vex");
  ASSERT_TRUE(load);
  ASSERT_NO_FATAL_FAILURE(AnswerErrorBox(1, "005:0001", load));

  ASSERT_NO_FATAL_FAILURE(Menu(0, "gs"));  // File > Setting > Save...
  const auto save = WaitForDialog("the save dialog");
  ASSERT_TRUE(save);
  ASSERT_TRUE(TypeFileName(*save, "C:\\Lumora\\set.vex"));
  Press("Return");
  const auto replace = WaitForDialog("the question whether to replace it", save);
  ASSERT_TRUE(replace);
  Press("Return");  // Yes
  ASSERT_NO_FATAL_FAILURE(AnswerErrorBox(2, "002:0002", replace));
  EXPECT_TRUE(AsMade("set.vex", text));

  ASSERT_NO_FATAL_FAILURE(Capture());  // the program answers the user
  CloseByWindowManager();
  EXPECT_EQ(WaitForExit(120), 0);
  EXPECT_EQ(LogLines().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(PipesAsSettings, SettingsThatCannotBeRead, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "APipe" : "AFileThatDoesNotAnswer");
                         });

}  // namespace
}  // namespace acceptance
