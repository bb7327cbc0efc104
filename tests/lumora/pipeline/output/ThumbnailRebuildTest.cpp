// Rebuilding the thumbnails of the save folder: sizes, titles and fields taken from each
// picture, current thumbnails left alone, copied pictures remade, each picture once; the
// progress window as the rebuild shows it; and a title that survives save, open and save again.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Config.h"
#include "Faults.h"
#include "FileOutputRig.h"
#include "ReferencePicture.h"
#include "display/Png.h"
#include "display/Screen.h"

namespace {

using fileoutputrig::Bytes;
using fileoutputrig::Native;
namespace fs = std::filesystem;

class ThumbnailRebuild : public fileoutputrig::FileOutputRig {
 protected:
  void SetUp() override {
    FileOutputRig::SetUp();
    if (HasFatalFailure()) return;
    plat::clock::PinWall(kStart);
  }
  void TearDown() override {
    plat::clock::PinWall(std::nullopt);
    FileOutputRig::TearDown();
  }
  // Saves a picture as a shot is saved: its own title, dates and exposure.
  void SaveShot(const CString& path, int w, int h, LONG format, const char* title, const char* date, LONG exposure) {
    doc->UpdateImageStatus(0, 0);  // no comments built: the ones set here go in
    doc->SetImageTitle(title);
    doc->SetOriginalDateTime(date);
    doc->SetDigitizedDateTime(date);
    doc->SetExposureTimeNumerator(1);
    doc->SetExposureTimeDenominator(exposure);
    output->WriteComments();
    PutPicture(0, w, h, [](int x, int y, BYTE* p) { p[0] = BYTE(x), p[1] = BYTE(y), p[2] = 40; });
    Show(0, path, format);
    ASSERT_EQ(output->Output(0), 1);
  }
  // The document as another shot left it: none of its values may reach a thumbnail.
  void OtherShotInDocument() {
    doc->SetImageTitle("shown picture");
    doc->SetOriginalDateTime("1999:12:31 23:59:59");
    doc->SetDigitizedDateTime("1999:12:31 23:59:59");
    doc->SetExposureTimeNumerator(7);
    doc->SetExposureTimeDenominator(9);
  }
  // How many pictures the rebuild loaded.
  int RebuildCountingLoads() {
    plat::faults::Arm("imaging.LoadFile", 1, 1 << 30, 1);
    output->RebuildThumbnails();
    const int loads = plat::faults::Hits("imaging.LoadFile");
    plat::faults::Disarm("imaging.LoadFile");
    return loads;
  }
  static constexpr int64_t kStart = int64_t(1700000000) * 1000000;
};

TEST_F(ThumbnailRebuild, RemakesEveryThumbnailFromItsOwnPicture) {
  SaveShot("C:\\rb\\wide.jpg", 1280, 1024, 98, "[wide.jpg][Fine 1280x1024][one][x]", "2024:05:01 10:00:00", 60);
  SaveShot("C:\\rb\\tall.tif", 90, 1000, 3, "[tall.tif][Fine 90x1000][two][y]", "2024:05:02 11:00:00", 125);
  SaveShot("C:\\rb\\plain.bmp", 300, 200, 6, "unused", "2024:05:03 12:00:00", 250);
  SaveShot("C:\\rb\\square.jpg", 640, 640, 98, "[square.jpg][Fine 640x640][three][z]", "2024:05:04 13:00:00", 30);
  fs::remove_all(Native("C:\\rb\\s"));
  OtherShotInDocument();
  doc->SetSaveWorkName("C:\\rb\\");

  output->RebuildThumbnails();

  struct Case {
    const char* thumbnail;
    int w, h;
    const char* title;
    const char* date;  // "(empty)": the picture has none, the document's is not taken either
    std::pair<LONG, LONG> exposure;
  } cases[] = {
      {"C:\\rb\\s\\widej.jpg", 106, 85, "[wide.jpg][Fine 1280x1024][one][x]", "2024:05:01 10:00:00", {1, 60}},
      {"C:\\rb\\s\\tallt.jpg", 7, 83, "[tall.tif][Fine 90x1000][two][y]", "2024:05:02 11:00:00", {1, 125}},
      {"C:\\rb\\s\\squarej.jpg", 80, 80, "[square.jpg][Fine 640x640][three][z]", "2024:05:04 13:00:00", {1, 30}},
      // A BMP carries no fields: its title is made from its size.
      {"C:\\rb\\s\\plainb.jpg", 100, 66, "[][300x200]", "1999:12:31 23:59:59", {7, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thumbnail);
    const auto t = fileoutputrig::DecodeJpeg(c.thumbnail);
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.width, c.w);
    EXPECT_EQ(t.height, c.h);
    EXPECT_EQ(TitleField(c.thumbnail), c.title);
    EXPECT_EQ(TextField(c.thumbnail, vexcomment::kOriginalDateField), c.date);
    EXPECT_EQ(TextField(c.thumbnail, vexcomment::kDigitizedDateField), c.date);
    EXPECT_EQ(ExposureField(c.thumbnail), c.exposure);
  }
  // The document keeps the title of the picture it shows.
  EXPECT_EQ(std::string(doc->GetImageTitle()), "shown picture");
}

TEST_F(ThumbnailRebuild, CurrentThumbnailsStayAndCopiedPicturesAreRemade) {
  SaveShot("C:\\cur\\a.jpg", 320, 240, 98, "[a.jpg][A]", "2024:05:01 10:00:00", 60);
  SaveShot("C:\\cur\\b.jpg", 320, 240, 98, "[b.jpg][B]", "2024:05:01 10:00:00", 60);
  doc->SetSaveWorkName("C:\\cur");
  const std::string thumbA = Bytes("C:\\cur\\s\\aj.jpg");
  const std::string thumbB = Bytes("C:\\cur\\s\\bj.jpg");

  // Nothing is loaded while every thumbnail is current.
  EXPECT_EQ(RebuildCountingLoads(), 0);
  EXPECT_TRUE(Bytes("C:\\cur\\s\\aj.jpg") == thumbA);

  // A picture copied over b later is a new file: its thumbnail is remade from it.
  plat::clock::PinWall(kStart + int64_t(60) * 1000000);
  SaveShot("C:\\other\\wide.jpg", 400, 100, 98, "[wide.jpg][W]", "2024:06:01 09:00:00", 30);
  ASSERT_TRUE(CopyFileA("C:\\other\\wide.jpg", "C:\\cur\\b.jpg", FALSE));
  OtherShotInDocument();
  doc->SetSaveWorkName("C:\\cur");
  EXPECT_EQ(RebuildCountingLoads(), 1);
  EXPECT_TRUE(Bytes("C:\\cur\\s\\aj.jpg") == thumbA);
  EXPECT_FALSE(Bytes("C:\\cur\\s\\bj.jpg") == thumbB);
  const auto b = fileoutputrig::DecodeJpeg("C:\\cur\\s\\bj.jpg");
  EXPECT_EQ(b.width, 100);
  EXPECT_EQ(b.height, 25);
  EXPECT_EQ(TitleField("C:\\cur\\s\\bj.jpg"), "[wide.jpg][W]");
  CFileStatus picture, thumbnail;
  ASSERT_TRUE(CFile::GetStatus("C:\\cur\\b.jpg", picture));
  ASSERT_TRUE(CFile::GetStatus("C:\\cur\\s\\bj.jpg", thumbnail));
  EXPECT_EQ(thumbnail.m_ctime, picture.m_ctime);
  EXPECT_EQ(std::string(doc->GetImageTitle()), "shown picture");
}

// A thumbnail that cannot be looked at (a share that does not answer for it; here a link that
// leads only to itself) may be current: the rebuild loads nothing for it and leaves it as it
// is. One that has gone is made again.
TEST_F(ThumbnailRebuild, AThumbnailThatCannotBeLookedAtIsLeftAsItIs) {
  SaveShot("C:\\un\\a.jpg", 320, 240, 98, "[a.jpg][A]", "2024:05:01 10:00:00", 60);
  SaveShot("C:\\un\\b.jpg", 320, 240, 98, "[b.jpg][B]", "2024:05:01 10:00:00", 60);
  doc->SetSaveWorkName("C:\\un");
  const std::string thumbnail = Native("C:\\un\\s\\aj.jpg");
  const std::string thumbB = Bytes("C:\\un\\s\\bj.jpg");
  const struct {
    const char* what;
    bool unanswered;
    int loads;
  } cases[] = {
      {"a link to itself", true, 0},
      {"gone", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(thumbnail);
    if (c.unanswered) fs::create_symlink("aj.jpg", thumbnail);
    EXPECT_EQ(RebuildCountingLoads(), c.loads);
    EXPECT_EQ(fs::symlink_status(thumbnail).type(), c.unanswered ? fs::file_type::symlink : fs::file_type::regular);
    EXPECT_TRUE(Bytes("C:\\un\\s\\bj.jpg") == thumbB);
  }
}

// ".tif" does not take "x.tiff" as well, nor ".jpg" "x.jpeg": each picture is loaded once.
// Pictures that cannot be loaded, and too small to shrink, are passed over.
TEST_F(ThumbnailRebuild, EachPictureOnceAndBrokenOnesPassedOver) {
  SaveShot("C:\\ext\\one.tif", 200, 100, 3, "[1]", "2024:05:01 10:00:00", 60);
  SaveShot("C:\\ext\\two.tiff", 200, 100, 3, "[2]", "2024:05:01 10:00:00", 60);
  SaveShot("C:\\ext\\three.JPG", 200, 100, 98, "[3]", "2024:05:01 10:00:00", 60);
  SaveShot("C:\\ext\\four.jpeg", 200, 100, 98, "[4]", "2024:05:01 10:00:00", 60);
  SaveShot("C:\\ext\\tiny.bmp", 40, 30, 6, "[5]", "2024:05:01 10:00:00", 60);
  { std::ofstream(Native("C:\\ext\\broken.jpg")) << "not a picture"; }
  { std::ofstream(Native("C:\\ext\\notes.txt")) << "not listed"; }
  fs::remove_all(Native("C:\\ext\\s"));
  doc->SetSaveWorkName("C:\\ext\\");

  EXPECT_EQ(RebuildCountingLoads(), 6);
  for (const char* made : {"onet.jpg", "twot.jpg", "threej.jpg", "fourj.jpg"})
    EXPECT_TRUE(fs::exists(Native("C:\\ext\\s\\") + made)) << made;
  EXPECT_FALSE(fs::exists(Native("C:\\ext\\s\\brokenj.jpg")));
  EXPECT_FALSE(fs::exists(Native("C:\\ext\\s\\tinyb.jpg")));  // 40 / 100 is no factor
}

// The rebuild works through the folder on the window's thread without returning to its
// loop; its progress window shows all the same, as the user sees it on the screen: frame,
// caption with the count and face as it opens, the caption and the bar again with each
// picture. Looked at while the third picture's thumbnail is held in its save; without the
// main window nothing lets paint through between two pictures, so the label, which paints at
// the loop, is not drawn (the program's picture of it, drawn whole, is taken through X).
TEST_F(ThumbnailRebuild, ItsProgressWindowShowsTheCountWhileItWorks) {
  for (const char* name : {"a", "b", "c", "d"})
    SaveShot(CString("C:\\prog\\") + name + ".jpg", 320, 240, 98, name, "2024:05:01 10:00:00", 60);
  fs::remove_all(Native("C:\\prog\\s"));
  doc->SetSaveWorkName("C:\\prog\\");
  const std::string holds = testenv::ScratchDir() + "/holds";
  fs::create_directories(holds);
  plat::config::Set("FAULT_HOLDS", holds);
  plat::faults::ArmAll("imaging.SaveFile=hold:2:1");

  std::thread watcher([&] {
    const std::string pipe = holds + "/imaging.SaveFile.1";
    int caught = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (caught < 0 && std::chrono::steady_clock::now() < deadline) {
      caught = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (caught < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(caught, 0) << "the third thumbnail's save held";
    HWND dialog = FindWindowA(nullptr, "サムネイル作成中(3/4)");
    EXPECT_TRUE(dialog && IsWindowVisible(dialog)) << "the progress window, counting the third picture";
    if (dialog) {
      RECT r{}, bar{};
      GetWindowRect(dialog, &r);
      GetWindowRect(GetDlgItem(dialog, 1115), &bar);
      auto& screen = plat::display::Screen::Get();
      const auto shown = screen.Copy(r, nullptr);
      const int width = r.right - r.left;
      auto at = [&](LONG x, LONG y) { return shown[static_cast<size_t>(y - r.top) * width + (x - r.left)]; };
      const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
      const plat::display::Pixel fill =
          (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight);
      // The bar two thirds along (3 of 1 to 4), its face beyond.
      const LONG mid = (bar.top + bar.bottom) / 2, length = bar.right - bar.left;
      EXPECT_EQ(at(bar.left + length / 2, mid), fill);
      EXPECT_NE(at(bar.left + length * 5 / 6, mid), fill);
      // What the screen shows has reached its back end, with no loop to present it.
      std::vector<plat::display::Pixel> handed;
      bool same = false;
      while (!same && std::chrono::steady_clock::now() < deadline) {
        if (!screen.ReadShown(handed)) break;  // judged below; the save is let go in any case
        same = true;
        for (LONG y = r.top; y < r.bottom && same; ++y)
          for (LONG x = r.left; x < r.right && same; ++x)
            same = handed[static_cast<size_t>(y) * screen.Width() + x] == at(x, y);
        if (!same) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      EXPECT_TRUE(same) << "the progress window handed to the screen's back end";
      const std::string path = testenv::ScratchDir() + "/progress-thumbnails.png";
      EXPECT_TRUE(plat::display::SavePng(path, &r));
      EXPECT_TRUE(testenv::MatchesReference(path, "progress-thumbnails.png"));
    }
    close(caught);
  });
  output->RebuildThumbnails();
  watcher.join();
  plat::faults::Disarm("imaging.SaveFile");
  plat::config::Set("FAULT_HOLDS", std::nullopt);
  for (const char* made : {"aj.jpg", "bj.jpg", "cj.jpg", "dj.jpg"})
    EXPECT_TRUE(fs::exists(Native("C:\\prog\\s\\") + made)) << made;
}

TEST_F(ThumbnailRebuild, EmptyFolderChangesNothing) {
  fs::create_directories(Native("C:\\empty"));
  doc->SetSaveWorkName("C:\\empty\\");
  doc->SetImageTitle("kept");
  EXPECT_EQ(RebuildCountingLoads(), 0);
  EXPECT_FALSE(fs::exists(Native("C:\\empty\\s")));
  EXPECT_EQ(std::string(doc->GetImageTitle()), "kept");
}

// The title a picture carries comes back when it is opened, and goes out unchanged when it
// is saved again.
TEST_F(ThumbnailRebuild, TitleSurvivesSaveOpenAndSaveAgain) {
  const char* title = "[景色.jpg][Fine 320x240][ 12,1,0]";
  SaveShot("C:\\trip\\first.jpg", 320, 240, 98, title, "2024:05:01 10:00:00", 60);
  doc->SetImageTitle("something else");
  doc->SetThumbnailChoice(1);
  doc->SetLoadPath("C:\\trip\\first.jpg");
  ASSERT_EQ(file->Input(2), 1);
  EXPECT_EQ(std::string(doc->GetImageTitle()), title);
  buffers->SetSecondBitmap(buffers->GetBuffer(2));
  doc->SetSavePath("C:\\trip\\second.jpg", 98, 24, 2);
  doc->UpdateImageStatus(0, 0);
  output->WriteComments();
  ASSERT_EQ(output->Output(0), 1);
  EXPECT_EQ(TitleField("C:\\trip\\second.jpg"), title);
  EXPECT_EQ(TitleField("C:\\trip\\s\\secondj.jpg"), title);
}

}  // namespace
