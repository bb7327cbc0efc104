// A name without wildcards is looked up as a path names it, with the find data a listing
// gives for it, and the short names (which depend on the whole folder) follow every change
// of the folder between two look-ups. Whether a name is there is the file system's answer,
// never one of names kept from a read that failed or from before the folder changed.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "Faults.h"
#include "TestEnv.h"
#include "files/FolderNames.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

struct Found {
  bool found = false;
  DWORD error = 0;
  std::string name, shortName;
  DWORD attributes = 0, size = 0;
  uint64_t written = 0;
  std::vector<std::string> more;  // what FindNextFileA gives after the first
};

Found Look(const std::string& pattern) {
  Found f;
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA(pattern.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) {
    f.error = GetLastError();
    return f;
  }
  f.found = true;
  f.name = data.cFileName;
  f.shortName = data.cAlternateFileName;
  f.attributes = data.dwFileAttributes;
  f.size = data.nFileSizeLow;
  f.written = (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  while (FindNextFileA(h, &data)) f.more.push_back(data.cFileName);
  FindClose(h);
  return f;
}

class FolderLookup : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(Native(""));
    fs::create_directories(Native("Sub"));
    for (const char* name : {"Img_0001.jpg", "Img_0001j.jpg", "Long Name One.jpeg", "Long Name Two.jpeg", "README"})
      Put(name, name);
  }
  static std::string Native(const std::string& name) { return testenv::DriveC() + "/L/" + name; }
  static void Put(const std::string& name, const std::string& text) { std::ofstream(Native(name)) << text; }
  // Until the folder's last change lies a step of its clock behind: names read now are kept.
  static void Settle() {
    struct stat st;
    ASSERT_EQ(stat(Native("").c_str(), &st), 0);
    for (;;) {
      timespec now{};
      clock_gettime(CLOCK_REALTIME_COARSE, &now);
      if (plat::file::LaterChangesStampAnew(st.st_mtim, now) && plat::file::LaterChangesStampAnew(st.st_ctim, now))
        return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST_F(FolderLookup, ANameIsLookedUpAsAPathNamesIt) {
  struct Case {
    const char* pattern;
    const char* name;  // nullptr: not found
    const char* shortName;
    std::vector<std::string> more;
  } cases[] = {
      {"C:\\L\\Img_0001.jpg", "Img_0001.jpg", "", {}},
      {"C:\\L\\Long Name Two.jpeg", "Long Name Two.jpeg", "LONGNA~2.JPE", {}},
      {"c:/l/IMG_0001J.JPG", "Img_0001j.jpg", "IMG_00~1.JPG", {}},  // other case
      {"C:\\L\\readme", "README", "", {}},
      {"C:\\L\\SUB", "Sub", "", {}},
      {"C:\\L\\Long Name Two.jpeg. ", "Long Name Two.jpeg", "LONGNA~2.JPE", {}},  // trailing dot and blank dropped
      {"C:\\L\\Img_0002.jpg", nullptr, "", {}},
      {"C:\\L\\Long Name", nullptr, "", {}},  // a start of a name is no name
      // Short names are given in the find data; a path names a file by its long name.
      {"C:\\L\\LONGNA~1.JPE", nullptr, "", {}},
      // Wildcards list every match in order, as before.
      {"C:\\L\\long name*", "Long Name One.jpeg", "LONGNA~1.JPE", {"Long Name Two.jpeg"}},
      {"C:\\L\\Img_000?*.jpg", "Img_0001.jpg", "", {"Img_0001j.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const Found f = Look(c.pattern);
    ASSERT_EQ(f.found, c.name != nullptr);
    if (!c.name) {
      EXPECT_EQ(f.error, DWORD(ERROR_FILE_NOT_FOUND));
      continue;
    }
    EXPECT_EQ(f.name, c.name);
    EXPECT_EQ(f.shortName, c.shortName);
    EXPECT_EQ(f.more, c.more);
  }
  const Found file = Look("C:\\L\\LONG NAME ONE.JPEG");
  EXPECT_EQ(file.size, std::string("Long Name One.jpeg").size());
  EXPECT_EQ(file.attributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_NE(file.written, 0u);
  EXPECT_EQ(Look("C:\\L\\sub").attributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(Look("C:\\Missing\\Img_0001.jpg").error, DWORD(ERROR_PATH_NOT_FOUND));
}

// Where the native file system holds names that differ only in case, the name as given wins, as it
// does when a path is opened; else the first in byte order.
TEST_F(FolderLookup, TheNameAsGivenWinsOverOthersOfItsCase) {
  Put("long name two.jpeg", "lower");
  struct Case {
    const char* pattern;
    const char* name;
    DWORD size;
  } cases[] = {
      {"C:\\L\\long name two.jpeg", "long name two.jpeg", 5},
      {"C:\\L\\Long Name Two.jpeg", "Long Name Two.jpeg", 18},
      {"C:\\L\\LONG NAME TWO.JPEG", "Long Name Two.jpeg", 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const Found f = Look(c.pattern);
    EXPECT_EQ(f.name, c.name);
    EXPECT_EQ(f.size, c.size);
    EXPECT_TRUE(f.more.empty());
    // The same file as a path opens.
    HANDLE h = CreateFileA(c.pattern, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(h, nullptr), c.size);
    CloseHandle(h);
  }
}

// Each change comes right after a look-up, mostly within one tick of the clock the folder's
// times are stamped with: the next look-up still sees it.
TEST_F(FolderLookup, EveryChangeOfTheFolderIsSeenByTheNextLookUp) {
  struct Case {
    const char* change;
    std::function<void()> make;
    std::vector<std::pair<const char*, const char*>> expected;  // name looked up, its short name ("": not found)
  } cases[] = {
      {"a new file numbered first",
       [] { Put("Long Name Aaa.jpeg", "x"); },
       {{"Long Name Aaa.jpeg", "LONGNA~1.JPE"}, {"Long Name One.jpeg", "LONGNA~2.JPE"},
        {"Long Name Two.jpeg", "LONGNA~3.JPE"}}},
      {"a file removed",
       [] { fs::remove(Native("Long Name One.jpeg")); },
       {{"Long Name Aaa.jpeg", "LONGNA~1.JPE"}, {"Long Name One.jpeg", ""}, {"Long Name Two.jpeg", "LONGNA~2.JPE"}}},
      {"a file renamed",
       [] { fs::rename(Native("Long Name Aaa.jpeg"), Native("Long Name Zed.jpeg")); },
       {{"Long Name Aaa.jpeg", ""}, {"Long Name Two.jpeg", "LONGNA~1.JPE"}, {"Long Name Zed.jpeg", "LONGNA~2.JPE"}}},
      {"a file renamed to another case",
       [] { fs::rename(Native("Long Name Zed.jpeg"), Native("LONG NAME ZED.JPEG")); },
       {{"Long Name Zed.jpeg", "LONGNA~2.JPE"}, {"Long Name Two.jpeg", "LONGNA~1.JPE"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    for (const auto& [name, shortName] : c.expected) Look(std::string("C:\\L\\") + name);
    c.make();
    for (const auto& [name, shortName] : c.expected) {
      SCOPED_TRACE(name);
      const Found f = Look(std::string("C:\\L\\") + name);
      ASSERT_EQ(f.found, *shortName != '\0');
      EXPECT_EQ(f.shortName, shortName);
    }
  }
  EXPECT_EQ(Look("C:\\L\\long name zed.jpeg").name, "LONG NAME ZED.JPEG");
  // A file written again in place leaves the folder as it was; its own data are read anew.
  Put("Long Name Two.jpeg", "a longer text");
  EXPECT_EQ(Look("C:\\L\\Long Name Two.jpeg").size, std::string("a longer text").size());
}

// A read of the folder that fails for a moment is not kept. Meanwhile a name that is there is
// found all the same, and what needs the folder's names (a name in another case, a listing)
// fails with the read's error, never "not found"; the next look-up reads the folder again.
TEST_F(FolderLookup, AReadThatFailedIsReadAgainAtTheNextLookUp) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  struct Case {
    const char* failure;
    std::function<void()> start, end;
    DWORD error;
  } cases[] = {
      {"no descriptor free", [] { plat::faults::Arm("FolderNames::Read", EMFILE, 0, -1); },
       [] { plat::faults::Disarm("FolderNames::Read"); }, ERROR_TOO_MANY_OPEN_FILES},
      {"an I/O error", [] { plat::faults::Arm("FolderNames::Read", EIO, 0, -1); },
       [] { plat::faults::Disarm("FolderNames::Read"); }, ERROR_GEN_FAILURE},
      {"the process's descriptor limit reached",
       [&] {
         rlimit none = limit;
         none.rlim_cur = 0;
         setrlimit(RLIMIT_NOFILE, &none);
       },
       [&] { setrlimit(RLIMIT_NOFILE, &limit); }, ERROR_TOO_MANY_OPEN_FILES},
  };
  int changes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    // A change of the folder a while ago: its names are read at the next look-up, and kept.
    Put("Change " + std::to_string(++changes) + ".jpeg", "x");
    Settle();
    c.start();
    const Found there = Look("C:\\L\\Long Name Two.jpeg");
    const Found otherCase = Look("C:\\L\\long name two.JPEG");
    const Found listed = Look("C:\\L\\*.jpeg");
    c.end();
    EXPECT_EQ(there.name, "Long Name Two.jpeg");
    EXPECT_FALSE(otherCase.found);
    EXPECT_EQ(otherCase.error, c.error);
    EXPECT_FALSE(listed.found);
    EXPECT_EQ(listed.error, c.error);
    const Found again = Look("C:\\L\\long name two.JPEG");
    EXPECT_EQ(again.name, "Long Name Two.jpeg");
    EXPECT_EQ(again.shortName, "LONGNA~2.JPE");
    EXPECT_EQ(Look("C:\\L\\*.jpeg").more.size(), size_t(changes) + 1);  // the changes and both long names
  }
}

// A folder whose times lag behind its changes (a share whose server stamps them by a clock of
// its own, or whose client keeps them a while) keeps names that lack what another station has
// just done there. The file system's answer wins all the same: a new name is found, and its
// short name comes from the names read again, as do the others' once they are kept; a listing
// reads the folder; a name asked in another case than it was saved in, which the kept names
// lack, has them read again before it is answered "not found".
TEST_F(FolderLookup, ANameThereIsFoundThoughTheKeptNamesLackIt) {
  struct Case {
    const char* change;
    std::function<void()> make, check;
  } cases[] = {
      {"a picture saved, its name looked up", [] { Put("Long Name A1.jpeg", "x"); },
       [] {
         const Found f = Look("C:\\L\\Long Name A1.jpeg");
         EXPECT_EQ(f.name, "Long Name A1.jpeg");
         EXPECT_EQ(f.shortName, "LONGNA~1.JPE");
         EXPECT_EQ(Look("C:\\L\\Long Name One.jpeg").shortName, "LONGNA~2.JPE");
         EXPECT_EQ(Look("C:\\L\\LONG NAME A1.JPEG").name, "Long Name A1.jpeg");
       }},
      {"a picture saved, the folder listed", [] { Put("Long Name A2.jpeg", "x"); },
       [] {
         const Found f = Look("C:\\L\\Long Name*");
         EXPECT_EQ(f.name, "Long Name A1.jpeg");
         EXPECT_EQ(f.more, (std::vector<std::string>{"Long Name A2.jpeg", "Long Name One.jpeg", "Long Name Two.jpeg"}));
       }},
      {"a picture saved, its short path asked", [] { Put("Long Name A3.jpeg", "x"); },
       [] {
         char path[MAX_PATH] = {};
         ASSERT_GT(GetShortPathNameA("C:\\L\\Long Name A3.jpeg", path, sizeof path), 0u);
         EXPECT_STREQ(path, "C:\\L\\LONGNA~3.JPE");
       }},
      {"a picture removed", [] { fs::remove(Native("Long Name A1.jpeg")); },
       [] {
         EXPECT_FALSE(Look("C:\\L\\long name a1.jpeg").found);
         EXPECT_EQ(Look("C:\\L\\Long Name A2.jpeg").shortName, "LONGNA~1.JPE");
       }},
      {"a picture saved in capitals, asked in small letters", [] { Put("P5.JPG", "x"); },
       [] {
         EXPECT_EQ(Look("C:\\L\\P5.jpg").name, "P5.JPG");
         EXPECT_NE(GetFileAttributesA("C:\\L\\p5.jpg"), INVALID_FILE_ATTRIBUTES);
       }},
      {"a long name saved in capitals, its path asked in small letters", [] { Put("Long Name B1.JPEG", "x"); },
       [] {
         EXPECT_NE(GetFileAttributesA("C:\\L\\long name b1.jpeg"), INVALID_FILE_ATTRIBUTES);
         EXPECT_EQ(Look("C:\\L\\Long Name B1.jpeg").name, "Long Name B1.JPEG");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Settle();
    Look("C:\\L\\Long Name One.jpeg");  // the names read and kept
    plat::faults::Scope lag("FolderNames::StampLags", 1);
    c.make();
    c.check();
  }
}

// A file that cannot be looked at (a share or a stick that does not answer for it, a link that
// leads only to itself) may be there: asked as given or in another case, by the finder or for
// its attributes, it fails with the file system's error, never "not found", which only a name
// that is not there gives. A listing lists it, known by its name alone; a link to nothing is
// not there and is not listed.
TEST_F(FolderLookup, AFileThatCannotBeLookedAtIsNeverNotFound) {
  ASSERT_EQ(symlink("Loop.jpg", Native("Loop.jpg").c_str()), 0);
  ASSERT_EQ(symlink("Nowhere.jpg", Native("Gone.jpg").c_str()), 0);
  struct Case {
    const char* failure;
    const char* name;
    void (*start)();
    const char* listing;
    std::vector<std::string> more;  // listed after the name
  } cases[] = {
      {"an I/O error", "Img_0001.jpg", [] { plat::faults::Arm("file::Query", EIO, 0, -1); }, "C:\\L\\img_0001*.jpg",
       {"Img_0001j.jpg"}},
      {"a link to itself", "Loop.jpg", [] {}, "C:\\L\\*oop.*", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    std::string upper = c.name;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const std::string& asked : {std::string(c.name), upper}) {
      SCOPED_TRACE(asked);
      c.start();
      const Found f = Look("C:\\L\\" + asked);
      SetLastError(0);
      const DWORD attributes = GetFileAttributesA(("C:\\L\\" + asked).c_str());
      const DWORD attributesError = GetLastError();
      plat::faults::Disarm("file::Query");
      EXPECT_FALSE(f.found);
      EXPECT_EQ(f.error, DWORD(ERROR_GEN_FAILURE));
      EXPECT_EQ(attributes, INVALID_FILE_ATTRIBUTES);
      EXPECT_EQ(attributesError, DWORD(ERROR_GEN_FAILURE));
    }
    c.start();
    const Found listed = Look(c.listing);
    plat::faults::Disarm("file::Query");
    EXPECT_EQ(listed.name, c.name);
    EXPECT_EQ(listed.attributes, DWORD(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(listed.size, 0u);
    EXPECT_EQ(listed.written, 0u);
    EXPECT_EQ(listed.more, c.more);
  }
  // Nor does an open: such a file is neither opened as missing nor created over.
  for (const DWORD disposition : {DWORD(OPEN_EXISTING), DWORD(OPEN_ALWAYS), DWORD(CREATE_ALWAYS)}) {
    SetLastError(0);
    EXPECT_EQ(CreateFileA("C:\\L\\Loop.jpg", GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
                          FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE)
        << disposition;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_GEN_FAILURE)) << disposition;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(Native("Loop.jpg"))) << "the link is left";
  EXPECT_EQ(Look("C:\\L\\Img_0001.jpg").name, "Img_0001.jpg");
  EXPECT_EQ(Look("C:\\L\\Img_0002.jpg").error, DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Look("C:\\L\\Gone*").error, DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Look("C:\\L\\Gone.jpg").error, DWORD(ERROR_FILE_NOT_FOUND));
}

// Kept names cost no read while the folder stays as it was. Where its times may lag they may
// lack a name saved since: there a name that is not there as given, nor in the kept names in any
// case, costs one read of the folder for each look-up; a name there costs none. On a local file
// system, whose kernel stamps each change, the kept names answer it.
TEST_F(FolderLookup, OnlyANameNotThereOnAFolderThatMayLagReadsItAgain) {
  const struct {
    const char* asked;
    bool attributes;  // GetFileAttributesA, else FindFirstFileA
    bool lags;
    int reads;
  } cases[] = {
      {"C:\\L\\Img_0001.jpg", false, true, 0},       {"C:\\L\\IMG_0001J.JPG", false, true, 0},
      {"C:\\L\\LONG NAME TWO.JPEG", false, true, 0}, {"C:\\L\\Img_0002.jpg", false, true, 1},
      {"C:\\L\\img_0001j.JPG", true, true, 0},       {"C:\\L\\Img_0002.jpg", true, true, 1},
      {"C:\\L\\Img_0002.jpg", false, false, 0},      {"C:\\L\\Img_0002.jpg", true, false, 0},
  };
  Settle();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.asked) + (c.attributes ? " for its attributes" : " by the finder") +
                 (c.lags ? ", the folder lagging" : ""));
    Look("C:\\L\\Long Name One.jpeg");  // the names read and kept
    std::optional<plat::faults::Scope> lag;
    if (c.lags) lag.emplace("FolderNames::StampLags", 1);
    plat::faults::Arm("FolderNames::Read", 0, 0, 0);  // counts the reads, fails none
    if (c.attributes)
      GetFileAttributesA(c.asked);
    else
      Look(c.asked);
    EXPECT_EQ(plat::faults::Hits("FolderNames::Read"), c.reads);
    plat::faults::Disarm("FolderNames::Read");
  }
}

// In a folder of thousands of pictures each name finds the find data the whole listing gives
// for it, short names numbered to four digits included.
TEST_F(FolderLookup, ALongFolderGivesEachNameItsListedData) {
  for (int i = 1; i <= 2500; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, i % 2 ? "Picture %04d.jpg" : "img_%04d.JPG", i);
    Put(name, std::string(size_t(i % 7), 'x'));
  }
  std::vector<WIN32_FIND_DATAA> listed;
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA("C:\\L\\*", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  do listed.push_back(data);
  while (FindNextFileA(h, &data));
  FindClose(h);
  ASSERT_EQ(listed.size(), 2500u + 8u);  // with ".", "..", Sub and the five files
  int longNames = 0;
  for (const WIN32_FIND_DATAA& l : listed) {
    const std::string name = l.cFileName;
    if (name == "." || name == "..") continue;
    std::string other = name;
    for (char& c : other) c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
    for (const std::string& asked : {name, other}) {
      SCOPED_TRACE(asked);
      const Found f = Look("C:\\L\\" + asked);
      ASSERT_TRUE(f.found);
      EXPECT_EQ(f.name, name);
      EXPECT_EQ(f.shortName, l.cAlternateFileName);
      EXPECT_EQ(f.attributes, l.dwFileAttributes);
      EXPECT_EQ(f.size, l.nFileSizeLow);
      EXPECT_EQ(f.written, (uint64_t(l.ftLastWriteTime.dwHighDateTime) << 32) | l.ftLastWriteTime.dwLowDateTime);
    }
    longNames += *l.cAlternateFileName != '\0';
  }
  EXPECT_EQ(longNames, 1250 + 3);
  EXPECT_STREQ(Look("C:\\L\\Picture 2499.jpg").shortName.c_str(), "PIC~1250.JPG");
}

}  // namespace
