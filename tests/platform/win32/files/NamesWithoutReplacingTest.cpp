// A move or copy that must not replace a file never does, on every kind of file system: with
// the no-replace rename, without it (a hard link takes the name), and without links either
// (FAT sticks, some shares), where the name is created exclusively and the bytes copied into
// it. Another program's file that takes the name between the check and the act stays as it
// was written; the call says the name is taken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "Config.h"
#include "Faults.h"
#include "HeldPoint.h"
#include "TestEnv.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// The file systems a name can be taken on, as the fault points make them.
struct FileSystem {
  const char* name;
  const char* faults;
};
constexpr FileSystem kFileSystems[] = {
    {"with the no-replace rename", ""},
    {"without it, with hard links", "FileSystem::NoReplaceRename=1:0:-1"},
    {"without either", "FileSystem::NoReplaceRename=1:0:-1;FileSystem::HardLinks=1:0:-1"},
};

class NamesWithoutReplacing : public testing::Test {
 protected:
  static std::string OnDisk(const std::string& rel) { return testenv::DriveC() + "/NR/" + rel; }
  static void Put(const std::string& rel, const std::string& text) {
    std::ofstream(OnDisk(rel), std::ios::binary) << text;
  }
  static std::string Get(const std::string& rel) {
    std::ifstream in(OnDisk(rel), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void SetUp() override {
    fs::remove_all(OnDisk(""));
    fs::create_directories(OnDisk(""));
    holds_ = testenv::ScratchDir() + "/nr-holds";
    fs::create_directories(holds_);
    plat::config::Set("FAULT_HOLDS", holds_);
    plat::faults::DisarmAll();
  }
  void TearDown() override {
    plat::faults::DisarmAll();
    plat::config::Set("FAULT_HOLDS", std::nullopt);
  }

  // Runs `call` on a thread held at the first pass of `point`, does `act` while it waits
  // there (as another program would), and answers what `call` answered, with its last error.
  std::pair<BOOL, DWORD> HeldAt(const std::string& point, const std::function<void()>& act,
                                const std::function<BOOL()>& call) {
    plat::faults::ArmAll(point + "=hold:0:1");
    std::pair<BOOL, DWORD> answer{FALSE, 0};
    std::thread caller([&] {
      answer.first = call();
      answer.second = GetLastError();
    });
    const int caught = testenv::CatchHold(holds_ + "/" + point + ".1");
    EXPECT_GE(caught, 0) << "held at " << point;
    act();
    if (caught >= 0) close(caught);
    caller.join();
    plat::faults::Disarm(point);
    return answer;
  }

  std::string holds_;
};

// MoveFileExA without flags, MoveFileA (which may copy) and CopyFileA that fails on an existing
// file, each onto a free name and onto one another program takes between the check and the
// act, on each kind of file system.
TEST_F(NamesWithoutReplacing, AnotherProgramsFileIsNeverReplaced) {
  struct Call {
    const char* name;
    std::function<BOOL()> call;
    const char* between;   // the point between the check and the act
    bool moves;            // the source goes
    DWORD taken;           // the error for a name taken
    bool copiesWithoutLinks;  // takes the name without links (else ERROR_NOT_SUPPORTED)
  } calls[] = {
      {"MoveFileExA", [] { return MoveFileExA("C:\\NR\\mine.jpg", "C:\\NR\\name.jpg", 0); }, "Move::NameChecked",
       true, ERROR_ALREADY_EXISTS, false},
      {"MoveFileA", [] { return MoveFileA("C:\\NR\\mine.jpg", "C:\\NR\\name.jpg"); }, "Move::NameChecked", true,
       ERROR_ALREADY_EXISTS, true},
      {"CopyFileA", [] { return CopyFileA("C:\\NR\\mine.jpg", "C:\\NR\\name.jpg", TRUE); }, "TempFile::Flush", false,
       ERROR_FILE_EXISTS, true},
  };
  for (const FileSystem& system : kFileSystems) {
    for (const Call& c : calls) {
      for (const bool takenBetween : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + ", " + system.name + (takenBetween ? ", name taken between" : ", name free"));
        fs::remove_all(OnDisk(""));
        fs::create_directories(OnDisk(""));
        Put("mine.jpg", "my picture");
        plat::faults::DisarmAll();
        plat::faults::ArmAll(system.faults);
        const bool refused = std::string(system.name) == "without either" && !c.copiesWithoutLinks;
        auto other = [] { Put("name.jpg", "the other program's picture"); };
        const auto [ok, error] = takenBetween ? HeldAt(c.between, other, c.call) : std::pair{c.call(), GetLastError()};
        if (refused) {
          EXPECT_FALSE(ok);
          EXPECT_EQ(error, DWORD(ERROR_NOT_SUPPORTED));
        } else if (takenBetween) {
          EXPECT_FALSE(ok);
          EXPECT_EQ(error, c.taken);
        } else {
          EXPECT_TRUE(ok) << error;
          EXPECT_EQ(Get("name.jpg"), "my picture");
        }
        if (takenBetween) {
          EXPECT_EQ(Get("name.jpg"), "the other program's picture");
        }
        const bool moved = ok && c.moves;
        EXPECT_EQ(fs::exists(OnDisk("mine.jpg")), !moved);
        if (!moved) {
          EXPECT_EQ(Get("mine.jpg"), "my picture");
        }
        // Nothing of the attempt is left beside them.
        int files = 0;
        for (const auto& e : fs::directory_iterator(OnDisk(""))) files += e.is_regular_file();
        EXPECT_EQ(files, (moved ? 0 : 1) + (ok || takenBetween ? 1 : 0));
      }
    }
  }
}

// Without links the name is a copy: it keeps the file's last-write time and read-only
// attribute, as the rename would have.
TEST_F(NamesWithoutReplacing, ACopyInPlaceOfARenameKeepsTimesAndAttributes) {
  plat::faults::ArmAll(kFileSystems[2].faults);
  Put("mine.jpg", "my picture");
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(30);
  fs::last_write_time(OnDisk("mine.jpg"), old);
  ASSERT_TRUE(SetFileAttributesA("C:\\NR\\mine.jpg", FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(MoveFileA("C:\\NR\\mine.jpg", "C:\\NR\\name.jpg"));
  EXPECT_EQ(Get("name.jpg"), "my picture");
  EXPECT_EQ(fs::last_write_time(OnDisk("name.jpg")), old);
  EXPECT_EQ(GetFileAttributesA("C:\\NR\\name.jpg") & FILE_ATTRIBUTE_READONLY, DWORD(FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(fs::exists(OnDisk("mine.jpg")));
}

}  // namespace
