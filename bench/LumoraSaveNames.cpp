// The automatic save name's counter search in a save folder of 3000 pictures that are not
// the counter's (copied in from elsewhere), and of 3000 that are: what each save and each look
// at the Save page's example costs.
#include <afxwin.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "control/VexDoc.h"

namespace {

void Fill(const std::string& folder, const char* format) {
  std::filesystem::create_directories(folder);
  for (int i = 1; i <= 3000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, format, i);
    std::ofstream(folder + "/" + name) << "x";
  }
}

void AutomaticName(benchmark::State& state) {
  const std::string& drive = bench::UseScratchDrive();
  const bool counted = state.range(0) == 1;
  const char* folder = counted ? "C:\\Counted" : "C:\\Copied";
  Fill(drive + (counted ? "/Counted" : "/Copied"), counted ? "Img_%04d.jpg" : "P%05d.jpg");
  CVexDoc doc;
  doc.m_bAutoDelete = FALSE;
  doc.SetSaveFolder(folder).SetSavePrefix("Img_").SetSaveBody("$###").SetFileFormat(0);
  for (auto _ : state) benchmark::DoNotOptimize(doc.MakeAutoSaveName());
}
BENCHMARK(AutomaticName)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
