// The flow control: rows built from the settings, registration, and how a row runs
// its steps, stops and moves the image state.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FlowDoubles.h"
#include "VirtualClock.h"
#include "control/VexBufferControl.h"
#include "control/VexDoc.h"
#include "control/VexErrorControl.h"
#include "control/VexFlowControl.h"

namespace {

using namespace flowdoubles;

// Reads one row's step ids from position 0 and joins them with spaces, stopping after the first -1
// so that "0 105 300 -1" ends there. A row with no -1 lists all kRowLength ids.
std::string Row(const CVexFlowControl& flow, SHORT row) {
  std::string text;
  for (SHORT i = 0; i < CVexFlowControl::kRowLength; ++i) {
    const SHORT id = flow.GetFlowStep(row, i);
    text += (i ? " " : "") + std::to_string(id);
    if (id == -1) break;
  }
  return text;
}

// Each test gets a new document with the flow control attached as a view. Every double writes to
// one shared log. Inputs are registered at 0 and 1, processes at 100 to 105, the live process at
// 200 and outputs at 300 to 303.
class FlowControl : public ::testing::Test {
 protected:
  void SetUp() override {
    // Puts the setting sources back to defaults so one test's settings cannot change the rows the
    // next test builds.
    TheSettingSources() = VexSettingSources{};
    doc = std::make_unique<CVexDoc>();
    doc->m_bAutoDelete = FALSE;  // the test owns it
    doc->AddView(&flow);
    flow.SetInput(0, &camera);
    flow.SetInput(1, &file);
    // processes[i] is registered as id 100+i, so processes[3] is step 103 and processes[5] is step
    // 105.
    for (int i = 0; i < 6; ++i) flow.SetProcess(static_cast<SHORT>(100 + i), &processes[i]);
    flow.SetLiveProcess(200, &focus);
    flow.SetOutput(300, &left);
    flow.SetOutput(301, &right);
    flow.SetOutput(302, &saver);
    flow.SetOutput(303, &printer);
    flow.SetFullScreenOutput(&fullScreen);
    flow.SetThumbnailView(&thumbnails);
    flow.SetProgressWindow(&progress);
    flow.SetSaveProgressWindow(&saving);
  }
  // Detaches the flow before the fixture is destroyed; flow is declared after doc, so it is
  // destroyed first, and doc would otherwise still hold it as a view.
  void TearDown() override { doc->RemoveView(&flow); }

  // The workers' pauses (the save spinner's turns, the waits for a worker to stop) pass at once.
  testenv::VirtualClock virtualClock;
  Log log;
  std::unique_ptr<CVexDoc> doc;
  CVexFlowControl flow;
  // Each input double is named after the id it is registered at, which is the number that starts
  // its log entries.
  Camera camera{&log, "0"}, file{&log, "1"};
  ProcessStage processes[6] = {{&log, 100}, {&log, 101}, {&log, 102}, {&log, 103}, {&log, 104}, {&log, 105}};
  LiveProcess focus{&log};
  Pane left{&log, 300}, right{&log, 301};
  OutputStage saver{&log, 302}, printer{&log, 303};
  FullScreen fullScreen{&log};
  Thumbnails thumbnails{&log};
  ProgressWindow progress;
  SaveWindow saving;
};

// Each case sets eight settings, rebuilds, and compares the shoot row. Shading alone gives "0 105
// 300 -1"; auto-save appends 302; liveLeft moves the display from 300 to 301. With autoNoise set,
// a long time of 11 adds 103 and 10 does not.
TEST_F(FlowControl, ShootRowFollowsTheSettings) {
  const struct {
    DWORD shading, rgb, resize, autoSave, liveLeft, longMode, longTime, autoNoise;
    const char* row;
  } cases[] = {
      {1, 0, 0, 0, 0, 0, 1, 0, "0 105 300 -1"},
      {1, 0, 0, 1, 0, 0, 1, 0, "0 105 300 302 -1"},
      {1, 0, 0, 1, 1, 0, 1, 0, "0 105 301 302 -1"},
      {1, 1, 1, 1, 1, 1, 1, 1, "0 103 105 104 101 301 302 -1"},
      {0, 0, 0, 0, 0, 0, 10, 1, "0 300 -1"},       // ten seconds is not a long exposure
      {0, 0, 0, 0, 0, 0, 11, 1, "0 103 300 -1"},
      {0, 0, 0, 0, 0, 0, 11, 0, "0 300 -1"},
  };
  for (const auto& c : cases) {
    doc->SetShadingOption(c.shading);
    doc->SetRGBOption(c.rgb);
    doc->SetResizeSave(c.resize).SetAutoSave(c.autoSave).SetLiveWindowLeft(c.liveLeft).SetLongExposureMode(c.longMode);
    doc->m_nLongExposureTime = c.longTime;
    doc->m_bAutoNoiseReduction = c.autoNoise;
    // ASSERT stops the table at the first refused build, so later rows are never compared against
    // a stale build.
    ASSERT_EQ(flow.BuildFlows(), 1);
    EXPECT_EQ(Row(flow, CVexFlowControl::kShoot), c.row);
  }
}

TEST_F(FlowControl, LiveRowFollowsTheSettings) {
  const struct {
    DWORD focus, shadingLive, shading, rgbLive, profile;
    LONG profileDisplay, wbView, fullScreen;
    DWORD liveLeft;
    const char* row;
    SHORT leftMode, rightMode;
  } cases[] = {
      {1, 1, 1, 1, 1, 1, 0, 0, 0, "0 200 105 104 102 301 -1", 0, 3},
      {1, 1, 0, 0, 0, 1, 0, 0, 1, "0 200 300 -1", 2, 1},  // shading live needs shading too
      {1, 1, 1, 1, 1, 1, 1, 0, 1, "0 300 -1", 2, 1},      // the white-balance view shows the camera only
      {0, 0, 0, 0, 1, 0, 0, 0, 0, "0 301 -1", 0, 3},      // no profile away from the base zoom
      {1, 0, 0, 1, 1, 1, 0, 1, 0, "0 200 104 305 -1", -1, -1},
  };
  for (const auto& c : cases) {
    // Both modes are reset before each case, so a case whose build leaves the panes alone reads
    // -1, as the full-screen case expects.
    left.mode = right.mode = -1;
    doc->SetFocusTargetState(c.focus);
    doc->SetShadingLive(c.shadingLive);
    doc->SetShadingOption(c.shading);
    doc->SetRGBLive(c.rgbLive);
    doc->SetImageProfileState(c.profile);
    doc->SetProfileDisplay(c.profileDisplay);
    doc->SetViewState(c.wbView);
    doc->SetFullScreen(c.fullScreen);
    doc->SetLiveWindowLeft(c.liveLeft);
    flow.BuildFlows();
    EXPECT_EQ(Row(flow, CVexFlowControl::kLive), c.row);
    EXPECT_EQ(left.mode, c.leftMode) << c.row;
    EXPECT_EQ(right.mode, c.rightMode) << c.row;
  }
}

TEST_F(FlowControl, OtherRowsAndTheUnbuiltOne) {
  for (DWORD liveLeft : {0u, 1u}) {
    doc->SetLiveWindowLeft(liveLeft);
    flow.OnSettingsChanged(4);  // not the flow control's bit
    // On the first pass nothing has been built, so the row reads "-1". On the second pass it still
    // holds the liveLeft 0 row from the first pass's bit-2 build.
    EXPECT_EQ(Row(flow, CVexFlowControl::kOpen), liveLeft ? "1 300 -1" : "-1");  // built on the last change only
    flow.OnSettingsChanged(2);
    const std::string still = liveLeft ? "301" : "300";
    EXPECT_EQ(Row(flow, CVexFlowControl::kOpen), "1 " + still + " -1");
    EXPECT_EQ(Row(flow, CVexFlowControl::kRetouch), "100 " + still + " -1");
    EXPECT_EQ(Row(flow, CVexFlowControl::kSave), "302 -1");
    EXPECT_EQ(Row(flow, CVexFlowControl::kPrint), "303 -1");
    // Row 6 is never built by the settings and reads as an empty row.
    EXPECT_EQ(Row(flow, 6), "-1");
  }
}

// Every call in the table runs while the array is initialised, before any check. Each one must
// return 0, and the empty log at the end shows that no double was reached by a refused call.
TEST_F(FlowControl, RegistrationRefusals) {
  const struct {
    const char* call;
    int result;
  } cases[] = {
      {"SetLiveProcess 201", flow.SetLiveProcess(201, &focus)},
      {"SetOutput 304", flow.SetOutput(304, &saver)},
      {"SetOutput 299", flow.SetOutput(299, &saver)},
      {"SetInput 2", flow.SetInput(2, &camera)},
      {"SetInput null", flow.SetInput(0, nullptr)},
      {"SetProcess 106", flow.SetProcess(106, &processes[0])},
      {"SetProcess 99", flow.SetProcess(99, &processes[0])},
      {"SetFlowStep position 10", flow.SetFlowStep(0, 10, 300)},
      {"SetFlowStep position -1", flow.SetFlowStep(0, -1, 300)},
      {"SetFlowStep row 7", flow.SetFlowStep(7, 0, 300)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, 0) << c.call;
  // Both an index past the last row and a negative index are refused without running anything.
  EXPECT_EQ(flow.RunFlow(7), 0);
  EXPECT_EQ(flow.RunFlow(-1), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(FlowControl, ShotRunsEveryStepOnTheShootSlot) {
  doc->SetShadingOption(1);
  doc->SetAutoSave(1);
  flow.BuildFlows();
  ASSERT_EQ(flow.RunShootFlow(), 1);
  // Each stage logs its id and the slot it ran with, here 2 throughout. After the row, pane 300 is
  // cleared.
  EXPECT_EQ(Join(log), "0:2 105:2,2 300:2 302:2 300.clear");
  // The shot opens the progress window once, with kind 2.
  EXPECT_EQ(progress.begun, std::vector<SHORT>{2});
  EXPECT_EQ(doc->GetImageState(), 2);  // captured, then saved
  EXPECT_EQ(doc->IsShotDone(), 1);
  EXPECT_EQ(left.mode, 0);
  EXPECT_EQ(right.mode, 3);
}

TEST_F(FlowControl, FailingCaptureStopsDisplayAndSave) {
  doc->SetAutoSave(1);
  flow.BuildFlows();
  // Sets state 3 first so the test can show that a failed capture leaves it untouched.
  doc->UpdateImageStatus(3, 0);
  camera.result = 0;
  EXPECT_EQ(flow.RunShootFlow(), 0);
  // The row stops at the capture that returned 0; neither the display nor the save runs.
  EXPECT_EQ(Join(log), "0:2");
  EXPECT_EQ(doc->GetImageState(), 3);
  EXPECT_EQ(doc->IsShotDone(), 0);
}

TEST_F(FlowControl, NoiseCutRunsOnlyForLongExposures) {
  doc->SetLongExposureMode(1);
  doc->m_bAutoNoiseReduction = 1;
  flow.BuildFlows();
  ASSERT_EQ(Row(flow, CVexFlowControl::kShoot), "0 103 300 -1");
  // Direct mode keeps the progress window out of the run, as
  // DirectModeRunsWithoutProgressAndMarksTheSave checks.
  doc->SetDirectMode(1);
  const struct {
    SHORT kind, value;
    const char* run;
  } cases[] = {{1, 20, "0:2 300:2"}, {2, 9, "0:2 300:2"}, {2, 10, "0:2 103:2,2"}};
  for (const auto& c : cases) {
    log.clear();
    ASSERT_EQ(doc->SetLiveExposure(c.kind, c.value), 1);
    processes[3].result = 0;  // skipped, it cannot fail the row; run, it stops it
    const int result = flow.RunFlow(CVexFlowControl::kShoot);
    EXPECT_EQ(Join(log), c.run);
    // Kind 1 at 20 and kind 2 at 9 skip step 103 and go on to 300 with result 1. Kind 2 at 10 runs
    // 103, whose forced 0 ends the row.
    EXPECT_EQ(result, c.value >= 10 && c.kind == 2 ? 0 : 1);
  }
}

// Only a written file makes the picture saved; one that was not keeps its state and its
// title, the "*" of an unsaved picture and the name it had included.
TEST_F(FlowControl, SaveMovesTheStateOnlyWhenTheFileIsWritten) {
  flow.BuildFlows();
  const struct {
    SHORT before, after;
    SHORT result;
  } cases[] = {{1, 1, 0}, {1, 2, 1}, {2, 2, 0}, {2, 2, 1}, {3, 3, 0}, {3, 4, 1}, {4, 4, 1}, {0, 0, 1}};
  doc->SetLoadPath("C:\\Image\\opened.tif");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + (c.result ? " written" : " not written"));
    // The former path is in place while the state and title are set, so the captured title names
    // that file rather than the one the save is asked for.
    doc->SetNextSavePath("C:\\Image\\former.tif");
    doc->UpdateImageStatus(c.before, 0);
    const CString title = doc->GetTitleText();
    doc->SetNextSavePath("C:\\Image\\full_disk.tif");  // what the save is asked for
    saver.result = c.result;
    EXPECT_EQ(flow.RunSaveFlow(), c.result);
    // Cases 1→2 and 3→4 move only on a written file; states 2 and 4 stay as they are, and state 0
    // stays 0 even when written.
    EXPECT_EQ(doc->GetImageState(), c.after);
    EXPECT_EQ(doc->IsShotDone(), c.result);
    if (c.result == 0) { EXPECT_EQ(doc->GetTitleText(), title); }
    const bool namesTheNewFile = std::string(doc->GetTitleText()).find("    [C:\\Image\\full_disk.tif]") != std::string::npos;
    EXPECT_EQ(namesTheNewFile, c.result == 1 && c.before != 0);
  }
  // The virtual clock lets the spinner turn without waiting; its first frame is 0.
  EXPECT_FALSE(saving.frames.empty());  // the indicator turned while the file was written
  EXPECT_EQ(saving.frames.front(), 0);
}

// The time-lapse's shots: the picture is unsaved while its file is written, and saved after
// it only when the file was written.
TEST_F(FlowControl, DirectModeRunsWithoutProgressAndMarksTheSave) {
  doc->SetAutoSave(1);
  doc->SetDirectMode(1);
  flow.BuildFlows();
  for (SHORT written : {SHORT{1}, SHORT{0}}) {
    SCOPED_TRACE(written);
    log.clear();
    doc->UpdateImageStatus(0, 0);
    SHORT during = -1;
    // The hook reads the image state while the save is running, then returns whether the file was
    // written.
    saver.onOutput = [&](SHORT) {
      during = doc->GetImageState();
      return written;
    };
    EXPECT_EQ(flow.RunFlow(CVexFlowControl::kShoot), written);
    EXPECT_EQ(Join(log), "0:2 300:2 302:2");
    // Neither the progress window nor the save spinner is used in direct mode.
    EXPECT_TRUE(progress.begun.empty());
    EXPECT_TRUE(saving.frames.empty());
    EXPECT_EQ(during, 1);
    EXPECT_EQ(doc->GetImageState(), written ? 2 : 1);
    // The unsaved mark stays in the title, at the offset given, only when the file was not
    // written.
    EXPECT_EQ(std::string(doc->GetTitleText()).find("  * ["), written ? std::string::npos : 14u);
  }
}

TEST_F(FlowControl, ResizeMarksTheImageResized) {
  doc->SetResizeSave(1);
  doc->SetDirectMode(1);
  flow.BuildFlows();
  // Both pairs show a resize moving the state up by one: 1 to 2 and 3 to 4.
  for (auto [before, after] : {std::pair<SHORT, SHORT>{1, 2}, {3, 4}}) {
    doc->UpdateImageStatus(before, 0);
    ASSERT_EQ(flow.RunFlow(CVexFlowControl::kShoot), 1);
    EXPECT_EQ(doc->GetImageState(), after);
  }
}

TEST_F(FlowControl, StopRequestEndsTheRowAfterItsStep) {
  doc->SetShadingOption(1);
  doc->SetDirectMode(1);
  flow.BuildFlows();
  // Asked for while nothing runs: not meant for the next row.
  flow.RequestStop();
  ASSERT_EQ(flow.RunFlow(CVexFlowControl::kShoot), 1);
  EXPECT_EQ(Join(log), "0:2 105:2,2 300:2");
  // Asked for by a step: the row ends after it with that step's result.
  log.clear();
  // Step 105 requests a stop and returns 1. The row ends there with that result, so pane 300 never
  // runs.
  processes[5].onProcess = [&](SHORT, SHORT) {
    flow.RequestStop();
    return SHORT{1};
  };
  EXPECT_EQ(flow.RunFlow(CVexFlowControl::kShoot), 1);
  EXPECT_EQ(Join(log), "0:2 105:2,2");
  log.clear();
  processes[5].onProcess = nullptr;
  EXPECT_EQ(flow.RunFlow(CVexFlowControl::kShoot), 1);  // and the request is gone after it
  EXPECT_EQ(Join(log), "0:2 105:2,2 300:2");
}

TEST_F(FlowControl, RowWithoutEndStopsAtItsLastPosition) {
  // Fills every position with the printer and leaves no -1, so the row ends only at its last
  // position.
  for (SHORT i = 0; i < CVexFlowControl::kRowLength; ++i) flow.SetFlowStep(5, i, 303);
  EXPECT_EQ(flow.RunFlow(5), 1);
  // One log entry per position shows all ten positions ran.
  EXPECT_EQ(log.size(), 10u);
  log.clear();
  flow.SetFlowStep(5, 0, 999);  // an id outside the table ends the row
  EXPECT_EQ(flow.RunFlow(5), 0);
  EXPECT_TRUE(log.empty());
}

// Live, open and retouch are run in turn, each checked against its log.
TEST_F(FlowControl, LiveOpenAndRetouchUseTheirSlotsAndTidyThePanes) {
  doc->SetShadingOption(1);
  doc->SetShadingLive(1);
  doc->SetRGBLive(1);
  doc->SetFocusTargetState(0);
  doc->SetImageProfileState(0);
  doc->SetLiveWindowLeft(1);
  flow.BuildFlows();
  EXPECT_EQ(flow.RunLiveFlow(), 1);
  // Live view runs with slot 0, shading before RGB, and ends at pane 300 because liveLeft is set.
  EXPECT_EQ(Join(log), "0:0 105:0,0 104:0,0 300:0");
  log.clear();
  EXPECT_EQ(flow.RunOpenFlow(), 1);
  // Open reads from input 1 and shows the image on pane 301, which it clears and reloads; retouch
  // later reloads the pane without clearing it.
  EXPECT_EQ(Join(log), "1:2 301:2 301.clear 301.reload");
  EXPECT_EQ(doc->GetImageState(), 3);
  log.clear();
  EXPECT_EQ(flow.RunRetouchFlow(), 1);
  EXPECT_EQ(Join(log), "100:2,2 301:2 301.reload");
  log.clear();
  doc->SetFullScreen(1);
  flow.BuildFlows();
  EXPECT_EQ(flow.RunLiveFlow(), 1);
  // After rebuilding in full screen, live view ends at 305 instead of a pane.
  EXPECT_EQ(Join(log), "0:0 105:0,0 104:0,0 305:0");
}

// Collects each code the error control passes to its exit hook, so a case can see whether the run
// of errors reached its end.
std::vector<int> g_stormEnds;
void NoteStormEnd(int code) { g_stormEnds.push_back(code); }

// Ten reports of one type, a row run, and one more report: a row the user started that
// ran through breaks the run of errors; a failed row and live view's frames do not.
TEST_F(FlowControl, ARowThatRunsThroughStartsTheErrorCountAgain) {
  const struct {
    const char* name;
    // Each case names the row it runs through a member pointer, so one loop covers all seven.
    int (CVexFlowControl::*run)();
    bool fails;
    bool countsAgain;
  } cases[] = {
      {"shot", &CVexFlowControl::RunShootFlow, false, true},
      {"open", &CVexFlowControl::RunOpenFlow, false, true},
      {"retouch", &CVexFlowControl::RunRetouchFlow, false, true},
      {"save", &CVexFlowControl::RunSaveFlow, false, true},
      {"print", &CVexFlowControl::RunPrintFlow, false, true},
      {"failed open", &CVexFlowControl::RunOpenFlow, true, false},
      {"live frame", &CVexFlowControl::RunLiveFlow, false, false},
  };
  flow.BuildFlows();
  CVexErrorControl errors;
  CVexErrorControl::SetExitHook(NoteStormEnd);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_stormEnds.clear();
    // Starts each case from a cleared error count.
    CVexErrorControl::NoteSuccess();
    // Setting both inputs to 0 makes the open fail; the other rows keep inputs that succeed.
    camera.result = file.result = c.fails ? 0 : 1;
    for (int i = 0; i < 10; ++i) errors.ReportError(110, 0);  // a pair without a message: nothing shown
    EXPECT_EQ((flow.*c.run)(), c.fails ? 0 : 1);
    errors.ReportError(110, 0);
    // The report after the row reaches the hook with -1 unless a row that ran through cleared the
    // count in between.
    EXPECT_EQ(g_stormEnds, c.countsAgain ? std::vector<int>{} : std::vector<int>{-1});
  }
  // Removes the hook so later tests do not write into g_stormEnds.
  CVexErrorControl::SetExitHook(nullptr);
}

TEST_F(FlowControl, ThumbnailsLoadIntoTheirSlots) {
  EXPECT_EQ(flow.MakeThumbnail(4), 1);
  // Thumbnail 4 is read through input 1 with slot 7 and stored in thumbnail slot 4. Index 0 uses
  // slot 3, so the slot is the index plus 3.
  EXPECT_EQ(Join(log), "1:7 thumb:4,7");
  log.clear();
  // Indices -1 and 5 are refused before anything is read; the log stays empty.
  for (SHORT bad : {-1, 5}) EXPECT_EQ(flow.MakeThumbnail(bad), 0);
  file.result = 0;
  EXPECT_EQ(flow.MakeThumbnail(0), 0);
  // When the file input fails, the thumbnail view is not called.
  EXPECT_EQ(Join(log), "1:3");
}

TEST_F(FlowControl, SwapDisplaysExchangesSlotsAndRebuilds) {
  CVexBufferControl buffers;
  flow.SetBufferControl(&buffers);
  doc->SetLiveWindowLeft(0);
  flow.BuildFlows();
  // Sets an error and a white-balance rectangle so the test can check that the swap clears both.
  doc->SetLastError(110, 1, 1);
  doc->SetWhiteBalanceRect({1, 2, 3, 4});
  doc->SetLiveWindowLeft(1);  // the new side, as the frame records it
  ASSERT_EQ(flow.SwapDisplays(), 1);
  EXPECT_EQ(flow.GetShootBufferIndex(), 0);
  EXPECT_EQ(flow.GetLiveBufferIndex(), 2);
  // Each pane stores the other's buffer, 300 taking 2 and 301 taking 0, and both zoom again.
  EXPECT_EQ(Join(log), "300.store:2,none 301.store:0,none 300.zoom 301.zoom");
  // The swap rebuilds the rows, so open now shows on 301.
  EXPECT_EQ(Row(flow, CVexFlowControl::kOpen), "1 301 -1");
  EXPECT_EQ(left.mode, 2);
  EXPECT_EQ(doc->GetLastErrorValue(), 0);
  EXPECT_FALSE(doc->IsWhiteBalanceRectSet());
}

TEST_F(FlowControl, PrepareBufferRecordsAFailedCreation) {
  CVexBufferControl buffers;  // its imaging controls were never made
  flow.SetBufferControl(&buffers);
  // With no imaging controls made, the buffer cannot be created; the failure is recorded on the
  // document as type 1, detail 1, value 1.
  EXPECT_EQ(flow.PrepareBuffer(2, 0), 0);
  EXPECT_EQ(doc->GetLastErrorType(), 1);
  EXPECT_EQ(doc->GetLastErrorDetail(), 1);
  EXPECT_EQ(doc->GetLastErrorValue(), 1);
}

TEST_F(FlowControl, WhiteBalanceRunsUnderTheProgressWindow) {
  camera.onInput = [&](SHORT) {
    while (progress.updates == 0) Sleep(1);  // the progress thread runs meanwhile
    return SHORT{1};
  };
  EXPECT_EQ(flow.RunWithProgress(), 1);
  EXPECT_EQ(Join(log), "wb");
  // White balance opens the progress window with kind 4 and records that kind on the document.
  EXPECT_EQ(progress.begun, std::vector<SHORT>{4});
  EXPECT_EQ(doc->GetProgressKind(), 4);
}

TEST_F(FlowControl, StopButtonSetsTheAbortFlag) {
  // The progress double presses its stop button, which sets the document's abort flag.
  progress.pressStop = 1;
  camera.onInput = [&](SHORT) {
    while (doc->GetAbort() == 0) Sleep(1);
    return SHORT{0};  // the camera gives up when aborted
  };
  flow.BuildFlows();
  EXPECT_EQ(flow.RunShootFlow(), 0);
  EXPECT_EQ(doc->GetAbort(), 1);
}

}  // namespace
