// A line dragged with the annotation palette over a still of 8000 x 8000 (File > Open, shown
// fitted at 6.4 %): each step of the drag draws its rubber band on the picture itself, so the
// steps cost next to nothing, the drag leaves nothing queued behind it and a close after it
// ends the program at once. Judged by the program's own memory, whatever the machine's load:
// from the press until the band shows at the drag's last place, its peak grows by the one
// private copy of the picture the first step makes (the still is its image slot's too), where
// a step that drew on a whole copy of the picture grew it by another picture at every step.
// And by the screen: the band follows the pointer, the line is drawn at the release, and a
// signal then ends the program with its settings written.
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

constexpr int kSide = 8000;
constexpr long kPictureKb = long(kSide) * kSide * 3 / 1024;
// The palette's line tool, where the palette opens over the pane's top-left corner.
constexpr POINT kLineTool{28, 113};
// The drag, in the large pane: the picture's (1250, 1250) to (6250, 5000) at 6.4 %.
constexpr POINT kFrom{80, 80}, kTo{400, 320};
constexpr int kSteps = 20;

bool IsStill(uint32_t px) {
  return std::abs(Red(px) - 64) <= 2 && std::abs(Green(px) - 64) <= 2 && std::abs(Blue(px) - 64) <= 2;
}
bool IsLight(uint32_t px) { return Red(px) > 150 && Green(px) > 150 && Blue(px) > 150; }
bool IsRed(uint32_t px) { return Red(px) > 150 && Green(px) < 90 && Blue(px) < 90; }

class DragOnALargeStill : public ProgramOnX {
 protected:
  // A kilobyte figure of the program's /proc status ("VmHWM", "VmRSS"); -1 when not read.
  long StatusKb(const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(Pid()) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
  }
  // The program's peak memory starts again from what it holds now.
  bool ResetPeak() {
    std::ofstream clear("/proc/" + std::to_string(Pid()) + "/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
  }
  // Points of the pane a part of the way from kFrom to kTo, on the screen.
  POINT Along(int part, int parts) const {
    return InPane(kFrom.x + (kTo.x - kFrom.x) * part / parts, kFrom.y + (kTo.y - kFrom.y) * part / parts);
  }
  // Pixels `pred` picks around the drag's path between its parts `from` and `to` of ten.
  int AlongThePath(const Picture& p, int from, int to, bool (*pred)(uint32_t)) const {
    int n = 0;
    for (int part = from; part <= to; ++part) {
      const POINT at = Along(part, 10);
      n += Count(p, RECT{at.x - 3, at.y - 3, at.x + 4, at.y + 4}, pred);
    }
    return n;
  }
};

TEST_F(DragOnALargeStill, EachStepDrawsOnThePictureItselfAndTheCloseEndsAtOnce) {
  fs::create_directories(Native("C:\\Data"));
  fs::create_directories(Native("C:\\Image"));
  ASSERT_EQ(Shell("convert -size " + std::to_string(kSide) + "x" + std::to_string(kSide) +
                  " xc:gray25 -type TrueColor -quality 80 '" + Native("C:\\Data") + "/large.jpg' && echo ok"),
            "ok\n");
  // Lines 80 pixels wide in red: five pixels on the pane.
  WriteIni("[SYSTEM]\r\nAnnLine=50,0,0,ff\r\n");
  ASSERT_NO_FATAL_FAILURE(StartLive());

  Menu(0, "o");
  const auto open = WaitForDialog("the open dialog");
  ASSERT_TRUE(open);
  ASSERT_TRUE(TypeFileName(*open, "C:\\Data\\large.jpg"));
  Press("Return");
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Count(p, LargePane(), IsStill) > 200000; },
                            "the large still shown"));
  ASSERT_TRUE(WaitForMainWindowActive("the open over"));

  ASSERT_NO_FATAL_FAILURE(OpenAnnotationPalette());
  Click(InMain(kLineTool.x, kLineTool.y));

  ASSERT_TRUE(ResetPeak()) << "the program's peak memory cannot be started again";
  const long held = StatusKb("VmRSS");
  ASSERT_GT(held, kPictureKb) << "the still is in memory";
  MoveTo(Along(0, 1));
  X().Button(1, true);
  for (int step = 1; step <= kSteps; ++step) MoveTo(Along(step, kSteps));
  X().Sync();
  // Every step handled: the band, inverted over the grey, reaches the drag's end, where only
  // its last step drew it.
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return AlongThePath(p, 10, 10, IsLight) > 8; },
                            "the band at the drag's last place"));
  const long grown = StatusKb("VmHWM") - held;
  EXPECT_LT(grown, kPictureKb * 3 / 2) << "the peak grew by " << grown / 1024 << " MB for a picture of "
                                       << kPictureKb / 1024 << " MB";

  X().Button(1, false);
  X().Sync();
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return AlongThePath(p, 1, 10, IsRed) > 150; }, "the line drawn"));
  fs::remove(Native("C:\\Lumora\\Lumora.ini"));
  Signal(SIGTERM);
  EXPECT_EQ(WaitForExit(60), 0);
  EXPECT_EQ(Ini("USER", "SaveFolder"), "C:\\Image\\") << "the INI is written at the end";
}

}  // namespace
}  // namespace acceptance
