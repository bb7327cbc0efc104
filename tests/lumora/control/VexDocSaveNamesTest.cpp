// Automatic and time-lapse save names, their tokens and the save folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>
#include <windows.h>

#include "Clock.h"
#include "TestEnv.h"
#include "TouchFile.h"
#include "control/VexCreateFileName.h"
#include "control/VexDoc.h"

namespace {

class VexDocSaveNames : public ::testing::Test {
 protected:
  void SetUp() override {
    TheSettingSources() = VexSettingSources{};
    // Thursday 5 March 2026, 14:07:09 local time.
    plat::clock::PinWall(CTime(2026, 3, 5, 14, 7, 9).GetTime() * 1000000);
    CreateDirectoryA("C:\\Image", nullptr);
    doc.SetSaveFolder("C:\\Image").SetSavePrefix("Img_").SetSaveBody("$###").SetFileFormat(0);
  }
  void TearDown() override { plat::clock::PinWall(std::nullopt); }
  CVexDoc doc;
};

TEST_F(VexDocSaveNames, ExpandReplacesEveryToken) {
  const struct {
    const char* name;
    LONG counter;
    const char* expanded;
  } cases[] = {
      {"$YYYY$MM$DD", -1, "20260305"},
      {"$YY", -1, "26"},
      {"$MMM-$MM", -1, "Mar-03"},
      {"$HH$hh$p", -1, "1402PM"},
      {"$mm:$ss:$SS", -1, "07:09:09"},
      {"$W", -1, "Thu"},
      {"a$###b", 7, "a007b"},
      {"$##|$#", 7, "07|7"},
      {"$###", 1234, "1234"},
      {"$###", -1, "$###"},  // no counter: the counter tokens stay for the search
      {"$VEX_$VEX", -1, "Lab A_Lab A"},
      {"$X$", 3, "$X$"},
  };
  for (const auto& c : cases) {
    CString name = c.name;
    CVexCreateFileName().Expand(name, c.counter, "Lab A");
    EXPECT_STREQ(name, c.expanded) << c.name;
  }
}

TEST_F(VexDocSaveNames, CounterContinuesAfterTheHighestNumberPresent) {
  const struct {
    std::vector<const char*> present;
    const char* next;
    const char* body = "$###";
    const char* prefix = "Img_";
  } cases[] = {
      {{}, "C:\\Image\\Img_001.jpg"},
      {{"Img_001.jpg", "Img_005.jpg"}, "C:\\Image\\Img_006.jpg"},
      {{"IMG_007.JPG"}, "C:\\Image\\Img_008.jpg"},         // names match without regard to case
      {{"Img_003.tif", "Img_002.jpg"}, "C:\\Image\\Img_004.jpg"},  // any extension counts
      {{"Img_0123.jpg"}, "C:\\Image\\Img_013.jpg"},        // the match is by prefix
      {{"Img_1000.jpg", "Img_1001.jpg"}, "C:\\Image\\Img_1002.jpg"},  // never over a picture
      {{"Img_009"}, "C:\\Image\\Img_010.jpg"},             // a folder of the name counts too
      {{"Img_004-A.jpg", "Img_006-b.jpg"}, "C:\\Image\\Img_005-a.jpg", "$###-a"},  // text after the number
      {{"Img_3-03.jpg", "Img_3-3.jpg"}, "C:\\Image\\Img_4-04.jpg", "$#-$##"},  // every counter the number
      {{"Img_011.jpg", "Imh_012.jpg"}, "C:\\Image\\Im?_013.jpg", "$###", "Im?_"},  // a wildcard of its own
  };
  int round = 0;
  for (const auto& c : cases) {
    CString folder;
    folder.Format("C:\\Image%d", round++);
    CreateDirectoryA(folder, nullptr);
    for (const char* name : c.present) {
      if (std::string(name).find('.') == std::string::npos) CreateDirectoryA(folder + "\\" + name, nullptr);
      else Touch(folder + "\\" + name);
    }
    doc.SetSaveFolder(folder).SetSavePrefix(c.prefix).SetSaveBody(c.body);
    CString expected = c.next;
    expected.Replace("C:\\Image", folder);
    EXPECT_STREQ(doc.MakeAutoSaveName(), expected);
    EXPECT_STREQ(doc.GetSavePath(), expected);
    EXPECT_STREQ(doc.GetSaveBaseName(), expected.Left(expected.GetLength() - 4));
  }
}

TEST_F(VexDocSaveNames, FileFormatChoosesCodeQualityAndExtension) {
  const struct {
    DWORD fileFormat;
    LONG code, quality;
    const char* path;
  } cases[] = {
      {0, 98, 2, "C:\\Image\\Img_001.jpg"}, {1, 98, 10, "C:\\Image\\Img_001.jpg"},
      {2, 98, 35, "C:\\Image\\Img_001.jpg"}, {3, 6, 77, "C:\\Image\\Img_001.bmp"},
      {4, 3, 77, "C:\\Image\\Img_001.tif"},  {7, 98, 77, "C:\\Image\\Img_001.jpg"},
  };
  for (const auto& c : cases) {
    doc.SetSavePath("x", 0, 24, 77);
    doc.SetFileFormat(c.fileFormat);
    EXPECT_STREQ(doc.MakeAutoSaveName(), c.path) << c.fileFormat;
    EXPECT_EQ(doc.GetSaveFormat(), c.code) << c.fileFormat;
    EXPECT_EQ(doc.GetSaveQuality(), c.quality) << c.fileFormat;
    EXPECT_EQ(doc.GetSaveBits(), 24);
  }
}

TEST_F(VexDocSaveNames, NameWithoutCounterNeverReplacesAPicture) {
  doc.SetSaveBody("$YYYY$MM$DD_$C").SetFineMode(1).SetFinePhotoMode(2);
  EXPECT_STREQ(doc.MakeAutoSaveName(), "C:\\Image\\Img_20260305_F7.jpg");
  Touch("C:\\Image\\img_20260305_f7.JPG");
  EXPECT_STREQ(doc.MakeAutoSaveName(), "C:\\Image\\Img_20260305_F7_2.jpg");
  EXPECT_STREQ(doc.GetSaveBaseName(), "C:\\Image\\Img_20260305_F7_2");
}

TEST_F(VexDocSaveNames, TimeLapseNameFollowsTheLastAutomaticName) {
  doc.SetFileFormat(4);
  EXPECT_STREQ(doc.MakeTimeLapseName(), "Timer!260305140709.tif");
  doc.MakeAutoSaveName();
  EXPECT_STREQ(doc.MakeTimeLapseName(), "C:\\Image\\Img_001!260305140709.tif");
  Touch("C:\\Image\\Img_001!260305140709.tif");  // a second shot within the same second
  EXPECT_STREQ(doc.MakeTimeLapseName(), "C:\\Image\\Img_001!260305140709_2.tif");
}

// Another program saving into the same folder can take an automatic or time-lapse name
// after it was chosen: only those names move on to the next free one, and only a name the
// operator chose or confirmed may replace a file.
TEST_F(VexDocSaveNames, ATakenAutomaticNameMovesOnToTheNextFreeOne) {
  const CString first = doc.MakeAutoSaveName();
  EXPECT_FALSE(doc.SaveMayReplace());
  Touch(first);  // the other program's picture
  EXPECT_STREQ(doc.TakeNextFreeSaveName(), "C:\\Image\\Img_002.jpg");
  EXPECT_STREQ(doc.GetSavePath(), "C:\\Image\\Img_002.jpg");
  EXPECT_FALSE(doc.SaveMayReplace());

  doc.MakeAutoSaveName();
  EXPECT_STREQ(doc.MakeTimeLapseName(), "C:\\Image\\Img_002!260305140709.jpg");
  EXPECT_FALSE(doc.SaveMayReplace());
  Touch("C:\\Image\\Img_002!260305140709.jpg");
  EXPECT_STREQ(doc.TakeNextFreeSaveName(), "C:\\Image\\Img_002!260305140709_2.jpg");

  // File > Save hands the automatic name on with the quality asked for then.
  const CString automatic = doc.MakeAutoSaveName();
  EXPECT_STREQ(automatic, "C:\\Image\\Img_003.jpg");
  doc.SetSavePath(automatic, 98, 24, 35);
  EXPECT_FALSE(doc.SaveMayReplace()) << "nothing was confirmed";
  Touch(automatic);
  EXPECT_STREQ(doc.TakeNextFreeSaveName(), "C:\\Image\\Img_004.jpg");
  EXPECT_EQ(doc.GetSaveQuality(), 35);
  EXPECT_EQ(doc.GetSaveFormat(), 98);

  // The operator's names: one typed, and the automatic one when its file is there or cannot
  // be looked at (here a link that leads only to itself): the overwrite was asked and confirmed.
  enum { kTyped, kThere, kUnanswered };
  for (int how : {kTyped, kThere, kUnanswered}) {
    SCOPED_TRACE(how);
    const CString automatic = doc.MakeAutoSaveName();
    const CString chosen = how == kTyped ? CString("C:\\Image\\mine.tif") : automatic;
    if (how == kThere) Touch(automatic);
    if (how == kUnanswered) {
      const std::string native = testenv::DriveC() + "/Image/" + std::string(automatic).substr(9);
      ASSERT_EQ(symlink(native.c_str(), native.c_str()), 0);
    }
    doc.SetSavePath(chosen, 3, 24, 0);
    EXPECT_TRUE(doc.SaveMayReplace());
    EXPECT_STREQ(doc.TakeNextFreeSaveName(), "");
    EXPECT_STREQ(doc.GetSavePath(), chosen);
  }
}

// A name fits while the thumbnail a save makes of it (the picture's folder, "s\", the name
// and its type letter, ".jpg") has at most 254 characters, as many as the strip reads back.
TEST_F(VexDocSaveNames, ANameFitsWhileItsThumbnailCanBeReadBack) {
  const struct {
    int length;  // of the whole name, folder and ".jpg" included
    BOOL fits;
  } lengths[] = {{251, TRUE}, {252, FALSE}, {254, FALSE}};  // the thumbnail: 3 more
  for (const auto& l : lengths) {
    const CString name = CString("C:\\") + CString(std::string(l.length - 7, 'n').c_str()) + ".jpg";
    EXPECT_EQ(CVexDoc::SaveNameFits(name), l.fits) << l.length;
  }
}

// The time-lapse shots' names are the automatic name and "!" with twelve digits of the time,
// and a shot taken in the same second as another (of this program or of another saving into
// the folder) gets "_2", "_3" ... after it. A series starts only when even such a name leaves
// a thumbnail the strip can read. With C:\Image\ and "$###", a prefix of 222 characters ran
// alone but not beside another program, and 223 or 224 were taken while every shot's thumbnail
// was out of the strip's reach.
TEST_F(VexDocSaveNames, TimeLapseNamesFitWithRoomForTheirSuffixInOneSecond) {
  const struct {
    size_t prefix;
    BOOL fits;
  } cases[] = {{100, TRUE}, {219, TRUE}, {220, FALSE}, {222, FALSE}, {224, FALSE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    const std::string prefix(c.prefix, 'p');
    doc.SetSavePrefix(prefix.c_str());
    ASSERT_TRUE(CVexDoc::SaveNameFits(doc.MakeAutoSaveName())) << "the automatic name fits";
    EXPECT_EQ(doc.TimeLapseNameFits(), c.fits);
    if (!c.fits) continue;
    // Ten shots in one second: the last is "_10", and its thumbnail is still read back.
    CString shot;
    for (int n = 0; n < 10; ++n) Touch(shot = doc.MakeTimeLapseName());
    const std::string base = prefix + "001!260305140709_10";
    EXPECT_EQ(std::string(shot), "C:\\Image\\" + base + ".jpg");
    EXPECT_LE(("C:\\Image\\s\\" + base + "j.jpg").size(), 254U);
    EXPECT_TRUE(CVexDoc::SaveNameFits(shot));
  }
}

// A save folder that leaves room for the automatic name can leave none for the time-lapse
// shots' thirteen characters more.
TEST_F(VexDocSaveNames, TimeLapseNamesFitOnlyWithRoomForTheirThirteenCharacters) {
  const struct {
    size_t letters;  // of the folder C:\<letters>\, which is 4 characters longer
    BOOL fits;
  } cases[] = {{220, TRUE}, {221, FALSE}, {230, FALSE}};
  doc.SetFileFormat(4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letters);
    const CString folder = CString("C:\\") + CString(std::string(c.letters, 'f').c_str()) + "\\";
    ASSERT_TRUE(doc.SetSaveFolder(folder).GetSaveFolder() == folder);
    const CString automatic = doc.MakeAutoSaveName();
    EXPECT_TRUE(automatic == folder + "Img_001.tif");
    EXPECT_TRUE(CVexDoc::SaveNameFits(automatic)) << "the automatic name fits";
    EXPECT_EQ(doc.TimeLapseNameFits(), c.fits);
  }
}

TEST_F(VexDocSaveNames, PictureLandsInTheFolderOfItsThumbnails) {
  CreateDirectoryA("C:\\Pics", nullptr);
  const struct {
    const char* folder;
    const char* body;
    const char* saveFolder;
    const char* thumbnails;
    const char* path;
  } cases[] = {
      {"C:\\Pics", "$###", "C:\\Pics\\", "C:\\Pics\\s\\", "C:\\Pics\\Img_001.jpg"},
      {"C:\\Pics\\", "$###", "C:\\Pics\\", "C:\\Pics\\s\\", "C:\\Pics\\Img_001.jpg"},
      {"C:\\Pics", "$YYYY\\$###", "C:\\Pics\\Img_2026\\", "C:\\Pics\\Img_2026\\s\\",
       "C:\\Pics\\Img_2026\\001.jpg"},
  };
  for (const auto& c : cases) {
    doc.SetSaveFolder(c.folder).SetSaveBody(c.body);
    doc.PrepareSaveFolder();
    EXPECT_STREQ(doc.GetSaveFolderPath(), c.saveFolder) << c.folder << c.body;
    EXPECT_STREQ(doc.GetThumbnailFolder(), c.thumbnails) << c.folder << c.body;
    EXPECT_STREQ(doc.MakeAutoSaveName(), c.path) << c.folder << c.body;
  }
}

TEST_F(VexDocSaveNames, SettingNameComesFromTheSettingFile) {
  CreateDirectoryA("C:\\Sets", nullptr);
  ASSERT_TRUE(WritePrivateProfileStringA("USER", "SaveBody", "x", "C:\\Sets\\Lab A.vex"));
  TheSettingSources().hasSettingFile = 1;
  TheSettingSources().settingFilePath = "C:\\Sets\\Lab A.vex";
  CVexDoc withSet;
  withSet.SetSaveFolder("C:\\Image").SetSavePrefix("$VEX-").SetSaveBody("x").SetFileFormat(3);
  EXPECT_STREQ(withSet.MakeAutoSaveName(), "C:\\Image\\Lab A-x.bmp");
  EXPECT_STREQ(doc.MakeAutoSaveName(), "C:\\Image\\Img_001.jpg");
}

// The Save page's check measures the name the next automatic save makes: "$VEX" is the name
// of the setting file in force (none without one), and the counter the number the folder
// leaves. C:\Image\, "s\", the type letter and ".jpg" leave the prefix and the expanded body
// 238 characters of the thumbnail's 254.
TEST_F(VexDocSaveNames, TheNameCheckMeasuresTheNameTheSaveMakes) {
  CreateDirectoryA("C:\\Sets", nullptr);
  const char* const kLong = "LabSettingFileWithALongName";  // 27 characters
  const struct {
    const char* setting;  // the setting file's name, "" for none
    const char* body;
    size_t prefix;
    BOOL fits;
  } cases[] = {
      {"", "$VEX$###", 235, TRUE},        {"", "$VEX$###", 236, FALSE},
      {"Lab", "$VEX$###", 232, TRUE},     {"Lab", "$VEX$###", 233, FALSE},
      {kLong, "$VEX$###", 208, TRUE},     {kLong, "$VEX$###", 209, FALSE},
      {kLong, "$VEX$###", 210, FALSE},    {kLong, "$###", 235, TRUE},
      {kLong, "$###", 236, FALSE},        {kLong, "$VEX_$VEX$###", 180, TRUE},
      {kLong, "$VEX_$VEX$###", 181, FALSE}, {kLong, "$YYYY$VEX", 207, TRUE},
      {kLong, "$YYYY$VEX", 208, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " " + c.body + " " + std::to_string(c.prefix));
    TheSettingSources() = VexSettingSources{};
    if (*c.setting) {
      const CString path = CString("C:\\Sets\\") + c.setting + ".vex";
      ASSERT_TRUE(WritePrivateProfileStringA("USER", "FileFormat", "0", path));
      TheSettingSources().hasSettingFile = 1;
      TheSettingSources().settingFilePath = path;
    }
    CVexDoc set;
    ASSERT_STREQ(set.GetCurrentSettingFile(), TheSettingSources().settingFilePath);
    const CString prefix(std::string(c.prefix, 'p').c_str());
    EXPECT_EQ(set.AutoSaveNameFits("C:\\Image", prefix, c.body), c.fits);
    // The very name the save then makes.
    set.SetSaveFolder("C:\\Image").SetSavePrefix(prefix).SetSaveBody(c.body).SetFileFormat(0);
    EXPECT_EQ(CVexDoc::SaveNameFits(set.MakeAutoSaveName()), c.fits);
  }

  TheSettingSources() = VexSettingSources{};

  // Picture 999 there: the next number, 1000, takes a character more.
  const CString prefix(std::string(235, 'p').c_str());
  EXPECT_TRUE(doc.AutoSaveNameFits("C:\\Image", prefix, "$###"));
  Touch("C:\\Image\\" + prefix + "999.jpg");
  EXPECT_FALSE(doc.AutoSaveNameFits("C:\\Image", prefix, "$###"));
}

TEST_F(VexDocSaveNames, FormatFromExtension) {
  const struct {
    const char* path;
    int format;
  } cases[] = {
      {"a.jpg", 0}, {"C:\\x\\a.JPEG", 0}, {"a.Bmp", 1}, {"a.tif", 2}, {"a.TIFF", 2},
      {"a.png", -1}, {"a", -1}, {"C:\\x.jpg\\a", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CVexDoc::GetFormatFromExtension(c.path), c.format) << c.path;
  Touch("C:\\Image\\There.jpg");
  EXPECT_EQ(CVexDoc::FileExists("C:\\Image\\there.JPG"), 1);
  EXPECT_EQ(CVexDoc::FileExists("C:\\Image\\Missing.jpg"), 0);
}

}  // namespace

namespace {

TEST_F(VexDocSaveNames, ImageCommentDescribesTheShot) {
  const struct {
    DWORD fine, resize, resizeSize;
    LONG retouched;
    const char* title;
    const char* shortTitle;
  } cases[] = {
      {1, 0, 0, 0, "[Img_001][Fine  640x480][263,2,0]", "[next][Fine 640x480]"},
      {0, 0, 0, 0, "[Img_001][Quick 640x480][263,2,0]", "[next][Quick 640x480]"},
      {1, 0, 0, 1, "[Img_001][FR    640x480][263,2,0]", "[next][FR 640x480]"},
      {0, 0, 0, 1, "[Img_001][QR    640x480][263,2,0]", "[next][QR 640x480]"},
      {1, 1, 1, 1, "[Img_001][FR:50% 640x480][263,2,2]", "[next][640x480]"},
      {0, 1, 0, 0, "[Img_001][Q:75% 640x480][263,2,1]", "[next][640x480]"},
      {1, 1, 2, 0, "[Img_001][F:25% 640x480][263,2,3]", "[next][640x480]"},
  };
  for (const auto& c : cases) {
    doc.SetFineMode(c.fine).SetResizeSave(c.resize).SetResizeSaveSize(c.resizeSize).SetSensitivity(2);
    doc.BuildShotParameters();
    doc.SetShotRetouched(c.retouched);
    doc.SetImageSizeText(640, 480);
    doc.BuildImageComment("Img_001");
    EXPECT_STREQ(doc.GetImageTitle(), c.title);
    EXPECT_STREQ(doc.GetOriginalDateTime(), "2026:03:05 14:07:09");
    EXPECT_STREQ(doc.GetDigitizedDateTime(), "2026:03:05 14:07:09");
    doc.BuildShortImageComment("next");
    EXPECT_STREQ(doc.GetImageTitle(), c.shortTitle) << c.title;
  }
}

TEST_F(VexDocSaveNames, ExposureTimeAsAFraction) {
  const struct {
    DWORD longMode, longTime, step;
    LONG numerator, denominator;
  } cases[] = {
      {0, 0, 0, 1, 12000}, {0, 0, 27, 1, 12}, {0, 0, 32, 1, 1}, {0, 0, 40, 1, 1},  // past the table: its end
      {1, 30, 5, 30, 1},
  };
  for (const auto& c : cases) {
    doc.SetLongExposureMode(c.longMode).SetExposureTime(c.step);
    doc.m_nLongExposureTime = c.longTime;
    doc.BuildImageComment("x");
    EXPECT_EQ(doc.GetExposureTimeNumerator(), c.numerator) << c.step;
    EXPECT_EQ(doc.GetExposureTimeDenominator(), c.denominator) << c.step;
  }
}

TEST_F(VexDocSaveNames, ImageByteSizeFollowsTheChosenRow) {
  doc.SetFineMode(1).SetFinePhotoMode(2);
  EXPECT_EQ(doc.GetImageByteSize(), 3200 * 2560 * 3);
  doc.SetFineMode(0).SetQuickPhotoMode(13);
  EXPECT_EQ(doc.GetImageByteSize(), 640 * 480 * 3);
}

}  // namespace
