// The board's trigger input from outside the program: a named pipe on which each line is
// one press of the switch, held for that many milliseconds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BoardFixture.h"
#include "TestEnv.h"
#include "board/TriggerInput.h"

namespace {

using plat::board::TriggerInput;

TEST(TriggerInputLine, IsAHoldInWholeMilliseconds) {
  const struct {
    const char* line;
    std::optional<int64_t> micros;
  } cases[] = {
      {"400", 400000},       {" 2000 \r", 2000000}, {"1", 1000},          {"3600000", 3600000000},
      {"0", std::nullopt},   {"3600001", std::nullopt}, {"-5", std::nullopt}, {"4e2", std::nullopt},
      {"400ms", std::nullopt}, {"", std::nullopt},    {"  ", std::nullopt}, {"99999999999", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TriggerInput::ParseHold(c.line), c.micros) << '"' << c.line << '"';
}

class TriggerPipe : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testenv::ScratchDir() + "/trigger-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ::unlink(path_.c_str());
  }
  void TearDown() override { ::unlink(path_.c_str()); }

  // As another program writes to the pipe: at once, or not at all when nobody listens.
  bool Write(const std::string& text) const {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool all = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return all;
  }
  static bool WaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  std::string path_;
};

// Lines split across writes are put together; a line that is no hold, or too long to be one,
// is left out and the next one still counts.
TEST_F(TriggerPipe, EachLineIsOnePress) {
  std::mutex lock;
  std::vector<int64_t> holds;
  TriggerInput input(path_, [&](int64_t hold) {
    std::lock_guard guard(lock);
    holds.push_back(hold);
  });
  ASSERT_TRUE(input.Listening());
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "made as a named pipe";
  ASSERT_TRUE(Write("400\n10"));
  ASSERT_TRUE(Write("00\nnot a hold\n" + std::string(TriggerInput::kLongestLine + 10, '7') + "\n2000\n"));
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard guard(lock);
    return holds.size() >= 3;
  }));
  std::lock_guard guard(lock);
  EXPECT_EQ(holds, (std::vector<int64_t>{400000, 1000000, 2000000}));
}

TEST_F(TriggerPipe, APathThatIsNoPipeGivesNoInput) {
  ::close(::open(path_.c_str(), O_WRONLY | O_CREAT, 0600));
  int presses = 0;
  TriggerInput input(path_, [&](int64_t) { ++presses; });
  EXPECT_FALSE(input.Listening());
  EXPECT_EQ(presses, 0);
}

TEST_F(TriggerPipe, StoppedItNoLongerListens) {
  {
    TriggerInput input(path_, [](int64_t) {});
    ASSERT_TRUE(input.Listening());
    EXPECT_TRUE(Write("400\n"));
  }
  EXPECT_FALSE(Write("400\n")) << "nobody reads the pipe any more";
}

// The simulated board listens where LUMORA_BOARD_TRIGGER says: a line written there shows in
// the status as a press.
TEST_F(BoardTest, ALineOnTheTriggerPipeIsAPress) {
  const std::string pipe = testenv::ScratchDir() + "/trigger-board";
  ::unlink(pipe.c_str());
  Configure({{"BOARD_TRIGGER", pipe}});
  EXPECT_EQ(Status() & 8, 0u);
  const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0) << "the board listens";
  ASSERT_EQ(::write(fd, "3600000\n", 8), 8);
  ::close(fd);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!(Status() & 8) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(Status() & 8, 8u);
  ::unlink(pipe.c_str());
}

}  // namespace
