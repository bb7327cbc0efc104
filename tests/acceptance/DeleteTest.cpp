// File > Delete of ticked pictures, each answer as the user gives it. In a folder that cannot
// be written (as copied from a disc: the folder and its pictures read-only), "全て削除" once or
// "削除" (Return, the default button) to the question: the first picture that cannot be
// deleted says so in its one error box, and the walk ends there. The program goes on with
// every picture and thumbnail kept and the strip unticked; twelve pictures, so that a walk
// that went on would show a box for each, and the error control ends the program at the
// eleventh in a row. Then, the folder writable again, a picture another program removed
// since the strip was read: "全て削除" takes the others, and the gone one's thumbnail and
// slot go with them. File > Exit ends the program with status 0 and its settings written.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 12;
constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

class Delete : public ProgramOnX {
 protected:
  void TearDown() override {
    // The scenario's drive is removed later, by a user who may not be its owner.
    std::error_code ignored;
    fs::permissions(Native("C:\\Image"), kWrite, fs::perm_options::add, ignored);
    ProgramOnX::TearDown();
  }
};

TEST_F(Delete, EveryAnswerGivesOneBoxInAReadOnlyFolderAndAPictureGoneLeavesNoSlot) {
  std::vector<std::string> names;
  for (int i = 0; i < kPictures; ++i) names.push_back("R" + std::to_string(100 + i));
  std::vector<std::string> files;
  for (const std::string& name : names) files.push_back(name + ".jpg");
  ASSERT_NO_FATAL_FAILURE(PutPictures(files, 160, 128, "gray20", "gray80"));
  auto setWrite = [&](fs::perm_options how) {
    for (const std::string& file : files) fs::permissions(Native("C:\\Image\\" + file), kWrite, how);
    fs::permissions(Native("C:\\Image"), kWrite, how);
  };
  setWrite(fs::perm_options::remove);
  ASSERT_NO_FATAL_FAILURE(StartLive());

  const struct Round {
    const char* what;
    bool all;              // "全て削除", else Return to the question
    std::function<void()> before;
    bool deleted;          // the pictures go, else the one box says they cannot
  } rounds[] = {
      {"全て削除 in the read-only folder", true, [] {}, false},
      {"削除 in the read-only folder", false, [] {}, false},
      {"全て削除 with a picture gone",
       true,
       [&] {
         setWrite(fs::perm_options::add);
         fs::remove(Native("C:\\Image\\R105.jpg"));  // by another program
       },
       true},
  };
  size_t boxes = 0;
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.what);
    round.before();
    ASSERT_NO_FATAL_FAILURE(SelectAllInStrip());
    Menu(0, "d");
    const auto question = WaitForDialog("the question of the first picture");
    ASSERT_TRUE(question);
    if (round.all) {
      Click(DeleteAllButton(*question));
    } else {
      Press("Return");
    }
    if (!round.deleted) {
      ASSERT_NO_FATAL_FAILURE(AnswerErrorBox(++boxes, "700:0001", question));
    }
    // The walk has ended once the strip shows its pictures unticked, or no picture at all:
    // no slot stays for the one that had gone.
    ASSERT_TRUE(WaitForScreen(
        [&](const Picture& p) {
          for (int place = 0; place < 5; ++place)
            if (round.deleted ? Distinct(p, StripThumbnail(place)) >= 4 : TickedInStrip(p, place)) return false;
          return true;
        },
        round.deleted ? "the strip empty" : "the strip unticked"));
    EXPECT_TRUE(Running());
    EXPECT_EQ(LogLines().size(), boxes) << "one box";
    for (const std::string& name : names) {
      EXPECT_EQ(fs::exists(Native("C:\\Image\\" + name + ".jpg")), !round.deleted) << name;
      EXPECT_EQ(fs::exists(Native("C:\\Image\\s\\" + name + "j.jpg")), !round.deleted) << name;
    }
    if (!round.deleted) {
      // The strip still shows a page of them.
      const Picture now = Shot();
      for (int place = 0; place < 5; ++place) EXPECT_GE(Distinct(now, StripThumbnail(place)), 4) << place;
    }
  }
  ExitWithTheSettingsWritten();
}

}  // namespace
}  // namespace acceptance
