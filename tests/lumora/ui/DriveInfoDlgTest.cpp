// The drive information dialog: the drives without CD-ROM drives, the second one chosen
// (the only one when there is one), its used space, free space and capacity in MB up to
// 1 GiB and in GB above, and the error when the system lacks the free-space function.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameRig.h"
#include "TestEnv.h"
#include "ui/VexDriveInfoDlg.h"
#include "user/Driver.h"
#include "user/Responder.h"

namespace {

namespace responder = plat::user::responder;

struct Shown {
  std::vector<std::string> entries;
  int selected = -1;
  std::string used, free, capacity;
};

class DriveInfoDlg : public FrameRig {
 protected:
  void SetUp() override {
    FrameRig::SetUp();
    Set("LCID", "0x0409");  // the shell's drive names in English
    for (const char* d : {"/d", "/e"}) std::filesystem::create_directories(testenv::ScratchDir() + d);
    Set("DRIVES", "D=" + testenv::ScratchDir() + "/d;E=" + testenv::ScratchDir() + "/e");
  }
  static std::string Text(HWND dialog, int id) {
    char text[128] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  static Shown Read(HWND dialog) {
    Shown s;
    HWND list = ::GetDlgItem(dialog, CVexDriveInfoDlg::kDriveList);
    const int count = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char entry[128] = {};
      ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
      s.entries.push_back(entry);
    }
    s.selected = static_cast<int>(::SendMessageA(list, CB_GETCURSEL, 0, 0));
    s.used = Text(dialog, CVexDriveInfoDlg::kUsed);
    s.free = Text(dialog, CVexDriveInfoDlg::kFree);
    s.capacity = Text(dialog, CVexDriveInfoDlg::kCapacity);
    return s;
  }
  // Runs the dialog; `act` sees it as shown and may act on it before it is closed.
  Shown Run(const std::function<void(HWND)>& act = nullptr) {
    Shown shown;
    responder::Push([&](const responder::Shown& s) {
      shown = Read(s.hwnd);
      if (act) act(s.hwnd);
      ::SendMessageA(s.hwnd, WM_COMMAND, IDOK, 0);
      return 0;
    });
    CVexDriveInfoDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    return shown;
  }
  static std::string Gb(ULONGLONG bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%8.2f GB", static_cast<double>(bytes / 1048576) / 1024.0);
    return text;
  }
};

TEST_F(DriveInfoDlg, ByteCountsShowInMBUpTo1GiBAndInGBAbove) {
  const struct {
    ULONGLONG bytes;
    const char* shown;
  } cases[] = {
      {0, "    0.00 MB"},
      {1023, "    0.00 MB"},
      {1572864, "    1.50 MB"},
      {1073741824, " 1024.00 MB"},
      {1073741825, "    1.00 GB"},
      {5ull << 30, "    5.00 GB"},
      {(1ull << 32) + 5, "    4.00 GB"},  // a count past 32 bits is never taken for MB
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(CVexDriveInfoDlg::FormatBytes(c.bytes)), c.shown) << c.bytes;
}

TEST_F(DriveInfoDlg, ListsTheDrivesWithoutCdRomsAndShowsTheSecond) {
  ASSERT_TRUE(Start());
  Set("CDROM_DRIVES", "D");
  Set("DISK_FREE", "1073741824");
  ULARGE_INTEGER avail{}, total{};
  ASSERT_TRUE(::GetDiskFreeSpaceExA("E:\\", &avail, &total, nullptr));
  const Shown shown = Run();
  EXPECT_EQ(shown.entries, (std::vector<std::string>{"C:  Local Disk (C:)", "E:  Local Disk (E:)", "Z:  Local Disk (Z:)"}));
  EXPECT_EQ(shown.selected, 1);
  EXPECT_EQ(shown.free, " 1024.00 MB");
  EXPECT_EQ(shown.capacity, Gb(total.QuadPart));
  EXPECT_EQ(shown.used, Gb(total.QuadPart - 1073741824ull));
  EXPECT_TRUE(errors.empty());
}

// The pixels of `r` in `dc` that stand out from the window colour: the ink of a text there.
int Ink(HDC dc, const RECT& r) {
  const COLORREF background = ::GetSysColor(COLOR_WINDOW);
  int ink = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = ::GetPixel(dc, x, y);
      const int apart = std::abs(GetRValue(c) - GetRValue(background)) +
                        std::abs(GetGValue(c) - GetGValue(background)) + std::abs(GetBValue(c) - GetBValue(background));
      ink += apart > 240 ? 1 : 0;
    }
  return ink;
}

// The ink of `text` drawn whole in `font`, as the list's rows and its field draw it.
int WholeInk(const char* text, HFONT font, int height) {
  const HDC screen = ::GetDC(nullptr);
  const HDC memory = ::CreateCompatibleDC(screen);
  const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 400, height);
  const HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
  RECT all{0, 0, 400, height};
  ::FillRect(memory, &all, ::GetSysColorBrush(COLOR_WINDOW));
  const HGDIOBJ oldFont = ::SelectObject(memory, font);
  ::SetBkMode(memory, TRANSPARENT);
  ::SetTextColor(memory, ::GetSysColor(COLOR_WINDOWTEXT));
  ::DrawTextA(memory, text, -1, &all, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  const int ink = Ink(memory, all);
  ::SelectObject(memory, oldFont);
  ::SelectObject(memory, oldBitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return ink;
}

int InkOnScreen(const RECT& r) {
  const HDC screen = ::GetDC(nullptr);
  const int ink = Ink(screen, r);
  ::ReleaseDC(nullptr, screen);
  return ink;
}

std::string Entry(HWND combo, int i) {
  char entry[128] = {};
  ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
  return entry;
}

// In Japanese the shell names a drive "ローカル ディスク (Z:)", far longer than in English. The
// field shows the chosen name whole, and so does the list a click on the field drops, each of
// its names: they hold all the ink of the names drawn whole in the list's font.
TEST_F(DriveInfoDlg, JapaneseNamesAreShownWhole) {
  Set("LCID", "0x0411");
  Set("FONT", "");
  ASSERT_TRUE(Start());
  const Shown shown = Run([&](HWND dialog) {
    HWND combo = ::GetDlgItem(dialog, CVexDriveInfoDlg::kDriveList);
    RECT field;
    ::GetWindowRect(combo, &field);
    // Looked at once nothing lies over the dialog (the start's picture, its first seconds).
    const auto mine = [&](POINT p) { return ::GetAncestor(::WindowFromPoint(p), GA_ROOT) == dialog; };
    ASSERT_TRUE(PumpUntil([&] { return mine({field.left + 2, field.top + 2}) && mine({field.right - 2, field.bottom + 60}); }));
    const HFONT font = reinterpret_cast<HFONT>(::SendMessageA(combo, WM_GETFONT, 0, 0));
    const int row = static_cast<int>(::SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    // The field, up to its button, with the focus on OK (a focused field is drawn highlighted).
    ::SetFocus(::GetDlgItem(dialog, IDOK));
    plat::user::driver::WaitIdle();
    const int selected = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    const RECT text{field.left + 2, field.top + 2, field.right - 2 - ::GetSystemMetrics(SM_CXVSCROLL), field.bottom - 2};
    EXPECT_EQ(InkOnScreen(text), WholeInk(Entry(combo, selected).c_str(), font, row)) << Entry(combo, selected);

    plat::user::driver::Click(field.left + 20, (field.top + field.bottom) / 2);
    plat::user::driver::WaitIdle();
    ASSERT_TRUE(::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = ::WindowFromPoint(POINT{field.left + 5, field.bottom + 5});
    ASSERT_NE(list, combo);
    const int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      if (i == selected) continue;  // drawn light on the highlight
      SCOPED_TRACE(Entry(combo, i));
      RECT item;
      ASSERT_NE(::SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)), LB_ERR);
      ::MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&item), 2);
      const int whole = WholeInk(Entry(combo, i).c_str(), font, row);
      EXPECT_GT(whole, 50);
      EXPECT_EQ(InkOnScreen(item), whole);
    }
    plat::user::driver::PressKey(VK_ESCAPE);
    plat::user::driver::WaitIdle();
    EXPECT_FALSE(::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  });
  ASSERT_EQ(shown.entries.size(), 4u);
  EXPECT_EQ(shown.entries.back(), "Z:  ローカル ディスク (Z:)");
}

TEST_F(DriveInfoDlg, AnotherChoiceShowsThatDrivesValues) {
  ASSERT_TRUE(Start());
  Set("DISK_FREE", "1073741824");
  Shown after;
  Run([&](HWND dialog) {
    Set("DISK_FREE", "1073741825");
    HWND list = ::GetDlgItem(dialog, CVexDriveInfoDlg::kDriveList);
    ::SendMessageA(list, CB_SETCURSEL, 0, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CVexDriveInfoDlg::kDriveList, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
    after = Read(dialog);
  });
  EXPECT_EQ(after.selected, 0);
  EXPECT_EQ(after.entries.at(0), "C:  Local Disk (C:)");
  EXPECT_EQ(after.free, "    1.00 GB");
}

TEST_F(DriveInfoDlg, ALoneDriveIsChosenAndShown) {
  ASSERT_TRUE(Start());
  Set("DRIVES", "");
  Set("CDROM_DRIVES", "Z");
  Set("DISK_FREE", "1048576");
  const Shown shown = Run();
  EXPECT_EQ(shown.entries, (std::vector<std::string>{"C:  Local Disk (C:)"}));
  EXPECT_EQ(shown.selected, 0);
  EXPECT_EQ(shown.free, "    1.00 MB");
  EXPECT_FALSE(shown.capacity.empty());
}

TEST_F(DriveInfoDlg, WithoutTheFreeSpaceFunctionTheErrorIsReportedAndNoValuesShown) {
  ASSERT_TRUE(Start());
  plat::faults::Scope missing("GetProcAddress:GetDiskFreeSpaceExA", ERROR_PROC_NOT_FOUND);
  AnswerErrorBox();
  const Shown shown = Run();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("801:002"), std::string::npos) << errors[0];
  EXPECT_EQ(shown.selected, 1);
  EXPECT_EQ(shown.free, "");
  EXPECT_EQ(shown.used, "");
  EXPECT_EQ(shown.capacity, "");
}

}  // namespace
