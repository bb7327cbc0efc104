// The library frame: the sides bars dock on, floating frames and their menus, tearing a
// bar off and back, the frame frozen while toolbars are customised, and the gradient
// caption it paints itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FrameworkFixture.h"
#include "controls/SECToolBarManager.h"
#include "framework/SECMiniDockFrameWnd.h"
#include "user/Driver.h"

namespace framework_test {
namespace {

namespace drv = plat::user::driver;

using FrameWndTest = FrameworkTest;

// Each case makes a fresh bar with its own alignment style and docking mask, docks it with no side
// named, and reads back which of the frame's dock bars took it through that dock bar's control id.
TEST_F(FrameWndTest, ABarDocksOnTheSideItsAlignmentNames) {
  // style is the bar's own CBRS_ALIGN bits, dockStyle is the mask handed to EnableDocking, and
  // dock is the AFX_IDW_DOCKBAR_* id the bar is expected to land in.
  const struct {
    DWORD style;
    DWORD dockStyle;
    UINT dock;
  } cases[] = {
      {CBRS_ALIGN_TOP, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_TOP},
      {CBRS_ALIGN_RIGHT, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_RIGHT},
      {CBRS_ALIGN_BOTTOM, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_BOTTOM},
      {CBRS_ALIGN_LEFT, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_LEFT},
      // No single side: the first side the bar may dock on.
      {CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT, CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_LEFT},
      {0, CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
  };
  // Ids start at ID_TEST_BAR_A and rise by one per case, so the six bars docked in this loop never
  // share an id.
  UINT id = ID_TEST_BAR_A;
  for (const auto& c : cases) {
    // The last case passes no alignment bits at all, so only the docking mask given next can
    // decide the side.
    SECControlBar* bar = MakeBar(frame, id++, "Bar", CSize(80, 30), WS_CHILD | WS_VISIBLE | c.style);
    ASSERT_NE(bar, nullptr);
    // DockControlBar works through the docking context that EnableDocking sets up, so this call
    // has to come first.
    bar->EnableDocking(c.dockStyle);
    frame->DockControlBar(bar);
    ASSERT_NE(bar->m_pDockBar, nullptr) << c.style;
    // std::hex prints the failing case's style as hex, where the CBRS_ALIGN bits can be read off
    // directly.
    EXPECT_EQ(static_cast<UINT>(bar->m_pDockBar->GetDlgCtrlID()), c.dock) << std::hex << c.style;
    // The dock bar the frame chose must be the library's SECDockBar, not a plain CDockBar.
    EXPECT_TRUE(dynamic_cast<SECDockBar*>(bar->m_pDockBar)) << c.style;
  }
  // The four dock bars are the library's, on the map's sides.
  EXPECT_EQ(Dock(AFX_IDW_DOCKBAR_TOP)->m_dwStyle & CBRS_ALIGN_ANY, DWORD(CBRS_ALIGN_TOP));
  // Masking with CBRS_ALIGN_ANY keeps only the four side bits, so border and other style bits on
  // the dock bar do not affect the comparison.
  EXPECT_EQ(Dock(AFX_IDW_DOCKBAR_BOTTOM)->m_dwStyle & CBRS_ALIGN_ANY, DWORD(CBRS_ALIGN_BOTTOM));
  EXPECT_EQ(Dock(AFX_IDW_DOCKBAR_LEFT)->m_dwStyle & CBRS_ALIGN_ANY, DWORD(CBRS_ALIGN_LEFT));
  EXPECT_EQ(Dock(AFX_IDW_DOCKBAR_RIGHT)->m_dwStyle & CBRS_ALIGN_ANY, DWORD(CBRS_ALIGN_RIGHT));
}

// The same checks run twice, once for a bar that sizes itself (CBRS_SIZE_DYNAMIC) and once for a
// bar with no style bits, and only the mini frame's window style is expected to differ between the
// two.
TEST_F(FrameWndTest, FloatingFramesMoveByTheirFrameUnlessTheBarSizesItself) {
  // The expected window style as a bare value, after the clip, visible and thick-frame bits are
  // masked off below.
  const DWORD common = 0x80C83300;
  for (DWORD barStyle : {DWORD(CBRS_SIZE_DYNAMIC), DWORD(0)}) {
    auto* floating = new SECMiniDockFrameWnd;  // deletes itself with its window
    // Create takes the owning frame and the bar style, and the mini frame's window style follows
    // from that bar style.
    ASSERT_TRUE(floating->Create(frame, barStyle));
    // (The mini frame shows its thin sizing border as a thick frame.)
    const DWORD style = floating->GetStyle() & ~(WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE | WS_THICKFRAME);
    // A nonzero bar style (here CBRS_SIZE_DYNAMIC) expects common, and a zero bar style expects
    // the second value.
    EXPECT_EQ(style, barStyle ? common : 0x80C83B00u) << std::hex << style;
    // The mini frame holds its own dock bar with the floating id, parented to the mini frame
    // itself and flagged as floating.
    EXPECT_EQ(floating->m_wndDockBar.GetDlgCtrlID(), AFX_IDW_DOCKBAR_FLOAT);
    EXPECT_EQ(floating->m_wndDockBar.GetParent(), floating);
    EXPECT_TRUE(floating->m_wndDockBar.m_bFloating);
    // Its system menu: the move item and the close item, under the library's text.
    CMenu* sys = floating->GetSystemMenu(FALSE);
    ASSERT_NE(sys, nullptr);
    // items collects one "id:text;" entry per non-separator item, for example
    // "<SC_MOVE>:<text>;<SC_CLOSE>:&Close;", so the three checks below can each be a single string
    // search.
    std::string items;
    for (UINT i = 0; i < sys->GetMenuItemCount(); ++i) {
      const UINT id = sys->GetMenuItemID(static_cast<int>(i));
      if (id == 0) continue;  // a separator
      CString text;
      // MF_BYPOSITION matches i, which counts positions rather than command ids.
      sys->GetMenuString(i, text, MF_BYPOSITION);
      items += std::to_string(id) + ":" + std::string(text) + ";";
    }
    // A match at offset 0 means the move item comes first.
    EXPECT_EQ(items.find(std::to_string(SC_MOVE) + ":"), 0u) << items;
    // The leading ';' makes the close item follow another item, and the match requires its text to
    // be exactly "&Close".
    EXPECT_NE(items.find(";" + std::to_string(SC_CLOSE) + ":&Close;"), std::string::npos) << items;
    // Exactly two ';' means exactly two non-separator items, so nothing else is on the menu.
    EXPECT_EQ(std::count(items.begin(), items.end(), ';'), 2) << items;
    // Destroying the window frees the self-deleting mini frame before the next iteration makes
    // another one.
    floating->DestroyWindow();
  }
}

TEST_F(FrameWndTest, ABarTornOffFloatsAndItsCaptionDocksItBack) {
  SECControlBar* bar = MakeBar(frame, ID_TEST_BAR_A, "Torn", CSize(160, 50));
  frame->DockControlBar(bar);
  // Layout and a settled message queue come first, so the window rect read next is where the
  // docked bar really sits on screen.
  frame->RecalcLayout();
  Settle();
  ASSERT_FALSE(bar->IsFloating());
  CRect start;
  bar->GetWindowRect(&start);
  // The drag starts at the bar's centre and ends 120 px right of it and 220 px below it, in six
  // mouse moves.
  drv::Drag(start.CenterPoint(), start.CenterPoint() + CPoint(120, 220), 6);
  Settle();
  ASSERT_TRUE(bar->IsFloating());
  // Once floating, a bar's parent frame is the mini frame that holds it.
  auto* floating = dynamic_cast<SECMiniDockFrameWnd*>(bar->GetParentFrame());
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(floating->IsWindowVisible());
  CString caption;
  floating->GetWindowText(caption);
  // The mini frame takes its caption from the bar's title, "Torn".
  EXPECT_EQ(caption, "Torn");
  CRect frameRect;
  floating->GetWindowRect(&frameRect);
  // Only the handle is kept, because the mini frame object deletes itself with its window and must
  // not be touched after that.
  const HWND floatingWnd = floating->m_hWnd;
  // The point is 30 px in from the left edge and SM_CYFRAME + 3 px below the top, which puts it
  // just inside the caption, beneath the sizing border.
  drv::DoubleClick(frameRect.left + 30, frameRect.top + ::GetSystemMetrics(SM_CYFRAME) + 3);
  Settle();
  EXPECT_FALSE(bar->IsFloating());
  // The bar goes back to the top dock bar it was docked in before it was torn off.
  EXPECT_EQ(bar->m_pDockBar, Dock(AFX_IDW_DOCKBAR_TOP));
  // Its last bar gone, the floating frame went with it.
  EXPECT_FALSE(::IsWindow(floatingWnd));
}

// A floating frame's caption takes its bar's title up to 260 bytes of the system's code page,
// where a kanji takes two: 130 kanji show whole, and a 131st is left out, never half of it.
TEST_F(FrameWndTest, AFloatingFramesCaptionKeeps260BytesOfTheCodePage) {
  // Per the comment above, each character takes two bytes in the code page, so 130 of them make
  // exactly 260 bytes.
  std::string kanji130;
  for (int i = 0; i < 130; ++i) kanji130 += "顕";
  // title is what the bar is created with; caption is what the floating frame is expected to show.
  const struct {
    UINT id;
    std::string title;
    std::string caption;
  } cases[] = {
      {ID_TEST_BAR_A, kanji130, kanji130},
      {ID_TEST_BAR_B, kanji130 + "微", kanji130},
      {ID_TEST_BAR_C, std::string(261, 't'), std::string(260, 't')},
  };
  for (const auto& c : cases) {
    // A failure is labelled with the byte length of the std::string title, which tells the three
    // cases apart.
    SCOPED_TRACE(c.title.size());
    SECControlBar* bar = MakeBar(frame, c.id, c.title.c_str(), CSize(160, 50));
    frame->DockControlBar(bar);
    // FloatBar moves the bar, already docked, into a mini frame at the given screen point.
    frame->FloatBar(bar, CPoint(300, 280));
    Settle();
    CFrameWnd* floating = bar->GetParentFrame();
    ASSERT_TRUE(dynamic_cast<SECMiniDockFrameWnd*>(floating));
    // The caption is read only after the mini frame lays itself out again, so it reflects the
    // bar's title.
    floating->RecalcLayout();
    CString caption;
    floating->GetWindowText(caption);
    EXPECT_EQ(std::string(caption), c.caption);
  }
}

TEST_F(FrameWndTest, ClosingAFloatingFrameHidesItsBarsAndKeepsIt) {
  SECControlBar* bar = MakeBar(frame, ID_TEST_BAR_A, "Closed", CSize(160, 50));
  frame->DockControlBar(bar);
  frame->FloatBar(bar, CPoint(300, 280));
  Settle();
  CFrameWnd* floating = bar->GetParentFrame();
  ASSERT_TRUE(dynamic_cast<SECMiniDockFrameWnd*>(floating));
  // SendMessage runs the close handler before returning, and Idle then lets any deferred work
  // finish.
  floating->SendMessage(WM_CLOSE);
  Idle();
  // Closing the mini frame hides it: its window, its bar and the bar's place all stay.
  EXPECT_TRUE(::IsWindow(floating->m_hWnd));
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_FALSE(floating->IsWindowVisible());
}

TEST_F(FrameWndTest, CustomiseModeFreezesTheFrame) {
  // The manager lives on the stack, so the frame's pointer to it is cleared at the end, before it
  // goes away.
  SECToolBarManager manager(frame);
  frame->SetManager(&manager);
  manager.EnterConfigMode();
  // Screen point (140, 50), expressed as offsets; WM_NCHITTEST takes screen coordinates in its
  // lParam.
  const CPoint inCaption(80 + 60, 40 + 10);
  // HTERROR makes the default window procedure refuse a click at that point, so the frame cannot
  // be dragged by its caption while toolbars are being customised.
  EXPECT_EQ(static_cast<int>(frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inCaption.x, inCaption.y))), HTERROR);
  frame->SetActiveWindow();
  // Alt+F4 is pressed as real keyboard input, with the frame active so the key reaches it.
  drv::PressKey(VK_F4, drv::kAlt);
  Settle();
  EXPECT_TRUE(::IsWindow(frame->m_hWnd));
  // Close is tried twice: once sent, which is handled now, and once posted, which is handled
  // during Settle; the frame survives both.
  frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  frame->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
  Settle();
  EXPECT_TRUE(::IsWindow(frame->m_hWnd));
  // Leaving config mode restores the normal hit test at the same point.
  manager.ExitConfigMode();
  EXPECT_NE(static_cast<int>(frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inCaption.x, inCaption.y))), HTERROR);
  // The frame's pointer is cleared before the stack manager is destroyed.
  frame->SetManager(nullptr);
}

// Pixel tests on the gradient caption that the frame paints itself.
class CaptionTest : public FrameworkTest {
 protected:
  // CWindowDC covers the whole window, including the non-client area, so x and y are window
  // coordinates rather than client coordinates.
  COLORREF Pixel(int x, int y) {
    CWindowDC dc(frame);
    return dc.GetPixel(x, y);
  }
  // The caption's pixel row through its middle, past the icon square.
  std::vector<COLORREF> Row(int y) {
    // The caption rect's coordinates are used directly as window-DC coordinates by Pixel.
    const CRect caption = frame->GetCaptionRect();
    std::vector<COLORREF> row;
    // Sampling starts SM_CXSIZE pixels in, so index 0 of the row is the first pixel past the icon
    // square.
    for (int x = caption.left + ::GetSystemMetrics(SM_CXSIZE); x < caption.right; ++x) row.push_back(Pixel(x, y));
    return row;
  }
};

TEST_F(CaptionTest, AnActiveCaptionRunsFromBlackInSixtyBands) {
  // An empty title leaves no text pixels in the row, so only the gradient is sampled.
  frame->SetWindowText("");
  frame->EnableCustomCaption(TRUE);
  Settle();
  // WM_NCACTIVATE with TRUE makes the frame repaint its caption in the active style.
  frame->SendMessage(WM_NCACTIVATE, TRUE);
  Settle();
  const CRect caption = frame->GetCaptionRect();
  const std::vector<COLORREF> row = Row(caption.top + 2);
  ASSERT_FALSE(row.empty());
  EXPECT_EQ(row.front(), RGB(0, 0, 0));
  // The gradient spans the caption minus the icon square, split into 60 equal bands; for example,
  // a width of 600 gives bands of 10 px, so colour changes may fall only at row indices 10, 20, 30
  // and so on.
  const int width = caption.Width() - ::GetSystemMetrics(SM_CXSIZE);
  const int band = width / 60;
  // Equal bands: the colour changes only at band edges, and never goes back.
  int changes = 0;
  for (size_t x = 1; x < row.size(); ++x) {
    // Only the points where the colour actually changes are checked.
    if (row[x] == row[x - 1]) continue;
    ++changes;
    EXPECT_EQ(static_cast<int>(x) % band, 0) << x;
    // The blue channel never drops from one pixel to the next as the gradient runs toward the
    // caption colour.
    EXPECT_GE(GetBValue(row[x]), GetBValue(row[x - 1]));
  }
  // Neighbouring bands may round to the same colour, so the test asks only for more than 30 of the
  // 59 band edges to show a change.
  EXPECT_GT(changes, 30);
  const COLORREF target = ::GetSysColor(COLOR_ACTIVECAPTION);
  // The last band must lie within one band's step of the system active-caption blue, plus 2; for
  // example, a target blue of 180 allows a difference of 5.
  EXPECT_NEAR(GetBValue(row.back()), GetBValue(target), GetBValue(target) / 60 + 2);

  frame->SendMessage(WM_NCACTIVATE, FALSE);
  Settle();
  // An inactive caption has no gradient: every pixel in the row is the plain inactive-caption
  // colour.
  for (COLORREF c : Row(caption.top + 2)) ASSERT_EQ(c, ::GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(CaptionTest, TheTitleSplitsAtItsDashAndANarrowCaptionDropsTheRest) {
  frame->EnableCustomCaption(TRUE);
  frame->SetWindowText("Doc - App");
  Settle();
  frame->SendMessage(WM_NCACTIVATE, TRUE);
  Settle();
  const CRect caption = frame->GetCaptionRect();
  // whiteColumns counts the columns in [from, to) that hold at least one white pixel anywhere in
  // the caption's height; the title text is drawn in white.
  auto whiteColumns = [&](int from, int to) {
    int count = 0;
    for (int x = from; x < to; ++x)
      for (int y = caption.top; y < caption.bottom; ++y)
        if (Pixel(x, y) == RGB(255, 255, 255)) {
          ++count;
          // Leaving at the first white pixel counts each column at most once.
          break;
        }
    return count;
  };
  CWindowDC dc(frame);
  CFont italic;
  // The widths are measured in the same italic font the frame uses for its title, and the DC's
  // previous font is selected back in afterwards.
  frame->CreateAppTitleFont(italic);
  CFont* old = dc.SelectObject(&italic);
  // first is the width of "Doc " and ellipsis is the width of "W..."; together they set how narrow
  // the caption must get below.
  const int first = dc.GetTextExtent("Doc ").cx, ellipsis = dc.GetTextExtent("W...").cx;
  dc.SelectObject(old);
  // The text is expected to start 3 px past the icon square.
  const int start = caption.left + ::GetSystemMetrics(SM_CXSIZE) + 3;
  EXPECT_GT(whiteColumns(start, start + first), 0);
  EXPECT_GT(whiteColumns(start + first, start + first + 40), 0);  // "- App" after it
  Screenshot("caption-wide.png");

  // Narrower than "Doc " and "W...": only the first part shows.
  for (int width = 400; width > 40; --width) {
    // The flags change only the size: the frame is not moved, not reordered and not activated.
    frame->SetWindowPos(nullptr, 0, 0, width, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int area = frame->GetCaptionRect().Width() - ::GetSystemMetrics(SM_CXSIZE);
    if (area < first + ellipsis && area > first + 4) break;
  }
  // Reactivating repaints the caption at its new width before it is sampled.
  frame->SendMessage(WM_NCACTIVATE, TRUE);
  Settle();
  const CRect small = frame->GetCaptionRect();
  // This confirms that the loop did reach a narrow enough width and did not simply run out.
  ASSERT_LT(small.Width() - ::GetSystemMetrics(SM_CXSIZE), first + ellipsis);
  // Nothing white may appear past the first part, with a 2 px allowance for its last glyph.
  EXPECT_EQ(whiteColumns(start + first + 2, small.right), 0);
}

TEST_F(FrameWndTest, ASampleFrameWithRowsSplittersAFloatingBarAndItsCaption) {
  frame->SetWindowText("Layout - Docking");
  frame->EnableCustomCaption(TRUE);
  // The gripper is part of the flat (cool) look.
  const DWORD gripper = CBRS_EX_COOL | CBRS_EX_GRIPPER | CBRS_EX_GRIPPER_CLOSE | CBRS_EX_GRIPPER_EXPAND;
  // All four bars use the gripper flags; a and b ask for the top side and c for the left.
  SECControlBar* a = MakeBar(frame, ID_TEST_BAR_A, "Palette", CSize(120, 44), WS_CHILD | WS_VISIBLE | CBRS_TOP, gripper);
  SECControlBar* b = MakeBar(frame, ID_TEST_BAR_B, "Tools", CSize(120, 44), WS_CHILD | WS_VISIBLE | CBRS_TOP, gripper);
  SECControlBar* c =
      MakeBar(frame, ID_TEST_BAR_C, "Outline", CSize(110, 120), WS_CHILD | WS_VISIBLE | CBRS_LEFT, gripper);
  SECControlBar* d = MakeBar(frame, ID_TEST_BAR_D, "Floating", CSize(150, 70), WS_CHILD | WS_VISIBLE | CBRS_TOP, gripper);
  // a and b go into the top dock bar through DockControlBarEx with different fractions; the Rows
  // check below expects them side by side in one row.
  frame->DockControlBarEx(a, AFX_IDW_DOCKBAR_TOP, 0, 0, 0.4f, 44);
  frame->DockControlBarEx(b, AFX_IDW_DOCKBAR_TOP, 1, 0, 0.6f, 44);
  frame->DockControlBar(c, AFX_IDW_DOCKBAR_LEFT);
  // d is docked before it is floated, so it has a place in the top dock bar to return to.
  frame->DockControlBar(d);
  frame->FloatBar(d, CPoint(460, 300));
  frame->RecalcLayout();
  frame->SendMessage(WM_NCACTIVATE, TRUE);
  Idle();
  // Rows renders the top dock bar's contents; the floated d still has an entry there, written as
  // '#' followed by its id, with Palette and Tools sharing one row.
  EXPECT_EQ(Rows(*Dock(AFX_IDW_DOCKBAR_TOP)), "0 Palette Tools 0 #" + std::to_string(ID_TEST_BAR_D) + " 0");
  EXPECT_TRUE(d->IsFloating());
  Screenshot("dock-frame.png", d->GetParentFrame());
  // Each docked bar shows its gripper's two raised lines: down the left side of a bar on
  // top, across the top of a bar on the left; the floating bar shows none.
  const COLORREF hilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  // raisedLines counts, among 20 sampled pixels, those in the button-highlight colour: rows 0 to
  // 19 at a third of the width when across, otherwise columns 0 to 19 at three quarters of the
  // height.
  auto raisedLines = [&](CWnd* bar, bool across) {
    CWindowDC dc(bar);
    CRect r;
    bar->GetClientRect(&r);
    int lines = 0;
    for (int i = 0; i < 20; ++i) {
      const COLORREF c = across ? dc.GetPixel(r.Width() / 3, i) : dc.GetPixel(i, r.Height() * 3 / 4);
      if (c == hilite) ++lines;
    }
    return lines;
  };
  // Bars docked on top carry their gripper lines down their left side.
  EXPECT_EQ(raisedLines(a, false), 2);
  EXPECT_EQ(raisedLines(b, false), 2);
  // The bar docked on the left carries its gripper lines across its top.
  EXPECT_EQ(raisedLines(c, true), 2);
  // The floating bar draws no gripper, so no highlight pixels are found.
  EXPECT_EQ(raisedLines(d, false), 0);
}

}  // namespace
}  // namespace framework_test
