// Every message box and dialog the program raises stays with the window it speaks for: the
// main window for what its menus, panel and strip ask, the dialog for what a dialog asks. The
// box is owned by that window, which waits disabled under it and lies below it, and no other
// window holds the mouse. Each place is reached as the user reaches it (the menus by their
// keys, buttons by clicks); the windows on the way are answered by scripts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ControlPanelRig.h"
#include "DialogDriver.h"
#include "Faults.h"
#include "annotation/dialogs/VexAnnoContrl.h"
#include "annotation/dialogs/VexScaleDialog.h"
#include "control/VexFileDeleteDialog.h"
#include "LumoraResource.h"
#include "pipeline/output/VexDisplayOutput.h"
#include "pipeline/output/VexPrintType.h"
#include "ui/UserToolsDlg.h"
#include "ui/VexThumbnailView.h"
#include "ui/VexPropertyPage2.h"
#include "ui/VexPropertyPage3.h"
#include "ui/VexPropertyPage4.h"
#include "user/Driver.h"

namespace {

namespace driver = plat::user::driver;
namespace responder = plat::user::responder;
using dialogdriver::Press;

constexpr char kIni[] = "C:\\Frame\\owners.ini";
constexpr char kFolder[] = "C:\\Frame\\Image";
constexpr int kNameField = 1152;

class BoxOwners : public ControlPanelRig {
 protected:
  // Where the box under test stood.
  struct Seen {
    bool shown = false;
    std::string caption;
    HWND speaksFor = nullptr;  // as the box showed
    HWND owner = nullptr;
    bool ownerEnabled = true;
    bool above = false;
    bool mouse = false;  // no other window holds the mouse capture
  };
  // One place: what the user does to raise the box (the scripts for the windows on the way
  // pushed first), and the window it speaks for (none given: the main window).
  struct Place {
    const char* name;
    const char* caption;  // the box's, to know it for the one meant
    std::function<void(BoxOwners&)> raise;
    std::function<HWND(BoxOwners&)> speaksFor;
  };
  // The dialog the box came from, met on the way.
  static HWND TheDialog(BoxOwners& t) { return t.over_; }
  // The printing window (its texts 1110 to 1113), while a job prints.
  static HWND ThePrintingWindow(BoxOwners&) {
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
      if (::IsWindowVisible(h) && ::GetDlgItem(h, 1113)) return h;
    return nullptr;
  }

  // The program up, saving JPEG pictures into C:\Frame\Image, with its main window reachable
  // (the splash gone from over it).
  void StartProgram() {
    CreateDirectoryA(kFolder, nullptr);
    DeleteFileA(kIni);
    WritePrivateProfileStringA("USER", "SaveFolder", kFolder, kIni);
    WritePrivateProfileStringA("USER", "FileFormat", "0", kIni);
    WritePrivateProfileStringA("USER", "FineMode", "0", kIni);
    StartPanel((std::string("/i ") + kIni).c_str());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SplashGone());
  }

  // Raises each place's box in turn; each is owned by the window it speaks for, which is
  // disabled under it and lies below it. The program is ready again after each.
  void Walk(const std::vector<Place>& places) {
    for (const Place& place : places) {
      SCOPED_TRACE(place.name);
      seen_ = {};
      over_ = nullptr;
      place_ = &place;
      place.raise(*this);
      ASSERT_TRUE(PumpUntil([&] { return seen_.shown; }, 30)) << "the box never showed; shown: " << ShownSoFar();
      EXPECT_EQ(seen_.caption, place.caption);
      EXPECT_TRUE(PumpUntil([&] { return frame->IsWindowEnabled() && !frame->IsBusy(); }, 30));
      ASSERT_NE(seen_.speaksFor, nullptr) << "the window it speaks for never showed";
      EXPECT_EQ(seen_.owner, seen_.speaksFor) << "\"" << seen_.caption << "\" is owned by another window";
      EXPECT_FALSE(seen_.ownerEnabled) << "its window takes input under it";
      EXPECT_TRUE(seen_.above) << "its window lies over it";
      EXPECT_TRUE(seen_.mouse) << "another window holds the mouse";
    }
  }

  static std::string ShownSoFar() {
    std::string captions;
    for (const auto& shown : responder::History()) captions += "\"" + shown.caption + "\" ";
    return captions;
  }

  // ---- what the user does (public: the places' steps take the fixture)
 public:
  // A menu item by its keys, with the main window active (a click on its caption).
  void Menu(char title, char item, char subItem = 0) {
    CRect r;
    frame->GetWindowRect(&r);
    driver::Click(r.left + 200, r.top + 8);
    Pump();
    driver::PressKey(static_cast<UINT>(title), driver::kAlt);
    driver::PressKey(static_cast<UINT>(item));
    if (subItem) driver::PressKey(static_cast<UINT>(subItem));
  }
  HWND Panel(int id) const { return ::GetDlgItem(panel->m_hWnd, id); }
  bool Settle(const std::function<bool()>& done) { return PumpUntil(done, 30); }
  CMainFrame* Frame() const { return frame; }
  CVexDoc* Doc() const { return doc; }
  static void ClickOn(HWND window) {
    CRect r;
    ::GetWindowRect(window, &r);
    driver::Click(r.CenterPoint().x, r.CenterPoint().y);
  }
  HWND PageItem(CVexSettingsPages::Page page, int id) {
    CVexSettingsPages* pages = panel->GetSettingsPages();
    pages->GetSheet()->SetActivePage(page);
    Pump();
    return pages->GetPageItem(page, id)->m_hWnd;
  }
  // The capture button, until the still is shown.
  void TakePicture() {
    ClickOn(Panel(CVexMainControlView::kCaptureButton));
    ASSERT_TRUE(PumpUntil([&] { return doc->GetImageState() == 1 && !frame->IsCapturing() && frame->IsWindowEnabled(); }));
  }

  // ---- scripts

  // The box under test, a message box: shown as a window and answered with `answer`.
  void Box(int answer = IDOK) {
    responder::ShowNextBox();
    responder::Push(Note(answer));
  }
  // The dialog under test: answered with `answer` once its place is noted.
  void Dialog(int answer = IDCANCEL) { responder::Push(Note(answer)); }
  // A dialog on the way to the box: kept as the window the box speaks for, and worked by `act`.
  void Through(std::function<void(HWND)> act) {
    responder::Push([this, act](const responder::Shown& shown) {
      over_ = shown.hwnd;
      act(shown.hwnd);
      return 0;
    });
  }
  responder::Script Note(int answer) {
    return [this, answer](const responder::Shown& shown) {
      seen_.shown = true;
      seen_.caption = shown.caption;
      seen_.speaksFor = place_->speaksFor ? place_->speaksFor(*this) : frame->m_hWnd;
      seen_.owner = ::GetWindow(shown.hwnd, GW_OWNER);
      seen_.ownerEnabled = !seen_.owner || ::IsWindowEnabled(seen_.owner);
      seen_.above = false;
      for (HWND h = ::GetWindow(shown.hwnd, GW_HWNDNEXT); h && seen_.owner; h = ::GetWindow(h, GW_HWNDNEXT))
        seen_.above = seen_.above || h == seen_.owner;
      const HWND capture = ::GetCapture();
      seen_.mouse = !capture || capture == shown.hwnd || ::IsChild(shown.hwnd, capture);
      if (shown.hwnd) ::EndDialog(shown.hwnd, answer);
      return answer;
    };
  }

  Seen seen_;
  HWND over_ = nullptr;  // the dialog on the way
  const Place* place_ = nullptr;
};

// ---- what the main window asks, before any picture is taken

TEST_F(BoxOwners, BeforeAnyPicture) {
  StartProgram();
  ASSERT_FALSE(HasFatalFailure());
  const auto scaleWindow = [](BoxOwners& t) -> HWND {
    CVexScaleDialog* scale = t.Frame()->GetScaleDialog();
    return scale ? scale->m_hWnd : nullptr;
  };
  Walk({
      {"File > Delete with no picture ticked", "Lumora Caution", [](BoxOwners& t) { t.Box(), t.Menu('F', 'D'); }},
      {"File > Save with no picture", "Lumora Caution", [](BoxOwners& t) { t.Box(), t.Menu('F', 'S'); }},
      {"File > Save As with no picture", "Lumora Caution", [](BoxOwners& t) { t.Box(), t.Menu('F', 'A'); }},
      {"Image > Retouch with no picture", "Lumora Caution", [](BoxOwners& t) { t.Box(), t.Menu('I', 'R'); }},
      {"File > Print with no picture", "Printer Output", [](BoxOwners& t) { t.Box(), t.Menu('F', 'P'); }},
      {"File > Layout Print with no picture ticked", "Printer Output", [](BoxOwners& t) { t.Box(), t.Menu('F', 'Y'); }},
      {"Help > About", "Lumora のﾊﾞｰｼﾞｮﾝ情報", [](BoxOwners& t) { t.Dialog(IDOK), t.Menu('H', 'A'); }},
      {"File > Open", "File Open Dialog", [](BoxOwners& t) { t.Dialog(), t.Menu('F', 'O'); }},
      {"File > Setting > Load", "Load Setting File", [](BoxOwners& t) { t.Dialog(), t.Menu('F', 'G', 'L'); }},
      {"File > Setting > Save", "Save Setting File", [](BoxOwners& t) { t.Dialog(), t.Menu('F', 'G', 'S'); }},
      {"Option > Launcher Property", "Property", [](BoxOwners& t) { t.Dialog(), t.Menu('O', 'L'); }},
      {"a damaged picture opened (the open dialog has gone)", "  エラー", [](BoxOwners& t) {
         const char* bad = "C:\\Frame\\Image\\damaged.jpg";
         WritePrivateProfileStringA("not", "a", "picture", bad);
         t.Through([bad](HWND open) { dialogdriver::TypeAndOk(open, bad, kNameField); });
         t.Dialog(IDOK);
         t.Menu('F', 'O');
       }},
      {"White Balance started with no area chosen", "Lumora", [](BoxOwners& t) {
         t.Box();
         ClickOn(t.PageItem(CVexSettingsPages::kLive, CVexPropertyPage3::kWB));
         ClickOn(t.PageItem(CVexSettingsPages::kLive, CVexPropertyPage3::kStart));
       }},
      {"a time-lapse of no shots", "Lumora", [](BoxOwners& t) {
         t.Box();
         ClickOn(t.PageItem(CVexSettingsPages::kTimer, CVexPropertyPage4::kEnableTimer));
         ::SetWindowTextA(t.PageItem(CVexSettingsPages::kTimer, CVexPropertyPage4::kShots), "0");
         ClickOn(t.Panel(CVexMainControlView::kCaptureButton));
       }},
      {"a time-lapse whose interval is too short", "Lumora", [](BoxOwners& t) {
         t.Box();
         ::SetWindowTextA(t.PageItem(CVexSettingsPages::kTimer, CVexPropertyPage4::kShots), "1");
         ClickOn(t.Panel(CVexMainControlView::kCaptureButton));
       }},
      {"the Save page's folder left empty", "Lumora", [](BoxOwners& t) {
         ClickOn(t.PageItem(CVexSettingsPages::kTimer, CVexPropertyPage4::kEnableTimer));  // off again
         t.Box();
         ::SetWindowTextA(t.PageItem(CVexSettingsPages::kSave, CVexPropertyPage2::kFolder), "");
         ClickOn(t.PageItem(CVexSettingsPages::kSave, CVexPropertyPage2::kApply));
       }},
      {"the Save page's drive information", "Drive Information", [](BoxOwners& t) {
         t.Dialog(IDOK);
         ClickOn(t.PageItem(CVexSettingsPages::kSave, CVexPropertyPage2::kDriveInfo));
       }},
      {"the Save page's folder browser", "フォルダの参照", [](BoxOwners& t) {
         t.Dialog();
         const HWND folder = t.PageItem(CVexSettingsPages::kSave, CVexPropertyPage2::kFolder);
         for (HWND h = ::GetWindow(::GetParent(folder), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
           if (dialogdriver::Text(h) == "...") ClickOn(h);
       }},
      {"a blank tool title in the tools dialog", "Lumora", [](BoxOwners& t) {
         t.Through([](HWND tools) {
           Press(tools, CUserToolsDlg::kAdd);
           ::SetDlgItemTextA(tools, CUserToolsDlg::kTitle, "");
           ::SetFocus(::GetDlgItem(tools, CUserToolsDlg::kTitle));
           ::SetFocus(::GetDlgItem(tools, CUserToolsDlg::kList));  // the title is left: the box
           Press(tools, IDCANCEL);
         });
         t.Box();
         t.Menu('O', 'L');
       },
       TheDialog},
      {"the exposure readout that cannot draw under Help > About", "Lumora Error", [](BoxOwners& t) {
         t.Through([&t](HWND about) {
           plat::faults::Arm("CreateCompatibleDC", ERROR_NOT_ENOUGH_MEMORY);
           const HWND readout = t.Panel(CVexMainControlView::kReadout);
           ::InvalidateRect(readout, nullptr, TRUE);
           ::UpdateWindow(readout);
           ::EndDialog(about, IDOK);
         });
         t.Box();
         t.Menu('H', 'A');
       },
       TheDialog},
      {"the Scale window's Measuring Pixels with no picture", "Lumora Caution", [scaleWindow](BoxOwners& t) {
         t.Menu('I', 'S');
         ASSERT_TRUE(t.Settle([&] { return scaleWindow(t) && ::IsWindowVisible(scaleWindow(t)); }));
         ClickOn(::GetDlgItem(scaleWindow(t), 1001));  // Details
         ASSERT_TRUE(t.Settle([&] { return t.Frame()->GetScaleDialog()->IsDetailsShown(); }));
         t.Box();
         ClickOn(::GetDlgItem(scaleWindow(t), 1194));
       },
       scaleWindow},
      {"the Scale window's line colour", "色の設定", [scaleWindow](BoxOwners& t) {
         t.Dialog();
         ClickOn(::GetDlgItem(scaleWindow(t), 1162));
       },
       scaleWindow},
      {"Image > Annotation while the Scale window is open", "Lumora Caution", [](BoxOwners& t) {
         t.Box();
         t.Menu('I', 'A');
       }},
  });
}

// A scale preset that cannot be read is said as the settings are read at start, before any
// window of the program exists: the box has no window to stay with, and the program starts.
TEST_F(BoxOwners, BeforeAnyWindow) {
  DeleteFileA(kIni);
  WritePrivateProfileStringA("SYSTEM", "Scale0", "not a scale", kIni);
  HWND owner = nullptr;
  bool shown = false;
  responder::ShowNextBox();
  responder::Push([&](const responder::Shown& box) {
    shown = box.hwnd && box.caption == "Lumora Error";
    owner = ::GetWindow(box.hwnd, GW_OWNER);
    ::EndDialog(box.hwnd, IDOK);
    return 0;
  });
  StartPanel((std::string("/i ") + kIni).c_str());
  EXPECT_TRUE(shown);
  EXPECT_EQ(owner, nullptr);
}

// ---- what a picture's windows ask, and what their dialogs ask

TEST_F(BoxOwners, WithAPicture) {
  StartProgram();
  ASSERT_FALSE(HasFatalFailure());
  TakePicture();
  ASSERT_FALSE(HasFatalFailure());
  const char* exists = "C:\\Frame\\Image\\exists.jpg";
  WritePrivateProfileStringA("not", "a", "picture", exists);
  // File > Save As with `name` typed and OK pressed, the box or dialog that comes (`note`,
  // answered with `answer`) noted, and the dialog, kept open, then cancelled. `failures`: the
  // windows that cannot open first.
  const auto saveAs = [](BoxOwners& t, const char* name, void (BoxOwners::*note)(int), int answer, int failures = 0) {
    t.Through([name, failures](HWND dialog) {
      for (int i = 0; i < failures; ++i) responder::FailNextDialog();
      dialogdriver::TypeAndOk(dialog, name, kNameField);
      Press(dialog, IDCANCEL);
    });
    (t.*note)(answer);
    t.Menu('F', 'A');
  };
  const auto palette = [](BoxOwners& t) -> HWND {
    CVexAnnoContrl* p = t.Frame()->GetAnnotationPalette();
    return p ? p->m_hWnd : nullptr;
  };
  Walk({
      {"a picture the printer cannot draw", "Printer Output", [](BoxOwners& t) {
         plat::faults::Arm("imaging.RenderToDC", 20009);
         t.Box();
         t.Menu('F', 'P');
       },
       ThePrintingWindow},
      {"File > Save's JPEG quality", "Jpeg Quality", [](BoxOwners& t) { t.Dialog(), t.Menu('F', 'S'); }},
      {"File > Save As", "File Save Dialog", [](BoxOwners& t) { t.Dialog(), t.Menu('F', 'A'); }},
      {"Save As: a name no picture may have", "File Save Dialog",
       [saveAs](BoxOwners& t) { saveAs(t, "C:\\Frame\\Image\\a%b.jpg", &BoxOwners::Box, IDOK); }, TheDialog},
      {"Save As: the name of a setting file", "File Save Dialog",
       [saveAs](BoxOwners& t) { saveAs(t, "C:\\Frame\\Image\\mine.vex", &BoxOwners::Box, IDOK); }, TheDialog},
      {"Save As: a picture that exists", "File Save Dialog",
       [saveAs, exists](BoxOwners& t) { saveAs(t, exists, &BoxOwners::Box, IDCANCEL); }, TheDialog},
      {"Save As: the JPEG quality", "Jpeg Quality",
       [saveAs](BoxOwners& t) { saveAs(t, "C:\\Frame\\Image\\new.jpg", &BoxOwners::Dialog, IDCANCEL); }, TheDialog},
      {"Save As: the quality that cannot be asked, said", "  エラー",
       [saveAs](BoxOwners& t) { saveAs(t, "C:\\Frame\\Image\\new.jpg", &BoxOwners::Dialog, IDOK, 1); }, TheDialog},
      {"Save As: the error that cannot be shown either", "Lumora Error",
       [saveAs](BoxOwners& t) { saveAs(t, "C:\\Frame\\Image\\new.jpg", &BoxOwners::Box, IDOK, 2); }, TheDialog},
      {"Image > Retouch", "Retouch Image", [](BoxOwners& t) { t.Dialog(), t.Menu('I', 'R'); }},
      {"the retouch dialog's question", "Retouch Image", [](BoxOwners& t) {
         t.Through([](HWND retouch) {
           ::SendMessageA(retouch, WM_COMMAND, ID_RETOUCH_GRAYSCALE, 0);
           Press(retouch, IDCANCEL);
         });
         t.Box(IDNO);
         t.Menu('I', 'R');
       },
       TheDialog},
      {"the still pane that cannot paint under the retouch dialog", "Lumora Error", [](BoxOwners& t) {
         t.Through([&t](HWND retouch) {
           // The paint's DC and the pane's memory DC are made; the one for the picture is not.
           plat::faults::Arm("CDC::Attach", ERROR_NOT_ENOUGH_MEMORY, 2, 1);
           ::RedrawWindow(t.Frame()->GetStillDisplay()->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
           Press(retouch, IDCANCEL);
         });
         t.Box();
         t.Menu('I', 'R');
       },
       TheDialog},
      {"the annotation palette's line settings", "Straight line Setting", [palette](BoxOwners& t) {
         t.Menu('I', 'A');
         ASSERT_TRUE(t.Settle([&] { return palette(t) && ::IsWindowVisible(palette(t)); }));
         ClickOn(::GetDlgItem(palette(t), 1004));
         t.Dialog();
         ClickOn(::GetDlgItem(palette(t), 1009));
       },
       palette},
      {"the line settings' width out of range", "Lumora Error", [palette](BoxOwners& t) {
         t.Through([](HWND lines) {
           ::SetDlgItemTextA(lines, 1020, "0");
           Press(lines, IDOK);
           Press(lines, IDCANCEL);
         });
         t.Box();
         ClickOn(::GetDlgItem(palette(t), 1009));
       },
       TheDialog},
      {"the line settings' colour", "色の設定", [palette](BoxOwners& t) {
         t.Through([](HWND lines) {
           Press(lines, 1023);
           Press(lines, IDCANCEL);
         });
         t.Dialog();
         ClickOn(::GetDlgItem(palette(t), 1009));
       },
       TheDialog},
      {"Image > Scale while the palette is open", "Lumora Caution", [](BoxOwners& t) { t.Box(), t.Menu('I', 'S'); }},
  });
  // The picture saved, and ticked in the strip.
  ::SendMessageA(palette(*this), WM_CLOSE, 0, 0);
  responder::Push([](const responder::Shown& quality) { return ::EndDialog(quality.hwnd, IDOK), 0; });
  Menu('F', 'S');
  ASSERT_TRUE(PumpUntil([&] { return doc->GetImageState() == 2 && frame->IsWindowEnabled(); }));
  // The strip's menu over its one picture (the newest stands rightmost), and one of its items.
  const auto stripMenu = [](BoxOwners& t, UINT key) {
    CRect thumbnail;
    ::GetWindowRect(::GetDlgItem(t.Frame()->ThumbnailView()->m_hWnd, CVexThumbnailView::kFirstControl + 4), &thumbnail);
    driver::RightClick(thumbnail.CenterPoint().x, thumbnail.CenterPoint().y);
    driver::PressKey(key);
    driver::PressKey(VK_RETURN);
  };
  stripMenu(*this, VK_DOWN);  // Select All
  ASSERT_TRUE(PumpUntil([&] { return doc->CountSelectedImages() == 1; }));
  Walk({
      {"File > Delete with a picture ticked", "画像ファイルの削除",
       [](BoxOwners& t) { t.Dialog(CVexFileDeleteDialog::kStop), t.Menu('F', 'D'); }},
      {"File > Layout Print with a picture ticked", "Print Type Image", [stripMenu](BoxOwners& t) {
         stripMenu(t, VK_DOWN);  // ticked again: the delete left no tick
         t.Dialog();
         t.Menu('F', 'Y');
       }},
      {"the print type's font", "フォント", [](BoxOwners& t) {
         t.Through([](HWND type) {
           Press(type, CVexPrintType::kSetFont);
           Press(type, IDCANCEL);
         });
         t.Dialog();
         t.Menu('F', 'Y');
       },
       TheDialog},
      {"File > Save of the saved picture", "上書き保存", [](BoxOwners& t) { t.Box(IDCANCEL), t.Menu('F', 'S'); }},
      {"the strip's File Information", "File Information",
       [stripMenu](BoxOwners& t) { t.Dialog(IDOK), stripMenu(t, VK_UP); }},
  });
}

}  // namespace
