// Two operators, each with a program of their own (their own drive C:), save automatically
// into one shared folder, both pressing their foot switches at the same moment. Each
// program's save waits at its free-space check until both have chosen the picture's name,
// so every round both choose the same one: eight rounds give sixteen pictures, each whole,
// each with its thumbnail, and nothing in either error log.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramOnX.h"
#include "imaging/ImageFile.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHeld = "GetDiskFreeSpaceExA";

class SharedFolder : public ProgramOnX {
 protected:
  int CountFiles(const std::string& folder, const std::string& extension) const {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) n += e.is_regular_file() && e.path().extension() == extension;
    return n;
  }
  // Pictures and thumbnails in the shared folder.
  int Pictures() const { return CountFiles(shared_, ".jpg"); }
  int Thumbnails() const { return CountFiles(shared_ + "/s", ".jpg"); }

  std::string shared_;
};

TEST_F(SharedFolder, PicturesSavedAtTheSameMomentNeverReplaceEachOther) {
  shared_ = Scratch() + "/shared/Pics";
  fs::create_directories(shared_);
  const std::string ini =
      "[USER]\r\nAutoSave=1\r\nFileFormat=0\r\nFineMode=0\r\nSaveFolder=S:\\Pics\r\nSavePrefix=p\r\nSaveBody=$###\r\n"
      "ExternalTrigger=1\r\n";
  Set("DRIVES", "S=" + Scratch() + "/shared");
  Set("BOARD_TRIGGER", TriggerPipe());
  Set("FAULTS", std::string(kHeld) + "=hold:0:-1");  // every picture's save, before it writes
  WriteIni(ini);
  // The second operator's program: a drive C: of its own, no screen, its own switch.
  const std::string otherC = Scratch() + "/other_c", otherTrigger = Scratch() + "/other_trigger",
                    otherHolds = Scratch() + "/other_holds";
  fs::create_directories(otherC + "/Lumora");
  fs::create_directories(otherHolds);
  std::ofstream(otherC + "/Lumora/Lumora.ini") << ini;
  ASSERT_NO_FATAL_FAILURE(StartLive());
  const pid_t other = StartAnother({}, {{"DRIVE_C", otherC},
                                        {"DISPLAY", "headless"},
                                        {"BOARD_TRIGGER", otherTrigger},
                                        {"FAULT_HOLDS", otherHolds}});
  // A scenario that fails on the way leaves no program held at its point behind.
  struct EndsWithTheScenario {
    pid_t pid;
    ~EndsWithTheScenario() {
      if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } otherEnds{other};

  const int rounds = 8;
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE(round);
    // Both pictures of the round before are in the folder: both programs choose from the same.
    ASSERT_TRUE(WaitUntil([&] { return Pictures() == 2 * (round - 1) && Thumbnails() == 2 * (round - 1); },
                          "the pictures of round " + std::to_string(round - 1)));
    // Both switches at once. A press that met a program still busy with its last picture
    // is dropped and pressed again; one that was taken keeps the program busy (held here)
    // until it is let go, so a press again never takes a second picture.
    auto pressMine = [&] { PulseTrigger(400); };
    auto pressOther = [&] { PulseTrigger(400, otherTrigger); };
    pressMine();
    pressOther();
    const int mine = CatchHeld(kHeld, round, "", pressMine, 2);
    const int theirs = CatchHeld(kHeld, round, otherHolds, pressOther, 2);
    ASSERT_GE(mine, 0);
    ASSERT_GE(theirs, 0);
    LetGo(mine);
    LetGo(theirs);
  }
  ASSERT_TRUE(WaitUntil([&] { return Pictures() == 2 * rounds && Thumbnails() == 2 * rounds; }, "all pictures"));

  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(shared_))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), size_t(2 * rounds));
  for (int i = 0; i < 2 * rounds; ++i) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "p%03d.jpg", i + 1);
    EXPECT_EQ(names[size_t(i)], expected);
    // Whole: decoded to its last row, as the thumbnail beside it.
    std::string picture = "Z:" + shared_ + "/" + expected, thumbnail = "Z:" + shared_ + "/s/" + expected;
    thumbnail.insert(thumbnail.size() - 4, "j");
    for (std::string* path : {&picture, &thumbnail}) {
      std::replace(path->begin(), path->end(), '/', '\\');
      plat::imaging::Dib decoded;
      EXPECT_EQ(plat::imaging::imagefile::Load(*path, &decoded, nullptr), 0) << *path;
    }
  }
  for (const std::string& drive : {DriveC(), otherC})
    EXPECT_FALSE(fs::exists(drive + "/Lumora/Lumoraerr.log")) << "an error was logged on " << drive;

  EXPECT_EQ(CloseByAltF4(), 0);
  kill(other, SIGTERM);  // as the other operator's logout
  EXPECT_EQ(WaitForExitOf(other, 120), 0);
  otherEnds.pid = -1;
}

}  // namespace
}  // namespace acceptance
