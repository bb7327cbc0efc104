// Print preview: the view's pages drawn scaled into the frame, next and previous,
// print and close, and a screenshot of it.
#include <signal.h>

#include <cstdlib>
#include <set>

#include "AfxPrintIds.h"
#include "CPreviewView.h"
#include "Config.h"
#include "PrintFixture.h"
#include "TestEnv.h"
#include "display/Png.h"
#include "user/Driver.h"
#include "user/EndSignals.h"

namespace printing {
namespace {

namespace drv = plat::user::driver;

using Calls = std::vector<std::string>;

class Preview : public PrintFixture {
 protected:
  void SetUp() override {
    // LUMORA_PREVIEW_SHOT names a file to keep the screenshot in (the documentation's copy),
    // drawn with the installed Japanese font.
    if (std::getenv("LUMORA_PREVIEW_SHOT")) setenv("LUMORA_FONT", "", 1);
    PrintFixture::SetUp();
  }
  CPreviewView* Start() {
    view->OnFilePrintPreview();
    auto* preview = dynamic_cast<CPreviewView*>(frame->GetActiveView());
    if (preview) Paint(preview);
    return preview;
  }
  static void Paint(CWnd* w) {
    w->Invalidate(FALSE);
    w->UpdateWindow();
  }
  // Close and Print end the preview: the object is gone when the command returns.
  static void Command(CPreviewView* preview, UINT id) {
    HWND hwnd = preview->GetSafeHwnd();
    ::SendMessageA(hwnd, WM_COMMAND, id, 0);
    if (::IsWindow(hwnd)) Paint(preview);
  }
  static bool Enabled(CPreviewView* preview, int id) { return ::IsWindowEnabled(::GetDlgItem(preview->GetButtonBar(), id)); }
  static std::string BarText(CPreviewView* preview, int id) {
    char text[64] = {};
    ::GetDlgItemTextA(preview->GetButtonBar(), id, text, sizeof text);
    return text;
  }
  static std::string PageText(CPreviewView* preview) { return BarText(preview, AFX_ID_PREVIEW_NUMPAGE); }
  // Whether the screen shows page n's square where the preview puts it.
  bool SquareOnScreen(CPreviewView* preview, UINT page) {
    CRect paper = preview->GetPageRect();
    double scale = paper.Width() / 2480.0;
    CRect sq = SquareOf(page);
    CPoint p(paper.left + static_cast<int>((50 + sq.CenterPoint().x) * scale),
             paper.top + static_cast<int>((50 + sq.CenterPoint().y) * scale));
    preview->ClientToScreen(&p);
    HDC screen = ::GetDC(nullptr);
    COLORREF c = ::GetPixel(screen, p.x, p.y);
    ::ReleaseDC(nullptr, screen);
    return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60;
  }
};

// A view that takes long over a page lets messages through while it draws it; the preview's
// own paint among them (the preview invalidated meanwhile) is never a page begun inside the
// one being drawn, on the same page: it comes once that page is done.
TEST_F(Preview, APaintMetWhileAPageIsDrawnComesAfterIt) {
  CPreviewView* preview = Start();
  ASSERT_NE(preview, nullptr);
  view->calls.clear();
  view->whileDrawingAPreviewPage = [preview] {
    preview->Invalidate(FALSE);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  };
  Paint(preview);
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  EXPECT_EQ(view->deepest, 1) << "no page drawn inside another";
  EXPECT_EQ(view->calls, (Calls{"preview 1", "preview 1"})) << "the paint met comes after";
  EXPECT_TRUE(SquareOnScreen(preview, 1));
  Command(preview, AFX_ID_PREVIEW_CLOSE);
}

// The preview's bar is the user's only way on or out of it while a page is drawn: a button
// clicked meanwhile is neither lost nor acted on inside the page. The page is told that a
// command waits (it may stop drawing), and the command acts once the page is done.
TEST_F(Preview, ABarButtonClickedWhileAPageIsDrawnActsOnceThePageIsDone) {
  struct Case {
    UINT button;
    Calls after;  // what the view was asked once the click was met
  } cases[] = {{AFX_ID_PREVIEW_NEXT, {"preview 1", "preview 2"}}, {AFX_ID_PREVIEW_CLOSE, {"preview 1", "end preview"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    CPreviewView* preview = Start();
    ASSERT_NE(preview, nullptr);
    view->calls.clear();
    bool waiting = false;
    view->whileDrawingAPreviewPage = [&] {
      RECT button;
      ::GetWindowRect(::GetDlgItem(preview->GetButtonBar(), static_cast<int>(c.button)), &button);
      drv::Click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
      drv::WaitIdle();
      waiting = preview->IsCommandWaiting() != FALSE;
    };
    const HWND hwnd = preview->GetSafeHwnd();
    Paint(preview);
    EXPECT_TRUE(waiting) << "the page is told of the click";
    EXPECT_EQ(view->calls, Calls{"preview 1"}) << "nothing acts inside the page";
    drv::WaitIdle();
    if (::IsWindow(hwnd)) ::UpdateWindow(hwnd);  // the page the command asked for, once
    EXPECT_EQ(view->calls, c.after);
    EXPECT_EQ(view->deepest, 1);
    if (::IsWindow(hwnd)) {
      EXPECT_TRUE(SquareOnScreen(preview, 2));
      Command(preview, AFX_ID_PREVIEW_CLOSE);
    }
    EXPECT_EQ(frame->GetActiveView(), view);
  }
}

// While the preview shows, the frame's menu bar and accelerators are away (no command of the
// frame starts inside the preview by them); they are back once it has ended.
TEST_F(Preview, TheFramesMenuBarAndAcceleratorsAreAwayWhileItShows) {
  HMENU bar = ::CreateMenu();
  ::AppendMenuA(bar, MF_STRING, ID_FILE_PRINT, "&Print");
  ::SetMenu(frame->GetSafeHwnd(), bar);
  ACCEL print{FCONTROL | FVIRTKEY, 'P', ID_FILE_PRINT};
  HACCEL keys = ::CreateAcceleratorTable(&print, 1);
  frame->m_hAccelTable = keys;
  CPreviewView* preview = Start();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);
  EXPECT_EQ(frame->m_hAccelTable, nullptr);
  // The preview still fills the client area, which the menu bar no longer takes.
  CRect client, shown;
  frame->GetClientRect(&client);
  preview->GetClientRect(&shown);
  EXPECT_EQ(shown.Size(), client.Size());
  Command(preview, AFX_ID_PREVIEW_CLOSE);
  EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), bar);
  EXPECT_EQ(frame->m_hAccelTable, keys);
  frame->m_hAccelTable = nullptr;
  ::DestroyAcceleratorTable(keys);
}

// ---- The preview's keys

// The menu bar and the frame's accelerators are away during a preview: its bar is the only way
// on or out, and it answers the keyboard. Page Down and Page Up turn the pages, Esc closes, and
// the bar's mnemonics act as its buttons, in the bar's language; whether the page or the bar
// has the keys, and while a page is drawn (then in their turn, once it is) as after it.
class PreviewKeys : public Preview {
 protected:
  void TearDown() override {
    plat::config::Set("LCID", std::nullopt);
    Preview::TearDown();
  }
  // A key pressed, and what it queued handled as the program's loop does: each window on the
  // way up from the message's own sees it first.
  static void Press(UINT vk, unsigned modifiers) {
    drv::PressKey(vk, modifiers);
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (AfxGetThread()->PreTranslateMessage(&m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessageA(&m);
    }
  }
};

// While a page is drawn (true) or once it is (false).
class PreviewKeysAt : public PreviewKeys, public testing::WithParamInterface<bool> {};

TEST_P(PreviewKeysAt, TurnThePagesAndCloseWhereverTheKeysAre) {
  const bool duringAPage = GetParam();
  struct Key {
    const char* name;
    UINT vk;
    unsigned modifiers;
    bool bar;          // a button of the bar has the keys (else the page)
    UINT from;         // the page shown when it is pressed
    UINT page;         // the page shown after it; 0: the preview has ended
    int prints = 0;    // print commands given to the main window
    bool waits = true;  // a command waits for the page being drawn (a grey button's mnemonic gives none)
  };
  const Key keys[] = {
      {"Page Down", VK_NEXT, drv::kNone, false, 1, 2},
      {"Page Up", VK_PRIOR, drv::kNone, true, 2, 1},
      {"Alt+N", 'N', drv::kAlt, false, 1, 2},
      {"Alt+N", 'N', drv::kAlt, true, 1, 2},
      {"Alt+V", 'V', drv::kAlt, true, 2, 1},
      {"Esc", VK_ESCAPE, drv::kNone, false, 2, 0},
      {"Esc", VK_ESCAPE, drv::kNone, true, 2, 0},
      {"Alt+C", 'C', drv::kAlt, false, 2, 0},
      {"Alt+P", 'P', drv::kAlt, true, 1, 0, 1},
      {"Page Down on the last page", VK_NEXT, drv::kNone, false, 3, 3},
      {"Alt+V on the first page", 'V', drv::kAlt, false, 1, 1, 0, false},
  };
  for (const char* lcid : {"0x0411", "0x0409"})
    for (const Key& key : keys) {
      SCOPED_TRACE(std::string(lcid) + (key.bar ? ", the bar" : ", the page") + " has the keys: " + key.name);
      plat::config::Set("LCID", lcid);
      CPreviewView* preview = Start();
      ASSERT_NE(preview, nullptr);
      // The page it is pressed on is drawn with the key (during) or before it (after).
      for (UINT page = 1; page < key.from; ++page) preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
      ASSERT_EQ(preview->GetCurrentPage(), key.from);
      const HWND hwnd = preview->GetSafeHwnd();
      ::SetFocus(key.bar ? ::GetDlgItem(preview->GetButtonBar(), AFX_ID_PREVIEW_PRINT) : hwnd);
      frame->printCommands = 0;
      const std::string shown = "preview " + std::to_string(key.from);
      if (duringAPage) {
        view->calls.clear();
        bool waiting = false;
        Calls meanwhile;
        view->whileDrawingAPreviewPage = [&] {
          Press(key.vk, key.modifiers);
          waiting = preview->IsCommandWaiting() != FALSE;
          meanwhile = view->calls;
        };
        Paint(preview);
        EXPECT_EQ(waiting, key.waits) << "the page is told of the key";
        EXPECT_EQ(meanwhile, Calls{shown}) << "nothing acts inside the page";
        drv::WaitIdle();
      } else {
        ::UpdateWindow(hwnd);
        Press(key.vk, key.modifiers);
      }
      if (::IsWindow(hwnd)) ::UpdateWindow(hwnd);
      EXPECT_EQ(view->deepest, 1);
      EXPECT_EQ(frame->printCommands, key.prints);
      if (key.page == 0) {
        EXPECT_FALSE(::IsWindow(hwnd)) << "the preview has ended";
        EXPECT_EQ(view->calls.back(), "end preview");
        EXPECT_EQ(frame->GetActiveView(), view);
        continue;
      }
      ASSERT_TRUE(::IsWindow(hwnd));
      EXPECT_EQ(preview->GetCurrentPage(), key.page);
      EXPECT_TRUE(SquareOnScreen(preview, key.page));
      Command(preview, AFX_ID_PREVIEW_CLOSE);
    }
}

INSTANTIATE_TEST_SUITE_P(, PreviewKeysAt, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "DuringAPage" : "AfterThePage");
});

// The mnemonics are those the bar shows, in the language of the locale.
TEST_F(PreviewKeys, TheBarShowsItsMnemonicsInTheLocalesLanguage) {
  struct Texts {
    const char* lcid;
    const char *print, *next, *prev, *close;
  } locales[] = {{"0x0411", "印刷(&P)...", "次ページ(&N)", "前ページ(&V)", "閉じる(&C)"},
                 {"0x0409", "&Print...", "&Next Page", "Pre&v Page", "&Close"}};
  for (const Texts& t : locales) {
    SCOPED_TRACE(t.lcid);
    plat::config::Set("LCID", t.lcid);
    CPreviewView* preview = Start();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(BarText(preview, AFX_ID_PREVIEW_PRINT), t.print);
    EXPECT_EQ(BarText(preview, AFX_ID_PREVIEW_NEXT), t.next);
    EXPECT_EQ(BarText(preview, AFX_ID_PREVIEW_PREV), t.prev);
    EXPECT_EQ(BarText(preview, AFX_ID_PREVIEW_CLOSE), t.close);
    Command(preview, AFX_ID_PREVIEW_CLOSE);
  }
}

// A bar button clicked keeps the keys; when it goes grey (Next clicked onto the last page) they
// go back to the page, and the preview still answers them.
TEST_F(PreviewKeys, ABarButtonThatGoesGreyWithTheKeysGivesThemBackToThePage) {
  CPreviewView* preview = Start();
  ASSERT_NE(preview, nullptr);
  const HWND next = ::GetDlgItem(preview->GetButtonBar(), AFX_ID_PREVIEW_NEXT);
  RECT r;
  ::GetWindowRect(next, &r);
  for (int click = 0; click < 2; ++click) {
    drv::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    drv::WaitIdle();
  }
  ASSERT_EQ(preview->GetCurrentPage(), 3u);
  EXPECT_FALSE(::IsWindowEnabled(next));
  EXPECT_EQ(::GetFocus(), preview->GetSafeHwnd());
  Press(VK_PRIOR, drv::kNone);
  EXPECT_EQ(preview->GetCurrentPage(), 2u);
  Command(preview, AFX_ID_PREVIEW_CLOSE);
}

TEST_F(Preview, ShowsThePagesOneByOneAndClosesBackToTheView) {
  CPreviewView* preview = Start();
  ASSERT_NE(preview, nullptr);
  EXPECT_FALSE(view->IsWindowVisible());
  EXPECT_EQ(view->calls, (Calls{"prepare preview", "begin", "preview 1"}));
  EXPECT_FALSE(Enabled(preview, AFX_ID_PREVIEW_PREV));
  EXPECT_TRUE(Enabled(preview, AFX_ID_PREVIEW_NEXT));
  EXPECT_EQ(PageText(preview), "1 / 3 ページ");
  EXPECT_TRUE(SquareOnScreen(preview, 1));
  EXPECT_FALSE(SquareOnScreen(preview, 2));
  // Printer pixels to screen pixels: the printable area's far corner lands on its screen size.
  CPoint corner(2380, 3408);
  preview->GetPreviewDC()->PrinterDPtoScreenDP(&corner);
  CRect paper = preview->GetPageRect();
  EXPECT_NEAR(corner.x, paper.Width() * 2380 / 2480, 1);
  EXPECT_NEAR(corner.y, paper.Height() * 3408 / 3508, 1);

  Command(preview, AFX_ID_PREVIEW_NEXT);
  Command(preview, AFX_ID_PREVIEW_NEXT);
  EXPECT_EQ(preview->GetCurrentPage(), 3u);
  EXPECT_FALSE(Enabled(preview, AFX_ID_PREVIEW_NEXT));
  EXPECT_TRUE(SquareOnScreen(preview, 3));
  EXPECT_FALSE(SquareOnScreen(preview, 1));
  Command(preview, AFX_ID_PREVIEW_NEXT);  // past the last page: nothing
  Command(preview, AFX_ID_PREVIEW_PREV);
  EXPECT_EQ(preview->GetCurrentPage(), 2u);
  EXPECT_EQ(PageText(preview), "2 / 3 ページ");
  EXPECT_TRUE(SquareOnScreen(preview, 2));

  Command(preview, AFX_ID_PREVIEW_CLOSE);
  EXPECT_EQ(view->calls.back(), "end preview");
  EXPECT_EQ(frame->GetActiveView(), view);
  EXPECT_TRUE(view->IsWindowVisible());
  EXPECT_EQ(::GetDlgItem(frame->GetSafeHwnd(), AFX_IDW_PANE_FIRST), view->GetSafeHwnd());
}

TEST_F(Preview, ACloseEndsThePreviewAndKeepsTheFrame) {
  CPreviewView* preview = Start();
  ASSERT_NE(preview, nullptr);
  const HWND main = frame->GetSafeHwnd();
  frame->SendMessage(WM_CLOSE);
  EXPECT_TRUE(::IsWindow(main));
  EXPECT_EQ(view->calls.back(), "end preview");
  EXPECT_EQ(frame->GetActiveView(), view);
}

// A signal (a logout's SIGTERM) asks the program to end, not the preview: its close ends the
// preview and then the frame. In a process of its own, which the signal handler outlives.
TEST_F(Preview, ACloseAskedByASignalEndsThePreviewAndThenTheFrame) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const HWND main = frame->GetSafeHwnd();
        plat::user::CloseOnEndSignals([main] { return main; });
        if (!Start()) std::exit(2);
        raise(SIGTERM);
        MSG msg;
        // Until the signal's close has ended the preview, then what that close left waiting.
        while (view->calls.back() != "end preview" && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        std::exit(::IsWindow(main) ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(Preview, PagesAreDrawnAgainOnEveryPaint) {
  CPreviewView* preview = Start();
  ASSERT_NE(preview, nullptr);
  Paint(preview);
  Paint(preview);
  EXPECT_EQ(view->calls, (Calls{"prepare preview", "begin", "preview 1", "preview 1", "preview 1"}));
  Command(preview, AFX_ID_PREVIEW_CLOSE);
}

TEST_F(Preview, PrintClosesThePreviewAndAsksTheMainWindowToPrint) {
  CPreviewView* preview = Start();
  ASSERT_NE(preview, nullptr);
  Command(preview, AFX_ID_PREVIEW_PRINT);
  EXPECT_EQ(frame->printCommands, 1);
  EXPECT_EQ(view->calls.back(), "end preview");
  EXPECT_EQ(frame->GetActiveView(), view);
}

TEST_F(Preview, Screenshot) {
  CPreviewView* preview = Start();
  ASSERT_NE(preview, nullptr);
  ::RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  plat::user::driver::WaitIdle();
  CRect r;
  frame->GetWindowRect(&r);
  const char* keep = std::getenv("LUMORA_PREVIEW_SHOT");
  std::string path = keep ? keep : testenv::ScratchDir() + "/preview.png";
  ASSERT_TRUE(plat::display::SavePng(path, &r));
  auto png = plat::display::ReadPng(path);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, r.Width());
  std::set<uint32_t> colours;
  int dark = 0;
  for (uint32_t px : png->pixels) {  // BGRX
    uint32_t b = px & 0xFF, g = (px >> 8) & 0xFF, r8 = (px >> 16) & 0xFF;
    colours.insert(px & 0xFFFFFF);
    dark += r8 < 60 && g < 60 && b < 60;
  }
  EXPECT_GE(colours.size(), 5u);  // paper, grey, square, buttons, text
  EXPECT_GT(dark, 400);           // the page's square and the paper's shadow
  Command(preview, AFX_ID_PREVIEW_CLOSE);
}

}  // namespace
}  // namespace printing
