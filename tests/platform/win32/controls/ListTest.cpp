/*
 * Checks list boxes and combo boxes through the ControlTest fixture: Make creates each control,
 * SendMessageA sets and reads its state, Click, Press and the plat::user driver and input calls
 * feed it real mouse and key input, and Events() and Draws() hold what the parent was told and
 * asked to draw. Each "cmd" event string carries the control's id and then its notification code,
 * so tests compare or filter them as text. The helpers below read item text, fill a control with
 * numbered items, and locate a list's vertical bar in screen coordinates so that driver clicks can
 * hit its arrows, track and thumb. After each driver action a test calls WaitIdle before reading
 * state, because that input is only queued.
 */
#include <cstdio>
#include <functional>

#include "ControlFixture.h"

namespace controls_test {
namespace {

class ListBoxes : public ControlTest {};

// The buffer is zeroed, so an index that yields no text gives an empty string; the items used here
// all fit in 63 bytes.
std::string ItemText(HWND list, int i) {
  char buf[64] = {};
  SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
  return buf;
}

TEST_F(ListBoxes, SortedItemsWithDataAndSearch) {
  HWND l = Make("ListBox", LBS_SORT | LBS_NOTIFY, 60, "", {10, 10, 150, 120});
  for (const char* t : {"pear", "Apple", "fig"}) SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  EXPECT_EQ(ItemText(l, 0), "Apple");
  EXPECT_EQ(ItemText(l, 2), "pear");
  EXPECT_EQ(SendMessageA(l, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("kiwi")), 1);  // insert keeps its place
  EXPECT_EQ(SendMessageA(l, LB_SETITEMDATA, 1, 77), TRUE);
  EXPECT_EQ(SendMessageA(l, LB_GETITEMDATA, 1, 0), 77);
  // LBS_SORT orders the first three as Apple, fig, pear, and the unsorted insert makes Apple,
  // kiwi, fig, pear. A case-blind prefix search for "F" from the start therefore finds fig at 2,
  // while an exact search for "fi" matches nothing.
  EXPECT_EQ(SendMessageA(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("F")), 2);
  EXPECT_EQ(SendMessageA(l, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("fi")), LB_ERR);
  EXPECT_EQ(SendMessageA(l, LB_GETITEMDATA, 9, 0), LB_ERR);
  // Deleting Apple returns the 3 items left, which leaves kiwi at index 0 with its 4 characters.
  EXPECT_EQ(SendMessageA(l, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessageA(l, LB_GETTEXTLEN, 0, 0), 4);
}

TEST_F(ListBoxes, MouseAndKeysSelectAndNotify) {
  HWND l = Make("ListBox", LBS_NOTIFY, 61, "", {10, 10, 150, 120});
  for (const char* t : {"a", "b", "c", "d"}) SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SendMessageA(l, LB_SETCURSEL, 0, 0);
  EXPECT_TRUE(Events().empty());  // the program's selection is not reported
  RECT r;
  SendMessageA(l, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  Click(l, r.left + 5, r.top + 2);
  EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 2);
  Press(VK_DOWN);
  EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 3);
  std::vector<std::string> changes;
  // Code 1 is the selection-change notification; only the click and the arrow key count, so
  // exactly two are expected.
  for (auto& e : Events())
    if (e == "cmd 61 1") changes.push_back(e);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ListBoxes, ExtendedSelectionWithShiftAndControl) {
  HWND l = Make("ListBox", LBS_EXTENDEDSEL | LBS_NOTIFY, 62, "", {10, 10, 150, 150});
  for (const char* t : {"a", "b", "c", "d", "e"}) SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  auto at = [&](int i) {
    RECT r;
    SendMessageA(l, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return POINT{r.left + 5, r.top + 2};
  };
  // A plain click anchors at item 1, the shift click extends the selection to 1 through 3, and the
  // control click takes 2 back out, leaving 1 and 3.
  Click(l, at(1).x, at(1).y);
  plat::user::input::Key(VK_SHIFT, true);
  Click(l, at(3).x, at(3).y);
  plat::user::input::Key(VK_SHIFT, false);
  plat::user::input::Key(VK_CONTROL, true);
  Click(l, at(2).x, at(2).y);  // control toggles one item
  plat::user::input::Key(VK_CONTROL, false);
  plat::user::driver::WaitIdle();
  int items[8] = {};
  ASSERT_EQ(SendMessageA(l, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 2);
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(items[1], 3);
  EXPECT_EQ(SendMessageA(l, LB_SETCURSEL, 0, 0), LB_ERR);  // not for multiple selection
}

TEST_F(ListBoxes, OwnerDrawnVariableItemsAreMeasuredAndDrawnWithTheirData) {
  HWND l = Make("ListBox", LBS_OWNERDRAWVARIABLE, 63, "", {10, 10, 150, 150});
  // With no strings kept, each lParam is stored as the item's data, which is what GetItemData and
  // the draw records must hand back.
  SendMessageA(l, LB_ADDSTRING, 0, 11);
  SendMessageA(l, LB_ADDSTRING, 0, 22);
  EXPECT_EQ(SendMessageA(l, LB_GETITEMDATA, 1, 0), 22);  // without strings the value is the data
  UpdateWindow(l);
  ASSERT_EQ(Draws().size(), 2u);
  EXPECT_EQ(Draws()[1].CtlType, static_cast<UINT>(ODT_LISTBOX));
  EXPECT_EQ(Draws()[1].itemID, 1u);
  EXPECT_EQ(Draws()[1].itemData, 22u);
  // Variable-height items are stacked with no gap, so the second item's top is the first one's
  // bottom.
  EXPECT_EQ(Draws()[1].rcItem.top, Draws()[0].rcItem.bottom);
}

// A list's vertical bar in screen coordinates: its middle column, the middles of its
// arrows and the ends of the track between them.
struct VerticalBar {
  int x, up, down, trackTop, trackBottom;
};

// Assumes the bar sits just right of the client area and runs its full height, with square arrows
// one bar thickness tall. For example, a screen top of 200, a client bottom of 100 and a thickness
// of 16 give up 208, down 291, trackTop 216 and trackBottom 284; down takes one pixel off because
// the bottom edge is exclusive.
VerticalBar BarOf(HWND list) {
  RECT c;
  GetClientRect(list, &c);
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  const int thick = GetSystemMetrics(SM_CXVSCROLL);
  const int top = origin.y, bottom = origin.y + c.bottom;
  return {origin.x + c.right + thick / 2, top + thick / 2, bottom - thick / 2 - 1, top + thick, bottom - thick};
}

int TopIndex(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); }

// The names are zero-padded ("item 07"), so sorted and insertion order agree and each one fits the
// 16-byte buffer; message picks the list's or the combo's add message.
void AddItems(HWND control, UINT message, int count) {
  for (int i = 0; i < count; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "item %02d", i);
    SendMessageA(control, message, 0, reinterpret_cast<LPARAM>(text));
  }
}

TEST_F(ListBoxes, ALongListScrollsByItsBarAndTheWheel) {
  HWND l = Make("ListBox", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER, 64, "", {10, 10, 150, 130});
  EXPECT_FALSE(GetWindowLongA(l, GWL_STYLE) & WS_VSCROLL) << "an empty list shows no bar";
  AddItems(l, LB_ADDSTRING, 40);
  ASSERT_TRUE(GetWindowLongA(l, GWL_STYLE) & WS_VSCROLL);
  RECT client;
  GetClientRect(l, &client);
  const int item = static_cast<int>(SendMessageA(l, LB_GETITEMHEIGHT, 0, 0));
  // rows counts only whole rows, and last is the greatest top index a 40-item list can reach. For
  // instance, a 116-pixel client and 13-pixel items give 8 rows and a last of 32.
  const int rows = client.bottom / item, last = 40 - rows;
  // More than 6 leaves room for the wheel step back to last - 3, so no wheel expectation is cut
  // short at 0.
  ASSERT_GT(last, 6);
  Click(l, 20, item / 2);  // the list takes the focus, and with it the wheel
  const VerticalBar bar = BarOf(l);
  const int inThumb = bar.trackTop + 3;  // a thumb at the top is at least 8 high
  const struct {
    const char* what;
    std::function<void()> act;
    int top;
  } steps[] = {
      {"down arrow", [&] { plat::user::driver::Click(bar.x, bar.down); }, 1},
      {"up arrow", [&] { plat::user::driver::Click(bar.x, bar.up); }, 0},
      {"page below the thumb", [&] { plat::user::driver::Click(bar.x, bar.trackBottom - 2); }, rows - 1},
      {"page above the thumb", [&] { plat::user::driver::Click(bar.x, bar.trackTop + 1); }, 0},
      {"thumb dragged to the end",
       [&] { plat::user::driver::Drag({bar.x, inThumb}, {bar.x, bar.down + 20}); }, last},
      {"wheel away from the user", [&] { plat::user::input::Wheel(1); }, last - 3},
      {"wheel towards the user", [&] { plat::user::input::Wheel(-2); }, last},
  };
  for (const auto& step : steps) {
    step.act();
    plat::user::driver::WaitIdle();
    EXPECT_EQ(TopIndex(l), step.top) << step.what;
    // SIF_POS asks only for the position, so the thumb can be checked against the top index after
    // every step; the paging step expects rows - 1, one row less than a full view.
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(l, SB_VERT, &si);
    EXPECT_EQ(si.nPos, step.top) << "the thumb follows: " << step.what;
  }
  // The steps end at last, so this wheel notch brings the top to last - 3 again for the click that
  // follows.
  plat::user::input::Wheel(1);
  plat::user::driver::WaitIdle();
  // The first row shown is the item a click there picks.
  Click(l, 20, item / 2);
  EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), last - 3);
}

class ComboBoxes : public ControlTest {};

TEST_F(ComboBoxes, ADroppedListScrollsByItsBarAndTheWheel) {
  HWND c = Make("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, 75, "", {10, 10, 150, 110});
  AddItems(c, CB_ADDSTRING, 30);
  Click(c, 20, 8);
  ASSERT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
  RECT wr;
  GetWindowRect(c, &wr);
  // The dropped list is a window of its own, found by the point just below the combo's bottom
  // edge.
  HWND list = WindowFromPoint(POINT{wr.left + 5, wr.bottom + 5});
  ASSERT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) << "the drop list has the combo's bar";
  plat::user::driver::Click(BarOf(list).x, BarOf(list).down);
  plat::user::driver::WaitIdle();
  EXPECT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0)) << "a press on the bar keeps the list down";
  EXPECT_EQ(TopIndex(list), 1);
  // One notch toward the user moves three items, taking the top from 1 to 4.
  plat::user::input::Wheel(-1);
  plat::user::driver::WaitIdle();
  EXPECT_EQ(TopIndex(list), 4);
  // The first row shown is the one picked.
  const int item = static_cast<int>(SendMessageA(c, CB_GETITEMHEIGHT, 0, 0));
  // One pixel below the combo plus half a row lands in the middle of the first visible row.
  plat::user::driver::Click(wr.left + 20, wr.bottom + 1 + item / 2);
  plat::user::driver::WaitIdle();
  EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 4);
  EXPECT_EQ(Text(c), "item 04");
}

TEST_F(ComboBoxes, DropListPicksWithTheMouseInWindowsOrder) {
  HWND c = Make("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, 70, "", {10, 10, 150, 150});
  for (const char* t : {"一", "二", "三"}) SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SendMessageA(c, CB_SETCURSEL, 0, 0);
  RECT wr;
  GetWindowRect(c, &wr);
  EXPECT_LT(wr.bottom - wr.top, 40);  // the template height is the dropped height
  Events().clear();
  Click(c, 20, 8);
  EXPECT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
  RECT drop;
  SendMessageA(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
  // The template rectangle runs from 10 to 150, so the dropped control rectangle is that full 140
  // pixels high.
  EXPECT_EQ(drop.bottom - drop.top, 140);
  // The list hangs below the combo; click its third item.
  int item = static_cast<int>(SendMessageA(c, CB_GETITEMHEIGHT, 0, 0));
  // Two whole rows and half of one below the list's top lands on the middle of item 2, the third.
  POINT p{wr.left + 20, wr.bottom + 1 + item * 2 + item / 2};
  plat::user::driver::Click(p.x, p.y);
  plat::user::driver::WaitIdle();
  EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
  // In order these are set focus, drop down, selection confirmed, close up and selection change,
  // all from id 70.
  EXPECT_EQ(Events(), (std::vector<std::string>{"cmd 70 3", "cmd 70 7", "cmd 70 9", "cmd 70 8", "cmd 70 1"}));
  EXPECT_EQ(Text(c), "三");
}

// The dropped width is the list's least width: a wider one makes the list hang wider than
// the combo, from its left edge, and its items are picked there; a narrower one leaves the
// list as wide as the combo. A simple combo, whose list never drops, refuses it.
TEST_F(ComboBoxes, TheDroppedWidthWidensTheListButNeverNarrowsIt) {
  HWND c = Make("ComboBox", CBS_DROPDOWNLIST, 76, "", {10, 10, 150, 150});
  for (const char* t : {"short", "a name far longer than the combo is wide"})
    SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  RECT wr;
  GetWindowRect(c, &wr);
  const struct {
    int asked, dropped;
  } cases[] = {{0, 140}, {300, 300}, {60, 140}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.asked);
    EXPECT_EQ(SendMessageA(c, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(k.asked), 0), k.dropped);
    EXPECT_EQ(SendMessageA(c, CB_GETDROPPEDWIDTH, 0, 0), k.dropped);
    Click(c, 20, 8);
    ASSERT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = WindowFromPoint(POINT{wr.left + 5, wr.bottom + 5});
    RECT lr;
    GetWindowRect(list, &lr);
    EXPECT_EQ(lr.left, wr.left);
    EXPECT_EQ(lr.right - lr.left, k.dropped);
    // The second item, clicked near the list's right edge.
    const int item = static_cast<int>(SendMessageA(c, CB_GETITEMHEIGHT, 0, 0));
    plat::user::driver::Click(lr.right - 5, wr.bottom + 1 + item + item / 2);
    plat::user::driver::WaitIdle();
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
    // Resetting to item 0 makes the next case's pick of item 1 a real change.
    SendMessageA(c, CB_SETCURSEL, 0, 0);
  }
  HWND simple = Make("ComboBox", CBS_SIMPLE, 77, "", {160, 10, 260, 150});
  EXPECT_EQ(SendMessageA(simple, CB_SETDROPPEDWIDTH, 300, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(simple, CB_GETDROPPEDWIDTH, 0, 0), CB_ERR);
}

TEST_F(ComboBoxes, KeysChangeTheSelectionAndEscapeRestoresIt) {
  HWND c = Make("ComboBox", CBS_DROPDOWNLIST, 71, "", {10, 10, 150, 150});
  for (const char* t : {"a", "b", "c"}) SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SetFocus(c);
  Events().clear();
  // With no selection yet, the first down arrow selects item 0 and the second selects item 1, and
  // each move sends a selection change while the list is closed.
  Press(VK_DOWN);  // closed: the first item, reported at once
  Press(VK_DOWN);
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"cmd 71 1", "cmd 71 1"}));
  Press(VK_F4);
  EXPECT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
  Press(VK_DOWN);
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
  // Escape closes the list and goes back to item 1, the selection held when the list dropped,
  // which drops the move to 2.
  Press(VK_ESCAPE);
  EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Events().back(), "cmd 71 8");  // CBN_CLOSEUP
}

TEST_F(ComboBoxes, DropDownEditReportsTypingButNotTheProgramsText) {
  HWND c = Make("ComboBox", CBS_DROPDOWN, 72, "", {10, 10, 150, 150});
  HWND other = Make("Edit", ES_AUTOHSCROLL, 73, "", {10, 200, 150, 224});
  SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha"));
  SendMessageA(c, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(Text(c), "alpha");
  Events().clear();
  SetFocus(c);
  Press(VK_END);
  Type("x");
  EXPECT_EQ(Text(c), "alphax");
  SetFocus(other);
  std::vector<std::string> fromCombo;
  // Only events from the combo's id are kept, which filters out the other edit's focus notice when
  // it takes the focus.
  for (auto& e : Events())
    if (e.rfind("cmd 72 ", 0) == 0) fromCombo.push_back(e);
  // CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_KILLFOCUS
  EXPECT_EQ(fromCombo, (std::vector<std::string>{"cmd 72 3", "cmd 72 6", "cmd 72 5", "cmd 72 4"}));
}

TEST_F(ComboBoxes, OwnerDrawnFixedItemsCarryTheirData) {
  HWND c = Make("ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 74, "", {10, 10, 150, 150});
  // Without strings each value 1 to 4 is the item's data, so index 2 carries 3.
  for (LPARAM v = 1; v <= 4; ++v) SendMessageA(c, CB_ADDSTRING, 0, v);
  SendMessageA(c, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(SendMessageA(c, CB_GETITEMDATA, 2, 0), 3);
  Draws().clear();
  UpdateWindow(c);
  ASSERT_FALSE(Draws().empty());
  // The closed field is drawn last, flagged as the combo's edit part and naming the combo as its
  // window.
  const DRAWITEMSTRUCT& field = Draws().back();
  EXPECT_EQ(field.CtlType, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(field.itemID, 2u);
  EXPECT_EQ(field.itemData, 3u);
  EXPECT_TRUE(field.itemState & ODS_COMBOBOXEDIT);
  EXPECT_EQ(field.hwndItem, c);
  // The dropped list draws its items as the combo's.
  Draws().clear();
  SendMessageA(c, CB_SHOWDROPDOWN, TRUE, 0);
  plat::user::driver::WaitIdle();
  bool listItem = false;
  for (const auto& d : Draws())
    if (!(d.itemState & ODS_COMBOBOXEDIT) && d.itemID == 3 && d.itemData == 4 && d.hwndItem == c) listItem = true;
  EXPECT_TRUE(listItem);
  SendMessageA(c, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
}  // namespace controls_test
