// Creating dialogs from templates, their default procedure and the modal loop.
#include "Dialog.h"

#include <map>
#include <mutex>

#include "../LastError.h"
#include "../WinControls.h"
#include "../WinGdi.h"
#include "../WinUserUi.h"
#include "../WinSystem.h"
#include "../WinError.h"
#include "DialogTemplate.h"
#include "EndSignals.h"
#include "Responder.h"
#include "Window.h"
#include "rc/ResourceRegistry.h"

namespace plat::user {
namespace {

// Fixed base units: a dialog unit is a quarter of 6 pixels across and an eighth of 12 down.
constexpr int kBaseX = 6;
constexpr int kBaseY = 12;

std::mutex g_mutex;
// Function-local static, so the map exists from its first use whatever order other files' statics
// start in. Every access goes through SetState or FindDialogState under g_mutex.
std::map<HWND, std::shared_ptr<DialogState>>& States() {
  static std::map<HWND, std::shared_ptr<DialogState>> states;
  return states;
}

// A null state erases the entry, which is how WM_NCDESTROY detaches a dialog. A non-null one
// replaces any entry for the same handle, so a reused HWND value starts with fresh state.
void SetState(HWND h, std::shared_ptr<DialogState> s) {
  std::lock_guard lock(g_mutex);
  if (s)
    States()[h] = std::move(s);
  else
    States().erase(h);
}

// With no control, GetNextDlgTabItem starts after the last item moving forward, so this yields the
// first visible, enabled WS_TABSTOP control, or null when there is none.
HWND FirstTabItem(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

// The messages whose answer a dialog procedure returns directly, not through DWLP_MSGRESULT.
bool ReturnsDirectly(UINT msg) {
  // For these messages a nonzero return from the procedure is itself the answer (a brush, an
  // order, an icon), so DefDlgProcA passes it on instead of reading DWLP_MSGRESULT.
  return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM || msg == WM_VKEYTOITEM ||
         msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON || msg == WM_INITDIALOG;
}

// Moves the focus the way the dialog manager does: edit controls get their text selected.
void FocusControl(HWND dialog, HWND control) {
  // A null control is ignored. EM_SETSEL with 0 and -1 selects all the text of a control that
  // reports DLGC_HASSETSEL.
  if (!control) return;
  SetFocus(control);
  if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
  (void)dialog;
}

// Shows which push button is the default: the focused push button, else the dialog's default.
void UpdateDefaultButton(HWND dialog, HWND focus) {
  auto state = FindDialogState(dialog);
  if (!state) return;
  HWND def = GetDlgItem(dialog, state->defId);
  LRESULT focusCode = focus ? SendMessageA(focus, WM_GETDLGCODE, 0, 0) : 0;
  // A focused push button takes the default border, otherwise the button with id defId does.
  // Example: defId IDOK and focus on a Cancel push button makes Cancel BS_DEFPUSHBUTTON and sets
  // OK back to BS_PUSHBUTTON.
  bool focusIsPush = (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    LRESULT code = SendMessageA(c, WM_GETDLGCODE, 0, 0);
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
    bool shouldBeDefault = focusIsPush ? (c == focus) : (c == def);
    bool isDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
    // Only buttons whose look disagrees get BM_SETSTYLE with redraw TRUE.
    if (shouldBeDefault != isDefault)
      SendMessageA(c, BM_SETSTYLE, shouldBeDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

// The font a DS_SETFONT template names, made as the dialog manager makes it: the point size at the
// screen's resolution, its weight, italic and character set; 0x7FFF asks for the message font.
std::shared_ptr<void> MakeTemplateFont(const DialogTemplateInfo& t) {
  // Without both DS_SETFONT and font data in the template, the dialog gets no font of its own.
  if (!(t.style & DS_SETFONT) || !t.hasFont) return nullptr;
  HFONT font = nullptr;
  if (t.pointSize == 0x7FFF) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
      font = CreateFontIndirectA(&metrics.lfMessageFont);
  } else {
    HDC screen = GetDC(nullptr);
    // Points to pixels: at 96 dots per inch a 9-point font gives -MulDiv(9, 96, 72) = -12. The
    // negative height asks for that character height rather than the cell height.
    const int height = -MulDiv(t.pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    // Only extended templates carry a character set; other templates use DEFAULT_CHARSET.
    const BYTE charset = t.extended ? t.charset : static_cast<BYTE>(DEFAULT_CHARSET);
    font = CreateFontA(height, 0, 0, 0, t.weight, t.italic, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, t.face.c_str());
  }
  if (!font) return nullptr;
  // The shared_ptr owns the HFONT and deletes it when its last holder goes; DialogState::font is a
  // raw copy that is valid only while templateFont holds it.
  return std::shared_ptr<void>(font, [](void* f) { DeleteObject(static_cast<HFONT>(f)); });
}

// Returns null if the window or a required control cannot be created, or if the procedure
// destroyed the dialog during WM_INITDIALOG.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplateInfo& t, HWND owner, DLGPROC proc, LPARAM param,
                        bool modal) {
  EnsureDialogClass();
  DWORD style = t.style;
  DWORD exStyle = t.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  // DS_CONTROL makes an embeddable page: it loses its caption and system menu, and gains
  // WS_EX_CONTROLPARENT so that keyboard navigation steps into it.
  if (style & DS_CONTROL) {
    style &= ~(WS_CAPTION | WS_SYSMENU);
    exStyle |= WS_EX_CONTROLPARENT;
  }
  bool child = (style & WS_CHILD) != 0;
  // Template sizes describe the client area. For a top-level window, AdjustWindowRectEx grows them
  // by the frame, the caption and a menu bar when the template names a menu.
  RECT r{0, 0, DialogUnitsToPixelsX(t.cx), DialogUnitsToPixelsY(t.cy)};
  if (!child) AdjustWindowRectEx(&r, style & ~WS_VISIBLE, !t.menu.text.empty() || t.menu.isId, exStyle);
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = DialogUnitsToPixelsX(t.x), y = DialogUnitsToPixelsY(t.y);
  // A top-level dialog's position is relative to the owner's client area unless DS_ABSALIGN is
  // set. Child dialogs keep parent-client coordinates.
  if (!child && owner && !(style & DS_ABSALIGN)) {
    POINT p{x, y};
    ClientToScreen(owner, &p);
    x = p.x;
    y = p.y;
  }
  // DS_CENTER overrides the position. It centres on a visible, non-minimized owner, else on the
  // screen. Example: an owner at left 100 with width 400 and a dialog 200 wide gives x = 100 +
  // (400 - 200) / 2 = 200.
  if (!child && (style & DS_CENTER)) {
    RECT area = ScreenRect();
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
    x = area.left + ((area.right - area.left) - w) / 2;
    y = area.top + ((area.bottom - area.top) - h) / 2;
  }
  const char* cls = "#32770";
  std::string clsName;
  if (t.cls.isId) {
    // A class given by number goes in as an integer atom carried in the pointer.
    cls = reinterpret_cast<const char*>(static_cast<ULONG_PTR>(t.cls.id));
  } else if (!t.cls.text.empty()) {
    clsName = t.cls.text;
    cls = clsName.c_str();
  }
  // A top-level dialog gets the template's menu as its menu bar (the window destroys it).
  HMENU menu = nullptr;
  if (!child && t.menu.isId) menu = LoadMenuA(instance, MAKEINTRESOURCEA(t.menu.id));
  else if (!child && !t.menu.text.empty()) menu = LoadMenuA(instance, t.menu.text.c_str());
  // WS_VISIBLE is removed so the dialog stays hidden while controls are built and WM_INITDIALOG
  // runs. param also becomes the window's creation data.
  HWND dialog = CreateWindowExA(exStyle, cls, t.caption.c_str(), style & ~WS_VISIBLE, x, y, w, h, owner, menu,
                                instance, reinterpret_cast<LPVOID>(param));
  if (!dialog) {
    // No window owns the menu yet, so it is destroyed here.
    if (menu) DestroyMenu(menu);
    return nullptr;
  }
  auto state = std::make_shared<DialogState>();
  state->modal = modal;
  state->templateFont = MakeTemplateFont(t);
  state->font = static_cast<HFONT>(state->templateFont.get());
  // State is registered before the procedure is installed and before WM_SETFONT and WM_INITDIALOG,
  // which DefDlgProcA answers from it. Messages sent inside CreateWindowExA found no procedure and
  // no state.
  SetState(dialog, state);
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (state->font) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
  for (const DialogItem& item : t.items) {
    std::string itemCls;
    const char* name = nullptr;
    if (item.cls.isId) {
      // Numbered classes are mapped to predefined class names; unknown numbers are passed on as
      // atoms.
      name = PredefinedClassName(item.cls.id);
      if (!name) name = reinterpret_cast<const char*>(static_cast<ULONG_PTR>(item.cls.id));
    } else {
      itemCls = item.cls.text;
      name = itemCls.c_str();
    }
    // Text given by number is sent as "#" plus its decimal value, e.g. id 104 becomes "#104".
    std::string text = item.text.isId ? "#" + std::to_string(item.text.id) : item.text.text;
    HWND c = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, name, text.c_str(), item.style | WS_CHILD,
                             DialogUnitsToPixelsX(item.x), DialogUnitsToPixelsY(item.y), DialogUnitsToPixelsX(item.cx),
                             DialogUnitsToPixelsY(item.cy), dialog,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(static_cast<int>(item.id))), instance,
                             item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data()));
    if (!c) {
      // With DS_NOFAILCREATE a control that cannot be created is skipped. Otherwise the whole
      // dialog is destroyed and the failure is reported as a missing class.
      if (style & DS_NOFAILCREATE) continue;
      DestroyWindow(dialog);
      ::SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    if (state->font) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
    // The last BS_DEFPUSHBUTTON item whose class confirms DLGC_DEFPUSHBUTTON sets defId; with
    // none, defId stays IDOK.
    if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
      state->defId = static_cast<WORD>(item.id);
  }
  HWND first = FirstTabItem(dialog);
  // A nonzero WM_INITDIALOG answer asks for the focus to be set. The procedure may have destroyed
  // the first control or the dialog, hence the IsWindow checks. A zero answer keeps whatever focus
  // the procedure chose.
  if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dialog)) {
    HWND f = first && IsWindow(first) ? first : FirstTabItem(dialog);
    if (f) FocusControl(dialog, f);
  }
  if (!IsWindow(dialog)) return nullptr;
  if (t.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

std::optional<DialogTemplateInfo> LoadTemplate(HINSTANCE instance, LPCSTR name) {
  char module[MAX_PATH] = {};
  GetModuleFileNameA(instance, module, sizeof module);
  // Modules are named by their file name without folder.
  std::string m = module;
  // Example: a module at C:\app\tool.exe is looked up as tool.exe.
  if (auto slash = m.find_last_of("\\/"); slash != std::string::npos) m = m.substr(slash + 1);
  const plat::rc::Entry* e = plat::rc::Find(m, reinterpret_cast<const char*>(uintptr_t{5}), name);
  // No matching entry gives nullopt, which callers report as a missing resource or as -1.
  if (!e) return std::nullopt;
  return ParseDialogTemplate(e->data, e->size);
}

LRESULT CALLBACK DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

// Returns a shared copy, so a caller can keep using the state after WM_NCDESTROY erases the entry.
// Windows without state give null.
std::shared_ptr<DialogState> FindDialogState(HWND dialog) {
  std::lock_guard lock(g_mutex);
  auto it = States().find(dialog);
  return it == States().end() ? nullptr : it->second;
}

// Integer math truncates: 10 units across give 10 * 6 / 4 = 15 pixels, and 1 unit gives 1.
int DialogUnitsToPixelsX(int x) { return x * kBaseX / 4; }
int DialogUnitsToPixelsY(int y) { return y * kBaseY / 8; }

void EnsureDialogClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DialogClassProc;
    // DLGWINDOWEXTRA reserves the window words indexed by DWLP_DLGPROC and DWLP_MSGRESULT.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = "#32770";
    RegisterSystemClass(wc);
  });
}

void EndUnanswered(HWND dialog) {
  auto state = FindDialogState(dialog);
  if (!state || state->ended) return;
  // The command is sent, not posted, so a procedure that calls EndDialog on it sets ended before
  // the next check. Only otherwise does IDCANCEL end the dialog.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  if (!state->ended && IsWindow(dialog)) EndDialog(dialog, IDCANCEL);
}

// Runs the modal loop of `dialog` until EndDialog; answers a scripted responder first
// (or the script for unscripted dialogs).
INT_PTR RunModal(HWND dialog, HWND owner) {
  // Without state the loop never runs and the result is -1.
  auto state = FindDialogState(dialog);
  // A dialog opened while the program is already ending on a signal gets WM_CLOSE queued before it
  // shows.
  CloseIfEndingOnSignal(dialog);
  ShowWindow(dialog, SW_SHOWNORMAL);
  responder::Shown shown;
  shown.hwnd = dialog;
  char caption[256] = {};
  // The caption is cut to 255 characters before the responder sees it.
  GetWindowTextA(dialog, caption, sizeof caption);
  shown.caption = caption;
  responder::Record(shown);
  if (responder::HasScript())
    responder::Run(shown);
  else
    responder::RunUnscripted(shown);
  MSG m;
  // For its lifetime this loop counts as a modal loop on the thread, so a close request wakes it
  // instead of posting WM_CLOSE to windows directly.
  CloseWaits running;
  while (state && !state->ended && IsWindow(dialog)) {
    // PM_NOREMOVE only checks; the close test runs before any message is taken.
    const bool waiting = PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
    // Looked at before a message is taken: the close reaches the windows once this loop
    // has ended with its cancel.
    if (LoopsEndForClose()) {
      EndUnanswered(dialog);
      continue;
    }
    if (!waiting) {
      // An empty queue sends the owner WM_ENTERIDLE unless DS_NOIDLEMSG is set. Its handler may
      // end the dialog, which is checked before sleeping.
      if (owner && !(GetWindowLongA(dialog, GWL_STYLE) & DS_NOIDLEMSG))
        SendMessageA(owner, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, reinterpret_cast<LPARAM>(dialog));
      if (state->ended) break;
      WaitMessage();
      continue;
    }
    // On WM_QUIT the quit is posted again with the same code, and the result is whatever
    // state->result holds, 0 unless EndDialog set it.
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));  // the application's loop ends too
      break;
    }
    // IsDialogMessageA dispatches every message for the dialog or its children itself. Only
    // messages for other windows, and none that a filter hook took, reach the dispatch here.
    if (!CallMsgFilterA(&m, MSGF_DIALOGBOX) && !IsDialogMessageA(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  return state ? state->result : -1;
}

}  // namespace plat::user

using namespace plat::user;

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dlgTemplate, HWND parent, DLGPROC proc,
                                LPARAM param) {
  // A template in memory has no size of its own; the reader stops at its declared end.
  auto t = ParseDialogTemplate(dlgTemplate, 1 << 20);
  if (!t) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateFromTemplate(instance, *t, parent, proc, param, false);
}

// The dialog is modeless and shows only if its template has WS_VISIBLE.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  auto t = LoadTemplate(instance, name);
  if (!t) {
    ::SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return CreateFromTemplate(instance, *t, parent, proc, param, false);
}

namespace {
// Returns -1 for a missing template, a failure the responder asks for, or a failed creation.
INT_PTR DialogBoxFrom(HINSTANCE instance, const std::optional<DialogTemplateInfo>& t, HWND parent, DLGPROC proc,
                      LPARAM param) {
  if (!t || responder::TakeFailure()) return -1;
  // The owner is the parent's top-level window, so passing a child control still disables the
  // whole window.
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  // Only an owner that was enabled is disabled and later re-enabled, so an owner that an outer
  // modal dialog disabled stays disabled.
  bool disabledOwner = owner && IsWindowEnabled(owner);
  if (disabledOwner) EnableWindow(owner, FALSE);
  DialogTemplateInfo modal = *t;
  modal.style &= ~WS_VISIBLE;  // shown by the modal loop, after WM_INITDIALOG
  HWND dialog = CreateFromTemplate(instance, modal, owner, proc, param, true);
  if (!dialog) {
    if (disabledOwner) EnableWindow(owner, TRUE);
    return -1;
  }
  if (auto state = FindDialogState(dialog)) {
    state->owner = owner;
    state->enableOwner = disabledOwner;
  }
  INT_PTR result = RunModal(dialog, owner);
  // EndDialog clears enableOwner when it re-enables the owner itself, so the owner is never
  // enabled twice. This covers a loop left by WM_QUIT.
  if (auto state = FindDialogState(dialog); state && state->enableOwner) {
    state->enableOwner = false;
    EnableWindow(owner, TRUE);
  }
  HWND active = GetActiveWindow();
  // Activation returns to the owner before the dialog is destroyed, if nothing else took it.
  if (owner && (!active || active == dialog)) SetActiveWindow(owner);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}
}  // namespace

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dlgTemplate, HWND parent, DLGPROC proc,
                                LPARAM param) {
  return DialogBoxFrom(instance, ParseDialogTemplate(dlgTemplate, 1 << 20), parent, proc, param);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  return DialogBoxFrom(instance, LoadTemplate(instance, name), parent, proc, param);
}

// Only records the result and sets ended; a second call overwrites the result. A modeless dialog
// is neither hidden nor destroyed here.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto state = FindDialogState(dialog);
  if (!state) {
    ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  state->ended = true;
  state->result = result;
  if (state->modal) {
    // The owner comes back before the dialog goes, so activation returns to it.
    if (state->enableOwner) {
      state->enableOwner = false;
      EnableWindow(state->owner, TRUE);
    }
    ShowWindow(dialog, SW_HIDE);
    // Makes a loop asleep in WaitMessage wake up and see ended.
    PostMessageA(dialog, WM_NULL, 0, 0);  // wakes the modal loop
  }
  return TRUE;
}

LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  if (proc) {
    LONG_PTR before = GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    // DWLP_MSGRESULT is cleared first, so a handled message answers 0 unless the procedure set it.
    // A zero return restores the earlier value, so a nested message cannot change an outer
    // message's answer.
    INT_PTR r = proc(dialog, msg, wParam, lParam);
    if (r) {
      if (ReturnsDirectly(msg)) return r;
      return IsWindow(dialog) ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : 0;
    }
    if (IsWindow(dialog)) SetWindowLongPtrA(dialog, DWLP_MSGRESULT, before);
  }
  if (!IsWindow(dialog)) return 0;
  auto state = FindDialogState(dialog);
  switch (msg) {
    case WM_ACTIVATE:
      if (state) {
        // Deactivation remembers the focused child. Reactivation restores it, else the first tab
        // stop, else focuses the dialog itself.
        if (LOWORD(wParam) == WA_INACTIVE) {
          HWND f = GetFocus();
          if (f && IsChild(dialog, f)) state->savedFocus = f;
        } else {
          HWND f = state->savedFocus && IsWindow(state->savedFocus) ? state->savedFocus : FirstTabItem(dialog);
          if (f) FocusControl(dialog, f);
          else SetFocus(dialog);
        }
      }
      return 0;
    case WM_SETFOCUS: {
      HWND f = state && state->savedFocus && IsWindow(state->savedFocus) ? state->savedFocus : FirstTabItem(dialog);
      if (f) FocusControl(dialog, f);
      return 0;
    }
    case WM_SHOWWINDOW:
      // Hiding the dialog also saves the focused child for the next activation or WM_SETFOCUS.
      if (!wParam && state) {
        HWND f = GetFocus();
        if (f && IsChild(dialog, f)) state->savedFocus = f;
      }
      return DefWindowProcA(dialog, msg, wParam, lParam);
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // Close acts as a posted Cancel click. If a Cancel button exists but is disabled, close does
      // nothing.
      if (!cancel || IsWindowEnabled(cancel))
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      // A nonzero low word of lParam means wParam is the control itself. Otherwise wParam chooses
      // the previous (nonzero) or next tab stop from the focus.
      if (LOWORD(lParam))
        target = reinterpret_cast<HWND>(wParam);
      else
        target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (target) {
        FocusControl(dialog, target);
        UpdateDefaultButton(dialog, target);
      }
      return 0;
    }
    case DM_GETDEFID:
      // With defId IDOK the answer is MAKELONG(1, DC_HASDEFID); a defId of 0 answers 0.
      return state && state->defId ? MAKELONG(state->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (state) {
        state->defId = static_cast<WORD>(wParam);
        // Called with no focus, so the border goes to the button with the new id.
        UpdateDefaultButton(dialog, nullptr);
      }
      return TRUE;
    case WM_ERASEBKGND: {
      // The dialog's own brush (WM_CTLCOLORDLG), else the button face.
      auto dc = reinterpret_cast<HDC>(wParam);
      auto brush = reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      RECT rc;
      GetClientRect(dialog, &rc);
      // A null brush from WM_CTLCOLORDLG falls back to COLOR_BTNFACE. Returning 1 reports the
      // background as erased.
      FillRect(dc, &rc, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
    case WM_SETFONT:
      // Only the stored handle changes; controls keep their fonts and templateFont still owns the
      // template's font.
      if (state) state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_NCDESTROY:
      // A modal loop or caller already holding the shared_ptr keeps its copy after this.
      SetState(dialog, nullptr);
      return DefWindowProcA(dialog, msg, wParam, lParam);
    default:
      return DefWindowProcA(dialog, msg, wParam, lParam);
  }
}

LONG GetDialogBaseUnits() { return MAKELONG(plat::user::DialogUnitsToPixelsX(4), plat::user::DialogUnitsToPixelsY(8)); }

// The fixed base units apply whatever the dialog's font is. Example: {10, 8, 20, 16} becomes {15,
// 12, 30, 24}.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect || !FindDialogState(dialog)) {
    ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  rect->left = DialogUnitsToPixelsX(rect->left);
  rect->right = DialogUnitsToPixelsX(rect->right);
  rect->top = DialogUnitsToPixelsY(rect->top);
  rect->bottom = DialogUnitsToPixelsY(rect->bottom);
  return TRUE;
}
