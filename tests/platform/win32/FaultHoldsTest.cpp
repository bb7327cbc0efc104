// Points held from outside the process (LUMORA_FAULTS "point=hold"): each held pass waits
// on its own named pipe until a writer has come and gone, as an acceptance scenario lets
// the program go step by step.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "Config.h"
#include "Faults.h"
#include "TestEnv.h"

namespace {

namespace fs = std::filesystem;

class FaultHolds : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testenv::ScratchDir() + "/fault-holds";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    plat::config::Set("FAULT_HOLDS", folder_);
  }
  void TearDown() override {
    plat::faults::DisarmAll();
    plat::config::Set("FAULT_HOLDS", std::nullopt);
  }
  // Opens the pipe of a held pass for writing, which succeeds only while the pass waits
  // there: -1 when none waits within a minute (the test then fails, it does not hang).
  int Catch(const std::string& pass) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
      const int fd = open((folder_ + "/" + pass).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0 || std::chrono::steady_clock::now() > deadline) return fd;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::string folder_;
};

TEST_F(FaultHolds, AHeldCheckWaitsUntilLetGoAndFailsNothing) {
  plat::faults::ArmAll("hold.check=hold");
  std::atomic<int> done{0};
  uint32_t result = 99;
  std::thread t([&] {
    result = plat::faults::Check("hold.check");
    done = 1;
  });
  const int caught = Catch("hold.check.1");
  ASSERT_GE(caught, 0) << "the pass shows its pipe";
  // Caught and not let go: still there (the writer kept open holds it).
  EXPECT_EQ(done.load(), 0);
  close(caught);
  t.join();
  EXPECT_EQ(result, 0u) << "a hold is no error";
  EXPECT_FALSE(fs::exists(folder_ + "/hold.check.1")) << "the pipe goes with the pass";
  EXPECT_EQ(plat::faults::Hits("hold.check"), 1);
}

// Skip and times count as for an error: "hold:1:2" lets the first pass through and holds
// the next two, each on a pipe of its own number.
TEST_F(FaultHolds, SkipAndTimesChooseThePassesHeld) {
  plat::faults::ArmAll("hold.some=hold:1:2");
  std::atomic<int> passed{0};
  std::thread t([&] {
    for (int i = 0; i < 4; ++i) {
      plat::faults::Check("hold.some");
      ++passed;
    }
  });
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    const int caught = Catch("hold.some." + std::to_string(n));
    ASSERT_GE(caught, 0);
    EXPECT_EQ(passed.load(), n) << "held after the passes before it";
    close(caught);
  }
  t.join();
  EXPECT_EQ(passed.load(), 4);
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(FaultHolds, APlaceAThreadPassesHoldsToo) {
  plat::faults::ArmAll("hold.place=hold");
  std::atomic<int> done{0};
  std::thread t([&] {
    plat::faults::Pass("hold.place");
    done = 1;
  });
  const int caught = Catch("hold.place.1");
  ASSERT_GE(caught, 0);
  EXPECT_EQ(done.load(), 0);
  // What the writer says does not let the pass go; its leaving does.
  EXPECT_EQ(write(caught, "go\n", 3), 3);
  close(caught);
  t.join();
  EXPECT_EQ(done.load(), 1);
}

TEST_F(FaultHolds, WithoutTheFolderNothingIsHeld) {
  plat::config::Set("FAULT_HOLDS", std::nullopt);
  plat::faults::ArmAll("hold.nowhere=hold");
  EXPECT_EQ(plat::faults::Check("hold.nowhere"), 0u);  // returns at once
  EXPECT_EQ(plat::faults::Hits("hold.nowhere"), 1);
}

}  // namespace
