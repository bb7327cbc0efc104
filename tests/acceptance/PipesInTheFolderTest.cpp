// A named pipe among the pictures of the save folder, on the real program: in the place of
// the newest picture's thumbnail (among 20 good pictures), and in the place of a picture
// whose thumbnail is good. Neither can stop the program: it starts with live view, answers
// the user, opens nothing for the pipe and ends with status 0. A picture that is a pipe,
// asked for from the strip or through File > Open, is said to be one that cannot be read
// (120:0003), as an empty file is, and so is one that does not answer.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramOnX.h"
#include "TestEnv.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

class PipesInTheFolder : public ProgramOnX {
 protected:
  // C:\Image with Img_001 to Img_020 and their thumbnails, and the picture "fifo.jpg" newer
  // than all of them with its thumbnail "s\fifoj.jpg": the first of the strip, in its
  // rightmost slot. `pipeFor` names which of the two is a named pipe.
  void MakeFolder(const std::string& pipeFor) {
    const std::string folder = DriveC() + "/Image";
    fs::create_directories(folder + "/s");
    const std::string good = testenv::DataPath("imaging/progressive.jpg");
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
    auto place = [&](const std::string& path, int minute) {
      if (fs::path(path).filename() == pipeFor) {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      } else {
        fs::copy_file(good, path);
      }
      fs::last_write_time(path, base + std::chrono::minutes(minute));
    };
    for (int i = 1; i <= 20; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "Img_%03d", i);
      place(folder + "/" + name + ".jpg", i);
      place(folder + "/s/" + name + "j.jpg", i);
    }
    place(folder + "/fifo.jpg", 30);
    place(folder + "/s/fifoj.jpg", 30);
  }
  // The newest picture's thumbnail, in the strip's rightmost slot.
  POINT Newest() const { return InMain(105 + 110 * 4, 657); }
  bool Ticked(const Picture& p) const {
    const RECT around = InMain(RECT{55 + 110 * 4, 610, 155 + 110 * 4, 695});
    return Count(p, around, [](uint32_t px) { return Red(px) > 180 && Green(px) < 80 && Blue(px) < 80; }) > 100;
  }
};

TEST_F(PipesInTheFolder, AsAThumbnailTheStartWorks) {
  ASSERT_NO_FATAL_FAILURE(MakeFolder("fifoj.jpg"));
  ASSERT_NO_FATAL_FAILURE(StartLive());
  ASSERT_NO_FATAL_FAILURE(Capture());
  EXPECT_EQ(CloseByAltF4(), 0);
  EXPECT_EQ(fs::status(DriveC() + "/Image/s/fifoj.jpg").type(), fs::file_type::fifo) << "the pipe is left alone";
}

TEST_F(PipesInTheFolder, AsAPictureItIsNotOpened) {
  ASSERT_NO_FATAL_FAILURE(MakeFolder("fifo.jpg"));
  ASSERT_NO_FATAL_FAILURE(StartLive());
  // A click ticks its thumbnail: the strip answers there. A double click then asks for the
  // picture, which the error box refuses; the capture after it is the program answering once
  // more.
  ASSERT_TRUE(ClickUntil(Newest(), [&](const Picture& p) { return Ticked(p); }, "the pipe's thumbnail ticked"));
  DoubleClick(Newest());
  ASSERT_NO_FATAL_FAILURE(AnswerErrorBox(1, "120:0003"));
  ASSERT_NO_FATAL_FAILURE(Capture());
  EXPECT_EQ(CloseByAltF4(), 0);
}

// Through File > Open, the pipe, or in its place a picture that does not answer (a share or a
// stick that fails for that one file with an I/O error): the dialog takes the name, which is
// there, and the program says it cannot read the picture.
class OpenedThroughTheMenu : public PipesInTheFolder, public testing::WithParamInterface<bool> {};

TEST_P(OpenedThroughTheMenu, ItIsSaidToBeUnreadable) {
  const bool pipe = GetParam();
  if (!pipe) {
    std::ofstream(UnansweredFile(DriveC() + "/Image/fifo.jpg")) << "EIO\n";
  }
  ASSERT_NO_FATAL_FAILURE(MakeFolder(pipe ? "fifo.jpg" : ""));
  ASSERT_NO_FATAL_FAILURE(StartLive());
  ASSERT_NO_FATAL_FAILURE(Menu(0, "o"));  // File > Open
  const auto open = WaitForDialog("the open dialog");
  ASSERT_TRUE(open);
  ASSERT_TRUE(TypeFileName(*open, "C:\\Image\\fifo.jpg"));
  Press("Return");
  ASSERT_NO_FATAL_FAILURE(AnswerErrorBox(1, "120:0003", open));
  ASSERT_NO_FATAL_FAILURE(Capture());
  EXPECT_EQ(CloseByAltF4(), 0);
  EXPECT_EQ(fs::status(DriveC() + "/Image/fifo.jpg").type(), pipe ? fs::file_type::fifo : fs::file_type::regular)
      << "the file is left alone";
}

INSTANTIATE_TEST_SUITE_P(PipesInTheFolder, OpenedThroughTheMenu, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "APipe" : "APictureThatDoesNotAnswer");
                         });

}  // namespace
}  // namespace acceptance
