// Long work on the window's thread (CLongWork): the main window takes no input and shows the
// wait cursor while it runs, what a closed window covered is drawn before it starts, and a
// close asked meanwhile stops it between two of its steps and comes once it has ended. The
// thumbnail rebuild and the deletion of all the ticked pictures, closed half way, leave what
// they did whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "CPreviewView.h"
#include "FrameRig.h"
#include "LumoraResource.h"
#include "TestEnv.h"
#include "imaging/Dib.h"
#include "imaging/ImageHolder.h"
#include "imaging/ImagingCore.h"
#include "ui/LongWork.h"
#include "ui/VexMainControlView.h"
#include "ui/VexThumbnailView.h"
#include "user/Driver.h"
#include "print/PrinterTarget.h"

namespace {

namespace fs = std::filesystem;

std::string Native(const std::string& windowsPath) {
  std::string native = testenv::DriveC() + "/" + windowsPath.substr(3);
  for (char& c : native)
    if (c == '\\') c = '/';
  return native;
}

// An empty file written `age` seconds before the others of its kind.
void Touch(const std::string& windowsPath, int age) {
  const std::string native = Native(windowsPath);
  std::ofstream(native).put('x');
  fs::last_write_time(native, fs::file_time_type::clock::now() - std::chrono::seconds(age));
}

int FilesIn(const std::string& windowsFolder) {
  int n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(Native(windowsFolder), ec)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

class LongWork : public FrameRig {
 protected:
  void SetUp() override {
    FrameRig::SetUp();
    holds_ = testenv::ScratchDir() + "/long-work-holds";
    fs::create_directories(holds_);
    Set("FAULT_HOLDS", holds_);
  }
  void StartIdle() {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PumpUntilEnabled(frame));
    main_ = frame->m_hWnd;
  }
  // Holds the `pass`-th pass of `point` from now on; once it waits there, another hand asks
  // the program to close (the desktop's close), after the command `first` when there is one,
  // and lets it go on.
  void CloseWhenHeld(const std::string& point, int pass, UINT first = 0) {
    plat::faults::ArmAll(point + "=hold:" + std::to_string(pass - 1) + ":1");
    const HWND main = main_;
    hand_ = std::thread([pipe = holds_ + "/" + point + ".1", main, first] {
      // A pass that never comes fails the test's own wait; the hand gives up long after.
      const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
      int caught = -1;
      while ((caught = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        if (std::chrono::steady_clock::now() > end) return;
        usleep(1000);
      }
      if (first) PostMessageA(main, WM_COMMAND, first, 0);
      PostMessageA(main, WM_CLOSE, 0, 0);
      close(caught);
    });
  }
  void TearDown() override {
    if (hand_.joinable()) hand_.join();
    FrameRig::TearDown();
  }
  // The close that waited comes once the work has ended, and ends the program.
  void ExpectTheCloseAfterTheWork() {
    EXPECT_TRUE(IsWindow(main_)) << "the close waits for the work";
    ASSERT_TRUE(PumpUntil([this] { return !IsWindow(main_); }));
    app->m_pMainWnd = nullptr;
  }

  // The program started idle on three small pictures (with their thumbnails), all ticked,
  // `perPage` of them a page when laid out.
  void StartWithThreeTicked(int perPage) {
    const std::string folder = "C:\\Frame\\laid";
    fs::remove_all(Native(folder));
    fs::create_directories(Native(folder + "\\s"));
    plat::imaging::ImagingCore maker;
    plat::imaging::ImageHolder picture;
    ASSERT_TRUE(picture.Adopt(plat::imaging::Dib::Create(100, 80, 24)));
    ASSERT_EQ(maker.SetBitmap(LONG(picture.Handle())), 0);
    for (int i = 0; i < 3; ++i) {
      const std::string name = "P" + std::to_string(i);
      ASSERT_EQ(maker.SaveFile(folder + "\\" + name + ".jpg", 98, 24, 2, 0), 0);
      ASSERT_EQ(maker.SaveFile(folder + "\\s\\" + name + "j.jpg", 98, 24, 2, 0), 0);
    }
    ASSERT_NO_FATAL_FAILURE(StartIdle());
    doc->SetListFolder((folder + "\\s").c_str());
    ASSERT_EQ(doc->ScanList(), 3);
    for (int i = 0; i < 3; ++i) doc->SetListSelected(1, i, 1);
    doc->SetPrintLayoutType(perPage);
  }
  // The next dialog answered with OK as it stands (the print type, the print dialog).
  static void AnswerOk() {
    plat::user::responder::Push([](const plat::user::responder::Shown& shown) {
      SendMessageA(shown.hwnd, WM_COMMAND, IDOK, 0);
      return 0;
    });
  }
  CPreviewView* Preview() const { return dynamic_cast<CPreviewView*>(frame->GetActiveView()); }

  HWND main_ = nullptr;
  std::string holds_;
  std::thread hand_;
};

TEST_F(LongWork, TheWindowTakesNoInputMeanwhileAndGetsItsKeysBack) {
  ASSERT_NO_FATAL_FAILURE(StartIdle());
  frame->ControlView()->SetFocus();
  const HWND focus = GetFocus();
  {
    CLongWork work(frame);
    EXPECT_FALSE(frame->IsWindowEnabled());
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));  // a window the pointer crossed
    EXPECT_TRUE(work.Step());
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
  }
  EXPECT_TRUE(frame->IsWindowEnabled());
  EXPECT_EQ(GetFocus(), focus);
  EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
}

// A menu or box that closed left the window under it to be drawn again: it is, before the
// work's first step.
TEST_F(LongWork, WhatAClosedWindowCoveredIsDrawnBeforeTheWorkStarts) {
  ASSERT_NO_FATAL_FAILURE(StartIdle());
  const HWND strip = frame->ThumbnailView()->m_hWnd;
  Pump();
  InvalidateRect(strip, nullptr, TRUE);
  CLongWork work(frame);
  RECT left{};
  EXPECT_FALSE(GetUpdateRect(strip, &left, FALSE)) << "the strip waits to be drawn";
}

TEST_F(LongWork, ACloseBetweenTwoStepsStopsTheWorkThereAndComesWhenItEnds) {
  ASSERT_NO_FATAL_FAILURE(StartIdle());
  int done = 0;
  {
    CLongWork work(frame);
    for (int step = 0; step < 10; ++step) {
      if (step == 3) PostMessageA(main_, WM_CLOSE, 0, 0);
      if (!work.Step()) break;
      ++done;
    }
    EXPECT_TRUE(work.Cut());
    EXPECT_FALSE(work.Wait(60000)) << "a pause gives way at once";
    EXPECT_TRUE(IsWindow(main_));
  }
  EXPECT_EQ(done, 3);
  ExpectTheCloseAfterTheWork();
}

// Eight pictures without thumbnails; the close comes while the third thumbnail is written.
// The third is made whole, the other five are left for the next rebuild.
TEST_F(LongWork, ARebuildClosedHalfWayKeepsTheThumbnailsItMade) {
  const std::string folder = "C:\\Frame\\rebuilt";
  fs::remove_all(Native(folder));
  fs::create_directories(Native(folder));
  plat::imaging::ImagingCore maker;
  plat::imaging::ImageHolder picture;
  ASSERT_TRUE(picture.Adopt(plat::imaging::Dib::Create(320, 256, 24)));
  ASSERT_EQ(maker.SetBitmap(LONG(picture.Handle())), 0);
  for (int i = 0; i < 8; ++i)
    ASSERT_EQ(maker.SaveFile(folder + "\\P" + std::to_string(i) + ".jpg", 98, 24, 2, 0), 0);
  ASSERT_NO_FATAL_FAILURE(StartIdle());
  doc->SetSaveWorkName((folder + "\\").c_str());
  CloseWhenHeld("imaging.SaveFile", 3);
  frame->SendMessage(WM_COMMAND, ID_REFRESH_THUMBNAIL);
  hand_.join();
  EXPECT_EQ(FilesIn(folder + "\\s"), 3);
  for (const auto& e : fs::directory_iterator(Native(folder + "\\s"))) {
    plat::imaging::ImagingCore reader;
    EXPECT_EQ(reader.LoadFile("Z:" + e.path().string(), 0, 0, -1), 0) << e.path();
    EXPECT_EQ(reader.ImageWidth(), 106.0f) << e.path();
  }
  ExpectTheCloseAfterTheWork();
}

// Eight ticked pictures, "全て削除" at the first question; the close comes while the third
// picture is removed. It goes with its thumbnail; the other five stay, each with its own.
TEST_F(LongWork, ADeletionOfAllClosedHalfWayTakesEachPictureWithItsThumbnail) {
  const std::string folder = "C:\\Frame\\ticked";
  fs::remove_all(Native(folder));
  fs::create_directories(Native(folder + "\\s"));
  for (int i = 0; i < 8; ++i) {
    Touch(folder + "\\P" + std::to_string(i) + ".jpg", 100 - i);
    Touch(folder + "\\s\\P" + std::to_string(i) + "j.jpg", 100 - i);
  }
  ASSERT_NO_FATAL_FAILURE(StartIdle());
  doc->SetListFolder((folder + "\\s").c_str());
  ASSERT_EQ(doc->ScanList(), 8);
  for (int i = 0; i < 8; ++i) doc->SetListSelected(1, i, 1);
  plat::user::responder::Push([](const plat::user::responder::Shown& shown) {
    SendMessageA(shown.hwnd, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0);  // 全て削除
    return 0;
  });
  // A picture and then its thumbnail: the fifth removal is the third picture's.
  CloseWhenHeld("DeleteFileA", 5);
  frame->DeleteSelectedImages();
  hand_.join();
  EXPECT_EQ(FilesIn(folder), 5);
  for (int i = 0; i < 8; ++i) {
    const std::string name = "P" + std::to_string(i);
    EXPECT_EQ(fs::exists(Native(folder + "\\" + name + ".jpg")), fs::exists(Native(folder + "\\s\\" + name + "j.jpg")))
        << name;
  }
  ExpectTheCloseAfterTheWork();
}

// Layout Preview of three ticked pictures, a second a picture; the close comes while the
// second picture is loaded. The page is left after it, the close ends the preview (the
// desktop's close of a preview ends only the preview), and the program goes on with live view.
TEST_F(LongWork, APreviewPageGivesWayToACloseBeforeItsNextPicture) {
  ASSERT_NO_FATAL_FAILURE(StartWithThreeTicked(6));
  AnswerOk();  // the print type as it is: six a page
  CloseWhenHeld("imaging.LoadFile", 2);
  frame->SendMessage(WM_COMMAND, 32807);  // File > Layout Preview
  ASSERT_TRUE(PumpUntil([this] { return !Preview(); }));
  hand_.join();
  EXPECT_EQ(plat::faults::Hits("imaging.LoadFile"), 2) << "the third picture is not loaded";
  EXPECT_TRUE(IsWindow(main_));
  EXPECT_TRUE(frame->IsWindowEnabled());
  EXPECT_FALSE(frame->IsClosing()) << "the close was the preview's";
  EXPECT_TRUE(PumpUntil([this] { return frame->IsLiveRunning() == 1; })) << "live view goes on";
}

// A command met in a preview is refused, while a page is drawn too: Live > On given as the page
// is drawn, and the preview then closed, does not stop live view after the preview.
TEST_F(LongWork, ACommandMetDuringAPreviewPageIsRefusedAndNotRunAfterThePreview) {
  ASSERT_NO_FATAL_FAILURE(StartWithThreeTicked(6));
  AnswerOk();  // the print type as it is: six a page
  CloseWhenHeld("imaging.LoadFile", 2, ID_LIVE_ON);
  frame->SendMessage(WM_COMMAND, 32807);  // File > Layout Preview
  ASSERT_TRUE(PumpUntil([this] { return !Preview(); }));
  hand_.join();
  ASSERT_TRUE(PumpUntil([this] { return frame->IsLiveRunning() == 1; })) << "live view goes on after the preview";
  plat::user::driver::WaitIdle();
  EXPECT_EQ(frame->IsLiveRunning(), 1) << "Live > On did not come after the preview";
  EXPECT_FALSE(frame->IsClosing());
}

// Long work is one waiting state: a command that comes meanwhile, by whatever road (a menu
// item or accelerator of the frame, the strip's menu, a button of the panel, one sent from
// another thread as the trigger's is), does not run inside it; it runs once the work has ended.
TEST_F(LongWork, ACommandByAnyRoadWaitsForTheWorkAndRunsAfterIt) {
  ASSERT_NO_FATAL_FAILURE(StartIdle());
  struct Spy : CMainFrame::Observer {
    void OnEnableFrame(BOOL) override { ++enables; }
    int enables = 0;
  } spy;
  frame->SetObserver(&spy);
  int dialogs = 0;
  const HWND panel = frame->ControlView()->m_hWnd;
  const HWND profile = ::GetDlgItem(panel, CVexMainControlView::kProfileCheck);
  const HWND strip = frame->ThumbnailView()->m_hWnd;
  const std::string picture = "C:\\Frame\\shown.jpg";
  Touch(picture, 0);
  std::atomic<bool> sent{false};
  struct Road {
    const char* name;
    std::function<void()> give;
    std::function<int()> acts;
    // The command has reached the window's thread (a message sent from another thread is
    // taken when that thread looks for messages).
    std::function<bool()> arrived = [] { return true; };
  } roads[] = {
      {"a menu item or accelerator of the frame", [&] { PostMessageA(main_, WM_COMMAND, ID_LIVE_ON, 0); },
       [&] { return spy.enables; }},
      {"the strip's menu",
       [&] {
         doc->SetLoadPath(picture.c_str());
         plat::user::responder::Push([&dialogs](const plat::user::responder::Shown& shown) {
           ++dialogs;
           EndDialog(shown.hwnd, IDCANCEL);
           return 0;
         });
         PostMessageA(strip, WM_COMMAND, ID_THUMB_PROPERTY, 0);
       },
       [&] { return dialogs; }},
      {"a button of the panel",
       [&] { PostMessageA(panel, WM_COMMAND, MAKEWPARAM(CVexMainControlView::kProfileCheck, BN_CLICKED), LPARAM(profile)); },
       [&] { return spy.enables; }},
      {"a command sent from another thread",
       [&] {
         sent = false;
         std::thread([panel, &sent] {
           SendMessageA(panel, WM_COMMAND, CVexMainControlView::kProfileCheck, 0);
           sent = true;
         }).detach();
       },
       [&] { return spy.enables; }, [&] { return sent.load(); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    spy.enables = dialogs = 0;
    {
      CLongWork work(frame);
      road.give();
      for (int step = 0; (step < 20 || !road.arrived()) && step < 30000 && road.acts() == 0; ++step) {
        EXPECT_TRUE(work.Step());
        Sleep(1);
      }
      EXPECT_TRUE(road.arrived());
      EXPECT_EQ(road.acts(), 0) << "nothing runs inside the work";
      EXPECT_FALSE(frame->IsWindowEnabled());
    }
    EXPECT_TRUE(PumpUntil([&] { return road.acts() > 0; })) << "it runs once the work has ended";
    EXPECT_TRUE(PumpUntil([&] { return frame->IsWindowEnabled() != FALSE; }));
  }
  frame->SetObserver(nullptr);
}

// An enable of the window met inside the work (a live start's first frame, the work's own last
// step) waits for the work's end: nothing nested opens the window in the middle of it.
TEST_F(LongWork, AnEnableMetInsideTheWorkWaitsForItsEnd) {
  ASSERT_NO_FATAL_FAILURE(StartIdle());
  frame->EnableFrame(FALSE);
  {
    CLongWork work(frame);
    frame->EnableFrame(TRUE);
    EXPECT_FALSE(frame->IsWindowEnabled());
    {
      CLongWork inner(frame);
      frame->EnableFrame(TRUE);
    }
    EXPECT_FALSE(frame->IsWindowEnabled()) << "the inner work is no end of the outer";
  }
  EXPECT_TRUE(frame->IsWindowEnabled());
}

// While a preview shows, no command of the frame begins another preview or a print inside it:
// the menu bar is away, and the commands that come by other roads are refused. A close ends
// the preview alone; the next close ends the program.
TEST_F(LongWork, NoPreviewOrPrintBeginsInsideAPreview) {
  ASSERT_NO_FATAL_FAILURE(StartWithThreeTicked(6));
  const HMENU bar = GetMenu(main_);
  ASSERT_NE(bar, nullptr);
  AnswerOk();  // the print type
  plat::faults::Arm("imaging.LoadFile", 1, 1 << 30, 1);  // counts the pictures laid out
  frame->SendMessage(WM_COMMAND, ID_LAYOUT_PREVIEW);
  CPreviewView* preview = Preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(GetMenu(main_), nullptr);
  // The page is laid out once the set-up is over, with the window enabled: its bar answers.
  EXPECT_EQ(plat::faults::Hits("imaging.LoadFile"), 0);
  EXPECT_TRUE(frame->IsWindowEnabled());
  // Its page drawn, the preview's frame answers: enabled and active, its bar takes the keys.
  ASSERT_TRUE(PumpUntil([this] { return frame->IsLiveRunning() == 1; }));
  Pump();
  EXPECT_TRUE(frame->IsWindowEnabled());
  EXPECT_EQ(GetActiveWindow(), main_);
  // An unscripted dialog (a print type, a print dialog) would fail the test.
  for (UINT command : {UINT(ID_LAYOUT_PREVIEW), UINT(ID_LAYOUT_PRINT), UINT(ID_FILE_PRINT), UINT(ID_FILE_PRINT_PREVIEW)})
    frame->SendMessage(WM_COMMAND, command);
  Pump();
  EXPECT_EQ(Preview(), preview) << "the first preview stays, and is the only one";
  plat::user::driver::PressKey(VK_F4, plat::user::driver::kAlt);
  ASSERT_TRUE(PumpUntil([this] { return !Preview(); })) << "Alt+F4 ends the preview";
  EXPECT_EQ(GetMenu(main_), bar);
  EXPECT_TRUE(IsWindow(main_)) << "the close was the preview's";
  PostMessageA(main_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([this] { return !IsWindow(main_); }));
  app->m_pMainWnd = nullptr;
}

// A close met while a print job waits before a picture (the moment the printer is given) ends
// the job there, at once, as its Cancel does: no picture is drawn, nothing is printed, and the
// close comes once the job has ended.
TEST_F(LongWork, ACloseEndsAPrintJobAtThePictureBeingDrawn) {
  ASSERT_NO_FATAL_FAILURE(StartWithThreeTicked(1));
  const std::string before = plat::print::LastOutput();
  AnswerOk();  // the print type
  AnswerOk();  // the print dialog, on the built-in printer
  plat::faults::Arm("imaging.RenderToDC", 1, 1 << 30, 1);  // counts the pictures drawn
  CloseWhenHeld("imaging.LoadFile", 1);
  frame->SendMessage(WM_COMMAND, ID_LAYOUT_PRINT);
  hand_.join();
  EXPECT_EQ(plat::faults::Hits("imaging.RenderToDC"), 0);
  EXPECT_EQ(plat::print::LastOutput(), before) << "nothing printed";
  ExpectTheCloseAfterTheWork();
}

}  // namespace
