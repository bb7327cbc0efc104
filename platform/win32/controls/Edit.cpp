// The "Edit" class: single- and multi-line text fields with selection, caret,
// clipboard, undo and the notifications a dialog validates with.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "../WinDialog.h"
#include "../WinSystem.h"
#include "ControlSupport.h"
#include "EditText.h"

namespace plat::controls {
namespace {

// kMargin is the gap in pixels between the client edge and the text on the left and right.
constexpr int kMargin = 2;

// Per-window state, kept in g_edits and handed to OnMessage and Paint by DispatchWithState.
struct EditState {
  // Holds the text, selection, caret, undo and limit; every offset into it is a byte offset.
  EditText model;
  HFONT font = nullptr;
  bool focus = false;
  // True from a left-button press until the button is released or capture is lost; mouse moves
  // extend the selection only while it is set.
  bool tracking = false;
  // Set by every text change through TextChanged and cleared by WM_SETTEXT and EM_SETMODIFY;
  // EM_GETMODIFY reports it.
  bool modified = false;
  int scrollX = 0;      // pixels scrolled off to the left
  int topLine = 0;      // first line shown (multi-line)
  std::string pending;  // bytes of a UTF-8 character still arriving by WM_CHAR
};

StateMap<EditState> g_edits;

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
bool Multi(HWND h) { return Style(h) & ES_MULTILINE; }

// Measures with the control's font.
class Measure {
 public:
  // The DC is fetched before the font is selected into it: dc_ is declared before font_, and
  // members are built in declaration order.
  Measure(HWND h, const EditState& s) : hwnd_(h), dc_(GetDC(h)), font_(dc_, ControlFont(s.font)) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc_, &tm);
    // At least 1, since callers divide by the line height.
    lineHeight_ = tm.tmHeight > 0 ? tm.tmHeight : 1;
  }
  ~Measure() { ReleaseDC(hwnd_, dc_); }
  // Measures len bytes of s starting at byte from.
  int Width(const std::string& s, size_t from, size_t len) const {
    SIZE size{};
    GetTextExtentPoint32A(dc_, s.c_str() + from, static_cast<int>(len), &size);
    return size.cx;
  }
  int LineHeight() const { return lineHeight_; }

 private:
  HWND hwnd_;
  HDC dc_;
  FontScope font_;
  int lineHeight_ = 1;
};

// Only left and right are inset; the text area keeps the full client height.
RECT TextArea(HWND h) {
  RECT rc;
  GetClientRect(h, &rc);
  InflateRect(&rc, -kMargin, Multi(h) ? 0 : 0);
  return rc;
}

// Where a line's text starts, relative to the text area's left edge: a single line that
// fits its field stands where its alignment puts it (ES_RIGHT, ES_CENTER); a longer one,
// or a line of a multi-line edit, is scrolled by scrollX.
int LineX(HWND h, const EditState& s, const Measure& m) {
  // Multi-line text ignores alignment and is only scrolled.
  if (Multi(h)) return -s.scrollX;
  const RECT area = TextArea(h);
  const int room = area.right - area.left;
  const int width = m.Width(s.model.Text(), 0, s.model.Text().size());
  // A single line wider than its field scrolls, whatever its alignment.
  if (width > room) return -s.scrollX;
  switch (Style(h) & (ES_CENTER | ES_RIGHT)) {
    // Example: room 100 and text 60 wide put the text at 40 when right-aligned and at 20 when
    // centred.
    case ES_RIGHT: return room - width;
    case ES_CENTER: return (room - width) / 2;
    default: return 0;
  }
}

// Pixel position of a byte offset, relative to the text area's top-left (unscrolled).
POINT OffsetToPoint(HWND h, const EditState& s, const Measure& m, size_t offset) {
  // Scrolling is not applied here; callers subtract scrollX and topLine.
  const EditText& t = s.model;
  int line = t.LineFromOffset(offset);
  size_t start = t.LineStart(line);
  return POINT{m.Width(t.Text(), start, offset - start), line * m.LineHeight()};
}

// The offset nearest to a client point.
size_t PointToOffset(HWND h, const EditState& s, const Measure& m, POINT p) {
  const EditText& t = s.model;
  RECT area = TextArea(h);
  // The row under the point, plus the first row shown; a point above the area counts as row 0.
  int line = std::max(0, (static_cast<int>(p.y) - area.top) / m.LineHeight() + s.topLine);
  if (!Multi(h)) line = 0;
  // Clamped to the last line, so a point below the text lands on the last line.
  line = std::min(line, t.LineCount() - 1);
  size_t start = t.LineStart(line), len = t.LineLength(line);
  // x is the point relative to where the line's text starts, with scrolling and alignment taken
  // out.
  int x = static_cast<int>(p.x) - area.left - LineX(h, s, m);
  size_t best = start;
  // Steps over character boundaries (NextChar) until the text up to a boundary is wider than x.
  for (size_t i = start; i <= start + len;) {
    int w = m.Width(t.Text(), start, i - start);
    if (w > x) {
      size_t prev = PrevChar(t.Text(), i);
      int pw = m.Width(t.Text(), start, prev - start);
      // Takes the nearer of the two boundaries around x. Example: x 13 between widths 10 and 18:
      // 13 - 10 = 3 is less than 18 - 13 = 5, so the earlier one.
      return (x - pw < w - x) ? prev : i;
    }
    best = i;
    if (i == start + len) break;
    i = NextChar(t.Text(), i);
  }
  // A point past the end of the line gives the line's end.
  return best;
}

// Scrolls so the caret shows, and places the system caret.
void ShowCaretAt(HWND h, EditState& s) {
  // The caret point is unscrolled; it is compared with scrollX and topLine to decide how far to
  // scroll.
  Measure m(h, s);
  RECT area = TextArea(h);
  POINT p = OffsetToPoint(h, s, m, s.model.Caret());
  int width = area.right - area.left;
  int oldX = s.scrollX, oldTop = s.topLine;
  // Scrolling sideways moves in quarter-field steps. With a 200-pixel field and scrollX 0, a caret
  // at 250 sets scrollX to 250 - 200 + 50 = 100; a caret at 30 with scrollX 100 sets max(0, 30 -
  // 50) = 0.
  if (!Multi(h) && (!(Style(h) & ES_AUTOHSCROLL) || m.Width(s.model.Text(), 0, s.model.Text().size()) <= width))
    s.scrollX = 0;  // a field that may not scroll, or whose whole text fits, shows it whole
  else if (p.x < s.scrollX) s.scrollX = std::max(0, static_cast<int>(p.x) - width / 4);
  else if (p.x >= s.scrollX + width) s.scrollX = static_cast<int>(p.x) - width + width / 4;
  if (Multi(h)) {
    // A multi-line edit scrolls just far enough for the caret's line to be the first or last row
    // shown.
    int line = static_cast<int>(p.y) / m.LineHeight();
    int rows = std::max(1, static_cast<int>(area.bottom - area.top) / m.LineHeight());
    if (line < s.topLine) s.topLine = line;
    else if (line >= s.topLine + rows) s.topLine = line - rows + 1;
  }
  // Repaints only when scrolling changed; caret moves without scrolling do not repaint here.
  if (oldX != s.scrollX || oldTop != s.topLine) InvalidateRect(h, nullptr, TRUE);
  if (s.focus) {
    // The system caret belongs to the focused window only. A single line's caret is centred
    // vertically, matching where Paint draws the text.
    int y = Multi(h) ? (p.y / m.LineHeight() - s.topLine) * m.LineHeight() : (area.bottom - area.top - m.LineHeight()) / 2;
    SetCaretPos(area.left + LineX(h, s, m) + p.x, area.top + y);
  }
}

// A multi-line edit that cannot scroll sideways wraps its lines at its width.
void UpdateWrap(HWND h, EditState& s) {
  DWORD style = Style(h);
  // Wrapping is turned off by a width of 0 for single-line edits and for multi-line edits that may
  // scroll sideways.
  if (!Multi(h) || (style & (ES_AUTOHSCROLL | WS_HSCROLL))) {
    s.model.SetWrap(0, nullptr);
    return;
  }
  RECT area = TextArea(h);
  // The measuring function reads the font through this pointer each time, so it uses whatever font
  // is current when it runs.
  HFONT* font = &s.font;
  // At least 1 pixel wide, so a zero-width window still gives a positive wrap width.
  s.model.SetWrap(std::max(1, static_cast<int>(area.right - area.left)), [h, font](std::string_view text) {
    HDC dc = GetDC(h);
    SIZE size{};
    {
      FontScope scope(dc, ControlFont(*font));
      GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    }
    ReleaseDC(h, dc);
    return static_cast<int>(size.cx);
  });
}

void Redraw(HWND h, EditState& s) {
  InvalidateRect(h, nullptr, TRUE);
  ShowCaretAt(h, s);
}

// The text as it changed: EN_UPDATE before the new text shows, EN_CHANGE after.
void TextChanged(HWND h, EditState& s) {
  // Text the program sets also passes through here; WM_SETTEXT clears modified again afterwards.
  s.modified = true;
  Command(h, EN_UPDATE);
  Redraw(h, s);
  Command(h, EN_CHANGE);
}

// A single-line field without ES_AUTOHSCROLL takes only what fits its width.
bool Fits(HWND h, EditState& s) {
  DWORD style = Style(h);
  // Multi-line and auto-scrolling edits accept any width.
  if (Multi(h) || (style & ES_AUTOHSCROLL)) return true;
  Measure m(h, s);
  RECT area = TextArea(h);
  return m.Width(s.model.Text(), 0, s.model.Text().size()) <= area.right - area.left;
}

// Inserts text as the user gives it (typing or pasting): filters, limit, notifications.
void UserInsert(HWND h, EditState& s, std::string text, bool typing) {
  DWORD style = Style(h);
  // A read-only edit drops the input without any notification.
  if (style & ES_READONLY) return;
  // ES_NUMBER rejects the whole text if any byte is not a digit: pasting "12a" inserts nothing.
  if (style & ES_NUMBER) {
    for (char c : text)
      if (!std::isdigit(static_cast<unsigned char>(c))) return;
  }
  if (!Multi(h)) {
    // One line only: a pasted text stops at its first line break.
    size_t br = text.find_first_of("\r\n");
    // Example: "ab\r\ncd" pasted into a single-line edit inserts "ab".
    if (br != std::string::npos) text.resize(br);
  }
  // Case is changed one byte at a time with the C library functions.
  for (char& c : text) {
    if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    else if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // A copy of the whole model lets a text too wide for its field be rolled back, selection and
  // undo included.
  EditText before = s.model;
  bool all = s.model.Replace(text, typing);
  // A text that does not fit a non-scrolling field is undone entirely, and the owner hears
  // EN_MAXTEXT as for the limit.
  if (!Fits(h, s)) {
    s.model = before;
    all = false;
  }
  // EN_MAXTEXT is sent when Replace did not take all of the text or the text did not fit.
  if (!all) Command(h, EN_MAXTEXT);
  // Notifications go out only when the text really changed; otherwise the field is only redrawn.
  if (s.model.Text() != before.Text()) TextChanged(h, s);
  else Redraw(h, s);
}

void UserDelete(HWND h, EditState& s, bool forward) {
  // Deleting in a read-only edit does nothing.
  if (Style(h) & ES_READONLY) return;
  std::string before = s.model.Text();
  // EndTyping is called before deleting, as before every other change except typed characters.
  s.model.EndTyping();
  if (forward) s.model.DeleteForward();
  else s.model.DeleteBack();
  if (s.model.Text() != before) TextChanged(h, s);
}

std::string Selected(const EditState& s) {
  // SelStart is never above SelEnd here, whichever way the selection was made.
  return s.model.Text().substr(s.model.SelStart(), s.model.SelEnd() - s.model.SelStart());
}

void Copy(HWND h, const EditState& s) {
  // Password fields never copy; an empty selection leaves the clipboard as it was.
  if ((Style(h) & ES_PASSWORD) || !s.model.HasSelection()) return;
  std::string text = Selected(s);
  if (!OpenClipboard(h)) return;
  EmptyClipboard();
  // GMEM_MOVEABLE memory is what CF_TEXT clipboard data needs; the terminator is copied along.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (mem) {
    std::memcpy(GlobalLock(mem), text.c_str(), text.size() + 1);
    GlobalUnlock(mem);
    // Once SetClipboardData succeeds, the clipboard owns the memory, so it is not freed here.
    SetClipboardData(CF_TEXT, mem);
  }
  CloseClipboard();
}

void Paste(HWND h, EditState& s) {
  if (!OpenClipboard(h)) return;
  std::string text;
  if (HANDLE mem = GetClipboardData(CF_TEXT)) {
    if (auto* p = static_cast<const char*>(GlobalLock(mem))) {
      // strnlen is bounded by the block's size, so data without a terminator stops at the end of
      // the block.
      text.assign(p, strnlen(p, GlobalSize(mem)));
      GlobalUnlock(mem);
    }
  }
  // The clipboard is closed before the text goes in, so the notifications UserInsert sends run
  // with it closed.
  CloseClipboard();
  s.model.EndTyping();
  if (!text.empty()) UserInsert(h, s, text, false);
}

void Paint(HWND h, HDC dc, EditState& s) {
  RECT rc;
  GetClientRect(h, &rc);
  DWORD style = Style(h);
  FontScope font(dc, ControlFont(s.font));
  bool greyed = (style & ES_READONLY) || !IsWindowEnabled(h);
  // Read-only and disabled edits take the parent's colours for static controls, others those for
  // edits.
  HBRUSH bg = ParentColors(h, dc, greyed ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  FillRect(dc, &rc, bg);
  if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  // The colours the parent set are kept, to draw normal text again after each selected part.
  COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  int lh = tm.tmHeight > 0 ? tm.tmHeight : 1;
  RECT area = TextArea(h);
  const EditText& t = s.model;
  // The selection shows only with focus, or always with ES_NOHIDESEL.
  bool showSel = s.focus || (style & ES_NOHIDESEL);
  int lines = Multi(h) ? t.LineCount() : 1;
  // A single line is centred vertically in the text area.
  int y0 = Multi(h) ? area.top : (area.bottom + area.top - lh) / 2;
  for (int line = Multi(h) ? s.topLine : 0; line < lines; ++line) {
    int y = y0 + (line - (Multi(h) ? s.topLine : 0)) * lh;
    // Lines below the text area are not drawn.
    if (y >= area.bottom) break;
    size_t start = t.LineStart(line), len = t.LineLength(line);
    std::string shown = t.Text().substr(start, len);
    // A password shows one '*' per byte, and the selection below is measured on those stars.
    if (style & ES_PASSWORD) shown.assign(shown.size(), '*');
    // Each line builds its own Measure, which takes and releases a DC of its own.
    int x = area.left + LineX(h, s, Measure(h, s));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);
    TextOutA(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
    // The selected part of the line, over it in the highlight colours.
    size_t a = std::max(start, t.SelStart()), b = std::min(start + len, t.SelEnd());
    // The selected part is the overlap of the line and the selection. Example: a line at bytes 10
    // to 20 and a selection from 15 to 30 highlight bytes 5 to 10 of the line.
    if (showSel && a < b) {
      SIZE pre{}, sel{};
      GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(a - start), &pre);
      GetTextExtentPoint32A(dc, shown.c_str() + (a - start), static_cast<int>(b - a), &sel);
      SetBkMode(dc, OPAQUE);
      SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      // The selected part is drawn a second time on top, opaque in the highlight colours, starting
      // where the unselected text before it ends.
      TextOutA(dc, x + pre.cx, y, shown.c_str() + (a - start), static_cast<int>(b - a));
      SetBkColor(dc, back);
    }
  }
}

void MoveCaret(HWND h, EditState& s, size_t to, bool extend) {
  s.model.EndTyping();
  // When extending, the anchor stays put and only the caret moves; otherwise the selection
  // collapses at the new spot.
  s.model.Select(extend ? s.model.Anchor() : to, to);
  Redraw(h, s);
}

bool KeyDown(HWND h, EditState& s, WPARAM vk) {
  const EditText& t = s.model;
  // The high bit of GetKeyState, which makes the value negative, means the key is down.
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  size_t caret = t.Caret();
  int line = t.LineFromOffset(caret);
  switch (vk) {
    case VK_LEFT:
      // Without Shift, Left collapses a selection to its start rather than moving, and Right to
      // its end.
      if (!shift && t.HasSelection()) MoveCaret(h, s, t.SelStart(), false);
      else {
        size_t p = PrevChar(t.Text(), caret);
        // "\r\n" counts as one step: from just after it, PrevChar lands on '\n' and the step back
        // reaches '\r'.
        if (p > 0 && t.Text().compare(p - 1, 2, "\r\n") == 0) --p;
        MoveCaret(h, s, p, shift);
      }
      return true;
    case VK_RIGHT:
      // Going right over "\r\n" skips both bytes at once.
      if (!shift && t.HasSelection()) MoveCaret(h, s, t.SelEnd(), false);
      else MoveCaret(h, s, t.Text().compare(caret, 2, "\r\n") == 0 ? caret + 2 : NextChar(t.Text(), caret), shift);
      return true;
    case VK_HOME: MoveCaret(h, s, ctrl ? 0 : t.LineStart(line), shift); return true;
    case VK_END:
      // Ctrl+End goes to the end of the whole text; End goes to the end of the caret's line.
      MoveCaret(h, s, ctrl ? t.Text().size() : t.LineStart(line) + t.LineLength(line), shift);
      return true;
    case VK_UP:
    case VK_DOWN: {
      // In a single-line edit Up and Down go to DefWindowProc.
      if (!Multi(h)) return false;
      int to = line + (vk == VK_UP ? -1 : 1);
      // On the first or last line the key is taken and the caret stays.
      if (to < 0 || to >= t.LineCount()) return true;
      Measure m(h, s);
      POINT p = OffsetToPoint(h, s, m, caret);
      RECT area = TextArea(h);
      // The caret's x is turned back into client coordinates on the target row, so PointToOffset
      // finds the nearest boundary in the line above or below.
      POINT target{area.left + p.x - s.scrollX, area.top + (to - s.topLine) * m.LineHeight()};
      MoveCaret(h, s, PointToOffset(h, s, m, target), shift);
      return true;
    }
    case VK_DELETE:
      // Shift+Delete cuts; Shift+Insert pastes and Ctrl+Insert copies.
      if (shift) SendMessageA(h, WM_CUT, 0, 0);
      else UserDelete(h, s, true);
      return true;
    case VK_INSERT:
      if (ctrl) SendMessageA(h, WM_COPY, 0, 0);
      else if (shift) SendMessageA(h, WM_PASTE, 0, 0);
      return true;
    default: return false;
  }
}

void Char(HWND h, EditState& s, WPARAM w) {
  auto c = static_cast<unsigned char>(w);
  // These control codes are Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z and, below, Ctrl+A, which selects all.
  switch (c) {
    case 3: SendMessageA(h, WM_COPY, 0, 0); return;
    case 22: SendMessageA(h, WM_PASTE, 0, 0); return;
    case 24: SendMessageA(h, WM_CUT, 0, 0); return;
    case 26: SendMessageA(h, WM_UNDO, 0, 0); return;
    case 1:
      s.model.Select(0, s.model.Text().size());
      Redraw(h, s);
      return;
    case '\b': UserDelete(h, s, false); return;
    case '\r':
      // Enter inserts "\r\n" in a multi-line edit and nothing in a single-line one.
      if (Multi(h)) UserInsert(h, s, "\r\n", false);
      return;
    default: break;
  }
  // Other control characters are dropped, and a tab only goes into multi-line text.
  if (c < 0x20 && c != '\t') return;
  if (c == '\t' && !Multi(h)) return;
  // A character of several bytes arrives one WM_CHAR per byte; it goes in whole.
  if (c >= 0x80) {
    // A byte that is not a continuation byte starts a new character and drops any unfinished one.
    if ((c & 0xC0) != 0x80) s.pending.clear();
    s.pending.push_back(static_cast<char>(c));
    auto lead = static_cast<unsigned char>(s.pending[0]);
    // The lead byte gives the length: 0xC3 needs 2 bytes, 0xE2 needs 3, 0xF0 needs 4. Example: C3
    // then A9 inserts the two bytes together on the second WM_CHAR.
    size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if ((lead & 0xC0) == 0x80) {
      s.pending.clear();  // a stray trail byte
      return;
    }
    // The character is not complete yet; the next WM_CHAR adds to it.
    if (s.pending.size() < need) return;
    std::string ch = std::move(s.pending);
    s.pending.clear();
    UserInsert(h, s, ch, true);
    return;
  }
  // A plain ASCII byte drops any unfinished multi-byte character.
  s.pending.clear();
  UserInsert(h, s, std::string(1, static_cast<char>(c)), true);
}

LRESULT OnMessage(HWND h, UINT msg, WPARAM w, LPARAM l, EditState& s) {
  EditText& t = s.model;
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
      // The window name given at creation becomes the first text, unless it is a resource ID.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) t.Reset(cs->lpszName);
      UpdateWrap(h, s);
      return 0;
    }
    case WM_SIZE:
      UpdateWrap(h, s);
      if (s.focus) ShowCaretAt(h, s);
      // WM_SIZE also goes on to DefWindowProcA.
      break;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // A multi-line edit with ES_WANTRETURN takes every key, so Enter arrives as WM_CHAR instead
      // of pressing the dialog's default button.
      if (Multi(h) && (Style(h) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETTEXT: {
      // Text the program sets is a change too: the parent hears EN_UPDATE and EN_CHANGE.
      t.Reset(l ? reinterpret_cast<const char*>(l) : "");
      s.scrollX = 0;
      s.topLine = 0;
      // DefWindowProcA stores the same text as the window's own text.
      DefWindowProcA(h, msg, w, l);
      TextChanged(h, s);
      // TextChanged sets modified; text set by the program is not a user change, so it is cleared
      // again.
      s.modified = false;
      return TRUE;
    }
    case WM_GETTEXT: {
      if (!l || w == 0) return 0;
      // w is the buffer's size with the terminator. Example: w = 4 and the text "abcdef" copy
      // "abc" and a terminator.
      size_t n = std::min(t.Text().size(), static_cast<size_t>(w) - 1);
      n = CharStart(t.Text(), n);
      std::memcpy(reinterpret_cast<char*>(l), t.Text().data(), n);
      reinterpret_cast<char*>(l)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(t.Text().size());
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(w);
      UpdateWrap(h, s);
      if (l) Redraw(h, s);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_SETFOCUS: {
      s.focus = true;
      Measure m(h, s);
      // The caret is one pixel wide and one line tall; it must exist before ShowCaretAt places it.
      CreateCaret(h, nullptr, 1, m.LineHeight());
      ShowCaretAt(h, s);
      ShowCaret(h);
      InvalidateRect(h, nullptr, TRUE);
      Command(h, EN_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS:
      s.focus = false;
      // Losing focus drops a character whose bytes are still arriving.
      s.pending.clear();
      t.EndTyping();
      DestroyCaret();
      InvalidateRect(h, nullptr, TRUE);
      Command(h, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN: {
      // Focus comes first, so the caret exists when MoveCaret places it.
      if (GetFocus() != h) SetFocus(h);
      Measure m(h, s);
      size_t at = PointToOffset(h, s, m, MousePoint(l));
      MoveCaret(h, s, at, (w & MK_SHIFT) != 0);
      // Capture keeps mouse moves coming during a drag, even outside the window.
      SetCapture(h);
      s.tracking = true;
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      // A double click selects the word under the mouse.
      const std::string& text = t.Text();
      // A double click comes after a button press that already put the caret under the mouse, so
      // the word grows from there in both directions over bytes that are not white space.
      size_t a = t.Caret(), b = a;
      auto word = [&](size_t i) { return i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])); };
      while (a > 0 && word(PrevChar(text, a))) a = PrevChar(text, a);
      while (word(b)) b = NextChar(text, b);
      t.Select(a, b);
      Redraw(h, s);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.tracking) {
        Measure m(h, s);
        MoveCaret(h, s, PointToOffset(h, s, m, MousePoint(l)), true);
      }
      return 0;
    case WM_LBUTTONUP:
    // Losing capture to another window also ends a drag.
    case WM_CAPTURECHANGED:
      if (s.tracking) {
        s.tracking = false;
        if (msg == WM_LBUTTONUP && GetCapture() == h) ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN:
      if (KeyDown(h, s, w)) return 0;
      break;
    case WM_CHAR: Char(h, s, w); return 0;
    case WM_COPY: Copy(h, s); return 0;
    case WM_CUT:
      if (Style(h) & ES_READONLY) return 0;
      Copy(h, s);
      if (t.HasSelection()) UserDelete(h, s, true);
      return 0;
    case WM_CLEAR:
      if (t.HasSelection()) UserDelete(h, s, true);
      return 0;
    case WM_PASTE: Paste(h, s); return 0;
    case WM_UNDO:
    case EM_UNDO:
      if (!(Style(h) & ES_READONLY) && t.Undo()) TextChanged(h, s);
      // Answers whether undo is still possible after this undo.
      return t.CanUndo();
    case EM_CANUNDO: return t.CanUndo();
    case EM_EMPTYUNDOBUFFER: t.ForgetUndo(); return 0;
    case EM_GETSEL: {
      auto start = static_cast<DWORD>(t.SelStart()), end = static_cast<DWORD>(t.SelEnd());
      // The full offsets go into the DWORDs wParam and lParam point to, when given; the return
      // packs both cut to 16 bits, so a start of 70000 reads 0xFFFF.
      if (w) *reinterpret_cast<DWORD*>(w) = start;
      if (l) *reinterpret_cast<DWORD*>(l) = end;
      return static_cast<LRESULT>(MAKELONG(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF)));
    }
    case EM_SETSEL: {
      auto start = static_cast<int>(w), end = static_cast<int>(l);
      size_t size = t.Text().size();
      if (start < 0) t.Select(t.Caret(), t.Caret());  // -1 takes the selection away
      else t.Select(static_cast<size_t>(start), end < 0 ? size : static_cast<size_t>(end));
      t.EndTyping();
      Redraw(h, s);
      return 0;
    }
    case EM_REPLACESEL: {
      std::string before = t.Text();
      t.EndTyping();
      bool all = t.Replace(l ? reinterpret_cast<const char*>(l) : "");
      // A wParam of FALSE means the replacement cannot be undone, so the undo record is dropped.
      if (!w) t.ForgetUndo();
      if (!all) Command(h, EN_MAXTEXT);
      if (t.Text() != before) TextChanged(h, s);
      return 0;
    }
    // A limit of 0 means the largest limit, 0x7FFFFFFE.
    case EM_LIMITTEXT: t.SetLimit(w ? static_cast<size_t>(w) : 0x7FFFFFFE); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(t.Limit());
    case EM_GETMODIFY: return s.modified;
    case EM_SETMODIFY: s.modified = w != 0; return 0;
    case EM_SETREADONLY: {
      LONG style = GetWindowLongA(h, GWL_STYLE);
      SetWindowLongA(h, GWL_STYLE, w ? (style | ES_READONLY) : (style & ~static_cast<LONG>(ES_READONLY)));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case EM_GETLINECOUNT: return t.LineCount();
    case EM_LINEINDEX: {
      // A negative line means the caret's line; a line that does not exist answers -1.
      int line = static_cast<int>(w) < 0 ? t.LineFromOffset(t.Caret()) : static_cast<int>(w);
      size_t start = t.LineStart(line);
      return start == std::string::npos ? -1 : static_cast<LRESULT>(start);
    }
    case EM_LINELENGTH: {
      if (static_cast<int>(w) < 0) return static_cast<LRESULT>(t.LineLength(t.LineFromOffset(t.Caret())));
      // wParam is a byte offset here, and the length is that of the line holding it.
      return static_cast<LRESULT>(t.LineLength(t.LineFromOffset(static_cast<size_t>(w))));
    }
    case EM_LINEFROMCHAR:
      return t.LineFromOffset(static_cast<int>(w) < 0 ? t.Caret() : static_cast<size_t>(w));
    case EM_GETLINE: {
      // The first WORD of the buffer holds its size; the line is not terminated.
      auto* buf = reinterpret_cast<char*>(l);
      if (!buf) return 0;
      WORD room;
      // The first WORD is read before the line's bytes overwrite it.
      std::memcpy(&room, buf, sizeof room);
      size_t start = t.LineStart(static_cast<int>(w));
      if (start == std::string::npos) return 0;
      // At most room bytes, cut back with CharStart; the line is copied without a terminator.
      size_t n = CharStart(t.Text(), start + std::min<size_t>(t.LineLength(static_cast<int>(w)), room)) - start;
      std::memcpy(buf, t.Text().data() + start, n);
      return static_cast<LRESULT>(n);
    }
    case EM_GETFIRSTVISIBLELINE: return Multi(h) ? s.topLine : 0;
    case EM_SCROLLCARET: ShowCaretAt(h, s); return TRUE;
    case EM_GETRECT:
      if (l) *reinterpret_cast<RECT*>(l) = TextArea(h);
      return 0;
    default: break;
  }
  return DefWindowProcA(h, msg, w, l);
}

}  // namespace

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  // All messages go through OnMessage with this window's EditState, and painting through Paint.
  return DispatchWithState(g_edits, h, msg, w, l, OnMessage, Paint);
}

}  // namespace plat::controls
