#include "RowPool.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using vexcam::RowPool;

namespace {

// How often each part ran.
std::vector<int> Runs(RowPool& pool, int parts) {
  std::vector<std::atomic<int>> counts(size_t(std::max(parts, 0)));
  pool.Run(parts, [&](int k) { counts[size_t(k)].fetch_add(1); });
  std::vector<int> out;
  for (auto& c : counts) out.push_back(c.load());
  return out;
}

}  // namespace

TEST(RowPool, EveryPartRunsExactlyOnce) {
  for (int workers : {0, 1, 3}) {
    RowPool pool(workers);
    EXPECT_EQ(pool.Threads(), workers + 1);
    for (int parts : {0, 1, 2, 7, 64}) {
      for (int round = 0; round < 20; ++round)
        ASSERT_EQ(Runs(pool, parts), std::vector<int>(size_t(parts), 1)) << workers << " workers, " << parts << " parts";
    }
  }
}

// The parts are shared: with more parts than one thread could take before the others
// wake, the workers take some (the caller alone would run them all in order).
TEST(RowPool, WorkersTakeParts) {
  RowPool pool(3);
  std::set<std::thread::id> seen;
  std::mutex lock;
  for (int round = 0; round < 50 && seen.size() < 2; ++round)
    pool.Run(64, [&](int) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      std::lock_guard<std::mutex> hold(lock);
      seen.insert(std::this_thread::get_id());
    });
  EXPECT_GE(seen.size(), 2u);
}

// A pass started from inside a part (a worker's, or the caller's while it runs one)
// runs on that thread alone instead of waiting for the busy pool.
TEST(RowPool, APassInsideAPartRunsOnItsThread) {
  RowPool pool(2);
  std::atomic<int> inner{0};
  pool.Run(6, [&](int) {
    const std::thread::id self = std::this_thread::get_id();
    pool.Run(4, [&](int) {
      EXPECT_EQ(std::this_thread::get_id(), self);
      inner.fetch_add(1);
    });
  });
  EXPECT_EQ(inner.load(), 24);
}

// Two callers at once: each pass runs all its parts once; the second waits for nothing.
TEST(RowPool, TwoCallersAtOnce) {
  RowPool pool(2);
  std::vector<int> a, b;
  std::thread other([&] {
    for (int i = 0; i < 200; ++i) a = Runs(pool, 9);
  });
  for (int i = 0; i < 200; ++i) b = Runs(pool, 11);
  other.join();
  EXPECT_EQ(a, std::vector<int>(9, 1));
  EXPECT_EQ(b, std::vector<int>(11, 1));
}

// The rows in contiguous bands, each once, on no more threads than asked for.
TEST(RowPool, ShareRowsCoversTheRowsInContiguousBandsOnTheThreadsAsked) {
  struct Case {
    int threads;
    LONG first, last;
  } cases[] = {{1, 0, 10}, {3, 0, 10}, {8, 5, 8}, {4, 7, 7}, {2, 0, 1}, {2, 0, 400}, {3, 100, 1000}};
  for (const Case& c : cases) {
    std::mutex lock;
    std::vector<std::pair<LONG, LONG>> bands;
    std::set<std::thread::id> threads;
    vexcam::ShareRows(c.threads, c.first, c.last, [&](LONG a, LONG b) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      std::lock_guard<std::mutex> hold(lock);
      bands.emplace_back(a, b);
      threads.insert(std::this_thread::get_id());
    });
    const std::string what = std::to_string(c.threads) + " threads over " + std::to_string(c.first) + ".." +
                             std::to_string(c.last);
    std::sort(bands.begin(), bands.end());
    EXPECT_LE(threads.size(), size_t(c.threads)) << what;
    EXPECT_EQ(bands.empty(), c.first == c.last) << what;
    LONG next = c.first;
    for (auto [a, b] : bands) {
      EXPECT_EQ(a, next) << what;
      EXPECT_GT(b, a) << what;
      next = b;
    }
    EXPECT_EQ(next, c.last) << what;
  }
}

// A pass with reports on several threads: its rows are worked by more than one thread,
// the reports come in row order on the caller's thread, and a cancel leaves the rows
// after it as they were, those worked ahead of the reports too.
TEST(RowPool, AReportingPassRunsOnSeveralThreadsInReportOrder) {
  if (RowPool::Shared().Threads() < 2) GTEST_SKIP() << "one processor";
  constexpr LONG kRows = 120, kBytes = 16;
  const std::thread::id caller = std::this_thread::get_id();
  auto reportsAfter = [](LONG r) { return r % 10 == 9; };
  for (int threads : {2, 4})
    for (int cancelAt : {0, 1, 4}) {  // 0: no cancel; else the report that cancels
      std::vector<BYTE> picture(size_t(kRows) * kBytes, 0xEE);
      const vexcam::PassRows rows{
          [&](LONG r) { return std::span<BYTE>(picture.data() + size_t(r) * kBytes, size_t(kBytes)); }};
      std::mutex lock;
      std::set<std::thread::id> workers;
      std::vector<LONG> reports;
      bool cancelled = false;
      const LONG done = vexcam::ReportingPass(
          threads, kRows, reportsAfter,
          [&](LONG r) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            reports.push_back(r);
            return cancelAt == 0 || int(reports.size()) < cancelAt;
          },
          [&](LONG first, LONG last) {
            {
              std::lock_guard<std::mutex> hold(lock);
              workers.insert(std::this_thread::get_id());
            }
            // The first rows wait until another thread has taken some: a pass that keeps
            // every row on one thread never ends this wait.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (first == 0 && std::chrono::steady_clock::now() < until) {
              {
                std::lock_guard<std::mutex> hold(lock);
                if (workers.size() > 1) break;
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            for (LONG r = first; r < last; ++r) std::fill_n(picture.data() + size_t(r) * kBytes, kBytes, BYTE(r));
          },
          rows, &cancelled);
      const std::string what = std::to_string(threads) + " threads, cancel at " + std::to_string(cancelAt);
      EXPECT_GT(workers.size(), 1u) << what;
      EXPECT_LE(workers.size(), size_t(threads)) << what;
      const LONG expected = cancelAt ? 10 * cancelAt : kRows;
      EXPECT_EQ(done, expected) << what;
      EXPECT_EQ(cancelled, cancelAt != 0) << what;
      std::vector<LONG> wanted;
      for (LONG r = 9; r < expected; r += 10) wanted.push_back(r);
      EXPECT_EQ(reports, wanted) << what;
      for (LONG r = 0; r < kRows; ++r)
        ASSERT_EQ(picture[size_t(r) * kBytes], r < expected ? BYTE(r) : BYTE(0xEE)) << what << ", row " << r;
    }
}

// A cancel while the threads are busy taking pieces just past it: pass after pass, the
// rows after the report that cancelled are as they were, however the threads and the
// caller meet there.
TEST(RowPool, ACancelAmongBusyThreadsLeavesEveryRowAfterIt) {
  if (RowPool::Shared().Threads() < 2) GTEST_SKIP() << "one processor";
  constexpr LONG kRows = 3000;
  std::vector<BYTE> picture(kRows);
  const vexcam::PassRows rows{[&](LONG r) { return std::span<BYTE>(&picture[size_t(r)], 1); }};
  for (int round = 0; round < 60; ++round) {
    const int cancelAt = 5 + round % 7 * 40;  // the report that cancels
    std::fill(picture.begin(), picture.end(), BYTE(0xEE));
    int reports = 0;
    bool cancelled = false;
    const LONG done = vexcam::ReportingPass(
        0, kRows, [](LONG r) { return r % 5 == 4; }, [&](LONG) { return ++reports < cancelAt; },
        [&](LONG first, LONG last) { std::fill(&picture[size_t(first)], &picture[size_t(last)], BYTE(1)); }, rows,
        &cancelled);
    ASSERT_TRUE(cancelled);
    ASSERT_EQ(done, 5 * cancelAt) << "round " << round;
    for (LONG r = 0; r < kRows; ++r)
      ASSERT_EQ(picture[size_t(r)], r < done ? 1 : 0xEE) << "round " << round << ", row " << r;
  }
}

namespace {

// The scheduler's state letter of a thread of this process ('S' asleep, 'R' running or
// ready to run); 0 when it cannot be read.
char StateOf(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const auto close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

double CpuSeconds(pthread_t thread) {
  clockid_t clock;
  timespec t{};
  if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &t) != 0) return 0;
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Holds up the first piece of work a worker starts until Release, as a thread of a busy
// machine that the scheduler leaves off its processor: every other thread of the pass
// then waits for that piece. The caller's first piece waits until a worker has begun, so
// that the caller cannot take every piece alone.
class StalledWorker {
 public:
  explicit StalledWorker(std::thread::id caller) : caller_(caller) {}

  void Enter() {
    const bool onCaller = std::this_thread::get_id() == caller_;
    std::unique_lock<std::mutex> hold(lock_);
    if (!onCaller) seen_.emplace_back(pid_t(syscall(SYS_gettid)), pthread_self());
    if (onCaller) {
      if (!callerWaited_) {
        callerWaited_ = true;
        changed_.wait_for(hold, std::chrono::seconds(30), [&] { return stalled_ != 0; });
      }
    } else if (stalled_ == 0) {
      stalled_ = seen_.back().first;
      changed_.notify_all();
      changed_.wait(hold, [&] { return released_; });
    }
  }
  void Leave() {
    std::lock_guard<std::mutex> hold(lock_);
    ++done_;
  }
  void Release() {
    std::lock_guard<std::mutex> hold(lock_);
    released_ = true;
    changed_.notify_all();
  }
  // Once every piece but the stalled one is done and every other thread of the pass is
  // asleep: those threads (the caller's first), else nothing.
  std::vector<std::pair<pid_t, pthread_t>> Sleepers(int pieces, std::pair<pid_t, pthread_t> callerThread) {
    std::lock_guard<std::mutex> hold(lock_);
    if (stalled_ == 0 || done_ < pieces - 1) return {};
    std::vector<std::pair<pid_t, pthread_t>> out{callerThread};
    for (const auto& t : seen_)
      if (t.first != stalled_ && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    for (const auto& t : out)
      if (StateOf(t.first) != 'S') return {};
    return out;
  }

 private:
  const std::thread::id caller_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::pair<pid_t, pthread_t>> seen_;
  pid_t stalled_ = 0;
  bool callerWaited_ = false, released_ = false;
  int done_ = 0;
};

}  // namespace

// A worker held up in the middle of a pass: the caller, which waits for its part (or for
// the stretch it reports next), and the other workers sleep until it is done instead of
// running round on the processor it needs. Then the pass ends as usual.
TEST(RowPool, ThreadsThatWaitForAHeldUpWorkerSleep) {
  if (RowPool::Shared().Threads() < 3) GTEST_SKIP() << "fewer than three processors";
  constexpr int kPieces = 12;
  struct Case {
    const char* what;
    bool reporting;
  } cases[] = {{"parts of a pass", false}, {"stretches of a reporting pass", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RowPool pool(3);
    std::vector<std::atomic<int>> runs(kPieces);
    std::vector<LONG> reports;
    std::atomic<pid_t> callerTid{0};
    std::unique_ptr<StalledWorker> stall;
    std::mutex started;
    std::condition_variable ready;
    std::thread caller([&] {
      {
        std::lock_guard<std::mutex> hold(started);
        stall = std::make_unique<StalledWorker>(std::this_thread::get_id());
        callerTid = pid_t(syscall(SYS_gettid));
      }
      ready.notify_all();
      auto piece = [&](int k) {
        stall->Enter();
        runs[size_t(k)].fetch_add(1);
        stall->Leave();
      };
      if (!c.reporting) return pool.Run(kPieces, piece);
      // One row a stretch, a report after each: every stretch but the held-up one is done
      // while it waits.
      std::vector<BYTE> picture(kPieces);
      const vexcam::PassRows rows{[&](LONG r) { return std::span<BYTE>(&picture[size_t(r)], 1); }};
      bool cancelled;
      vexcam::ReportingPass(
          8, kPieces, [](LONG) { return true; }, [&](LONG r) { return reports.push_back(r), true; },
          [&](LONG first, LONG) { piece(int(first)); }, rows, &cancelled);
    });
    {
      std::unique_lock<std::mutex> hold(started);
      ready.wait(hold, [&] { return callerTid != 0; });
    }
    const std::pair<pid_t, pthread_t> callerThread{callerTid.load(), caller.native_handle()};
    std::vector<std::pair<pid_t, pthread_t>> sleepers;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((sleepers = stall->Sleepers(kPieces, callerThread)).empty() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(sleepers.empty()) << "the threads that wait for the held-up worker never sleep";
    // Asleep, they take no processor time while the worker is held up.
    std::vector<double> before;
    for (const auto& t : sleepers) before.push_back(CpuSeconds(t.second));
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    for (size_t i = 0; i < sleepers.size(); ++i)
      EXPECT_LT(CpuSeconds(sleepers[i].second) - before[i], 0.05 * wall) << "thread " << sleepers[i].first;
    stall->Release();
    caller.join();
    for (int k = 0; k < kPieces; ++k) EXPECT_EQ(runs[size_t(k)].load(), 1) << "piece " << k;
    if (c.reporting) {
      std::vector<LONG> wanted(kPieces);
      for (int k = 0; k < kPieces; ++k) wanted[size_t(k)] = k;
      EXPECT_EQ(reports, wanted);
    }
  }
}
