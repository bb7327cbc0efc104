// Live view of the real program, build/lumora, as a user sees it: on a private X server with
// the sdl back end and the simulated camera, the scene drifting so every frame differs.
// From outside the program, a strip of each picture pane is read off the screen as often as
// the server answers, and the program's processor time is read from /proc.
//
// Reports the frames the live pane showed a second against the board's own frame rate (the
// anchor: 1000 / its frame period) and the program's share of one core while it did (goal:
// every board frame shown at 20 % of a core or less). Rounds of 5 s after a settling
// second; the medians with min..max.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "../tests/support/Xvfb.h"
#include "ProgramOnX.h"

namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

// The board's frame period from revision 217 on, in milliseconds.
constexpr double kBoardPeriodMs = 155.65 * 534 / 1000;
constexpr int kRounds = 3;
constexpr double kRoundSeconds = 5;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ProgramLiveView(benchmark::State& state) {
  testenv::Xvfb xvfb;
  if (xvfb.Display().empty()) {
    state.SkipWithError("Xvfb did not start (scripts/install-deps installs it)");
    return;
  }
  bench::Screen screen(xvfb.Display());
  const std::string scratch = fs::temp_directory_path() / ("lumora-bench-" + std::to_string(getpid()));
  const pid_t pid = screen.Open() ? StartProgram(xvfb.Display(), scratch, {{"BOARD_MOTION", "40"}}) : -1;
  if (pid <= 0) {
    state.SkipWithError("build/lumora did not start");
    return;
  }
  std::optional<std::pair<int, int>> origin;
  const auto limit = Clock::now() + std::chrono::seconds(60);
  while (!(origin = screen.MainWindowOrigin()) && Clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // A strip across the middle of each picture pane: the large one and the small one.
  const int panes[2][4] = {{7, 78 + 250, 640, 12}, {654, 78 + 122, 320, 12}};
  std::vector<unsigned long> last[2];
  auto look = [&](int* changes) {
    for (int k = 0; k < 2; ++k) {
      auto now = screen.Read(origin->first + panes[k][0], origin->second + panes[k][1], panes[k][2], panes[k][3]);
      if (!last[k].empty() && now != last[k]) ++changes[k];
      last[k] = std::move(now);
    }
  };
  auto watch = [&](double seconds, int* changes) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      look(changes);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  std::vector<double> fps, cpu;
  if (!origin) {
    state.SkipWithError("the main window did not show");
  } else {
    int ignored[2] = {};
    watch(3, ignored);  // the splash, power-up and first frames are past
    for (auto _ : state) {
      for (int round = 0; round < kRounds; ++round) {
        int changes[2] = {};
        const double cpuBefore = ProgramCpuSeconds(pid);
        const auto start = Clock::now();
        watch(kRoundSeconds, changes);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double used = ProgramCpuSeconds(pid) - cpuBefore;
        fps.push_back(std::max(changes[0], changes[1]) / seconds);
        cpu.push_back(100.0 * used / seconds);
      }
    }
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  std::error_code ec;
  fs::remove_all(scratch, ec);
  if (fps.empty()) return;
  const double board = 1000.0 / kBoardPeriodMs;
  const double shown = Median(fps);
  state.counters["fps_shown"] = shown;
  state.counters["fps_board"] = board;
  state.counters["x_board"] = shown / board;
  state.counters["cpu_percent"] = Median(cpu);
  std::printf("live view of build/lumora: %.1f fps shown (%.1f..%.1f) of the board's %.1f (x%.2f); "
              "%.1f %% of one core (%.1f..%.1f)\n",
              shown, *std::min_element(fps.begin(), fps.end()), *std::max_element(fps.begin(), fps.end()), board,
              shown / board, Median(cpu), *std::min_element(cpu.begin(), cpu.end()),
              *std::max_element(cpu.begin(), cpu.end()));
}

}  // namespace

BENCHMARK(BM_ProgramLiveView)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
