// View > Refresh Thumbnail in a save folder of 3000 pictures whose thumbnails are all
// current: the rebuild looks each picture's thumbnail up and finds it current, then the
// strip's list, already full, is brought up to date with the thumbnail folder. Both are
// measured against a goal for the whole folder: well under a few seconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AnchoredRounds.h"
#include "BenchPipeline.h"
#include "CurrentThumbnails.h"
#include "Faults.h"
#include "Yardstick.h"
#include "control/VexPathlistControl.h"
#include "pipeline/output/VexFileOutput.h"

namespace {

constexpr int kPictures = 3000;
constexpr double kGoalSeconds = 1.0;

struct Folder {
  Folder() {
    output = rig.MakeStage<CVexFileOutput>(1131);
    bench::FillWithCurrentThumbnails(bench::UseScratchDrive() + "/Pictures", kPictures);
    rig.doc->SetSaveWorkName("C:\\Pictures\\");
    strip.SetFolder("C:\\Pictures\\s");
    strip.SetExtension("jpg");
    listed = strip.Scan();
  }
  bench::ProgramRig rig;
  CVexFileOutput* output = nullptr;
  CVexPathlistControl strip;
  int listed = 0;
};

std::unique_ptr<Folder> g_folder;  // taken down before the stand-in is
Folder& TheFolder() {
  if (!g_folder) g_folder = std::make_unique<Folder>();
  return *g_folder;
}

template <class Step>
void AgainstGoal(benchmark::State& state, Step step) {
  step();  // warm: the folder's names read once
  std::vector<double> rounds;
  for (auto _ : state) {
    const double t = bench::WallSeconds(step);
    rounds.push_back(t);
    state.SetIterationTime(t);
  }
  bench::ReportAgainstGoal(state, rounds, kGoalSeconds);
}

void RebuildWithCurrentThumbnails(benchmark::State& state) {
  Folder& folder = TheFolder();
  if (!folder.output) return state.SkipWithError("no file output");
  // Every thumbnail is current: a picture loaded would be one taken as stale.
  plat::faults::Arm("imaging.LoadFile", 1, 1 << 30, 1);
  AgainstGoal(state, [&] { folder.output->RebuildThumbnails(); });
  const int loads = plat::faults::Hits("imaging.LoadFile");
  plat::faults::Disarm("imaging.LoadFile");
  if (loads != 0) state.SkipWithError("a current thumbnail was taken as stale");
}
BENCHMARK(RebuildWithCurrentThumbnails)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void StripBroughtUpToDate(benchmark::State& state) {
  Folder& folder = TheFolder();
  if (folder.listed != kPictures) return state.SkipWithError("the strip did not list every thumbnail");
  AgainstGoal(state, [&] { folder.strip.Refresh(); });
}
BENCHMARK(StripBroughtUpToDate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  const int result = bench::RunAgainstYardstick(argc, argv, "");
  g_folder.reset();
  return result;
}
