/*
 * Drives the common status bar control through its messages and checks what it reports back. The
 * fixture creates each bar as a child of the shared parent window with one control ID and a tiny
 * starting rectangle, so any size or place the tests see comes from the bar's own layout. Tests
 * set part edges, texts and styles by message, then read them back by message, by window rectangle
 * in parent coordinates, or through what the fixture records: owner-draw structures, parent
 * notifications and a mouse drag. The placement test resizes the parent and puts it back to 400 by
 * 300 before each next case.
 */
#include <cstring>

#include "ControlFixture.h"

namespace controls_test {
namespace {

class StatusBars : public ControlTest {
 protected:
  // Every bar gets control ID 59393, which the owner-draw and notification checks expect back; the
  // 10 by 10 rectangle is only a start, since the bar places itself along the parent.
  HWND MakeBar(DWORD style = 0) { return Make(STATUSCLASSNAME, style, 59393, "", {0, 0, 10, 10}); }
  RECT InParent(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    // GetWindowRect gives screen coordinates; mapping the RECT as two POINTs turns both corners
    // into the parent's client coordinates, so edges compare directly with the parent's client
    // rectangle.
    MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  static RECT PartRect(HWND bar, int part) {
    RECT r{};
    // When SB_GETRECT refuses the part, the current test fails softly and the zeroed rectangle is
    // returned.
    EXPECT_TRUE(SendMessageA(bar, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&r)));
    return r;
  }
};

TEST_F(StatusBars, PartsKeepTheirTextTypeAndPlace) {
  HWND bar = MakeBar();
  // The -1 edge stretches the last part to the bar's right end; the first two parts end at x 100
  // and 220.
  const int edges[] = {100, 220, -1};
  ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  int got[4] = {};
  // The buffer holds four ints but the bar has three parts, so SB_GETPARTS returns 3 and only
  // three edges are compared.
  EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(got)), 3);
  EXPECT_EQ(std::vector<int>(got, got + 3), std::vector<int>(edges, edges + 3));
  struct Case {
    int part;
    UINT type;
    const char* text;
  } cases[] = {
      {0, 0, "準備完了"},
      {1, SBT_NOBORDERS, "  1-  5 /  12  Check:  3"},
      {2, SBT_POPOUT, "X : 0012   Y : 0034"},
      {SB_SIMPLEID, 0, "メニューの説明"},
  };
  for (const Case& c : cases) {
    // The low byte of wParam picks the part and the type flags sit above it, so one value carries
    // both; SB_SIMPLEID addresses the single text shown in simple mode.
    ASSERT_TRUE(SendMessageA(bar, SB_SETTEXT, static_cast<WPARAM>(c.part) | c.type, reinterpret_cast<LPARAM>(c.text)));
    // The length comes back in the low word and the drawing type in the high word, e.g. SBT_POPOUT
    // for part 2.
    LRESULT length = SendMessageA(bar, SB_GETTEXTLENGTH, static_cast<WPARAM>(c.part), 0);
    EXPECT_EQ(LOWORD(length), std::strlen(c.text)) << c.part;
    EXPECT_EQ(HIWORD(length), c.type) << c.part;
    // The '?' fill, one longer than the text, shows through STREQ whether the bar wrote exactly
    // the text and its terminator.
    std::string buf(LOWORD(length) + 1, '?');
    // SB_GETTEXT returns the same packed length and type as SB_GETTEXTLENGTH.
    EXPECT_EQ(SendMessageA(bar, SB_GETTEXT, static_cast<WPARAM>(c.part), reinterpret_cast<LPARAM>(buf.data())), length);
    EXPECT_STREQ(buf.c_str(), c.text);
  }
  // The first part (0) is the window's text too.
  EXPECT_EQ(Text(bar), "準備完了");
  // Parts lie side by side; the last reaches the bar's end.
  RECT client;
  GetClientRect(bar, &client);
  RECT first = PartRect(bar, 0), second = PartRect(bar, 1), last = PartRect(bar, 2);
  EXPECT_EQ(first.right, 100);
  // Greater, not equal: the second part starts past the first part's border.
  EXPECT_GT(second.left, first.right);
  EXPECT_EQ(second.right, 220);
  EXPECT_EQ(last.right, client.right);
  EXPECT_GT(first.bottom, first.top);
  // Parts beyond the row are refused; fewer parts keep the texts of those that stay.
  RECT r;
  // A three-part bar has parts 0 to 2, so part 3 can neither take text nor report a rectangle.
  EXPECT_FALSE(SendMessageA(bar, SB_SETTEXT, 3, reinterpret_cast<LPARAM>("x")));
  EXPECT_FALSE(SendMessageA(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&r)));
  EXPECT_FALSE(SendMessageA(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));
  // Reusing only the first two edges, 100 and 220, leaves parts 0 and 1; part 1 keeps its text.
  ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges)));
  // With a null array SB_GETPARTS still returns the part count.
  EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 0, 0), 2);
  EXPECT_EQ(LOWORD(SendMessageA(bar, SB_GETTEXTLENGTH, 1, 0)), std::strlen(cases[1].text));
  // Part 2 is gone, so its packed length and type read as 0.
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXTLENGTH, 2, 0), 0);
}

TEST_F(StatusBars, PlacesItselfAlongTheParentWhenTheParentSizes) {
  struct Case {
    DWORD style;
    bool bottom;  // else the top
  } cases[] = {{0, true}, {CCS_BOTTOM, true}, {CCS_TOP, false}};
  for (const Case& c : cases) {
    HWND bar = MakeBar(c.style);
    RECT pc;
    GetClientRect(parent_, &pc);
    RECT r = InParent(bar);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, pc.right);
    // A bottom bar must end at the parent's client bottom; a top bar must start at y 0.
    EXPECT_EQ(c.bottom ? r.bottom : r.top, c.bottom ? pc.bottom : 0) << c.style;
    // The parent grows and tells the bar, as frames do.
    SetWindowPos(parent_, nullptr, 0, 0, 500, 360, SWP_NOMOVE | SWP_NOZORDER);
    // Resizing the parent alone does not move the bar; this WM_SIZE is what makes it fit the new
    // 500 by 360 parent.
    SendMessageA(bar, WM_SIZE, 0, 0);
    GetClientRect(parent_, &pc);
    r = InParent(bar);
    EXPECT_EQ(r.right, pc.right);
    EXPECT_EQ(c.bottom ? r.bottom : r.top, c.bottom ? pc.bottom : 0) << c.style;
    // Restores 400 by 300 so the next case and the later checks start from the same parent size.
    SetWindowPos(parent_, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    DestroyWindow(bar);
  }
  // A minimum height takes effect at the next size; CCS_NORESIZE leaves the bar alone.
  HWND bar = MakeBar();
  SendMessageA(bar, SB_SETMINHEIGHT, 40, 0);
  // The 40-pixel minimum is applied only once WM_SIZE arrives.
  SendMessageA(bar, WM_SIZE, 0, 0);
  RECT r = InParent(bar);
  EXPECT_GE(r.bottom - r.top, 40);
  // Given its own rectangle 5,5 to 105,25 and CCS_NORESIZE, this bar must keep that place after
  // WM_SIZE.
  HWND fixed = Make(STATUSCLASSNAME, CCS_NORESIZE, 7, "", {5, 5, 105, 25});
  SendMessageA(fixed, WM_SIZE, 0, 0);
  r = InParent(fixed);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.bottom, 25);
}

TEST_F(StatusBars, OwnerDrawnPartIsDrawnByTheParentWithItsData) {
  HWND bar = MakeBar();
  const int edges[] = {150, -1};
  SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  // With SBT_OWNERDRAW, lParam is not a string but a value passed to the parent as itemData;
  // SB_GETTEXT then returns that value itself.
  ASSERT_TRUE(SendMessageA(bar, SB_SETTEXT, 1 | SBT_OWNERDRAW, 0x1234));
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXT, 1, 0), 0x1234);
  // Cleared so only the WM_DRAWITEM caused by the forced repaint below is counted.
  Draws().clear();
  // RDW_UPDATENOW paints before returning, so the draw is recorded when the next line runs.
  RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(Draws().size(), 1u);
  const DRAWITEMSTRUCT& di = Draws()[0];
  EXPECT_EQ(di.CtlID, 59393u);
  EXPECT_EQ(di.itemID, 1u);
  EXPECT_EQ(di.itemData, 0x1234u);
  EXPECT_EQ(di.hwndItem, bar);
  RECT part = PartRect(bar, 1);
  EXPECT_GE(di.rcItem.left, part.left);  // inside the part's edge
  EXPECT_LE(di.rcItem.right, part.right);
}

TEST_F(StatusBars, SimpleModeShowsOneTextAndKeepsTheParts) {
  HWND bar = MakeBar();
  const int edges[] = {100, -1};
  SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  SendMessageA(bar, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("12:00"));
  // Cleared so the only recorded event is the notification the mode change sends.
  Events().clear();
  SendMessageA(bar, SB_SIMPLE, TRUE, 0);
  EXPECT_TRUE(SendMessageA(bar, SB_ISSIMPLE, 0, 0));
  EXPECT_EQ(Events(), (std::vector<std::string>{Event("notify", 59393, static_cast<int>(SBN_SIMPLEMODECHANGE))}));
  RECT client;
  GetClientRect(bar, &client);
  // In simple mode part 0 spans the whole client width.
  EXPECT_EQ(PartRect(bar, 0).right, client.right);
  SendMessageA(bar, SB_SIMPLE, FALSE, 0);
  // Leaving simple mode restores the 100 edge and part 1's text, so the parts survive the switch.
  EXPECT_EQ(PartRect(bar, 0).right, 100);
  char buf[16];
  SendMessageA(bar, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, "12:00");
}

TEST_F(StatusBars, SizeGripSizesASizableParent) {
  // The grip sizes only a sizable parent, so WS_THICKFRAME is added; SWP_FRAMECHANGED applies the
  // new frame style.
  SetWindowLongA(parent_, GWL_STYLE, GetWindowLongA(parent_, GWL_STYLE) | WS_THICKFRAME);
  SetWindowPos(parent_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  HWND bar = MakeBar(SBARS_SIZEGRIP);
  RECT before, client;
  GetWindowRect(parent_, &before);
  GetClientRect(bar, &client);
  EXPECT_LT(PartRect(bar, 0).right, client.right);  // the grip keeps its corner
  // Dragging from 4 pixels inside the bottom-right corner by 40 across and 30 down must grow the
  // parent by exactly that, with its left edge fixed.
  Drag(bar, {client.right - 4, client.bottom - 4}, {client.right + 36, client.bottom + 26});
  RECT after;
  GetWindowRect(parent_, &after);
  EXPECT_EQ(after.right - before.right, 40);
  EXPECT_EQ(after.bottom - before.bottom, 30);
  EXPECT_EQ(after.left, before.left);
}

}  // namespace
}  // namespace controls_test
