// A load on the window's thread gives way to a close asked of the program: the desktop's,
// a signal's or the lost display's. The control keeps the picture it held and answers
// cancelled, whether the close came before the load or between two of its bands; reading a
// file's header is not cut, and neither is a load on another thread. Each case runs in a
// process of its own: the close it asks is never delivered, and would stay asked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "Config.h"
#include "Faults.h"
#include "Pictures.h"
#include "TestEnv.h"
#include "display/InputEvent.h"
#include "display/Screen.h"
#include "imaging/ImagingCore.h"
#include "user/Driver.h"
#include "user/EndSignals.h"
#include "windows.h"

using namespace plat::imaging;
using namespace imagingtest;

namespace {

// Pictures of 300 rows (five bands) in each format the control writes, on drive C:.
struct Written {
  const char* path;
  short format;
};
constexpr Written kWritten[] = {{"C:\\cut\\p.jpg", 98}, {"C:\\cut\\p.bmp", 6}, {"C:\\cut\\p.tif", 3}};

void WritePictures() {
  std::filesystem::create_directories(testenv::DriveC() + "/cut");
  ImagingCore c;
  Give(c, Gradient(200, 300));
  for (const Written& w : kWritten) ASSERT_EQ(c.SaveFile(w.path, w.format, 24, 2, 0), status::kOk);
}

class LoadCut : public testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WritePictures();
  }
};

// How the close is asked.
enum class Asked { ByTheDesktop, ByTheDesktopAmongTheInput, ByASignal };

class LoadCutAsked : public LoadCut, public testing::WithParamInterface<Asked> {};

void Ask(Asked how) {
  switch (how) {
    case Asked::ByTheDesktop:
      plat::user::CloseFromDesktop();
      break;
    case Asked::ByTheDesktopAmongTheInput: {
      // Not yet taken from the back end's input: nothing pumps while the load runs.
      CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 60, 40, nullptr, nullptr, nullptr, nullptr);
      plat::user::driver::WaitIdle();
      plat::display::InputEvent quit;
      quit.kind = plat::display::InputEvent::Kind::Quit;
      plat::display::Screen::Get().PostInput(quit);
      break;
    }
    case Asked::ByASignal:
      raise(SIGTERM);
      // The signal is counted by a thread of its own: the close is asked once it has been.
      while (!plat::user::CloseWaiting()) usleep(1000);
      break;
  }
}

// Asked before the load: every format's load is given up at its first band, the held
// picture stays; the header is still read, and another thread's load goes on.
TEST_P(LoadCutAsked, BeforeTheLoadEveryFormatIsGivenUp) {
  EXPECT_EXIT(
      {
        plat::user::CloseOnEndSignals();  // this thread is the window's
        Ask(GetParam());
        bool ok = plat::user::CloseWaiting();
        ImagingCore c;
        const Dib held = Noise(8, 6);
        Give(c, held);
        for (const Written& w : kWritten) {
          ok = ok && c.LoadFile(w.path, 0, 0, -1) == status::kCancelled && c.Picture()->SamePixels(held);
          ok = ok && c.ReadFileInfo(w.path, 0) == status::kOk && c.LastFileInfo().height == 300;
        }
        Status elsewhere = -1;
        std::thread([&] {
          ImagingCore other;
          elsewhere = other.LoadFile(kWritten[0].path, 0, 0, -1);
        }).join();
        std::exit(ok && elsewhere == status::kOk ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(, LoadCutAsked,
                         testing::Values(Asked::ByTheDesktop, Asked::ByTheDesktopAmongTheInput, Asked::ByASignal),
                         [](const testing::TestParamInfo<Asked>& info) {
                           switch (info.param) {
                             case Asked::ByTheDesktop: return "ByTheDesktop";
                             case Asked::ByTheDesktopAmongTheInput: return "ByTheDesktopAmongTheInput";
                             default: return "ByASignal";
                           }
                         });

// Asked while the load is held between its first and second band: the load stops there.
TEST_F(LoadCut, ACloseAskedBetweenTwoBandsStopsTheLoadThere) {
  const std::string holds = testenv::ScratchDir() + "/cut-holds";
  std::filesystem::create_directories(holds);
  EXPECT_EXIT(
      {
        plat::user::CloseOnEndSignals();
        plat::config::Set("FAULT_HOLDS", holds);
        plat::faults::ArmAll("imaging.DecodeBand=hold:1:1");
        ImagingCore c;
        const Dib held = Noise(8, 6);
        Give(c, held);
        // Another hand: once the load waits at its second band, the desktop's close.
        std::thread hand([&] {
          const std::string pipe = holds + "/imaging.DecodeBand.1";
          int caught = -1;
          while ((caught = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) usleep(1000);
          plat::user::CloseFromDesktop();
          close(caught);
        });
        const Status st = c.LoadFile(kWritten[2].path, 0, 0, -1);
        hand.join();
        std::exit(st == status::kCancelled && c.Picture()->SamePixels(held) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
