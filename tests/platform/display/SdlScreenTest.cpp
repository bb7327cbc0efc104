#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Config.h"
#include "Faults.h"
#include "TestEnv.h"
#include "Xvfb.h"
#include "display/DisplayLoss.h"
#include "display/Png.h"
#include "display/Screen.h"

namespace {

using plat::display::Pixel;
using plat::display::Screen;

using testenv::Xvfb;

// The sdl back end on a private X server.
class SdlScreenOnXvfb : public testing::Test {
 protected:
  void SetUp() override {
    if (xvfb_.Display().empty()) GTEST_SKIP() << "Xvfb is not available";
    xvfb_.UseForSdl();
  }
  Xvfb xvfb_;
};

TEST_F(SdlScreenOnXvfb, ShowsTheScreenInAWindow) {
  Screen s(320, 240, "sdl");
  ASSERT_STREQ(s.BackendName(), "sdl");
  {
    auto a = s.Lock();
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) a.Row(y)[x] = (x < 160) ? 0x2040C0 : (y < 120 ? 0xFFFFFF : 0x00A000);
    a.MarkDirty(RECT{0, 0, 320, 240});
  }
  s.Present();

  std::vector<Pixel> shown;
  ASSERT_TRUE(s.ReadShown(shown));
  ASSERT_EQ(shown.size(), 320u * 240u);
  EXPECT_EQ(shown[10 * 320 + 10], 0x2040C0u);
  EXPECT_EQ(shown[10 * 320 + 300], 0xFFFFFFu);
  EXPECT_EQ(shown[200 * 320 + 300], 0x00A000u);

  std::string path = testenv::ScratchDir() + "/sdl.png";
  ASSERT_TRUE(plat::display::SavePng(s, path));
  auto img = plat::display::ReadPng(path);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->pixels, shown);
}

TEST_F(SdlScreenOnXvfb, DesktopInputReachesTheQueueAsWindowsWouldSeeIt) {
  Screen s(320, 240, "sdl");
  ASSERT_STREQ(s.BackendName(), "sdl");
  std::mutex m;
  std::condition_variable cv;
  int posted = 0;
  s.SetInputListener([&] {
    std::lock_guard lock(m);
    ++posted;
    cv.notify_all();
  });
  SDL_Event ev{};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_RIGHT;
  ev.button.x = 10;
  ev.button.y = 20;
  ev.button.clicks = 2;
  SDL_PushEvent(&ev);
  ev = SDL_Event{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_F5;
  SDL_PushEvent(&ev);
  ev = SDL_Event{};
  ev.type = SDL_TEXTINPUT;
  std::strcpy(ev.text.text, "あ");
  SDL_PushEvent(&ev);
  {
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return posted >= 3; }));
  }
  using Kind = plat::display::InputEvent::Kind;
  plat::display::InputEvent in;
  std::vector<plat::display::InputEvent> got;
  while (s.PopInput(in))
    if (in.kind != Kind::MouseMove) got.push_back(in);  // the window manager may add moves of its own
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, Kind::MouseDown);
  EXPECT_EQ(got[0].button, static_cast<uint32_t>(plat::display::InputEvent::RButton));
  EXPECT_EQ(got[0].x, 10);
  EXPECT_EQ(got[0].y, 20);
  EXPECT_EQ(got[0].clicks, 2);
  EXPECT_EQ(got[1].kind, Kind::KeyDown);
  EXPECT_EQ(got[1].key, SDLK_F5);
  EXPECT_EQ(got[2].kind, Kind::Text);
  EXPECT_EQ(got[2].text, "あ");
}

// The X server ends under an sdl screen: the loss goes once to the program's close, with a note,
// and the screen goes on as one that shows nothing: a read-back answers at once, and the screen's
// end does not wait for the back end's thread, which met the loss and waits for the process's end.
TEST(SdlScreenLosingItsServer, HandsTheLossToTheCloseAndEnds) {
  auto xvfb = std::make_unique<Xvfb>();
  if (xvfb->Display().empty()) GTEST_SKIP() << "Xvfb is not available";
  xvfb->UseForSdl();
  using plat::display::DisplayLoss;
  std::mutex m;
  std::condition_variable cv;
  int closes = 0;
  DisplayLoss::SetCloser([&] {
    std::lock_guard lock(m);
    ++closes;
    cv.notify_all();
  });
  auto s = std::make_unique<Screen>(320, 240, "sdl");
  ASSERT_STREQ(s->BackendName(), "sdl");
  const std::string name = xvfb->Display();
  testing::internal::CaptureStderr();
  xvfb.reset();
  {
    std::unique_lock lock(m);
    EXPECT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return closes > 0; }));
  }
  EXPECT_TRUE(DisplayLoss::Happened());
  {
    auto a = s->Lock();
    a.MarkDirty(RECT{0, 0, 320, 240});
  }
  s->Present();
  std::vector<Pixel> shown;
  EXPECT_FALSE(s->ReadShown(shown));
  s.reset();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("lumora: the X display " + name + " is gone"), std::string::npos) << err;
  std::lock_guard lock(m);
  EXPECT_EQ(closes, 1);
  DisplayLoss::SetCloser(nullptr);
}

// Where no X server lets it in, the sdl screen shows nowhere and says why, naming DISPLAY and
// the server's own reason; it writes nothing itself (the process's screen tells the user once).
TEST(SdlScreen, SaysWhyWhereNoXServerLetsItIn) {
  const auto refusing = Xvfb::Refusing(testenv::ScratchDir());
  struct Case {
    std::string display;  // "": unset
    std::string why;      // what Failure() begins with
    std::string reason;   // and holds besides
  };
  std::vector<Case> cases = {{"", "DISPLAY is not set, so there is no X display to show them on", ""},
                             {":4047", "no X server answers at DISPLAY=:4047", ""}};
  if (!refusing->Display().empty())
    cases.push_back({refusing->Display(),
                     "the X server at DISPLAY=" + refusing->Display() + " refused the connection (",
                     "Authorization required"});
  setenv("SDL_VIDEODRIVER", "x11", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    if (c.display.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", c.display.c_str(), 1);
    testing::internal::CaptureStderr();
    Screen s(100, 100, "sdl");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(s.BackendName(), "none");
    EXPECT_EQ(s.Failure().rfind(c.why, 0), 0u) << s.Failure();
    EXPECT_NE(s.Failure().find(c.reason), std::string::npos) << s.Failure();
    EXPECT_EQ(err, "");
  }
  unsetenv("DISPLAY");
}

// The server answers the first question and is gone when SDL opens the window (held there
// meanwhile): the screen says that nobody answers there any more, with SDL's own words. The
// server is reached by the network, where no server that takes its number afterwards answers.
TEST(SdlScreen, SaysWhyWhenItsServerGoesAsTheWindowOpens) {
  auto xvfb = std::make_unique<Xvfb>("", true);
  if (xvfb->Display().empty()) GTEST_SKIP() << "Xvfb is not available";
  xvfb->UseForSdl();
  const std::string name = xvfb->Display();
  constexpr const char* kStart = "display.SdlStart";
  plat::faults::Hold(kStart);
  std::unique_ptr<Screen> s;
  std::thread opening([&] { s = std::make_unique<Screen>(320, 240, "sdl"); });
  // The start waits at the point until it is let go: this look cannot miss it.
  while (plat::faults::Hits(kStart) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  xvfb.reset();
  plat::faults::Release(kStart);
  opening.join();
  plat::faults::Disarm(kStart);
  ASSERT_TRUE(s);
  EXPECT_STREQ(s->BackendName(), "none");
  const std::string why = s->Failure();
  EXPECT_EQ(why.rfind("no X server answers at DISPLAY=" + name + " any more (SDL: ", 0), 0u) << why;
  EXPECT_EQ(why.back(), ')') << why;
}

// A process whose own screen cannot be shown ends as an X client that cannot open its display:
// the reason once on stderr, status 1. A program asks first (Open) and ends by itself; any
// other user of the screen ends where it asks for it.
TEST(SdlScreenDeathTest, AProcessWhoseScreenCannotBeShownEndsWithStatus1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // A fresh run of this program, whose end here does not remove its scratch folder.
        std::filesystem::remove_all(testenv::ScratchDir());
        plat::config::Set("DISPLAY", "sdl");
        unsetenv("DISPLAY");
        if (Screen::Open()) std::_Exit(0);
        Screen::Get();
        std::_Exit(2);
      },
      testing::ExitedWithCode(1), "cannot show its windows: DISPLAY is not set");
}

}  // namespace
