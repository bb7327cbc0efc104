// View > Refresh Thumbnail after pictures of the save folder were deleted and renamed outside
// the program: the strip lists only pictures that exist, each under its name, and a double
// click on one opens it; while it works, the menu has gone and its progress window counts.
// Judged by the screen.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "DamagedPictures.h"
#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

class ThumbnailRefresh : public ProgramOnX {
 protected:
  // The pictures' colours.
  struct Colour {
    const char* name;  // as ImageMagick names it
    uint32_t rgb;
  };
  static constexpr Colour kRed{"red", 0xFF0000}, kGreen{"lime", 0x00FF00}, kBlue{"blue", 0x0000FF},
      kYellow{"yellow", 0xFFFF00}, kMagenta{"magenta", 0xFF00FF}, kCyan{"cyan", 0x00FFFF};

  // The picture C:\Image\<name>.jpg of one colour, written `age` minutes ago.
  void MakePicture(const std::string& name, const Colour& colour, int age) {
    const std::string path = Native("C:\\Image") + "/" + name + ".jpg";
    ASSERT_EQ(Shell(std::string("convert -size 640x512 xc:") + colour.name + " '" + path + "' && echo ok"), "ok\n");
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(age));
  }
  // Near `rgb` over the middle of `area`.
  static bool Shows(const Picture& p, const RECT& area, uint32_t rgb) {
    const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    const auto mean = Mean(p, RECT{cx - 15, cy - 10, cx + 15, cy + 10});
    return std::abs(mean[0] - Red(rgb)) < 40 && std::abs(mean[1] - Green(rgb)) < 40 &&
           std::abs(mean[2] - Blue(rgb)) < 40;
  }
  // The strip shows these colours from its leftmost slot on.
  bool StripShows(const Picture& p, const std::vector<Colour>& colours) const {
    for (size_t i = 0; i < colours.size(); ++i)
      if (!Shows(p, StripThumbnail(static_cast<int>(i)), colours[i].rgb)) return false;
    return true;
  }
  // View > Refresh Thumbnail, then the strip showing `colours` and the main window active.
  void RefreshUntilStripShows(const std::vector<Colour>& colours, const std::string& what) {
    ASSERT_NO_FATAL_FAILURE(Menu(2, "t"));
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return StripShows(p, colours); }, what, 120));
    ASSERT_TRUE(WaitForMainWindowActive("the end of the refresh"));
  }
};

// Six pictures P1 (oldest) to P6; the first refresh makes their thumbnails, and the strip
// shows the newest five. P5 is deleted and P6 renamed Q6 outside the program: the next
// refresh lists Q6 and P4 to P1, each with its picture and name, and P5 and P6 are gone.
// Then R7 is saved there while a read of the folder fails for a moment (no descriptor free):
// the next refresh lists R7. The folder's times lag behind its changes throughout, as those of
// a share whose server stamps them by its own clock: no refresh rests on them.
TEST_F(ThumbnailRefresh, PicturesChangedOutsideFollowTheFolder) {
  Set("BOARD_NOISE", "0");
  Set("FAULTS", "FolderNames::StampLags=1:0:-1");
  const std::string folder = Native("C:\\Image");
  const std::string shortMoment = Scratch() + "/no-descriptor";
  SetEnvironment("LD_PRELOAD", testenv::BinaryDir() + "/tests/libshort_of_descriptors.so");
  SetEnvironment("SHORT_OF_DESCRIPTORS_FOLDER", folder);
  SetEnvironment("SHORT_OF_DESCRIPTORS_SWITCH", shortMoment);
  fs::create_directories(folder);
  const Colour colours[] = {kRed, kGreen, kBlue, kYellow, kMagenta, kCyan};
  for (int i = 0; i < 6; ++i) ASSERT_NO_FATAL_FAILURE(MakePicture("P" + std::to_string(i + 1), colours[i], 10 - i));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(RefreshUntilStripShows({kGreen, kBlue, kYellow, kMagenta, kCyan}, "P2 to P6 in the strip"));

  fs::remove(folder + "/P5.jpg");
  fs::rename(folder + "/P6.jpg", folder + "/Q6.jpg");
  ASSERT_NO_FATAL_FAILURE(
      RefreshUntilStripShows({kRed, kGreen, kBlue, kYellow, kCyan}, "P1 to P4 and Q6 in the strip"));
  ExpectShows(Strip(), "refresh-strip.png");

  // Q6, rightmost, opens in the large pane.
  const RECT q6 = StripThumbnail(4);
  // Given again when live view's restart after the refresh shut the strip just then.
  EXPECT_TRUE(ActUntil([&] { DoubleClick(POINT{(q6.left + q6.right) / 2, (q6.top + q6.bottom) / 2}); },
                       [&](const Picture& p) { return Shows(p, LargePane(), kCyan.rgb); }, "Q6 in the large pane"));

  ASSERT_NO_FATAL_FAILURE(MakePicture("R7", kMagenta, 0));
  std::ofstream(shortMoment) << "EMFILE\n";
  ASSERT_NO_FATAL_FAILURE(Menu(2, "t"));
  ASSERT_TRUE(WaitUntil([&] { return !fs::exists(shortMoment); }, "the refresh's read of the folder failing"));
  // The refresh that met it may still be ending: a View menu it did not take is opened again.
  const std::vector<Colour> withR7 = {kGreen, kBlue, kYellow, kCyan, kMagenta};
  ASSERT_TRUE(ActUntil([&] { Menu(2, "t"); }, [&](const Picture& p) { return StripShows(p, withR7); },
                       "P2 to P4, Q6 and R7 in the strip after the next refresh"));
  ASSERT_TRUE(WaitForMainWindowActive("the end of the refresh"));
}

// Pictures copied in without thumbnails: the refresh makes them one by one on the window's
// thread, which does not return to its loop before the last. All the same the View menu has
// gone from the screen when the first is made, and the progress window shows, its caption
// counting and its bar moving on: looked at while the first and the third thumbnail are held
// in their saves.
TEST_F(ThumbnailRefresh, TheRefreshShowsItsProgressWithTheMenuGone) {
  const std::string folder = Native("C:\\Image");
  fs::create_directories(folder);
  const std::string p1 = "'" + folder + "/p1.jpg'";
  ASSERT_EQ(Shell("convert -size 640x512 gradient:gray20-gray80 " + p1 + " && cp " + p1 + " '" + folder +
                  "/p2.jpg' && cp " + p1 + " '" + folder + "/p3.jpg' && cp " + p1 + " '" + folder +
                  "/p4.jpg' && echo ok"),
            "ok\n");
  Set("FAULTS", "imaging.SaveFile=hold:0:3");
  ASSERT_NO_FATAL_FAILURE(Start());

  // The View menu, dropped and drawn, and the place it takes.
  const POINT title = MenuTitle(2);
  const RECT under{title.x - 40, title.y + 11, title.x + 320, title.y + 420};
  const Picture before = Shot();
  Click(title);
  Picture open = Shot();
  ASSERT_TRUE(ActUntil([&] { Click(title); },
                       [&](const Picture& p) {
                         const bool settled = Changed(open, p, under) == 0;
                         open = p;
                         return settled && Changed(before, p, under) > 200;
                       },
                       "the View menu dropped and drawn", true));
  RECT menu{under.right, under.bottom, under.left, under.top};
  ForEach(open, under, [&](int x, int y, uint32_t) {
    if (Changed(before, open, RECT{x, y, x + 1, y + 1}) == 0) return;
    menu = RECT{std::min<LONG>(menu.left, x), std::min<LONG>(menu.top, y), std::max<LONG>(menu.right, x + 1),
                std::max<LONG>(menu.bottom, y + 1)};
  });
  Type("t");

  // The bar's fill along its middle row, in the window under `caption`.
  const auto fill = [&](const Picture& p, const RECT& caption) {
    const POINT from = DialogPoint(caption, 7, 40), to = DialogPoint(caption, 180, 41);
    return Count(p, RECT{from.x, from.y, to.x, to.y}, [](uint32_t px) { return px == 0x000080; });
  };
  int held = CatchHeld("imaging.SaveFile", 1);
  ASSERT_GE(held, 0);
  std::optional<RECT> caption;
  Picture first;
  const bool shown = WaitForScreen(
      [&](const Picture& p) {
        caption = acceptance::ActiveCaption(p);
        first = p;
        return Changed(before, p, menu) == 0 && caption && fill(p, *caption) > 20;
      },
      "the View menu gone and the progress window drawn at the first picture", 30);
  if (!shown) {
    LetGo(held);
    FAIL() << "the menu was at " << menu.left << "," << menu.top << "-" << menu.right << "," << menu.bottom;
  }
  LetGo(held);
  LetGo(CatchHeld("imaging.SaveFile", 2));
  held = CatchHeld("imaging.SaveFile", 3);
  ASSERT_GE(held, 0);
  EXPECT_TRUE(WaitForScreen(
      [&](const Picture& p) {
        return Changed(first, p, *caption) > 0 && fill(p, *caption) > fill(first, *caption) + 20;
      },
      "the caption counting and the bar moving on at the third picture", 30));
  LetGo(held);
  ASSERT_TRUE(WaitForMainWindowActive("the end of the refresh"));
  for (const char* made : {"p1j.jpg", "p2j.jpg", "p3j.jpg", "p4j.jpg"})
    EXPECT_TRUE(fs::exists(folder + "/s/" + made)) << made;
}

// A thumbnail left empty (as a thumbnail write that failed leaves it) between two good ones:
// the program starts without a word about it (no 600:001 box), the main window shows, and
// the strip shows the empty one as a blank slot between the two pictures; View > Refresh
// Thumbnail says nothing either.
TEST_F(ThumbnailRefresh, AnEmptyThumbnailIsABlankSlotWithoutAWord) {
  ASSERT_NO_FATAL_FAILURE(PutPictures({"a.jpg", "b.jpg", "c.jpg"}, 640, 512, "gray20", "gray80"));
  // Oldest first: the strip shows a, b and c from its left.
  const std::string folder = Native("C:\\Image");
  fs::resize_file(folder + "/s/bj.jpg", 0);
  const std::pair<const char*, int> ages[] = {{"a", 3}, {"b", 2}, {"c", 1}};
  for (const auto& [name, age] : ages) {
    const auto then = fs::file_time_type::clock::now() - std::chrono::minutes(age);
    fs::last_write_time(folder + "/" + name + ".jpg", then);
    fs::last_write_time(folder + "/s/" + name + "j.jpg", then);
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto blank = [&](const Picture& p, int place) { return Distinct(p, StripThumbnail(place)) < 4; };
  const auto shown = [&](const Picture& p) { return !blank(p, 0) && blank(p, 1) && !blank(p, 2); };
  ASSERT_TRUE(WaitForScreen(shown, "the empty thumbnail's slot blank between the two pictures"));
  ASSERT_NO_FATAL_FAILURE(Menu(2, "t"));
  ASSERT_TRUE(WaitForMainWindowActive("the end of the refresh"));
  EXPECT_TRUE(shown(Shot()));
  for (const std::string& line : LogLines()) EXPECT_EQ(line.rfind("600:", 0), std::string::npos) << line;
}

// A thumbnail that does not answer (a share or a stick that fails for that one file with an I/O
// error) beside those of a green, a blue and a yellow picture: the strip lists it from the start,
// its slot blank under its picture's name, and first (nothing of it is known, not even its time).
// View > Refresh Thumbnail, with a cyan picture copied in, makes the cyan one's thumbnail and
// leaves the one that does not answer as it was, never written again unseen.
TEST_F(ThumbnailRefresh, AThumbnailThatDoesNotAnswerKeepsItsSlotAndIsNotWrittenAgain) {
  Set("BOARD_NOISE", "0");
  const std::string folder = Native("C:\\Image");
  const std::string unanswered = folder + "/s/Rj.jpg";
  const std::string lever = UnansweredFile(unanswered);
  fs::create_directories(folder + "/s");
  const std::pair<const char*, Colour> pictures[] = {{"G", kGreen}, {"B", kBlue}, {"Y", kYellow}, {"R", kRed}};
  int age = 4;
  for (const auto& [name, colour] : pictures) {
    ASSERT_NO_FATAL_FAILURE(MakePicture(name, colour, age--));
    const std::string picture = folder + "/" + name + ".jpg", thumbnail = folder + "/s/" + name + "j.jpg";
    ASSERT_EQ(Shell("convert '" + picture + "' -resize 100x80 '" + thumbnail + "' && echo ok"), "ok\n");
    fs::last_write_time(thumbnail, fs::last_write_time(picture));  // current
  }
  const std::string before = Shell("cat '" + unanswered + "' | md5sum");
  std::ofstream(lever) << "EIO\n";
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto blankAndNamed = [&](const Picture& p, int place) {
    const RECT t = StripThumbnail(place);
    return Distinct(p, t) < 4 && Count(p, RECT{t.left - 6, t.top - 24, t.right, t.top - 10}, [](uint32_t px) {
             return Red(px) < 100 && Green(px) < 100 && Blue(px) < 100;
           }) > 5;
  };
  ASSERT_TRUE(WaitForScreen(
      [&](const Picture& p) {
        return blankAndNamed(p, 0) && Shows(p, StripThumbnail(1), kGreen.rgb) &&
               Shows(p, StripThumbnail(2), kBlue.rgb) && Shows(p, StripThumbnail(3), kYellow.rgb);
      },
      "R's slot blank and named, then G, B and Y"));
  ASSERT_TRUE(WaitForMainWindowActive("the main window answering"));

  ASSERT_NO_FATAL_FAILURE(MakePicture("Z", kCyan, 0));
  ASSERT_NO_FATAL_FAILURE(Menu(2, "t"));
  ASSERT_TRUE(WaitForScreen(
      [&](const Picture& p) { return blankAndNamed(p, 0) && Shows(p, StripThumbnail(4), kCyan.rgb); },
      "R's slot still there, and Z made and shown", 120));
  ASSERT_TRUE(WaitForMainWindowActive("the end of the refresh"));
  EXPECT_TRUE(fs::exists(folder + "/s/Zj.jpg"));
  EXPECT_EQ(Shell("cat '" + unanswered + "' | md5sum"), before) << "R's thumbnail as it was";
  EXPECT_TRUE(LogLines().empty());
}

// Thumbnails that cannot be read beside good ones, two kinds of damage a start (a table of
// every kind: cut short, as a write stopped by a crash or a full disk leaves it; a PNG under
// the .jpg name; text; only FF D8; a first marker with garbage behind it). The program starts
// with its window and strip without a word about them (no 600:001 box, before its window or in
// it); the strip shows the good thumbnails, with the two slots blank. View > Refresh Thumbnail
// makes the two again from their pictures, still without a word, and then all five show.
using TwoDamages = std::pair<const char*, const char*>;  // of b's thumbnail and of d's
class DamagedThumbnails : public ThumbnailRefresh, public testing::WithParamInterface<TwoDamages> {};

TEST_P(DamagedThumbnails, NeverStopTheStart) {
  const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
  ASSERT_NO_FATAL_FAILURE(PutPictures({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}, 640, 512, "gray20", "gray80"));
  const std::string folder = Native("C:\\Image");
  const auto damage = [](const std::string& kind) {
    for (const testenv::Damage& d : testenv::Damages())
      if (kind == d.name) return d.make;
    return static_cast<bool (*)(const std::string&)>(nullptr);
  };
  ASSERT_TRUE(damage(GetParam().first)(folder + "/s/bj.jpg"));
  ASSERT_TRUE(damage(GetParam().second)(folder + "/s/dj.jpg"));
  // Oldest first, so the strip shows a to e from its left. The damaged two were written after
  // their pictures: the refresh sees them as not current.
  for (size_t i = 0; i < names.size(); ++i) {
    const auto then = fs::file_time_type::clock::now() - std::chrono::minutes(5 - i);
    const bool damaged = names[i] == "b" || names[i] == "d";
    fs::last_write_time(folder + "/" + names[i] + ".jpg", then);
    fs::last_write_time(folder + "/s/" + names[i] + "j.jpg", damaged ? then + std::chrono::seconds(30) : then);
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto blank = [&](const Picture& p, int place) { return Distinct(p, StripThumbnail(place)) < 4; };
  const auto startShown = [&](const Picture& p) {
    return !blank(p, 0) && blank(p, 1) && !blank(p, 2) && blank(p, 3) && !blank(p, 4);
  };
  ASSERT_TRUE(WaitForScreen(startShown, "a, c and e in the strip, the slots of b and d blank"));
  ASSERT_TRUE(WaitForMainWindowActive("the main window answering"));
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find("600:"), std::string::npos) << line;

  ASSERT_NO_FATAL_FAILURE(Menu(2, "t"));
  const auto allShown = [&](const Picture& p) {
    for (int place = 0; place < 5; ++place)
      if (blank(p, place)) return false;
    return true;
  };
  ASSERT_TRUE(WaitForScreen(allShown, "all five in the strip after the refresh"));
  ASSERT_TRUE(WaitForMainWindowActive("the end of the refresh"));
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find("600:"), std::string::npos) << line;
}

std::string CaseName(const testing::TestParamInfo<TwoDamages>& info) {
  std::string name;
  for (const char* kind : {info.param.first, info.param.second}) {
    if (!name.empty()) name += "And";
    bool upper = true;
    for (const char* c = kind; *c; ++c) {
      if (!std::isalnum(static_cast<unsigned char>(*c))) {
        upper = true;
        continue;
      }
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
      upper = false;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Start, DamagedThumbnails,
                         testing::Values(TwoDamages("cut short", "PNG"), TwoDamages("text", "only FF D8"),
                                         TwoDamages("a first marker and garbage", "cut short")),
                         CaseName);

// Japanese names in the strip's titles, which show at most 15 bytes of the system's code page,
// a kanji or a full-width letter two of them: 標本Ｂ_明視野 (13) and 試料Ｃ（蛍光） (14) show
// whole, with the specimen's name; 顕微鏡写真の標本です (20) shows its last 14, never half a
// kanji; half-width katakana take one byte each. Judged against the strip's reviewed picture.
TEST_F(ThumbnailRefresh, JapaneseNamesShowAsManyBytesAsTheCodePageHolds) {
  const std::vector<std::string> names = {"標本Ｂ_明視野", "試料Ｃ（蛍光）", "顕微鏡写真の標本です", "ｼｬｼﾝ_ﾋｮｳﾎﾝ_ｻﾝﾌﾟﾙ1",
                                          "Img_0001"};
  std::vector<std::string> files;
  for (const std::string& name : names) files.push_back(name + ".jpg");
  ASSERT_NO_FATAL_FAILURE(PutPictures(files, 640, 512, "gray20", "gray80"));
  // Oldest first: the strip shows them in this order from its left.
  const std::string folder = Native("C:\\Image");
  for (size_t i = 0; i < names.size(); ++i) {
    const auto then = fs::file_time_type::clock::now() - std::chrono::minutes(5 - i);
    fs::last_write_time(folder + "/" + files[i], then);
    fs::last_write_time(folder + "/s/" + names[i] + "j.jpg", then);
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto filled = [&](const Picture& p) {
    for (int place = 0; place < 5; ++place)
      if (Distinct(p, StripThumbnail(place)) < 4) return false;
    return true;
  };
  ASSERT_TRUE(WaitForScreen(filled, "five thumbnails in the strip"));
  ExpectShows(Strip(), "japanese-names-strip.png");
}

}  // namespace
}  // namespace acceptance
