// Measuring and drawing menu items: the menu bar and popup menu windows.
#pragma once
#include "Menu.h"

namespace plat::user {

HFONT MenuFont();
// Lays out the bar items of `menu` in `bar` (their rects are stored in the items).
void LayoutMenuBar(HMENU menu, HWND owner, const RECT& bar);
// Measures a popup menu (its items' rects are stored) and answers the window size.
SIZE LayoutPopup(HMENU menu, HWND owner);
// Draws a popup menu's items (`selected` hilited) in a DC of its window; their mnemonics are
// underlined when `cues` (the menus are worked by keys).
void DrawPopupItems(HDC dc, HMENU menu, HWND owner, int selected, const RECT& client, bool cues);
// Draws a menu check mark (DFCS_MENUCHECK), radio bullet (DFCS_MENUBULLET) or submenu
// arrow (DFCS_MENUARROW) centred in `r`.
void DrawMenuGlyph(HDC dc, const RECT& r, UINT glyph, COLORREF color);
// Draws one bar item in window coordinates of `dc`, its mnemonic underlined when `cues`.
void DrawBarItem(HDC dc, HMENU menu, HWND owner, int index, bool selected, bool pushed, bool cues);
// Draws every item of a bar that a menu loop tracks, as `look` has it.
void DrawTrackedBar(HDC dc, HMENU menu, HWND owner, const BarLook& look);

}  // namespace plat::user
