// View > Refresh Thumbnail as the user meets it: the real program, build/lumora, on a private X
// server with live view running, a save folder of 3000 pictures whose thumbnails are all
// current. Alt+V, T typed through the server; each round is timed from the T to the arrow
// pointer again (the wait cursor seen in between), and the window's thread's processor time
// read from /proc meanwhile.
//
// The anchor, in the same rounds: the file system's part of the command done directly (the
// folder and its thumbnail folder read, each picture and its thumbnail stat'ed). The goal,
// 1 s for the whole command, is reported beside it (x_goal: 1 s / the command's time).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../tests/acceptance/XDisplay.h"
#include "../tests/support/Xvfb.h"
#include "AnchoredRounds.h"
#include "CurrentThumbnails.h"
#include "ProgramOnX.h"
#include "Yardstick.h"

namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

constexpr int kPictures = 3000;
constexpr double kGoalSeconds = 1.0;

// The names of `folder`, as the system lists them.
std::vector<std::string> Read(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
  }
  return names;
}

// What a refresh with nothing new asks of the file system, done directly.
void PlainRefresh(const std::string& folder) {
  struct stat st;
  for (const std::string& name : Read(folder)) {
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".jpg") != 0) continue;
    benchmark::DoNotOptimize(stat((folder + "/" + name).c_str(), &st));
    benchmark::DoNotOptimize(stat((folder + "/s/" + name.substr(0, name.size() - 4) + "j.jpg").c_str(), &st));
  }
  for (const std::string& name : Read(folder + "/s")) benchmark::DoNotOptimize(stat((folder + "/s/" + name).c_str(), &st));
}

bool SamePointer(const plat::display::PixelImage& a, const plat::display::PixelImage& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

void BM_RefreshThumbnailThroughTheWindow(benchmark::State& state) {
  testenv::Xvfb xvfb;
  if (xvfb.Display().empty()) return state.SkipWithError("Xvfb did not start (scripts/install-deps installs it)");
  bench::Screen screen(xvfb.Display());
  acceptance::XDisplay x(xvfb.Display());
  const std::string scratch = fs::temp_directory_path() / ("lumora-bench-refresh-" + std::to_string(getpid()));
  const std::string folder = scratch + "/drive_c/Image";
  FillWithCurrentThumbnails(folder, kPictures);
  const pid_t pid = screen.Open() && x.Usable() ? StartProgram(xvfb.Display(), scratch) : -1;
  const auto end = [&] {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
  };
  std::optional<std::pair<int, int>> origin;
  const auto limit = Clock::now() + std::chrono::seconds(120);
  while (pid > 0 && !(origin = screen.MainWindowOrigin()) && Clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (!origin) {
    end();
    return state.SkipWithError("build/lumora did not show its main window");
  }
  // The keys go to the main window, clicked on its caption; the pointer then rests on the
  // large pane, away from the progress window.
  x.MoveTo(origin->first + 300, origin->second + 10);
  x.Button(1, true);
  x.Button(1, false);
  x.MoveTo(origin->first + 60, origin->second + 500);
  x.Sync();
  std::this_thread::sleep_for(std::chrono::seconds(3));  // live view started, the window idle
  const plat::display::PixelImage arrow = x.Pointer();

  // One command: the time from T to the arrow again and the window's thread's processor time;
  // false when the wait cursor never showed or the arrow never came back.
  const auto command = [&](double* seconds, double* cpu) {
    x.Key("Alt_L", true);
    x.Type("v");
    x.Key("Alt_L", false);
    x.Sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the menu dropped
    const double cpuBefore = ThreadCpuSeconds(pid, pid);
    const auto start = Clock::now();
    x.Type("t");
    x.Sync();
    bool waited = false;
    while (Clock::now() - start < std::chrono::seconds(60)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the server is the program's too
      const bool isArrow = SamePointer(x.Pointer(), arrow);
      if (!isArrow) waited = true;
      if (waited && isArrow) {
        *seconds = std::chrono::duration<double>(Clock::now() - start).count();
        *cpu = ThreadCpuSeconds(pid, pid) - cpuBefore;
        std::this_thread::sleep_for(std::chrono::seconds(1));  // live view running again
        return true;
      }
    }
    return false;
  };
  double seconds = 0, cpu = 0;
  if (!command(&seconds, &cpu)) {  // warm: the folders read once
    end();
    return state.SkipWithError("the refresh did not show the wait cursor and end");
  }
  std::vector<double> ours, anchor, cpus;
  for (auto _ : state) {
    anchor.push_back(WallSeconds([&] { PlainRefresh(folder); }));
    if (!command(&seconds, &cpu)) {
      state.SkipWithError("the refresh did not show the wait cursor and end");
      break;
    }
    ours.push_back(seconds);
    cpus.push_back(cpu);
    state.SetIterationTime(seconds);
  }
  end();
  ReportRounds(state, ours, anchor);
  if (ours.empty()) return;
  state.counters["x_goal"] = kGoalSeconds / MedianOf(ours);
  state.counters["window_cpu_ms"] = MedianOf(cpus) * 1e3;
}
BENCHMARK(BM_RefreshThumbnailThroughTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return RunAgainstYardstick(argc, argv, ""); }
