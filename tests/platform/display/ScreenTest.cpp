/*
 * Exercises the pixel screen: the process-wide screen and its defaults, choosing a back end and
 * size from settings, the dirty rectangle, drawing from several threads, what the headless back
 * end has been handed, clipped copies, the input queue and PNG screenshots. Drawing goes through
 * Lock, whose Row gives pixel rows and whose MarkDirty records what changed; Present hands the
 * dirty area to the back end and empties it, and ReadShown reads back what the back end holds. The
 * ScreenPng tests draw on the shared Screen::Get(), so they paint their own background over
 * whatever earlier tests left. Tests that change a setting set it back to nullopt before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "Config.h"
#include "TestEnv.h"
#include "display/Png.h"
#include "display/Screen.h"
#include "windows.h"

namespace {

using plat::display::Pixel;
using plat::display::Screen;

// Writes the colour under a single lock, then marks r dirty so a later Present hands it on; r is
// not clipped here, so callers keep it inside the screen.
void Fill(Screen& s, const RECT& r, Pixel colour) {
  auto access = s.Lock();
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x) access.Row(y)[x] = colour;
  access.MarkDirty(r);
}

// The tests name the headless screen; the process's screen is 1280 x 1024 unless set otherwise.
TEST(Screen, ProcessScreenIsTheNamedBackEnd1280x1024ByDefault) {
  EXPECT_TRUE(Screen::Open());
  Screen& s = Screen::Get();
  EXPECT_EQ(s.Width(), 1280);
  EXPECT_EQ(s.Height(), 1024);
  EXPECT_STREQ(s.BackendName(), "headless");
  // An empty Failure() goes with a back end that was found and opened.
  EXPECT_TRUE(s.Failure().empty());
  EXPECT_EQ(&s, &Screen::Get());
}

// A program opens its window on the X display unless the memory-only screen is named.
TEST(Screen, TheBackEndIsSdlUnlessAnotherIsNamed) {
  const struct {
    std::optional<std::string> setting;
    const char* backend;
  } cases[] = {{"", "sdl"}, {"sdl", "sdl"}, {"headless", "headless"}};
  // An empty setting counts as no setting and gives sdl; the loop leaves the last case set, so
  // DISPLAY is unset afterwards for later tests.
  for (const auto& c : cases) {
    plat::config::Set("DISPLAY", c.setting);
    EXPECT_EQ(plat::display::BackendSetting(), c.backend) << c.setting.value_or("(unset)");
  }
  plat::config::Set("DISPLAY", std::nullopt);
}

TEST(Screen, SettingsChooseSize) {
  plat::config::Set("SCREEN", "800x600");
  auto s = Screen::FromSettings();
  EXPECT_EQ(s->Width(), 800);
  EXPECT_EQ(s->Height(), 600);
  // A size that does not parse falls back to 1280 x 1024 instead of failing.
  plat::config::Set("SCREEN", "huge");  // malformed: the default size
  s = Screen::FromSettings();
  EXPECT_EQ(s->Width(), 1280);
  plat::config::Set("SCREEN", std::nullopt);
}

TEST(Screen, ParsesSizeSetting) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {{"1280x1024", true, 1280, 1024}, {"640x480", true, 640, 480}, {"640x", false, 0, 0},
               {"x480", false, 0, 0},           {"640x480x2", false, 0, 0}, {"10x10", false, 0, 0},
               {"-640x480", false, 0, 0},       {"99999x480", false, 0, 0}};
  // "10x10" and "99999x480" are well formed yet refused, so sizes have bounds at both ends; w and
  // h are checked only on success, since a refusal promises nothing about them.
  for (const auto& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(plat::display::ParseScreenSize(c.text, w, h), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.text;
      EXPECT_EQ(h, c.h) << c.text;
    }
  }
}

// A misspelt back end is no quiet headless run: the screen shows nowhere and says which
// names there are.
TEST(Screen, AnUnknownBackEndIsRefusedNamingTheChoices) {
  // The three-argument constructor names the back end; a name it does not know leaves "none" and a
  // message listing the names it takes.
  Screen s(100, 100, "teletype");
  EXPECT_STREQ(s.BackendName(), "none");
  EXPECT_EQ(s.Failure(), "no display back end is called \"teletype\" (LUMORA_DISPLAY takes sdl or headless)");
  Fill(s, RECT{0, 0, 10, 10}, 0x123456);
  s.Present();  // still a screen in memory for whoever holds it
  // Copy with a null rectangle still returns the pixels, here the one at (0, 0).
  EXPECT_EQ(s.Copy(RECT{0, 0, 1, 1}, nullptr).at(0), 0x123456u);
}

TEST(Screen, DirtyAreaIsUnionClippedAndClearedByPresent) {
  Screen s(100, 80);
  // A fresh screen has nothing dirty: its rectangle is empty.
  EXPECT_EQ(s.Dirty().right, 0);
  Fill(s, RECT{10, 10, 20, 20}, 0xFF0000);
  {
    auto a = s.Lock();
    a.MarkDirty(RECT{90, 70, 150, 150});  // beyond the edge: clipped
    a.MarkDirty(RECT{5, 5, 5, 50});       // empty: ignored
  }
  // The union of {10,10,20,20} and the clipped {90,70,100,80} is {10,10,100,80}; the zero-width
  // {5,5,5,50} adds nothing, or left and top would be 5.
  RECT d = s.Dirty();
  EXPECT_EQ(d.left, 10);
  EXPECT_EQ(d.top, 10);
  EXPECT_EQ(d.right, 100);
  EXPECT_EQ(d.bottom, 80);
  s.Present();
  d = s.Dirty();
  // Present leaves an empty rectangle, with right no greater than left.
  EXPECT_TRUE(d.right <= d.left);
}

// Four threads each fill and present their own 16 rows, so row y ends up as 0x010101 * (y / 16 +
// 1); row 40, from thread 2, holds 0x030303. Only column 63 is checked per row.
TEST(Screen, DrawingFromManyThreadsKeepsEveryPixel) {
  Screen s(64, 64);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&s, t] {
      for (int y = t * 16; y < t * 16 + 16; ++y) {
        Fill(s, RECT{0, y, 64, y + 1}, 0x010101u * (t + 1));
        s.Present();
      }
    });
  for (auto& th : threads) th.join();
  RECT got;
  auto px = s.Copy(RECT{0, 0, 64, 64}, &got);
  for (int y = 0; y < 64; ++y) ASSERT_EQ(px[y * 64 + 63], 0x010101u * (y / 16 + 1)) << y;
}

// The memory-only back end keeps what it was handed, as a window shows it: what was drawn
// and never presented is not there.
TEST(Screen, HeadlessShowsWhatItWasHandedOnly) {
  Screen s(60, 40);
  Fill(s, RECT{0, 0, 10, 10}, 0xFF0000);
  s.Present();
  Fill(s, RECT{20, 0, 30, 10}, 0x00FF00);
  std::vector<Pixel> shown;
  // ReadShown returns the whole screen row by row, width * height pixels.
  ASSERT_TRUE(s.ReadShown(shown));
  ASSERT_EQ(shown.size(), 60u * 40u);
  EXPECT_EQ(shown[5 * 60 + 5], 0xFF0000u);
  // Index 5 * 60 + 25 is (25, 5): the green drawn after the last Present has not been handed on,
  // so it is still 0.
  EXPECT_EQ(shown[5 * 60 + 25], 0u);
  s.Present();
  ASSERT_TRUE(s.ReadShown(shown));
  EXPECT_EQ(shown[5 * 60 + 25], 0x00FF00u);
}

// Once presenting has started, what was drawn reaches the back end a moment later without
// a present: a thread that draws and works on without returning to its loop is seen.
TEST(Screen, WhatWaitsForAPresentIsHandedOnByTheScreensOwnThread) {
  Screen s(60, 40);
  s.StartPresenting();
  // A second start must do no harm.
  s.StartPresenting();  // once is enough
  Fill(s, RECT{20, 10, 40, 30}, 0x3366CC);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::vector<Pixel> shown;
  bool handed = false;
  // Polls every 5 ms for up to 30 s; index 20 * 60 + 30 is (30, 20), inside the filled rectangle.
  while (!handed && std::chrono::steady_clock::now() < deadline) {
    ASSERT_TRUE(s.ReadShown(shown));
    handed = shown[20 * 60 + 30] == 0x3366CCu;
    if (!handed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(handed);
  // The screen's own thread cleared the dirty area when it handed the pixels on.
  EXPECT_TRUE(s.Dirty().right <= s.Dirty().left);  // nothing waits any more
}

TEST(Screen, CopyClipsToTheScreen) {
  Screen s(50, 40);
  Fill(s, RECT{45, 35, 50, 40}, 0x123456);
  RECT got;
  // The request {40,30,60,60} is clipped to {40,30,50,40}: 10 x 10 = 100 pixels. px[0] is (40,
  // 30), outside the fill, and px[99] is (49, 39), inside it.
  auto px = s.Copy(RECT{40, 30, 60, 60}, &got);
  EXPECT_EQ(got.left, 40);
  EXPECT_EQ(got.right, 50);
  EXPECT_EQ(got.bottom, 40);
  ASSERT_EQ(px.size(), 100u);
  EXPECT_EQ(px[0], 0u);
  EXPECT_EQ(px[99], 0x123456u);
  // A rectangle wholly outside the screen gives no pixels.
  EXPECT_TRUE(s.Copy(RECT{60, 60, 70, 70}, &got).empty());
}

TEST(Screen, InputQueueKeepsOrderAndWakesListener) {
  Screen s(10, 10);
  int woken = 0;
  s.SetInputListener([&] { ++woken; });
  plat::display::InputEvent a;
  a.kind = plat::display::InputEvent::Kind::MouseDown;
  a.x = 3;
  plat::display::InputEvent b;
  b.kind = plat::display::InputEvent::Kind::KeyDown;
  b.key = 0x61;
  s.PostInput(a);
  s.PostInput(b);
  // The listener ran inside each PostInput, once per event, before any pop.
  EXPECT_EQ(woken, 2);
  plat::display::InputEvent got;
  ASSERT_TRUE(s.PopInput(got));
  EXPECT_EQ(got.kind, plat::display::InputEvent::Kind::MouseDown);
  EXPECT_EQ(got.x, 3);
  ASSERT_TRUE(s.PopInput(got));
  EXPECT_EQ(got.key, 0x61);
  // Events come out in posting order, and PopInput answers false once the queue is empty.
  EXPECT_FALSE(s.PopInput(got));
}

TEST(ScreenPng, ScreenshotOfRectangleReadsBack) {
  Screen& s = Screen::Get();
  // Black first, so this test does not depend on what earlier tests drew.
  Fill(s, RECT{0, 0, 40, 30}, 0x000000);
  Fill(s, RECT{10, 5, 20, 15}, 0x3366CC);
  Fill(s, RECT{20, 15, 30, 25}, 0xFFFFFF);
  std::string path = testenv::ScratchDir() + "/shot.png";
  RECT r{5, 5, 35, 25};
  ASSERT_TRUE(plat::display::SavePng(path, &r));
  auto img = plat::display::ReadPng(path);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 30);
  EXPECT_EQ(img->height, 20);
  // Image pixel (col, row) is screen (col + 5, row + 5), at index row * 30 + col.
  EXPECT_EQ(img->pixels[0], 0u);                          // screen (5,5)
  EXPECT_EQ(img->pixels[0 * 30 + 5], 0x3366CCu);          // screen (10,5)
  EXPECT_EQ(img->pixels[10 * 30 + 15], 0xFFFFFFu);        // screen (20,15)
  EXPECT_EQ(img->pixels[19 * 30 + 29], 0u);               // screen (34,24)
}

TEST(ScreenPng, TextOnTheDesktopDcReachesTheScreenshot) {
  HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 0));
  ASSERT_TRUE(TextOutA(dc, 100, 200, "Lumora", 6));
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  Screen::Get().Present();
  // Handed to the back end, by this present or by the screen's own thread before it.
  std::vector<Pixel> shown;
  ASSERT_TRUE(Screen::Get().ReadShown(shown));
  const int width = Screen::Get().Width();
  // (100, 204) is the first block's top-left pixel; (146, 215) is the sixth block's last: 100 + 5
  // * 8 + 6 and 204 + 11.
  EXPECT_EQ(shown[static_cast<size_t>(204) * width + 100], 0xFFFF00u);
  EXPECT_EQ(shown[static_cast<size_t>(215) * width + 146], 0xFFFF00u);

  std::string path = testenv::ScratchDir() + "/text.png";
  RECT r{90, 190, 190, 230};
  ASSERT_TRUE(plat::display::SavePng(path, &r));
  auto img = plat::display::ReadPng(path);
  ASSERT_TRUE(img);
  // Six 7 x 12 test-font blocks, 8 pixels apart, from (100, 204).
  int yellow = 0, left = 1000, right = 0, top = 1000, bottom = 0;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x)
      if (img->pixels[y * img->width + x] == 0xFFFF00) {
        ++yellow;
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  EXPECT_EQ(yellow, 6 * 7 * 12);
  EXPECT_EQ(left + 90, 100);
  // 147 = 100 + 5 * 8 + 7: the sixth block's right edge, exclusive.
  EXPECT_EQ(right + 90, 147);
  EXPECT_EQ(top + 190, 204);
  EXPECT_EQ(bottom + 190, 216);
}

TEST(ScreenPng, WholeScreenAndFailures) {
  std::string path = testenv::ScratchDir() + "/all.png";
  // Without a rectangle, the whole screen is saved.
  ASSERT_TRUE(plat::display::SavePng(path));
  auto img = plat::display::ReadPng(path);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, Screen::Get().Width());
  EXPECT_EQ(img->height, Screen::Get().Height());

  RECT outside{5000, 5000, 5100, 5100};
  EXPECT_FALSE(plat::display::SavePng(testenv::ScratchDir() + "/none.png", &outside));
  EXPECT_FALSE(plat::display::SavePng(testenv::ScratchDir() + "/no/such/folder.png"));
  EXPECT_FALSE(plat::display::ReadPng(testenv::ScratchDir() + "/missing.png"));
  std::string junk = testenv::ScratchDir() + "/junk.png";
  FILE* f = fopen(junk.c_str(), "wb");
  // A PNG signature followed by junk must still be refused.
  fputs("\x89PNG\r\n\x1a\nnot really", f);
  fclose(f);
  EXPECT_FALSE(plat::display::ReadPng(junk));
}

TEST(ScreenPng, WritesAnyBufferWithStride) {
  std::vector<Pixel> buf = {0x010203, 0x040506, 0xDEAD, 0x0A0B0C, 0x0D0E0F, 0xBEEF};
  std::string path = testenv::ScratchDir() + "/buf.png";
  // The stride is 3 pixels per row, so rows start at buf[0] and buf[3], skipping 0xDEAD and
  // 0xBEEF.
  ASSERT_TRUE(plat::display::WritePng(path, buf.data(), 2, 2, 3));
  auto img = plat::display::ReadPng(path);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->pixels, (std::vector<Pixel>{0x010203, 0x040506, 0x0A0B0C, 0x0D0E0F}));
  // A stride shorter than the width is refused.
  EXPECT_FALSE(plat::display::WritePng(path, buf.data(), 2, 2, 1));
}

}  // namespace
