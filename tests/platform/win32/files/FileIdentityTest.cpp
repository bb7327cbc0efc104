// GetFileInformationByHandle tells one file from another by its volume serial number and file
// index: whatever is done to a file under its name (a touch, a write into it, a rename, a second
// link) it answers the same pair, and another file put at the name answers another. Its times,
// size, attributes and link count are those the other calls give.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Faults.h"
#include "TestEnv.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// One GetFileInformationByHandle result; the error is read only on failure, straight after the
// call, before another call can change the last error.
struct Answer {
  BOOL ok = FALSE;
  DWORD error = 0;
  BY_HANDLE_FILE_INFORMATION info{};
  // Identity is the volume serial plus both halves of the file index; times, size and attributes
  // are left out because writes change them.
  bool SameFileAs(const Answer& o) const {
    return info.dwVolumeSerialNumber == o.info.dwVolumeSerialNumber && info.nFileIndexHigh == o.info.nFileIndexHigh &&
           info.nFileIndexLow == o.info.nFileIndexLow;
  }
};

Answer InfoOf(HANDLE h) {
  Answer a;
  a.ok = GetFileInformationByHandle(h, &a.info);
  if (!a.ok) a.error = GetLastError();
  return a;
}

// Opened without asking to read or write, as a look at what a file is opens it.
Answer InfoAt(const std::string& windowsPath) {
  // Access 0 with all three share modes opens the file only to ask about it.
  HANDLE h = CreateFileA(windowsPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // On failure the error is returned and info stays zeroed.
  if (h == INVALID_HANDLE_VALUE) return Answer{FALSE, GetLastError(), {}};
  Answer a = InfoOf(h);
  CloseHandle(h);
  return a;
}

class FileIdentity : public testing::Test {
 protected:
  static std::string OnDisk(const std::string& rel) { return testenv::DriveC() + "/FI/" + rel; }
  static void Put(const std::string& rel, const std::string& text) {
    std::ofstream(OnDisk(rel), std::ios::binary) << text;
  }
  void SetUp() override {
    // Each test starts from an empty folder with no faults armed.
    fs::remove_all(OnDisk(""));
    fs::create_directories(OnDisk(""));
    plat::faults::DisarmAll();
  }
};

TEST_F(FileIdentity, TheSameFileAnswersTheSameIdentityAndAnotherFileAnother) {
  struct Case {
    const char* what;
    std::function<void()> change;  // done to a.jpg after its identity was taken
    const char* lookAt;
    bool same;
  } cases[] = {
      {"looked at again", [] {}, "C:\\FI\\a.jpg", true},
      {"its times set", [] { fs::last_write_time(OnDisk("a.jpg"), fs::file_time_type::clock::now() - std::chrono::hours(5)); },
       "C:\\FI\\a.jpg", true},
      {"written into", [] { std::ofstream(OnDisk("a.jpg"), std::ios::binary | std::ios::trunc) << "other bytes"; },
       "C:\\FI\\a.jpg", true},
      {"renamed", [] { fs::rename(OnDisk("a.jpg"), OnDisk("moved.jpg")); }, "C:\\FI\\moved.jpg", true},
      {"under a second link", [] { fs::create_hard_link(OnDisk("a.jpg"), OnDisk("link.jpg")); }, "C:\\FI\\LINK.JPG", true},
      {"another file of the same bytes", [] { Put("b.jpg", "the picture"); }, "C:\\FI\\b.jpg", false},
      {"another file renamed onto its name",
       [] {
         Put("new.jpg", "the picture");
         fs::rename(OnDisk("new.jpg"), OnDisk("a.jpg"));
       },
       "C:\\FI\\a.jpg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case rebuilds the folder so links, renames and extra files of earlier cases do not
    // carry over.
    fs::remove_all(OnDisk(""));
    fs::create_directories(OnDisk(""));
    Put("a.jpg", "the picture");
    HANDLE h = CreateFileA("C:\\FI\\a.jpg", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const Answer before = InfoOf(h);
    // The handle is closed before the change, so no open handle stands in the way of the rename or
    // replacement.
    CloseHandle(h);
    ASSERT_TRUE(before.ok);
    c.change();
    // The second-link case looks at LINK.JPG, so after.ok also shows that names are matched
    // without regard to case.
    const Answer after = InfoAt(c.lookAt);
    ASSERT_TRUE(after.ok) << after.error;
    EXPECT_EQ(after.SameFileAs(before), c.same);
  }
}

TEST_F(FileIdentity, ItsTimesSizeAttributesAndLinksAreTheFiles) {
  // 70000 bytes fit the low size word, so the high word must be 0.
  Put("a.jpg", std::string(70000, 'x'));
  fs::create_hard_link(OnDisk("a.jpg"), OnDisk("b.jpg"));
  // Read-only is set through the Windows call after linking, then compared with what the path
  // reports.
  ASSERT_TRUE(SetFileAttributesA("C:\\FI\\a.jpg", FILE_ATTRIBUTE_READONLY));
  HANDLE h = CreateFileA("C:\\FI\\a.jpg", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  const Answer a = InfoOf(h);
  ASSERT_TRUE(a.ok);
  FILETIME created, accessed, written;
  ASSERT_TRUE(GetFileTime(h, &created, &accessed, &written));
  DWORD high = 0;
  const DWORD low = GetFileSize(h, &high);
  CloseHandle(h);
  EXPECT_EQ(a.info.nFileSizeLow, low);
  EXPECT_EQ(a.info.nFileSizeHigh, high);
  EXPECT_EQ(a.info.nFileSizeLow, 70000u);
  EXPECT_EQ(CompareFileTime(&a.info.ftLastWriteTime, &written), 0);
  EXPECT_EQ(CompareFileTime(&a.info.ftCreationTime, &created), 0);
  EXPECT_EQ(a.info.dwFileAttributes, GetFileAttributesA("C:\\FI\\a.jpg"));
  EXPECT_TRUE(a.info.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
  // a.jpg and b.jpg are two names of one file.
  EXPECT_EQ(a.info.nNumberOfLinks, 2u);
}

TEST_F(FileIdentity, HandlesThatAreNoFilesAndNoRecordAreRefused) {
  BY_HANDLE_FILE_INFORMATION info{};
  // The invalid handle value is refused with ERROR_INVALID_HANDLE.
  EXPECT_FALSE(GetFileInformationByHandle(INVALID_HANDLE_VALUE, &info));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // An event is a handle but not a file, and is refused; its error is not checked.
  EXPECT_FALSE(GetFileInformationByHandle(event, &info));
  CloseHandle(event);
  Put("a.jpg", "x");
  HANDLE h = CreateFileA("C:\\FI\\a.jpg", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // A valid file handle with a null output pointer fails with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(GetFileInformationByHandle(h, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  CloseHandle(h);
}

}  // namespace
