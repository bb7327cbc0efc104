/*
 * Builds and paints the entries of the dialogs' folder and file lists, which may be list boxes or
 * combo boxes, owner-drawn or not. Each entry's item data packs a picture, an indent level and the
 * owner's index; AddItem writes it through Pack, and IndexOfItem, IndentOfItem, SelectedIndex and
 * DrawItem read it back. Each call that talks to the control picks its LB_ or CB_ messages by the
 * window's class name. DrawItem answers WM_DRAWITEM, painting the background, the indented picture
 * and the text in the system colours.
 */
#include "ItemList.h"

#include <strings.h>

#include "WinControls.h"
#include "WinGdi.h"
#include "WinGdiText.h"

namespace plat::commdlg {
namespace {

// Item data: bits 0-3 the picture, 4-11 the indent, from 12 on the owner's index + 1.
LPARAM Pack(ItemIcon icon, int indent, int index) {
  // The index is stored plus one, so item data of 0 (an entry added without Pack) reads back as
  // index -1. Example: Folder (1), indent 2, index 5 gives 1 | 0x20 | 0x6000 = 0x6021.
  return static_cast<LPARAM>(static_cast<int>(icon) | (indent & 0xFF) << 4) |
         (static_cast<LPARAM>(index + 1) << 12);
}

bool IsCombo(HWND control) {
  char cls[32] = {};
  // A class name longer than the 31-character buffer is cut short and then cannot match.
  GetClassNameA(control, cls, sizeof cls);
  return strcasecmp(cls, "ComboBox") == 0;
}

bool IsOwnerDrawn(HWND control) {
  LONG style = GetWindowLongA(control, GWL_STYLE);
  // Combo boxes and list boxes are checked against their own owner-draw style bits.
  return IsCombo(control) ? (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0
                          : (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

void Box(HDC dc, int l, int t, int r, int b, COLORREF fill, COLORREF edge) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, edge);
  HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
  Rectangle(dc, l, t, r, b);
  // The old objects go back into the DC before the new ones are deleted, because a GDI object
  // should not be deleted while it is selected.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// 16 x 14 pictures in the classic colours.
void DrawIcon16(HDC dc, int x, int y, ItemIcon icon) {
  // Every shape stays inside a 16 by 14 cell whose top-left corner is (x, y).
  switch (icon) {
    case ItemIcon::File:
      Box(dc, x + 3, y, x + 13, y + 14, RGB(255, 255, 255), RGB(0, 0, 0));
      for (int line = 0; line < 3; ++line) Box(dc, x + 5, y + 4 + line * 3, x + 11, y + 5 + line * 3, RGB(0, 0, 128), RGB(0, 0, 128));
      break;
    case ItemIcon::Folder:
    case ItemIcon::OpenFolder:
      Box(dc, x + 1, y + 1, x + 7, y + 4, RGB(255, 255, 128), RGB(128, 128, 0));
      Box(dc, x + 1, y + 3, x + 15, y + 13, icon == ItemIcon::OpenFolder ? RGB(255, 255, 255) : RGB(255, 255, 128),
          RGB(128, 128, 0));
      break;
    case ItemIcon::Drive:
      Box(dc, x, y + 4, x + 16, y + 12, RGB(192, 192, 192), RGB(0, 0, 0));
      Box(dc, x + 11, y + 8, x + 14, y + 10, RGB(0, 255, 0), RGB(0, 128, 0));
      break;
  }
}

std::string TextOf(HWND control, int item) {
  bool combo = IsCombo(control);
  auto len = SendMessageA(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, item, 0);
  // Zero length, or the -1 error for a bad item, gives an empty string.
  if (len <= 0) return {};
  // One extra byte holds the terminator the control writes, and the resize below drops it again.
  std::string text(static_cast<size_t>(len) + 1, '\0');
  SendMessageA(control, combo ? CB_GETLBTEXT : LB_GETTEXT, item, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(len));
  return text;
}

}  // namespace

int AddItem(HWND control, const std::string& text, ItemIcon icon, int indent, int index) {
  bool combo = IsCombo(control);
  // Lists the dialog does not draw itself show the indent as blanks.
  std::string shown = IsOwnerDrawn(control) ? text : std::string(static_cast<size_t>(indent) * 2, ' ') + text;
  auto pos = static_cast<int>(
      SendMessageA(control, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str())));
  // A negative position (LB_ERR or LB_ERRSPACE, or their CB_ forms) means nothing was added, so no
  // item data is set and the error is returned as it is.
  if (pos >= 0) SendMessageA(control, combo ? CB_SETITEMDATA : LB_SETITEMDATA, pos, Pack(icon, indent, index));
  return pos;
}

int IndexOfItem(HWND control, int item) {
  if (item < 0) return -1;
  auto data = SendMessageA(control, IsCombo(control) ? CB_GETITEMDATA : LB_GETITEMDATA, item, 0);
  // -1 is the error answer for an entry that does not exist.
  if (data == -1) return -1;
  // Example: data 0x6021 shifted right by 12 gives 6, so the index is 5.
  return static_cast<int>(data >> 12) - 1;
}

int IndentOfItem(HWND control, int item) {
  if (item < 0) return -1;
  auto data = SendMessageA(control, IsCombo(control) ? CB_GETITEMDATA : LB_GETITEMDATA, item, 0);
  return data == -1 ? -1 : static_cast<int>((data >> 4) & 0xFF);
}

int SelectedIndex(HWND control) {
  auto item = static_cast<int>(SendMessageA(control, IsCombo(control) ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
  // With nothing selected the control answers -1, and IndexOfItem returns -1 for that.
  return IndexOfItem(control, item);
}

void SelectItemWithIndex(HWND control, int index) {
  bool combo = IsCombo(control);
  auto count = static_cast<int>(SendMessageA(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  // A linear scan that stops at the first entry with the index; when none has it, the selection
  // stays as it was.
  for (int i = 0; i < count; ++i)
    if (IndexOfItem(control, i) == index) {
      SendMessageA(control, combo ? CB_SETCURSEL : LB_SETCURSEL, i, 0);
      return;
    }
}

void DrawItem(const DRAWITEMSTRUCT& di) {
  HDC dc = di.hDC;
  RECT r = di.rcItem;
  bool selected = (di.itemState & ODS_SELECTED) != 0;
  // The background is filled even for an item ID of -1 (an empty list, or a combo field with no
  // selection), so the old picture is wiped.
  FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (static_cast<int>(di.itemID) < 0) return;
  auto data = static_cast<LPARAM>(di.itemData);
  auto icon = static_cast<ItemIcon>(data & 0xF);
  int indent = static_cast<int>((data >> 4) & 0xFF);
  // A combo's own field shows the entry without its indent.
  if (di.itemState & ODS_COMBOBOXEDIT) indent = 0;
  // Ten pixels per level: indent 2 puts the picture at left + 22.
  int x = r.left + 2 + indent * 10;
  // Centres the 14-pixel picture: in an 18-pixel row, (18 - 14) / 2 puts it 2 pixels down.
  DrawIcon16(dc, x, r.top + (r.bottom - r.top - 14) / 2, icon);
  std::string text = TextOf(di.hwndItem, static_cast<int>(di.itemID));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // The text starts 20 pixels after the picture's left edge: 16 for the picture and 4 of space.
  RECT tr{x + 20, r.top, r.right, r.bottom};
  DrawTextA(dc, text.c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The DC's text colour and background mode are put back before returning.
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  if (di.itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
}

}  // namespace plat::commdlg
