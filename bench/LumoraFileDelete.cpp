// File > Delete's "全て削除" at the first question, of 100 pictures ticked among 3000 in the
// save folder: each picture and its thumbnail looked up and removed once. The pictures are
// made again between the runs, outside the time.
#include <afxwin.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "control/VexDoc.h"
#include "control/VexErrorControl.h"
#include "control/VexFileDelete.h"
#include "user/Responder.h"

namespace {

namespace responder = plat::user::responder;

constexpr int kListed = 3000, kTicked = 100;

std::string Picture(const std::string& drive, int i, bool thumbnail) {
  char name[48];
  std::snprintf(name, sizeof name, thumbnail ? "/Image/s/P%04dj.jpg" : "/Image/P%04d.jpg", i);
  return drive + name;
}

// The newest first in the list: picture i is written i seconds after the first.
void Make(const std::string& drive, int i) {
  for (bool thumbnail : {false, true}) {
    const std::string path = Picture(drive, i, thumbnail);
    std::ofstream(path) << "x";
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1) +
                                               std::chrono::seconds(i));
  }
}

void DeleteAllOfTheTicked(benchmark::State& state) {
  const std::string& drive = bench::UseScratchDrive();
  std::filesystem::create_directories(drive + "/Image/s");
  for (int i = 0; i < kListed; ++i) Make(drive, i);
  CVexDoc doc;
  doc.m_bAutoDelete = FALSE;
  CVexErrorControl errors;
  CVexFileDelete deleter;
  deleter.SetDocument(&doc);
  deleter.SetErrorControl(&errors);
  doc.SetListFolder("C:\\Image\\s");
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kTicked; ++i) Make(drive, i);
    doc.ScanList();
    // The oldest hundred, at the list's end, where the walk starts.
    for (int e = kListed - kTicked; e < kListed; ++e) doc.SetListSelected(1, e, 1);
    responder::Reset();
    responder::Push([](const responder::Shown& shown) {
      ::SendMessageA(shown.hwnd, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0);  // 全て削除
      return 0;
    });
    state.ResumeTiming();
    deleter.DeleteSelectedFiles();
  }
  if (std::filesystem::exists(Picture(drive, 0, false))) state.SkipWithError("the ticked pictures stayed");
}
BENCHMARK(DeleteAllOfTheTicked)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
