// Auto Save beside another program that acts on each new picture in the save folder as it
// appears: an import or upload watcher that moves it away, a sync or backup tool that sets its
// times, a share that takes it but does not give it back (it is made unreadable to this
// program), a program that writes its own picture over it or into it; at the moment the
// picture takes its name, or as its thumbnail is made. Each press of EXPOSURE saves one
// picture and no box comes. Only where the name then holds another picture is the capture
// saved again, under the next free name with its own thumbnail, the other program's picture
// staying as it wrote it. The same on a file system without a no-replace rename and without
// links, where another program's picture that takes the name after the save checked it is
// never replaced either.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

// What the other program does to a picture (its native path).
using Act = std::function<void(const std::string&)>;

constexpr const char* kNamed = "imaging.FileCommitted";  // a save's file has just taken its name
constexpr const char* kChecked = "Move::NameChecked";    // a save has found its name free

class SaveBesideAnotherProgram : public ProgramOnX {
 protected:
  void SetUp() override {
    ProgramOnX::SetUp();
    imported_ = Scratch() + "/imported";
    fs::create_directories(imported_);
    fs::create_directories(Folder() + "/s");
    WriteIni("[USER]\r\nFineMode=0\r\nAutoSave=1\r\nFileFormat=0\r\nSaveFolder=C:\\Image\r\nSavePrefix=Img_\r\n"
             "SaveBody=$###\r\n");
    // The program as a user of the share, not its owner: what another program makes unreadable
    // it cannot read.
    SetEnvironment("LD_PRELOAD", testenv::BinaryDir() + "/tests/libno_rights_override.so");
  }

  std::string Folder() const { return DriveC() + "/Image"; }
  static std::string Numbered(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "Img_%03d", n);
    return name;
  }
  // The number the next automatic name takes: one past the highest in the folder.
  int NextNumber() const {
    int highest = 0;
    for (const auto& e : fs::directory_iterator(Folder())) {
      int n = 0;
      if (std::sscanf(e.path().filename().c_str(), "Img_%3d", &n) == 1) highest = std::max(highest, n);
    }
    return highest + 1;
  }
  // Pictures there are: in the save folder and taken away from it.
  int Pictures() const {
    int n = 0;
    for (const std::string& folder : {Folder(), imported_})
      for (const auto& e : fs::directory_iterator(folder)) n += e.is_regular_file();
    return n;
  }
  std::string Size(const std::string& picture) const {
    return Shell("identify -format '%w %h' '" + picture + "' 2>&1");
  }

  // The program's effective rights leave out reading and writing any file whatever its mode.
  bool WithoutTheOverride() const {
    std::ifstream status("/proc/" + std::to_string(Pid()) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("CapEff:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) & 0x6) == 0;
    return false;
  }

  // The acts, on the picture of that name.
  // The watcher imports each picture under a name of its own (the next capture may take the
  // same name in the save folder again).
  const Act movesAway = [this](const std::string& p) {
    fs::rename(p, imported_ + "/" + std::to_string(++imports_) + "-" + fs::path(p).filename().string());
  };
  const Act setsTimes = [](const std::string& p) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(26));
  };
  const Act makesUnreadable = [](const std::string& p) { fs::permissions(p, fs::perms::none); };
  // Its own picture written aside and renamed onto the name, or written into the file itself.
  const Act writesOver = [this](const std::string& p) {
    const std::string aside = Folder() + "/other.part";
    EXPECT_EQ(Shell("convert -size 64x64 xc:navy 'jpg:" + aside + "' && echo ok"), "ok\n");
    fs::rename(aside, p);
  };
  const Act writesInto = [](const std::string& p) {
    EXPECT_EQ(Shell("convert -size 64x64 xc:navy 'jpg:" + p + "' && echo ok"), "ok\n");
  };

  // One capture: the passes the save is held at, in order, and what the other program does at
  // each to the picture of the name the capture was given.
  struct Hold {
    const char* point;
    const Act* act = nullptr;
  };
  struct Round {
    const char* what;
    std::vector<Hold> holds;
    bool savedAgain;  // under the next free name, beside the other program's picture
  };
  void Play(const Round& r) {
    SCOPED_TRACE(r.what);
    const int number = NextNumber();
    const std::string picture = Folder() + "/" + Numbered(number) + ".jpg";
    const int before = Pictures();
    auto expose = [&] { Click(InMain(749, 470)); };
    expose();
    bool first = true;
    for (const Hold& h : r.holds) {
      const int held = CatchHeld(h.point, ++passes_[h.point], "", first ? std::function<void()>(expose) : nullptr);
      first = false;
      ASSERT_GE(held, 0);
      if (h.act) (*h.act)(picture);
      LetGo(held);
    }
    const std::string landed = Numbered(r.savedAgain ? number + 1 : number);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Folder() + "/s/" + landed + "j.jpg"); }, "the thumbnail of " + landed));
    ASSERT_TRUE(WaitForMainWindowActive("the end of the save"));
    EXPECT_EQ(Pictures(), before + (r.savedAgain ? 2 : 1)) << "one picture a press";
    if (!r.savedAgain) return;
    EXPECT_EQ(Size(picture), "64 64") << "the other program's picture as it wrote it";
    EXPECT_NE(Size(Folder() + "/" + landed + ".jpg"), "64 64") << "the capture";
    EXPECT_FALSE(fs::exists(Folder() + "/s/" + Numbered(number) + "j.jpg")) << "no thumbnail of the capture beside it";
  }

  std::string imported_;
  int imports_ = 0;
  std::map<std::string, int> passes_;
};

TEST_F(SaveBesideAnotherProgram, OnePressSavesOnePictureWhateverTheOtherProgramDoesToIt) {
  Set("FAULTS", std::string(kNamed) + "=hold:0:-1");
  ASSERT_NO_FATAL_FAILURE(StartLive());
  ASSERT_TRUE(WithoutTheOverride());
  // The picture's file takes its name, then its thumbnail's; a capture saved again does both again.
  const Round rounds[] = {
      {"moved away as it takes its name", {{kNamed, &movesAway}, {kNamed}}, false},
      {"moved away as its thumbnail is made", {{kNamed}, {kNamed, &movesAway}}, false},
      {"its times set as it takes its name", {{kNamed, &setsTimes}, {kNamed}}, false},
      {"its times set as its thumbnail is made", {{kNamed}, {kNamed, &setsTimes}}, false},
      {"made unreadable as it takes its name", {{kNamed, &makesUnreadable}, {kNamed}}, false},
      {"made unreadable as its thumbnail is made", {{kNamed}, {kNamed, &makesUnreadable}}, false},
      {"written over as it takes its name", {{kNamed, &writesOver}, {kNamed}, {kNamed}, {kNamed}}, true},
      {"written into as its thumbnail is made", {{kNamed}, {kNamed, &writesInto}, {kNamed}, {kNamed}}, true},
  };
  for (const Round& r : rounds) ASSERT_NO_FATAL_FAILURE(Play(r));
  EXPECT_TRUE(LogLines().empty()) << "no box came";
  EXPECT_EQ(CloseByAltF4(), 0);
}

// A file system without the no-replace rename and without links: a picture's file takes its
// name by a copy into a name created exclusively.
TEST_F(SaveBesideAnotherProgram, OnAFileSystemWithoutLinksAPictureTakenAfterTheCheckIsNeverReplaced) {
  Set("FAULTS", std::string(kNamed) + "=hold:0:-1;" + kChecked +
                    "=hold:0:-1;FileSystem::NoReplaceRename=1:0:-1;FileSystem::HardLinks=1:0:-1");
  ASSERT_NO_FATAL_FAILURE(StartLive());
  // Only the picture's file must not replace one; its thumbnail replaces an old one of its name.
  const Round rounds[] = {
      {"another picture put at its name after the check", {{kChecked, &writesOver}, {kChecked}, {kNamed}, {kNamed}}, true},
      {"its times set as it takes its name", {{kChecked}, {kNamed, &setsTimes}, {kNamed}}, false},
      {"written over as it takes its name", {{kChecked}, {kNamed, &writesOver}, {kNamed}, {kChecked}, {kNamed}, {kNamed}},
       true},
  };
  for (const Round& r : rounds) ASSERT_NO_FATAL_FAILURE(Play(r));
  EXPECT_TRUE(LogLines().empty()) << "no box came";
  EXPECT_EQ(CloseByAltF4(), 0);
}

}  // namespace
}  // namespace acceptance
