// The document's settings: defaults, INI round trips, checks after loading, and the
// files the command line chooses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestEnv.h"
#include "control/VexDoc.h"

namespace {

// Tests how CVexDoc settles its settings from built-in defaults, an INI file and an optional
// setting file, how it checks what it loads, and what it writes back when it is destroyed. SetUp
// clears the global TheSettingSources() before each test, so the command-line choices one test
// makes cannot leak into the next. Tests that need such choices set them before constructing a
// document, because construction is what loads. Most tests build the document inside braces so its
// destruction writes the files before the checks read them back through the same profile functions
// the document uses.
const char kDefaultIni[] = "C:\\Lumora\\Lumora.ini";

// Shared fixture: each test starts with the program folder present and empty setting sources.
class VexDocSettings : public ::testing::Test {
 protected:
  // CreateDirectoryA fails harmlessly when the folder already exists, since its result is not
  // checked; the sources are reset because TheSettingSources() is global state that several tests
  // change.
  void SetUp() override {
    CreateDirectoryA("C:\\Lumora", nullptr);
    TheSettingSources() = VexSettingSources{};
  }
  // "<missing>" is returned for an absent key or file, so a test can tell a key that was never
  // written from one written empty; values longer than the 300-byte buffer come back cut.
  static std::string Read(const char* section, const char* key, const char* file = kDefaultIni) {
    char buf[300] = {};
    GetPrivateProfileStringA(section, key, "<missing>", buf, sizeof buf, file);
    return buf;
  }
  // ASSERT_TRUE inside a helper records the failure and returns from Write only; the calling test
  // carries on.
  static void Write(const char* section, const char* key, const char* value, const char* file = kDefaultIni) {
    ASSERT_TRUE(WritePrivateProfileStringA(section, key, value, file));
  }
};

// Every INI key with its specified default, section by section in table order (string
// entries first), as a first start without an INI file writes them at exit.
std::vector<std::string> SpecifiedDefaults(const std::string& section) {
  // AnnText and PrintTitleFont share this default text, so both entries below expect the same
  // bytes.
  const std::string font = "ffffffc0,0,0,0,190,0,0,0,80,3,2,1,32,0,ffff00,1e0,1,FONT=ＭＳ Ｐゴシック";
  std::vector<std::string> keys;
  // Each entry is "key=value", the same form GetPrivateProfileSectionA hands back, so the lists
  // compare directly.
  auto add = [&keys](const std::string& key, const std::string& value) { keys.push_back(key + "=" + value); };
  // std::to_string prints negatives with a sign and the 64-bit PCIaddress default in full decimal.
  auto addInts = [&add](std::initializer_list<std::pair<const char*, long long>> list) {
    for (const auto& [key, value] : list) add(key, std::to_string(value));
  };
  // USER lists its three string keys before the integer keys, matching the order the document
  // writes them.
  if (section == "USER") {
    add("SaveFolder", "C:\\Image");
    add("SavePrefix", "Img_");
    add("SaveBody", "$###");
    addInts({{"Sensitivity", 0},        {"ExposureTime", 27},      {"LongExposureMode", 0},     {"LongExposureTime", 1},
             {"FinePhotoMode", 0},      {"FineMode", 1},           {"QuickPhotoMode", 10},      {"FileFormat", 4},
             {"AutoSave", 0},           {"LiveWindowLeft", 0},     {"Flip", 0},                 {"Direction", 0},
             {"WBSampleRect", 1},       {"FocusTargetState", 1},   {"FocusTargetDocking", 1},   {"EnableTimeLapse", 0},
             {"ResizeSave", 0},         {"ResizeSaveSize", 0},     {"AutoPrint", 0},            {"AutoEnhance", 0},
             {"ContrastOffset", 0},     {"SharpnessOffset", 0},    {"LevelOffset", 0},          {"ColorMode", 0},
             {"IntervalHour", 0},       {"IntervalMin", 0},        {"IntervalSec", 0},          {"TotalShots", 0},
             {"ImageProfileState", 0},  {"ImageProfilePosition", 50}, {"FocusPosition_x", 320}, {"FocusPosition_y", 256},
             {"PrintLayoutType", 1},    {"PrintLayoutTitle", 1},   {"AutoNoiseReduction", 0},   {"ShootTargetPoint_x", 0},
             {"ShootTargetPoint_y", 0}, {"RGBOption", 0},          {"RGBLive", 0},              {"RGBRed", 0},
             {"RGBGreen", 0},           {"RGBBlue", 0},            {"ShadingOption", 0},        {"ShadingLive", 0},
             {"ShadingLevel", 0},       {"AutoEnhanceLive", 0},    {"ExternalTrigger", 0}});
  } else if (section == "SYSTEM") {
    add("WhiteBalanceRect", "318,254,322,258");
    add("LoadPath", "C:\\Image\\");
    add("SavePath", "C:\\Image\\");
    add("SaveName", "Temp.jpg");
    add("AnnText", font);
    for (const char* key : {"AnnRect", "AnnEllipse", "AnnPolygon"}) add(key, "1,0,0,0,0,0");
    for (const char* key : {"AnnFreeLine", "AnnLine", "AnnPolyLine"}) add(key, "1,0,0,0");
    // Eight presets, Scale0 to Scale7; each default differs only in its own name, e.g. i=3 gives
    // "Scale 3,0,10,0.0,...,2,0".
    for (int i = 0; i < 8; ++i)
      add("Scale" + std::to_string(i),
          "Scale " + std::to_string(i) + ",0,10,0.0,2,640,512,0,ff00,0,0,3,1.0,1.0,1,1.0,2,1,1.0,2,0");
    add("PrintTitleFont", font);
    addInts({{"GainLevel", 0},        {"ShootExposureTimeMode", 1}, {"ShootExposureTimeParameter", 27},
             {"LiveExposureTimeMode", 1}, {"LiveExposureTimeParameter", 27}, {"ShootExposureMode", 5},
             {"ShootZoomMode", 1},    {"ShootInterpolationMode", 2}, {"LiveInterpolationMode", 1},
             {"ShootBufferSize", 0},  {"LiveBufferSize", 14},       {"Dir90", 0},
             {"RotateReverseMode", 0}, {"MonochromeMode", 0},       {"InvertColorMode", 0},
             {"SaveFormat", 98},      {"SaveBits", 24},             {"SaveQuality", 6},
             {"ScaleOnLive", 0},      {"ScaleOnCaptured", 0},       {"ScaleSelect", 0},
             {"PrintFontSize", 20}});
  } else {
    // Any section other than USER and SYSTEM gets this CAMERA list.
    addInts({{"bAbort", 0}, {"bAutoLevel", 0}, {"nAutoLevelHalf", 0}, {"nAutoLevelStd", 0}, {"nAutoLevelHigh", 0},
             {"nAutoLevelBw", 0}, {"bEdgeApp", 0}, {"EdgeAppLevelHalf", 0}, {"EdgeAppLevelStd", 4},
             {"EdgeAppLevelHigh", 4}, {"EdgeAppLevelBw", 8}, {"bExtraCont", 0}, {"ContrastLevelHalf", 0},
             {"ContrastLevelStd", 0}, {"ContrastLevelHigh", 0}, {"ContrastLevelBw", 8}, {"Command_Repeat", 1},
             {"Camera_Ctrl", 128}, {"GainLv", 0}});
    // The gains are laid out row by row as "WBGain[r][c]"; for example r=1, c=2 gives 40, the
    // value the saving test reads back.
    const int wbGain[3][4] = {{30, 10, 10, 50}, {60, 40, 40, 80}, {90, 70, 70, 110}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        add("WBGain[" + std::to_string(r) + "][" + std::to_string(c) + "]", std::to_string(wbGain[r][c]));
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) add("BB_Lev[" + std::to_string(r) + "][" + std::to_string(c) + "]", "128");
    for (int i = 0; i < 4; ++i) add("Black_Level[" + std::to_string(i) + "]", "128");
    add("AdTop", "130");
    for (int i = 0; i < 4; ++i) add("AGCGain[" + std::to_string(i) + "]", "0");
    // PCIaddress is 4294967295, which is 2^32-1; the long long pair type lets it fit without
    // narrowing.
    addInts({{"ExpMode", 1}, {"ExpParam", 1024}, {"AutoExpThresh", 1}, {"TranMode", 5}, {"zoom", 10},
             {"InterPolationMethod", 1}, {"Mode", 6144}, {"PCIaddress", 4294967295LL}, {"Progress[0]", 0},
             {"Progress[1]", 0}, {"Progress[2]", 0}, {"Mosaic[0]", 2}, {"Mosaic[1]", 3}, {"Mosaic[2]", 0},
             {"Mosaic[3]", 1}, {"bSwitched", 0}, {"Camera_Status", 0}, {"CameraVer", 2671}, {"bPCI", 0},
             {"bISA", 0}, {"OHPTranMode", 0}, {"MotionDetCount", 3}});
  }
  return keys;
}

// Relies on no Lumora.ini existing when the document is built, so every key takes its default and
// the destructor then writes all of them.
TEST_F(VexDocSettings, WithoutIniEveryKeyTakesItsDefault) {
  {
    CVexDoc doc;
    // zoom is held as a double but stored in tenths: the default 1.0 here is written as "zoom=10"
    // in the CAMERA list.
    EXPECT_DOUBLE_EQ(doc.m_camera.zoom, 1.0);
    EXPECT_EQ(doc.m_rcWhiteBalance.left, 318);
    // The block's built-in values that no key replaces.
    const BYTE* passes = reinterpret_cast<const BYTE*>(&doc.m_camera.WBAllLevels);
    EXPECT_EQ(passes[0], 30);
    EXPECT_EQ(passes[1], 50);
    EXPECT_EQ(passes[2], 70);
    EXPECT_EQ(passes[3], 0);
    EXPECT_EQ(doc.m_camera.GammaMode, 1);
    EXPECT_EQ(doc.m_camera.Unused, 1);
    EXPECT_EQ(doc.m_camera.BoardRevision, 1);
    // The companion path is the INI path with its extension swapped, here .ini becoming .tdt.
    EXPECT_EQ(doc.GetCompanionPath(), CString("C:\\Lumora\\Lumora.tdt"));
  }
  // What was in force is written at exit: every key, in table order, with its default.
  for (const char* section : {"USER", "SYSTEM", "CAMERA"}) {
    SCOPED_TRACE(section);
    // GetPrivateProfileSectionA fills the buffer with NUL-terminated "key=value" strings, and an
    // empty string ends the list.
    std::vector<char> buffer(32768);
    GetPrivateProfileSectionA(section, buffer.data(), static_cast<DWORD>(buffer.size()), kDefaultIni);
    std::vector<std::string> written;
    // Each step skips one string and its NUL; the loop stops at the empty string that closes the
    // list.
    for (const char* p = buffer.data(); *p; p += std::strlen(p) + 1) written.emplace_back(p);
    // Comparing vectors checks the order of the keys as well as the keys and their values.
    EXPECT_EQ(written, SpecifiedDefaults(section));
  }
}

// Presets nobody edited are written back as the exact text that was read, like Scale0's "0.0" and
// Scale2's custom text. A preset that was changed, or failed to parse (Scale3 has too few fields),
// is written again from its values in %f form.
TEST_F(VexDocSettings, ScalePresetsNobodyChangedAreSavedAsTheyWereRead) {
  const std::string fresh = "Scale 0,0,10,0.0,2,640,512,0,ff00,0,0,3,1.0,1.0,1,1.0,2,1,1.0,2,0";
  Write("SYSTEM", "Scale2", "Lab,0,10,2.50,1,100,200,0,ff,0,0,0,1.0,1.0,1,1.0,2,1,1.0,2,300");
  Write("SYSTEM", "Scale3", "Broken,1,2,3");
  {
    CVexDoc doc;  // reading Scale3 says so; its defaults are kept
    tScaleInfo changed;
    // Selecting preset 1 and setting a copy with barLength 120 marks only Scale1 as changed; its
    // last field becomes 120.
    doc.SetScaleSelect(1);
    doc.GetSelectedScale(changed);
    changed.barLength = 120;
    doc.SetSelectedScale(changed);
  }
  EXPECT_EQ(Read("SYSTEM", "Scale0"), fresh);
  EXPECT_EQ(Read("SYSTEM", "Scale2"), "Lab,0,10,2.50,1,100,200,0,ff,0,0,0,1.0,1.0,1,1.0,2,1,1.0,2,300");
  EXPECT_EQ(Read("SYSTEM", "Scale1"),
            "Scale 1,0,10,0.000000,2,640,512,0,ff00,0,0,3,1.000000,1.000000,1,1.000000,2,1,1.000000,2,120");
  EXPECT_EQ(Read("SYSTEM", "Scale3"),
            "Scale 3,0,10,0.000000,2,640,512,0,ff00,0,0,3,1.000000,1.000000,1,1.000000,2,1,1.000000,2,0");
  // The second start reads and writes the same bytes again.
  { CVexDoc again; }
  EXPECT_EQ(Read("SYSTEM", "Scale0"), fresh);
  EXPECT_EQ(Read("SYSTEM", "Scale3"),
            "Scale 3,0,10,0.000000,2,640,512,0,ff00,0,0,3,1.000000,1.000000,1,1.000000,2,1,1.000000,2,0");
}

// Each kind of value has its own text form on saving: zoom 0.5 is stored in tenths as "5", a
// negative int keeps its sign, PCIaddress is unsigned decimal, and a rectangle is four
// comma-separated numbers.
TEST_F(VexDocSettings, SavingWritesTheTextFormsOfEveryKind) {
  {
    CVexDoc doc;
    doc.m_camera.zoom = 0.5;
    doc.m_nRGBRed = -3;
    doc.m_camera.Progress[2] = 200;
  }
  EXPECT_EQ(Read("CAMERA", "PCIaddress"), "4294967295");
  EXPECT_EQ(Read("CAMERA", "zoom"), "5");
  EXPECT_EQ(Read("CAMERA", "WBGain[1][2]"), "40");
  EXPECT_EQ(Read("CAMERA", "Progress[2]"), "200");
  EXPECT_EQ(Read("USER", "RGBRed"), "-3");
  EXPECT_EQ(Read("USER", "SaveFolder"), "C:\\Image");
  EXPECT_EQ(Read("SYSTEM", "WhiteBalanceRect"), "318,254,322,258");
  EXPECT_EQ(Read("SYSTEM", "AnnText"), "ffffffc0,0,0,0,190,0,0,0,80,3,2,1,32,0,ffff00,1e0,1,FONT=ＭＳ Ｐゴシック");
  EXPECT_EQ(Read("SYSTEM", "Scale7"), "Scale 7,0,10,0.0,2,640,512,0,ff00,0,0,3,1.0,1.0,1,1.0,2,1,1.0,2,0");
  EXPECT_EQ(Read("SYSTEM", "AnnLine"), "1,0,0,0");
}

// Each field set here is written at the first document's close and must come back the same in the
// second, including negatives, a rectangle, a preset and the unsigned 0xD0000000 address.
TEST_F(VexDocSettings, EveryTableRoundTrips) {
  {
    CVexDoc doc;
    std::snprintf(doc.m_szSavePrefix, sizeof doc.m_szSavePrefix, "Cell_");
    doc.m_nExposureTime = 12;
    doc.m_nFileFormat = 2;
    doc.m_nIntervalMin = 59;
    doc.m_nFocusPositionX = 600;
    doc.m_nRGBBlue = -255;
    doc.m_nShadingLevel = -7;
    doc.m_rcWhiteBalance = RECT{-1, 2, 300, 400};
    doc.m_strSaveName = "Sample.tif";
    doc.m_scales[2].name = "Cells";
    doc.m_scales[2].lengthValue = 0.5;
    doc.m_scales[2].barLength = 120;
    doc.m_annLine.penColor = 0xff;
    doc.m_nGainLevel = -2;
    doc.m_nScaleSelect = 6;
    doc.m_camera.zoom = 1.5;
    doc.m_camera.PCIaddress = 0xD0000000u;
    doc.m_camera.InterPolationMethod = 3;
    doc.m_camera.Camera_Status = -1;
    doc.m_camera.BB_Lev[2][1] = 99;
  }
  CVexDoc doc;
  EXPECT_STREQ(doc.m_szSavePrefix, "Cell_");
  EXPECT_EQ(doc.m_nExposureTime, 12u);
  EXPECT_EQ(doc.m_nFileFormat, 2u);
  EXPECT_EQ(doc.m_nIntervalMin, 59u);
  EXPECT_EQ(doc.m_nFocusPositionX, 600);
  EXPECT_EQ(doc.m_nRGBBlue, -255);
  EXPECT_EQ(doc.m_nShadingLevel, -7);
  EXPECT_EQ(doc.m_rcWhiteBalance.left, -1);
  EXPECT_EQ(doc.m_rcWhiteBalance.bottom, 400);
  EXPECT_EQ(doc.m_strSaveName, CString("Sample.tif"));
  EXPECT_EQ(doc.m_scales[2].name, CString("Cells"));
  EXPECT_DOUBLE_EQ(doc.m_scales[2].lengthValue, 0.5);
  EXPECT_EQ(doc.m_scales[2].barLength, 120);
  EXPECT_EQ(doc.m_annLine.penColor, 0xffu);
  EXPECT_EQ(doc.m_nGainLevel, -2);
  EXPECT_EQ(doc.m_nScaleSelect, 6);
  EXPECT_DOUBLE_EQ(doc.m_camera.zoom, 1.5);
  EXPECT_EQ(doc.m_camera.PCIaddress, 0xD0000000u);
  EXPECT_EQ(doc.m_camera.InterPolationMethod, 3);
  EXPECT_EQ(doc.m_camera.Camera_Status, -1);
  EXPECT_EQ(doc.m_camera.BB_Lev[2][1], 99);
}

// What a hand-edited or damaged INI loads as.
struct LoadCase {
  const char* section;
  const char* key;
  const char* stored;
  long long expected;
};

// Maps a key name to the field it loads into; zoom is scaled by 10 to match its stored tenths, so
// 1.5 compares as 15.
long long ValueOf(const CVexDoc& d, const std::string& key) {
  if (key == "FileFormat") return d.m_nFileFormat;
  if (key == "ExposureTime") return d.m_nExposureTime;
  if (key == "IntervalMin") return d.m_nIntervalMin;
  if (key == "IntervalHour") return d.m_nIntervalHour;
  if (key == "IntervalSec") return d.m_nIntervalSec;
  if (key == "LongExposureTime") return d.m_nLongExposureTime;
  if (key == "QuickPhotoMode") return d.m_nQuickPhotoMode;
  if (key == "WBSampleRect") return d.m_bWBSampleRect;
  if (key == "FocusPosition_x") return d.m_nFocusPositionX;
  if (key == "FocusPosition_y") return d.m_nFocusPositionY;
  if (key == "ImageProfilePosition") return d.m_nImageProfilePosition;
  if (key == "TotalShots") return d.m_nTotalShots;
  if (key == "RGBRed") return d.m_nRGBRed;
  if (key == "PCIaddress") return d.m_camera.PCIaddress;
  if (key == "InterPolationMethod") return d.m_camera.InterPolationMethod;
  if (key == "zoom") return static_cast<long long>(d.m_camera.zoom * 10);
  if (key == "GainLevel") return d.m_nGainLevel;
  if (key == "FineMode") return d.m_nFineMode;
  if (key == "SaveQuality") return d.m_nSaveQuality;
  if (key == "LiveBufferSize") return d.m_nLiveBufferSize;
  if (key == "Camera_Ctrl") return d.m_camera.Camera_Ctrl;
  // A key with no mapping fails the test instead of comparing silently.
  ADD_FAILURE() << "no accessor for " << key;
  return 0;
}

// Out-of-range values get replaced: ExposureTime 33 gives the default 27 while 32 is kept, and
// FocusPosition_x 39 gives 320 while 40 is kept. Some keys are replaced by something other than
// their default: ImageProfilePosition 0 or 513 gives 256, not 50. Unchecked keys are narrowed to
// the field's width, e.g. RGBRed "65535" becomes -1 and InterPolationMethod "258" becomes 2.
TEST_F(VexDocSettings, LoadedValuesAreCheckedOrReplaced) {
  const LoadCase cases[] = {
      {"USER", "FileFormat", "9", 4},
      {"USER", "FileFormat", "3", 3},
      {"USER", "ExposureTime", "-1", 27},
      {"USER", "ExposureTime", "33", 27},
      {"USER", "ExposureTime", "32", 32},
      // A value that is no number takes the key's default, of every kind; leading digits
      // are the number ("12abc" is 12), as the profile functions read them.
      {"USER", "ExposureTime", "abc", 27},
      {"USER", "ExposureTime", "12abc", 12},
      {"USER", "ExposureTime", "+5", 5},
      {"USER", "ExposureTime", "-", 27},
      {"USER", "ExposureTime", "", 27},
      {"USER", "FineMode", "on", 1},
      {"USER", "ImageProfilePosition", "abc", 50},
      {"SYSTEM", "SaveQuality", "high", 6},
      {"SYSTEM", "LiveBufferSize", "x", 14},
      {"SYSTEM", "GainLevel", "2x", 2},
      {"CAMERA", "zoom", "abc", 10},
      {"CAMERA", "InterPolationMethod", "?", 1},
      {"CAMERA", "PCIaddress", "none", 4294967295LL},
      {"CAMERA", "Camera_Ctrl", "x128", 128},
      {"USER", "IntervalMin", "60", 0},
      {"USER", "IntervalHour", "100", 0},
      {"USER", "IntervalHour", "99", 99},
      {"USER", "IntervalSec", "-1", 0},
      {"USER", "LongExposureTime", "0", 1},
      {"USER", "QuickPhotoMode", "9", 10},
      {"USER", "WBSampleRect", "2", 1},
      {"USER", "FocusPosition_x", "39", 320},
      {"USER", "FocusPosition_x", "40", 40},
      {"USER", "FocusPosition_y", "473", 256},
      {"USER", "ImageProfilePosition", "0", 256},
      {"USER", "ImageProfilePosition", "513", 256},
      {"USER", "TotalShots", "4000000000", 4000000000LL},  // unchecked keys keep all 32 bits
      {"USER", "RGBRed", "65535", -1},                     // low 16 bits, sign-extended
      {"CAMERA", "PCIaddress", "4294967295", 4294967295LL},
      {"CAMERA", "InterPolationMethod", "258", 2},  // low 8 bits
      {"CAMERA", "zoom", "15", 15},
      {"SYSTEM", "GainLevel", "-4", -4},
  };
  // One document loads every case from a file of its own, as it does at start.
  const char kCase[] = "C:\\case.ini";
  // Pointing hasIniFile at a case file makes LoadSettings read only that file. Deleting and
  // rewriting it for each case leaves every other key absent, so they fall back to their defaults
  // and one case cannot affect the next.
  auto& src = TheSettingSources();
  src.hasIniFile = 1;
  src.iniFilePath = kCase;
  CVexDoc doc;
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "." + c.key + "=" + c.stored);
    DeleteFileA(kCase);
    Write(c.section, c.key, c.stored, kCase);
    doc.LoadSettings();
    EXPECT_EQ(ValueOf(doc, c.key), c.expected);
  }
  // Restored at once so this document's later destruction and the next test do not see the case
  // file.
  src = VexSettingSources{};
}

// The white-balance rectangle is replaced only when all four numbers parse; otherwise the document
// keeps its built-in 135/153 rectangle rather than the 318,254,322,258 written for a missing key.
TEST_F(VexDocSettings, RectangleNeedsAllFourNumbers) {
  const struct {
    const char* stored;
    LONG left, bottom;
  } cases[] = {
      {"1,2,3,4", 1, 4},
      {"1,2,3", 135, 153},  // damaged: the built-in sample rectangle stays
      {"a,b,c,d", 135, 153},
      {"", 135, 153},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    DeleteFileA(kDefaultIni);
    Write("SYSTEM", "WhiteBalanceRect", c.stored);
    // Each document is destroyed at the end of its iteration and writes the INI, which is why the
    // next iteration deletes the INI first.
    auto doc = std::make_unique<CVexDoc>();
    EXPECT_EQ(doc->m_rcWhiteBalance.left, c.left);
    EXPECT_EQ(doc->m_rcWhiteBalance.bottom, c.bottom);
  }
}

// Both the char array and the CString come back cut to 254 characters from the 400 stored.
TEST_F(VexDocSettings, LongTextIsCutToItsBuffer) {
  std::string longText(400, 'x');
  Write("USER", "SavePrefix", longText.c_str());
  Write("SYSTEM", "SaveName", longText.c_str());
  CVexDoc doc;
  EXPECT_EQ(std::string(doc.m_szSavePrefix), std::string(254, 'x'));
  EXPECT_EQ(doc.m_strSaveName.GetLength(), 254);
}

// The INI named on the command line supplies SYSTEM, and the setting file supplies USER (9 wins
// over the INI's 5). At close only the named INI gets 11, the setting file is left as it was, and
// no default Lumora.ini is created.
TEST_F(VexDocSettings, SettingFileGivesUserButExitWritesTheIni) {
  const char kIni[] = "C:\\Data\\lab.ini";
  const char kSet[] = "C:\\Data\\MySet.vex";
  CreateDirectoryA("C:\\Data", nullptr);
  Write("USER", "ExposureTime", "5", kIni);
  Write("SYSTEM", "SaveQuality", "3", kIni);
  Write("USER", "ExposureTime", "9", kSet);
  auto& src = TheSettingSources();
  src.hasIniFile = 1;
  src.iniFilePath = kIni;
  src.hasSettingFile = 1;
  src.settingFilePath = kSet;
  {
    CVexDoc doc;
    EXPECT_EQ(doc.m_nExposureTime, 9u);
    EXPECT_EQ(doc.m_nSaveQuality, 3);
    EXPECT_EQ(doc.GetCurrentSettingFile(), CString(kSet));
    EXPECT_EQ(doc.GetCompanionPath(), CString("C:\\Data\\lab.tdt"));
    doc.m_nExposureTime = 11;
  }
  EXPECT_EQ(Read("USER", "ExposureTime", kIni), "11");
  EXPECT_EQ(Read("USER", "ExposureTime", kSet), "9");
  EXPECT_EQ(Read("SYSTEM", "SaveQuality", kSet), "<missing>");
  EXPECT_EQ(GetFileAttributesA(kDefaultIni), INVALID_FILE_ATTRIBUTES);
}

// The file a setting file named at start is, in bytes.
std::string Utf16(const std::string& ascii, bool mark) {
  std::string out = mark ? std::string("\xFF\xFE", 2) : std::string();
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}
void WriteBytes(const char* windowsName, const std::string& bytes) {
  // Writes raw bytes under the host folder that stands for C:, bypassing the profile functions so
  // malformed files can be made.
  std::ofstream(testenv::DriveC() + "/Lumora/" + windowsName, std::ios::binary) << bytes;
}

// A setting file named at start that cannot be read loses nothing: USER comes from the INI
// file, the file is marked for the report, and no setting file is current. One without a
// USER section cannot be read either: read key by key, it would give every key its default.
TEST_F(VexDocSettings, UnreadableSettingFileLeavesUserToTheIni) {
  // A folder whose name ends in .vex, so the path exists but is not a file.
  CreateDirectoryA("C:\\Lumora\\Folder.vex", nullptr);
  const std::string user = "[USER]\r\nSavePrefix=Lab_\r\nFileFormat=3\r\n";
  std::string random(4096, '\0');
  unsigned seed = 91;
  // A fixed-seed linear congruential sequence gives the same 4096 noise bytes on every run; the
  // shift takes higher bits of each state.
  for (char& c : random) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  WriteBytes("Empty.vex", "");
  WriteBytes("Random.vex", random);
  WriteBytes("Utf16Bom.vex", Utf16(user, true));
  WriteBytes("Utf16.vex", Utf16(user, false));
  // A single 100000-character line with the key only at its end.
  WriteBytes("Line.vex", std::string(100000, 'x') + "SavePrefix=Lab_");
  // Holds the key under SYSTEM only, with no USER section.
  WriteBytes("System.vex", "[SYSTEM]\r\nSavePrefix=Lab_\r\n");
  // A FIFO is not a regular file, so it cannot be read as a setting file.
  ASSERT_EQ(mkfifo((testenv::DriveC() + "/Lumora/Pipe.vex").c_str(), 0600), 0);
  // Covers a missing file, a folder, an empty name, empty, noisy and UTF-16 content, an overlong
  // line, a file without USER, and a pipe.
  for (const char* named : {"C:\\Lumora\\NoSuch.vex", "C:\\Lumora\\Folder.vex", "", "C:\\Lumora\\Empty.vex",
                            "C:\\Lumora\\Random.vex", "C:\\Lumora\\Utf16Bom.vex", "C:\\Lumora\\Utf16.vex",
                            "C:\\Lumora\\Line.vex", "C:\\Lumora\\System.vex", "C:\\Lumora\\Pipe.vex"}) {
    SCOPED_TRACE(named);
    // The INI is rebuilt with values that differ from the defaults each time, so any USER key that
    // fell back to its default would show.
    DeleteFileA(kDefaultIni);
    Write("USER", "SavePrefix", "Mine_");
    Write("USER", "SaveBody", "$##");
    Write("USER", "FileFormat", "0");
    Write("USER", "LongExposureTime", "100");
    Write("SYSTEM", "SaveQuality", "3");
    auto& src = TheSettingSources();
    src.hasSettingFile = 1;
    src.settingFilePath = named;
    {
      CVexDoc doc;
      EXPECT_EQ(doc.IsSettingFileUnread(), 1);
      EXPECT_TRUE(doc.GetCurrentSettingFile().IsEmpty());
      EXPECT_STREQ(doc.m_szSavePrefix, "Mine_");
      EXPECT_EQ(doc.m_nLongExposureTime, 100u);
      EXPECT_EQ(doc.m_nSaveQuality, 3);
    }
    // What the INI file held is what the close writes back.
    EXPECT_EQ(Read("USER", "SavePrefix"), "Mine_");
    EXPECT_EQ(Read("USER", "SaveBody"), "$##");
    EXPECT_EQ(Read("USER", "FileFormat"), "0");
    EXPECT_EQ(Read("USER", "LongExposureTime"), "100");
    // Reading a missing setting file must not create it.
    EXPECT_EQ(GetFileAttributesA("C:\\Lumora\\NoSuch.vex"), INVALID_FILE_ATTRIBUTES);
  }
}

// A USER section is what makes a setting file, however little it holds: a header alone, or
// one of any case after other sections (an empty one among them), gives the keys it lacks
// their defaults, as a missing key always does.
TEST_F(VexDocSettings, SettingFileWithUserButFewKeysGivesTheRestTheirDefaults) {
  const struct {
    const char* name;
    const char* text;
    const char* prefix;
  } cases[] = {
      {"Header.vex", "[USER]\n", "Img_"},
      {"Later.vex", "; lab\n[]\n[SYSTEM]\nSaveQuality=9\n[user]\nSavePrefix=Lab_\n", "Lab_"},
      {"Bom.vex", "\xEF\xBB\xBF[USER]\r\nSavePrefix=Lab_\r\n", "Lab_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The INI is given values that differ from the defaults each time; the previous iteration's
    // document wrote its own values when it was destroyed.
    Write("USER", "SavePrefix", "Mine_");
    Write("USER", "LongExposureTime", "100");
    Write("SYSTEM", "SaveQuality", "3");
    WriteBytes(c.name, c.text);
    auto& src = TheSettingSources();
    src.hasSettingFile = 1;
    src.settingFilePath = CString("C:\\Lumora\\") + c.name;
    CVexDoc doc;
    EXPECT_EQ(doc.IsSettingFileUnread(), 0);
    EXPECT_EQ(doc.GetCurrentSettingFile(), src.settingFilePath);
    EXPECT_STREQ(doc.m_szSavePrefix, c.prefix);
    // Once a setting file is read, its USER section replaces the INI's USER keys wholesale, so a
    // key absent from it takes its default.
    EXPECT_EQ(doc.m_nLongExposureTime, 1u);  // the default, not the INI file's 100
    EXPECT_EQ(doc.m_nSaveQuality, 3);         // SYSTEM still comes from the INI file
  }
}

// On a first start (no INI file yet) a setting file named at start is applied all the same,
// and the close writes what it gave into the new INI file.
TEST_F(VexDocSettings, SettingFileIsAppliedOnAFirstStart) {
  const char kSet[] = "C:\\Lumora\\MySet.vex";
  DeleteFileA(kDefaultIni);
  // The profile function creates the setting file holding only these USER keys.
  Write("USER", "AutoSave", "1", kSet);
  Write("USER", "FineMode", "0", kSet);
  Write("USER", "QuickPhotoMode", "11", kSet);
  Write("USER", "FileFormat", "0", kSet);
  Write("USER", "SaveFolder", "C:\\Pics", kSet);
  auto& src = TheSettingSources();
  src.hasSettingFile = 1;
  src.settingFilePath = kSet;
  {
    CVexDoc doc;
    EXPECT_EQ(doc.IsSettingFileUnread(), 0);
    EXPECT_EQ(doc.GetCurrentSettingFile(), CString(kSet));
    EXPECT_EQ(doc.m_bAutoSave, 1u);
    EXPECT_EQ(doc.m_nFineMode, 0u);
    EXPECT_EQ(doc.m_nQuickPhotoMode, 11u);
    EXPECT_EQ(doc.m_nFileFormat, 0u);
    EXPECT_STREQ(doc.m_szSaveFolder, "C:\\Pics");
    EXPECT_EQ(doc.m_nSaveQuality, 6);  // SYSTEM: the defaults
  }
  EXPECT_EQ(Read("USER", "AutoSave"), "1");
  EXPECT_EQ(Read("USER", "SaveFolder"), "C:\\Pics");
  EXPECT_EQ(Read("SYSTEM", "SaveQuality"), "6");
  // The setting file is only read at start; SYSTEM defaults are written to the new INI and never
  // to it.
  EXPECT_EQ(Read("SYSTEM", "SaveQuality", kSet), "<missing>");
}

// An empty save folder names no place to save: it reads as the default folder, from the INI
// file and from a setting file alike.
TEST_F(VexDocSettings, EmptySaveFolderIsTheDefaultFolder) {
  // Both keys are written empty; the folder falls back to the default, but the prefix stays empty.
  Write("USER", "SaveFolder", "");
  Write("USER", "SavePrefix", "");
  const char kSet[] = "C:\\Lumora\\Empty.vex";
  // A folder of spaces only is treated like an empty one.
  Write("USER", "SaveFolder", "   ", kSet);
  CVexDoc doc;
  EXPECT_STREQ(doc.m_szSaveFolder, "C:\\Image");
  EXPECT_STREQ(doc.m_szSavePrefix, "");  // an empty prefix is a prefix
  // The field is changed so that LoadSettingFile visibly puts the default folder back.
  std::snprintf(doc.m_szSaveFolder, sizeof doc.m_szSaveFolder, "C:\\Data");
  doc.LoadSettingFile(kSet);
  EXPECT_STREQ(doc.m_szSaveFolder, "C:\\Image");
}

TEST_F(VexDocSettings, ResetStartsFromDefaultsAndSavesToTheDefaultIni) {
  // An INI name with an empty base name.
  const char kIni[] = "C:\\Lumora\\.ini";  // what /r alone makes of the program folder
  Write("USER", "ExposureTime", "5", kIni);
  auto& src = TheSettingSources();
  src.hasIniFile = 1;
  src.iniFilePath = kIni;
  // With a reset requested, the named INI is not read; defaults apply, and the close writes to the
  // default Lumora.ini, leaving the named file's 5 alone.
  src.resetRequested = 1;
  {
    CVexDoc doc;
    EXPECT_EQ(doc.m_nExposureTime, 27u);
    doc.m_nExposureTime = 30;
  }
  EXPECT_EQ(Read("USER", "ExposureTime"), "30");
  EXPECT_EQ(Read("USER", "ExposureTime", kIni), "5");
  // A setting file before the /r is not applied either, and so is not the current one.
  const char kSet[] = "C:\\Lumora\\MySet.vex";
  Write("USER", "ExposureTime", "9", kSet);
  src.hasSettingFile = 1;
  src.settingFilePath = kSet;
  // Reset also outranks a setting file: it is neither applied nor counted as unreadable.
  CVexDoc doc;
  EXPECT_EQ(doc.m_nExposureTime, 27u);
  EXPECT_TRUE(doc.GetCurrentSettingFile().IsEmpty());
  EXPECT_EQ(doc.IsSettingFileUnread(), 0);
}

// A settings file that cannot be looked at (a share that does not answer for it; here a link
// that leads only to itself) may hold the operator's settings, and is never written over. An
// INI file so at the start gives the run its defaults, and the close writes nothing there,
// whether the file answers again by then or not; a setting file saved over one is not written.
TEST_F(VexDocSettings, AFileThatCannotBeLookedAtIsNeverWrittenOver) {
  namespace fs = std::filesystem;
  const std::string ini = testenv::DriveC() + "/Lumora/Lumora.ini";
  Write("USER", "SavePrefix", "Mine_", "C:\\Lumora\\Kept.ini");
  const struct {
    const char* what;
    bool answersAtClose;
  } cases[] = {
      {"not answering at the close", false},
      {"answering again at the close", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(ini);
    // A link named Lumora.ini that points to itself, so looking it up fails.
    ASSERT_EQ(symlink("Lumora.ini", ini.c_str()), 0);
    {
      CVexDoc doc;
      EXPECT_STREQ(doc.m_szSavePrefix, "Img_");
      doc.m_nExposureTime = 11;
      if (c.answersAtClose) {
        // Swapping the link for a real file before the close shows that the document decided at
        // start not to write there.
        fs::remove(ini);
        fs::copy_file(testenv::DriveC() + "/Lumora/Kept.ini", ini);
      }
    }
    if (c.answersAtClose) {
      EXPECT_EQ(Read("USER", "SavePrefix"), "Mine_");
      // ExposureTime 11 was never written over the file that came back.
      EXPECT_EQ(Read("USER", "ExposureTime"), "<missing>");
    } else {
      EXPECT_EQ(fs::symlink_status(ini).type(), fs::file_type::symlink);
    }
    // No sibling file with a trailing "~" is left beside the INI.
    EXPECT_FALSE(fs::exists(fs::symlink_status(ini + "~")));
  }
  const std::string set = testenv::DriveC() + "/Lumora/Loop.vex";
  ASSERT_EQ(symlink("Loop.vex", set.c_str()), 0);
  CVexDoc doc;
  // Saving to a looping link leaves the link as it was, and no "~" file is left beside it.
  doc.SaveSettingFile("C:\\Lumora\\Loop.vex");
  EXPECT_EQ(fs::symlink_status(set).type(), fs::file_type::symlink);
  EXPECT_FALSE(fs::exists(fs::symlink_status(set + "~")));
}

// SaveSettingFile writes USER only and does not make the file current. LoadSettingFile replaces
// USER and leaves SYSTEM alone, but it rejects FocusPosition_x 45, which INI loading would keep
// since it allows 40, and puts back 320.
TEST_F(VexDocSettings, SettingFileHoldsUserAloneAndKeepsFocusFurtherIn) {
  const char kSet[] = "C:\\a.vex";
  CVexDoc doc;
  doc.m_nExposureTime = 3;
  doc.m_nFocusPositionX = 45;
  doc.SaveSettingFile(kSet);
  EXPECT_EQ(Read("USER", "ExposureTime", kSet), "3");
  EXPECT_EQ(Read("SYSTEM", "SaveQuality", kSet), "<missing>");
  EXPECT_EQ(Read("CAMERA", "zoom", kSet), "<missing>");
  EXPECT_TRUE(doc.GetCurrentSettingFile().IsEmpty());

  doc.m_nExposureTime = 20;
  doc.m_nSaveQuality = 2;
  doc.LoadSettingFile(kSet);
  EXPECT_EQ(doc.m_nExposureTime, 3u);
  EXPECT_EQ(doc.m_nSaveQuality, 2);
  EXPECT_EQ(doc.m_nFocusPositionX, 320);  // 45 is too close to the edge for a setting file
  // The loading flag is clear again once LoadSettingFile returns.
  EXPECT_EQ(doc.IsLoadingSettingFile(), 0);
}

// MakeCompanionPath is static and swaps only the last extension of the file name. A ".ini" inside
// a folder name is kept, a path without an extension gets ".tdt" appended, an upper-case ".INI" is
// replaced, and an empty path stays empty.
TEST(VexDocCompanionPath, ReplacesOnlyTheFinalExtension) {
  const struct {
    const char* ini;
    const char* companion;
  } cases[] = {
      {"C:\\Lumora\\Lumora.ini", "C:\\Lumora\\Lumora.tdt"},
      {"C:\\x.ini\\Lumora.ini", "C:\\x.ini\\Lumora.tdt"},
      {"D:\\x", "D:\\x.tdt"},
      {"C:\\cfg\\lab.INI", "C:\\cfg\\lab.tdt"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    EXPECT_EQ(CVexDoc::MakeCompanionPath(c.ini), CString(c.companion));
  }
}

}  // namespace
