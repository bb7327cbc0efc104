// The "ComboBox" class: simple, drop-down (with an edit) and drop-down list combos,
// owner-drawn fixed items with item data, the drop list as a popup.
#include <algorithm>
#include <string>

#include "../WinDialog.h"
#include "ControlSupport.h"
#include "ListBox.h"

namespace plat::controls {
namespace {

// kEditId is the control ID the edit child is created with, so its WM_COMMAND notifications carry
// it.
constexpr int kEditId = 1001;  // the id a combo gives its edit

// Per-window state, kept in g_combos and handed to OnMessage and PaintField by DispatchWithState.
struct ComboState {
  // Null for CBS_DROPDOWNLIST, which has no edit; the field is then painted by PaintField.
  HWND edit = nullptr;
  // A "ComboLBox" window: a child under the field for CBS_SIMPLE, otherwise a hidden popup that
  // Drop shows. It holds all items and the selection, and most CB_ messages are forwarded to it.
  HWND list = nullptr;
  HFONT font = nullptr;
  int fieldHeight = 20;
  // Upper bound on the dropped list's height, taken in Create from the height the combo was
  // created with, less the field.
  int dropHeight = 100;
  int dropMinWidth = 0;  // the drop list is at least this wide, and never narrower than the combo
  bool dropped = false;
  bool focus = false;
  bool settingText = false;  // edit changes the combo makes itself are not the user's
  // True only while Key sends a key to the list, so FromList can tell a keyboard selection change
  // from a mouse one.
  bool forwardingKey = false;
  bool buttonDown = false;
  int selAtDrop = -1;  // restored when the drop list is cancelled
  int reported = -1;   // the selection the owner last heard of while dropped
};

StateMap<ComboState> g_combos;

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
// The low two bits hold the combo type: CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
DWORD Type(HWND h) { return Style(h) & 3; }
bool OwnerDraw(HWND h) { return Style(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

RECT ButtonRect(HWND h) {
  RECT rc;
  GetClientRect(h, &rc);
  // The button sits inside the 2-pixel sunken edge on the right and is as wide as a vertical
  // scroll bar.
  return RECT{rc.right - ButtonWidth() - 2, 2, rc.right - 2, rc.bottom - 2};
}

int DropWidth(HWND h, const ComboState& s) {
  RECT r;
  GetWindowRect(h, &r);
  // Example: a combo 120 pixels wide with dropMinWidth 200 drops a list 200 wide; with
  // dropMinWidth 0 the list is 120 wide.
  return std::max(static_cast<int>(r.right - r.left), s.dropMinWidth);
}

int Selection(const ComboState& s) { return static_cast<int>(SendMessageA(s.list, LB_GETCURSEL, 0, 0)); }

std::string ItemText(const ComboState& s, int i) {
  LRESULT n = SendMessageA(s.list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  // A negative length is the list's error for a bad index.
  if (n < 0) return {};
  std::string text(static_cast<size_t>(n) + 1, '\0');
  SendMessageA(s.list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(n));
  return text;
}

// Shows the selected item in the field (the edit, or the drawn field).
void ShowSelection(HWND h, ComboState& s) {
  if (s.edit) {
    int i = Selection(s);
    // settingText keeps the EN_CHANGE and EN_UPDATE this causes from reaching the owner as
    // CBN_EDITCHANGE and CBN_EDITUPDATE.
    s.settingText = true;
    SetWindowTextA(s.edit, i >= 0 ? ItemText(s, i).c_str() : "");
    // Selects all the edit's text; -1 as the end means to the end.
    SendMessageA(s.edit, EM_SETSEL, 0, -1);
    s.settingText = false;
  }
  // Without an edit the field is drawn, so it must repaint to show the new item.
  InvalidateRect(h, nullptr, TRUE);
}

void Drop(HWND h, ComboState& s) {
  // A simple combo's list is always shown, and a list already down is left alone.
  if (s.dropped || Type(h) == CBS_SIMPLE) return;
  // Focus moves to the combo, or to its edit when it has one, so keys go to Key while the list is
  // down.
  if (GetFocus() != h && GetFocus() != s.edit) SetFocus(s.edit ? s.edit : h);
  Command(h, CBN_DROPDOWN);  // before the list shows, so the owner can fill it
  RECT r;
  GetWindowRect(h, &r);
  int count = static_cast<int>(SendMessageA(s.list, LB_GETCOUNT, 0, 0));
  int item = static_cast<int>(SendMessageA(s.list, LB_GETITEMHEIGHT, 0, 0));
  // The height fits the items plus 2 pixels of border, at least one row and at most dropHeight.
  // With 16-pixel items and dropHeight 100: 3 items give 50, 10 items give 100 and no items give
  // 18.
  int height = std::clamp(count * item + 2, item + 2, std::max(item + 2, s.dropHeight));
  // A popup is placed in screen coordinates, so the list goes just under the combo's window
  // rectangle.
  SetWindowPos(s.list, HWND_TOP, r.left, r.bottom, DropWidth(h, s), height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Both are set to the current selection: selAtDrop for a cancel, reported for the CBN_SELCHANGE
  // test in Close.
  s.selAtDrop = s.reported = Selection(s);
  s.dropped = true;
  // The list takes mouse capture while dropped, so mouse input outside it also goes to the list.
  SetCapture(s.list);
  InvalidateRect(h, nullptr, TRUE);
}

// Closes the drop list: picked (the selection stands) or cancelled (it goes back).
void Close(HWND h, ComboState& s, bool picked) {
  if (!s.dropped) return;
  // dropped is cleared first, so any Close call made while the notifications below run returns at
  // once.
  s.dropped = false;
  if (GetCapture() == s.list) ReleaseCapture();
  ShowWindow(s.list, SW_HIDE);
  // Cancelling puts back the selection from the moment of the drop and shows it again in the
  // field.
  if (!picked && Selection(s) != s.selAtDrop) {
    SendMessageA(s.list, LB_SETCURSEL, static_cast<WPARAM>(s.selAtDrop), 0);
    ShowSelection(h, s);
  }
  // Owners hear CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP, then, for a pick,
  // CBN_SELCHANGE.
  Command(h, picked ? CBN_SELENDOK : CBN_SELENDCANCEL);
  Command(h, CBN_CLOSEUP);
  // CBN_SELCHANGE is sent only for a selection the owner has not heard of yet. Example: dropped at
  // item 2, the mouse moves to 5 (not reported while down), picked: one CBN_SELCHANGE. Keys that
  // moved to 5 already reported it, so none is sent again.
  if (picked && Selection(s) != s.reported) Command(h, CBN_SELCHANGE);
  InvalidateRect(h, nullptr, TRUE);
}

void Create(HWND h, ComboState& s, const CREATESTRUCTA& cs) {
  DWORD style = Style(h), type = style & 3;
  HDC dc = GetDC(h);
  {
    FontScope font(dc, ControlFont(s.font));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // The field is the font's height plus 3 pixels above and below; tmHeight 13 gives 19, and a
    // font with no height counts as 14.
    s.fieldHeight = (tm.tmHeight > 0 ? tm.tmHeight : 14) + 6;
  }
  ReleaseDC(h, dc);
  // An owner-drawn combo lets its parent set the field's item height through WM_MEASUREITEM,
  // starting from the height found above.
  if (OwnerDraw(h)) {
    MEASUREITEMSTRUCT mi{};
    mi.CtlType = ODT_COMBOBOX;
    mi.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    // Item ID -1 asks about the selection field rather than a list item.
    mi.itemID = static_cast<UINT>(-1);  // the selection field
    mi.itemHeight = static_cast<UINT>(s.fieldHeight - 6);
    SendMessageA(GetParent(h), WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
    s.fieldHeight = static_cast<int>(mi.itemHeight) + 6;
  }
  // The list takes over the combo's sort, string, owner-draw and scroll styles. WS_VSCROLL comes
  // from the creation structure, because ComboBoxProc takes it off the combo's own window style.
  DWORD listStyle = LBS_NOTIFY | (style & CBS_SORT ? LBS_SORT : 0) | (style & CBS_HASSTRINGS ? LBS_HASSTRINGS : 0) |
                    (style & CBS_OWNERDRAWFIXED ? LBS_OWNERDRAWFIXED : 0) |
                    (style & CBS_OWNERDRAWVARIABLE ? LBS_OWNERDRAWVARIABLE : 0) |
                    (style & CBS_DISABLENOSCROLL ? LBS_DISABLENOSCROLL : 0) | (cs.style & WS_VSCROLL) | WS_BORDER;
  int width = cs.cx;
  // A simple combo's list is a visible child filling the client area below the field.
  if (type == CBS_SIMPLE) {
    s.list = CreateWindowExA(0, "ComboLBox", "", listStyle | WS_CHILD | WS_VISIBLE, 0, s.fieldHeight, width,
                             std::max(0, cs.cy - s.fieldHeight), h, nullptr, cs.hInstance, h);
  } else {
    // Example: created 120 tall with a 19-pixel field gives dropHeight 101.
    s.dropHeight = std::max(0, cs.cy - s.fieldHeight);
    s.list = CreateWindowExA(WS_EX_TOOLWINDOW, "ComboLBox", "", listStyle | WS_POPUP, 0, 0, width, s.dropHeight, h,
                             nullptr, cs.hInstance, h);
    // A drop-down combo keeps only the field's height; the list pops up below it.
    SetWindowPos(h, nullptr, 0, 0, cs.cx, s.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Every combo type but CBS_DROPDOWNLIST gets an edit inside the field.
  if (type != CBS_DROPDOWNLIST) {
    DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | (style & CBS_UPPERCASE ? ES_UPPERCASE : 0) |
                      (style & CBS_LOWERCASE ? ES_LOWERCASE : 0);
    // In a drop-down combo the edit stops short of the button: the width less the button and 6
    // pixels of edge and gap.
    int editWidth = type == CBS_SIMPLE ? width - 4 : width - ButtonWidth() - 6;
    s.edit = CreateWindowExA(0, "Edit", "", editStyle, 3, 3, std::max(0, editWidth), s.fieldHeight - 6, h,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), cs.hInstance, nullptr);
  }
}

void PaintField(HWND h, HDC dc, ComboState& s) {
  RECT rc;
  GetClientRect(h, &rc);
  // A simple combo's frame covers only the field; its list fills the rest of the client area.
  RECT field{0, 0, rc.right, Type(h) == CBS_SIMPLE ? s.fieldHeight : rc.bottom};
  FontScope font(dc, ControlFont(s.font));
  // Colours come from the parent, as for an edit control.
  HBRUSH bg = ParentColors(h, dc, WM_CTLCOLOREDIT);
  FillRect(dc, &field, bg);
  DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
  if (Type(h) != CBS_SIMPLE) {
    RECT b = ButtonRect(h);
    DrawFrameControl(dc, &b, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (s.buttonDown ? DFCS_PUSHED : 0) | (IsWindowEnabled(h) ? 0 : DFCS_INACTIVE));
  }
  // An edit paints its own text, so only the frame and button are drawn here.
  if (s.edit) return;
  // The drawn item fills the field inside the 3-pixel edge and ends just left of the button.
  RECT item{3, 3, ButtonRect(h).left - 1, rc.bottom - 3};
  int sel = Selection(s);
  // The item shows as selected only while the combo has focus and its list is closed.
  bool hot = s.focus && !s.dropped;
  if (OwnerDraw(h)) {
    DRAWITEMSTRUCT di{};
    di.CtlType = ODT_COMBOBOX;
    di.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    // With no selection this is -1 cast to UINT, which DrawItem in ItemList takes as no item.
    di.itemID = static_cast<UINT>(sel);
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = ODS_COMBOBOXEDIT | (hot ? ODS_SELECTED | ODS_FOCUS : 0) | (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
    // hwndItem is the combo itself, so a handler that reads the text asks it with CB_GETLBTEXT,
    // which is forwarded to the list.
    di.hwndItem = h;
    di.hDC = dc;
    di.rcItem = item;
    di.itemData = sel >= 0 ? static_cast<ULONG_PTR>(SendMessageA(s.list, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0)) : 0;
    SendMessageA(GetParent(h), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  // Without an owner, the selected item's text is drawn here in the highlight colours or, when
  // disabled, in grey.
  if (hot) {
    FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else if (!IsWindowEnabled(h)) {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  SetBkMode(dc, TRANSPARENT);
  if (sel >= 0) {
    std::string text = ItemText(s, sel);
    RECT t = item;
    t.left += 2;
    DrawTextA(dc, text.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (hot) DrawFocusRect(dc, &item);
}

// Keys the combo passes to its list; true when handled.
bool Key(HWND h, ComboState& s, WPARAM vk, bool alt) {
  // F4 without Alt, or Alt with Up or Down, toggles the list; closing it this way counts as a
  // pick.
  if ((vk == VK_F4 && !alt) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    if (s.dropped) Close(h, s, true);
    else Drop(h, s);
    return true;
  }
  // Enter picks and Escape cancels only while the list is down; when it is closed they are left to
  // the dialog.
  if (s.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
    Close(h, s, vk == VK_RETURN);
    return true;
  }
  switch (vk) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
      // With the list closed an edit keeps Home and End for moving its own caret.
      if (s.edit && !s.dropped && (vk == VK_HOME || vk == VK_END)) return false;
      s.forwardingKey = true;
      // With nothing selected, Up and Down send Home to the list, which moves the selection to the
      // first item.
      if (Selection(s) < 0 && (vk == VK_DOWN || vk == VK_UP)) SendMessageA(s.list, WM_KEYDOWN, VK_HOME, 0);
      else SendMessageA(s.list, WM_KEYDOWN, vk, 0);
      s.forwardingKey = false;
      return true;
    default: return false;
  }
}

LRESULT FromList(HWND h, ComboState& s, WORD code) {
  // Every list selection change is shown in the field, whether or not it is reported now.
  if (code == LBN_SELCHANGE) {
    ShowSelection(h, s);
    // While the list is down only keys report at once; the mouse reports on release.
    if (!s.dropped || s.forwardingKey) {
      s.reported = Selection(s);
      Command(h, CBN_SELCHANGE);
    }
  } else if (code == LBN_DBLCLK && Type(h) == CBS_SIMPLE) {
    Command(h, CBN_DBLCLK);
  }
  return 0;
}

LRESULT FromEdit(HWND h, ComboState& s, WORD code) {
  switch (code) {
    case EN_SETFOCUS:
      // The focus flag stops a second CBN_SETFOCUS when focus comes to the combo and WM_SETFOCUS
      // passes it on to the edit.
      if (!s.focus) {
        s.focus = true;
        Command(h, CBN_SETFOCUS);
      }
      break;
    case EN_KILLFOCUS:
      // Focus that only moved from the edit to the combo itself is not a loss; otherwise an open
      // list is cancelled before CBN_KILLFOCUS.
      if (GetFocus() != h && s.focus) {
        Close(h, s, false);
        s.focus = false;
        Command(h, CBN_KILLFOCUS);
      }
      break;
    case EN_CHANGE:
      // Changes the combo makes itself in ShowSelection and WM_SETTEXT are not passed on.
      if (!s.settingText) Command(h, CBN_EDITCHANGE);
      break;
    case EN_UPDATE:
      if (!s.settingText) Command(h, CBN_EDITUPDATE);
      break;
    default: break;
  }
  return 0;
}

LRESULT Forward(const ComboState& s, UINT msg, WPARAM w, LPARAM l) { return SendMessageA(s.list, msg, w, l); }

LRESULT OnMessage(HWND h, UINT msg, WPARAM w, LPARAM l, ComboState& s) {
  switch (msg) {
    case WM_CREATE:
      Create(h, s, *reinterpret_cast<CREATESTRUCTA*>(l));
      // Returning -1 from WM_CREATE makes window creation fail when the list could not be made.
      return s.list ? 0 : -1;
    case WM_DESTROY:
      // Only the popup drop list is destroyed here; a simple combo's list is a child window, which
      // goes with the combo.
      if (s.list && Type(h) != CBS_SIMPLE) DestroyWindow(s.list);
      s.list = nullptr;
      return 0;
    // The CB_ messages below take the same arguments as their LB_ forms, and the list's answer is
    // returned as it is.
    case CB_ADDSTRING: return Forward(s, LB_ADDSTRING, w, l);
    case CB_INSERTSTRING: return Forward(s, LB_INSERTSTRING, w, l);
    case CB_DELETESTRING: {
      LRESULT r = Forward(s, LB_DELETESTRING, w, l);
      // The deleted item may be the one the field shows.
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case CB_RESETCONTENT:
      Forward(s, LB_RESETCONTENT, 0, 0);
      // Also empties the edit, since the list now has no selection.
      ShowSelection(h, s);
      return CB_OKAY;
    case CB_GETCOUNT: return Forward(s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return Selection(s);
    case CB_SETCURSEL: {
      LRESULT r = Forward(s, LB_SETCURSEL, w, 0);
      ShowSelection(h, s);
      return r;
    }
    case CB_SELECTSTRING: {
      LRESULT r = Forward(s, LB_SELECTSTRING, w, l);
      if (r != LB_ERR) ShowSelection(h, s);
      return r;
    }
    case CB_GETLBTEXT: return Forward(s, LB_GETTEXT, w, l);
    case CB_GETLBTEXTLEN: return Forward(s, LB_GETTEXTLEN, w, l);
    case CB_FINDSTRING: return Forward(s, LB_FINDSTRING, w, l);
    case CB_FINDSTRINGEXACT: return Forward(s, LB_FINDSTRINGEXACT, w, l);
    case CB_GETITEMDATA: return Forward(s, LB_GETITEMDATA, w, l);
    case CB_SETITEMDATA: return Forward(s, LB_SETITEMDATA, w, l);
    case CB_GETITEMHEIGHT:
      // A wParam of -1 means the selection field, whose item height is the field less its 6 pixels
      // of edge.
      return static_cast<int>(w) == -1 ? s.fieldHeight - 6 : Forward(s, LB_GETITEMHEIGHT, w, 0);
    case CB_SETITEMHEIGHT:
      // Setting the field's height changes only what is painted; the window keeps its size.
      if (static_cast<int>(w) == -1) {
        s.fieldHeight = static_cast<int>(l) + 6;
        InvalidateRect(h, nullptr, TRUE);
        return CB_OKAY;
      }
      return Forward(s, LB_SETITEMHEIGHT, w, l);
    case CB_SHOWDROPDOWN:
      // CB_SHOWDROPDOWN with FALSE closes the list as a pick.
      if (w) Drop(h, s);
      else Close(h, s, true);
      return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!l) return CB_ERR;
      RECT r;
      GetWindowRect(h, &r);
      // The rectangle covers the field and the largest drop height: with a 19-pixel field and
      // dropHeight 101 it ends 120 pixels below the top.
      r.bottom = r.top + s.fieldHeight + s.dropHeight;
      *reinterpret_cast<RECT*>(l) = r;
      return CB_OKAY;
    }
    case CB_GETDROPPEDWIDTH: return Type(h) == CBS_SIMPLE ? CB_ERR : DropWidth(h, s);
    case CB_SETDROPPEDWIDTH:
      if (Type(h) == CBS_SIMPLE) return CB_ERR;
      // Answers the width in effect, which is never less than the combo's own width.
      s.dropMinWidth = static_cast<int>(w);
      return DropWidth(h, s);
    // The comma operator sends EM_LIMITTEXT and then returns TRUE.
    case CB_LIMITTEXT: return s.edit ? SendMessageA(s.edit, EM_LIMITTEXT, w, 0), TRUE : CB_ERR;
    case CB_GETEDITSEL: return s.edit ? SendMessageA(s.edit, EM_GETSEL, w, l) : CB_ERR;
    // The end is sign-extended from the high word, so 0xFFFF arrives as -1, which in EM_SETSEL
    // means to the end of the text.
    case CB_SETEDITSEL: return s.edit ? SendMessageA(s.edit, EM_SETSEL, LOWORD(l), static_cast<short>(HIWORD(l))), TRUE : CB_ERR;
    case WM_SETTEXT: {
      if (s.edit) {
        s.settingText = true;
        SetWindowTextA(s.edit, reinterpret_cast<const char*>(l));
        s.settingText = false;
        return TRUE;
      }
      // Without an edit, the text must match an item exactly; wParam -1 searches the whole list,
      // and when nothing matches the selection is left unchanged.
      LRESULT i = Forward(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), l);
      if (i == LB_ERR) return CB_ERR;
      Forward(s, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      // A combo with an edit answers with the edit's text, which need not be an item.
      if (s.edit) return SendMessageA(s.edit, msg, w, l);
      int sel = Selection(s);
      std::string text = sel >= 0 ? ItemText(s, sel) : "";
      if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
      if (!l || w == 0) return 0;
      // At most w - 1 bytes, leaving room for the terminator, and that count is passed through
      // CharStart. Example: w = 5 and the text "Hello" gives 4.
      size_t n = CharStart(text, std::min(text.size(), static_cast<size_t>(w) - 1));
      text.copy(reinterpret_cast<char*>(l), n);
      reinterpret_cast<char*>(l)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_SETFONT:
      // The font handle is stored for painting and measuring, and passed on to the edit and the
      // list.
      s.font = reinterpret_cast<HFONT>(w);
      if (s.edit) SendMessageA(s.edit, WM_SETFONT, w, l);
      SendMessageA(s.list, WM_SETFONT, w, l);
      // A zero lParam means no redraw is wanted yet.
      if (l) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    // While the list is down the combo takes every key, so Enter and Escape reach Key instead of
    // the dialog's default buttons.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS | (s.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      // A combo with an edit hands focus to it; CBN_SETFOCUS then comes from FromEdit on
      // EN_SETFOCUS.
      if (s.edit) {
        SetFocus(s.edit);
        return 0;
      }
      s.focus = true;
      InvalidateRect(h, nullptr, TRUE);
      Command(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // With an edit, the loss of focus is handled in FromEdit on EN_KILLFOCUS.
      if (s.edit) return 0;
      Close(h, s, false);
      s.focus = false;
      InvalidateRect(h, nullptr, TRUE);
      Command(h, CBN_KILLFOCUS);
      return 0;
    case WM_COMMAND: {
      auto from = reinterpret_cast<HWND>(l);
      if (from && from == s.list) return FromList(h, s, HIWORD(w));
      if (from && from == s.edit) return FromEdit(h, s, HIWORD(w));
      return 0;
    }
    // kListPicked and kListCancelled come from the list while it is dropped, and end the drop as a
    // pick or a cancel.
    case kListPicked: Close(h, s, true); return 0;
    case kListCancelled: Close(h, s, false); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      RECT b = ButtonRect(h);
      // A drop-down list toggles on a click anywhere, a drop-down only on its button, and a simple
      // combo never. A click while the list is down cancels it.
      if (Type(h) == CBS_DROPDOWNLIST || (Type(h) == CBS_DROPDOWN && PtInRect(&b, MousePoint(l)))) {
        if (s.dropped) Close(h, s, false);
        else Drop(h, s);
      }
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (Key(h, s, w, msg == WM_SYSKEYDOWN)) return 0;
      break;
    case WM_CHAR:
      // Without an edit the combo takes characters but does nothing with them.
      if (s.edit) return SendMessageA(s.edit, msg, w, l);
      return 0;
    case WM_MOUSEWHEEL:
      // The dropped list scrolls; a closed combo leaves the wheel to its parent.
      if (s.dropped) return SendMessageA(s.list, msg, w, l);
      break;
    case WM_ENABLE:
      // The edit is enabled and disabled along with the combo.
      if (s.edit) EnableWindow(s.edit, static_cast<BOOL>(w));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    default: break;
  }
  return DefWindowProcA(h, msg, w, l);
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  // Scroll bar styles are meant for the list; the combo itself has none.
  if (msg == WM_NCCREATE)
    SetWindowLongA(h, GWL_STYLE, GetWindowLongA(h, GWL_STYLE) & ~static_cast<LONG>(WS_VSCROLL | WS_HSCROLL));
  // The combo's scroll styles are removed in WM_NCCREATE, before the window is built, so the combo
  // itself has no scroll bars; Create still reads WS_VSCROLL from the creation structure and gives
  // it to the list.
  return DispatchWithState(g_combos, h, msg, w, l, OnMessage, PaintField);
}

}  // namespace plat::controls
