/*
 * Tests the Windows-style file search layer: wildcard matching, generated 8.3 short names, the
 * order and contents of FindFirstFileA/FindNextFileA results, error codes and how a listing
 * behaves when files are removed mid-search. The FindFiles fixture rebuilds the folder seen as
 * "C:\F" before each test, with seven files and a "Sub" folder, so listing orders and counts are
 * fixed. List drains one search into a vector and checks that it ended cleanly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Config.h"
#include "TestEnv.h"
#include "files/FileFind.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

class FindFiles : public testing::Test {
 protected:
  void SetUp() override {
    // Removing the whole tree first clears what earlier tests left, such as the "S" folders or a
    // deleted file.
    root_ = testenv::DriveC() + "/F";
    fs::remove_all(root_);
    fs::create_directories(root_ + "/Sub");
    // Each file holds its own name as content, so "b.jpeg" is 6 bytes, the size FillsTheFindData
    // expects.
    for (const char* name : {"Img_0001.jpg", "img_0002.JPG", "Img_0010.tif", "README", "notes.txt", "b.jpeg",
                             "写真.jpg"})
      std::ofstream(root_ + "/" + name) << name;
  }
  // Every name the pattern finds, in listing order.
  static std::vector<std::string> List(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern.c_str(), &data);
    // No match gives an empty list without checking the error code.
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(data.cFileName);
    while (FindNextFileA(h, &data));
    // The loop stops on any FindNextFileA failure; only ERROR_NO_MORE_FILES marks a complete
    // listing.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
  }
  std::string root_;
};

// '?' takes one whole character, so "a写c" matches "a?c" even though "写" is several UTF-8 bytes.
// "*.*" also matches names without a dot, and an empty pattern matches nothing.
TEST(Wildcards, MatchLikeWindows) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "anything.txt", true},   {"*.*", "README", true},        {"*.*", "a.b.c", true},
      {"*.jpg", "X.JPG", true},      {"*.jpg", "x.jpeg", false},     {"*.jpg", "x.jpg.bak", false},
      {"img_????.jpg", "IMG_0001.jpg", true}, {"img_????.jpg", "img_001.jpg", false},
      {"a?c", "a写c", true},          {"a??c", "a写c", false},        {"Img_0*", "Img_0010.tif", true},
      {"x.*", "x", true},            {"x.*", "xy", false},           {"*a*b*", "zzazzbzz", true},
      {"*a*b", "zzazzbzz", false},   {"", "a", false},               {"abc", "ABC", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::file::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// Worked example for 0x0411: "a顕微鏡の写真" takes A (1 byte) plus 顕 and 微 (2 each), 5 bytes in all. The
// next kanji would need bytes 6 and 7, so it is left out: "A顕微~1". The extension keeps 画 (2 bytes)
// because 像 would make 4.
TEST_F(FindFiles, ShortNamesAreStableAndNeverSplitACharacter) {
  for (const char* name : {"Program Files", "Program Data", "写真の記録.jpeg", "a+b=c.html", ".profile",
                           "顕微鏡写真の標本.jpg", "a顕微鏡の写真.jpg", "ｹﾝﾋﾞｷｮｳ ｼｬｼﾝ.jpg", "x.画像"})
    fs::create_directories(root_ + "/S/" + name);
  // Six bytes of the system's code page before "~n", three after the dot: in Japanese a kanji
  // takes two of them, a half-width kana one; in English every character one.
  struct Case {
    const char* lcid;
    const char* name;
    const char* shortName;
  } cases[] = {
      {"0x0411", "Program Files", "PROGRA~2"},  // numbered in listing order: "Program Data" comes first
      {"0x0411", "Program Data", "PROGRA~1"},
      {"0x0411", "写真の記録.jpeg", "写真の~1.JPE"},
      {"0x0411", "顕微鏡写真の標本.jpg", "顕微鏡~1.JPG"},
      {"0x0411", "a顕微鏡の写真.jpg", "A顕微~1.JPG"},  // a kanji never split over the sixth byte
      {"0x0411", "ｹﾝﾋﾞｷｮｳ ｼｬｼﾝ.jpg", "ｹﾝﾋﾞｷｮ~1.JPG"},
      {"0x0411", "x.画像", "X~1.画"},
      {"0x0409", "顕微鏡写真の標本.jpg", "顕微鏡写真の~1.JPG"},
      {"0x0411", "a+b=c.html", "A_B_C~1.HTM"},
      {"0x0411", ".profile", "PROFIL~1"},
      {"0x0411", "README", "README"},  // valid 8.3 names stay as they are
  };
  for (const auto& c : cases) {
    plat::config::Set("LCID", c.lcid);
    EXPECT_EQ(plat::file::ShortNameIn(root_ + "/S", c.name), c.shortName) << c.name << " in " << c.lcid;
  }
  // Clears the LCID so later tests use the default code page again.
  plat::config::Set("LCID", std::nullopt);
}

// The find data and the short path hold a short name whole, however many UTF-8 bytes it takes.
TEST_F(FindFiles, AShortNameOfKanjiIsGivenWhole) {
  std::ofstream(root_ + "/顕微鏡写真の標本.jpg") << "x";
  std::ofstream(root_ + "/ｹﾝﾋﾞｷｮｳ ｼｬｼﾝ ﾋｮｳﾎﾝ.ｼｬｼﾝ") << "x";
  const struct {
    const char* name;
    const char* shortName;
  } cases[] = {{"顕微鏡写真の標本.jpg", "顕微鏡~1.JPG"}, {"ｹﾝﾋﾞｷｮｳ ｼｬｼﾝ ﾋｮｳﾎﾝ.ｼｬｼﾝ", "ｹﾝﾋﾞｷｮ~1.ｼｬｼ"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WIN32_FIND_DATAA data;
    // The short name in the find data and the one from GetShortPathNameA must agree.
    HANDLE h = FindFirstFileA(("C:\\F\\" + std::string(c.name)).c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cAlternateFileName, c.shortName);
    FindClose(h);
    char path[MAX_PATH] = {};
    EXPECT_GT(GetShortPathNameA(("C:\\F\\" + std::string(c.name)).c_str(), path, sizeof path), 0u);
    EXPECT_EQ(std::string(path), "C:\\F\\" + std::string(c.shortName));
  }
}

// The order ignores case: "b.jpeg" comes before "Img_0001.jpg", though 'I' sorts before 'b' by
// byte. "写真.jpg" comes last because its UTF-8 bytes are above ASCII.
TEST_F(FindFiles, ListsInNameOrderWithoutRegardToCase) {
  EXPECT_EQ(List("C:\\F\\*.jpg"), (std::vector<std::string>{"Img_0001.jpg", "img_0002.JPG", "写真.jpg"}));
  // Forward slashes and a lower-case drive and folder are accepted.
  EXPECT_EQ(List("c:/f/IMG_*"), (std::vector<std::string>{"Img_0001.jpg", "img_0002.JPG", "Img_0010.tif"}));
  EXPECT_EQ(List("C:\\F\\*.*"), (std::vector<std::string>{".", "..", "b.jpeg", "Img_0001.jpg", "img_0002.JPG",
                                                          "Img_0010.tif", "notes.txt", "README", "Sub",
                                                          "写真.jpg"}));
  EXPECT_EQ(List("C:\\F\\readme"), (std::vector<std::string>{"README"}));
  // A drive root lists no "." and "..".
  auto atRoot = List("C:\\*");
  EXPECT_EQ(std::count(atRoot.begin(), atRoot.end(), "."), 0);
  EXPECT_EQ(std::count(atRoot.begin(), atRoot.end(), "F"), 1);
}

TEST_F(FindFiles, FillsTheFindData) {
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA("C:\\F\\b.jpeg", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "b.jpeg");
  // A short name is given here because "jpeg" is longer than three characters.
  EXPECT_STREQ(data.cAlternateFileName, "B~1.JPE");
  EXPECT_EQ(data.nFileSizeLow, 6u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  FindClose(h);
  h = FindFirstFileA("C:\\F\\sub", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "Sub");
  EXPECT_STREQ(data.cAlternateFileName, "");  // already an 8.3 name
  EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
  FindClose(h);
}

// Looking up "NUL" in a folder succeeds only when that folder exists and is a folder. A trailing
// backslash with no name gives ERROR_FILE_NOT_FOUND.
TEST_F(FindFiles, ErrorsAndTheNulTest) {
  struct Case {
    const char* pattern;
    bool found;
    DWORD error;
  } cases[] = {
      {"C:\\F\\*.bmp", false, ERROR_FILE_NOT_FOUND},
      {"C:\\Missing\\*", false, ERROR_PATH_NOT_FOUND},
      {"C:\\F\\", false, ERROR_FILE_NOT_FOUND},
      {"C:\\F\\NUL", true, 0},         // the classic "folder exists" test
      {"C:\\F\\Sub\\nul", true, 0},
      {"C:\\Missing\\NUL", false, ERROR_PATH_NOT_FOUND},
      {"C:\\F\\README\\NUL", false, ERROR_PATH_NOT_FOUND},  // a file is no folder
  };
  for (const auto& c : cases) {
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(c.pattern, &data);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.found) << c.pattern;
    if (h != INVALID_HANDLE_VALUE)
      FindClose(h);
    else
      EXPECT_EQ(GetLastError(), c.error) << c.pattern;
  }
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

// The three expected names are Img_0001.jpg, img_0002.JPG and Img_0010.tif. The deleted file still
// appears because the list was taken when FindFirstFileA ran.
TEST_F(FindFiles, ListingIsTakenWhenTheSearchStarts) {
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA("C:\\F\\Img_*", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  fs::remove(root_ + "/Img_0010.tif");  // deleting while searching, as delete loops do
  std::vector<std::string> names{data.cFileName};
  while (FindNextFileA(h, &data)) names.push_back(data.cFileName);
  FindClose(h);
  EXPECT_EQ(names.size(), 3u);
}

}  // namespace
