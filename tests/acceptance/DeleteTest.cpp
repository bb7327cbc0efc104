// File > Delete of ticked pictures, each answer as the user gives it. In a folder that cannot
// be written (as copied from a disc: the folder and its pictures read-only), "全て削除" once or
// "削除" (Return, the default button) to the question: the first picture that cannot be
// deleted says so in its one error box, and the walk ends there. The program goes on with
// every picture and thumbnail kept and the strip unticked; twelve pictures, so that a walk
// that went on would show a box for each, and the error control ends the program at the
// eleventh in a row. Then, the folder writable again, a picture another program removed
// since the strip was read: "全て削除" takes the others, and the gone one's thumbnail and
// slot go with them. File > Exit ends the program with status 0 and its settings written.
// A picture that does not answer (an I/O error for it alone, as on a share or a stick) is
// asked about and kept, whatever the answer; a picture saved in capitals on a folder whose
// times lag is named in its slot and deleted when asked.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ProgramOnX.h"
#include "TestEnv.h"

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

// Pictures of one colour each, with their thumbnails, for the strip to tell apart.
class DeleteBesideTheFileSystem : public ProgramOnX {
 protected:
  struct Colour {
    const char* name;  // as ImageMagick names it
    uint32_t rgb;
  };
  // None red: the strip ticks a picture with a red frame.
  static constexpr Colour kYellow{"yellow", 0xFFFF00}, kGreen{"lime", 0x00FF00}, kBlue{"blue", 0x0000FF};

  // C:\Image\<name>.jpg and its thumbnail, written `age` minutes ago.
  void MakePicture(const std::string& name, const Colour& colour, int age) {
    const std::string folder = DriveC() + "/Image";
    fs::create_directories(folder + "/s");
    const std::string picture = folder + "/" + name + ".jpg", thumbnail = folder + "/s/" + name + "j.jpg";
    ASSERT_EQ(Shell(std::string("convert -size 160x128 xc:") + colour.name + " '" + picture + "' && convert '" +
                    picture + "' -resize 100x80 '" + thumbnail + "' && echo ok"),
              "ok\n");
    const auto then = fs::file_time_type::clock::now() - std::chrono::minutes(age);
    fs::last_write_time(picture, then);
    fs::last_write_time(thumbnail, then);
  }
  // The strip's slot that shows `colour`, or -1.
  int SlotShowing(const Picture& p, const Colour& colour) const {
    for (int place = 0; place < 5; ++place) {
      const RECT t = StripThumbnail(place);
      const int cx = (t.left + t.right) / 2, cy = (t.top + t.bottom) / 2;
      const auto mean = Mean(p, RECT{cx - 15, cy - 10, cx + 15, cy + 10});
      if (std::abs(mean[0] - Red(colour.rgb)) < 40 && std::abs(mean[1] - Green(colour.rgb)) < 40 &&
          std::abs(mean[2] - Blue(colour.rgb)) < 40)
        return place;
    }
    return -1;
  }
  // The red frame of a ticked slot, looked for beside the picture's left edge alone: a picture
  // with red in it (the camera's colour bars) is not taken for ticked.
  bool Framed(const Picture& p, int place) const {
    const RECT t = StripThumbnail(place);
    return Count(p, RECT{t.left - 3, t.top, t.left, t.bottom},
                 [](uint32_t px) { return Red(px) > 180 && Green(px) < 80 && Blue(px) < 80; }) > 40;
  }
  bool Tick(int place) {
    const RECT t = StripThumbnail(place);
    return ClickUntil(POINT{(t.left + t.right) / 2, (t.top + t.bottom) / 2},
                      [&](const Picture& p) { return Framed(p, place); }, "the picture ticked");
  }
  // The title over the strip's slot at `place` shows writing (the picture's name).
  bool Named(const Picture& p, int place) const {
    const RECT t = StripThumbnail(place);
    return Count(p, RECT{t.left - 6, t.top - 24, t.right, t.top - 10},
                 [](uint32_t px) { return Red(px) < 100 && Green(px) < 100 && Blue(px) < 100; }) > 5;
  }
};

// Three pictures: G (yellow, the oldest), U (green) and K (blue). G and U are ticked; then G is
// removed by another program and U stops answering (every look at it an I/O error). File >
// Delete: G, walked first, goes without a word with its thumbnail and slot; U is asked about,
// and the answer clicked: "削除" and "全て削除" give its one box 700:001, "スキップ" and
// "キャンセル" nothing. U keeps its picture, thumbnail and slot in every case, and the program
// goes on with the strip unticked.
struct Answer {
  const char* name;
  int dluX;  // the button's centre in the question, in dialog units
  bool reported;
};
class DeleteAnUnansweredPicture : public DeleteBesideTheFileSystem, public testing::WithParamInterface<Answer> {};

TEST_P(DeleteAnUnansweredPicture, KeepsItWithOneBoxAtMost) {
  const Answer& answer = GetParam();
  Set("BOARD_NOISE", "0");
  const std::string folder = DriveC() + "/Image";
  const std::string lever = UnansweredFile(folder + "/U.jpg");
  ASSERT_NO_FATAL_FAILURE(MakePicture("G", kYellow, 3));
  ASSERT_NO_FATAL_FAILURE(MakePicture("U", kGreen, 2));
  ASSERT_NO_FATAL_FAILURE(MakePicture("K", kBlue, 1));
  ASSERT_NO_FATAL_FAILURE(Start());
  int g = -1, u = -1, k = -1;
  ASSERT_TRUE(WaitForScreen(
      [&](const Picture& p) {
        g = SlotShowing(p, kYellow), u = SlotShowing(p, kGreen), k = SlotShowing(p, kBlue);
        return g >= 0 && u >= 0 && k >= 0;
      },
      "G, U and K in the strip"));
  ASSERT_TRUE(Tick(g));
  ASSERT_TRUE(Tick(u));
  fs::remove(folder + "/G.jpg");
  std::ofstream(lever) << "EIO\n";

  Menu(0, "d");
  const auto question = WaitForDialog("the question of U");
  ASSERT_TRUE(question);
  Click(DialogPoint(*question, answer.dluX, 47));
  if (answer.reported) {
    ASSERT_NO_FATAL_FAILURE(AnswerErrorBox(1, "700:0001", question));
  }
  // The walk has ended once the strip shows U and K unticked, and G's slot gone.
  ASSERT_TRUE(WaitForScreen(
      [&](const Picture& p) {
        const int now = SlotShowing(p, kGreen);
        return now >= 0 && SlotShowing(p, kBlue) >= 0 && SlotShowing(p, kYellow) < 0 && !Framed(p, now);
      },
      "U and K in the strip, unticked, without G"));
  EXPECT_TRUE(Running());
  EXPECT_EQ(LogLines().size(), answer.reported ? 1u : 0u) << "one box at most";
  EXPECT_TRUE(fs::exists(folder + "/U.jpg"));
  EXPECT_TRUE(fs::exists(folder + "/s/Uj.jpg"));
  EXPECT_TRUE(fs::exists(folder + "/K.jpg"));
  EXPECT_FALSE(fs::exists(folder + "/s/Gj.jpg"));
  const Picture now = Shot();
  EXPECT_TRUE(Named(now, SlotShowing(now, kGreen))) << "U's slot names it";
}

INSTANTIATE_TEST_SUITE_P(Delete, DeleteAnUnansweredPicture,
                         testing::Values(Answer{"Delete", 32, true}, Answer{"DeleteAll", 87, true},
                                         Answer{"Skip", 142, false}, Answer{"Cancel", 197, false}),
                         [](const testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

// A share whose folder times lag: the folder's names were read before Save As wrote a capture as
// P5.JPG, and the strip asks for its picture as P5.jpg. The slot names the picture; ticked, File
// > Delete asks about it, and "削除" deletes P5.JPG with its thumbnail: the strip is empty.
TEST_F(DeleteBesideTheFileSystem, APictureSavedInCapitalsOnALaggingFolderIsNamedAndDeleted) {
  Set("FAULTS", "FolderNames::StampLags=1:0:-1");
  const std::string folder = DriveC() + "/Image";
  fs::create_directories(folder);
  ASSERT_NO_FATAL_FAILURE(StartLive());
  ASSERT_NO_FATAL_FAILURE(Capture());
  const auto saveAs = TypeSaveName("C:\\Image\\P5.JPG");
  ASSERT_TRUE(saveAs);
  ASSERT_TRUE(WaitForDialog("the JPEG quality dialog", saveAs));
  Press("Return");
  ASSERT_TRUE(WaitForFile("C:\\Image\\P5.JPG", 120));
  ASSERT_TRUE(WaitForMainWindowActive("the end of the save"));
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Distinct(p, StripThumbnail(0)) >= 4 && Named(p, 0); },
                            "P5's thumbnail in the strip, named"));

  ASSERT_TRUE(Tick(0));
  Menu(0, "d");
  const auto question = WaitForDialog("the question of P5");
  ASSERT_TRUE(question);
  Press("Return");
  ASSERT_TRUE(WaitUntil([&] { return !fs::exists(folder + "/P5.JPG"); }, "P5.JPG deleted"));
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Distinct(p, StripThumbnail(0)) < 4 && !Named(p, 0); },
                            "the strip empty"));
  EXPECT_FALSE(fs::exists(folder + "/s/P5j.jpg"));
  EXPECT_TRUE(LogLines().empty());
  EXPECT_TRUE(Running());
}

}  // namespace
}  // namespace acceptance
