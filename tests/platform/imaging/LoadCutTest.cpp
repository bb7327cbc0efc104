// A load on the window's thread gives way to a close asked of the program: the desktop's,
// a signal's or the lost display's. The control keeps the picture it held and answers
// cancelled, whether the close came before the load or between two of its bands; reading a
// file's header is not cut, and neither is a load on another thread. So does a picture
// rendered onto a printer's page, between two bands of rows. Each case that asks a close runs
// in a process of its own: the close it asks is never delivered, and would stay asked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "Config.h"
#include "Faults.h"
#include "HandleTable.h"
#include "Pictures.h"
#include "TestEnv.h"
#include "display/InputEvent.h"
#include "display/Screen.h"
#include "imaging/ImagingCore.h"
#include "print/PrinterTarget.h"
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

// In a case's own process, on the window's thread: `work`, held at the second pass of `point`
// (its second band), where another hand asks the desktop's close and lets it go on. What `work`
// answers.
Status CloseAtTheSecondBand(const std::string& point, const std::function<Status()>& work) {
  const std::string holds = testenv::ScratchDir() + "/holds-" + point;
  std::filesystem::create_directories(holds);
  plat::user::CloseOnEndSignals();
  plat::config::Set("FAULT_HOLDS", holds);
  plat::faults::ArmAll(point + "=hold:1:1");
  std::thread hand([&] {
    const std::string pipe = holds + "/" + point + ".1";
    int caught = -1;
    while ((caught = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) usleep(1000);
    plat::user::CloseFromDesktop();
    close(caught);
  });
  const Status st = work();
  hand.join();
  return st;
}

// Asked while the load is held between its first and second band: the load stops there.
TEST_F(LoadCut, ACloseAskedBetweenTwoBandsStopsTheLoadThere) {
  EXPECT_EXIT(
      {
        ImagingCore c;
        const Dib held = Noise(8, 6);
        Give(c, held);
        const Status st =
            CloseAtTheSecondBand("imaging.DecodeBand", [&] { return c.LoadFile(kWritten[2].path, 0, 0, -1); });
        std::exit(st == status::kCancelled && c.Picture()->SamePixels(held) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// ---- a print's rendering

// Onto a printer's page a picture is drawn band by band, each band the whole stretch clipped to
// it: the page gets the pixels a drawing at once (onto a memory picture) gives, shrunk or
// enlarged.
TEST_F(LoadCut, APageIsRenderedInBandsAsItIsDrawnAtOnce) {
  ImagingCore source;
  Give(source, Noise(300, 200));
  for (const SIZE size : {SIZE{150, 100}, SIZE{700, 500}}) {
    SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
    const HDC page = plat::print::CreatePrinterDc(nullptr);
    ASSERT_NE(page, nullptr);
    ImagingCore memory;
    Give(memory, Flat(size.cx + 8, size.cy + 8, 24, 255, 255, 255));
    const HDC drawn = plat::ToHandle<HDC>(uint32_t(memory.GetImageDC()));
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(source.RenderToDC(page, 4, 4, float(size.cx), float(size.cy)), status::kOk);
    ASSERT_EQ(source.RenderToDC(drawn, 4, 4, float(size.cx), float(size.cy)), status::kOk);
    ASSERT_EQ(memory.ReleaseImageDC(), status::kOk);
    int differing = 0;
    for (int y = 0; y < size.cy + 8; ++y)
      for (int x = 0; x < size.cx + 8; ++x)
        differing += LONG(GetPixel(page, x, y)) != memory.GetPixel(float(x), float(y));
    EXPECT_EQ(differing, 0);
    DeleteDC(page);
  }
}

// A close asked while a page is rendered (held between its first and second band) stops the
// rendering there: cancelled, the rows below the first band left white. The same close cuts
// nothing drawn onto another DC (a memory picture, as the save's check of grey pictures draws).
TEST_F(LoadCut, ACloseAskedWhileAPageIsRenderedStopsItBetweenTwoBands) {
  EXPECT_EXIT(
      {
        ImagingCore c;
        Give(c, Flat(200, 300, 24, 0, 0, 0));
        const HDC page = plat::print::CreatePrinterDc(nullptr);
        // 1:1, in bands of 64 rows.
        const Status st =
            CloseAtTheSecondBand("imaging.RenderBand", [&] { return c.RenderToDC(page, 0, 0, 200, 300); });
        bool ok = st == status::kCancelled && GetPixel(page, 100, 10) == RGB(0, 0, 0) &&
                  GetPixel(page, 100, 200) == RGB(255, 255, 255);
        ImagingCore memory;
        Give(memory, Flat(200, 300, 24, 255, 255, 255));
        const HDC drawn = plat::ToHandle<HDC>(uint32_t(memory.GetImageDC()));
        ok = ok && plat::user::CloseWaiting() && c.RenderToDC(drawn, 0, 0, 200, 300) == status::kOk;
        ok = ok && memory.ReleaseImageDC() == status::kOk && memory.GetPixel(100, 200) == LONG(RGB(0, 0, 0));
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
