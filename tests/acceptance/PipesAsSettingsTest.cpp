// A named pipe where the program looks for its settings, on the real program: as the INI
// file named by /i, and as the setting file of File > Setting > Load... and Save.... The
// program never waits for the pipe's writer: it starts, answers the user, says what it
// could not read or write, leaves the pipe as it is, and ends with status 0, also when a
// signal ends it. Judged by the screen, the exit status, the error log and the pipe.
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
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

// /iF with C:\Lumora\F.ini a pipe: the INI reads as one that cannot be read, so the program
// starts on its defaults with live view. A logout's SIGTERM then ends it with status 0: the
// settings cannot be written to the pipe, which the log says (002:0001), and the box that
// says so on the way out waits for nobody.
TEST_F(PipesAsSettings, AnIniFileThatIsAPipeStartsAndEndsOnASignal) {
  ASSERT_NO_FATAL_FAILURE(MakePipe("F.ini"));
  ASSERT_NO_FATAL_FAILURE(Start({"/iF"}));
  ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
  Signal(SIGTERM);
  EXPECT_EQ(WaitForExit(120), 0);
  EXPECT_TRUE(IsPipe("F.ini")) << "the pipe is left as it was";
  EXPECT_FALSE(fs::exists(Native("C:\\Lumora") + "/F.ini~")) << "nor a copy left beside it";
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("002:0001 ", 0), 0u) << lines[0];
}

// File > Setting > Load... of a pipe beside the program says the setting file cannot be read
// (005:0001) and the window answers on; File > Setting > Save... over it, replacing it when
// asked, says the file cannot be written (002:0002) and leaves the pipe. The close then ends
// the program as usual.
TEST_F(PipesAsSettings, LoadingOrSavingAPipeSaysSoAndTheWindowAnswersOn) {
  ASSERT_NO_FATAL_FAILURE(MakePipe("pipe.vex"));
  ASSERT_NO_FATAL_FAILURE(StartLive());

  const auto load = TypeSettingFileToLoad("C:\\Lumora\\pipe.vex");
  ASSERT_TRUE(load);
  ASSERT_NO_FATAL_FAILURE(AnswerErrorBox(1, "005:0001", load));

  ASSERT_NO_FATAL_FAILURE(Menu(0, "gs"));  // File > Setting > Save...
  const auto save = WaitForDialog("the save dialog");
  ASSERT_TRUE(save);
  ASSERT_TRUE(TypeFileName(*save, "C:\\Lumora\\pipe.vex"));
  Press("Return");
  const auto replace = WaitForDialog("the question whether to replace it", save);
  ASSERT_TRUE(replace);
  Press("Return");  // Yes
  ASSERT_NO_FATAL_FAILURE(AnswerErrorBox(2, "002:0002", replace));
  EXPECT_TRUE(IsPipe("pipe.vex"));

  ASSERT_NO_FATAL_FAILURE(Capture());  // the program answers the user
  CloseByWindowManager();
  EXPECT_EQ(WaitForExit(120), 0);
  EXPECT_EQ(LogLines().size(), 2u);
}

}  // namespace
}  // namespace acceptance
