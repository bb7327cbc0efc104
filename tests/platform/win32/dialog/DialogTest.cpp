/*
 * Tests dialog boxes built from resource templates (creation, fonts, keyboard navigation, default
 * buttons, mnemonics, modal loops and integer items) and message boxes. Keys go in through the
 * input layer and reach windows only when the fixture's Pump drains the queue, handing each
 * message to IsDialogMessageA for the open dialog before normal dispatch. The dialog procedures
 * record button clicks by control ID as strings into a shared vector that SetUp clears, so tests
 * compare click sequences. Modal dialogs and message boxes run their own loops, so tests queue
 * responder scripts that act on the shown window and end it; the responder also keeps a history of
 * what was shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModuleRegistry.h"
#include "display/Screen.h"
#include "user/Driver.h"
#include "user/Input.h"
#include "user/Responder.h"
#include "windows.h"

namespace driver = plat::user::driver;
namespace input = plat::user::input;
namespace responder = plat::user::responder;

namespace {

// Filled by FormProc and PageProc; page clicks carry a "page:" prefix so the two sources can be
// told apart.
std::vector<std::string> g_clicks;

class Dialogs : public testing::Test {
 protected:
  // Resets the responder and clears the clicks so scripts, history and clicks of one test do not
  // reach the next.
  void SetUp() override {
    plat::SetProgramName("Sample.exe");
    responder::Reset();
    g_clicks.clear();
  }
  void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      // IsDialogMessageA goes first so Tab, arrows, Enter, Esc and mnemonics become dialog
      // navigation instead of keystrokes for the focused control; a message it handles is not
      // dispatched again.
      if (dialog_ && IsDialogMessageA(dialog_, &m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  // Press and release, wrapped in Shift when asked, then Pump, so the effect is visible as soon as
  // Key returns.
  void Key(UINT vk, bool shift = false) {
    if (shift) input::Key(VK_SHIFT, true);
    input::Key(vk, true);
    input::Key(vk, false);
    if (shift) input::Key(VK_SHIFT, false);
    Pump();
  }
  HWND Focus() { return GetFocus(); }
  HWND dialog_ = nullptr;
};

INT_PTR CALLBACK FormProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Returning TRUE from WM_INITDIALOG lets the dialog manager focus the first tab stop, which the
  // creation test checks.
  if (msg == WM_INITDIALOG) {
    SetDlgItemTextA(dialog, 1001, "初期値");
    return TRUE;
  }
  if (msg == WM_COMMAND) {
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;  // the edits' notifications
    // The ID is stored as a decimal string: IDOK records as "1" and IDCANCEL as "2".
    g_clicks.push_back(std::to_string(LOWORD(wParam)));
    // In a modal loop the ID becomes DialogBoxParamA's return value.
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

TEST_F(Dialogs, ModelessDialogFromATemplateWithTabOrderAndInitialFocus) {
  dialog_ = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, FormProc, 0);
  ASSERT_NE(dialog_, nullptr);
  char text[64];
  GetWindowTextA(dialog_, text, sizeof text);
  EXPECT_STREQ(text, "設定");
  GetDlgItemTextA(dialog_, 1001, text, sizeof text);
  EXPECT_STREQ(text, "初期値");
  ShowWindow(dialog_, SW_SHOW);
  EXPECT_EQ(Focus(), GetDlgItem(dialog_, 1001));  // the first tab stop
  // Dialog units become pixels with the fixed base units (6 x 12 per 4 x 8 units).
  RECT r;
  GetWindowRect(GetDlgItem(dialog_, 1001), &r);
  // At that ratio 150 by 18 pixels are an item of 100 by 12 dialog units: 100 * 6 / 4 = 150 and 12
  // * 12 / 8 = 18.
  EXPECT_EQ(r.right - r.left, 150);
  EXPECT_EQ(r.bottom - r.top, 18);
  std::vector<int> order;
  // Six presses record six stops, and the sixth press wraps back to 1001; the radio group appears
  // only as 1003, since Tab enters a group once and arrows move inside it.
  for (int i = 0; i < 6; ++i) {
    order.push_back(GetDlgCtrlID(Focus()));
    Key(VK_TAB);
  }
  EXPECT_EQ(order, (std::vector<int>{1001, 1002, 1003, 1006, IDOK, IDCANCEL}));
  EXPECT_EQ(GetDlgCtrlID(Focus()), 1001);  // round again
  // Shift+Tab from the first stop wraps back to the last one, IDCANCEL.
  Key(VK_TAB, /*shift=*/true);
  EXPECT_EQ(GetDlgCtrlID(Focus()), IDCANCEL);
  DestroyWindow(dialog_);
}

// A template that names a font gets it made at the screen's resolution and given to the
// dialog and every control; the font goes with the dialog. Without one, nothing is set and the
// controls draw in the default GUI font.
TEST_F(Dialogs, TheTemplatesFontReachesTheDialogAndItsControls) {
  dialog_ = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(101), nullptr, FormProc, 0);
  ASSERT_NE(dialog_, nullptr);
  auto font = reinterpret_cast<HFONT>(SendMessageA(dialog_, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  // The controls share the dialog's font handle, not copies of it.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog_, 1001, WM_GETFONT, 0, 0)), font);
  LOGFONTA lf{};
  ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
  // A negative height asks for the character height: 9 * 96 / 72 = 12 pixels.
  EXPECT_EQ(lf.lfHeight, -12);  // 9 points at 96 pixels an inch
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_STREQ(lf.lfFaceName, "ＭＳ ゴシック");
  DestroyWindow(dialog_);
  // GetObjectA fails once the dialog is destroyed, so the font went with the dialog.
  EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), 0);

  dialog_ = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(102), nullptr, FormProc, 0);
  ASSERT_NE(dialog_, nullptr);
  // Template 102 names no font, so both the dialog and its control answer 0.
  EXPECT_EQ(SendMessageA(dialog_, WM_GETFONT, 0, 0), 0);
  EXPECT_EQ(SendDlgItemMessageA(dialog_, 1001, WM_GETFONT, 0, 0), 0);
  DestroyWindow(dialog_);
}

TEST_F(Dialogs, ArrowsMoveWithinARadioGroupAndCheckIt) {
  dialog_ = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, FormProc, 0);
  ShowWindow(dialog_, SW_SHOW);
  // With lParam TRUE, wParam is the window to focus rather than a direction flag.
  SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, 1003)), TRUE);
  Key(VK_DOWN);
  EXPECT_EQ(GetDlgCtrlID(Focus()), 1004);
  // In a radio group an arrow both moves focus and checks the button it lands on.
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1004), 1u);
  Key(VK_DOWN);
  // Three Down presses from 1003 land back on it, so the group has three buttons; with two it
  // would end on 1004.
  Key(VK_DOWN);  // wraps within the group
  EXPECT_EQ(GetDlgCtrlID(Focus()), 1003);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1003), 1u);
  // Checking 1003 clears 1004, so one button of the group is checked at a time.
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1004), 0u);
  DestroyWindow(dialog_);
}

TEST_F(Dialogs, EnterPressesTheDefaultButtonAndEscCancels) {
  dialog_ = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, FormProc, 0);
  ShowWindow(dialog_, SW_SHOW);
  // The default ID comes back in the low word with DC_HASDEFID in the high word.
  EXPECT_EQ(SendMessageA(dialog_, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  // Enter pressed the default IDOK and Esc pressed IDCANCEL, in that order.
  EXPECT_EQ(g_clicks, (std::vector<std::string>{"1", "2"}));
  // Enter on a focused push button presses that button.
  SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, IDCANCEL)), TRUE);
  g_clicks.clear();
  Key(VK_RETURN);
  // Enter goes to the focused push button instead of the default, so only IDCANCEL is recorded.
  EXPECT_EQ(g_clicks, (std::vector<std::string>{"2"}));
  DestroyWindow(dialog_);
}

INT_PTR CALLBACK PageProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  // Page clicks are only recorded; the page never ends itself.
  if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    g_clicks.push_back("page:" + std::to_string(LOWORD(wParam)));
    return TRUE;
  }
  return FALSE;
}

// A page inside a tab control of the dialog, its keys handed to the page first as the
// framework does: Enter and Esc reach the dialog's OK and Cancel from the page's controls,
// while Tab, mnemonics and a focused button of the page stay the page's.
TEST_F(Dialogs, EnterAndEscOnAPageInATabControlReachTheDialog) {
  constexpr int kLevel = 1010, kSlider = 1011, kApply = 1012;
  dialog_ = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, FormProc, 0);
  // The tab control is a tab stop of the dialog and becomes the parent of the page created from
  // template 110.
  HWND tab = CreateWindowExA(0, "SysTabControl32", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 80, 200, 100, dialog_,
                             nullptr, nullptr, nullptr);
  HWND page = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(110), tab, PageProc, 0);
  ASSERT_NE(page, nullptr);
  ShowWindow(page, SW_SHOW);
  ShowWindow(dialog_, SW_SHOW);
  auto pump = [&] {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      // Messages for the page's controls go to the page's IsDialogMessageA and all others to the
      // dialog's; the cases check that Enter and Esc still reach the outer dialog's buttons.
      if (IsDialogMessageA(IsChild(page, m.hwnd) ? page : dialog_, &m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  };
  struct Case {
    int focus;
    UINT vk;
    unsigned modifiers;
    std::vector<std::string> clicks;
    int focusAfter;
  };
  // Enter and Esc from the level or slider control click the outer OK and Cancel; Enter on Apply
  // clicks Apply; Alt+A clicks Apply without moving focus; Tab moves from level to slider inside
  // the page.
  const Case cases[] = {
      {kLevel, VK_RETURN, driver::kNone, {"1"}, kLevel},
      {kLevel, VK_ESCAPE, driver::kNone, {"2"}, kLevel},
      {kSlider, VK_RETURN, driver::kNone, {"1"}, kSlider},
      {kSlider, VK_ESCAPE, driver::kNone, {"2"}, kSlider},
      {kApply, VK_RETURN, driver::kNone, {"page:1012"}, kApply},
      {kLevel, 'A', driver::kAlt, {"page:1012"}, kLevel},
      {kLevel, VK_TAB, driver::kNone, {}, kSlider},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.focus) + " " + std::to_string(c.vk));
    SetFocus(GetDlgItem(page, c.focus));
    g_clicks.clear();
    // Sends the key with its modifiers; the lambda's pump then delivers it.
    driver::PressKey(c.vk, c.modifiers);
    pump();
    EXPECT_EQ(g_clicks, c.clicks);
    EXPECT_EQ(GetDlgCtrlID(Focus()), c.focusAfter);
  }
  DestroyWindow(dialog_);
}

TEST_F(Dialogs, MnemonicsReachButtonsAndTheControlAfterALabel) {
  dialog_ = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, FormProc, 0);
  ShowWindow(dialog_, SW_SHOW);
  // Focus starts on OK so the move to 1001 made by Alt+N shows as a change.
  SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, IDOK)), TRUE);
  input::Key(VK_MENU, true);
  input::Key('C', true);
  input::Key('C', false);
  input::Key(VK_MENU, false);
  Pump();
  // Alt+C checks button 1006.
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1006), 1u);
  input::Key(VK_MENU, true);
  input::Key('N', true);
  input::Key('N', false);
  input::Key(VK_MENU, false);
  Pump();
  // Alt+N names a label, and focus goes to the control after it, 1001.
  EXPECT_EQ(GetDlgCtrlID(Focus()), 1001);
  DestroyWindow(dialog_);
}

TEST_F(Dialogs, ModalDialogDisablesTheOwnerAndReturnsTheEndCode) {
  // A plain window class serves as the modal dialog's owner.
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "OwnerWnd";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "OwnerWnd", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr,
                               nullptr, nullptr);
  bool ownerWasDisabled = false;
  // Runs inside DialogBoxParamA's loop once the dialog shows: it notes whether the owner was
  // disabled, fills edit 1002 and clicks OK, and FormProc then ends the dialog with IDOK.
  responder::Push([&](const responder::Shown& shown) {
    ownerWasDisabled = !IsWindowEnabled(owner);
    EXPECT_EQ(shown.caption, "設定");
    SetDlgItemTextA(shown.hwnd, 1002, "42");
    SendMessageA(GetDlgItem(shown.hwnd, IDOK), BM_CLICK, 0, 0);
    return 0;
  });
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(100), owner, FormProc, 0), IDOK);
  EXPECT_TRUE(ownerWasDisabled);
  // After the loop the owner is enabled again and becomes the active window.
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  ASSERT_EQ(responder::History().size(), 1u);
  DestroyWindow(owner);
}

// A modal dialog nobody scripted would wait for ever on the memory-only screen: the
// script for unscripted dialogs hears of it and can end it; queued scripts come first.
TEST_F(Dialogs, AnUnscriptedModalDialogGoesToItsOwnScript) {
  std::vector<std::string> unscripted;
  // Records the caption and ends the dialog with IDABORT, which DialogBoxParamA then returns.
  responder::OnUnscriptedDialog([&](const responder::Shown& shown) {
    unscripted.push_back(shown.caption);
    EndDialog(shown.hwnd, IDABORT);
    return 0;
  });
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, FormProc, 0), IDABORT);
  EXPECT_EQ(unscripted, std::vector<std::string>{"設定"});
  // A queued script takes the next dialog, so the unscripted handler is not called and its record
  // stays at one.
  responder::Push([](const responder::Shown& shown) {
    EndDialog(shown.hwnd, IDOK);
    return 0;
  });
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, FormProc, 0), IDOK);
  EXPECT_EQ(unscripted.size(), 1u) << "a scripted dialog is the script's";
  // Reset runs while the vector the handler captures by reference still exists.
  responder::Reset();
}

TEST_F(Dialogs, FailedCreationReturnsMinusOne) {
  // Arms a failure for the next dialog; the second call fails on its own because template 999 does
  // not exist.
  responder::FailNextDialog();
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, FormProc, 0), -1);
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, FormProc, 0), -1);  // no such template
  // A template naming a class nobody registered cannot be built either.
  alignas(4) static const WORD bad[] = {0x0000, 0x80C8, 0, 0, 1, 0, 0, 100, 50, 0, 0, 0,
                                        0, 0x5000, 0, 0, 0, 0, 10, 10, 7, 'Z', 'z', 0, 0, 0};
  // The WORD array is read as a template through the cast, which is why it is 4-byte aligned; its
  // creation fails, so the call returns -1 like the two above.
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bad), nullptr, FormProc, 0), -1);
}

TEST_F(Dialogs, DialogItemIntegers) {
  dialog_ = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, FormProc, 0);
  struct Case {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL ok;
  } cases[] = {
      {" 42 ", FALSE, 42, TRUE},   {"-7", TRUE, static_cast<UINT>(-7), TRUE}, {"-7", FALSE, 0, FALSE},
      {"4294967295", FALSE, 4294967295u, TRUE}, {"4294967296", FALSE, 0, FALSE}, {"2147483648", TRUE, 0, FALSE},
      {"-2147483648", TRUE, 0x80000000u, TRUE}, {"12a", FALSE, 0, FALSE}, {"", FALSE, 0, FALSE},
  };
  // Each text is put into edit 1002 and read back: surrounding spaces are accepted, "-7" is
  // refused unsigned, 4294967295 is the largest unsigned and 4294967296 overflows; signed reads
  // end at 2147483647, so 2147483648 fails while -2147483648 gives 0x80000000; "12a" and an empty
  // text fail with 0.
  for (const auto& c : cases) {
    SetDlgItemTextA(dialog_, 1002, c.text);
    // Starts at -1 so the check shows GetDlgItemInt wrote the flag in every case.
    BOOL ok = -1;
    EXPECT_EQ(GetDlgItemInt(dialog_, 1002, &ok, c.isSigned), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  // -15 passed as a UINT with signed TRUE is written back as "-15".
  SetDlgItemInt(dialog_, 1002, static_cast<UINT>(-15), TRUE);
  char text[16];
  GetDlgItemTextA(dialog_, 1002, text, sizeof text);
  EXPECT_STREQ(text, "-15");
  DestroyWindow(dialog_);
}

TEST(MessageBoxes, TheResponderAnswersAndRecordsWhatWasShown) {
  // A plain TEST has no SetUp, so it resets the responder itself.
  responder::Reset();
  responder::Push([](const responder::Shown& s) {
    // A box left to the responder is reported as a message box and answered by the script's return
    // value.
    EXPECT_TRUE(s.messageBox);
    return IDNO;
  });
  EXPECT_EQ(MessageBoxA(nullptr, "保存しますか?", "Lumora Caution", MB_YESNO | MB_ICONQUESTION), IDNO);
  // Unanswered boxes on the memory-only screen take their default button.
  EXPECT_EQ(MessageBoxA(nullptr, "x", "Lumora Error", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  // Both boxes are in the history, the unanswered one included; its answer was Cancel because
  // MB_DEFBUTTON2 picks the second of OK and Cancel.
  auto shown = responder::History();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "保存しますか?");
  EXPECT_EQ(shown[0].caption, "Lumora Caution");
  EXPECT_EQ(shown[1].type, static_cast<UINT>(MB_OKCANCEL | MB_DEFBUTTON2));
}

// A box as the screen shows it: the icon its type names, every line of its text whole in
// the font it draws with, and its first button answering a click.
TEST(MessageBoxes, TheBoxShowsItsIconAndItsLinesWhole) {
  struct Case {
    UINT type;
    COLORREF iconColour;
    int answer;
  } cases[] = {
      {MB_OK | MB_ICONERROR, RGB(255, 0, 0), IDOK},
      {MB_YESNO | MB_ICONQUESTION, RGB(0, 0, 255), IDYES},
      {MB_OKCANCEL | MB_ICONEXCLAMATION, RGB(255, 255, 0), IDOK},
      {MB_OK | MB_ICONINFORMATION, RGB(0, 0, 255), IDOK},
  };
  const std::string lines[] = {"画像ファイルの保存に失敗しました。",
                               "ディスクの空き容量を確かめてから、もう一度保存してください。"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    responder::Reset();
    // The next box is shown as a real window, so the script below gets its handle and can inspect
    // and click it.
    responder::ShowNextBox();
    responder::Push([&](const responder::Shown& shown) {
      HWND box = shown.hwnd;
      EXPECT_FALSE(shown.messageBox);  // shown as the window it is
      HWND icon = GetDlgItem(box, 0x14), text = GetDlgItem(box, 0xFFFF);
      EXPECT_NE(SendMessageA(icon, STM_GETICON, 0, 0), 0);
      plat::user::driver::WaitIdle();  // painted, as the box's loop paints it
      RECT r;
      GetWindowRect(icon, &r);
      int inked = 0;
      {
        // The block holds the screen lock only while the icon's pixels are counted.
        auto screen = plat::display::Screen::Get().Lock();
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = screen.Row(y)[x];
            // Screen pixels are 0x00RRGGBB; RGB rebuilds each as a COLORREF so it compares with
            // the case's colour.
            inked += RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) == c.iconColour;
          }
      }
      EXPECT_GT(inked, 100) << "the icon is drawn";
      // Each line fits the text's place in the font the box draws it with.
      RECT place;
      GetClientRect(text, &place);
      HDC dc = GetDC(text);
      HGDIOBJ font = reinterpret_cast<HFONT>(SendMessageA(text, WM_GETFONT, 0, 0));
      HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));  // what it draws with
      for (const std::string& line : lines) {
        SIZE extent{};
        GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &extent);
        // The client left is 0, so right is the width each line must fit in whole.
        EXPECT_LE(extent.cx, place.right) << line;
      }
      TEXTMETRICA tm{};
      GetTextMetricsA(dc, &tm);
      // Two lines need at least twice the font's height.
      EXPECT_GE(place.bottom, 2 * tm.tmHeight);
      SelectObject(dc, old);
      ReleaseDC(text, dc);
      // The first button, clicked where the screen shows it.
      GetWindowRect(GetDlgItem(box, c.answer), &r);
      // The click goes in at the button's centre in screen coordinates; the box then returns that
      // button's ID.
      plat::user::driver::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      return 0;
    });
    // The newline splits the body into the two lines checked above.
    const std::string body = lines[0] + "\n" + lines[1];
    EXPECT_EQ(MessageBoxA(nullptr, body.c_str(), "Lumora", c.type), c.answer);
  }
  responder::Reset();
}

}  // namespace
