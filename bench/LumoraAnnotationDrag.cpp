// A line dragged over an 8000 x 8000 still: 100 steps of the annotation's drag, each taking
// the shown control's image DC, drawing the rubber band inverted and giving the DC back, on
// the window's thread. The still is held by its image slot too, as the program's is, so the
// drag's first step makes the control's picture its own: one copy of the picture, which is
// the anchor (a plain memcpy of its 192 MB into a fresh block, as any copy of it needs). A
// ratio near 1 says the other 99 steps cost next to nothing; a step that drew on a whole copy
// of the picture made it about 0.01. The counter `copies` is the store's whole copies a drag.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "AnchoredRounds.h"
#include "BenchPipeline.h"
#include "Yardstick.h"
#include "binding/CLead.h"
#include "imaging/ImageStore.h"

namespace {

constexpr SHORT kSide = 8000;
constexpr int kSteps = 100;

struct Still : bench::ProgramRig {
  Still() : ProgramRig(WS_POPUP | WS_VISIBLE, CSize(660, 540)) {
    if (buffers->CreateBuffer(2, kSide, kSide, 0) != 2) return;
    picture = buffers->GetBuffer(2);
    shown = std::make_unique<CLead>();
    ready = picture != 0 && shown->CreateControl("", WS_VISIBLE, CRect(10, 10, 650, 522), &frame, 1);
  }
  // The control shows the still again, shared with its slot, as a refresh of the picture leaves it.
  void ShowTheStill() { shown->SetBitmap(picture); }
  // One drag from the picture's (100, 100): each step inverts the band it drew last, taking it
  // away, and the band to where the pointer is now.
  bool Drag() {
    POINT band{100, 100};
    for (int step = 1; step <= kSteps; ++step) {
      HDC dc = reinterpret_cast<HDC>(static_cast<INT_PTR>(shown->GetImageDC()));
      if (!dc) return false;
      const int old = ::SetROP2(dc, R2_NOT);
      const POINT now{100 + step * 70, 100 + step * 50};
      for (const POINT to : {band, now}) {
        ::MoveToEx(dc, 100, 100, nullptr);
        ::LineTo(dc, to.x, to.y);
      }
      band = now;
      ::SetROP2(dc, old);
      if (shown->ReleaseImageDC() != 0) return false;
    }
    return true;
  }

  LONG picture = 0;
  std::unique_ptr<CLead> shown;
  bool ready = false;
};

std::unique_ptr<Still> g_still;

void DragOfALineOverALargeStill(benchmark::State& state) {
  if (!g_still) g_still = std::make_unique<Still>();
  Still& still = *g_still;
  if (!still.ready) return state.SkipWithError("no 8000 x 8000 still");
  const size_t bytes = size_t(kSide) * kSide * 3;
  std::unique_ptr<char, decltype(&std::free)> from(static_cast<char*>(std::malloc(bytes)), &std::free);
  if (!from) return state.SkipWithError("no memory for the anchor's picture");
  std::memset(from.get(), 0x5A, bytes);
  bool drawn = true, copied = true;
  const auto drag = [&] {
    still.ShowTheStill();
    return bench::WallSeconds([&] { drawn = still.Drag() && drawn; });
  };
  const auto copy = [&] {
    return bench::WallSeconds([&] {
      void* to = std::malloc(bytes);
      copied = to && copied;
      if (to) std::memcpy(to, from.get(), bytes);
      benchmark::DoNotOptimize(to);
      std::free(to);
    });
  };
  drag();
  copy();
  std::vector<double> ours, anchor;
  const uint64_t copiesBefore = plat::imaging::ImageStore::Instance().Copies();
  for (auto _ : state) {
    anchor.push_back(copy());
    ours.push_back(drag());
    state.SetIterationTime(ours.back());
  }
  bench::ReportRounds(state, ours, anchor);
  // Whole pictures the store copied, a drag.
  const uint64_t copies = plat::imaging::ImageStore::Instance().Copies() - copiesBefore;
  state.counters["copies"] = double(copies) / double(std::max<size_t>(ours.size(), 1));
  if (!drawn) state.SkipWithError("the control lent no image DC");
  if (!copied) state.SkipWithError("no memory for the anchor's copy");
}
BENCHMARK(DragOfALineOverALargeStill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  const int result = bench::RunAgainstYardstick(argc, argv, "");
  g_still.reset();
  return result;
}
