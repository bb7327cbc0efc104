// File > Delete's "全て削除" of ticked pictures in a folder that cannot be written (as
// copied from a disc: the folder and its pictures read-only). The first picture that cannot
// be deleted says so in its one error box, and the walk ends there: the program goes on with
// every picture and thumbnail kept and the strip unticked, and File > Exit ends it with
// status 0 and its settings written. Twelve pictures: a walk that went on would show a box
// for each, and the error control ends the program at the eleventh in a row.
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 12;
constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

class DeleteInAReadOnlyFolder : public ProgramOnX {
 protected:
  void TearDown() override {
    // The scenario's drive is removed later, by a user who may not be its owner.
    std::error_code ignored;
    fs::permissions(Native("C:\\Image"), kWrite, fs::perm_options::add, ignored);
    ProgramOnX::TearDown();
  }
};

TEST_F(DeleteInAReadOnlyFolder, OneBoxSaysSoAndTheProgramGoesOn) {
  std::vector<std::string> names;
  for (int i = 0; i < kPictures; ++i) names.push_back("R" + std::to_string(100 + i));
  std::vector<std::string> files;
  for (const std::string& name : names) files.push_back(name + ".jpg");
  ASSERT_NO_FATAL_FAILURE(PutPictures(files, 160, 128, "gray20", "gray80"));
  for (const std::string& file : files) fs::permissions(Native("C:\\Image\\" + file), kWrite, fs::perm_options::remove);
  fs::permissions(Native("C:\\Image"), kWrite, fs::perm_options::remove);
  ASSERT_NO_FATAL_FAILURE(StartLive());
  ASSERT_NO_FATAL_FAILURE(SelectAllInStrip());

  Menu(0, "d");
  const auto question = WaitForDialog("the question of the first picture");
  ASSERT_TRUE(question);
  Click(DeleteAllButton(*question));
  ASSERT_NO_FATAL_FAILURE(AnswerErrorBox(1, "700:0001"));
  // The walk has ended once the strip shows its pictures unticked.
  ASSERT_TRUE(WaitForScreen(
      [&](const Picture& p) {
        for (int place = 0; place < 5; ++place)
          if (TickedInStrip(p, place)) return false;
        return true;
      },
      "the strip unticked"));
  EXPECT_TRUE(Running());
  EXPECT_EQ(LogLines().size(), 1u) << "one box";
  for (const std::string& name : names) {
    EXPECT_TRUE(fs::exists(Native("C:\\Image\\" + name + ".jpg"))) << name;
    EXPECT_TRUE(fs::exists(Native("C:\\Image\\s\\" + name + "j.jpg"))) << name;
  }
  // The strip still shows a page of them.
  const Picture now = Shot();
  for (int place = 0; place < 5; ++place) EXPECT_GE(Distinct(now, StripThumbnail(place)), 4) << place;

  ExitWithTheSettingsWritten();
}

}  // namespace
}  // namespace acceptance
