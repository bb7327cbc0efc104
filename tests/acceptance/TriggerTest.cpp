// The board's external trigger on the real program, as an operator with a foot switch uses
// it: Option > External Trigger switched on from the menu, then the switch pressed again and
// again, held for different times and at different moments after the last picture, with
// live view running or frozen, in Fine and in Quick mode. Every press into an idle window
// takes its picture, and one only; one into a busy window none. Judged by the pictures saved
// and the capture button.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProgramOnX.h"
#include "TestEnv.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

class TriggerScenario : public ProgramOnX {
 protected:
  // The pictures the presses saved so far.
  int Pictures() const {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Native("C:\\Trig"), ec))
      if (e.path().extension() == extension_) ++n;
    return n;
  }
  // The capture button's camera lit red: a picture is being made.
  bool Lit(const Picture& p) const {
    return Count(p, InMain(RECT{735, 450, 765, 470}),
                 [](uint32_t px) { return Red(px) > 180 && Green(px) < 80 && Blue(px) < 80; }) > 2;
  }
  // Quick or Fine captures saved as C:\Trig\t001.jpg (or .tif, file format 4) and on, in English.
  void SaveEveryPicture(int fineMode, int fileFormat = 0) {
    extension_ = fileFormat == 4 ? ".tif" : ".jpg";
    Set("LCID", "0x0409");
    WriteIni("[USER]\r\nFineMode=" + std::to_string(fineMode) + "\r\nAutoSave=1\r\nFileFormat=" +
             std::to_string(fileFormat) + "\r\nSaveFolder=C:\\Trig\r\nSavePrefix=t\r\nSaveBody=$###\r\n");
    fs::create_directories(Native("C:\\Trig"));
  }
  // Option > External Trigger, and then its work done. The window is disabled while the
  // polling starts, and a press meanwhile meets a busy window; live view moving says nothing
  // (it may not have stopped yet). The Option menu drops only once the window takes input
  // again, and shows the item checked once the command has run: it is opened until it does.
  void SwitchTriggerOn() {
    const POINT title = MenuTitle(4);
    const RECT under{title.x - 16, title.y + 11, title.x + 100, title.y + 31};
    const RECT check{title.x - 24, title.y + 15, title.x - 9, title.y + 31};
    const Picture closed = Shot();  // no menu open
    const auto shut = [&](const Picture& p) { return Changed(closed, p, under) < 20; };
    ASSERT_NO_FATAL_FAILURE(Menu(4, "e"));
    for (int opened = 0; opened < 20; ++opened) {
      ASSERT_TRUE(WaitForScreen(shut, "the Option menu closed"));
      ASSERT_TRUE(ClickUntil(title, [&](const Picture& p) { return Changed(closed, p, under) > 200; }, "the Option menu"));
      const bool checked =
          Count(Shot(), check, [](uint32_t px) { return Red(px) < 60 && Green(px) < 60 && Blue(px) < 60; }) > 8;
      Press("Escape");
      Press("Escape");
      if (checked) {
        ASSERT_TRUE(WaitForScreen(shut, "the Option menu closed"));
        return;
      }
    }
    FAIL() << "External Trigger never showed checked";
  }
  // Live > On: the live picture stands still.
  void FreezeLive() {
    ASSERT_NO_FATAL_FAILURE(Menu(3, "o"));
    // The window takes input again once the last live frame is taken: a page tab answers.
    const RECT page = InMain(RECT{650, 545, 930, 690});
    const Picture before = Shot();
    ASSERT_TRUE(ClickUntil(InMain(757, 532), [&](const Picture& p) { return Changed(before, p, page) > 500; },
                           "the Save page, once live view is frozen"));
  }
  // Idle again after picture `n`: saved, the window active, the button's camera out and,
  // unless frozen, live view moving again.
  void WaitForIdle(int n, bool frozen) {
    char name[32];
    std::snprintf(name, sizeof name, "C:\\Trig\\t%03d%s", n, extension_.c_str());
    ASSERT_TRUE(WaitForFile(name, 120)) << name;
    ASSERT_TRUE(WaitForMainWindowActive("the end of the capture"));
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return !Lit(p); }, "the capture button's camera out"));
    if (!frozen) {
      ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
    }
  }
  // The program started, External Trigger switched on and, when asked, live view frozen.
  void StartWithTriggerOn(bool frozen) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
    ASSERT_NO_FATAL_FAILURE(SwitchTriggerOn());
    ASSERT_NO_FATAL_FAILURE(WaitForLive(SmallPane()));
    if (frozen) {
      ASSERT_NO_FATAL_FAILURE(FreezeLive());
    }
  }
  // One press for each of `moments` (milliseconds after the window is idle again), held
  // `holds` in turn, made by `press`; each takes its picture before the next. A switch is let
  // go before it goes down again: a press waits until the last one has been up for a while.
  void PressEachIntoAnIdleWindow(const std::vector<int>& holds, const std::vector<int>& moments, bool frozen,
                                 const std::function<void(int holdMs)>& press) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    Clock::time_point up = Clock::now();
    for (int i = 0; i < int(moments.size()); ++i) {
      std::this_thread::sleep_until(std::max(Clock::now() + milliseconds(moments[i]), up));
      // The last press took its picture and no more: none saved, none being made.
      ASSERT_EQ(Pictures(), i) << "before press " << i + 1;
      ASSERT_FALSE(Lit(Shot())) << "a capture running before press " << i + 1;
      const int hold = holds[i % holds.size()];
      ASSERT_NO_FATAL_FAILURE(press(hold));
      up = Clock::now() + milliseconds(hold + 600);
      ASSERT_TRUE(WaitUntil([&] { return Pictures() > i; },
                            "the picture of press " + std::to_string(i + 1) + " (held " + std::to_string(hold) + " ms)",
                            120));
      ASSERT_NO_FATAL_FAILURE(WaitForIdle(i + 1, frozen));
    }
    std::this_thread::sleep_until(up);
    EXPECT_FALSE(Lit(Shot())) << "a capture running after the last press";
  }

 private:
  std::string extension_ = ".jpg";
};

struct TriggerCase {
  const char* name;
  int fineMode;  // the Photo page's Fine (1) or Quick (0)
  bool frozen;   // live view frozen with Live > On before the presses
};

class ExternalTrigger : public TriggerScenario, public testing::WithParamInterface<TriggerCase> {};

TEST_P(ExternalTrigger, EveryPressIntoAnIdleWindowTakesItsPicture) {
  const TriggerCase& c = GetParam();
  SaveEveryPicture(c.fineMode);
  Set("BOARD_TRIGGER", TriggerPipe());
  ASSERT_NO_FATAL_FAILURE(StartWithTriggerOn(c.frozen));
  // Held 400 ms, 1 s, 2 s and 5 s (longer than a capture takes), and pressed at once or up to
  // two seconds after the window is idle again, so the presses meet the polling at every
  // phase.
  const std::vector<int> moments = {0, 150, 700, 1300, 50, 2000, 400, 0};
  ASSERT_NO_FATAL_FAILURE(PressEachIntoAnIdleWindow({400, 1000, 2000, 5000}, moments, c.frozen, [&](int hold) {
    ASSERT_TRUE(PulseTrigger(hold)) << "the board's trigger input";
  }));
  int pictures = int(moments.size());
  if (c.fineMode == 1) {
    // A press while the window is busy with a capture from the button (a Fine one takes
    // seconds) is dropped: the button's picture only, none for the press, then or later.
    ASSERT_TRUE(ClickUntil(InMain(749, 470), [&](const Picture& p) { return Lit(p); }, "the capture started"));
    ASSERT_TRUE(PulseTrigger(400));
    const auto up = std::chrono::steady_clock::now() + std::chrono::milliseconds(400 + 600);
    ASSERT_NO_FATAL_FAILURE(WaitForIdle(++pictures, c.frozen));
    std::this_thread::sleep_until(up);
    EXPECT_FALSE(Lit(Shot())) << "a capture for the press made while the window was busy";
  }
  EXPECT_EQ(CloseByAltF4(), 0);
  EXPECT_EQ(Pictures(), pictures) << "one picture for each press into an idle window";
  EXPECT_EQ(Ini("USER", "ExternalTrigger"), "1");
}

INSTANTIATE_TEST_SUITE_P(, ExternalTrigger,
                         testing::Values(TriggerCase{"QuickLive", 0, false}, TriggerCase{"FineFrozen", 1, true},
                                         TriggerCase{"QuickFrozen", 0, true}, TriggerCase{"FineLive", 1, false}),
                         [](const testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

// The foot switch wired in by a library the program is started with (LD_PRELOAD): the
// library's own thread, started as it loads, before the program's start, and known to no part
// of the program, presses the board's trigger for each file a scenario puts in its folder.
// Every press into an idle window takes its picture, as the board's pipe's presses do.
class FootSwitchInTheProgram : public TriggerScenario, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TriggerScenario::SetUp();
    folder_ = Scratch() + "/presses";
    fs::create_directories(folder_);
    SetEnvironment("LD_PRELOAD", testenv::BinaryDir() + "/tests/libfoot_switch.so");
    SetEnvironment("FOOT_SWITCH_FOLDER", folder_);
  }
  // The switch held down for `holdMs`: a file of that name moved into the watched folder whole.
  void PressFor(int holdMs, int press) {
    const std::string name = std::to_string(holdMs) + "-" + std::to_string(press);
    const std::string written = Scratch() + "/" + name;
    std::ofstream(written) << "press\n";
    fs::rename(written, folder_ + "/" + name);
  }
  std::string folder_;
};

TEST_P(FootSwitchInTheProgram, EveryPressIntoAnIdleWindowTakesItsPicture) {
  const bool frozen = GetParam();
  SaveEveryPicture(0);
  ASSERT_NO_FATAL_FAILURE(StartWithTriggerOn(frozen));
  // Held 300 ms to 2 s, pressed at once or up to three seconds after the window is idle again.
  const std::vector<int> moments = {3000, 0, 700, 150, 3000, 1300, 50, 400};
  int pressed = 0;
  ASSERT_NO_FATAL_FAILURE(
      PressEachIntoAnIdleWindow({300, 800, 2000, 500}, moments, frozen, [&](int hold) { PressFor(hold, ++pressed); }));
  EXPECT_EQ(CloseByAltF4(), 0);
  EXPECT_EQ(Pictures(), int(moments.size())) << "one picture for each press into an idle window";
}

INSTANTIATE_TEST_SUITE_P(, FootSwitchInTheProgram, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Frozen" : "Live"; });

// Another foot switch's library, written as such add-ons often are: a C constructor starts a
// detached thread that looks for a file every 50 ms, reads the hold from it in microseconds,
// removes it and presses. The library stands in front of the camera library's status reads,
// captures, exposure and gain, and notes each in its log beside each press and the hold it read.
class PollingSwitch : public TriggerScenario {
 protected:
  void SetUp() override {
    TriggerScenario::SetUp();
    press_ = Scratch() + "/press";
    log_ = Scratch() + "/switch.log";
    SetEnvironment("LD_PRELOAD", testenv::BinaryDir() + "/tests/libpolling_switch.so");
    SetEnvironment("POLLING_SWITCH_FILE", press_);
    SetEnvironment("POLLING_SWITCH_LOG", log_);
  }
  void TearDown() override {
    // What the library saw from its last press on: the hold it read, and every status read
    // after it (bit 3, 0x8, is the switch; event=1 a press handed to the program).
    if (HasFailure()) {
      std::ifstream in(log_);
      std::vector<std::string> since;
      for (std::string line; std::getline(in, line);) {
        if (line.find(" press ") != std::string::npos) since.clear();
        since.push_back(line);
      }
      std::string text;
      for (size_t i = 0; i < since.size() && i < 80; ++i) text += since[i] + "\n";
      std::fprintf(stderr, "---- the switch's log from its last press\n%s----\n", text.c_str());
    }
    TriggerScenario::TearDown();
  }
  // The holds, in microseconds, the library has read so far, press by press.
  std::vector<long> HoldsRead() const {
    std::vector<long> holds;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);)
      if (const size_t at = line.find(" press hold="); at != std::string::npos)
        holds.push_back(std::strtol(line.c_str() + at + 12, nullptr, 10));
    return holds;
  }
  // The switch held down for `holdMs`: the file with the hold in it, read and pressed by the
  // library. The file takes its name only once the hold is in it: the library reads a file as
  // soon as it finds it, and one found before it is written is a press of no hold, which the
  // board never shows.
  void PressFor(int holdMs, int press) {
    const std::string written = press_ + ".new";
    std::ofstream(written) << holdMs * 1000 << "\n";
    fs::rename(written, press_);
    ASSERT_TRUE(WaitUntil([&] { return int(HoldsRead().size()) >= press; }, "the switch's library to press"));
    ASSERT_EQ(HoldsRead().back(), holdMs * 1000L) << "the hold the library read, in microseconds";
  }
  // The program's `n`-th press has been handed to the window and the window is done with it:
  // the trigger's thread read the status again after the read that took the press (it reads
  // once the window has taken the capture it sent, or dropped it).
  bool Handled(int n) const {
    std::ifstream in(log_);
    int taken = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.find(" status=") == std::string::npos) continue;
      if (taken >= n) return true;
      if (line.find(" event=1") != std::string::npos) ++taken;
    }
    return false;
  }
  std::string press_, log_;
};

// Sixteen presses of 300 ms to 2 s, at once or up to three seconds after the window is idle
// again, each saved as a Quick TIFF picture.
class PollingSwitchInTheProgram : public PollingSwitch, public testing::WithParamInterface<bool> {};

TEST_P(PollingSwitchInTheProgram, EveryPressIntoAnIdleWindowTakesItsPicture) {
  const bool frozen = GetParam();
  SaveEveryPicture(0, 4);
  ASSERT_NO_FATAL_FAILURE(StartWithTriggerOn(frozen));
  const std::vector<int> moments = {0, 3000, 150, 700, 50, 1300, 400, 2000, 0, 2500, 100, 900, 250, 1600, 0, 3000};
  int pressed = 0;
  ASSERT_NO_FATAL_FAILURE(PressEachIntoAnIdleWindow({300, 800, 2000, 500, 1200}, moments, frozen,
                                                    [&](int hold) { PressFor(hold, ++pressed); }));
  EXPECT_EQ(CloseByAltF4(), 0);
  EXPECT_EQ(Pictures(), int(moments.size())) << "one picture for each press into an idle window";
}

INSTANTIATE_TEST_SUITE_P(, PollingSwitchInTheProgram, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Frozen" : "Live"; });

// A press of the switch met while a window of the program that takes no press is up (a dialog,
// an open menu) is dropped, as one met while the window is busy is: nothing is captured while
// that window is up, nor once it has closed, however long after. A press into the idle window
// first takes its picture; File > Open's dialog answered with a red picture then keeps the red
// picture in the large pane.
TEST_F(PollingSwitch, APressUnderAWindowThatTakesNoneIsDropped) {
  SaveEveryPicture(0);
  fs::create_directories(Native("C:\\Image"));
  ASSERT_EQ(Shell("convert -size 640x512 xc:red '" + Native("C:\\Image") + "/red.jpg' && echo ok"), "ok\n");
  ASSERT_NO_FATAL_FAILURE(StartWithTriggerOn(false));
  int pressed = 0;
  ASSERT_NO_FATAL_FAILURE(PressFor(400, ++pressed));
  ASSERT_NO_FATAL_FAILURE(WaitForIdle(1, false));
  const auto red = [&](const Picture& p) {
    return Count(p, LargePane(), [](uint32_t px) { return Red(px) > 200 && Green(px) < 60 && Blue(px) < 60; }) > 200000;
  };
  const POINT file = MenuTitle(0);
  const RECT items{file.x - 10, file.y + 60, file.x + 90, file.y + 100};
  std::optional<RECT> dialog;
  Picture menuClosed;
  struct Under {
    const char* what;
    std::function<void()> open, close;
  } const unders[] = {
      {"File > Open's dialog, answered with a picture",
       [&] {
         ASSERT_NO_FATAL_FAILURE(Menu(0, "o"));
         dialog = WaitForDialog("the open dialog");
         ASSERT_TRUE(dialog);
       },
       [&] {
         ASSERT_TRUE(TypeFileName(*dialog, "C:\\Image\\red.jpg"));
         Press("Return");
         ASSERT_TRUE(WaitForScreen(red, "the red picture in the large pane"));
       }},
      {"the File menu, closed with Esc",
       [&] {
         menuClosed = Shot();
         ASSERT_TRUE(ClickUntil(file, [&](const Picture& p) { return Changed(menuClosed, p, items) > 200; }, "the File menu"));
       },
       [&] {
         Press("Escape");
         ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(menuClosed, p, items) < 20; }, "the menu gone"));
       }},
  };
  for (const Under& under : unders) {
    SCOPED_TRACE(under.what);
    ASSERT_NO_FATAL_FAILURE(under.open());
    ASSERT_NO_FATAL_FAILURE(PressFor(400, ++pressed));
    ASSERT_TRUE(WaitUntil([&] { return Handled(pressed); }, "the press handed to the window"));
    ASSERT_NO_FATAL_FAILURE(under.close());
    // A command given now comes after anything the window held: the open dialog, with nothing
    // captured before it.
    ASSERT_NO_FATAL_FAILURE(Menu(0, "o"));
    const auto after = WaitForDialog("the open dialog after it");
    ASSERT_TRUE(after);
    EXPECT_EQ(Pictures(), 1) << "a capture for the press";
    Press("Escape");
    ASSERT_TRUE(WaitForMainWindowActive("the open dialog closed"));
    EXPECT_TRUE(red(Shot())) << "the opened picture stays";
  }
  EXPECT_EQ(CloseByAltF4(), 0);
  EXPECT_EQ(Pictures(), 1) << "the press into the idle window only";
}

}  // namespace
}  // namespace acceptance
